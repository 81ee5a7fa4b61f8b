#pragma once
// The ROM data file that a section's checker accepts as it stands, written
// like every file of ours: under a temporary name in its folder (missing
// folders created), synced, and renamed over the final name only when
// complete, so an earlier file survives every failure, and a failure
// leaves none of the folders it made. Its message says why, in the
// system's words ("cannot write rom.s: No space left on device").
//
// Motorola S: an S0 header, S2 records of one length from the ROM's first
// address exactly to its end, and S8. Intel HEX: data records of one length
// from address 0 (the ROM's first byte) to its size, then the end-of-file
// record. Upper-case digits, CR LF line ends.

#include "rom_target.h"

#include <cstdint>
#include <string>

namespace romprep {

// The whole file's text.
std::string FormatRomDataFile(const RomTarget& target, const std::uint8_t* rom);

// Writes it at `path`; fails, saying why, when it cannot.
Status WriteRomDataFile(const RomTarget& target, const std::uint8_t* rom, const std::string& path);

} // namespace romprep
