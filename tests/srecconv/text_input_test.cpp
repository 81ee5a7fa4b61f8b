// The text reader: line ends, the end-of-file mark and reads of a bounded
// number of characters, also where they meet the block boundary.
#include <string>
#include <vector>

#include <gtest/gtest.h>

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

struct reader_case {
  std::string name;
  std::string content;
  std::size_t max_chars;
  std::vector<std::string> lines;
};

const std::vector<reader_case> k_reader_cases = {
    {"Empty", "", 10, {}},
    {"LfAndCrLf", "ab\ncd\r\nef", 10, {"ab\n", "cd\n", "ef"}},
    {"LoneCrKept", "a\rb\r", 10, {"a\rb\r"}},
    {"CrCrLf", "a\r\r\nb", 10, {"a\r\n", "b"}},
    {"EndMark", "ab\ncd\x1A" "ef\ngh\n", 10, {"ab\n", "cd"}},
    {"EndMarkAtLineStart", "ab\n\x1A" "cd\n", 10, {"ab\n"}},
    {"LongLineInPieces", "abcdefgh\n", 3, {"abc", "def", "gh\n"}},
    {"LineEndFits", "abcd\nxy", 5, {"abcd\n", "xy"}},
    {"LineEndAlone", "abcde\n", 5, {"abcde", "\n"}},
    {"CrLfCountsOnce", "abcd\r\nxy", 5, {"abcd\n", "xy"}},
    {"BlankLines", "\n\r\n", 5, {"\n", "\n"}},
    {"NulKept", std::string("a\0b\n", 4), 5, {std::string("a\0b\n", 4)}},
};

void PrintTo(const reader_case& c, std::ostream* os) { *os << c.name; }

class SrecconvTextInput : public testing::TestWithParam<reader_case> {};

// Every case reads the same from a file and from memory.
TEST_P(SrecconvTextInput, ReadsLines) {
  const reader_case& c = GetParam();
  EXPECT_EQ(read_lines(c.content, c.max_chars), c.lines);
  EXPECT_EQ(read_lines_from_memory(c.content, c.max_chars), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Srecconv, SrecconvTextInput, testing::ValuesIn(k_reader_cases),
                         [](const auto& info) { return info.param.name; });

// The bytes after the end-of-file mark, in pieces, once the lines are read.
struct after_mark_case {
  std::string name;
  std::string content;
  std::size_t max_chars;
  std::vector<std::string> lines;
  std::vector<std::string> pieces;
};

const std::vector<after_mark_case> k_after_mark_cases = {
    {"NoMark", "ab\ncd\n", 10, {"ab\n", "cd\n"}, {}},
    {"MarkAtEnd", "ab\n\x1A", 10, {"ab\n"}, {}},
    {"MarksAndLineEndsOnly", "ab\n\x1A\r\n\x1A\n\r\x1A", 10, {"ab\n"}, {}},
    {"SplitAtLfCrAndMark", "ab\x1A" "cd\r\n\r\nef\x1Agh\rij", 10, {"ab"}, {"cd", "ef", "gh", "ij"}},
    {"BlanksKept", "\x1A \t\nx y\n", 10, {}, {" \t", "x y"}},
    {"LongPieceCut", "\x1A" "abcdefgh\nij\n", 3, {}, {"abc", "ij"}},
    {"NulKept", std::string("\x1A" "a\0b", 4), 10, {}, {std::string("a\0b", 3)}},
};

void PrintTo(const after_mark_case& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> read_pieces(text_input& in, std::size_t max_chars) {
  std::vector<std::string> pieces;
  std::string piece;
  while (text_read_after_mark(in, piece, max_chars)) pieces.push_back(piece);
  EXPECT_FALSE(in.failed);
  return pieces;
}

class SrecconvTextAfterMark : public testing::TestWithParam<after_mark_case> {};

// Lines of 10 characters, then the pieces; from a file and from memory.
TEST_P(SrecconvTextAfterMark, ReadsPieces) {
  const after_mark_case& c = GetParam();
  temp_folder folder;
  folder.write("in.txt", c.content);
  text_input from_file;
  ASSERT_EQ(text_open(from_file, (folder.path() / "in.txt").string()), 1);
  EXPECT_EQ(read_all(from_file, 10), c.lines);
  EXPECT_EQ(read_pieces(from_file, c.max_chars), c.pieces);

  text_set_memory_source(c.content);
  text_input from_memory;
  EXPECT_EQ(text_open(from_memory, "not-a-file"), 1);
  text_set_memory_source(std::nullopt);
  EXPECT_EQ(read_all(from_memory, 10), c.lines);
  EXPECT_EQ(read_pieces(from_memory, c.max_chars), c.pieces);
}

INSTANTIATE_TEST_SUITE_P(Srecconv, SrecconvTextAfterMark, testing::ValuesIn(k_after_mark_cases),
                         [](const auto& info) { return info.param.name; });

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
