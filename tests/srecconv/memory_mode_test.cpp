// The memory mode of the output file, and a whole run with input and output
// in memory, as the fuzz target runs it: nothing may reach the disk.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver.h"
#include "fixture_lines.h"
#include "mem_image.h"
#include "output_file.h"
#include "text_input.h"
#include "tool_runner.h"

namespace {

// Sets the memory target for one test and takes it away again.
class SrecconvMemoryOutput : public testing::Test {
 protected:
  void SetUp() override { output_set_memory_target(&target_); }
  void TearDown() override { output_set_memory_target(nullptr); }

  std::string target_ = "old";
  temp_folder folder_;
};

TEST_F(SrecconvMemoryOutput, TextArrivesAtCommitAndNoFileIsMade) {
  output_file out;
  ASSERT_EQ(output_open(out, (folder_.path() / "out").string()), 1);
  output_write(out, "S1");
  output_write(out, "\n");
  EXPECT_EQ(target_, "old");
  EXPECT_EQ(output_commit(out), 1);
  EXPECT_EQ(target_, "S1\n");
  EXPECT_EQ(folder_.entries(), std::vector<std::string>{});
}

// A folder that does not exist does not matter either.
TEST_F(SrecconvMemoryOutput, AnyPathOpens) {
  output_file out;
  ASSERT_EQ(output_open(out, (folder_.path() / "no" / "such" / "folder").string()), 1);
  EXPECT_EQ(output_commit(out), 1);
  EXPECT_EQ(target_, "");
}

TEST_F(SrecconvMemoryOutput, DiscardLeavesTarget) {
  {
    output_file out;
    ASSERT_EQ(output_open(out, "out"), 1);
    output_write(out, "lost");
    output_discard(out);
  }
  {
    output_file out;  // never committed: its destructor discards it
    ASSERT_EQ(output_open(out, "out"), 1);
    output_write(out, "lost too");
  }
  EXPECT_EQ(target_, "old");
}

// Text beyond the block size that the file mode writes at a time is kept.
TEST_F(SrecconvMemoryOutput, LongTextKeptWhole) {
  const std::string block(1 << 20, 'x');
  output_file out;
  ASSERT_EQ(output_open(out, "out"), 1);
  output_write(out, block);
  output_write(out, block);
  output_write(out, "end");
  ASSERT_EQ(output_commit(out), 1);
  EXPECT_EQ(target_, block + block + "end");
}

TEST_F(SrecconvMemoryOutput, FilesAgainWhenTargetCleared) {
  output_set_memory_target(nullptr);
  output_file out;
  ASSERT_EQ(output_open(out, (folder_.path() / "out").string()), 1);
  output_write(out, "S1\n");
  ASSERT_EQ(output_commit(out), 1);
  EXPECT_EQ(folder_.read("out"), std::optional<std::string>("S1\n"));
  EXPECT_EQ(target_, "old");
}

// The driver's whole run, from the command line to the completion line,
// reads the memory source and writes the memory target.
TEST(SrecconvMemoryRun, ConvertsWithoutFiles) {
  temp_folder folder;
  const std::string input = (folder.path() / "gap.mot").string();
  const std::string output = (folder.path() / "out.mot").string();
  std::string written;
  text_set_memory_source(k_gap_input);
  output_set_memory_target(&written);

  const char* argv[] = {"srecconv", "-f", "0", "-o", output.c_str(), input.c_str()};
  testing::internal::CaptureStdout();
  const int status = srecconv_main(6, argv);
  const std::string printed = testing::internal::GetCapturedStdout();
  text_set_memory_source(std::nullopt);
  output_set_memory_target(nullptr);
  image_clear();

  EXPECT_EQ(status, 0);
  EXPECT_EQ(printed, k_completion_line);
  EXPECT_EQ(written, text_of({k_s0, k_s1_00, k_s1_10, k_s1_20_00, k_s1_30, k_s9}));
  EXPECT_EQ(folder.entries(), std::vector<std::string>{});
}

}  // namespace
