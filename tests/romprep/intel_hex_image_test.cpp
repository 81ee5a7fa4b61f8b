// The Intel HEX reader: good files and the bytes they put at each address
// (segment and linear address bases, segments that wrap, files joined),
// bad lines with their messages and line numbers, lines split over reads,
// and images written by objcopy and srec_cat read back.

#include "image_test_support.h"
#include "text_lines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace romprep_test {
namespace {

// Feeds record text to romprep::ReadIntelHexImage and checks what comes out: the pieces of bytes
// handed to a recording sink, in order, or the exact error text. Read covers texts held in memory;
// the tests that need chunked or failing input or a sink that stops set up the source or sink
// themselves. Tables of good and bad cases each drive one test, and most of the texts are built
// with MakeHexRecord, which is therefore checked first against records worked out by hand. The
// last tests run objcopy and srec_cat on random bytes and compare the image read back with what
// went in.
ReadOutcome Read(std::string_view text) { return ReadFromBytes(romprep::ReadIntelHexImage, text); }

// The record types the reader accepts. The bad cases use 06 and FF as types it must refuse.
constexpr unsigned kData = 0x00;
constexpr unsigned kEnd = 0x01;
constexpr unsigned kSegment = 0x02;
constexpr unsigned kStartSegment = 0x03;
constexpr unsigned kLinear = 0x04;
constexpr unsigned kStartLinear = 0x05;

// An address record's two bytes, high first.
Bytes Word(unsigned value) { return {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)}; }

// Carries no line end, so that JoinLines or the test itself decides what follows it. Its sum is
// 01, and 01 + FF = 0x100, which leaves a low byte of zero as in any good record.
const std::string kEndRecord = ":00000001FF";

// The test's own record writer, against records worked out by hand.
TEST(IntelHexImageEncoder, WritesRecordsWorkedOutByHand)
{
    // The checksum makes all the bytes of a record add up to 0 modulo 256. Here 03 + 01 + 00 + 00
    // + 21 + 46 + 01 = 6C, and 100 - 6C = 94 in hexadecimal. The count goes first, then the
    // address high byte first, then the type.
    EXPECT_EQ(MakeHexRecord(kData, 0x0100, {0x21, 0x46, 0x01}), ":0301000021460194");
    EXPECT_EQ(MakeHexRecord(kLinear, 0, Word(0x1234)), ":020000041234B4");
    EXPECT_EQ(MakeHexRecord(kSegment, 0, Word(0x1000)), ":020000021000EC");
    EXPECT_EQ(MakeHexRecord(kEnd, 0, {}), kEndRecord);
}

// One file that must be read without an error, and the pieces the sink must get from it. The name
// appears only in failure messages.
struct GoodCase {
    const char* name;
    std::string text;
    // The comparison covers order and division too, so neighbouring records stay separate pieces,
    // and a record that wraps in its segment is listed as two.
    std::vector<Piece> pieces; // in the order the file holds them
};

std::vector<GoodCase> GoodCases()
{
    const Bytes a{0x11, 0x22, 0x33, 0x44};
    const Bytes b{0xA5, 0x5A};
    const Bytes eight = RandomBytes(8, 3);
    const Bytes sixteen = RandomBytes(16, 4);
    const Bytes longest = RandomBytes(255, 5);
    // A record used with no address record before it, so its base is 0 and its bytes belong at
    // 0x1234.
    const std::string data = MakeHexRecord(kData, 0x1234, a);
    Bytes allValues(256);
    for (unsigned i = 0; i < 256; ++i)
        allValues[i] = static_cast<std::uint8_t>(i);
    std::vector<std::string> allValueLines;
    std::vector<Piece> allValuePieces;
    // Sixteen records of 16 bytes, at 0x8000, 0x8010 and so on to 0x80F0, carry the values 00 to
    // FF once each. The expected pieces are filled in step with the lines because each record is
    // handed over as a piece of its own.
    for (unsigned at = 0; at < 256; at += 16) {
        allValueLines.push_back(MakeHexRecord(kData, 0x8000 + at, Slice(allValues, at, 16)));
        allValuePieces.push_back({0x8000 + at, Slice(allValues, at, 16)});
    }
    allValueLines.push_back(kEndRecord);
    // A linear address supplies the upper 16 bits: 0x1234 with offset 0x5678 gives 0x12345678. A
    // segment address is multiplied by 16: 0x1000 with offset 0x0010 gives 0x10010. The two differ
    // when data passes offset 0xFFFF. Under linear base 0x0001, eight bytes from 0xFFFC run on
    // from 0x1FFFC into 0x20000; under segment 0x2000, four bytes go to 0x2FFFC and the other four
    // return to 0x20000. The highest segment starts at 0xFFFF0, so its last byte is at 0x10FFEF,
    // above 1 MiB and not cut to 20 bits.
    return {
        {"one record worked out by hand", ":0301000021460194\n:00000001FF\n", {{0x100, {0x21, 0x46, 0x01}}}},
        {"extended linear address",
         JoinLines({MakeHexRecord(kLinear, 0, Word(0x1234)), MakeHexRecord(kData, 0x5678, a), kEndRecord}),
         {{0x12345678, a}}},
        {"data running past 64 KiB after a linear address goes on",
         JoinLines({MakeHexRecord(kLinear, 0, Word(0x0001)), MakeHexRecord(kData, 0xFFFC, eight), kEndRecord}),
         {{0x1FFFC, eight}}},
        {"data ending at the last 32-bit address",
         JoinLines({MakeHexRecord(kLinear, 0, Word(0xFFFF)), MakeHexRecord(kData, 0xFFF0, sixteen), kEndRecord}),
         {{0xFFFFFFF0, sixteen}}},
        {"extended segment address",
         JoinLines({MakeHexRecord(kSegment, 0, Word(0x1000)), MakeHexRecord(kData, 0x0010, a), kEndRecord}),
         {{0x10010, a}}},
        {"data running past the end of a segment wraps to its start",
         JoinLines({MakeHexRecord(kSegment, 0, Word(0x2000)), MakeHexRecord(kData, 0xFFFC, eight), kEndRecord}),
         {{0x2FFFC, Slice(eight, 0, 4)}, {0x20000, Slice(eight, 4, 4)}}},
        {"the highest segment, its last byte and a wrap",
         JoinLines({MakeHexRecord(kSegment, 0, Word(0xFFFF)), MakeHexRecord(kData, 0xFFFF, b), kEndRecord}),
         {{0xFFFF0 + 0xFFFF, {0xA5}}, {0xFFFF0, {0x5A}}}},
        {"each address record replaces the base",
         JoinLines({MakeHexRecord(kLinear, 0, Word(0x0002)), MakeHexRecord(kData, 0x10, a),
                    MakeHexRecord(kSegment, 0, Word(0x0300)), MakeHexRecord(kData, 0x10, a),
                    MakeHexRecord(kLinear, 0, Word(0x0000)), MakeHexRecord(kData, 0x10, b), kEndRecord}),
         {{0x20010, a}, {0x3010, a}, {0x10, b}}},
        {"start address records are passed over",
         JoinLines({MakeHexRecord(kStartSegment, 0, {0x12, 0x34, 0x56, 0x78}), data,
                    MakeHexRecord(kStartLinear, 0, {0x00, 0x00, 0x01, 0x00}), kEndRecord}),
         {{0x1234, a}}},
        {"two files joined: the base goes back to 0 after an end-of-file record",
         JoinLines({MakeHexRecord(kLinear, 0, Word(0x0008)), MakeHexRecord(kData, 0x0000, a), kEndRecord,
                    MakeHexRecord(kData, 0x0100, b), kEndRecord, MakeHexRecord(kSegment, 0, Word(0x4000)),
                    MakeHexRecord(kData, 0x0000, a), kEndRecord, MakeHexRecord(kData, 0x0200, b), kEndRecord}),
         {{0x80000, a}, {0x100, b}, {0x40000, a}, {0x200, b}}},
        {"records out of order and overlapping",
         JoinLines({MakeHexRecord(kData, 0x200, a), MakeHexRecord(kData, 0x100, b), MakeHexRecord(kData, 0x1FE, a),
                    kEndRecord}),
         {{0x200, a}, {0x100, b}, {0x1FE, a}}},
        {"lower-case letters",
         LowerCase(JoinLines({MakeHexRecord(kLinear, 0, Word(0xABCD)), MakeHexRecord(kData, 0xEF00, sixteen),
                              kEndRecord})),
         {{0xABCDEF00, sixteen}}},
        {"CR LF line ends", JoinLines({data, MakeHexRecord(kData, 0x10, b), kEndRecord}, "\r\n"),
         {{0x1234, a}, {0x10, b}}},
        {"blank lines, and blanks and tabs after the checksum",
         "\n   \n\t\n" + data + " \t \n \r\n" + MakeHexRecord(kData, 0x10, b) + "\t\r\n\n" + kEndRecord + " \n",
         {{0x1234, a}, {0x10, b}}},
        {"no line end after the last record", data + "\n" + MakeHexRecord(kData, 0x10, b) + "\n" + kEndRecord,
         {{0x1234, a}, {0x10, b}}},
        {"a DOS end-of-file mark at the end", JoinLines({data, kEndRecord}, "\r\n") + "\x1A", {{0x1234, a}}},
        {"records after an end-of-file mark are read",
         JoinLines({data, kEndRecord}, "\r\n") + "\x1A" + JoinLines({MakeHexRecord(kData, 0x10, b), kEndRecord}, "\r\n"),
         {{0x1234, a}, {0x10, b}}},
        {"a data record without data bytes is passed over", JoinLines({MakeHexRecord(kData, 0x10, {}), data, kEndRecord}),
         {{0x1234, a}}},
        {"the longest record", JoinLines({MakeHexRecord(kData, 0x0100, longest), kEndRecord}), {{0x0100, longest}}},
        {"every byte value", JoinLines(allValueLines), allValuePieces},
    };
}

TEST(IntelHexImage, ReadsGoodFiles)
{
    // The checks are EXPECT and not ASSERT, so one failing case does not hide those after it.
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
TEST(IntelHexImage, DecodesEveryDigitInEveryPlace)
{
    // Lengths 1 to 40 add up to 40 * 41 / 2 = 820 bytes, so each record takes its own stretch of
    // the random bytes and the last one ends exactly at the end.
    const Bytes random = RandomBytes(40 * 41 / 2, 13);
    // One byte for each letter met, its low bit choosing the case. The longest record has 2 * (4 +
    // 40 + 1) = 90 digits, so 40 records need at most 3600 of these 3690 bytes. Raising the
    // greatest length means enlarging this as well.
    const Bytes cases = RandomBytes(2 * 45 * 41, 14);
    std::string text;
    std::vector<Piece> expected;
    std::size_t used = 0;
    std::size_t flip = 0;
    for (std::size_t length = 1; length <= 40; ++length) {
        const Bytes data = Slice(random, used, length);
        used += length;
        // Records lie 0x100 apart, more than the 40 bytes of the longest, so they never overlap.
        // The last address, 0x2800, still fits the 16-bit offset without an address record.
        std::string line = MakeHexRecord(kData, 0x100 * length, data);
        // The letter test comes first in the condition, so `flip` moves on only at the digits A to
        // F. Changing case leaves the checksum valid, since it is taken over byte values and not
        // characters.
        for (char& ch : line)
            if (ch >= 'A' && ch <= 'F' && (cases[flip++] & 1))
                ch = static_cast<char>(ch - 'A' + 'a');
        text += line + "\n";
        expected.push_back({0x100 * length, data});
    }
    text += kEndRecord + "\n";
    const ReadOutcome outcome = Read(text);
    EXPECT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.sink.Pieces(), expected);
}

// One file that must be refused, with the whole error text expected, line number included. A
// change of wording in the reader therefore has to be made here too.
struct BadCase {
    const char* name;
    std::string text;
    std::string error;
};

std::vector<BadCase> BadCases()
{
    const std::string good = MakeHexRecord(kData, 0x0010, {0x01, 0x02, 0x03, 0x04}); // :0400100001020304E2
    const std::string goodLf = good + "\n";
    std::string badChecksum = good;
    // Changes the last digit to one that is sure to differ: here E2 becomes E0. The record keeps
    // its length and its valid digits, so the checksum is all that is wrong.
    badChecksum.back() = badChecksum.back() == '0' ? '1' : '0';
    return {
        {"plain text", "Hello, world\n" + goodLf, "line 1: not an Intel HEX record"},
        {"an S-record file", "S1061234010203AD\nS9030000FC\n", "line 1: not an Intel HEX record"},
        {"a blank before the colon", goodLf + " " + goodLf, "line 2: not an Intel HEX record"},
        {"a colon alone", goodLf + ":\n", "line 2: record too short"},
        {"four pairs only", ":00000001\n", "line 1: record too short"},
        {"four pairs and a half", ":000000010\n", "line 1: record too short"},
        {"a bad digit in a record too short", ":0000G001\n", "line 1: not a hexadecimal digit"},
        {"record type 06", goodLf + ":00000006FA\n", "line 2: unknown record type 06"},
        {"record type ff", ":000000ff01\n", "line 1: unknown record type FF"},
        {"an end-of-file record with data", goodLf + MakeHexRecord(kEnd, 0, {0x00}) + "\n",
         "line 2: bad length for record type 01"},
        {"a segment address of one byte", MakeHexRecord(kSegment, 0, {0x10}) + "\n",
         "line 1: bad length for record type 02"},
        {"a start segment address of two bytes", MakeHexRecord(kStartSegment, 0, Word(0x1234)) + "\n",
         "line 1: bad length for record type 03"},
        {"a linear address of four bytes", MakeHexRecord(kLinear, 0, {0, 0, 0, 1}) + "\n",
         "line 1: bad length for record type 04"},
        {"a linear address of none", MakeHexRecord(kLinear, 0, {}) + "\n", "line 1: bad length for record type 04"},
        {"a start linear address of five bytes", MakeHexRecord(kStartLinear, 0, {1, 2, 3, 4, 5}) + "\n",
         "line 1: bad length for record type 05"},
        {"a bad digit in the data", ":04001000010G0304E2\n", "line 1: not a hexadecimal digit"},
        {"a bad digit in the type", ":040010x001020304E2\n", "line 1: not a hexadecimal digit"},
        {"a bad digit in a record cut short", ":0400100001020G\n", "line 1: not a hexadecimal digit"},
        {"a byte above 0x7F in the data", ":0400100001\xB2" "20304E2\n", "line 1: not a hexadecimal digit"},
        {"the checksum missing", good.substr(0, good.size() - 2) + "\n", "line 1: record shorter than its count"},
        {"half the checksum missing", good.substr(0, good.size() - 1) + "\n", "line 1: record shorter than its count"},
        {"cut after the type", ":04001000\n", "line 1: record too short"},
        {"cut by a blank", ":0400100001 020304E2\n", "line 1: not a hexadecimal digit"},
        {"a checksum error", goodLf + badChecksum + "\n", "line 2: checksum error"},
        {"a checksum error in an end-of-file record", goodLf + ":00000001FE\n", "line 2: checksum error"},
        {"another pair after the checksum", good + "00\n", "line 1: characters after the checksum"},
        {"a comment after the checksum", good + " ; start\n", "line 1: characters after the checksum"},
        {"two CRs before the LF", good + "\r\r\n", "line 1: characters after the checksum"},
        {"lines counted over blank lines, CR LF ends and end-of-file marks",
         goodLf + "\r\n  \n" + good + "\x1A" + good + "\r\n" + badChecksum + "\n", "line 6: checksum error"},
        {"an empty file", "", "no data records"},
        {"blank lines only", "\n  \r\n\t\n", "no data records"},
        {"an end-of-file record only", kEndRecord + "\n", "no data records"},
        {"address records only", MakeHexRecord(kLinear, 0, Word(1)) + "\n" + kEndRecord + "\n", "no data records"},
        {"data records without data bytes only", MakeHexRecord(kData, 0x10, {}) + "\n" + kEndRecord,
         "no data records"},
        // Nothing wraps to 0, and no byte goes where the format cannot
        // address it.
        {"data past the last 32-bit address",
         JoinLines({MakeHexRecord(kLinear, 0, Word(0xFFFF)), MakeHexRecord(kData, 0xFFFD, {1, 2, 3, 4})}),
         "line 2: data runs past 0xFFFFFFFF, the end of the 32-bit address space"},
        {"a line too long", goodLf + ":" + std::string(70000, '0') + "\n", "line 2: line too long"},
    };
}

TEST(IntelHexImage, RejectsBadLinesWithTheirNumbers)
{
    for (const BadCase& c : BadCases()) {
        const ReadOutcome outcome = Read(c.text);
        EXPECT_FALSE(outcome.ok) << c.name;
        // Compares the full text, so a file refused for the wrong reason or at the wrong line
        // fails as well.
        EXPECT_EQ(outcome.error, c.error) << c.name;
    }
}

// Every byte that is not a digit, in every place of a record after the
// colon, is found (the blank, the tab and the line ends excepted: those end
// the record or the line).
TEST(IntelHexImage, FindsABadDigitInEveryPlace)
{
    // Thirteen data bytes make a record of 1 + 2 * (4 + 13 + 1) = 37 characters, which leaves 36
    // places to spoil.
    const std::string good = MakeHexRecord(kData, 0x0102, RandomBytes(13, 6));
    for (int value = 0; value < 256; ++value) {
        const char c = static_cast<char>(value);
        const bool bDigit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        // A CR is not left out. It belongs to a line end only in front of a LF, and these lines
        // have none, so it must be reported as a bad digit even in the last place.
        if (bDigit || c == ' ' || c == '\t' || c == '\n' || c == '\x1A')
            continue;
        // Starts after the colon, as a spoiled colon gives a different message. Places in the
        // count, the type and the checksum are included: the bad digit must be reported before any
        // length, type or checksum error that could follow from it.
        for (std::size_t at = 1; at < good.size(); ++at) {
            std::string line = good;
            line[at] = c;
            const ReadOutcome outcome = Read(line);
            EXPECT_EQ(outcome.error, "line 1: not a hexadecimal digit") << "byte " << value << " at " << at;
        }
    }
}

// The sink stops the reading, between records and between the two pieces
// of a record that wraps in its segment.
TEST(IntelHexImage, StopsWhenTheSinkSaysSo)
{
    // Gives four pieces if nothing stops it: 0x10, then 0x1FFFF and 0x10000 from the record that
    // wraps in segment 0x1000, then 0x10020. Stopping after 1 falls between records, after 2
    // between the halves of the wrapped record, and after 3 before the last record.
    const std::string text = JoinLines({MakeHexRecord(kData, 0x10, {1, 2}), MakeHexRecord(kSegment, 0, Word(0x1000)),
                                        MakeHexRecord(kData, 0xFFFF, {3, 4}), MakeHexRecord(kData, 0x20, {5})});
    for (long stopAfter : {1, 2, 3}) {
        // The outcome is put together here and not by Read, because the sink must have its limit
        // before the reading starts.
        ReadOutcome outcome;
        outcome.sink.StopAfter(stopAfter);
        romprep::MemoryByteSource source(text);
        outcome.ok = Took(romprep::ReadIntelHexImage(source, outcome.sink), outcome.error);
        EXPECT_FALSE(outcome.ok) << stopAfter;
        EXPECT_EQ(outcome.error, RecordingSink::kStopped) << stopAfter;
        // The reader must hand over nothing more once the sink has refused: the number of pieces
        // is exactly the limit.
        EXPECT_EQ(outcome.sink.Pieces().size(), static_cast<std::size_t>(stopAfter));
    }
}

// A file of varied lines read through a source that hands over a few bytes
// at a time gives the same result.
TEST(IntelHexImage, ReadsLinesSplitOverReads)
{
    const Bytes a = RandomBytes(20, 23);
    const Bytes b = RandomBytes(3, 24);
    // Mixes what a read can cut in two: CR LF pairs, blanks after the checksum, an end-of-file
    // mark between records, lower-case digits and both kinds of address record.
    const std::string text = "\r\n" + MakeHexRecord(kLinear, 0, Word(0x0004)) + "\r\n" +
                             MakeHexRecord(kData, 0x1000, a) + " \t\r\n" + LowerCase(MakeHexRecord(kData, 0x20, b)) +
                             "\x1A" + MakeHexRecord(kSegment, 0, Word(0x0100)) + "\n\n" +
                             MakeHexRecord(kData, 0x30, a) + "\r\n" + kEndRecord + "\r\n\x1A";
    // The linear base 0x0004 gives 0x41000 and 0x40020. The segment 0x0100 then replaces it, so
    // the last record lies at 0x1000 + 0x30 = 0x1030.
    const std::vector<Piece> expected{{0x41000, a}, {0x40020, b}, {0x1030, a}};
    const std::string bad = text + "\n" + MakeHexRecord(kData, 0, a).substr(0, 30) + "\r\n";
    // One byte at a time puts a break at every place in the text. 61 is longer than any single
    // line, so those reads hold the end of one line together with the start of the next.
    for (std::size_t chunk : {1, 2, 3, 5, 7, 16, 61}) {
        romprep::MemoryByteSource bytes(text);
        ChunkedByteSource source(bytes, chunk);
        const ReadOutcome outcome = ReadFromSource(romprep::ReadIntelHexImage, source);
        EXPECT_TRUE(outcome.ok) << "chunk " << chunk << ": " << outcome.error;
        EXPECT_EQ(outcome.sink.Pieces(), expected) << "chunk " << chunk;

        romprep::MemoryByteSource badBytes(bad);
        ChunkedByteSource badSource(badBytes, chunk);
        const ReadOutcome badOutcome = ReadFromSource(romprep::ReadIntelHexImage, badSource);
        EXPECT_EQ(badOutcome.error, "line 11: record shorter than its count") << "chunk " << chunk;
    }
}

// A file of records over more than one block of the reader.
TEST(IntelHexImage, ReadsAFileLargerThanABlock)
{
    // 448 KiB is 14336 records of 32 bytes. At 77 characters each with the CR LF, that is about
    // 1.1 million characters of text.
    const Bytes image = RandomBytes(448 * 1024, 43);
    std::string text;
    std::vector<Piece> expected;
    for (std::size_t at = 0; at < image.size(); at += 32) {
        // A data record holds only a 16-bit offset, so each 64 KiB needs a new base: 0x10 for the
        // first, 0x16 for the seventh and last. As 32 divides 64 KiB evenly, no record crosses
        // from one base to the next.
        if (at % 0x10000 == 0)
            text += MakeHexRecord(kLinear, 0, Word(static_cast<unsigned>(at >> 16) + 0x10)) + "\r\n";
        text += MakeHexRecord(kData, at & 0xFFFF, Slice(image, at, 32)) + "\r\n";
        expected.push_back({0x100000 + at, Slice(image, at, 32)});
    }
    text += kEndRecord + "\r\n";
    // Guards the point of the test: if the block size grew past this text, the reading would no
    // longer cross a block boundary, and the test would pass without trying it.
    ASSERT_GT(text.size(), romprep::TextLines::kBlockSize);
    const ReadOutcome outcome = Read(text);
    EXPECT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.sink.Pieces(), expected);
}

TEST(IntelHexImage, ReportsAFailingSource)
{
    const std::string one = MakeHexRecord(kData, 0x100, {0x01, 0x02}) + "\n";
    const std::string text = one + one + kEndRecord + "\n";
    CountingByteSource failing(text);
    // A line here is 15 characters and a LF, so the failure starts at offset 19, three characters
    // into the second record.
    failing.FailFrom(one.size() + 3);
    const ReadOutcome outcome = ReadFromSource(romprep::ReadIntelHexImage, failing);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, "line 2: read error");
    // The record completed before the failure still reaches the sink, so whoever uses the reader
    // can be left with part of an image along with the error.
    EXPECT_EQ(outcome.sink.Pieces().size(), 1u);
}

// Images written by the real tools from random bytes, read back: every byte
// at its address, none twice, none more. Skipped where a tool is missing.
class IntelHexToolImage : public ::testing::Test {
protected:
    // Writes `size` random bytes at `address` to a binary file, runs the
    // tool on it with the arguments (IN and OUT stand for the two files)
    // and reads the records it wrote, changed by `edit` first. The file
    // must hold `mustHold` (an address record, say).
    void Check(const std::string& tool, const std::vector<std::string>& args, std::uint64_t address,
               std::size_t size, const std::string& mustHold, std::string (*edit)(std::string) = nullptr)
    {
        // none
        const std::string path = FindHostTool(tool);
        if (path.empty())
            GTEST_SKIP() << tool << " is not installed";
        // The seed comes from the address and the size, so a failing run can be repeated with the
        // same bytes.
        const Bytes image = RandomBytes(size, static_cast<std::uint32_t>(address ^ size));
        test_support::WriteFileBytes(m_folder.File("in.bin"), std::string(image.begin(), image.end()));
        std::vector<std::string> command{path};
        for (const std::string& a : args)
            command.push_back(a == "IN" ? m_folder.File("in.bin") : a == "OUT" ? m_folder.File("out.hex") : a);
        std::string output;
        ASSERT_EQ(RunTool(command, output), 0) << output;
        std::string text = test_support::ReadFileBytes(m_folder.File("out.hex"));
        // Shows that the tool chose the kind of address record the test is about; without this a
        // change in the tool's defaults could leave that kind untried. It looks at the text before
        // `edit`, so `mustHold` is written as the tool writes it.
        EXPECT_NE(text.find(mustHold), std::string::npos) << "no " << mustHold;
        if (edit)
            text = edit(text);
        const ReadOutcome outcome = Read(text);
        ASSERT_TRUE(outcome.ok) << outcome.error;
        EXPECT_EQ(outcome.sink.Image(), ImageAt(address, image));
        // The image keeps one byte for each address, so a byte handed over twice with the same
        // value would not show in it. The total count does show it.
        EXPECT_EQ(BytesHandedOver(outcome.sink), image.size());
    }

    // GoogleTest makes a new fixture object for each test, so tests do not share in.bin and
    // out.hex.
    test_support::TempFolder m_folder;
};

// Below 1 MiB objcopy writes segment addresses and a start segment address.
TEST_F(IntelHexToolImage, ObjcopySegmentAddresses)
{
    // Starts 16 bytes below 0x20000 and ends at 0x50D2F, so the file must change its segment
    // several times while staying below 1 MiB.
    Check("objcopy", {"-I", "binary", "-O", "ihex", "--change-addresses", "0x1FFF0", "IN", "OUT"}, 0x1FFF0, 200000,
          ":02000002");
}

// Higher it writes linear addresses and a start linear address.
TEST_F(IntelHexToolImage, ObjcopyLinearAddresses)
{
    // The data crosses 0x10000000, where the upper half of the address goes from 0x0FFF to 0x1000
    // and both of its bytes change.
    Check("objcopy", {"-I", "binary", "-O", "ihex", "--change-addresses", "0x0FFF8000", "IN", "OUT"}, 0x0FFF8000,
          200000, ":02000004");
}

TEST_F(IntelHexToolImage, ObjcopyInLowerCaseWithLfEnds)
{
    // A lambda without captures converts to the plain function pointer that Check takes. Dropping
    // every CR leaves bare LF ends.
    Check("objcopy", {"-I", "binary", "-O", "ihex", "--change-addresses", "0x2345678", "IN", "OUT"}, 0x2345678,
          70000, ":02000004", [](std::string text) {
              std::erase(text, '\r');
              return LowerCase(text);
          });
}

TEST_F(IntelHexToolImage, SrecCatSegmentAddresses)
{
    // Starts 8 bytes below 0x30000, so the first change of base comes almost at once.
    Check("srec_cat", {"IN", "-binary", "-offset", "0x2FFF8", "-o", "OUT", "-intel", "--address-length=3"}, 0x2FFF8,
          200000, ":02000002");
}

TEST_F(IntelHexToolImage, SrecCatLinearAddressesAndLongRecords)
{
    // The start address is not a multiple of 16, and the data crosses 0x12350000, so the long
    // records also have to meet a change of base.
    Check("srec_cat",
          {"IN", "-binary", "-offset", "0x12345678", "-o", "OUT", "-intel", "--address-length=4", "--line-length=100"},
          0x12345678, 100000, ":02000004");
}

// Two files of objcopy joined into one: the second, which has no address
// record of its own, lies at its addresses and not at the first one's base.
TEST_F(IntelHexToolImage, TwoObjcopyFilesJoined)
{
    const std::string path = FindHostTool("objcopy");
    if (path.empty())
        GTEST_SKIP() << "objcopy is not installed";
    const Bytes first = RandomBytes(3000, 53);
    const Bytes second = RandomBytes(5000, 54);
    std::string joined;
    // Both rounds use the same two files, so each output is added to `joined` before the next
    // round overwrites it.
    for (const auto& [bytes, address] : {std::pair{first, "0x234560"}, std::pair{second, "0x100"}}) {
        test_support::WriteFileBytes(m_folder.File("in.bin"), std::string(bytes.begin(), bytes.end()));
        std::string output;
        ASSERT_EQ(RunTool({path, "-I", "binary", "-O", "ihex", "--change-addresses", address, m_folder.File("in.bin"),
                           m_folder.File("out.hex")},
                          output),
                  0)
            << output;
        joined += test_support::ReadFileBytes(m_folder.File("out.hex"));
    }
    // The test proves something only if the second file sets no linear base itself. With the first
    // file's base of 0x230000 still in force, its data would land at 0x230100 and not at 0x100.
    EXPECT_EQ(joined.find(":02000004", joined.find(":00000001FF")), std::string::npos)
        << "the second file has an address record";
    const ReadOutcome outcome = Read(joined);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    auto expected = ImageAt(0x234560, first);
    // merge moves over only addresses not yet present. The ranges 0x234560 to 0x235117 and 0x100
    // to 0x1487 do not meet, so all 8000 bytes end up in the expected image.
    expected.merge(ImageAt(0x100, second));
    EXPECT_EQ(outcome.sink.Image(), expected);
    EXPECT_EQ(BytesHandedOver(outcome.sink), first.size() + second.size());
}

} // namespace
} // namespace romprep_test
