#include "gui/qt/dialog_units.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

QFont DialogFont(const char* family, int points)
{
    const QStringList families = QFontDatabase::families();
    QStringList candidates{QString::fromLatin1(family)};
    if (candidates.front() == QStringLiteral("Courier New"))
        candidates << QStringLiteral("Liberation Mono");
    for (const QString& candidate : candidates)
        if (families.contains(candidate))
            return QFont(candidate, points);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(points);
    return font;
}

CDialogUnits::CDialogUnits(const QFont& font)
{
    // The average width as Windows takes it for dialogs: over the 52
    // letters, rounded.
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    m_nBaseWidth = (letters / 26 + 1) / 2;
    m_nBaseHeight = metrics.height();
}

namespace {
// units * base / divisor, rounded to the nearest pixel.
int Scale(int units, int base, int divisor)
{
    return (units * base * 2 + divisor) / (2 * divisor);
}
} // namespace

int CDialogUnits::X(int units) const { return Scale(units, m_nBaseWidth, 4); }
int CDialogUnits::Y(int units) const { return Scale(units, m_nBaseHeight, 8); }

QRect CDialogUnits::Rect(int x, int y, int width, int height) const
{
    // Both edges are converted, as the platform maps a dialog rectangle.
    const int left = X(x);
    const int top = Y(y);
    return QRect(left, top, X(x + width) - left, Y(y + height) - top);
}
