/*
 * Describes the program's icons as lists of vector shapes. Each drawing function names its icon
 * and appends shapes made by small helpers, which fill in the fields their shape kind needs and
 * leave the others at their defaults. Coordinates lie between 0 and 15.5, with y growing
 * downwards. The lists run from back to front, since later shapes are meant to cover parts of
 * earlier ones, so the order of the push_back calls matters. IconDrawings builds the whole set
 * once and hands out a reference to it.
 */
#include "icon_drawings.h"

namespace {

// Passed as the fill or the pen of a shape that goes without one.
constexpr IconColor kNone{};
constexpr IconColor kInk{40, 40, 40, 255};
constexpr IconColor kBox{196, 142, 72, 255};
// Also the text lines of the ini sheet and the disc of the about icon, so a change here recolours
// four icons.
constexpr IconColor kArrow{30, 120, 200, 255};
constexpr IconColor kWhite{255, 255, 255, 255};
constexpr IconColor kGold{210, 160, 40, 255};
constexpr IconColor kPins{150, 150, 150, 255};
constexpr IconColor kChip{50, 60, 75, 255};
constexpr IconColor kDie{230, 190, 60, 255};

// The thin outline of every drawing.
constexpr double kThin = 0.8;

IconShape Line(IconPoint from, IconPoint to, IconColor pen, double width, IconCap cap = IconCap::Square)
{
    IconShape shape;
    shape.kind = IconShapeKind::Line;
    shape.points = {from, to};
    shape.pen = pen;
    shape.penWidth = width;
    shape.cap = cap;
    return shape;
}

// The second point holds the width and height, not the opposite corner: 2.5, 8.5, 11, 6 reaches to
// 13.5, 14.5.
IconShape Rect(double x, double y, double w, double h, IconColor fill, IconColor pen, double width)
{
    IconShape shape;
    shape.kind = IconShapeKind::Rect;
    shape.points = {{x, y}, {w, h}};
    shape.fill = fill;
    shape.pen = pen;
    shape.penWidth = width;
    return shape;
}

// Here the first point is the centre and the second the two radii, which are equal, so the result
// is a circle.
IconShape Ellipse(IconPoint centre, double radius, IconColor fill, IconColor pen, double width)
{
    IconShape shape;
    shape.kind = IconShapeKind::Ellipse;
    shape.points = {centre, {radius, radius}};
    shape.fill = fill;
    shape.pen = pen;
    shape.penWidth = width;
    return shape;
}

IconShape Path(std::vector<IconPoint> points, bool bClosed, IconColor fill, IconColor pen, double width,
               IconCap cap = IconCap::Square)
{
    IconShape shape;
    shape.kind = IconShapeKind::Path;
    shape.points = std::move(points);
    shape.bClosed = bClosed;
    shape.fill = fill;
    shape.pen = pen;
    shape.penWidth = width;
    shape.cap = cap;
    return shape;
}

// The box of the pack and unpack buttons, with its lid line.
void AddBox(std::vector<IconShape>& shapes)
{
    shapes.push_back(Rect(2.5, 8.5, 11, 6, kBox, kInk, kThin));
    shapes.push_back(Line({2.5, 10.5}, {13.5, 10.5}, kInk, kThin));
}

// A vertical arrow from y0 to y1, the head at y1.
void AddArrow(std::vector<IconShape>& shapes, double y0, double y1)
{
    // The shaft stops at y1, under the head, whose tip lies 1.5 further on and whose base lies 3
    // back. With y1 = 8 going down, the tip is at 9.5 and the base at 5; with y1 = 1.5 going up,
    // they are at 0 and 4.5.
    shapes.push_back(Line({8, y0}, {8, y1}, kArrow, 2.2, IconCap::Round));
    const bool bDown = y1 > y0;
    const double back = bDown ? -3 : 3;
    shapes.push_back(Path({{8, y1 + (bDown ? 1.5 : -1.5)}, {4.5, y1 + back}, {11.5, y1 + back}}, true, kArrow,
                          kNone, 0));
}

IconDrawing Application()
{
    IconDrawing drawing{"app", {}};
    // Four pins a side, at 4, 6.7, 9.4 and 12.1. Their inner ends reach 0.5 past the chip's edges
    // at 2.5 and 13.5, so the chip has to come after them to cover the overlap.
    for (int i = 0; i < 4; ++i) {
        const double at = 4 + i * 2.7;
        drawing.shapes.push_back(Line({at, 0.5}, {at, 3}, kPins, kThin));
        drawing.shapes.push_back(Line({at, 13}, {at, 15.5}, kPins, kThin));
        drawing.shapes.push_back(Line({0.5, at}, {3, at}, kPins, kThin));
        drawing.shapes.push_back(Line({13, at}, {15.5, at}, kPins, kThin));
    }
    // No helper makes a rounded rectangle, so a plain one is changed; its points keep the same
    // meaning.
    IconShape chip = Rect(2.5, 2.5, 11, 11, kChip, kInk, kThin);
    chip.kind = IconShapeKind::RoundedRect;
    chip.radius = 1.2;
    drawing.shapes.push_back(chip);
    drawing.shapes.push_back(Rect(5.5, 5.5, 5, 5, kDie, kNone, 0));
    return drawing;
}

IconDrawing Pack()
{
    IconDrawing drawing{"pack", {}};
    // The box goes first because the arrow's tip, at 9.5, reaches past its top edge at 8.5.
    AddBox(drawing.shapes);
    AddArrow(drawing.shapes, 1, 8);
    return drawing;
}

IconDrawing Unpack()
{
    IconDrawing drawing{"unpack", {}};
    AddBox(drawing.shapes);
    AddArrow(drawing.shapes, 8, 1.5);
    return drawing;
}

IconDrawing Ini()
{
    IconDrawing drawing{"ini", {}};
    // A sheet with a folded corner and three lines of text.
    drawing.shapes.push_back(
        Path({{3.5, 1.5}, {10, 1.5}, {12.5, 4}, {12.5, 14.5}, {3.5, 14.5}}, true, kWhite, kInk, kThin));
    // The sheet's outline already cuts the corner diagonally; these two lines complete the
    // triangle of the fold.
    drawing.shapes.push_back(Line({10, 1.5}, {10, 4}, kInk, kThin));
    drawing.shapes.push_back(Line({10, 4}, {12.5, 4}, kInk, kThin));
    for (double y : {6.5, 9.0, 11.5})
        drawing.shapes.push_back(Line({5.5, y}, {10.5, y}, kArrow, 1.2));
    return drawing;
}

IconDrawing Password()
{
    IconDrawing drawing{"password", {}};
    // A key: the ring with its hole, the shaft and two teeth.
    drawing.shapes.push_back(Ellipse({4.5, 8}, 3.2, kGold, kInk, kThin));
    // The hole is a white disc laid over the ring, so it stays white on any background.
    drawing.shapes.push_back(Ellipse({4.5, 8}, 1.1, kWhite, kInk, kThin));
    // The shaft starts at 7.5, just inside the ring's right edge at 7.7, so no gap shows. Both
    // teeth hang from its lower edge at y = 9.
    drawing.shapes.push_back(Rect(7.5, 7, 7, 2, kGold, kInk, kThin));
    drawing.shapes.push_back(Rect(11, 9, 1.5, 2.5, kGold, kInk, kThin));
    drawing.shapes.push_back(Rect(13, 9, 1.5, 1.8, kGold, kInk, kThin));
    return drawing;
}

IconDrawing About()
{
    IconDrawing drawing{"about", {}};
    // A question mark, white on a blue disc: the hook as one stroke, the
    // dot below it.
    drawing.shapes.push_back(Ellipse({8, 8}, 6.8, kArrow, kNone, 0));
    // Left open and without fill, so only the stroke shows. Its round cap ends near 10.5, clear of
    // the dot, whose top is at 11.1.
    drawing.shapes.push_back(Path({{5.8, 6.1}, {6.1, 4.8}, {7.0, 4.1}, {8.1, 4.0}, {9.2, 4.2}, {10.0, 5.0},
                                   {10.1, 6.1}, {9.7, 7.1}, {8.8, 7.8}, {8.1, 8.6}, {8.0, 9.6}},
                                  false, kNone, kWhite, 1.8, IconCap::Round));
    drawing.shapes.push_back(Ellipse({8, 12.2}, 1.1, kWhite, kNone, 0));
    return drawing;
}

} // namespace

const std::vector<IconDrawing>& IconDrawings()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<IconDrawing> drawings{Application(), Pack(), Unpack(), Ini(), Password(), About()};
    return drawings;
}
