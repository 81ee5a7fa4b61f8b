// How the output replaces what stands at its name: a link stays a link and
// the file it names is replaced, even where it names no file yet; a replaced
// file keeps its owner and group; the new file is on the disk before its name
// replaces the old one, and its folder after. Also where the file system has
// no unnamed temporary files and a named one is used.
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "fixture_lines.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;

struct link_case {
  std::string name;
  std::vector<std::pair<std::string, std::string>> symlinks;  // link, what it points to
  std::string output;    // the -o name
  std::string replaced;  // the file that receives the output
};

void PrintTo(const link_case& c, std::ostream* os) { *os << c.name; }

const std::vector<link_case> k_link_cases = {
    {"Link", {{"link.mot", "data/real.mot"}}, "link.mot", "data/real.mot"},
    {"LinkInFolder", {{"sub/link.mot", "../data/real.mot"}}, "sub/link.mot", "data/real.mot"},
    {"ChainOfLinks", {{"one.mot", "sub/two.mot"}, {"sub/two.mot", "../data/real.mot"}}, "one.mot",
     "data/real.mot"},
    // A link that names no file yet: the file is made where it points.
    {"DanglingLink", {{"link.mot", "data/new.mot"}}, "link.mot", "data/new.mot"},
    {"LinkToFolderInPath", {{"alias", "data"}}, "alias/real.mot", "data/real.mot"},
};

class OutputLinks : public testing::TestWithParam<link_case> {};

TEST_P(OutputLinks, LinkKeptAndTheFileItNamesReplaced) {
  if (windows_program() != nullptr) GTEST_SKIP() << "symbolic links of the host";
  const link_case& c = GetParam();
  temp_folder folder;
  folder.write("gap.mot", k_gap_input);
  folder.write("data/real.mot", "old\n");
  fs::create_directory(folder.path() / "sub");
  for (const auto& [link, target] : c.symlinks) fs::create_symlink(target, folder.path() / link);

  const tool_result result = run_srecconv(folder, {"-o", c.output, "gap.mot"});
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_code, 0);
  for (const auto& link : c.symlinks) {
    EXPECT_TRUE(fs::is_symlink(folder.path() / link.first)) << link.first;
    EXPECT_EQ(fs::read_symlink(folder.path() / link.first), link.second);
  }
  EXPECT_EQ(folder.read(c.replaced), std::optional<std::string>(k_gap_output));
  std::vector<std::string> expected{"data/real.mot", "gap.mot", c.replaced};
  for (const auto& link : c.symlinks) {
    if (!fs::is_directory(folder.path() / link.first)) expected.push_back(link.first);
  }
  std::sort(expected.begin(), expected.end());
  expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
  EXPECT_EQ(folder.entries(), expected);
}

INSTANTIATE_TEST_SUITE_P(Srecconv, OutputLinks, testing::ValuesIn(k_link_cases),
                         [](const auto& info) { return info.param.name; });

TEST(SrecconvOutputLinks, LoopOfLinksRefused) {
  if (windows_program() != nullptr) GTEST_SKIP() << "symbolic links of the host";
  temp_folder folder;
  folder.write("gap.mot", k_gap_input);
  fs::create_symlink("b.mot", folder.path() / "a.mot");
  fs::create_symlink("a.mot", folder.path() / "b.mot");

  const tool_result result = run_srecconv(folder, {"-o", "a.mot", "gap.mot"});
  EXPECT_EQ(result.err, "Cannot open output file \"a.mot\"");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_TRUE(fs::is_symlink(folder.path() / "a.mot"));
  EXPECT_TRUE(fs::is_symlink(folder.path() / "b.mot"));
}

// Only a process that may give files away (root) can keep another user's
// file theirs.
TEST(SrecconvOutputOwner, OwnerAndGroupKeptWhereRoot) {
  if (windows_program() != nullptr) GTEST_SKIP() << "POSIX owners";
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  temp_folder folder;
  folder.write("gap.mot", k_gap_input);
  folder.write("out", "old\n");
  const std::string out = (folder.path() / "out").string();
  ASSERT_EQ(::chown(out.c_str(), 4321, 8765), 0);
  ASSERT_EQ(::chmod(out.c_str(), 02640), 0);

  ASSERT_EQ(run_srecconv(folder, {"-o", "out", "gap.mot"}).exit_code, 0);
  struct stat st {};
  ASSERT_EQ(::stat(out.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4321u);
  EXPECT_EQ(st.st_gid, 8765u);
  // Changing the owner clears the set-group-id bit; the mode comes after it.
  EXPECT_EQ(st.st_mode & 07777, 02640u);
  EXPECT_EQ(folder.read("out"), std::optional<std::string>(k_gap_output));
}

#ifdef RAVELIST_IO_FAULT_SHIM

// The fault shim in the program's environment; `named` refuses unnamed
// temporary files, as a file system without them does.
tool_options with_shim(bool named, std::vector<std::pair<std::string, std::string>> knobs) {
  tool_options options;
  options.environment = std::move(knobs);
  options.environment.emplace_back("LD_PRELOAD", RAVELIST_IO_FAULT_SHIM);
  options.environment.emplace_back("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0");
  if (named) options.environment.emplace_back("IO_FAULT_NO_TMPFILE", "1");
  return options;
}

class TemporaryKinds : public testing::TestWithParam<bool> {
 protected:
  bool named() const { return GetParam(); }
};

// The file, then its folder: "file" and "folder" in the shim's log.
TEST_P(TemporaryKinds, FileSyncedBeforeTheRenameAndFolderAfter) {
  temp_folder folder;
  folder.write("gap.mot", k_gap_input);
  folder.write("out", "old\n");
  const std::string log = folder.path().string() + ".sync-log";

  const tool_result result =
      run_srecconv(folder, {"-o", "out", "gap.mot"}, with_shim(named(), {{"IO_FAULT_LOG", log}}));
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_code, 0);
  std::ifstream file(log);
  const std::string synced((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  fs::remove(log);
  EXPECT_EQ(synced, "file\nfolder\n");
  EXPECT_EQ(folder.read("out"), std::optional<std::string>(k_gap_output));
  EXPECT_EQ(folder.entries(), (std::vector<std::string>{"gap.mot", "out"}));
}

// A file the disk could not take is no output: the earlier file stays.
TEST_P(TemporaryKinds, FailedSyncOfTheFileKeepsTheEarlierFile) {
  temp_folder folder;
  folder.write("gap.mot", k_gap_input);
  folder.write("out", "old\n");

  const tool_result result =
      run_srecconv(folder, {"-o", "out", "gap.mot"}, with_shim(named(), {{"IO_FAULT_FSYNC", "file"}}));
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "Cannot open output file \"out\"");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(folder.read("out"), std::optional<std::string>("old\n"));
  EXPECT_EQ(folder.entries(), (std::vector<std::string>{"gap.mot", "out"}));
}

// The new file stands, but its name may not survive a power loss: the run
// does not say it completed.
TEST_P(TemporaryKinds, FailedSyncOfTheFolderReported) {
  temp_folder folder;
  folder.write("gap.mot", k_gap_input);

  const tool_result result =
      run_srecconv(folder, {"-o", "out", "gap.mot"}, with_shim(named(), {{"IO_FAULT_FSYNC", "folder"}}));
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "Cannot open output file \"out\"");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(folder.entries(), (std::vector<std::string>{"gap.mot", "out"}));
}

// Permissions as on any file system: the replaced file's, else the umask's.
TEST_P(TemporaryKinds, ModeKeptOrGivenByTheUmask) {
  temp_folder folder;
  folder.write("gap.mot", k_gap_input);
  folder.write("out", "old\n");
  fs::permissions(folder.path() / "out", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  const mode_t mask = ::umask(0);
  ::umask(mask);

  ASSERT_EQ(run_srecconv(folder, {"-o", "out", "gap.mot"}, with_shim(named(), {})).exit_code, 0);
  ASSERT_EQ(run_srecconv(folder, {"-o", "new", "gap.mot"}, with_shim(named(), {})).exit_code, 0);
  EXPECT_EQ(fs::status(folder.path() / "out").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  EXPECT_EQ(static_cast<mode_t>(fs::status(folder.path() / "new").permissions()), 0666 & ~mask);
  EXPECT_EQ(folder.entries(), (std::vector<std::string>{"gap.mot", "new", "out"}));
}

// Killed in the middle of its output (by a write past the file size limit,
// whose signal no program handles): the earlier file stays. The unnamed
// temporary file goes with the process; a named one, SrecConv.tmp.PID.N,
// stays until the next run into the folder removes it.
TEST_P(TemporaryKinds, KilledRunLeavesTheEarlierFile) {
  temp_folder folder;
  folder.write("gap.mot", k_gap_input);
  folder.write("out", "old\n");
  tool_options options = with_shim(named(), {});
  options.file_size_limit = 100;  // the output needs more than 200 bytes
  options.killed_past_file_size_limit = true;

  const tool_result killed = run_srecconv(folder, {"-o", "out", "gap.mot"}, options);
  EXPECT_EQ(killed.signal, SIGXFSZ);
  EXPECT_EQ(folder.read("out"), std::optional<std::string>("old\n"));
  std::vector<std::string> left{"gap.mot", "out"};
  if (named()) left.insert(left.begin(), "SrecConv.tmp." + std::to_string(killed.pid) + ".0");
  EXPECT_EQ(folder.entries(), left);

  ASSERT_EQ(run_srecconv(folder, {"-o", "out", "gap.mot"}, with_shim(named(), {})).exit_code, 0);
  EXPECT_EQ(folder.read("out"), std::optional<std::string>(k_gap_output));
  EXPECT_EQ(folder.entries(), (std::vector<std::string>{"gap.mot", "out"}));
}

INSTANTIATE_TEST_SUITE_P(Srecconv, TemporaryKinds, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Named" : "Unnamed"; });

#endif

}  // namespace
