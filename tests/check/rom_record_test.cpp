// The byte and digit readers of the ROM record reader.

#include "check/check_engine.h"
#include "check/rom_record.h"
#include "rom/support.h"
#include "support/text_mode_cases.h"
#include "text/hex_digits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The text-mode cases of the readers (tests/platform/text_input_file_test.cpp)
// read with the sizes of the checkers' reads.
static_assert(test_support::kRavelistRomReadChars == kRomLineChars);
static_assert(test_support::kRavelistDocumentReadChars == kDocumentLineChars);

namespace {

// The digits of ROM records are those of upper case only (their table is
// in tests/text/hex_digits_test.cpp).
TEST(RomHexDigitValue, UpperCaseDigitsOnly)
{
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        EXPECT_EQ(CDataChecker::HexDigitValue(c), text::HexDigitValue(c, text::HexLetters::Upper)) << b;
    }
    EXPECT_EQ(CDataChecker::HexDigitValue('a'), -1);
}

struct ByteCase {
    const char* line;
    int position;
    int value;
    int error;
    const char* shown; // batch error text after a failed read
};

class RomReadHexByteTest : public ::testing::TestWithParam<ByteCase> {};

// Reads one byte from a prepared line; the source holds nothing, so a failed
// read reports and closes the (empty) files like any data error.
TEST_P(RomReadHexByteTest, ValueAdvanceAndReport)
{
    const ByteCase& c = GetParam();
    int value = -1;
    int position = -1;
    int error = -1;
    const test_support::CheckerRun run = test_support::RunChecker("", [&](CDataChecker& checker) {
        checker.m_engine.m_szLine = c.line;
        checker.m_engine.m_nLinePos = c.position;
        value = checker.ReadHexByte();
        position = checker.m_engine.m_nLinePos;
        error = checker.m_bByteError;
        return 1;
    });
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(position, c.position + 2);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(run.error, c.shown);
}

const ByteCase kByteCases[] = {
    {"S2240010", 2, 0x24, 0, ""},
    {"S2FF", 2, 0xFF, 0, ""},
    {":10", 1, 0x10, 0, ""},
    {"S2a4", 2, 0, 1, "Hex data error : Illegal data\nS2a4\n"},
    {"S22g", 2, 0, 1, "Hex data error : Illegal data\nS22g\n"},
    // Past the end of the text the line reads as NUL characters.
    {"S2", 2, 0, 1, "Hex data error : Illegal data\nS2\n"},
    {"S21", 2, 0, 1, "Hex data error : Illegal data\nS21\n"},
    {"S2\n", 2, 0, 1, "Hex data error : Illegal data\nS2\n"},
};

INSTANTIATE_TEST_SUITE_P(Lines, RomReadHexByteTest, ::testing::ValuesIn(kByteCases));

// ReadRecordBytes reads many pairs at once; it must end exactly as reading
// them one by one with ReadHexByte: the same sum, and at the first bad pair
// the same report and position. A bad character is put at every place of a
// 40-pair record (the kinds in turn: next to both ends of both digit
// ranges, a lower-case letter, a byte from 0x80 on), and the record is cut
// at every length.
TEST(RomReadRecordBytes, AgreesWithReadingByteByByte)
{
    const std::string digits = "0123456789ABCDEF";
    std::string record;
    for (int i = 0; i < 80; ++i)
        record += digits[static_cast<std::size_t>((i * 7 + i / 16) % 16)];
    std::vector<std::string> lines{record};
    const std::string bad = std::string("G@:/a") + static_cast<char>(0xB0) + '\n';
    for (std::size_t at = 0; at < record.size(); ++at) {
        std::string line = record;
        line[at] = bad[at % bad.size()];
        lines.push_back(line);
    }
    for (std::size_t length = 0; length < record.size(); ++length)
        lines.push_back(record.substr(0, length));

    struct Outcome {
        bool ok;
        int sum;
        int position;
        std::string shown;
        bool operator==(const Outcome&) const = default;
    };
    auto read = [](const std::string& line, bool bOneByOne) {
        Outcome outcome{};
        const test_support::CheckerRun run = test_support::RunChecker("", [&](CDataChecker& checker) {
            checker.m_engine.m_szLine = line;
            checker.m_engine.m_nLinePos = 0;
            int sum = 0;
            bool ok = true;
            if (bOneByOne) {
                for (int i = 0; i < 40 && ok; ++i) {
                    const int byte = checker.ReadHexByte();
                    ok = checker.m_bByteError == 0;
                    if (ok)
                        sum += byte;
                }
            } else {
                ok = ReadRecordBytes(checker, 40, nullptr, sum);
            }
            outcome.ok = ok;
            outcome.sum = sum;
            outcome.position = checker.m_engine.m_nLinePos;
            return 1;
        });
        outcome.shown = run.error;
        return outcome;
    };
    for (const std::string& line : lines) {
        const Outcome expected = read(line, true);
        const Outcome got = read(line, false);
        EXPECT_EQ(got.ok, expected.ok) << line;
        EXPECT_EQ(got.position, expected.position) << line;
        EXPECT_EQ(got.shown, expected.shown) << line;
        if (expected.ok) {
            EXPECT_EQ(got.sum, expected.sum) << line;
        }
    }
}

// A check starts afresh: an S2 record read by an earlier check does not make
// the end of an empty file look like a missing end record.
TEST(RomReaderState, EndOfFileRuleDependsOnTheCurrentCheckOnly)
{
    const std::string record = rom_test::SRecordLine(0, rom_test::Pattern(0, 32));
    const rom_test::RomModel model{rom_test::Format::SRecord, 0, 0x20, false};
    const rom_test::RomRun first = rom_test::RunRomChecker(record + "\n", model);
    ASSERT_EQ(first.run.result, 1);
    EXPECT_EQ(first.run.written, record + "\r\nS804000000FB\r\n");

    const rom_test::RomRun empty = rom_test::RunRomChecker("", model);
    EXPECT_EQ(empty.run.result, 0);
    EXPECT_EQ(empty.run.error, "Hex data error : Not S record\n\n");
}

} // namespace
