// The ROM data file that romprep writes is the one its section's checker
// accepts as it stands: for ROMs of many sizes and places, the real
// checker takes it with the non-sequential setting clear, copies it without
// adding a fill record, and every byte reads back at its address.

#include "rom_data_writer.h"

#include "check/check_engine.h"
#include "support/checker_harness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

using romprep::FormatRomDataFile;
using romprep::RomTarget;

struct OutputCase {
    std::uint16_t kind;
    std::uint64_t first;
    std::uint64_t size;
    int recordBytes; // the record length the size allows
};

std::vector<std::uint8_t> Pattern(std::uint64_t size)
{
    std::vector<std::uint8_t> rom(size);
    for (std::uint64_t i = 0; i < size; ++i)
        rom[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
    return rom;
}

unsigned Hex(const std::string& line, std::size_t at) { return static_cast<unsigned>(std::stoul(line.substr(at, 2), nullptr, 16)); }

// The data bytes of the file by address, read by the record layout alone;
// every record's checksum is checked on the way.
std::vector<std::pair<std::uint64_t, unsigned>> DecodeRecords(const std::string& text, std::uint16_t kind)
{
    std::vector<std::pair<std::uint64_t, unsigned>> bytes;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        EXPECT_TRUE(!line.empty() && line.back() == '\r') << "CR LF line ends";
        line.pop_back();
        unsigned sum = 0;
        if (kind == KIND_MOTOROLA_S) {
            if (line.compare(0, 2, "S2") != 0)
                continue;
            const unsigned count = Hex(line, 2);
            sum = 0;
            for (unsigned i = 0; i < count; ++i)
                sum += Hex(line, 2 + 2 * i);
            EXPECT_EQ((~sum) & 0xFF, Hex(line, 2 + 2 * count)) << line;
            const std::uint64_t address = Hex(line, 4) << 16 | Hex(line, 6) << 8 | Hex(line, 8);
            for (unsigned i = 0; i + 4 < count; ++i)
                bytes.emplace_back(address + i, Hex(line, 10 + 2 * i));
        } else {
            const unsigned count = Hex(line, 1);
            sum = 0;
            for (unsigned i = 0; i < count + 5; ++i)
                sum += Hex(line, 1 + 2 * i);
            EXPECT_EQ(sum & 0xFF, 0u) << line;
            if (Hex(line, 7) != 0)
                continue;
            const std::uint64_t address = Hex(line, 3) << 8 | Hex(line, 5);
            for (unsigned i = 0; i < count; ++i)
                bytes.emplace_back(address + i, Hex(line, 9 + 2 * i));
        }
    }
    return bytes;
}

class RomOutput : public ::testing::TestWithParam<OutputCase> {};

TEST_P(RomOutput, TheCheckerAcceptsItAsItStands)
{
    const OutputCase& c = GetParam();
    RomTarget target;
    target.kind = c.kind;
    target.first = c.first;
    target.size = c.size;
    target.recordBytes = c.recordBytes;
    const std::vector<std::uint8_t> rom = Pattern(c.size);
    const std::string text = FormatRomDataFile(target, rom.data());

    // Every byte of the ROM once, in order, at its address (Intel HEX
    // counts from the ROM's first byte).
    const auto bytes = DecodeRecords(text, c.kind);
    ASSERT_EQ(bytes.size(), c.size);
    const std::uint64_t base = c.kind == KIND_MOTOROLA_S ? c.first : 0;
    for (std::uint64_t i = 0; i < c.size; ++i) {
        ASSERT_EQ(bytes[i].first, base + i);
        ASSERT_EQ(bytes[i].second, rom[i]) << "offset " << i;
    }
    for (char ch : text)
        ASSERT_FALSE(ch >= 'a' && ch <= 'f') << "upper-case digits only";

    CInputSection section;
    section.m_nKind = c.kind;
    section.m_dwRomStart = static_cast<std::uint32_t>(c.first);
    section.m_dwRomSize = static_cast<std::uint32_t>(c.size);
    test_support::NextRunPlaces().m_pSection = &section;
    g_deviceInfo.m_bNonSequentialData = 0;
    const test_support::CheckerRun run = test_support::RunChecker(text, [&c](CDataChecker& checker) {
        return c.kind == KIND_MOTOROLA_S
            ? checker.CheckSRecordData(static_cast<std::uint32_t>(c.first), static_cast<std::uint32_t>(c.size))
            : checker.CheckIntelHexData(static_cast<std::uint32_t>(c.size));
    });
    EXPECT_EQ(run.result, 1) << run.error;
    // The copy is the file without its S0 header: nothing was filled.
    const std::string expected = c.kind == KIND_MOTOROLA_S ? text.substr(text.find('\n') + 1) : text;
    EXPECT_EQ(run.written, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, RomOutput,
    ::testing::Values(OutputCase{KIND_MOTOROLA_S, 0x4000, 0x2000, 32}, OutputCase{KIND_MOTOROLA_S, 0x0, 0x40, 32},
                      OutputCase{KIND_MOTOROLA_S, 0x1000, 0x2010, 27}, OutputCase{KIND_MOTOROLA_S, 0x123, 37, 1},
                      OutputCase{KIND_MOTOROLA_S, 0xFFFF00, 0x100, 32}, OutputCase{KIND_MOTOROLA_S, 0x8000, 0x30, 24},
                      OutputCase{KIND_INTEL_HEX, 0, 0x10000, 16}, OutputCase{KIND_INTEL_HEX, 0, 0x20, 16},
                      OutputCase{KIND_INTEL_HEX, 0x8000, 0x1234, 10}, OutputCase{KIND_INTEL_HEX, 0, 7, 7}));

TEST(RomOutputFile, BeginsAndEndsAsTheCheckersExpect)
{
    RomTarget target;
    target.kind = KIND_MOTOROLA_S;
    target.first = 0x1000;
    target.size = 0x20;
    target.recordBytes = 32;
    const std::vector<std::uint8_t> rom(0x20, 0xFF);
    // The fill record of an empty ROM at 0x1000, as the pack writes it.
    EXPECT_EQ(FormatRomDataFile(target, rom.data()),
              "S0030000FC\r\nS224001000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFEB\r\nS804000000FB\r\n");
    target.kind = KIND_INTEL_HEX;
    target.size = 2;
    target.recordBytes = 2;
    const std::uint8_t two[] = {0x12, 0x34};
    // 02 + 00 + 00 + 00 + 12 + 34 = 0x48; its two's complement is B8.
    EXPECT_EQ(FormatRomDataFile(target, two), ":020000001234B8\r\n:00000001FF\r\n");
}

} // namespace
