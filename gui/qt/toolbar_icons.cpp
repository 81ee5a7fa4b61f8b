/*
 * Renders vector drawings from the shared table into QIcons holding one bitmap per size. Each
 * accessor at the end asks Draw for a fixed name; Draw finds the drawing and has Paint put its
 * shapes down in order, later ones over earlier ones. QPixmap needs a running QApplication, so no
 * accessor may be called before one exists.
 */
#include "gui/qt/toolbar_icons.h"

#include "gui/icons/icon_drawings.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <string>

namespace {

QColor ToQt(const IconColor& c) { return QColor(c.r, c.g, c.b, c.a); }

// One shape of a drawing, on the 16 x 16 grid.
void Paint(QPainter& p, const IconShape& shape)
{
    // Qt draws a pen of width 0 as a one-pixel line, so a shape without an outline needs NoPen.
    if (shape.pen.a != 0 && shape.penWidth > 0)
        p.setPen(QPen(ToQt(shape.pen), shape.penWidth, Qt::SolidLine,
                      shape.cap == IconCap::Round ? Qt::RoundCap : Qt::SquareCap));
    else
        p.setPen(Qt::NoPen);
    p.setBrush(shape.fill.a != 0 ? QBrush(ToQt(shape.fill)) : QBrush(Qt::NoBrush));
    const auto& pt = shape.points;
    switch (shape.kind) {
    case IconShapeKind::Line:
        p.drawLine(QPointF(pt[0].x, pt[0].y), QPointF(pt[1].x, pt[1].y));
        break;
    case IconShapeKind::Rect:
        // The second point is the width and height, not the opposite corner: (2,3) and (10,8)
        // reach to (12,11).
        p.drawRect(QRectF(pt[0].x, pt[0].y, pt[1].x, pt[1].y));
        break;
    case IconShapeKind::RoundedRect:
        p.drawRoundedRect(QRectF(pt[0].x, pt[0].y, pt[1].x, pt[1].y), shape.radius, shape.radius);
        break;
    case IconShapeKind::Ellipse:
        // Here the second point holds the two radii.
        p.drawEllipse(QPointF(pt[0].x, pt[0].y), pt[1].x, pt[1].y);
        break;
    case IconShapeKind::Path: {
        QPainterPath path;
        path.moveTo(pt[0].x, pt[0].y);
        for (std::size_t i = 1; i < pt.size(); ++i)
            path.lineTo(pt[i].x, pt[i].y);
        // Painter paths are filled as if closed, so an open one must drop its brush to stay a bare
        // line.
        if (shape.bClosed)
            path.closeSubpath();
        else
            p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        break;
    }
    }
}

// The drawing of that name, at the sizes a toolbar and a window ask.
QIcon Draw(const std::string& name)
{
    QIcon icon;
    for (const IconDrawing& drawing : IconDrawings()) {
        if (drawing.name != name)
            continue;
        for (int size : {16, 24, 32, 48}) {
            QPixmap pixmap(size, size);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            // Maps the 16-unit grid to the pixmap: at size 24 the factor is 1.5 and grid point 8
            // lands on pixel 12.
            painter.scale(size / 16.0, size / 16.0);
            for (const IconShape& shape : drawing.shapes)
                Paint(painter, shape);
            icon.addPixmap(pixmap);
        }
    }
    // An unknown name gives an empty icon.
    return icon;
}

} // namespace

QIcon ApplicationIcon() { return Draw("app"); }
QIcon PackIcon() { return Draw("pack"); }
QIcon UnpackIcon() { return Draw("unpack"); }
QIcon IniIcon() { return Draw("ini"); }
QIcon PasswordIcon() { return Draw("password"); }
QIcon AboutIcon() { return Draw("about"); }
