// Fixture-driven tests of the two ROM checkers. Each case names an input
// file of rom/ (NAME.in) and its expectation: NAME.out holds the expected
// copy (LF line ends here; the checker writes CR LF), NAME.err the expected
// message and shown line, exactly as a batch run leaves them pending.

#include "rom/support.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using rom_test::Format;
using rom_test::RomModel;
using test_support::ReadFileBytes;

struct FixtureCase {
    const char* input;    // rom/INPUT.in
    const char* expected; // rom/EXPECTED.out or rom/EXPECTED.err
    Format format;
    std::uint32_t romStart;
    std::uint32_t romSize;
    bool nonSequential;
    const char* rest; // what the source still holds after an accepted check
};

std::ostream& operator<<(std::ostream& out, const FixtureCase& c)
{
    return out << c.input << " -> " << c.expected;
}

constexpr Format S = Format::SRecord;
constexpr Format H = Format::IntelHex;

const FixtureCase kCopyCases[] = {
    // S0 headers (never examined), S2 records up to the ROM end, own S8.
    {"s_exact", "s_exact.out", S, 0x2000, 0x60, false, "after the end record\n"},
    {"s_exact_crlf", "s_exact_crlf.out", S, 0x2000, 0x60, false, ""},
    {"s_supplied_end", "s_supplied_end.out", S, 0x2000, 0x60, false, ""},
    // Fill records at the last record's address + 0x20 and + 0x40.
    {"s_fill_two", "s_fill_two.out", S, 0x1000, 0x80, false, ""},
    // Fill record at 0x001000: checksum EB.
    {"s_fill_example", "s_fill_example.out", S, 0x0FC0, 0x60, false, ""},
    // Fill records take the length of the data records, so that the fill
    // follows them by the sequence rule: five of 16 bytes after one of 16.
    {"s_fill_short_record", "s_fill_short_record.out", S, 0x0000, 0x60, false, ""},
    // 16-byte records ending off the 32-byte grid: the fill starts right at
    // the end of the data, leaving no hole.
    {"s_fill_16_byte_records", "s_fill_16_byte_records.out", S, 0x1000, 0x50, false, ""},
    // Without the sequence rule the last fill record is cut to end exactly
    // at the ROM end.
    {"s_flag_fill_off_grid", "s_flag_fill_off_grid.out", S, 0x2000, 0x50, true, ""},
    {"s_start_address", "s_start_address_flag.out", S, 0x2000, 0x60, true, ""},
    {"s_nonsequential_flag", "s_nonsequential_flag.out", S, 0x3000, 0x80, true, ""},
    // The fill stops below 0x1000000.
    {"s_past_24bit", "s_past_24bit.out", S, 0xFFFF80, 0x100, false, ""},
    // romStart + romSize does not fit 32 bits: no capacity error, no fill.
    {"s_range_past_32bit", "s_range_past_32bit.out", S, 0xFFFFFF00u, 0x200, true, ""},
    // Records out of order (flag set): the fill passes over the data of the
    // first record, which lies above the last one.
    {"s_flag_out_of_order_fill", "s_flag_out_of_order_fill.out", S, 0x2000, 0x60, true, ""},
    // A count of 4: an S2 record without data bytes is still a record; the
    // fill after it holds 32 bytes.
    {"s_count_four", "s_count_four_flag.out", S, 0x2000, 0x20, true, ""},

    {"h_main", "h_main.out", H, 0, 0x40, false, "after the end record\n"},
    {"h_main_crlf", "h_main_crlf.out", H, 0, 0x40, false, ""},
    // The end-of-file record's checksum leaves its data bytes out.
    {"h_end_with_data", "h_end_with_data.out", H, 0, 0x40, false, ""},
    {"h_start_0100", "h_start_0100_flag.out", H, 0, 0x110, true, ""},
    // Records of 21 bytes ending at 0x3F: a ROM of that size exactly.
    {"h_21_byte_records", "h_21_byte_records.out", H, 0, 0x3F, false, ""},
};

const FixtureCase kErrorCases[] = {
    {"s_empty", "s_empty.err", S, 0x2000, 0x60, false, ""},
    {"s_headers_only", "s_headers_only.err", S, 0x2000, 0x60, false, ""},
    {"s_end_first", "s_end_first.err", S, 0x2000, 0x60, false, ""},
    {"s_header_after_data", "s_header_after_data.err", S, 0x2000, 0x60, false, ""},
    {"s_s1_record", "s_s1_record.err", S, 0x2000, 0x60, false, ""},
    {"s_s3_record", "s_s3_record.err", S, 0x2000, 0x60, false, ""},
    {"s_lower_case_type", "s_lower_case_type.err", S, 0x2000, 0x60, false, ""},
    {"s_lower_case_hex", "s_lower_case_hex.err", S, 0x2000, 0x60, false, ""},
    {"s_short_record", "s_short_record.err", S, 0x2000, 0x60, false, ""},
    {"s_checksum", "s_checksum.err", S, 0x2000, 0x60, false, ""},
    {"s_extra_char", "s_extra_char.err", S, 0x2000, 0x60, false, ""},
    {"s_extra_cr", "s_extra_cr.err", S, 0x2000, 0x60, false, ""},
    {"s_end_without_lf", "s_end_without_lf.err", S, 0x2000, 0x60, false, ""},
    {"s_end_checksum", "s_end_checksum.err", S, 0x2000, 0x60, false, ""},
    {"s_start_address", "s_start_address.err", S, 0x2000, 0x60, false, ""},
    {"s_short_final", "s_short_final.err", S, 0x2000, 0x60, false, ""},
    {"s_gap", "s_gap.err", S, 0x2000, 0x60, false, ""},
    {"s_capacity_one", "s_capacity_one.err", S, 0x2000, 0x10, false, ""},
    {"s_capacity_last", "s_capacity_last.err", S, 0x2000, 0x50, false, ""},
    {"s_capacity_supplied", "s_capacity_supplied.err", S, 0x2000, 0x50, false, ""},
    // A count below 4 does not even cover the address and the checksum: the
    // record holds more than its count says.
    {"s_count_below_four", "s_count_below_four.err", S, 0x2000, 0x60, false, ""},
    {"s_count_zero_first", "s_count_zero_first.err", S, 0x2000, 0x20, false, ""},
    // A checksum mismatch is still reported first.
    // No fill both ends at the ROM end and follows the last record by the
    // sequence rule: 0x50 bytes left after a 48-byte record, 8 after a
    // 16-byte one, any number after a record without data bytes. The line
    // shown is the last data record.
    {"s_fill_long_record", "s_fill_long_record.err", S, 0x0000, 0x80, false, ""},
    {"s_fill_not_a_multiple", "s_fill_not_a_multiple.err", S, 0x1000, 0x28, false, ""},
    {"s_count_four", "s_count_four.err", S, 0x2000, 0x20, false, ""},
    {"s_count_below_four_checksum", "s_count_below_four_checksum.err", S, 0x2000, 0x60, false, ""},
    {"s_end_count_below_four", "s_end_count_below_four.err", S, 0x2000, 0x60, false, ""},
    // Data beyond the ROM end in a record that is not the last one: out of
    // order (flag set), or a long record overlapped by a shorter one that
    // still follows it by the sequence rule. The record shown is the one
    // that ends beyond the ROM.
    {"s_flag_out_of_order_capacity", "s_flag_out_of_order_capacity.err", S, 0x2000, 0x40, true, ""},
    {"s_overlap_capacity", "s_overlap_capacity.err", S, 0x2000, 0x20, false, ""},

    {"h_empty", "h_empty.err", H, 0, 0x40, false, ""},
    {"h_end_first", "h_end_first.err", H, 0, 0x40, false, ""},
    {"h_no_end", "h_no_end.err", H, 0, 0x40, false, ""},
    {"h_type04_first", "h_type04_first.err", H, 0, 0x40, false, ""},
    {"h_type04_middle", "h_type04_middle.err", H, 0, 0x40, false, ""},
    {"h_type03", "h_type03.err", H, 0, 0x40, false, ""},
    {"h_no_colon", "h_no_colon.err", H, 0, 0x40, false, ""},
    {"h_s_record", "h_s_record.err", H, 0, 0x40, false, ""},
    {"h_lower_case_hex", "h_lower_case_hex.err", H, 0, 0x40, false, ""},
    {"h_short_record", "h_short_record.err", H, 0, 0x40, false, ""},
    {"h_checksum", "h_checksum.err", H, 0, 0x40, false, ""},
    {"h_extra_char", "h_extra_char.err", H, 0, 0x40, false, ""},
    {"h_end_without_lf", "h_end_without_lf.err", H, 0, 0x40, false, ""},
    {"h_end_checksum", "h_end_checksum.err", H, 0, 0x40, false, ""},
    {"h_start_0100", "h_start_0100.err", H, 0, 0x110, false, ""},
    {"h_short_final", "h_short_final.err", H, 0, 0x40, false, ""},
    {"h_gap", "h_gap.err", H, 0, 0x40, false, ""},
    {"h_capacity", "h_capacity.err", H, 0, 0x30, false, ""},
    {"h_not_enough", "h_not_enough.err", H, 0, 0x50, false, ""},
    {"h_overlap_capacity", "h_overlap_capacity.err", H, 0, 0x20, false, ""},
    {"h_flag_out_of_order_capacity", "h_flag_out_of_order_capacity.err", H, 0, 0x10, true, ""},
    // Coverage is still judged by the last data record.
    {"h_flag_out_of_order_short", "h_flag_out_of_order_short.err", H, 0, 0x20, true, ""},
    // Record types 10, 20, 11 and 21 (checksums right for their type) are no
    // data or end records, whatever their second digit: among the data, as
    // the first record, and in the end record's place after data that
    // covers the ROM.
    {"h_type10_middle", "h_type10_middle.err", H, 0, 0x40, false, ""},
    {"h_type20_first", "h_type20_first.err", H, 0, 0x40, false, ""},
    {"h_type11_end", "h_type11_end.err", H, 0, 0x40, false, ""},
    {"h_type21_end", "h_type21_end.err", H, 0, 0x40, false, ""},
    // Data ending one byte below the ROM size (the records that fit a ROM
    // of 0x3F exactly, for one of 0x40), also without the sequence rule;
    // and one byte beyond it.
    {"h_21_byte_records", "h_one_byte_short.err", H, 0, 0x40, false, ""},
    {"h_flag_one_byte_short", "h_flag_one_byte_short.err", H, 0, 0x40, true, ""},
    {"h_21_byte_records", "h_one_byte_over.err", H, 0, 0x3E, false, ""},
};

std::string CaseName(const ::testing::TestParamInfo<FixtureCase>& info) { return info.param.input; }

// An error case is named after its expectation, so that one input can be
// checked against several ROM sizes.
std::string ErrorCaseName(const ::testing::TestParamInfo<FixtureCase>& info)
{
    const std::string expected = info.param.expected;
    return expected.substr(0, expected.rfind('.'));
}

RomModel ModelOf(const FixtureCase& c) { return {c.format, c.romStart, c.romSize, c.nonSequential}; }

std::string InputOf(const FixtureCase& c) { return ReadFileBytes(rom_test::FixturePath(std::string(c.input) + ".in")); }

class RomCopyTest : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(RomCopyTest, CopiesWithCrLfAndLeavesTheRestUnread)
{
    const FixtureCase& c = GetParam();
    const std::string expected = ReadFileBytes(rom_test::FixturePath(c.expected));
    ASSERT_FALSE(expected.empty());

    const rom_test::RomRun r = rom_test::RunRomChecker(InputOf(c), ModelOf(c));
    EXPECT_EQ(r.run.result, 1);
    EXPECT_EQ(r.run.error, "");
    EXPECT_EQ(r.run.written, rom_test::WithCrLf(expected));
    EXPECT_TRUE(r.run.sourceOpen);
    EXPECT_EQ(r.run.restOfInput, c.rest);
}

TEST_P(RomCopyTest, GuiRunReportsNothing)
{
    const FixtureCase& c = GetParam();
    const rom_test::RomRun r = rom_test::RunRomChecker(InputOf(c), ModelOf(c), true);
    EXPECT_EQ(r.run.result, 1);
    EXPECT_TRUE(r.entries.empty());
    EXPECT_TRUE(r.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RomCopyTest, ::testing::ValuesIn(kCopyCases), CaseName);

class RomErrorTest : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(RomErrorTest, BatchRunLeavesMessageAndLine)
{
    const FixtureCase& c = GetParam();
    const std::string expected = ReadFileBytes(rom_test::FixturePath(c.expected));
    ASSERT_FALSE(expected.empty());

    const rom_test::RomRun r = rom_test::RunRomChecker(InputOf(c), ModelOf(c));
    EXPECT_EQ(r.run.result, 0);
    EXPECT_EQ(r.run.error, expected);
    EXPECT_FALSE(r.run.sourceOpen);
    EXPECT_FALSE(r.targetOpen);
}

TEST_P(RomErrorTest, GuiRunReportsExactlyOnce)
{
    const FixtureCase& c = GetParam();
    const std::string expected = ReadFileBytes(rom_test::FixturePath(c.expected));
    const std::size_t cut = expected.find('\n');
    ASSERT_NE(cut, std::string::npos);
    const std::string message = expected.substr(0, cut);
    const std::string line = expected.substr(cut + 1, expected.size() - cut - 2);

    const rom_test::RomRun r = rom_test::RunRomChecker(InputOf(c), ModelOf(c), true);
    EXPECT_EQ(r.run.result, 0);
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_EQ(r.entries[0], message);
    EXPECT_EQ(r.entries[1], line);
    EXPECT_TRUE(r.boxes.empty());
    EXPECT_FALSE(r.run.sourceOpen);
    EXPECT_FALSE(r.targetOpen);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RomErrorTest, ::testing::ValuesIn(kErrorCases), ErrorCaseName);

// Records accepted before a failure stay in the target; the caller discards it.
TEST(RomPartialCopy, RecordsBeforeTheFailureAreWritten)
{
    const FixtureCase gap = {"s_gap", "s_gap.err", S, 0x2000, 0x60, false, ""};
    const rom_test::RomRun r = rom_test::RunRomChecker(InputOf(gap), ModelOf(gap));
    EXPECT_EQ(r.run.result, 0);
    const std::string input = InputOf(gap);
    EXPECT_EQ(r.run.written, rom_test::WithCrLf(input.substr(0, input.find('\n') + 1)));
}

} // namespace
