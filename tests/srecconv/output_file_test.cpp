// The output file appears only when complete: failures leave the folder as
// it was, and an output that names the input is refused.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "fixture_lines.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;

const std::map<std::string, std::string> k_gap_file = {{"gap.mot", k_gap_input}};

const std::vector<tool_case> k_output_cases = {
    {"MissingFolder", k_gap_file, {"-o", "nodir/out", "gap.mot"}, "",
     "Cannot open output file \"nodir/out\"", 1, {}},
    {"ExistingOutputReplaced", {{"gap.mot", k_gap_input}, {"out", "old\n"}},
     {"-o", "out", "gap.mot"}, k_completion_line, "", 0, {{"out", k_gap_output}}},
    {"OutputInFolder", {{"gap.mot", k_gap_input}, {"sub/keep", ""}},
     {"-o", "sub/out", "gap.mot"}, k_completion_line, "", 0, {{"sub/out", k_gap_output}}},
    // The input is never replaced, not even by its own conversion; the
    // refusal comes before any other step can fail.
    {"OutputNamesInput", k_gap_file, {"-s", "2", "-o", "gap.mot", "gap.mot"}, "",
     "Output file \"gap.mot\" is the input file", 1, {}},
    {"FailedRunKeepsInputNamedAsOutput", k_gap_file, {"-w", "0x40=1", "-o", "gap.mot", "gap.mot"},
     "", "Output file \"gap.mot\" is the input file", 1, {}},
    {"FailedReadKeepsOutput", {{"bad.mot", "S1\n"}, {"out", "old\n"}}, {"-o", "out", "bad.mot"}, "",
     "S-format checksum error", 1, {}},
};

class OutputFile : public testing::TestWithParam<tool_case> {};

TEST_P(OutputFile, LeavesExpectedFiles) { expect_tool_case(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Srecconv, OutputFile, testing::ValuesIn(k_output_cases),
                         [](const auto& info) { return case_name(info.param); });

TEST(SrecconvOutputFile, FailedWriteKeepsOldFileAndLeavesNoTemporary) {
  temp_folder folder;
  folder.write("gap.mot", k_gap_input);
  folder.write("out", "old\n");
  tool_options options;
  options.file_size_limit = 100;  // the output needs more than 200 bytes

  const tool_result result = run_srecconv(folder, {"-o", "out", "gap.mot"}, options);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "Cannot open output file \"out\"");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(folder.read("out"), std::optional<std::string>("old\n"));
  EXPECT_EQ(folder.entries(), (std::vector<std::string>{"gap.mot", "out"}));
}

TEST(SrecconvOutputFile, OutputThatIsAFolderFails) {
  temp_folder folder;
  folder.write("gap.mot", k_gap_input);
  fs::create_directory(folder.path() / "out");

  const tool_result result = run_srecconv(folder, {"-o", "out", "gap.mot"});
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "Cannot open output file \"out\"");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_TRUE(fs::is_directory(folder.path() / "out"));
  EXPECT_EQ(folder.entries(), (std::vector<std::string>{"gap.mot"}));
}

TEST(SrecconvOutputFile, InputThatIsAFolderFails) {
  temp_folder folder;
  fs::create_directory(folder.path() / "in.mot");

  const tool_result result = run_srecconv(folder, {"-o", "out", "in.mot"});
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "Cannot open input file \"in.mot\"");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(folder.entries(), std::vector<std::string>{});
}

// Writing through a temporary file must not change the permissions a user
// gave the output file, nor make new files private.
TEST(SrecconvOutputFile, KeepsPermissionsOfReplacedFile) {
  if (windows_program() != nullptr) GTEST_SKIP() << "POSIX permission bits";
  temp_folder folder;
  folder.write("gap.mot", k_gap_input);
  folder.write("out", "old\n");
  fs::permissions(folder.path() / "out", fs::perms::owner_read | fs::perms::owner_write |
                                             fs::perms::group_read);

  ASSERT_EQ(run_srecconv(folder, {"-o", "out", "gap.mot"}).exit_code, 0);
  EXPECT_EQ(fs::status(folder.path() / "out").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(SrecconvOutputFile, NewFileGetsUsualPermissions) {
  temp_folder folder;
  folder.write("gap.mot", k_gap_input);
  const mode_t mask = ::umask(0);
  ::umask(mask);

  ASSERT_EQ(run_srecconv(folder, {"-o", "out", "gap.mot"}).exit_code, 0);
  EXPECT_EQ(static_cast<mode_t>(fs::status(folder.path() / "out").permissions()),
            0666 & ~mask);
}

// As when writing in place: a read-only file is not replaced.
TEST(SrecconvOutputFile, ReadOnlyOutputRefused) {
  temp_folder folder;
  folder.write("gap.mot", k_gap_input);
  folder.write("out", "old\n");
  fs::permissions(folder.path() / "out", fs::perms::owner_read | fs::perms::group_read);

  const tool_result result = run_srecconv(folder, {"-o", "out", "gap.mot"});
  EXPECT_EQ(result.err, "Cannot open output file \"out\"");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(folder.read("out"), std::optional<std::string>("old\n"));
  EXPECT_EQ(folder.entries(), (std::vector<std::string>{"gap.mot", "out"}));
}

// An output name that is a symbolic link keeps the link; the file it points
// to receives the output.
TEST(SrecconvOutputFile, SymbolicLinkKept) {
  if (windows_program() != nullptr) GTEST_SKIP() << "symbolic links of the host";
  temp_folder folder;
  folder.write("gap.mot", k_gap_input);
  folder.write("data/real.mot", "old\n");
  fs::create_symlink("data/real.mot", folder.path() / "link.mot");

  const tool_result result = run_srecconv(folder, {"-o", "link.mot", "gap.mot"});
  EXPECT_EQ(result.out, k_completion_line);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_TRUE(fs::is_symlink(folder.path() / "link.mot"));
  EXPECT_EQ(folder.read("data/real.mot"), std::optional<std::string>(k_gap_output));
  EXPECT_EQ(folder.entries(), (std::vector<std::string>{"data/real.mot", "gap.mot", "link.mot"}));
}

// A pipe (like a device such as /dev/null) cannot be replaced: it is written.
TEST(SrecconvOutputFile, PipeWrittenDirectly) {
  if (windows_program() != nullptr) GTEST_SKIP() << "a POSIX pipe";
  temp_folder folder;
  folder.write("gap.mot", k_gap_input);
  const fs::path pipe_path = folder.path() / "pipe";
  ASSERT_EQ(::mkfifo(pipe_path.c_str(), 0600), 0);
  // Open the reading end first so that the program's open does not block;
  // the output is far smaller than the pipe's buffer.
  const int reader = ::open(pipe_path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);

  const tool_result result = run_srecconv(folder, {"-o", "pipe", "gap.mot"});
  EXPECT_EQ(result.out, k_completion_line);
  EXPECT_EQ(result.exit_code, 0);
  std::string received(4096, '\0');
  const ssize_t size = ::read(reader, received.data(), received.size());
  ::close(reader);
  received.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
  EXPECT_EQ(received, k_gap_output);
  EXPECT_EQ(fs::status(pipe_path).type(), fs::file_type::fifo);
}

// A device is written where it is: on Windows NUL takes the output, and the
// folder stays as it was. (On a POSIX host the pipe above takes this road; a
// fault there must not be able to replace the system's /dev/null.)
TEST(SrecconvOutputFile, DeviceWrittenDirectly) {
  if (windows_program() == nullptr) GTEST_SKIP() << "Windows' NUL device";
  temp_folder folder;
  folder.write("gap.mot", k_gap_input);

  const tool_result result = run_srecconv(folder, {"-o", "NUL", "gap.mot"});
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"gap.mot"});
}

}  // namespace
