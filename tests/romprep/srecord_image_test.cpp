// The S-record reader: good files and the bytes they put at each address,
// bad lines with their messages and line numbers, lines split over reads
// and over the reader's blocks, failing sources, and images written by
// objcopy and srec_cat read back.

#include "image_test_support.h"
#include "text_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace romprep_test {
namespace {

using romprep::TextLines;

ReadOutcome Read(std::string_view text) { return ReadFromBytes(romprep::ReadSRecordImage, text); }

// The test's own record writer, against records worked out by hand.
TEST(SRecordImageEncoder, WritesRecordsWorkedOutByHand)
{
    EXPECT_EQ(MakeSRecord(1, 0x1234, {0x01, 0x02, 0x03}), "S1061234010203AD");
    EXPECT_EQ(MakeSRecord(2, 0x123456, {0xFF}), "S205123456FF5F");
    EXPECT_EQ(MakeSRecord(3, 0x89ABCDEF, {}), "S30589ABCDEF0A");
}

struct GoodCase {
    const char* name;
    std::string text;
    std::vector<Piece> pieces; // in the order the file holds them
};

std::vector<GoodCase> GoodCases()
{
    const Bytes a{0x11, 0x22, 0x33, 0x44};
    const Bytes b{0xA5, 0x5A};
    const Bytes c = RandomBytes(16, 7);
    const Bytes longest1 = RandomBytes(252, 8); // count 0xFF with a 2-byte address
    const Bytes longest3 = RandomBytes(250, 9); // count 0xFF with a 4-byte address
    const std::string s0 = MakeSRecord(0, 0, {'h', 'd', 'r'});
    const std::string s1 = MakeSRecord(1, 0x1234, a);
    const std::string s2 = MakeSRecord(2, 0x123456, b);
    const std::string s3 = MakeSRecord(3, 0x89ABCDEF, c);
    // Termination records for 32, 24 and 16-bit addresses.
    const std::string s7 = MakeSRecord(7, 0, {});
    const std::string s8 = MakeSRecord(8, 0, {});
    const std::string s9 = MakeSRecord(9, 0, {});
    Bytes allValues(256);
    for (unsigned i = 0; i < 256; ++i)
        allValues[i] = static_cast<std::uint8_t>(i);
    std::vector<std::string> allValueLines;
    std::vector<Piece> allValuePieces;
    for (unsigned at = 0; at < 256; at += 16) {
        const Bytes part = Slice(allValues, at, 16);
        allValueLines.push_back(MakeSRecord(1, 0x8000 + at, part));
        allValuePieces.push_back({0x8000 + at, part});
    }
    allValueLines.push_back(s9);
    return {
        {"one record worked out by hand", "S1061234010203AD\nS9030000FC\n", {{0x1234, {0x01, 0x02, 0x03}}}},
        {"16, 24 and 32-bit addresses", JoinLines({s1, s2, s3, s7}), {{0x1234, a}, {0x123456, b}, {0x89ABCDEF, c}}},
        {"header, count and termination records are passed over",
         JoinLines({s0, s1, MakeSRecord(5, 1, {}), MakeSRecord(6, 1, {}), MakeSRecord(9, 0x1234, {}),
                    MakeSRecord(8, 0, {}), MakeSRecord(7, 0, {})}),
         {{0x1234, a}}},
        {"two files joined: records after a termination record",
         JoinLines({s0, s1, MakeSRecord(9, 0, {}), s0, s2, MakeSRecord(8, 0, {})}),
         {{0x1234, a}, {0x123456, b}}},
        {"records out of order and overlapping",
         JoinLines({MakeSRecord(1, 0x200, a), MakeSRecord(1, 0x100, b), MakeSRecord(1, 0x1FE, a), s9}),
         {{0x200, a}, {0x100, b}, {0x1FE, a}}},
        {"lower-case letters and digits", LowerCase(JoinLines({s0, s1, s3, MakeSRecord(7, 0, {})})),
         {{0x1234, a}, {0x89ABCDEF, c}}},
        {"CR LF line ends", JoinLines({s0, s1, s2, s8}, "\r\n"), {{0x1234, a}, {0x123456, b}}},
        {"blank lines, and blanks and tabs after the checksum",
         "\n   \n\t\n" + s1 + " \t \n \r\n" + s2 + "\t\r\n\n" + s8 + " \n", {{0x1234, a}, {0x123456, b}}},
        {"no line end after the last record", s1 + "\n" + s2 + "\n" + s8, {{0x1234, a}, {0x123456, b}}},
        {"a DOS end-of-file mark at the end", JoinLines({s1, s2, s8}, "\r\n") + "\x1A", {{0x1234, a}, {0x123456, b}}},
        {"records after an end-of-file mark are read",
         JoinLines({s1, s9}, "\r\n") + "\x1A" + JoinLines({s0, s2, s8}, "\r\n") + "\x1A",
         {{0x1234, a}, {0x123456, b}}},
        {"an end-of-file mark right after the checksum ends the line", s1 + "\x1A" + s2 + "\r\x1A" + s3 + "\x1A" + s7,
         {{0x1234, a}, {0x123456, b}, {0x89ABCDEF, c}}},
        {"a data record without data bytes is passed over", JoinLines({MakeSRecord(1, 0x10, {}), s1, s9}),
         {{0x1234, a}}},
        {"the longest records",
         JoinLines({MakeSRecord(1, 0xFF00, longest1), MakeSRecord(3, 0x40, longest3), s7}),
         {{0xFF00, longest1}, {0x40, longest3}}},
        {"data ending at the last 32-bit address", JoinLines({MakeSRecord(3, 0xFFFFFFFC, a), s7}),
         {{0xFFFFFFFC, a}}},
        {"every byte value", JoinLines(allValueLines), allValuePieces},
    };
}

TEST(SRecordImage, ReadsGoodFiles)
{
    for (const GoodCase& c : GoodCases()) {
        const ReadOutcome outcome = Read(c.text);
        EXPECT_TRUE(outcome.ok) << c.name << ": " << outcome.error;
        EXPECT_EQ(outcome.error, "") << c.name;
        EXPECT_EQ(outcome.sink.Pieces(), c.pieces) << c.name;
    }
}

// Digits of either case in every place of a record decode to the bytes
// written: records of every length up to 40 bytes, of random bytes, each
// digit's letter case chosen at random.
TEST(SRecordImage, DecodesEveryDigitInEveryPlace)
{
    const Bytes random = RandomBytes(40 * 41 / 2, 11);
    const Bytes cases = RandomBytes(2 * 45 * 41, 12);
    std::string text;
    std::vector<Piece> expected;
    std::size_t used = 0;
    std::size_t flip = 0;
    for (std::size_t length = 1; length <= 40; ++length) {
        const Bytes data = Slice(random, used, length);
        used += length;
        std::string line = MakeSRecord(2, 0x10000 * length, data);
        for (char& ch : line)
            if (ch >= 'A' && ch <= 'F' && (cases[flip++] & 1))
                ch = static_cast<char>(ch - 'A' + 'a');
        text += line + "\n";
        expected.push_back({0x10000 * length, data});
    }
    text += MakeSRecord(8, 0, {}) + "\n";
    const ReadOutcome outcome = Read(text);
    EXPECT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.sink.Pieces(), expected);
}

struct BadCase {
    const char* name;
    std::string text;
    std::string error;
};

std::vector<BadCase> BadCases()
{
    const std::string good = MakeSRecord(1, 0x100, {0x11, 0x22, 0x33, 0x44}); // S1070100112233441F
    const std::string goodLf = good + "\n";
    std::string badChecksum = good;
    badChecksum.back() = badChecksum.back() == '0' ? '1' : '0';
    std::string badDigit = good;
    badDigit[10] = 'G';
    return {
        {"plain text", "Hello, world\n" + goodLf, "line 1: not an S-record"},
        {"an Intel HEX file", ":0301000021460194\n:00000001FF\n", "line 1: not an S-record"},
        {"S and a letter", goodLf + "SX070100112233441F\n", "line 2: not an S-record"},
        {"S alone", goodLf + "S\n", "line 2: not an S-record"},
        {"a blank before the record", " " + goodLf, "line 1: not an S-record"},
        {"a type digit only", goodLf + "S1\n", "line 2: record too short"},
        {"half a count", goodLf + "S10\n", "line 2: record too short"},
        {"record type S4", goodLf + "S4070100112233441C\n", "line 2: unknown record type S4"},
        {"a bad digit in the count", "S1G70100112233441F\n", "line 1: not a hexadecimal digit"},
        {"a bad digit in the data", badDigit + "\n", "line 1: not a hexadecimal digit"},
        {"a bad digit in a record cut short", "S1070100G1\n", "line 1: not a hexadecimal digit"},
        {"a bad digit in the checksum", good.substr(0, good.size() - 1) + "x\n", "line 1: not a hexadecimal digit"},
        {"a byte above 0x7F in the address", "S107\xB0" "100112233441F\n", "line 1: not a hexadecimal digit"},
        {"S1 with count 02", goodLf + "S1020000FD\n", "line 2: count too small for the address"},
        {"S2 with count 03", "S203000000FC\n", "line 1: count too small for the address"},
        {"S3 with count 04", "S30400000000FB\n", "line 1: count too small for the address"},
        {"S9 with count 01", goodLf + "S9010000\n", "line 2: count too small for the address"},
        {"S8 with count 00", goodLf + "S800\n", "line 2: count too small for the address"},
        {"the checksum missing", good.substr(0, good.size() - 2) + "\n", "line 1: record shorter than its count"},
        {"half the checksum missing", good.substr(0, good.size() - 1) + "\n", "line 1: record shorter than its count"},
        {"cut after the address", "S1070100\n", "line 1: record shorter than its count"},
        {"cut by a blank", "S1070100 112233441F\n", "line 1: not a hexadecimal digit"},
        {"a checksum error", goodLf + badChecksum + "\n", "line 2: checksum error"},
        {"a checksum error in a header record", "S0030000FB\n" + goodLf, "line 1: checksum error"},
        {"another pair after the checksum", good + "00\n", "line 1: characters after the checksum"},
        {"a digit after the checksum", good + "0\n", "line 1: characters after the checksum"},
        {"a comment after the checksum", good + " ; start\n", "line 1: characters after the checksum"},
        {"two CRs before the LF", good + "\r\r\n", "line 1: characters after the checksum"},
        {"a CR alone at the end of the file", good + "\r", "line 1: characters after the checksum"},
        {"lines counted over blank lines, CR LF ends and end-of-file marks",
         goodLf + "\r\n  \n" + good + "\x1A" + good + "\r\n" + badChecksum + "\n", "line 6: checksum error"},
        {"an empty file", "", "no data records"},
        {"blank lines only", "\n  \r\n\t\n", "no data records"},
        {"header and termination records only", "S0030000FC\nS9030000FC\n", "no data records"},
        {"data records without data bytes only", MakeSRecord(1, 0x10, {}) + "\n" + MakeSRecord(3, 0, {}),
         "no data records"},
        // Nothing wraps to 0, and no byte goes where S3 cannot address it.
        {"S3 data past the last 32-bit address", goodLf + MakeSRecord(3, 0xFFFFFFFD, {1, 2, 3, 4}) + "\n",
         "line 2: data runs past 0xFFFFFFFF, the end of the 32-bit address space"},
        {"a line too long", goodLf + "S1" + std::string(70000, '0') + "\n" + goodLf, "line 2: line too long"},
    };
}

TEST(SRecordImage, RejectsBadLinesWithTheirNumbers)
{
    for (const BadCase& c : BadCases()) {
        const ReadOutcome outcome = Read(c.text);
        EXPECT_FALSE(outcome.ok) << c.name;
        EXPECT_EQ(outcome.error, c.error) << c.name;
    }
}

// Every byte that is not a digit, in every place of a record from the
// count to the checksum, is found (the blank, the tab and the line ends
// excepted: those end the record or the line).
TEST(SRecordImage, FindsABadDigitInEveryPlace)
{
    const std::string good = MakeSRecord(3, 0x01020304, RandomBytes(13, 5));
    for (int value = 0; value < 256; ++value) {
        const char c = static_cast<char>(value);
        const bool bDigit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (bDigit || c == ' ' || c == '\t' || c == '\n' || c == '\x1A')
            continue;
        for (std::size_t at = 2; at < good.size(); ++at) {
            std::string line = good;
            line[at] = c;
            const ReadOutcome outcome = Read(line);
            EXPECT_EQ(outcome.error, "line 1: not a hexadecimal digit") << "byte " << value << " at " << at;
        }
    }
}

TEST(SRecordImage, StopsWhenTheSinkSaysSo)
{
    std::string text;
    for (unsigned i = 0; i < 4; ++i)
        text += MakeSRecord(1, 0x10 * i, {0x01, 0x02}) + "\n";
    ReadOutcome outcome;
    outcome.sink.StopAfter(2);
    romprep::MemoryByteSource source(text);
    outcome.ok = Took(romprep::ReadSRecordImage(source, outcome.sink), outcome.error);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, RecordingSink::kStopped) << "the sink's own reason";
    EXPECT_EQ(outcome.sink.Pieces().size(), 2u);
}

// A file of varied lines read through sources that hand over a few bytes
// at a time: every line crosses the end of a read somewhere, a CR and its
// LF come apart, and the result must be the same.
TEST(SRecordImage, ReadsLinesSplitOverReads)
{
    const Bytes a = RandomBytes(20, 21);
    const Bytes b = RandomBytes(3, 22);
    const std::string text = "\r\n" + MakeSRecord(0, 0, {'x'}) + "\r\n" + MakeSRecord(2, 0x40000, a) + " \t\r\n" +
                             LowerCase(MakeSRecord(1, 0x20, b)) + "\x1A" + MakeSRecord(3, 0x1000000, a) + "\n\n" +
                             MakeSRecord(8, 0, {}) + "\r\n\x1A";
    const std::vector<Piece> expected{{0x40000, a}, {0x20, b}, {0x1000000, a}};
    const std::string bad = text + "\n" + MakeSRecord(1, 0, a).substr(0, 30) + "\r\n";
    for (std::size_t chunk : {1, 2, 3, 5, 7, 16, 61}) {
        romprep::MemoryByteSource bytes(text);
        ChunkedByteSource source(bytes, chunk);
        const ReadOutcome outcome = ReadFromSource(romprep::ReadSRecordImage, source);
        EXPECT_TRUE(outcome.ok) << "chunk " << chunk << ": " << outcome.error;
        EXPECT_EQ(outcome.sink.Pieces(), expected) << "chunk " << chunk;

        romprep::MemoryByteSource badBytes(bad);
        ChunkedByteSource badSource(badBytes, chunk);
        const ReadOutcome badOutcome = ReadFromSource(romprep::ReadSRecordImage, badSource);
        EXPECT_EQ(badOutcome.error, "line 10: record shorter than its count") << "chunk " << chunk;
    }
}

// The text up to `offset`, filled by lines of blanks (which the reader
// passes over) so that what is appended next begins there.
std::string PadTo(std::string text, std::size_t offset)
{
    EXPECT_GE(offset, text.size() + 1);
    while (text.size() + 1 < offset) {
        const std::size_t blanks = std::min<std::size_t>(offset - text.size() - 1, 999);
        text.append(blanks, ' ');
        text += '\n';
    }
    if (text.size() < offset)
        text += '\n';
    return text;
}

// Files larger than one block of the reader, with a record placed around
// the block's end: the record crosses it, its CR ends one block and its LF
// begins the next, its LF or an end-of-file mark is the block's last byte.
TEST(SRecordImage, ReadsRecordsAroundTheEndOfABlock)
{
    constexpr std::size_t kBlock = TextLines::kBlockSize;
    const Bytes data = RandomBytes(16, 31);
    const std::string record = MakeSRecord(3, 0x12345678, data);
    struct Placement {
        const char* name;
        std::size_t start; // where the record begins
        const char* end;   // its line end
    };
    const Placement placements[] = {
        {"record crossing the end", kBlock - record.size() / 2, "\n"},
        {"CR last in the block, LF first in the next", kBlock - record.size() - 1, "\r\n"},
        {"LF last in the block", kBlock - record.size() - 1, "\n"},
        {"end-of-file mark last in the block", kBlock - record.size() - 1, "\x1A"},
        {"record beginning the next block", kBlock, "\r\n"},
    };
    for (const Placement& p : placements) {
        // Records before and after it, so that the blocks are full.
        const Bytes before = RandomBytes(16, 32);
        std::string text = MakeSRecord(1, 0x10, before) + "\n";
        text = PadTo(text, p.start) + record + p.end;
        const Bytes after = RandomBytes(200, 33);
        for (std::size_t at = 0; at < after.size(); at += 20)
            text += MakeSRecord(2, 0x200000 + at, Slice(after, at, 20)) + "\r\n";
        text += MakeSRecord(8, 0, {}) + "\r\n";
        std::vector<Piece> expected{{0x10, before}, {0x12345678, data}};
        for (std::size_t at = 0; at < after.size(); at += 20)
            expected.push_back({0x200000 + at, Slice(after, at, 20)});

        const ReadOutcome outcome = Read(text);
        EXPECT_TRUE(outcome.ok) << p.name << ": " << outcome.error;
        EXPECT_EQ(outcome.sink.Pieces(), expected) << p.name;
    }
}

// A file of records over more than one block, and an error after them
// numbered right.
TEST(SRecordImage, ReadsAFileLargerThanABlock)
{
    const Bytes image = RandomBytes(448 * 1024, 41);
    std::string text = MakeSRecord(0, 0, {'b', 'i', 'g'}) + "\n";
    std::vector<Piece> expected;
    for (std::size_t at = 0; at < image.size(); at += 32) {
        text += MakeSRecord(2, 0x100000 + at, Slice(image, at, 32)) + "\n";
        expected.push_back({0x100000 + at, Slice(image, at, 32)});
    }
    ASSERT_GT(text.size(), TextLines::kBlockSize);
    const ReadOutcome outcome = Read(text + MakeSRecord(8, 0, {}) + "\n");
    EXPECT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.sink.Pieces(), expected);

    const std::size_t lines = 1 + image.size() / 32;
    const ReadOutcome bad = Read(text + "S5\n");
    EXPECT_EQ(bad.error, "line " + std::to_string(lines + 1) + ": record too short");
}

// The longest line is read, one more character is an error, in one block
// and across blocks; a CR before the line end does not count.
TEST(SRecordImage, BoundsTheLineLength)
{
    constexpr std::size_t kLongest = TextLines::kMaxLineLength;
    // A whole image, then the long line.
    const std::string good = MakeSRecord(1, 0x100, {0x01}) + "\n" + MakeSRecord(9, 0, {}) + "\n";
    struct LengthCase {
        const char* name;
        std::string line;
        std::string error;
    };
    const LengthCase cases[] = {
        {"the longest line", std::string(kLongest, ' ') + "\n", ""},
        {"the longest line and a CR", std::string(kLongest, ' ') + "\r\n", ""},
        {"the longest line last in the file", std::string(kLongest, ' '), ""},
        {"one more", std::string(kLongest + 1, ' ') + "\n", "line 3: line too long"},
        {"one more and a CR", std::string(kLongest + 1, ' ') + "\r\n", "line 3: line too long"},
        {"one more last in the file", std::string(kLongest + 1, ' '), "line 3: line too long"},
        {"one more before an end-of-file mark", std::string(kLongest + 1, ' ') + "\x1A", "line 3: line too long"},
        {"far longer, without an end", std::string(3 * TextLines::kBlockSize, 'S'), "line 3: line too long"},
    };
    for (const LengthCase& c : cases) {
        const std::string text = good + c.line;
        romprep::MemoryByteSource whole(text);
        romprep::MemoryByteSource bytes(text);
        ChunkedByteSource pieces(bytes, 1000);
        for (romprep::IByteSource* source : {static_cast<romprep::IByteSource*>(&whole),
                                             static_cast<romprep::IByteSource*>(&pieces)}) {
            const ReadOutcome outcome = ReadFromSource(romprep::ReadSRecordImage, *source);
            EXPECT_EQ(outcome.ok, c.error.empty()) << c.name;
            EXPECT_EQ(outcome.error, c.error) << c.name;
        }
    }
}

// A source that fails is an error naming the line it cut, never an end of
// the file; the records before it are handed over.
TEST(SRecordImage, ReportsAFailingSource)
{
    const std::string one = MakeSRecord(1, 0x100, {0x01, 0x02}) + "\n";
    const std::string two = MakeSRecord(1, 0x200, {0x03}) + "\n";
    const std::string text = one + two + one;
    struct FailCase {
        std::size_t failAt;
        std::size_t pieces;
        std::string error;
    };
    const FailCase cases[] = {
        {0, 0, "line 1: read error"},
        {one.size() / 2, 0, "line 1: read error"},
        {one.size(), 1, "line 2: read error"},
        {one.size() + two.size() - 1, 1, "line 2: read error"},
        {text.size(), 3, "line 4: read error"},
    };
    for (const FailCase& c : cases) {
        for (std::size_t chunk : {std::size_t{5}, TextLines::kBlockSize}) {
            CountingByteSource failing(text);
            failing.FailFrom(c.failAt);
            ChunkedByteSource source(failing, chunk);
            const ReadOutcome outcome = ReadFromSource(romprep::ReadSRecordImage, source);
            EXPECT_FALSE(outcome.ok) << "fail at " << c.failAt << ", chunk " << chunk;
            EXPECT_EQ(outcome.error, c.error) << "fail at " << c.failAt << ", chunk " << chunk;
            EXPECT_EQ(outcome.sink.Pieces().size(), c.pieces) << "fail at " << c.failAt << ", chunk " << chunk;
        }
    }
}

// Images written by the real tools from random bytes, read back: every byte
// at its address, none twice, none more. Skipped where a tool is missing.
class SRecordToolImage : public ::testing::Test {
protected:
    // Writes `size` random bytes to a binary file, runs the tool on it with
    // the arguments (IN and OUT stand for the two files) and reads the
    // S-records it wrote, changed by `edit` first; `dataType` ("S2", say)
    // is the type of the data records the tool was to write.
    void Check(const std::string& tool, const std::vector<std::string>& args, std::uint64_t address,
               std::size_t size, const std::string& dataType, std::string (*edit)(std::string) = nullptr)
    {
        const std::string path = FindHostTool(tool);
        if (path.empty())
            GTEST_SKIP() << tool << " is not installed";
        const Bytes image = RandomBytes(size, static_cast<std::uint32_t>(address + size));
        test_support::WriteFileBytes(m_folder.File("in.bin"), std::string(image.begin(), image.end()));
        std::vector<std::string> command{path};
        for (const std::string& a : args)
            command.push_back(a == "IN" ? m_folder.File("in.bin") : a == "OUT" ? m_folder.File("out.srec") : a);
        std::string output;
        ASSERT_EQ(RunTool(command, output), 0) << output;
        std::string text = test_support::ReadFileBytes(m_folder.File("out.srec"));
        EXPECT_NE(text.find("\n" + dataType), std::string::npos) << "no " << dataType << " records";
        if (edit)
            text = edit(text);
        const ReadOutcome outcome = Read(text);
        ASSERT_TRUE(outcome.ok) << outcome.error;
        EXPECT_EQ(outcome.sink.Image(), ImageAt(address, image));
        EXPECT_EQ(BytesHandedOver(outcome.sink), image.size());
    }

    test_support::TempFolder m_folder;
};

// objcopy ends its lines with CR LF; this is the same file with LF ends.
std::string WithLfEnds(std::string text)
{
    std::erase(text, '\r');
    return text;
}

TEST_F(SRecordToolImage, ObjcopyS1)
{
    Check("objcopy", {"-I", "binary", "-O", "srec", "--change-addresses", "0x1000", "IN", "OUT"}, 0x1000, 40000, "S1");
}

TEST_F(SRecordToolImage, ObjcopyS2)
{
    Check("objcopy", {"-I", "binary", "-O", "srec", "--change-addresses", "0x12345", "IN", "OUT"}, 0x12345, 200000, "S2");
}

TEST_F(SRecordToolImage, ObjcopyS3ByAddress)
{
    Check("objcopy", {"-I", "binary", "-O", "srec", "--change-addresses", "0xFFFF0000", "IN", "OUT"}, 0xFFFF0000,
          65536, "S3");
}

TEST_F(SRecordToolImage, ObjcopyS3Forced)
{
    Check("objcopy", {"-I", "binary", "-O", "srec", "--srec-forceS3", "--change-addresses", "0x10", "IN", "OUT"},
          0x10, 30000, "S3");
}

TEST_F(SRecordToolImage, ObjcopyRecordLengths)
{
    for (const char* length : {"1", "7", "33", "64", "251"}) {
        SCOPED_TRACE(length);
        Check("objcopy",
              {"-I", "binary", "-O", "srec", "--srec-len", length, "--change-addresses", "0x30000", "IN", "OUT"},
              0x30000, 5000, "S2");
    }
}

TEST_F(SRecordToolImage, ObjcopyInLowerCaseWithLfEnds)
{
    Check("objcopy", {"-I", "binary", "-O", "srec", "--change-addresses", "0x4000", "IN", "OUT"}, 0x4000, 20000, "S1",
          [](std::string text) { return WithLfEnds(LowerCase(text)); });
}

TEST_F(SRecordToolImage, SrecCatWithCountRecords)
{
    for (int width : {2, 3, 4}) {
        SCOPED_TRACE(width);
        Check("srec_cat",
              {"IN", "-binary", "-offset", "0x8000", "-o", "OUT", "-Motorola",
               "--address-length=" + std::to_string(width), "--line-length=70"},
              0x8000, 30000, "S" + std::to_string(width - 1));
    }
}

// Two files of objcopy joined into one: both images, the second read after
// the first one's termination record.
TEST_F(SRecordToolImage, TwoObjcopyFilesJoined)
{
    const std::string path = FindHostTool("objcopy");
    if (path.empty())
        GTEST_SKIP() << "objcopy is not installed";
    const Bytes first = RandomBytes(3000, 51);
    const Bytes second = RandomBytes(5000, 52);
    std::string joined;
    for (const auto& [bytes, address] : {std::pair{first, "0x100"}, std::pair{second, "0x345678"}}) {
        test_support::WriteFileBytes(m_folder.File("in.bin"), std::string(bytes.begin(), bytes.end()));
        std::string output;
        ASSERT_EQ(RunTool({path, "-I", "binary", "-O", "srec", "--change-addresses", address, m_folder.File("in.bin"),
                           m_folder.File("out.srec")},
                          output),
                  0)
            << output;
        joined += test_support::ReadFileBytes(m_folder.File("out.srec"));
    }
    const ReadOutcome outcome = Read(joined);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    auto expected = ImageAt(0x100, first);
    expected.merge(ImageAt(0x345678, second));
    EXPECT_EQ(outcome.sink.Image(), expected);
    EXPECT_EQ(BytesHandedOver(outcome.sink), first.size() + second.size());
}

} // namespace
} // namespace romprep_test
