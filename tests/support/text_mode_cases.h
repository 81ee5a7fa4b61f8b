#pragma once
// The text-mode cases both text readers are held to: ravelist's
// CTextInputFile (platform/text_input_file.h) and srecconv's text_input
// (tools/srecconv/text_input.h). Both read as the Windows C runtime's text mode
// does: CR LF reads as LF, any other CR stays, a byte 0x1A ends the text,
// and a read takes at most N characters, keeping the LF when it fits (the
// rest of a longer line is the next read; CR LF counts as one character).
//
// Where the two differ on purpose, a case says so in fields of its own:
// - the programs' read sizes: ravelist reads ROM lines 2046 characters and
//   document lines 99 at a time, srecconv reads 255;
// - the bytes after the 0x1A that ended the text: ravelist reads them raw,
//   from the 0x1A on, in pieces that end after an LF (so that the trailing
//   records check sees every byte); srecconv reads them as pieces between
//   LF, CR and 0x1A bytes, empty pieces skipped and a long piece cut (the
//   rest of it skipped).
//
// Standard C++ only: the srecconv test program includes it and links no
// code of ravelist.

#include <cstddef>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// The read sizes of the programs. Each test program holds its reader's
// sizes against these with a static_assert.
inline constexpr std::size_t kRavelistRomReadChars = 2046;
inline constexpr std::size_t kRavelistDocumentReadChars = 99;
inline constexpr std::size_t kSrecconvReadChars = 255;

// The lines a reader gives at one read size.
struct TextModeReads {
    std::size_t readChars = 0;
    std::vector<std::string> lines;
};

struct TextModeCase {
    const char* name = "";
    std::string bytes;
    // Both readers give these lines at this read size.
    TextModeReads both;
    // Only at the read sizes of one program: what that program's reader
    // gives there (the other is not given that size by its program).
    std::vector<TextModeReads> ravelistReads;
    std::vector<TextModeReads> srecconvReads;
    // After the text: how each program reads on past the 0x1A that ended
    // it, each piece at most afterMarkChars characters. A file without a
    // 0x1A has nothing there for either reader.
    std::size_t afterMarkChars = 100;
    std::vector<std::string> ravelistAfterMark;
    std::vector<std::string> srecconvAfterMark;
};

// A failing case is named by its name, not by its bytes.
inline void PrintTo(const TextModeCase& c, std::ostream* os) { *os << c.name; }

// A case without a 0x1A, at one read size for both readers.
inline TextModeCase Lines(const char* name, std::string bytes, std::size_t readChars,
                          std::vector<std::string> lines)
{
    TextModeCase c;
    c.name = name;
    c.bytes = std::move(bytes);
    c.both = {readChars, std::move(lines)};
    return c;
}

// A case with a 0x1A: its lines, then the pieces after it as each reader
// reads them, at most afterMarkChars characters each.
inline TextModeCase LinesThenMark(const char* name, std::string bytes, std::size_t readChars,
                                  std::vector<std::string> lines, std::size_t afterMarkChars,
                                  std::vector<std::string> ravelistAfterMark,
                                  std::vector<std::string> srecconvAfterMark)
{
    TextModeCase c = Lines(name, std::move(bytes), readChars, std::move(lines));
    c.afterMarkChars = afterMarkChars;
    c.ravelistAfterMark = std::move(ravelistAfterMark);
    c.srecconvAfterMark = std::move(srecconvAfterMark);
    return c;
}

// A case of one line without a 0x1A at the programs' read sizes: the line
// whole at a read size above it, and each program's reads of it.
inline TextModeCase ProgramReads(const char* name, std::string line, std::vector<TextModeReads> ravelistReads,
                                 std::vector<TextModeReads> srecconvReads)
{
    TextModeCase c;
    c.name = name;
    c.bytes = line;
    c.both = {4096, {std::move(line)}};
    c.ravelistReads = std::move(ravelistReads);
    c.srecconvReads = std::move(srecconvReads);
    return c;
}

// `count` copies of `piece`, then the lines of `rest`.
inline std::vector<std::string> Repeated(const std::string& piece, std::size_t count,
                                         const std::vector<std::string>& rest = {})
{
    std::vector<std::string> lines(count, piece);
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
}

inline const std::vector<TextModeCase>& TextModeCases()
{
    using namespace std::string_literals;
    static const std::vector<TextModeCase> cases{
        // Line ends.
        Lines("EmptyFile", "", 100, {}),
        Lines("CrLfReadsAsLf", "a\r\nb\r\n", 100, {"a\n", "b\n"}),
        Lines("LfAlone", "a\nb\n", 100, {"a\n", "b\n"}),
        Lines("MixedLineEnds", "ab\ncd\r\nef", 100, {"ab\n", "cd\n", "ef"}),
        Lines("LoneCrStays", "a\rb\n", 100, {"a\rb\n"}),
        Lines("CrAtTheEndStays", "a\rb\r", 100, {"a\rb\r"}),
        Lines("CrBeforeCrLf", "a\r\r\nb", 100, {"a\r\n", "b"}),
        Lines("NoFinalLineEnd", "a\nb", 100, {"a\n", "b"}),
        Lines("EmptyLines", "\n\r\n\n", 100, {"\n", "\n", "\n"}),
        Lines("NulAndHighBytesPass", "x\0y\xFF\r\n"s, 100, {"x\0y\xFF\n"s}),

        // The 0x1A that ends the text, and what each reader makes of the
        // bytes after it.
        LinesThenMark("CtrlZInTheMiddle", "ab\x1A" "cd\n", 100, {"ab"}, 100, {"\x1A" "cd\n"}, {"cd"}),
        LinesThenMark("CtrlZAtTheStart", "\x1A" "cd\n", 100, {}, 100, {"\x1A" "cd\n"}, {"cd"}),
        LinesThenMark("CtrlZStartsALine", "ab\n\x1A" "cd\n", 100, {"ab\n"}, 100, {"\x1A" "cd\n"}, {"cd"}),
        LinesThenMark("CtrlZAfterALine", "ab\r\n\x1A\r\n", 100, {"ab\n"}, 100, {"\x1A\r\n"}, {}),
        LinesThenMark("CtrlZAtTheEnd", "ab\r\n\x1A", 100, {"ab\n"}, 100, {"\x1A"}, {}),
        LinesThenMark("CtrlZEndsALineInTheMiddle", "ab\ncd\x1A" "ef\ngh\n", 100, {"ab\n", "cd"}, 100,
                      {"\x1A" "ef\n", "gh\n"}, {"ef", "gh"}),
        // A CR before the 0x1A is no line end: it stays, and an LF after
        // the 0x1A does not join it.
        LinesThenMark("CrBeforeCtrlZ", "ab\r\x1A" "cd", 100, {"ab\r"}, 100, {"\x1A" "cd"}, {"cd"}),
        LinesThenMark("CtrlZBetweenCrAndLf", "ab\r\x1A\n", 100, {"ab\r"}, 100, {"\x1A\n"}, {}),
        LinesThenMark("OnlyMarksAndLineEndsAfterTheMark", "ab\n\x1A\r\n\x1A\n\r\x1A", 100, {"ab\n"}, 100,
                      {"\x1A\r\n", "\x1A\n", "\r\x1A"}, {}),
        LinesThenMark("PiecesAfterTheMark", "ab\x1A" "cd\r\n\r\nef\x1Agh\rij", 100, {"ab"}, 100,
                      {"\x1A" "cd\r\n", "\r\n", "ef\x1Agh\rij"}, {"cd", "ef", "gh", "ij"}),
        LinesThenMark("BlanksAfterTheMark", "\x1A \t\nx y\n", 100, {}, 100, {"\x1A \t\n", "x y\n"}, {" \t", "x y"}),
        // ravelist goes on with the rest of a long piece, srecconv skips it.
        LinesThenMark("LongPieceAfterTheMark", "\x1A" "abcdefgh\nij\n", 100, {}, 3,
                      {"\x1A" "ab", "cde", "fgh", "\n", "ij\n"}, {"abc", "ij"}),
        LinesThenMark("NulAfterTheMark", "\x1A" "a\0b"s, 100, {}, 100, {"\x1A" "a\0b"s}, {"a\0b"s}),

        // Reads of a few characters: a longer line comes in pieces.
        Lines("LongLineInPieces", "abcdef\n", 4, {"abcd", "ef\n"}),
        Lines("LongLineCutSeveralTimes", "abcdefghij\n", 3, {"abc", "def", "ghi", "j\n"}),
        Lines("LfKeptWhenItFits", "abc\n", 4, {"abc\n"}),
        Lines("LfAfterAFullReadComesAlone", "abcd\n", 4, {"abcd", "\n"}),
        Lines("CrLfCountsAsOneCharacter", "abc\r\nd", 4, {"abc\n", "d"}),
        Lines("CrLfAfterAFullRead", "abcd\r\n", 4, {"abcd", "\n"}),
        Lines("LoneCrAtTheReadLimit", "abc\rd\n", 4, {"abc\r", "d\n"}),
        Lines("OneCharacterReads", "a\r\nb", 1, {"a", "\n", "b"}),
        LinesThenMark("CtrlZAfterAFullRead", "abcd\x1A" "ef", 4, {"abcd"}, 100, {"\x1A" "ef"}, {"ef"}),

        // Lines at the read sizes of the programs.
        // 150 = 99 + 51.
        ProgramReads("LineLongerThanADocumentRead", std::string(150, 'd') + "\n",
                     {{kRavelistRomReadChars, {std::string(150, 'd') + "\n"}},
                      {kRavelistDocumentReadChars, {std::string(99, 'd'), std::string(51, 'd') + "\n"}}},
                     {{kSrecconvReadChars, {std::string(150, 'd') + "\n"}}}),
        ProgramReads("LfJustAfterADocumentRead", std::string(99, 'd') + "\n",
                     {{kRavelistRomReadChars, {std::string(99, 'd') + "\n"}},
                      {kRavelistDocumentReadChars, {std::string(99, 'd'), "\n"}}},
                     {{kSrecconvReadChars, {std::string(99, 'd') + "\n"}}}),
        // 300 = 3 * 99 + 3 = 255 + 45.
        ProgramReads("LineLongerThanAnSrecconvRead", std::string(300, 'x') + "\n",
                     {{kRavelistRomReadChars, {std::string(300, 'x') + "\n"}},
                      {kRavelistDocumentReadChars, Repeated(std::string(99, 'x'), 3, {"xxx\n"})}},
                     {{kSrecconvReadChars, {std::string(255, 'x'), std::string(45, 'x') + "\n"}}}),
        // 255 = 2 * 99 + 57.
        ProgramReads("LfJustAfterAnSrecconvRead", std::string(255, 's') + "\n",
                     {{kRavelistRomReadChars, {std::string(255, 's') + "\n"}},
                      {kRavelistDocumentReadChars, Repeated(std::string(99, 's'), 2, {std::string(57, 's') + "\n"})}},
                     {{kSrecconvReadChars, {std::string(255, 's'), "\n"}}}),
        // 2100 = 2046 + 54 = 21 * 99 + 21 = 8 * 255 + 60.
        ProgramReads("LineLongerThanARomRead", std::string(2100, 'r') + "\n",
                     {{kRavelistRomReadChars, {std::string(2046, 'r'), std::string(54, 'r') + "\n"}},
                      {kRavelistDocumentReadChars, Repeated(std::string(99, 'r'), 21, {std::string(21, 'r') + "\n"})}},
                     {{kSrecconvReadChars, Repeated(std::string(255, 'r'), 8, {std::string(60, 'r') + "\n"})}}),
        // 2046 = 20 * 99 + 66 = 8 * 255 + 6.
        ProgramReads("LfJustAfterARomRead", std::string(2046, 'r') + "\n",
                     {{kRavelistRomReadChars, {std::string(2046, 'r'), "\n"}},
                      {kRavelistDocumentReadChars, Repeated(std::string(99, 'r'), 20, {std::string(66, 'r') + "\n"})}},
                     {{kSrecconvReadChars, Repeated(std::string(255, 'r'), 8, {std::string(6, 'r') + "\n"})}}),
    };
    return cases;
}

} // namespace test_support
