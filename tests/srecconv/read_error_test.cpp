// A read of the input that fails is not the end of the file: the run stops
// with the message that names the input, wherever the failure falls (at the
// start, in a line, between lines, in a later block, after a 0x1A), and the
// earlier output file stays as it was. The reads are made to fail by the
// fault shim, preloaded into the program.
#include <gtest/gtest.h>

#include "fixture_lines.h"
#include "tool_runner.h"

namespace {

#ifdef RAVELIST_IO_FAULT_SHIM

// 16-byte S2 records from address 0 up, each line of 45 characters and LF.
std::string s2_records(int count) {
  std::string text = text_of({k_s0});
  for (int i = 0; i < count; ++i) {
    std::vector<std::uint8_t> bytes(16, static_cast<std::uint8_t>(i));
    text += record_line(2, static_cast<std::uint32_t>(i) * 16, bytes);
    text += '\n';
  }
  return text + text_of({k_s8});
}

constexpr std::size_t k_s0_line = 17;
constexpr std::size_t k_record_line = 45;

struct read_error_case {
  std::string name;
  std::string input;
  unsigned long long fail_after;  // bytes delivered before the reads fail
};

void PrintTo(const read_error_case& c, std::ostream* os) { *os << c.name; }

const std::string k_small = s2_records(64);
// More than the reader's block of 1 MiB.
const std::string k_large = s2_records(50000);
const std::string k_with_mark = s2_records(8) + "\x1A" + std::string(3000, 'x');

const std::vector<read_error_case> k_read_error_cases = {
    {"AtTheStart", k_small, 0},
    {"InTheHeader", k_small, 5},
    {"InARecord", k_small, k_s0_line + 10 * k_record_line + 20},
    {"BetweenRecords", k_small, k_s0_line + 10 * k_record_line},
    // Every data record read, the end record not.
    {"BeforeTheEndRecord", k_small, k_s0_line + 64 * k_record_line},
    {"InTheEndRecord", k_small, k_s0_line + 64 * k_record_line + 3},
    {"InALaterBlock", k_large, (1u << 20) + 1000},
    {"AfterTheEndOfFileMark", k_with_mark, k_s0_line + 8 * k_record_line + 13 + 1 + 1000},
};

class ReadError : public testing::TestWithParam<read_error_case> {};

TEST_P(ReadError, StopsTheRunAndKeepsTheEarlierOutput) {
  const read_error_case& c = GetParam();
  ASSERT_LT(c.fail_after, c.input.size());
  temp_folder folder;
  folder.write("rom.s", c.input);
  folder.write("out", "old\n");
  tool_options options;
  options.environment = {{"LD_PRELOAD", RAVELIST_IO_FAULT_SHIM},
                         {"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"},
                         {"IO_FAULT_READ_PATH", "rom.s"},
                         {"IO_FAULT_READ_AFTER", std::to_string(c.fail_after)}};

  const tool_result result = run_srecconv(folder, {"-s", "3", "-o", "out", "rom.s"}, options);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "Cannot read input file \"rom.s\"");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(folder.read("out"), std::optional<std::string>("old\n"));
  EXPECT_EQ(folder.entries(), (std::vector<std::string>{"out", "rom.s"}));
}

INSTANTIATE_TEST_SUITE_P(Srecconv, ReadError, testing::ValuesIn(k_read_error_cases),
                         [](const auto& info) { return info.param.name; });

// The same inputs read without a fault convert: the failures above are the
// reads', not the files'.
TEST(SrecconvReadError, SameInputsConvertWithoutTheFault) {
  for (const std::string* input : {&k_small, &k_large, &k_with_mark}) {
    temp_folder folder;
    folder.write("rom.s", *input);
    const tool_result result = run_srecconv(folder, {"-s", "3", "-o", "out", "rom.s"});
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_code, 0);
  }
}

#endif

// Endless input of no records ends at its first line, with the message.
TEST(SrecconvEndlessInput, DevZeroEndsWithTheChecksumMessage) {
  if (windows_program() != nullptr) GTEST_SKIP() << "a POSIX device";
  temp_folder folder;
  const tool_result result = run_srecconv(folder, {"-o", "out", "/dev/zero"});
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "S-format checksum error");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(folder.entries(), std::vector<std::string>{});
}

}  // namespace
