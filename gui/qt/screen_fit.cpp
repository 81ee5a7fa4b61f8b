#include "gui/qt/screen_fit.h"

#include <algorithm>

CDialogFit FitDialog(QSize form, QSize available, QSize scrollBars)
{
    // A scroll bar in one direction takes room from the other, so that one
    // may need a bar too; twice round settles it.
    CDialogFit fit;
    for (int round = 0; round < 2; ++round) {
        fit.bVerticalBar = form.height() + (fit.bHorizontalBar ? scrollBars.height() : 0) > available.height();
        fit.bHorizontalBar = form.width() + (fit.bVerticalBar ? scrollBars.width() : 0) > available.width();
    }
    const int width = form.width() + (fit.bVerticalBar ? scrollBars.width() : 0);
    const int height = form.height() + (fit.bHorizontalBar ? scrollBars.height() : 0);
    fit.size = QSize(std::clamp(width, 1, std::max(available.width(), 1)),
                     std::clamp(height, 1, std::max(available.height(), 1)));
    return fit;
}

namespace {
// The start of a length placed as near `wanted` as it goes within
// [first, first + room); a length longer than the room starts at first.
int StartInside(int wanted, int length, int first, int room)
{
    return std::max(first, std::min(wanted, first + room - length));
}
} // namespace

QPoint PositionInside(QPoint wanted, QSize frame, const QRect& area)
{
    return QPoint(StartInside(wanted.x(), frame.width(), area.left(), area.width()),
                  StartInside(wanted.y(), frame.height(), area.top(), area.height()));
}

QRect PlaceInside(const QRect& wanted, const QMargins& margins, const QRect& area)
{
    const QRect outer = wanted.marginsAdded(margins);
    const QPoint corner = PositionInside(outer.topLeft(), outer.size(), area);
    return QRect(corner + QPoint(margins.left(), margins.top()), wanted.size());
}
