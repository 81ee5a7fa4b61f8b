#pragma once
// Our own rasterizer of the icon drawings (icon_drawings.h), so that the
// icon files of the Windows build are made when it is built, from the same
// drawings as the toolbar of the other window: every shape is painted in
// order, edges smoothed by 16 samples a pixel.

#include "icon_drawings.h"

#include <cstdint>
#include <string>
#include <vector>

// An image of size x size pixels, rows from the top, 4 bytes a pixel: red,
// green, blue, alpha (not premultiplied).
struct IconImage {
    int size = 0;
    std::vector<std::uint8_t> rgba;
};

IconImage RasterizeIcon(const IconDrawing& drawing, int size);

// The bytes of a .ico file holding one 32-bit image (with alpha) of each
// size, in the order given.
std::string IcoFileBytes(const std::vector<IconImage>& images);
