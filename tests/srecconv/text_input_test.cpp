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
