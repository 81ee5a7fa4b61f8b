// Every line srecconv writes must read back with srecconv's own reader, which
// takes at most 255 characters per read: a line of more than 254 characters
// and its line end come in two pieces, and the file is refused. The inputs
// hold the longest lines the tool writes: header and termination lines that
// are read as 255-character pieces (a record of 254 characters followed by
// one the reader ignores), and data records of the greatest length.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixture_lines.h"
#include "tool_runner.h"

namespace {

// Data bytes of a 254-character record: 122 with a 2-byte address (S0, S1,
// S9), 121 with 3 (S2, S8), 120 with 4 (S3, S7).
int longest_data(int type) {
  const int width = type == 2 || type == 8 ? 3 : (type == 3 || type == 7 ? 4 : 2);
  return (254 - 6 - 2 * width) / 2;
}

std::vector<std::uint8_t> counting_bytes(int count, std::uint8_t first) {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<std::uint8_t>(first + i));
  return bytes;
}

// The longest record of a type: 254 characters.
std::string longest_record(int type, std::uint32_t address) {
  return record_line(type, address, counting_bytes(longest_data(type), 0x40));
}

// 384 bytes in S1 records of 32: enough for the longest data record of any
// type, and more than one.
std::string data_lines() {
  std::string text;
  for (std::uint32_t a = 0; a < 384; a += 32) {
    text += record_line(1, a, counting_bytes(32, static_cast<std::uint8_t>(a))) + "\n";
  }
  return text;
}

// The header record with a character after it fills a 255-character read;
// the next piece, on the same line, is the first data record. The
// termination record with its extra character is the file's last line and
// has no line end, so it too is read as one 255-character piece.
std::string input_with_long_lines(int termination_type) {
  return longest_record(0, 0) + "*" + data_lines() + longest_record(termination_type, 0x1234) + "*";
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

struct long_line_case {
  int termination_type;                  // 7, 8 or 9
  std::vector<std::string> type_option;  // -s and its value, or nothing
};

std::string long_line_case_name(const long_line_case& c) {
  return "S" + std::to_string(c.termination_type) +
         (c.type_option.empty() ? std::string("Kept") : "ToS" + c.type_option[1]);
}

void PrintTo(const long_line_case& c, std::ostream* os) { *os << long_line_case_name(c); }

class LongLines : public testing::TestWithParam<long_line_case> {};

TEST_P(LongLines, EveryLineWrittenReadsBack) {
  const long_line_case& c = GetParam();
  temp_folder folder;
  folder.write("in.mot", input_with_long_lines(c.termination_type));

  std::vector<std::string> args = c.type_option;
  args.insert(args.end(), {"-l", "255", "-o", "out.mot", "in.mot"});
  const tool_result first = run_srecconv(folder, args);
  ASSERT_EQ(first.exit_code, 0) << first.err;
  ASSERT_EQ(first.out, k_completion_line);

  const std::vector<std::string> lines = lines_of(folder.read("out.mot").value_or(""));
  // Header, 384 bytes in records of at most 122, termination.
  ASSERT_EQ(lines.size(), 2u + 4u);
  std::size_t longest = 0;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 254u) << line;
    longest = std::max(longest, line.size());
  }
  EXPECT_EQ(longest, 254u);

  const tool_result again = run_srecconv(folder, {"-o", "again.mot", "out.mot"});
  EXPECT_EQ(again.exit_code, 0);
  EXPECT_EQ(again.err, "");
  EXPECT_EQ(again.out, k_completion_line);
}

std::vector<long_line_case> all_long_line_cases() {
  std::vector<long_line_case> cases;
  for (const int termination : {7, 8, 9}) {
    cases.push_back({termination, {}});
    for (const char* type : {"1", "2", "3"}) cases.push_back({termination, {"-s", type}});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Srecconv, LongLines, testing::ValuesIn(all_long_line_cases()),
                         [](const auto& info) { return long_line_case_name(info.param); });

std::string lower_case(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

// A 252-character record (one data byte less than the longest) with two
// characters after it: 254 characters, the longest line written as read.
std::string record_and_two_more(int type, std::uint32_t address) {
  return record_line(type, address, counting_bytes(longest_data(type) - 1, 0x40)) + "**";
}

// What the long lines become: a line that does not fit is written as its
// record alone, formatted anew from its fields; one that fits is written as
// it was read.
const std::vector<tool_case> k_long_line_outputs = {
    {"LongHeaderAndTerminationWrittenAsRecords",
     {{"in.mot", longest_record(0, 0) + "*" + std::string(k_s1_00) + "\n" +
                     longest_record(9, 0x1234) + "*"}},
     {"-o", "out", "in.mot"},
     k_completion_line, "", 0,
     {{"out", text_of({longest_record(0, 0), k_s1_00, longest_record(9, 0x1234)})}}},

    {"LongMatchingTerminationWrittenAsRecord",
     {{"in.mot", std::string(k_s1_00) + "\n" + longest_record(9, 0x1234) + "*"}},
     {"-s", "1", "-o", "out", "in.mot"},
     k_completion_line, "", 0,
     {{"out", text_of({k_s1_00, longest_record(9, 0x1234)})}}},

    {"LongLowerCaseHeaderWrittenInUpperCase",
     {{"in.mot", lower_case(longest_record(0, 0)) + "*" + std::string(k_s1_00) + "\n"}},
     {"-o", "out", "in.mot"},
     k_completion_line, "", 0,
     {{"out", text_of({longest_record(0, 0), k_s1_00})}}},

    {"LinesOf254CharactersWrittenAsRead",
     {{"in.mot", text_of({record_and_two_more(0, 0), k_s1_00, record_and_two_more(8, 0x1234)})}},
     {"-s", "2", "-o", "out", "in.mot"},
     k_completion_line, "", 0,
     {{"out", text_of({record_and_two_more(0, 0), "S214000000000102030405060708090A0B0C0D0E0F73",
                       record_and_two_more(8, 0x1234)})}}},
};

class LongLineOutput : public testing::TestWithParam<tool_case> {};

TEST_P(LongLineOutput, WritesExpectedFiles) { expect_tool_case(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Srecconv, LongLineOutput, testing::ValuesIn(k_long_line_outputs),
                         [](const auto& info) { return case_name(info.param); });

}  // namespace
