#include "gui/qt/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

const QColor kInk(40, 40, 40);
const QColor kBox(196, 142, 72);
const QColor kArrow(30, 120, 200);

// An icon drawn on a 16 x 16 grid, at the sizes a toolbar and a window ask.
QIcon Draw(const std::function<void(QPainter&)>& paint)
{
    QIcon icon;
    for (int size : {16, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 16.0, size / 16.0);
        paint(painter);
        icon.addPixmap(pixmap);
    }
    return icon;
}

void Box(QPainter& p)
{
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(kBox);
    p.drawRect(QRectF(2.5, 8.5, 11, 6));
    p.drawLine(QPointF(2.5, 10.5), QPointF(13.5, 10.5));
}

// A vertical arrow from y0 to y1 (the head at y1).
void Arrow(QPainter& p, double y0, double y1)
{
    p.setPen(QPen(kArrow, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, y0), QPointF(8, y1));
    const double d = y1 > y0 ? -3 : 3;
    QPainterPath head;
    head.moveTo(8, y1 + (y1 > y0 ? 1.5 : -1.5));
    head.lineTo(4.5, y1 + d);
    head.lineTo(11.5, y1 + d);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kArrow);
    p.drawPath(head);
}

} // namespace

QIcon ApplicationIcon()
{
    return Draw([](QPainter& p) {
        p.setPen(QPen(QColor(150, 150, 150), 0.8));
        for (int i = 0; i < 4; ++i) {
            const double at = 4 + i * 2.7;
            p.drawLine(QPointF(at, 0.5), QPointF(at, 3));
            p.drawLine(QPointF(at, 13), QPointF(at, 15.5));
            p.drawLine(QPointF(0.5, at), QPointF(3, at));
            p.drawLine(QPointF(13, at), QPointF(15.5, at));
        }
        p.setPen(QPen(kInk, 0.8));
        p.setBrush(QColor(50, 60, 75));
        p.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 1.2, 1.2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 190, 60));
        p.drawRect(QRectF(5.5, 5.5, 5, 5));
    });
}

QIcon PackIcon()
{
    return Draw([](QPainter& p) {
        Box(p);
        Arrow(p, 1, 8);
    });
}

QIcon UnpackIcon()
{
    return Draw([](QPainter& p) {
        Box(p);
        Arrow(p, 8, 1.5);
    });
}

QIcon IniIcon()
{
    return Draw([](QPainter& p) {
        QPainterPath sheet;
        sheet.moveTo(3.5, 1.5);
        sheet.lineTo(10, 1.5);
        sheet.lineTo(12.5, 4);
        sheet.lineTo(12.5, 14.5);
        sheet.lineTo(3.5, 14.5);
        sheet.closeSubpath();
        p.setPen(QPen(kInk, 0.8));
        p.setBrush(Qt::white);
        p.drawPath(sheet);
        p.drawLine(QPointF(10, 1.5), QPointF(10, 4));
        p.drawLine(QPointF(10, 4), QPointF(12.5, 4));
        p.setPen(QPen(kArrow, 1.2));
        for (double y : {6.5, 9.0, 11.5})
            p.drawLine(QPointF(5.5, y), QPointF(10.5, y));
    });
}

QIcon PasswordIcon()
{
    return Draw([](QPainter& p) {
        const QColor gold(210, 160, 40);
        p.setPen(QPen(kInk, 0.8));
        p.setBrush(gold);
        p.drawEllipse(QPointF(4.5, 8), 3.2, 3.2);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(4.5, 8), 1.1, 1.1);
        p.setPen(QPen(kInk, 0.8));
        p.setBrush(gold);
        p.drawRect(QRectF(7.5, 7, 7, 2));
        p.drawRect(QRectF(11, 9, 1.5, 2.5));
        p.drawRect(QRectF(13, 9, 1.5, 1.8));
    });
}

QIcon AboutIcon()
{
    return Draw([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kArrow);
        p.drawEllipse(QPointF(8, 8), 6.8, 6.8);
        QFont font;
        font.setBold(true);
        font.setPixelSize(11);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
    });
}
