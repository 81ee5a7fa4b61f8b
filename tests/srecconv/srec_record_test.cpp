// Parsing and formatting single S-record lines.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "srec_record.h"

namespace {

// A result from 0 to 9 is the record type. The test compares the other fields only then, so rows
// for refused lines leave them at their defaults.
struct parse_case {
  std::string name;
  std::string line;
  int result;
  int len = 0;
  std::uint32_t addr = 0;
  std::vector<std::uint8_t> data = {};  // leading data bytes to compare
};

// The count byte covers address, data and checksum. In S1Data it is 0x13, or 19: two address
// bytes, 16 data bytes and one checksum byte. The S4 row has no address, so its count of 5 is four
// data bytes and the checksum, and addr stays 0.
const std::vector<parse_case> k_parse_cases = {
    {"S9AddressZero", "S9030000FC", 9, 0, 0},
    {"S1Data", "S1130010101112131415161718191A1B1C1D1E1F64", 1, 16, 0x10, {0x10, 0x11, 0x12}},
    {"LowerCase", "s1060ab0abcdefd8", 1, 3, 0xAB0, {0xAB, 0xCD, 0xEF}},
    {"S2Address", "S80401234592", 8, 0, 0x012345},
    {"S3Address", "S3090100000001020304EB", 3, 4, 0x01000000, {1, 2, 3, 4}},
    {"S0Header", "S00600004844521B", 0, 3, 0, {'H', 'D', 'R'}},
    {"S5Count", "S5030001FB", 5, 0, 1},
    {"S4WithoutAddress", "S40501020304F0", 4, 4, 0, {1, 2, 3, 4}},
    {"TrailingText", "S9030000FC; end", 9, 0, 0},
    // A record shorter than ten characters counts only when hex digits
    // follow it up to the tenth.
    {"ShortS4FollowedByHex", "S401FE1234", 4, 0, 0},
    {"ShortS4FollowedByText", "S401FE123;", SREC_NOT_RECORD},
    {"TrailingHexDigits", "S9030000FC1234", 9, 0, 0},
    {"LineEndIgnored", "S9030000FC\r\n", 9, 0, 0},
    {"WrongChecksum", "S9030000FD", SREC_BAD_CHECKSUM},
    {"NotStartingWithS", "T9030000FC", SREC_NOT_RECORD},
    {"Empty", "", SREC_NOT_RECORD},
    {"TooShort", "S903000FC", SREC_NOT_RECORD},
    {"TypeNotADigit", "SA030000FC", SREC_NOT_RECORD},
    {"BrokenByBlank", "S9030 000FC", SREC_NOT_RECORD},
    {"TooShortForAddress", "S8030000FC", SREC_NOT_RECORD},
    {"CountBeyondDigits", "S9040000FC", SREC_NOT_RECORD},
    // A count below the address width wraps to a length that cannot fit.
    {"CountTooSmall", "S1010000FE00000000", SREC_NOT_RECORD},
};

// GoogleTest finds this by the argument's namespace and then shows the case name in messages
// instead of the raw bytes of the struct.
void PrintTo(const parse_case& c, std::ostream* os) { *os << c.name; }

class SrecconvParse : public testing::TestWithParam<parse_case> {};

TEST_P(SrecconvParse, ReadsRecord) {
  const parse_case& c = GetParam();
  srec_record rec;
  EXPECT_EQ(srec_parse(rec, c.line), c.result);
  // The record's type holds the same value as the return value, also when the line is refused.
  EXPECT_EQ(rec.type, c.result);
  if (c.result > 9) return;
  EXPECT_EQ(rec.len, c.len);
  EXPECT_EQ(rec.addr, c.addr);
  for (std::size_t i = 0; i < c.data.size(); ++i) EXPECT_EQ(rec.data[i], c.data[i]) << i;
}

// The names become part of the test names, so each must be unique in its table and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Srecconv, SrecconvParse, testing::ValuesIn(k_parse_cases),
                         [](const auto& info) { return info.param.name; });

struct format_case {
  std::string name;
  int type;
  std::uint32_t addr;
  std::vector<std::uint8_t> data;
  std::string line;
};

// S1AddressCut keeps the low 16 bits of 0x012345: count 03, then 23 and 45, sum 0x6B, and its
// complement 0x94 is the checksum.
const std::vector<format_case> k_format_cases = {
    {"S1", 1, 0x0010, {0x34, 0x12}, "S10500103412A4"},
    {"S1AddressCut", 1, 0x012345, {}, "S103234594"},
    {"S2", 2, 0x012345, {0xAB}, "S205012345ABE6"},
    {"S3", 3, 0x89ABCDEF, {0x00}, "S30689ABCDEF0009"},
    {"S7", 7, 0, {}, "S70500000000FA"},
    {"S8FromS9", 8, 0, {}, "S804000000FB"},
    {"S9FromS8", 9, 0x012345, {}, "S903234594"},
};

void PrintTo(const format_case& c, std::ostream* os) { *os << c.name; }

class SrecconvFormat : public testing::TestWithParam<format_case> {};

TEST_P(SrecconvFormat, WritesLine) {
  const format_case& c = GetParam();
  srec_record rec;
  rec.type = static_cast<std::uint8_t>(c.type);
  rec.addr = c.addr;
  rec.len = static_cast<std::uint8_t>(c.data.size());
  for (std::size_t i = 0; i < c.data.size(); ++i) rec.data[i] = c.data[i];
  // The old text must be gone afterwards, so a formatter that appended to the string would fail
  // here.
  std::string line = "previous";
  srec_format(rec, line);
  EXPECT_EQ(line, c.line);
}

INSTANTIATE_TEST_SUITE_P(Srecconv, SrecconvFormat, testing::ValuesIn(k_format_cases),
                         [](const auto& info) { return info.param.name; });

// A record of 40 data bytes, written with digits of both cases: each data
// byte reads back, whatever the case, and a character that is no hex digit
// anywhere among the data and checksum makes the line no record. The
// parser reads many pairs at once; every place is tried.
TEST(SrecconvParse, EveryPlaceOfTheData) {
  const char* const upper = "0123456789ABCDEF";
  const char* const lower = "0123456789abcdef";
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 40; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 37 + 11));
  // The sum starts with the count, 45 or 0x2D, for four address bytes, 40 data bytes and the
  // checksum, followed by the four address bytes themselves.
  unsigned sum = 45 + 0x12 + 0x34 + 0x56 + 0x78;
  std::string line = "S32D12345678";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char* digits = i % 3 == 0 ? lower : upper;
    line += digits[bytes[i] >> 4];
    line += digits[bytes[i] & 0xF];
    sum += bytes[i];
  }
  // The checksum is the low byte of the complement. The sum grows beyond 255, so the masks pick
  // out just the last two digits.
  line += upper[(~sum >> 4) & 0xF];
  line += upper[~sum & 0xF];

  srec_record rec;
  ASSERT_EQ(srec_parse(rec, line), 3);
  EXPECT_EQ(std::vector<std::uint8_t>(rec.data.begin(), rec.data.begin() + 40), bytes);

  // Most of these are direct neighbours of the digit ranges: '/' and ':' around 0 to 9, '@' and
  // 'G' around A to F, '`' and 'g' around a to f. 0xB6 is '6' with the top bit set.
  const std::string bad = std::string("G@:/g`") + static_cast<char>(0xB6) + '\n';
  // Index 12 is the first data digit, after two characters for the type, two for the count and
  // eight for the address.
  for (std::size_t at = 12; at < line.size(); ++at) {
    std::string broken = line;
    broken[at] = bad[at % bad.size()];
    EXPECT_EQ(srec_parse(rec, broken), SREC_NOT_RECORD) << "bad character at " << at;
  }
}

TEST(SrecconvHex, PairsBothWays) {
  EXPECT_EQ(hex_pair_to_byte('a', 'F'), 0xAF);
  EXPECT_EQ(hex_pair_to_byte('0', '9'), 0x09);
  EXPECT_EQ(hex_pair_to_byte('C', '3'), 0xC3);
  EXPECT_EQ(byte_to_hex_pair(0xAB), (std::array<char, 2>{'A', 'B'}));
  EXPECT_EQ(byte_to_hex_pair(0x0F), (std::array<char, 2>{'0', 'F'}));
}

// The third argument is the starting sum: 0x01 + 0xFF + 0x02 is 0x102, which wraps to 0x02. With
// no bytes the start value comes back.
TEST(SrecconvHex, ByteSumWraps) {
  const std::uint8_t bytes[] = {0xFF, 0x02, 0x80};
  EXPECT_EQ(byte_sum(bytes, 2, 0x01), 0x02);
  EXPECT_EQ(byte_sum(bytes, 3, 0x80), 0x01);
  EXPECT_EQ(byte_sum(bytes, 0, 0x42), 0x42);
}

// Each limit plus the address width and the checksum gives a count of 125: 122 + 2 + 1, 121 + 3 +
// 1 and 120 + 4 + 1.
TEST(SrecconvHex, LongestDataPerType) {
  EXPECT_EQ(srec_max_data_len(1), 122);
  EXPECT_EQ(srec_max_data_len(2), 121);
  EXPECT_EQ(srec_max_data_len(3), 120);
}

}  // namespace
