// The output is never the input: an output name that reaches the input file
// by any spelling or link is refused before anything is read or written, and
// the input stays as it was. A copy of the input is another file and is
// replaced as any output is.
#include <filesystem>

#include <gtest/gtest.h>

#include "fixture_lines.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;

struct identity_case {
  std::string name;
  std::vector<std::pair<std::string, std::string>> hard_links;  // link, existing file
  std::vector<std::pair<std::string, std::string>> symlinks;    // link, what it points to
  std::vector<std::string> args;
  std::string refused;  // the output name the refusal shows; empty: the run converts
};

void PrintTo(const identity_case& c, std::ostream* os) { *os << c.name; }

std::string refusal(const std::string& output) { return "Output file \"" + output + "\" is the input file"; }

const std::vector<identity_case> k_identity_cases = {
    {"SameName", {}, {}, {"-s", "2", "-o", "gap.mot", "gap.mot"}, "gap.mot"},
    {"OtherSpelling", {}, {}, {"-s", "2", "-o", "./gap.mot", "gap.mot"}, "./gap.mot"},
    {"ThroughFolderAndBack", {}, {}, {"-o", "sub/../gap.mot", "gap.mot"}, "sub/../gap.mot"},
    {"OutputIsHardLink", {{"copy.mot", "gap.mot"}}, {}, {"-o", "copy.mot", "gap.mot"}, "copy.mot"},
    {"InputIsHardLink", {{"copy.mot", "gap.mot"}}, {}, {"-o", "gap.mot", "copy.mot"}, "gap.mot"},
    // The name made from the input's, when a hard link of the input has it.
    {"DefaultNameIsHardLink", {{"gap_srecconv.mot", "gap.mot"}}, {}, {"-f", "0", "gap.mot"},
     "gap_srecconv.mot"},
    {"OutputIsSymbolicLink", {}, {{"link.mot", "gap.mot"}}, {"-o", "link.mot", "gap.mot"}, "link.mot"},
    {"InputIsSymbolicLink", {}, {{"link.mot", "gap.mot"}}, {"-o", "gap.mot", "link.mot"}, "gap.mot"},
    {"ChainOfLinks", {}, {{"one.mot", "two.mot"}, {"two.mot", "sub/../gap.mot"}}, {"-o", "one.mot", "gap.mot"},
     "one.mot"},
    {"FolderLink", {}, {{"alias", "."}}, {"-o", "alias/gap.mot", "gap.mot"}, "alias/gap.mot"},
    // Same content, another file: converted.
    {"CopyOfInputReplaced", {}, {}, {"-o", "copy.mot", "gap.mot"}, ""},
};

class OutputIdentity : public testing::TestWithParam<identity_case> {};

TEST_P(OutputIdentity, InputNeverReplaced) {
  const identity_case& c = GetParam();
  if (windows_program() != nullptr && !c.symlinks.empty()) {
    GTEST_SKIP() << "symbolic links of the host";
  }
  temp_folder folder;
  folder.write("gap.mot", k_gap_input);
  fs::create_directory(folder.path() / "sub");
  if (c.refused.empty()) folder.write("copy.mot", k_gap_input);
  for (const auto& [link, file] : c.hard_links) fs::create_hard_link(folder.path() / file, folder.path() / link);
  for (const auto& [link, target] : c.symlinks) fs::create_symlink(target, folder.path() / link);
  const std::vector<std::string> before = folder.entries();

  const tool_result result = run_srecconv(folder, c.args);
  if (c.refused.empty()) {
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_NE(folder.read("copy.mot"), std::optional<std::string>(k_gap_input));
  } else {
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, refusal(c.refused));
    EXPECT_EQ(result.exit_code, 1);
  }
  EXPECT_EQ(folder.read("gap.mot"), std::optional<std::string>(k_gap_input));
  EXPECT_EQ(folder.entries(), before);
  for (const auto& link : c.symlinks) EXPECT_TRUE(fs::is_symlink(folder.path() / link.first)) << link.first;
}

INSTANTIATE_TEST_SUITE_P(Srecconv, OutputIdentity, testing::ValuesIn(k_identity_cases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
