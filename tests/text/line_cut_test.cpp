// Lines cut at their end, and a line assembled from the pieces a bounded
// reader hands out.

#include "text/line_cut.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

struct CutCase {
    std::string_view line;
    std::string_view before;
};

const CutCase kCutCases[] = {
    {"", ""},
    {"\n", ""},
    {"* MODEL\n", "* MODEL"},
    {"* MODEL", "* MODEL"},
    {"a\nb\n", "a"},
    {"a\r\n", "a\r"}, // a CR is the reader's affair, not the line end's
    {std::string_view("a\0b\n", 4), std::string_view("a\0b", 3)},
};

TEST(LineCut, BeforeTheFirstLineEnd)
{
    for (const CutCase& c : kCutCases) {
        EXPECT_EQ(text::BeforeLineEnd(c.line), c.before) << '"' << c.line << '"';
        std::string line(c.line);
        text::CutAtLineEnd(line);
        EXPECT_EQ(line, c.before) << '"' << c.line << '"';
    }
}

struct PiecesCase {
    std::vector<std::string_view> pieces; // as a reader hands them out
    std::string line;                     // the line they make
    std::size_t piecesTaken;              // up to the one that ends it
    bool ended;                           // whether an LF ended it
};

const PiecesCase kPiecesCases[] = {
    {{"path\n"}, "path", 1, true},
    {{"pa", "th\n", "next\n"}, "path", 2, true},
    {{"pa", "th"}, "path", 2, false}, // the end of the file without an LF
    {{"\n"}, "", 1, true},
    {{"", "x\n"}, "x", 2, true},
    {{"a\nb"}, "a\nb", 1, false}, // only a last LF ends a piece of a line read
    {{"a\r", "\n"}, "a\r", 2, true},
};

TEST(LineCut, APieceEndingInLfEndsTheLine)
{
    for (const PiecesCase& c : kPiecesCases) {
        std::string line;
        std::size_t taken = 0;
        bool ended = false;
        for (const std::string_view piece : c.pieces) {
            ++taken;
            if (text::AppendLinePiece(line, piece)) {
                ended = true;
                break;
            }
        }
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(taken, c.piecesTaken) << c.line;
        EXPECT_EQ(ended, c.ended) << c.line;
    }
}

} // namespace
