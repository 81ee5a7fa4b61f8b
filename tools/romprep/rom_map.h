#pragma once
// The map of the ROM that --map adds to the summary: the ROM cut into
// ranges, each given by the images named beside it (several where images
// give the same bytes) or a gap that holds the fill byte, in address
// order; then a picture of the whole ROM in one line of at most 64
// columns, each column a run of equal length: "#" where images gave all of
// its bytes, "." where all hold the fill byte, "+" where some do.
//
//   map of the ROM 0x004000-0x005FFF:
//     0x004000-0x0043FF  1024 bytes  program.s19
//     0x004400-0x005FFF  7168 bytes  gap, filled with 0xFF
//     0x004000 |########........................................................| 0x005FFF
//     one column is 128 bytes: # image data, . fill, + both

#include "rom_image.h"

#include <cstdint>
#include <string>

namespace romprep {

std::string FormatRomMap(const RomImage& rom, std::uint8_t fill);

} // namespace romprep
