/*
 * Checks CTextInputFile on small files written byte by byte into a temporary folder. Text mode
 * turns CR LF into LF and ends at 0x1A, while raw reads pass every byte through. Many cases place
 * a line end or a piece limit exactly on the edge of the reader's block, where a pair of bytes is
 * split between two loads. Positions count bytes of the file and not characters returned, which is
 * what lets a saved position be given back to Seek. The helpers gather lines or pieces until the
 * first read that returns 0.
 */
#include "platform/text_input_file.h"

#include "check/check_engine.h"
#include "support/checker_harness.h"
#include "support/text_mode_cases.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

using test_support::TempFolder;
using test_support::WriteFileBytes;

namespace {

// The boundary tests compute their offsets from this value. If the reader's block changes and this
// does not, they may still pass but no longer touch a boundary.
constexpr std::size_t kBlock = 256 * 1024; // the reader's block size

// Every line the file gives with reads of at most maxChars characters.
std::vector<std::string> ReadAll(CTextInputFile& file, std::size_t maxChars)
{
    std::vector<std::string> lines;
    std::string line;
    // Stops at the end of the file or at the end mark alike and leaves the file open there, so a
    // caller can go on with raw reads or a Seek.
    while (file.ReadString(line, maxChars))
        lines.push_back(line);
    return lines;
}

// The folder lives until the lines are read. EXPECT is used because the ASSERT macros need a
// function returning void; after a failed open the result is simply empty.
std::vector<std::string> ReadAllOf(const std::string& bytes, std::size_t maxChars, bool bTextMode = true)
{
    TempFolder folder;
    WriteFileBytes(folder.File("in.txt"), bytes);
    CTextInputFile file;
    EXPECT_EQ(file.Open(folder.File("in.txt"), bTextMode), 1);
    return ReadAll(file, maxChars);
}

// The text-mode cases both text readers share (support/text_mode_cases.h),
// read here as ravelist reads: lines, then on from the 0x1A that ended them
// raw up to each LF, as the trailing records check does.
static_assert(test_support::kRavelistRomReadChars == kRomLineChars);
// The shared cases carry their own copies of the read limits. If either constant moves, the build
// stops here until the cases are brought in line.
static_assert(test_support::kRavelistDocumentReadChars == kDocumentLineChars);

std::vector<std::string> ReadRawPieces(CTextInputFile& file, std::size_t maxChars)
{
    std::vector<std::string> pieces;
    std::string piece;
    // The LF stays at the end of its piece, and a piece cut by maxChars has none.
    while (file.ReadRawUntil(piece, maxChars, '\n'))
        pieces.push_back(piece);
    return pieces;
}

class SharedTextModeCases : public ::testing::TestWithParam<test_support::TextModeCase> {};

TEST_P(SharedTextModeCases, GiveTheLinesOfTheWindowsTextMode)
{
    const test_support::TextModeCase& c = GetParam();
    EXPECT_EQ(ReadAllOf(c.bytes, c.both.readChars), c.both.lines);
    for (const test_support::TextModeReads& reads : c.ravelistReads)
        EXPECT_EQ(ReadAllOf(c.bytes, reads.readChars), reads.lines) << "reads of " << reads.readChars;
}

TEST_P(SharedTextModeCases, ReadOnRawFromTheEndMark)
{
    const test_support::TextModeCase& c = GetParam();
    TempFolder folder;
    WriteFileBytes(folder.File("in.txt"), c.bytes);
    CTextInputFile file;
    ASSERT_EQ(file.Open(folder.File("in.txt")), 1);
    // This read has to come first: it stops on the end mark without passing it, and the raw pieces
    // below continue from that position.
    EXPECT_EQ(ReadAll(file, c.both.readChars), c.both.lines);
    EXPECT_EQ(ReadRawPieces(file, c.afterMarkChars), c.ravelistAfterMark);
}

INSTANTIATE_TEST_SUITE_P(Platform, SharedTextModeCases, ::testing::ValuesIn(test_support::TextModeCases()),
                         [](const ::testing::TestParamInfo<test_support::TextModeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(TextInputFile, RawModeKeepsEveryByte)
{
    // The literal is split because a hex escape takes in every hex digit that follows, and c is
    // one.
    const std::string bytes = "a\r\nb\x1A" "c\rd\n";
    // Only LF ends a line here. The CR before it is kept, the lone CR stays inside its line, and
    // 0x1A does not end the file.
    EXPECT_EQ(ReadAllOf(bytes, 100, false), (std::vector<std::string>{"a\r\n", "b\x1A" "c\rd\n"}));
}

TEST(TextInputFile, RawReadsUpToAStopByte)
{
    // Pieces end after the stop byte or at the limit, across the block
    // boundary too; CR and 0x1A are bytes like any other.
    const std::string bytes = std::string("a\r#b\x1A#") + std::string(kBlock, 'x') + "#tail";
    TempFolder folder;
    WriteFileBytes(folder.File("in.bin"), bytes);
    CTextInputFile file;
    ASSERT_EQ(file.Open(folder.File("in.bin"), false), 1);
    std::vector<std::string> pieces;
    std::string piece;
    // The run of x starts at offset 6, so its second half ends at offset kBlock + 6 and crosses
    // the block edge. Both halves stop at the limit, which leaves the # as a piece of its own.
    while (file.ReadRawUntil(piece, kBlock / 2, '#'))
        pieces.push_back(piece);
    EXPECT_EQ(pieces, (std::vector<std::string>{"a\r#", "b\x1A#", std::string(kBlock / 2, 'x'),
                                                std::string(kBlock / 2, 'x'), "#", "tail"}));
    // At the end the old piece is cleared as well, so no stale text is left behind.
    EXPECT_EQ(file.ReadRawUntil(piece, 10, '#'), 0);
    EXPECT_EQ(piece, "");
}

TEST(TextInputFile, CrLfAcrossTheBlockBoundaryReadsAsLf)
{
    // The CR is the last byte of the first block, the LF the first of the
    // second.
    const std::string first(kBlock - 1, 'x');
    TempFolder folder;
    WriteFileBytes(folder.File("in.txt"), first + "\r\ntail\r\n");
    CTextInputFile file;
    ASSERT_EQ(file.Open(folder.File("in.txt")), 1);
    std::string line;
    ASSERT_EQ(file.ReadString(line, 2 * kBlock), 1);
    EXPECT_EQ(line, first + "\n");
    // The line holds kBlock characters, but the file has moved by kBlock - 1 bytes of x plus CR
    // and LF, so kBlock + 1.
    EXPECT_EQ(file.GetPosition(), kBlock + 1);
    ASSERT_EQ(file.ReadString(line, 2 * kBlock), 1);
    EXPECT_EQ(line, "tail\n");
    EXPECT_EQ(file.ReadString(line, 2 * kBlock), 0);
}

TEST(TextInputFile, LoneCrAtTheBlockBoundaryStays)
{
    const std::string first(kBlock - 1, 'x');
    TempFolder folder;
    WriteFileBytes(folder.File("in.txt"), first + "\ry\n");
    CTextInputFile file;
    ASSERT_EQ(file.Open(folder.File("in.txt")), 1);
    // The CR is the last byte of its block, so only the next block tells whether an LF follows.
    // Here it is y, and the CR must be neither dropped nor turned into a line end.
    EXPECT_EQ(ReadAll(file, 2 * kBlock), (std::vector<std::string>{first + "\ry\n"}));
}

TEST(TextInputFile, BoundedReadsAcrossTheBlockBoundary)
{
    // Lines of 1000 characters read 300 at a time, across several blocks.
    std::string bytes;
    // 600 lines of 1002 bytes make 601200 bytes, more than two blocks of 262144.
    const int lineCount = 600;
    for (int i = 0; i < lineCount; ++i)
        bytes += std::string(1000, static_cast<char>('a' + i % 26)) + "\r\n";
    TempFolder folder;
    WriteFileBytes(folder.File("in.txt"), bytes);
    CTextInputFile file;
    ASSERT_EQ(file.Open(folder.File("in.txt")), 1);
    const std::vector<std::string> lines = ReadAll(file, 300);
    // Each line comes in four reads: 300, 300, 300, then 100 with the LF. The size is asserted
    // because the loop below indexes by it.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(lineCount * 4));
    for (int i = 0; i < lineCount; ++i) {
        const char c = static_cast<char>('a' + i % 26);
        EXPECT_EQ(lines[i * 4], std::string(300, c));
        EXPECT_EQ(lines[i * 4 + 3], std::string(100, c) + "\n");
    }
}

TEST(TextInputFile, EndOfFileReturnsZeroAndAnEmptyLine)
{
    TempFolder folder;
    WriteFileBytes(folder.File("in.txt"), "x");
    CTextInputFile file;
    ASSERT_EQ(file.Open(folder.File("in.txt")), 1);
    std::string line;
    EXPECT_EQ(file.ReadString(line, 10), 1);
    EXPECT_EQ(file.ReadString(line, 10), 0);
    EXPECT_EQ(line, "");
    // Reading on after the end is allowed and keeps giving 0.
    EXPECT_EQ(file.ReadString(line, 10), 0);
    EXPECT_EQ(file.ReadChar(), -1);
}

TEST(TextInputFile, ReadCharFoldsCrLf)
{
    TempFolder folder;
    WriteFileBytes(folder.File("in.txt"), "a\r\n\rb\x1A" "c");
    CTextInputFile file;
    ASSERT_EQ(file.Open(folder.File("in.txt")), 1);
    // CR LF comes as one LF and the lone CR as itself. The 0x1A gives -1, and so does the next
    // call: the c behind it is not reached.
    const std::vector<int> expected{'a', '\n', '\r', 'b', -1, -1};
    std::vector<int> got;
    for (std::size_t i = 0; i < expected.size(); ++i)
        got.push_back(file.ReadChar());
    EXPECT_EQ(got, expected);
}

TEST(TextInputFile, PositionCountsTheBytesOfTheFile)
{
    TempFolder folder;
    // The lines take 4, 3 and 1 bytes of the file, so the positions are 4, 7 and 8, although the
    // first line returns only three characters.
    WriteFileBytes(folder.File("in.txt"), "ab\r\ncd\ne");
    CTextInputFile file;
    ASSERT_EQ(file.Open(folder.File("in.txt")), 1);
    std::string line;
    EXPECT_EQ(file.GetPosition(), 0u);
    file.ReadString(line, 100);
    EXPECT_EQ(file.GetPosition(), 4u);
    file.ReadString(line, 100);
    EXPECT_EQ(file.GetPosition(), 7u);
    file.ReadString(line, 100);
    EXPECT_EQ(file.GetPosition(), 8u);
}

TEST(TextInputFile, SeekBackReadsTheSameLinesAgain)
{
    TempFolder folder;
    WriteFileBytes(folder.File("in.txt"), "one\r\ntwo\r\nthree\r\n");
    CTextInputFile file;
    ASSERT_EQ(file.Open(folder.File("in.txt")), 1);
    std::string line;
    file.ReadString(line, 100);
    // Position 5, just behind the CR LF of the first line.
    const std::uint64_t saved = file.GetPosition();
    EXPECT_EQ(ReadAll(file, 100), (std::vector<std::string>{"two\n", "three\n"}));
    // The file has been read to its end, so Seek also has to clear that state.
    ASSERT_EQ(file.Seek(saved), 1);
    EXPECT_EQ(ReadAll(file, 100), (std::vector<std::string>{"two\n", "three\n"}));
    ASSERT_EQ(file.Seek(0), 1);
    ASSERT_EQ(file.ReadString(line, 100), 1);
    EXPECT_EQ(line, "one\n");
}

TEST(TextInputFile, SeekBackOverManyBlocks)
{
    // Three blocks of filler put the saved position, 6, far outside the block that holds the last
    // line.
    const std::string filler(3 * kBlock, 'z');
    TempFolder folder;
    WriteFileBytes(folder.File("in.txt"), "head\r\n" + filler + "\r\nend\r\n");
    CTextInputFile file;
    ASSERT_EQ(file.Open(folder.File("in.txt")), 1);
    std::string line;
    file.ReadString(line, 100);
    const std::uint64_t saved = file.GetPosition();
    ASSERT_EQ(file.ReadString(line, 4 * kBlock), 1);
    EXPECT_EQ(line, filler + "\n");
    ASSERT_EQ(file.ReadString(line, 100), 1);
    EXPECT_EQ(line, "end\n");
    ASSERT_EQ(file.Seek(saved), 1);
    // The limit of 10 cuts into the filler, which shows that reading resumes right behind the
    // first line.
    ASSERT_EQ(file.ReadString(line, 10), 1);
    EXPECT_EQ(line, "zzzzzzzzzz");
    ASSERT_EQ(file.Seek(0), 1);
    ASSERT_EQ(file.ReadString(line, 100), 1);
    EXPECT_EQ(line, "head\n");
}

TEST(TextInputFile, SeekToTheEndMarkEndsTheFileAgain)
{
    TempFolder folder;
    WriteFileBytes(folder.File("in.txt"), "ab\n\x1A" "hidden\n");
    CTextInputFile file;
    ASSERT_EQ(file.Open(folder.File("in.txt")), 1);
    std::string line;
    file.ReadString(line, 100);
    EXPECT_EQ(file.ReadString(line, 100), 0);
    const std::uint64_t atEnd = file.GetPosition();
    // The position stays on the mark, behind the three bytes of the first line, and not after it.
    // A Seek back to it therefore meets the mark again and does not reveal the text behind it.
    EXPECT_EQ(atEnd, 3u);
    ASSERT_EQ(file.Seek(atEnd), 1);
    EXPECT_EQ(file.ReadString(line, 100), 0);
    EXPECT_EQ(line, "");
}

TEST(TextInputFile, OpenFailsOnMissingFilesAndFolders)
{
    TempFolder folder;
    CTextInputFile file;
    EXPECT_EQ(file.Open(folder.File("missing.txt")), 0);
    EXPECT_FALSE(file.IsOpen());
    // A folder has to be refused at the open itself, since some systems let one be opened for
    // reading and fail only at the read.
    EXPECT_EQ(file.Open(folder.Path()), 0);
    EXPECT_FALSE(file.IsOpen());
    // Reading without an open file still clears the line.
    std::string line = "old";
    EXPECT_EQ(file.ReadString(line, 10), 0);
    EXPECT_EQ(line, "");
}

TEST(TextInputFile, BackslashesReachTheFileSystemAsSlashes)
{
    TempFolder folder;
    WriteFileBytes(folder.File("in.txt"), "x\r\n");
    std::string path = folder.Path() + "\\in.txt";
    CTextInputFile file;
    ASSERT_EQ(file.Open(path), 1);
    EXPECT_EQ(ReadAll(file, 10), (std::vector<std::string>{"x\n"}));
}

// The files in a folder, the name asked for and what the open must give. When opens is 0, lines is
// empty.
struct NamesakeOpenCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files; // name, contents
    std::string asked;
    int opens;
    std::vector<std::string> lines;
};

class OpenANamesake : public ::testing::TestWithParam<NamesakeOpenCase> {};

TEST_P(OpenANamesake, ReadsTheEntryTheNameMeans)
{
    // Device INI files are written where letter case does not count.
    const NamesakeOpenCase& c = GetParam();
    TempFolder folder;
    // Made for every case, as some of them put their file into it.
    ASSERT_EQ(::mkdir(folder.File("sub").c_str(), 0777), 0);
    for (const auto& [name, bytes] : c.files)
        WriteFileBytes(folder.File(name), bytes);
    CTextInputFile file;
    ASSERT_EQ(file.Open(folder.Path() + "\\" + c.asked), c.opens) << c.asked;
    // Runs after a refused open too, where it must find no lines.
    EXPECT_EQ(ReadAll(file, 100), c.lines);
}

// With two namesakes and no exact match the open is refused, as neither spelling has a better
// claim. An exact match wins even when a namesake lies beside it. In NoNamesake the existing name
// is one letter short, so a common beginning is not enough.
INSTANTIATE_TEST_SUITE_P(
    Platform, OpenANamesake,
    ::testing::Values(
        NamesakeOpenCase{"OneNamesake", {{"rom.hex", "lower\r\n"}}, "ROM.HEX", 1, {"lower\n"}},
        NamesakeOpenCase{"NamesakeInAFolder", {{"sub/rom.hex", "lower\r\n"}}, "sub\\Rom.Hex", 1, {"lower\n"}},
        NamesakeOpenCase{"TwoNamesakes", {{"rom.hex", "a\n"}, {"Rom.hex", "b\n"}}, "ROM.HEX", 0, {}},
        NamesakeOpenCase{"ExactNameWins", {{"rom.hex", "a\n"}, {"ROM.HEX", "b\n"}}, "ROM.HEX", 1, {"b\n"}},
        // Only the name falls back; the folder is taken as written.
        NamesakeOpenCase{"FolderAsWritten", {{"sub/rom.hex", "a\n"}}, "SUB\\rom.hex", 0, {}},
        NamesakeOpenCase{"NoNamesake", {{"rom.he", "a\n"}}, "ROM.HEX", 0, {}}),
    [](const ::testing::TestParamInfo<NamesakeOpenCase>& info) { return std::string(info.param.name); });

} // namespace
