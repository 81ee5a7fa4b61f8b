// The text reader: line ends, the end-of-file mark and reads of a bounded
// number of characters, also where they meet the block boundary.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "read_input.h"
#include "support/text_mode_cases.h"
#include "text_input.h"
#include "tool_runner.h"

namespace {

std::vector<std::string> read_all(text_input& in, std::size_t max_chars) {
  std::vector<std::string> lines;
  std::string line;
  while (text_read_line(in, line, max_chars)) lines.push_back(line);
  EXPECT_FALSE(in.failed);
  return lines;
}

std::vector<std::string> read_lines(const std::string& content, std::size_t max_chars) {
  temp_folder folder;
  folder.write("in.txt", content);
  text_input in;
  EXPECT_EQ(text_open(in, (folder.path() / "in.txt").string()), 1);
  return read_all(in, max_chars);
}

// The same content as the memory source instead of a file.
std::vector<std::string> read_lines_from_memory(const std::string& content,
                                                std::size_t max_chars) {
  text_set_memory_source(content);
  text_input in;
  EXPECT_EQ(text_open(in, "not-a-file"), 1);
  text_set_memory_source(std::nullopt);
  return read_all(in, max_chars);
}

std::vector<std::string> read_pieces(text_input& in, std::size_t max_chars) {
  std::vector<std::string> pieces;
  std::string piece;
  while (text_read_after_mark(in, piece, max_chars)) pieces.push_back(piece);
  EXPECT_FALSE(in.failed);
  return pieces;
}

// The text-mode cases both text readers share (support/text_mode_cases.h),
// read here as srecconv reads: lines, then the pieces after the 0x1A that
// ended them.
static_assert(test_support::kSrecconvReadChars == static_cast<std::size_t>(INPUT_READ_CHARS));

class SrecconvTextModeCases : public testing::TestWithParam<test_support::TextModeCase> {};

// Every case reads the same from a file and from memory.
TEST_P(SrecconvTextModeCases, ReadsLines) {
  const test_support::TextModeCase& c = GetParam();
  EXPECT_EQ(read_lines(c.bytes, c.both.readChars), c.both.lines);
  EXPECT_EQ(read_lines_from_memory(c.bytes, c.both.readChars), c.both.lines);
  for (const test_support::TextModeReads& reads : c.srecconvReads) {
    EXPECT_EQ(read_lines(c.bytes, reads.readChars), reads.lines) << "reads of " << reads.readChars;
    EXPECT_EQ(read_lines_from_memory(c.bytes, reads.readChars), reads.lines)
        << "reads of " << reads.readChars;
  }
}

// The lines, then the pieces; from a file and from memory.
TEST_P(SrecconvTextModeCases, ReadsPiecesAfterTheMark) {
  const test_support::TextModeCase& c = GetParam();
  temp_folder folder;
  folder.write("in.txt", c.bytes);
  text_input from_file;
  ASSERT_EQ(text_open(from_file, (folder.path() / "in.txt").string()), 1);
  EXPECT_EQ(read_all(from_file, c.both.readChars), c.both.lines);
  EXPECT_EQ(read_pieces(from_file, c.afterMarkChars), c.srecconvAfterMark);

  text_set_memory_source(c.bytes);
  text_input from_memory;
  EXPECT_EQ(text_open(from_memory, "not-a-file"), 1);
  text_set_memory_source(std::nullopt);
  EXPECT_EQ(read_all(from_memory, c.both.readChars), c.both.lines);
  EXPECT_EQ(read_pieces(from_memory, c.afterMarkChars), c.srecconvAfterMark);
}

INSTANTIATE_TEST_SUITE_P(Srecconv, SrecconvTextModeCases,
                         testing::ValuesIn(test_support::TextModeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The reader takes the file in blocks of 1 MiB: pieces go on in the next
// block, and one piece may span two blocks.
TEST(SrecconvTextInputBlocks, PiecesAfterMarkAcrossBlocks) {
  const std::size_t block = 1 << 20;
  temp_folder folder;
  // "a", the mark, line ends up to 4 bytes before the block's end, then a
  // piece of 8 that runs into the next block, then one more piece there.
  std::string content = "a\x1A" + std::string(block - 6, '\n') + "abcdefgh\r\n" +
                        std::string(block, 'y') + "\nS1";
  folder.write("in.txt", content);
  text_input in;
  ASSERT_EQ(text_open(in, (folder.path() / "in.txt").string()), 1);
  EXPECT_EQ(read_all(in, 10), std::vector<std::string>{"a"});
  EXPECT_EQ(read_pieces(in, 12), (std::vector<std::string>{"abcdefgh", std::string(12, 'y'), "S1"}));
}

// A CR LF split across two blocks of the reader is still one line end.
TEST(SrecconvTextInputBlocks, CrLfAcrossBlockBoundary) {
  const std::size_t block = 1 << 20;
  std::string content(block - 1, 'x');
  content += "\r\nend\n";
  EXPECT_EQ(read_lines(content, block + 10),
            (std::vector<std::string>{std::string(block - 1, 'x') + "\n", "end\n"}));
}

TEST(SrecconvTextInputBlocks, MissingFileDoesNotOpen) {
  temp_folder folder;
  text_input in;
  EXPECT_EQ(text_open(in, (folder.path() / "missing").string()), 0);
}

// The memory source stands in for any path until it is taken away; the
// reader keeps its own copy of the bytes.
TEST(SrecconvTextInputMemory, SourceReplacesFilesUntilCleared) {
  temp_folder folder;
  const std::string missing = (folder.path() / "missing").string();
  std::string source = "S1\nS9\n";
  text_set_memory_source(source);
  text_input in;
  EXPECT_EQ(text_open(in, missing), 1);
  text_set_memory_source(std::nullopt);
  source = "changed";
  EXPECT_EQ(read_all(in, 10), (std::vector<std::string>{"S1\n", "S9\n"}));

  text_input later;
  EXPECT_EQ(text_open(later, missing), 0);
}

}  // namespace
