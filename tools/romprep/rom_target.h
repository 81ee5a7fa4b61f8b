#pragma once
// Which ROM a run fills, from the device INI file: the ROM sections (Motorola
// S or Intel HEX) in the order that the model lists them (input files, then
// their sections), counted from 1; the range of the image that the section's
// checker takes; the record length that its sequence rule accepts; and the
// data file that the INI file names for the section.

#include "model/device_info.h"
#include "platform/status.h"

#include <cstdint>
#include <string>

namespace romprep {

struct RomTarget {
    int nSection = 0;         // the section chosen, counted from 1
    std::uint16_t kind = KIND_MOTOROLA_S;
    std::uint64_t first = 0;  // the ROM's first address in the images
    std::uint64_t size = 0;   // its bytes (an Intel HEX section: at most 64 KiB)
    std::uint64_t sectionSize = 0; // the ROM size the section gives: more than `size`
                                   // where an Intel HEX section gives more than 64 KiB
    int recordBytes = 0;      // data bytes of every output record
    std::string dataFilePath; // the input file of the INI file that holds it
};

// Chooses ROM section n (from 1). Fails when the model has no such section,
// or when the section's ROM cannot be written in its kind's records.
Expected<RomTarget> SelectRomTarget(const CDeviceInfo& model, int n);

// The record length for a ROM of `size` bytes: `preferred` when it divides
// the size, else the largest length below it that does, so that records of
// one length cover the ROM exactly.
int RecordLengthFor(std::uint64_t size, int preferred);

// "0x" and upper-case hex digits: at least `digits` of them, or without it
// 6 for a 24-bit address, 8 for a 32-bit one and 16 beyond.
std::string HexAddress(std::uint64_t value, int digits = 0);

} // namespace romprep
