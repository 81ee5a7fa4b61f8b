#pragma once
// A PNG file of a 24-bit picture, for the screenshots: the rows are
// stored uncompressed (zlib's stored blocks), which every viewer reads.

#include <cstdint>
#include <string>
#include <vector>

// rgb: width * height * 3 bytes, rows from the top. Returns false when the
// file cannot be written.
bool WritePngFile(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);
