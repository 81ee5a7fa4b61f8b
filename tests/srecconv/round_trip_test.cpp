// Output of srecconv read back through srecconv gives the same data: a dense
// and a sparse image go through other record types and lengths and back.
#include <algorithm>
#include <cstdint>

#include <gtest/gtest.h>

#include "fixture_lines.h"
#include "tool_runner.h"

namespace {

std::string make_record(int type, std::uint32_t address, const std::vector<std::uint8_t>& bytes) {
  return record_line(type, address, bytes) + "\n";
}

std::vector<std::uint8_t> pattern(std::uint32_t address, int count) {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<std::uint8_t>((address + i) * 7 + 3));
  return bytes;
}

struct step {
  std::string from;
  std::string to;
  std::vector<std::string> options;
};

// Runs the steps one after another in one folder and returns the last file.
std::string run_steps(const std::string& input, const std::vector<step>& steps) {
  temp_folder folder;
  folder.write("a.mot", input);
  for (const step& s : steps) {
    std::vector<std::string> args = s.options;
    args.insert(args.end(), {"-o", s.to, s.from});
    const tool_result result = run_srecconv(folder, args);
    EXPECT_EQ(result.exit_code, 0) << s.to << ": " << result.err;
    EXPECT_EQ(result.out, k_completion_line);
  }
  return folder.read(steps.back().to).value_or("<missing>");
}

TEST(SrecconvRoundTrip, DenseImageComesBackUnchanged) {
  // 512 bytes from 0 in S1 records of 32 bytes: the form srecconv itself
  // writes for this image with -l 32.
  std::string dense = std::string(k_s0) + "\n";
  for (std::uint32_t a = 0; a < 0x200; a += 32) dense += make_record(1, a, pattern(a, 32));
  dense += std::string(k_s9) + "\n";

  EXPECT_EQ(run_steps(dense, {{"a.mot", "b.mot", {"-s", "3", "-l", "120"}},
                              {"b.mot", "c.mot", {"-s", "1", "-l", "32"}}}),
            dense);
  EXPECT_EQ(run_steps(dense, {{"a.mot", "b.mot", {"-s", "2", "-l", "7"}},
                              {"b.mot", "c.mot", {"-s", "1", "-l", "32"}}}),
            dense);
  EXPECT_EQ(run_steps(dense, {{"a.mot", "b.mot", {"-l", "255"}},
                              {"b.mot", "c.mot", {"-l", "32"}}}),
            dense);
}

TEST(SrecconvRoundTrip, SparseImageComesBackWithGapsFilled) {
  // S2 records of 16 bytes on both sides of the page boundary at 0x20000
  // and far above it; the gaps come out as the fill byte 0x00.
  const std::vector<std::uint32_t> addresses = {0x01FFF0, 0x020000, 0x030000, 0x0300F0};
  std::string sparse = std::string(k_s0) + "\n";
  for (const std::uint32_t a : addresses) sparse += make_record(2, a, pattern(a, 16));
  sparse += std::string(k_s8) + "\n";

  std::string filled = std::string(k_s0) + "\n";
  for (std::uint32_t a = 0x01FFF0; a < 0x030100; a += 16) {
    const bool has_data = std::find(addresses.begin(), addresses.end(), a) != addresses.end();
    filled += make_record(2, a, has_data ? pattern(a, 16) : std::vector<std::uint8_t>(16, 0));
  }
  filled += std::string(k_s8) + "\n";

  EXPECT_EQ(run_steps(sparse, {{"a.mot", "b.mot", {"-f", "0x00", "-s", "3", "-l", "64"}},
                               {"b.mot", "c.mot", {"-s", "2", "-l", "16"}}}),
            filled);
  EXPECT_EQ(run_steps(sparse, {{"a.mot", "b.mot", {"-f", "0x00", "-s", "3", "-l", "200"}},
                               {"b.mot", "c.mot", {"-f", "0xFF", "-s", "2", "-l", "16"}}}),
            filled);
}

}  // namespace
