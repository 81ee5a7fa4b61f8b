/*
 * Samples each shape of a drawing at points inside every pixel, blends the result into a square
 * image, and packs such images into the bytes of an icon file. RasterizeIcon asks Inside and
 * OnOutline about each sample, counts the hits and passes the two coverages to Blend, so a later
 * shape covers an earlier one. Colours stay premultiplied doubles until the last shape is painted
 * and only then become plain 8-bit values. IcoFileBytes needs nothing but finished images, and
 * builds their bodies before the directory that states their sizes and offsets.
 */
#include "icon_raster.h"

#include <algorithm>
#include <cmath>

namespace {

// The samples sit on a regular grid, so coverage goes in steps of 1/16.
constexpr int kSamples = 4; // per axis: 16 samples a pixel

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// Distance of p from the segment a-b.
double SegmentDistance(IconPoint p, IconPoint a, IconPoint b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // A segment of no length has no direction; t = 0 then measures the distance to point a and
    // avoids dividing by zero.
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
    // Beyond either end the nearest point is the end itself, which is what makes the ends and
    // joins round.
    t = Clamp01(t);
    const double ex = p.x - (a.x + t * dx), ey = p.y - (a.y + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

// Whether p lies on a line of width w from a to b with square ends (the
// line goes on by w / 2 beyond each end).
bool OnSquareLine(IconPoint p, IconPoint a, IconPoint b, double w)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0)
        return std::abs(p.x - a.x) <= w / 2 && std::abs(p.y - a.y) <= w / 2;
    const double ux = dx / length, uy = dy / length;
    // Position of p in the line's own axes: along its direction from a, and sideways from it. For
    // a = (2, 8), b = (10, 8) and w = 2, the point (10.9, 8.5) has along 8.9 (limit 9) and across
    // 0.5 (limit 1), so it is on the line.
    const double along = (p.x - a.x) * ux + (p.y - a.y) * uy;
    const double across = -(p.x - a.x) * uy + (p.y - a.y) * ux;
    return along >= -w / 2 && along <= length + w / 2 && std::abs(across) <= w / 2;
}

// Even-odd test of p against a closed polygon.
bool InsidePolygon(IconPoint p, const std::vector<IconPoint>& points)
{
    bool bInside = false;
    // j trails i by one and starts at the last point, so the edge that closes the polygon is
    // tested first.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const IconPoint& a = points[i];
        const IconPoint& b = points[j];
        // One end must be above p.y and the other not, so a corner shared by two edges is not
        // counted twice. It also passes over level edges, for which the division by b.y - a.y
        // would be by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            bInside = !bInside;
    }
    return bInside;
}

// Signed distance of p from the outline of a rectangle with corners of
// radius r: negative inside. With r = 0 the corners are sharp (the outline
// of a rectangle drawn with mitred joins).
double RectDistance(IconPoint p, const IconShape& shape)
{
    const double hw = shape.points[1].x / 2, hh = shape.points[1].y / 2;
    const double cx = shape.points[0].x + hw, cy = shape.points[0].y + hh;
    // A radius larger than half the shorter side is cut down to it, so that the corner arcs cannot
    // overlap.
    const double r = std::min({shape.radius, hw, hh});
    // By symmetry one quarter is enough: qx and qy measure how far p lies beyond the rectangle
    // shrunk by r. For a 12 x 12 rectangle at (2, 2) with radius 2, p = (15, 8) gives qx = 3 and
    // qy = -4, and the result below is 3 + 0 - 2 = 1, one unit outside the right edge at 14.
    const double qx = std::abs(p.x - cx) - (hw - r), qy = std::abs(p.y - cy) - (hh - r);
    if (r <= 0)
        return std::max(qx, qy);
    const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    // The root counts outside the shrunk rectangle and rounds the corners; the min term counts
    // inside it, where ox and oy are both 0.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - r;
}

// Whether p is inside the shape (lines and open paths have no inside).
bool Inside(IconPoint p, const IconShape& shape)
{
    switch (shape.kind) {
    case IconShapeKind::Rect:
    case IconShapeKind::RoundedRect:
        // Both kinds use the same formula: sharp corners come from a radius of 0, not from the
        // kind.
        return RectDistance(p, shape) <= 0;
    case IconShapeKind::Ellipse: {
        // Dividing by the radii turns the ellipse into a circle of radius 1 about the origin.
        const double nx = (p.x - shape.points[0].x) / shape.points[1].x;
        const double ny = (p.y - shape.points[0].y) / shape.points[1].y;
        return nx * nx + ny * ny <= 1;
    }
    case IconShapeKind::Path:
        // Fewer than three points enclose no area, so they are never filled.
        return shape.bClosed && shape.points.size() >= 3 && InsidePolygon(p, shape.points);
    case IconShapeKind::Line:
        return false;
    }
    return false;
}

// Whether p is under the pen, which reaches half its width to either side of the outline.
bool OnOutline(IconPoint p, const IconShape& shape)
{
    const double half = shape.penWidth / 2;
    switch (shape.kind) {
    case IconShapeKind::Line:
        if (shape.cap == IconCap::Round)
            return SegmentDistance(p, shape.points[0], shape.points[1]) <= half;
        return OnSquareLine(p, shape.points[0], shape.points[1], shape.penWidth);
    case IconShapeKind::Rect:
    case IconShapeKind::RoundedRect:
        return std::abs(RectDistance(p, shape)) <= half;
    case IconShapeKind::Ellipse: {
        // The drawings' ellipses are circles: the distance from the rim.
        const double dx = p.x - shape.points[0].x, dy = p.y - shape.points[0].y;
        const double radius = (shape.points[1].x + shape.points[1].y) / 2;
        return std::abs(std::sqrt(dx * dx + dy * dy) - radius) <= half;
    }
    case IconShapeKind::Path: {
        const std::size_t n = shape.points.size();
        // A closed path has one segment more, from the last point back to the first; the % n below
        // brings it round.
        const std::size_t segments = shape.bClosed ? n : n - 1;
        for (std::size_t i = 0; i < segments; ++i) {
            const IconPoint& a = shape.points[i];
            const IconPoint& b = shape.points[(i + 1) % n];
            // Only the first and last segments of an open path can have square ends. The others
            // are tested by distance, which rounds the joins between them.
            const bool bEnd = !shape.bClosed && (i == 0 || i + 1 == segments);
            if (bEnd && shape.cap == IconCap::Square ? OnSquareLine(p, a, b, shape.penWidth)
                                                      : SegmentDistance(p, a, b) <= half)
                return true;
        }
        return false;
    }
    }
    return false;
}

// Paints `color` over the pixel at `coverage` (0 to 1), source over.
void Blend(double* pixel, IconColor color, double coverage)
{
    // Coverage thins the colour's own alpha: 8 of 16 samples of an opaque colour give 0.5.
    const double alpha = coverage * color.a / 255.0;
    if (alpha <= 0)
        return;
    const double rest = 1 - alpha;
    // Premultiplied colour channels and alpha.
    pixel[0] = color.r / 255.0 * alpha + pixel[0] * rest;
    pixel[1] = color.g / 255.0 * alpha + pixel[1] * rest;
    pixel[2] = color.b / 255.0 * alpha + pixel[2] * rest;
    pixel[3] = alpha + pixel[3] * rest;
}

// Low byte first, as the icon format wants it whatever the byte order of the build machine: 0x0123
// becomes 23 01.
void Put16(std::string& out, unsigned value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, unsigned value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

} // namespace

// Expects a positive size. The work grows with the shapes times the pixels times 16, since each
// shape is tested over the whole image.
IconImage RasterizeIcon(const IconDrawing& drawing, int size)
{
    IconImage image;
    image.size = size;
    // Four channels a pixel, starting fully transparent. The cast comes first so that the product
    // is not computed in int.
    std::vector<double> pixels(static_cast<std::size_t>(size) * size * 4, 0.0);
    // Pixels per grid unit: 1.5 for a size of 24.
    const double scale = size / 16.0;
    for (const IconShape& shape : drawing.shapes) {
        const bool bFill = shape.fill.a != 0;
        const bool bPen = shape.pen.a != 0 && shape.penWidth > 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                int filled = 0, outlined = 0;
                for (int sy = 0; sy < kSamples; ++sy) {
                    for (int sx = 0; sx < kSamples; ++sx) {
                        // The centre of the sample's cell, taken back to grid units. At size 32
                        // the scale is 2, so pixel 5 with sx = 0 gives (5 + 0.125) / 2 = 2.5625.
                        const IconPoint p{(x + (sx + 0.5) / kSamples) / scale, (y + (sy + 0.5) / kSamples) / scale};
                        if (bFill && Inside(p, shape))
                            ++filled;
                        if (bPen && OnOutline(p, shape))
                            ++outlined;
                    }
                }
                double* pixel = &pixels[(static_cast<std::size_t>(y) * size + x) * 4];
                // A double, so that the divisions below give fractions and not whole numbers.
                constexpr double kAll = kSamples * kSamples;
                // The fill goes first, because the inner half of the outline has to lie over it.
                if (filled)
                    Blend(pixel, shape.fill, filled / kAll);
                if (outlined)
                    Blend(pixel, shape.pen, outlined / kAll);
            }
        }
    }
    image.rgba.resize(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // Dividing by alpha undoes the premultiplication. A pixel nothing was painted on has no
        // colour to recover and becomes zero.
        const double alpha = pixels[i + 3];
        for (int c = 0; c < 3; ++c)
            image.rgba[i + c] =
                static_cast<std::uint8_t>(alpha > 0 ? std::lround(Clamp01(pixels[i + c] / alpha) * 255) : 0);
        // The clamp keeps a rounding error just above 1 from passing 255 and wrapping round in the
        // byte.
        image.rgba[i + 3] = static_cast<std::uint8_t>(std::lround(Clamp01(alpha) * 255));
    }
    return image;
}

std::string IcoFileBytes(const std::vector<IconImage>& images)
{
    // Each image: a BITMAPINFOHEADER of twice its height (colour and mask),
    // the BGRA rows from the bottom, then the AND mask (1 = transparent),
    // rows of whole 32-bit words.
    std::vector<std::string> bodies;
    for (const IconImage& image : images) {
        const int n = image.size;
        // Bytes in a mask row, one bit a pixel rounded up to 32 bits: 4 for n = 16 or 24, 8 for n
        // = 48.
        const int maskRow = (n + 31) / 32 * 4;
        std::string body;
        // The header's fields in their fixed order, beginning with its own length of 40 bytes.
        Put32(body, 40);
        Put32(body, static_cast<unsigned>(n));
        Put32(body, static_cast<unsigned>(2 * n));
        Put16(body, 1);
        Put16(body, 32);
        Put32(body, 0);
        // Bytes of colour and mask together: for n = 16 that is 1024 + 64 = 1088.
        Put32(body, static_cast<unsigned>(n * n * 4 + maskRow * n));
        // Resolution and palette counts, unused here.
        for (int i = 0; i < 4; ++i)
            Put32(body, 0);
        for (int y = n - 1; y >= 0; --y)
            for (int x = 0; x < n; ++x) {
                const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * n + x) * 4];
                body += static_cast<char>(p[2]);
                body += static_cast<char>(p[1]);
                body += static_cast<char>(p[0]);
                body += static_cast<char>(p[3]);
            }
        for (int y = n - 1; y >= 0; --y) {
            std::string row(static_cast<std::size_t>(maskRow), '\0');
            // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. Only alpha 0 sets
            // a bit; partly transparent pixels stay unmasked and rely on their alpha.
            for (int x = 0; x < n; ++x)
                if (image.rgba[(static_cast<std::size_t>(y) * n + x) * 4 + 3] == 0)
                    row[static_cast<std::size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
            body += row;
        }
        bodies.push_back(std::move(body));
    }
    std::string out;
    Put16(out, 0);
    Put16(out, 1); // an icon
    Put16(out, static_cast<unsigned>(images.size()));
    // Bodies follow the 6-byte header and a 16-byte entry for each image, so with four images the
    // first starts at 70.
    unsigned offset = 6 + 16 * static_cast<unsigned>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int n = images[i].size;
        // Width and height have one byte each, in which 0 stands for 256.
        out += static_cast<char>(n >= 256 ? 0 : n);
        out += static_cast<char>(n >= 256 ? 0 : n);
        out += '\0'; // no palette
        out += '\0';
        Put16(out, 1);  // planes
        Put16(out, 32); // bits a pixel
        Put32(out, static_cast<unsigned>(bodies[i].size()));
        Put32(out, offset);
        offset += static_cast<unsigned>(bodies[i].size());
    }
    // The same order as the entries, or the offsets would point to the wrong images.
    for (const std::string& body : bodies)
        out += body;
    return out;
}
