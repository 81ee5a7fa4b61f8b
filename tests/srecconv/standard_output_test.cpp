// What srecconv prints on the standard output stream must get out: where it
// cannot (a full disk), the run says so on the standard error stream and
// ends with status 1. The output file of a conversion is complete all the
// same.
#include <gtest/gtest.h>

#include "fixture_lines.h"
#include "tool_runner.h"

namespace {

struct lost_output_case {
  std::string name;
  std::vector<std::string> args;
  std::string err;
  int exit_code;
  std::map<std::string, std::string> outputs;  // files expected besides gap.mot
};

void PrintTo(const lost_output_case& c, std::ostream* os) { *os << c.name; }

const std::string k_usage_lost = "Cannot write the usage to the standard output stream";
const std::string k_version_lost = "Cannot write the version to the standard output stream";
const std::string k_completion_lost = "Cannot write the completion line to the standard output stream";

const std::vector<lost_output_case> k_lost_output_cases = {
    {"Help", {"-h"}, k_usage_lost, 1, {}},
    {"NoArguments", {}, k_usage_lost, 1, {}},
    {"UnknownOption", {"-z", "gap.mot"}, k_usage_lost, 1, {}},
    {"Version", {"-v"}, k_version_lost, 1, {}},
    {"Conversion", {"-s", "3", "-o", "out.s", "gap.mot"}, k_completion_lost, 1,
     {{"out.s", text_of({k_s0, "S31500000000000102030405060708090A0B0C0D0E0F72",
                         "S31500000010101112131415161718191A1B1C1D1E1F62",
                         "S31500000020FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFDA",
                         "S31500000030303132333435363738393A3B3C3D3E3F42", "S70500000000FA"})}}},
    // Nothing printed there, nothing lost.
    {"NothingAsked", {"gap.mot"}, "", 0, {}},
    {"FailedRun", {"-w", "0x40=1", "-o", "out.s", "gap.mot"}, "Address \"0x000040\" is out of range", 1, {}},
};

class StandardOutput : public testing::TestWithParam<lost_output_case> {};

TEST_P(StandardOutput, FullDiskReported) {
  const lost_output_case& c = GetParam();
  temp_folder folder;
  folder.write("gap.mot", k_gap_input);
  tool_options options;
  options.stdout_path = "/dev/full";

  const tool_result result = run_srecconv(folder, c.args, options);
  EXPECT_EQ(result.err, c.err);
  EXPECT_EQ(result.exit_code, c.exit_code);
  std::vector<std::string> names{"gap.mot"};
  for (const auto& [name, content] : c.outputs) {
    names.push_back(name);
    const bool windows = windows_program() != nullptr;
    std::string expected = content;
    if (windows) {
      for (std::size_t at = expected.find('\n'); at != std::string::npos; at = expected.find('\n', at + 2)) {
        expected.replace(at, 1, "\r\n");
      }
    }
    EXPECT_EQ(folder.read(name), std::optional<std::string>(expected)) << name;
  }
  EXPECT_EQ(folder.entries(), names);
}

INSTANTIATE_TEST_SUITE_P(Srecconv, StandardOutput, testing::ValuesIn(k_lost_output_cases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
