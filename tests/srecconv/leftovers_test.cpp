// The temporary files of killed runs: a run that writes into a folder first
// removes the temporary files there, of any of the package's tools, whose
// process is gone, and nothing else: not those of a running process, not
// files of other names, folders or links of such names, nor those of other
// folders. Its own temporary file leaves no trace.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "fixture_lines.h"
#include "temporary_files.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;

// No process has these ids: Linux gives ids below 4194304, Windows multiples
// of 4.
const std::string k_dead = "4194305";
const std::string k_dead_too = "999999999";

struct leftover_case {
  std::string name;
  std::string output;         // the -o name
  std::string folder;         // the folder the output is written into
  // Names in that folder, and paths in the test's folder: "{dead}" stands
  // for the id of a process that is gone, "{live}" for one that runs.
  std::vector<std::string> removed;
  std::vector<std::string> kept;
};

void PrintTo(const leftover_case& c, std::ostream* os) { *os << c.name; }

const std::vector<leftover_case> k_leftover_cases = {
    {"EveryToolsLeftoversRemoved",
     "out",
     "",
     {"SrecConv.tmp.{dead}.0", "SrecConv.tmp." + k_dead_too + ".17", "Pack.tmp.{dead}.0", "UnPack.tmp.{dead}.2",
      "RomPrep.tmp.{dead}.0", "DevIni.tmp.{dead}.0", "ravelist.ini.tmp.{dead}.0"},
     {"SrecConv.tmp.{live}.0", "Pack.tmp.{live}.1",
      // Other names: not ours, or not of this form.
      "SrecConv.tmp.{dead}", "SrecConv.tmp.{dead}.0.bak", "SrecConv.tmp.x{dead}.0", "SrecConv.tmp.{dead}.",
      "SrecConv.tmp..{dead}", "srecconv.tmp.{dead}.0", "Other.tmp.{dead}.0", "SrecConv.tmp.1234567890.0",
      ".srecconv-AbC123",
      // Another folder's leftovers wait for a run there.
      "sub/SrecConv.tmp.{dead}.0"}},
    {"OnlyInTheOutputsFolder",
     "sub/out",
     "sub/",
     {"SrecConv.tmp.{dead}.0", "Pack.tmp.{dead}.4"},
     {"SrecConv.tmp.{dead}.1", "sub/SrecConv.tmp.{live}.0"}},
};

std::string with_ids(std::string text, const std::string& live) {
  for (const auto& [token, id] : {std::pair<std::string, std::string>{"{dead}", k_dead}, {"{live}", live}}) {
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token)) {
      text.replace(at, token.size(), id);
    }
  }
  return text;
}

class Leftovers : public testing::TestWithParam<leftover_case> {};

TEST_P(Leftovers, RemovedWhereTheOutputIsWritten) {
  const leftover_case& c = GetParam();
  // A process that runs meanwhile: on a POSIX host the test program itself;
  // under Wine a Windows process of its own.
  std::optional<live_windows_process> windows_process;
  if (windows_program() != nullptr) windows_process.emplace();
  const std::string live = windows_process ? windows_process->id() : std::to_string(::getpid());
  ASSERT_FALSE(live.empty()) << "no process id";
  std::vector<std::string> kept;
  for (const std::string& path : c.kept) kept.push_back(with_ids(path, live));

  temp_folder folder;
  folder.write("gap.mot", k_gap_input);
  for (const std::string& name : c.removed) folder.write(c.folder + with_ids(name, live), "left by a killed run\n");
  for (const std::string& path : kept) folder.write(path, "someone else's\n");

  const tool_result result = run_srecconv(folder, {"-o", c.output, "gap.mot"});
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_code, 0);
  std::vector<std::string> expected = kept;
  expected.push_back("gap.mot");
  expected.push_back(c.output);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.entries(), expected);
  for (const std::string& path : kept) {
    EXPECT_EQ(folder.read(path), std::optional<std::string>("someone else's\n")) << path;
  }
}

INSTANTIATE_TEST_SUITE_P(Srecconv, Leftovers, testing::ValuesIn(k_leftover_cases),
                         [](const auto& info) { return info.param.name; });

// Only regular files are removed, and a link is never followed.
TEST(SrecconvLeftovers, FoldersAndLinksOfTheNameStay) {
  if (windows_program() != nullptr) GTEST_SKIP() << "symbolic links of the host";
  temp_folder folder;
  folder.write("gap.mot", k_gap_input);
  folder.write("victim", "not a temporary file\n");
  fs::create_directory(folder.path() / ("SrecConv.tmp." + k_dead + ".0"));
  fs::create_symlink("victim", folder.path() / ("SrecConv.tmp." + k_dead + ".1"));

  ASSERT_EQ(run_srecconv(folder, {"-o", "out", "gap.mot"}).exit_code, 0);
  EXPECT_TRUE(fs::is_directory(folder.path() / ("SrecConv.tmp." + k_dead + ".0")));
  EXPECT_TRUE(fs::is_symlink(folder.path() / ("SrecConv.tmp." + k_dead + ".1")));
  EXPECT_EQ(folder.read("victim"), std::optional<std::string>("not a temporary file\n"));
}

// The leftovers go where the temporary file is made: in the folder of the
// file a link names, not the link's.
TEST(SrecconvLeftovers, RemovedBesideTheFileALinkNames) {
  if (windows_program() != nullptr) GTEST_SKIP() << "symbolic links of the host";
  temp_folder folder;
  folder.write("gap.mot", k_gap_input);
  folder.write("data/real.mot", "old\n");
  folder.write("data/SrecConv.tmp." + k_dead + ".0", "left by a killed run\n");
  folder.write("SrecConv.tmp." + k_dead + ".0", "left by a killed run\n");
  fs::create_symlink("data/real.mot", folder.path() / "link.mot");

  ASSERT_EQ(run_srecconv(folder, {"-o", "link.mot", "gap.mot"}).exit_code, 0);
  EXPECT_EQ(folder.entries(), (std::vector<std::string>{"SrecConv.tmp." + k_dead + ".0", "data/real.mot",
                                                        "gap.mot", "link.mot"}));
}

// The names themselves, as every tool of the package reads them.
TEST(SrecconvTemporaryNames, ReadAsTheToolsWriteThem) {
  struct row {
    std::string name;
    bool ours;
    unsigned long pid;
  };
  const row rows[] = {
      {"SrecConv.tmp.42.0", true, 42},
      {"Pack.tmp.1.99", true, 1},
      {"ravelist.ini.tmp.123456789.0", true, 123456789},
      {"SrecConv.tmp.1234567890.0", false, 0},  // more digits than a process id has
      {"SrecConv.tmp.42", false, 0},
      {"SrecConv.tmp.42.", false, 0},
      {"SrecConv.tmp..0", false, 0},
      {"SrecConv.tmp.4x2.0", false, 0},
      {"SrecConv.tmp.42.0x", false, 0},
      {"SrecConv.tmp.-42.0", false, 0},
      {"srecconv.tmp.42.0", false, 0},
      {"XSrecConv.tmp.42.0", false, 0},
      {"SrecConv.tmp", false, 0},
  };
  for (const row& r : rows) {
    unsigned long pid = 0;
    EXPECT_EQ(parse_temporary_name(r.name, pid), r.ours) << r.name;
    if (r.ours) {
      EXPECT_EQ(pid, r.pid) << r.name;
    }
  }
  EXPECT_EQ(temporary_name(42, 7), "SrecConv.tmp.42.7");
}

TEST(SrecconvTemporaryNames, ProcessesTold) {
  EXPECT_TRUE(process_is_running(current_process_id()));
  EXPECT_TRUE(process_is_running(static_cast<unsigned long>(::getppid())));
  EXPECT_FALSE(process_is_running(std::stoul(k_dead)));
  EXPECT_FALSE(process_is_running(0));
}

}  // namespace
