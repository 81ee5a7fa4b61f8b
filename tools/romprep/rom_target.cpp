#include "rom_target.h"

#include "rom_limits.h"

#include <cstdio>
#include <vector>

namespace romprep {

namespace {

// S2 records carry 24-bit addresses; the Intel HEX checker takes 16 bits.
constexpr std::uint64_t kSRecordLimit = 0x1000000;
constexpr std::uint64_t kIntelHexLimit = 0x10000;
constexpr std::uint64_t kLastAddress = 0xFFFF'FFFFu;
static_assert(kSRecordLimit <= kMaxRomBytes && kIntelHexLimit <= kMaxRomBytes);
constexpr int kSRecordBytes = 32;
constexpr int kIntelHexBytes = 16;

} // namespace

std::string HexAddress(std::uint64_t value, int digits)
{
    if (digits == 0)
        digits = value <= 0xFFFFFF ? 6 : value <= 0xFFFFFFFF ? 8 : 16;
    // The default widths need at most 19 characters: "0x", 16 digits and the terminating null.
    char text[24];
    std::snprintf(text, sizeof text, "0x%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}

int RecordLengthFor(std::uint64_t size, int preferred)
{
    int length = preferred;
    // 1 divides everything, so the loop ends there at the latest. For 1000 bytes and a preferred
    // 32, the lengths 32 to 26 leave a remainder and 25 fits, giving 40 records.
    while (length > 1 && size % static_cast<std::uint64_t>(length) != 0)
        --length;
    return length;
}

namespace {

// The ROM's range and record length, once the section is chosen: what the
// images' formats and the section's records can hold.
Status FitRomRange(RomTarget& target)
{
    const std::string name = "ROM section " + std::to_string(target.nSection);
    if (target.size == 0)
        return Status::Failure(name + " has a ROM size of 0");
    if (target.size > kMaxRomBytes)
        return Status::Failure(name + " has a ROM size of " + HexAddress(target.size, 8)
                               + " bytes, larger than any ROM (16 MiB at most)");
    // The checker counts an Intel HEX ROM from address 0, and 64 KiB at most.
    if (target.kind == KIND_INTEL_HEX && target.size > kIntelHexLimit)
        target.size = kIntelHexLimit;
    // The device INI file gives 32-bit ROM addresses, and the 32-bit image
    // formats (S3 records, Intel HEX, ELF32) have none past 0xFFFFFFFF: a
    // ROM ends there at the latest.
    if (target.size - 1 > kLastAddress - target.first)
        return Status::Failure(name + " (" + std::to_string(target.size) + " bytes from " + HexAddress(target.first)
                               + ") reaches beyond 0xFFFFFFFF, the end of the 32-bit address space");
    if (target.kind == KIND_MOTOROLA_S) {
        if (target.first + target.size > kSRecordLimit)
            return Status::Failure(name + " (" + HexAddress(target.first) + "-"
                                   + HexAddress(target.first + target.size - 1)
                                   + ") reaches beyond 0xFFFFFF, the last address of S2 records");
        target.recordBytes = RecordLengthFor(target.size, kSRecordBytes);
    } else {
        target.recordBytes = RecordLengthFor(target.size, kIntelHexBytes);
    }
    return Status::Ok();
}

} // namespace

Expected<RomTarget> SelectRomTarget(const CDeviceInfo& model, int n)
{
    std::vector<std::pair<const CInputFile*, const CInputSection*>> roms;
    for (const auto& file : model.m_aInputFiles)
        for (const auto& section : file->m_aSections)
            if (IsRomKind(section->m_nKind))
                roms.emplace_back(file.get(), section.get());
    if (roms.empty())
        return Status::Failure("the device INI file has no ROM section");
    if (n < 1 || static_cast<std::size_t>(n) > roms.size())
        return Status::Failure("the device INI file has no ROM section " + std::to_string(n) + " (it has "
                               + std::to_string(roms.size()) + ")");
    const auto& [file, section] = roms[static_cast<std::size_t>(n - 1)];
    RomTarget target;
    target.nSection = n;
    target.kind = section->m_nKind;
    target.dataFilePath = file->m_strPath;
    target.first = section->m_dwRomStart;
    target.size = section->m_dwRomSize;
    target.sectionSize = target.size;
    if (Status fits = FitRomRange(target); !fits)
        return fits;
    return target;
}

} // namespace romprep
