// Words split at spaces.

#include "text/words.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

struct WordsCase {
    std::string_view line;
    std::vector<std::string> words;
};

const WordsCase kCases[] = {
    {"", {}},
    {"   ", {}},
    {"OPT01", {"OPT01"}},
    {"OPT01 02 05", {"OPT01", "02", "05"}},
    {"  OPT01   02  ", {"OPT01", "02"}},
    // Only spaces split: a tab, a CR and an LF stay in their word, as the
    // option checker compares the last selection with its line end.
    {"OPT01\t02", {"OPT01\t02"}},
    {"OPT01 02\n", {"OPT01", "02\n"}},
    {"OPT01 02 \n", {"OPT01", "02", "\n"}},
    {"* ROM data \r", {"*", "ROM", "data", "\r"}},
    {"\xE4\xA0 x", {"\xE4\xA0", "x"}}, // a no-break space of Latin-1 is no space
    {std::string_view("a\0 b", 4), {std::string("a\0", 2), "b"}},
};

TEST(SplitAtBlanks, RunsOfSpacesCountAsOne)
{
    for (const WordsCase& c : kCases)
        EXPECT_EQ(text::SplitAtBlanks(c.line), c.words) << '"' << c.line << '"';
}

} // namespace
