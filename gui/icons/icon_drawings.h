#pragma once
// The drawings of the window's icons on a 16 x 16 grid, apart from any
// toolkit: the program's icon (a chip) and the five toolbar buttons, each a
// list of shapes painted in order with their colours and line widths. A
// window draws them with its toolkit, or has them rasterized into icon
// files when it is built (icon_raster.h).

#include <cstdint>
#include <string>
#include <vector>

struct IconColor {
    std::uint8_t r = 0, g = 0, b = 0, a = 0; // a == 0: nothing drawn
};

struct IconPoint {
    double x = 0, y = 0;
};

enum class IconShapeKind {
    Line,        // from points[0] to points[1]
    Rect,        // points[0] the top left corner, points[1] the width and height
    RoundedRect, // as Rect, corners of `radius`
    Ellipse,     // points[0] the centre, points[1] the two radii
    Path,        // the points in order; closed when bClosed
};

// A line's ends: square (the line goes on by half its width) or round.
enum class IconCap { Square, Round };

struct IconShape {
    IconShapeKind kind = IconShapeKind::Line;
    std::vector<IconPoint> points;
    double radius = 0;
    bool bClosed = false;
    IconColor fill;      // inside (not for lines and open paths)
    IconColor pen;       // the outline, centred on it
    double penWidth = 0; // 0: no outline
    IconCap cap = IconCap::Square;
};

struct IconDrawing {
    std::string name; // the icon file's name without extension
    std::vector<IconShape> shapes;
};

// The six drawings: "app", then the toolbar's in button order: "pack",
// "unpack", "ini", "password", "about".
const std::vector<IconDrawing>& IconDrawings();
