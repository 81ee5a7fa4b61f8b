// ROM checker cases too large for fixture files: full 64 KiB Intel HEX
// images, long fills, lines beyond one read of 2046 characters. Inputs and
// expected copies are built by the record helpers of rom/support.h.

#include "rom/support.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

using rom_test::Format;
using rom_test::IntelLine;
using rom_test::Pattern;
using rom_test::RomModel;
using rom_test::SRecordLine;
using rom_test::WithCrLf;

const std::string kEndOfFile = ":00000001FF";
const std::string kSuppliedEnd = "S804000000FB";

// `count` Intel HEX data records of `bytes` bytes from address 0, LF ends.
std::string IntelImage(unsigned count, unsigned bytes)
{
    std::string text;
    for (unsigned i = 0; i < count; ++i)
        text += IntelLine(i * bytes, Pattern(i * bytes, bytes)) + "\n";
    return text;
}

std::string FillLine(std::uint32_t address, unsigned bytes = 32)
{
    return SRecordLine(address, std::vector<unsigned>(bytes, 0xFF));
}

// S2 records of 16 bytes from `first` up to `end`, as linkers write them.
std::string SixteenByteImage(std::uint32_t first, std::uint32_t end)
{
    std::string text;
    for (std::uint32_t a = first; a < end; a += 16)
        text += SRecordLine(a, Pattern(a, 16)) + "\n";
    return text;
}

struct GeneratedCase {
    const char* name;
    std::function<std::string()> input;
    RomModel model;
    int result;
    // result 1: the expected copy (LF ends); result 0: message and line.
    std::function<std::string()> expected;
};

std::ostream& operator<<(std::ostream& out, const GeneratedCase& c) { return out << c.name; }

const std::string kHex = "Hex data error : ";

std::vector<GeneratedCase> Cases()
{
    const std::string s0Long(2044, 'A'); // "S0" + these: 2046 characters
    const std::string record = SRecordLine(0x4000, Pattern(0x4000, 32));
    const std::string padded = record + std::string(2100 - record.size(), ' ');
    const std::string hexRecord = IntelLine(0, Pattern(0, 16));
    const std::string hexPadded = hexRecord + std::string(2100 - hexRecord.size(), ' ');
    const std::string maxRecord = SRecordLine(0x4000, Pattern(0x4000, 251));
    return {
        {"IntelFull64KiB", [] { return IntelImage(4096, 16) + kEndOfFile + "\n"; },
         {Format::IntelHex, 0, 0x10000, false}, 1,
         [] { return IntelImage(4096, 16) + kEndOfFile + "\n"; }},
        {"IntelSizeAbove64KiBCountsAs64KiB", [] { return IntelImage(4096, 16) + kEndOfFile + "\n"; },
         {Format::IntelHex, 0, 0x20000, false}, 1,
         [] { return IntelImage(4096, 16) + kEndOfFile + "\n"; }},
        {"IntelLastRecordMissing", [] { return IntelImage(4095, 16) + kEndOfFile + "\n"; },
         {Format::IntelHex, 0, 0x10000, false}, 0,
         [] { return kHex + "Not enough the ROM data\n\n"; }},
        {"IntelOneRecordBeyondTheEnd", [] { return IntelImage(2049, 16) + kEndOfFile + "\n"; },
         {Format::IntelHex, 0, 0x8000, false}, 0,
         [] { return kHex + "ROM capacity over\n" + IntelLine(0x8000, Pattern(0x8000, 16)) + "\n"; }},
        {"SRecordFillTo64KiB",
         [] {
             return SRecordLine(0, Pattern(0, 32)) + "\n" + SRecordLine(0x20, Pattern(0x20, 32)) + "\n";
         },
         {Format::SRecord, 0, 0x10000, false}, 1,
         [] {
             std::string text = SRecordLine(0, Pattern(0, 32)) + "\n" + SRecordLine(0x20, Pattern(0x20, 32)) + "\n";
             for (std::uint32_t a = 0x40; a < 0x10000; a += 0x20)
                 text += FillLine(a) + "\n";
             return text + kSuppliedEnd + "\n";
         }},
        // A 64 KiB program of 16-byte records at 0x4000 in a ROM of 0x20000
        // bytes from there: 16-byte fill records from 0x14000 up to the ROM
        // end, the last one at 0x23FF0.
        {"SRecord16ByteRecordsFillTheRom",
         [] { return SixteenByteImage(0x4000, 0x14000) + "S804004000BB\n"; },
         {Format::SRecord, 0x4000, 0x20000, false}, 1,
         [] {
             std::string text = SixteenByteImage(0x4000, 0x14000);
             for (std::uint32_t a = 0x14000; a < 0x24000; a += 16)
                 text += FillLine(a, 16) + "\n";
             return text + "S804004000BB\n";
         }},
        {"SRecordLongestRecord", [=] { return maxRecord + "\n"; }, {Format::SRecord, 0x4000, 251, false}, 1,
         [=] { return maxRecord + "\n" + kSuppliedEnd + "\n"; }},
        // 2045 characters and the LF fit one read.
        {"HeaderOf2045Characters", [=] { return "S0" + s0Long.substr(1) + "\n" + record + "\n"; },
         {Format::SRecord, 0x4000, 0x20, false}, 1, [=] { return record + "\n" + kSuppliedEnd + "\n"; }},
        // 2046 characters fill one read; the LF alone is read as the next line.
        {"HeaderOf2046Characters", [=] { return "S0" + s0Long + "\n" + record + "\n"; },
         {Format::SRecord, 0x4000, 0x20, false}, 0, [] { return kHex + "Not S record\n\n"; }},
        {"HeaderOf3000Characters", [=] { return "S0" + s0Long + std::string(954, 'B') + "\n" + record + "\n"; },
         {Format::SRecord, 0x4000, 0x20, false}, 0,
         [] { return kHex + "Not S record\n" + std::string(954, 'B') + "\n"; }},
        {"SRecordLineLongerThanOneRead", [=] { return padded + "\n"; }, {Format::SRecord, 0x4000, 0x20, false}, 0,
         [=] { return kHex + "Too many data in one line\n" + padded.substr(0, 2046) + "\n"; }},
        {"IntelLineLongerThanOneRead", [=] { return hexPadded + "\n" + kEndOfFile + "\n"; },
         {Format::IntelHex, 0, 0x10, false}, 0,
         [=] { return kHex + "Too many data in one line\n" + hexPadded.substr(0, 2046) + "\n"; }},
    };
}

class RomGeneratedTest : public ::testing::TestWithParam<GeneratedCase> {};

TEST_P(RomGeneratedTest, Outcome)
{
    const GeneratedCase& c = GetParam();
    const rom_test::RomRun r = rom_test::RunRomChecker(c.input(), c.model);
    EXPECT_EQ(r.run.result, c.result);
    if (c.result == 1) {
        EXPECT_EQ(r.run.error, "");
        EXPECT_EQ(r.run.written, WithCrLf(c.expected()));
    } else {
        EXPECT_EQ(r.run.error, c.expected());
        EXPECT_FALSE(r.run.sourceOpen);
        EXPECT_FALSE(r.targetOpen);
    }
}

INSTANTIATE_TEST_SUITE_P(Generated, RomGeneratedTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<GeneratedCase>& info) { return info.param.name; });

// Fill record checksums worked out by hand: the ones' complement of the low
// byte of 0x24 + the address bytes + 32 * 0xFF (low byte 0xE0).
struct FillCase {
    std::uint32_t address;
    const char* line;
};

const FillCase kFillCases[] = {
    {0x000020, "S224000020" "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF" "DB"},
    {0x001000, "S224001000" "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF" "EB"},
    {0x123440, "S224123440" "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF" "75"},
    {0xFFFFE0, "S224FFFFE0" "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF" "1D"},
};

class RomFillRecordTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(RomFillRecordTest, SingleFillRecordAfterTheLastDataRecord)
{
    const FillCase& c = GetParam();
    const std::uint32_t last = c.address - 0x20;
    const std::string data = SRecordLine(last, Pattern(last, 32));
    const rom_test::RomRun r = rom_test::RunRomChecker(data + "\n", {Format::SRecord, last, 0x40, false});
    EXPECT_EQ(r.run.result, 1);
    EXPECT_EQ(r.run.written, data + "\r\n" + c.line + "\r\n" + kSuppliedEnd + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(HandComputed, RomFillRecordTest, ::testing::ValuesIn(kFillCases),
                         [](const ::testing::TestParamInfo<FillCase>& info) {
                             return "At" + std::string(info.param.line).substr(4, 6);
                         });

} // namespace
