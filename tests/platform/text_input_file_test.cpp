/*
 * Checks CTextInputFile by writing known bytes, opening them and comparing what the reads give. In
 * text mode CR LF becomes LF and a 0x1A ends the text, while raw mode and the raw read calls pass
 * those bytes through. Line, character and raw reads move one shared position, which GetPosition
 * and Seek expose as a byte offset in the file. Most tests use real files in a temporary folder;
 * the read fault tests select a memory volume instead, which can be told to fail after a given
 * number of bytes.
 */
#include "platform/text_input_file.h"

#include "platform/file_system_seam.h"
#include "platform/memory_volume.h"
#include "support/temp_folder.h"
#include "support/text_mode_cases.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

using test_support::TempFolder;
using test_support::WriteFileBytes;

namespace {

// The boundary tests place a CR or a run of text by this number. If it no longer equals the
// reader's block size they still pass, but stop testing the boundary.
constexpr std::size_t kBlock = 256 * 1024; // the reader's block size

// Every line the file gives with reads of at most maxChars characters.
std::vector<std::string> ReadAll(CTextInputFile& file, std::size_t maxChars)
{
    std::vector<std::string> lines;
    std::string line;
    // ReadString gives 0 both at the end and after a failed read, so this loop cannot tell them
    // apart; the fault tests ask HasReadError for that.
    while (file.ReadString(line, maxChars))
        lines.push_back(line);
    return lines;
}

std::vector<std::string> ReadAllOf(const std::string& bytes, std::size_t maxChars, bool bTextMode = true)
{
    TempFolder folder;
    WriteFileBytes(folder.File("in.txt"), bytes);
    CTextInputFile file;
    // EXPECT and not ASSERT, because an ASSERT returns without a value and this function returns
    // one. If the open fails, the reads give 0 and the result is an empty list.
    EXPECT_EQ(file.Open(folder.File("in.txt"), bTextMode), 1);
    return ReadAll(file, maxChars);
}

// The text-mode cases both text readers share (support/text_mode_cases.h),
// read here as ravelist reads: lines, then on from the 0x1A that ended them
// raw up to each LF, as the trailing records check does (the sizes of its
// reads are held against the checkers' own in tests/check/rom_record_test.cpp).

std::vector<std::string> ReadRawPieces(CTextInputFile& file, std::size_t maxChars)
{
    std::vector<std::string> pieces;
    std::string piece;
    // Starts wherever the last read stopped, not at the start of the file. A piece keeps its LF,
    // unless maxChars or the end of the file cuts it first.
    while (file.ReadRawUntil(piece, maxChars, '\n'))
        pieces.push_back(piece);
    return pieces;
}

class SharedTextModeCases : public ::testing::TestWithParam<test_support::TextModeCase> {};

TEST_P(SharedTextModeCases, GiveTheLinesOfTheWindowsTextMode)
{
    const test_support::TextModeCase& c = GetParam();
    EXPECT_EQ(ReadAllOf(c.bytes, c.both.readChars), c.both.lines);
    // Where a line is cut depends on the read size, so each size brings its own expected lines,
    // and ReadAllOf opens a fresh file for it.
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
    // This must run first: the text reads stop in front of the 0x1A and leave the position on it,
    // and the raw reads below go on from there.
    EXPECT_EQ(ReadAll(file, c.both.readChars), c.both.lines);
    EXPECT_EQ(ReadRawPieces(file, c.afterMarkChars), c.ravelistAfterMark);
}

INSTANTIATE_TEST_SUITE_P(Platform, SharedTextModeCases, ::testing::ValuesIn(test_support::TextModeCases()),
                         [](const ::testing::TestParamInfo<test_support::TextModeCase>& info) {
                             // The name becomes part of the test's name, where GoogleTest accepts
                             // just letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST(TextInputFile, RawModeKeepsEveryByte)
{
    // The literal is split after \x1A because a hex escape takes all hex digits that follow, and
    // the c would become part of it.
    const std::string bytes = "a\r\nb\x1A" "c\rd\n";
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
    // The x's begin at offset 6, so the second piece of kBlock / 2 runs over the block boundary at
    // kBlock. It also reaches its limit just before the stop byte, which then comes as a piece of
    // its own; "tail" ends with the file and has no stop byte.
    while (file.ReadRawUntil(piece, kBlock / 2, '#'))
        pieces.push_back(piece);
    EXPECT_EQ(pieces, (std::vector<std::string>{"a\r#", "b\x1A#", std::string(kBlock / 2, 'x'),
                                                std::string(kBlock / 2, 'x'), "#", "tail"}));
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
    // The CR is at offset kBlock - 1 and the LF at kBlock, so the position after both is kBlock +
    // 1, although the line holds one character for the pair.
    EXPECT_EQ(file.GetPosition(), kBlock + 1);
    ASSERT_EQ(file.ReadString(line, 2 * kBlock), 1);
    EXPECT_EQ(line, "tail\n");
    EXPECT_EQ(file.ReadString(line, 2 * kBlock), 0);
}

// The reader has to look into the second block before it can decide on the CR: a y follows, so the
// CR is kept and does not end the line.
TEST(TextInputFile, LoneCrAtTheBlockBoundaryStays)
{
    const std::string first(kBlock - 1, 'x');
    TempFolder folder;
    WriteFileBytes(folder.File("in.txt"), first + "\ry\n");
    CTextInputFile file;
    ASSERT_EQ(file.Open(folder.File("in.txt")), 1);
    EXPECT_EQ(ReadAll(file, 2 * kBlock), (std::vector<std::string>{first + "\ry\n"}));
}

TEST(TextInputFile, BoundedReadsAcrossTheBlockBoundary)
{
    // Lines of 1000 characters read 300 at a time, across several blocks.
    std::string bytes;
    const int lineCount = 600;
    // The letter changes from line to line, so that a block read twice, skipped or joined at the
    // wrong place shows as a wrong letter or length.
    for (int i = 0; i < lineCount; ++i)
        bytes += std::string(1000, static_cast<char>('a' + i % 26)) + "\r\n";
    TempFolder folder;
    WriteFileBytes(folder.File("in.txt"), bytes);
    CTextInputFile file;
    ASSERT_EQ(file.Open(folder.File("in.txt")), 1);
    const std::vector<std::string> lines = ReadAll(file, 300);
    // A line is 1000 characters and an LF after folding, so it takes four reads: 300, 300, 300 and
    // 101. Read i * 4 is therefore the first piece of line i and i * 4 + 3 its last.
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
    // A last line without a line end still counts as a read. The 0 comes with the next call, which
    // also empties the line, and further calls stay at the end.
    EXPECT_EQ(file.ReadString(line, 10), 1);
    EXPECT_EQ(file.ReadString(line, 10), 0);
    EXPECT_EQ(line, "");
    EXPECT_EQ(file.ReadString(line, 10), 0);
    EXPECT_EQ(file.ReadChar(), -1);
}

TEST(TextInputFile, ReadCharFoldsCrLf)
{
    TempFolder folder;
    WriteFileBytes(folder.File("in.txt"), "a\r\n\rb\x1A" "c");
    CTextInputFile file;
    ASSERT_EQ(file.Open(folder.File("in.txt")), 1);
    // The first CR goes with its LF into one '\n', while the second stands before b and stays. The
    // 0x1A gives -1, and so does the call after it: the c is not reached.
    const std::vector<int> expected{'a', '\n', '\r', 'b', -1, -1};
    std::vector<int> got;
    // Runs for the length of the expected list instead of stopping at the first -1, so that the
    // repeated end is tested too.
    for (std::size_t i = 0; i < expected.size(); ++i)
        got.push_back(file.ReadChar());
    EXPECT_EQ(got, expected);
}

TEST(TextInputFile, PositionCountsTheBytesOfTheFile)
{
    TempFolder folder;
    WriteFileBytes(folder.File("in.txt"), "ab\r\ncd\ne");
    CTextInputFile file;
    ASSERT_EQ(file.Open(folder.File("in.txt")), 1);
    std::string line;
    EXPECT_EQ(file.GetPosition(), 0u);
    file.ReadString(line, 100);
    // The line read is "ab\n", three characters, but it took four bytes of the file. Counting
    // characters would give 3 and make a later Seek land on the LF.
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
    const std::uint64_t saved = file.GetPosition();
    EXPECT_EQ(ReadAll(file, 100), (std::vector<std::string>{"two\n", "three\n"}));
    // The reads above ran to the end, so Seek must also clear the end state, or the next read
    // would give 0 at once.
    ASSERT_EQ(file.Seek(saved), 1);
    EXPECT_EQ(ReadAll(file, 100), (std::vector<std::string>{"two\n", "three\n"}));
    ASSERT_EQ(file.Seek(0), 1);
    ASSERT_EQ(file.ReadString(line, 100), 1);
    EXPECT_EQ(line, "one\n");
}

TEST(TextInputFile, SeekBackOverManyBlocks)
{
    // Three blocks lie between the saved position and the last line, so the way back leads to data
    // well before the block read last, and the reader has to fetch it again.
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
    // The limit of 10 cuts the filler after ten letters. The next Seek therefore starts from the
    // middle of a line.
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
    // The position is that of the 0x1A itself, behind the three bytes "ab\n". If the reader
    // stepped over the mark, a Seek to this saved position would bring up the hidden line.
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
    EXPECT_EQ(file.Open(folder.Path()), 0);
    EXPECT_FALSE(file.IsOpen());
    std::string line = "old";
    // Reading without an open file acts like reading at the end: it gives 0 and clears the old
    // text, so a caller cannot take it for a line.
    EXPECT_EQ(file.ReadString(line, 10), 0);
    EXPECT_EQ(line, "");
}

TEST(TextInputFile, BackslashesReachTheFileSystemAsSlashes)
{
    TempFolder folder;
    WriteFileBytes(folder.File("in.txt"), "x\r\n");
    // On this platform a backslash is an ordinary character of a file name, so unless Open
    // converts it, the path names an entry that does not exist.
    std::string path = folder.Path() + "\\in.txt";
    CTextInputFile file;
    ASSERT_EQ(file.Open(path), 1);
    EXPECT_EQ(ReadAll(file, 10), (std::vector<std::string>{"x\n"}));
}

// One folder of files and one name asked for. opens is the result expected of Open, and lines
// stays empty where that is 0.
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
    // Made for all cases, also those that put no file into it, since WriteFileBytes is given names
    // such as sub/rom.hex.
    ASSERT_EQ(::mkdir(folder.File("sub").c_str(), 0777), 0);
    for (const auto& [name, bytes] : c.files)
        WriteFileBytes(folder.File(name), bytes);
    CTextInputFile file;
    ASSERT_EQ(file.Open(folder.Path() + "\\" + c.asked), c.opens) << c.asked;
    // Holds for failed opens too: a file that is not open gives no lines, which matches the empty
    // list of those cases.
    EXPECT_EQ(ReadAll(file, 100), c.lines);
}

// An exact name is taken first, even with a namesake beside it. Without one, a single name that
// differs in letter case is opened, but two of them leave the choice open and Open gives 0. The
// cases with two files need a file system that keeps rom.hex and ROM.HEX apart.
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

// A file whose reads fail part-way, as on a disk with a bad sector: every
// way of reading gives what lies before the failure and then the end, as
// it would at the end of the file, and only HasReadError tells the two
// apart.
enum class Reader { Lines, Chars, Raw, RawLines };

struct ReadFaultCase {
    const char* name;
    Reader reader;
    std::string bytes;
    std::size_t faultAt;   // bytes delivered before the failure
    bool bTextMode;
    std::string delivered; // all the reads gave, joined
    std::string whole;     // all they give of the file without the failure
};

// GoogleTest finds this by argument type and prints the case's name in messages; without it the
// parameter would be shown as raw bytes.
void PrintTo(const ReadFaultCase& c, std::ostream* os) { *os << c.name; }

class ReadFault : public ::testing::TestWithParam<ReadFaultCase> {};

// Reads with the case's reader until it gives the end; the texts joined.
std::string ReadToTheEnd(CTextInputFile& file, Reader reader)
{
    std::string all;
    std::string piece;
    switch (reader) {
    case Reader::Lines:
        // The loops join the pieces, so the small limits do not show in the result. A limit of 4
        // just holds "AB\r\n" in raw mode.
        while (file.ReadString(piece, 4))
            all += piece;
        EXPECT_EQ(piece, "");
        EXPECT_EQ(file.ReadString(piece, 4), 0); // and stays at the end
        break;
    case Reader::Chars:
        for (int c = file.ReadChar(); c >= 0; c = file.ReadChar())
            all += static_cast<char>(c);
        EXPECT_EQ(file.ReadChar(), -1);
        break;
    case Reader::Raw: {
        // Three bytes, so that reads do not line up with the four-byte lines: a fault after 7
        // bytes gives reads of 3, 3 and 1.
        char buffer[3];
        for (std::size_t n = file.ReadRaw(buffer, sizeof buffer); n > 0; n = file.ReadRaw(buffer, sizeof buffer))
            all.append(buffer, n);
        EXPECT_EQ(file.ReadRaw(buffer, sizeof buffer), 0u);
        break;
    }
    case Reader::RawLines:
        while (file.ReadRawUntil(piece, 100, '\n'))
            all += piece;
        EXPECT_EQ(piece, "");
        EXPECT_EQ(file.ReadRawUntil(piece, 100, '\n'), 0);
        break;
    }
    return all;
}

TEST_P(ReadFault, GivesTheBytesBeforeItThenTheEndAndTellsOfIt)
{
    const ReadFaultCase& c = GetParam();
    platform::MemoryVolume volume;
    const platform::ScopedFileSystem onVolume(volume);
    volume.PutFile("/d/in.txt", c.bytes);
    volume.SetReadFault("/d/in.txt", c.faultAt);
    CTextInputFile file;
    // Open succeeds even where the fault lies at byte 0, as the failure belongs to the first read.
    ASSERT_EQ(file.Open("/d/in.txt", c.bTextMode), 1);
    EXPECT_FALSE(file.HasReadError()); // nothing read yet
    EXPECT_EQ(ReadToTheEnd(file, c.reader), c.delivered);
    EXPECT_TRUE(file.HasReadError());
    EXPECT_EQ(file.GetPath(), "/d/in.txt");
    // Close drops the error along with the path, so a caller has to ask HasReadError before it
    // closes the file.
    file.Close();
    EXPECT_FALSE(file.HasReadError());
    EXPECT_EQ(file.GetPath(), "");
}

// The same file read whole: the end of the file is no read error.
TEST_P(ReadFault, IsNoErrorWhereTheFileEnds)
{
    const ReadFaultCase& c = GetParam();
    platform::MemoryVolume volume;
    const platform::ScopedFileSystem onVolume(volume);
    volume.PutFile("/d/in.txt", c.bytes);
    // With the fault placed at the file's size, all bytes are delivered before it, and reaching it
    // must count as the plain end.
    volume.SetReadFault("/d/in.txt", c.bytes.size());
    CTextInputFile file;
    ASSERT_EQ(file.Open("/d/in.txt", c.bTextMode), 1);
    EXPECT_EQ(ReadToTheEnd(file, c.reader), c.whole);
    EXPECT_FALSE(file.HasReadError());
}

// Lines start at bytes 0, 4 and 8. A fault at 6 thus leaves "CD" without its line end, 8 falls
// between two lines, and 3 or 7 separates a CR from its LF.
const std::string kThreeLines = "AB\r\nCD\r\nEF\r\n";
const std::string kThreeTextLines = "AB\nCD\nEF\n";

INSTANTIATE_TEST_SUITE_P(
    Platform, ReadFault,
    ::testing::Values(
        ReadFaultCase{"LinesCutInALine", Reader::Lines, kThreeLines, 6, true, "AB\nCD", kThreeTextLines},
        ReadFaultCase{"LinesAtALineEnd", Reader::Lines, kThreeLines, 8, true, "AB\nCD\n", kThreeTextLines},
        // The CR before the failure cannot be told from a lone CR.
        ReadFaultCase{"LinesAfterACr", Reader::Lines, kThreeLines, 3, true, "AB\r", kThreeTextLines},
        ReadFaultCase{"LinesAtTheStart", Reader::Lines, kThreeLines, 0, true, "", kThreeTextLines},
        ReadFaultCase{"LinesInRawMode", Reader::Lines, kThreeLines, 6, false, "AB\r\nCD", kThreeLines},
        ReadFaultCase{"Chars", Reader::Chars, kThreeLines, 7, true, "AB\nCD\r", kThreeTextLines},
        ReadFaultCase{"CharsAtTheStart", Reader::Chars, kThreeLines, 0, true, "", kThreeTextLines},
        ReadFaultCase{"Raw", Reader::Raw, kThreeLines, 7, true, "AB\r\nCD\r", kThreeLines},
        ReadFaultCase{"RawPastAnEndMark", Reader::Raw, "A\x1A" "BCD", 3, true, "A\x1A" "B", "A\x1A" "BCD"},
        ReadFaultCase{"RawLines", Reader::RawLines, kThreeLines, 9, true, "AB\r\nCD\r\nE", kThreeLines}),
    [](const ::testing::TestParamInfo<ReadFaultCase>& info) { return std::string(info.param.name); });

} // namespace
