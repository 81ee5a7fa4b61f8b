// What may follow the last section of a data file of the golden order: a
// record of the section's kind after its end (two images joined with cat,
// or with copy /b after a DOS end-of-file mark) stops the pack with the data
// error of its kind and that record shown, and nothing is written; blank
// lines, 0x1A bytes and other text pack as before, to the golden packed file.

#include "e2e_support.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace e2e {
namespace {

const std::string kPrevious = "the previous packed file\r\n";

struct TrailingCase {
    const char* name;
    const char* file; // the golden data file that gets the tail
    std::string tail; // appended to it as it stands
    // The whole standard error stream; empty: the pack succeeds.
    std::string err;
};

void PrintTo(const TrailingCase& c, std::ostream* os) { *os << c.name; }

class DataAfterSections : public OrderTest, public ::testing::WithParamInterface<TrailingCase> {};

TEST_P(DataAfterSections, StopsOnARecordAndPacksAroundOtherText)
{
    const TrailingCase& c = GetParam();
    MakeGoldenOrder();
    WriteFileBytes(In("ORD7X1.pa0"), kPrevious);
    WriteFileBytes(In(c.file), Golden(c.file) + c.tail);

    const ProgramRun run = Ravelist({"-p", "-d", Dir(), "-s1", "M03", "-s2", "Secret#1", Ini()});
    EXPECT_EQ(TemporaryLeftovers(Dir()), std::vector<std::string>{});
    if (c.err.empty()) {
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(ReadFileBytes(In("ORD7X1.pa0")), Golden("expected.pa0"));
        return;
    }
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(ReadFileBytes(In("ORD7X1.pa0")), kPrevious);
}

const std::string kRomHeader = "S00600004844521B";
// The golden ROM image ends with its last S2 record; the pack supplies this
// end record, which a tail written after the image needs in front of it.
const std::string kEndRecord = "S804000000FB\n";
const std::string kHexRecord = ":10000000808182838485868788898A8B8C8D8E8F78";

INSTANTIATE_TEST_SUITE_P(
    Table, DataAfterSections,
    ::testing::Values(
        // The same image twice, as cat a.srec b.srec writes it: the second
        // one's header follows the first one's S8 record.
        TrailingCase{"SRecordFileTwice", "rom.s", kEndRecord + Golden("rom.s"),
                     "Hex data error : Data after the end record\n" + kRomHeader + "\n\n"},
        // copy /b a+b: the first file ends in 0x1A, the second follows.
        TrailingCase{"SRecordsAfterCtrlZ", "rom.s", "\x1A" + Golden("rom.s"),
                     "Hex data error : Data after the end record\n" + kRomHeader + "\n\n"},
        TrailingCase{"LowerCaseRecordAfterBlankLines", "rom.s", kEndRecord + "\r\n\n  \r\ns1130000000102030405060708090A0B0C0D0E0F74\r\n",
                     "Hex data error : Data after the end record\ns1130000000102030405060708090A0B0C0D0E0F74\n\n"},
        // A record glued to the 0x1A, with no line end between.
        TrailingCase{"RecordRightAfterCtrlZ", "rom.s", "\x1AS9030000FC\r\nS2080010400102030472\r\n",
                     "Hex data error : Data after the end record\nS2080010400102030472\n\n"},
        TrailingCase{"IntelHexAfterEndOfFile", "rom.hex", kHexRecord + "\r\n",
                     "Hex data error : Data after the end record\n" + kHexRecord + "\n\n"},
        TrailingCase{"IntelHexAfterCtrlZ", "rom.hex", "\x1A\x1A\r\n:00000001FF\r\n",
                     "Hex data error : Data after the end record\n:00000001FF\n\n"},
        TrailingCase{"OptionLineAfterEndMark", "option.fdc", "  opt0002 01 03\r\n",
                     "Option data error : Data after the end mark\n  opt0002 01 03\n\n"},
        TrailingCase{"OptionDocumentTwice", "option.fdc", "\x1A" + Golden("option.fdc"),
                     "Option data error : Data after the end mark\nOPT0001 01\n\n"},
        TrailingCase{"SegmentLineAfterCtrlZ", "segment.sdc", "\x1A" "3 0b0 0B1 C\n",
                     "LCD segment data error : Data after the end mark\n3 0b0 0B1 C\n\n"},
        // Nothing lost: what packs today packs the same.
        TrailingCase{"BlankLinesAndCtrlZ", "rom.s", kEndRecord + "\r\n\r\n\n\x1A\x1A", ""},
        TrailingCase{"NotesAfterTheEndRecord", "rom.s", kEndRecord + "Built 2026-12-21 by the release script\r\nSee notes.txt\r\n", ""},
        TrailingCase{"ANoteThatBeginsWithS", "rom.s", kEndRecord + "S2 board\r\nSwitch 3\r\n", ""},
        TrailingCase{"GarbageAfterCtrlZ", "rom.hex", std::string("\x1A\x00\xFF\x12garbage\r\n", 13), ""},
        TrailingCase{"CommentsAfterTheEndMark", "option.fdc", "* signed off\r\n*EOF\r\n\\\r\n", ""},
        TrailingCase{"ANoteWithNumbersAfterTheSegments", "segment.sdc", "2 sheets attached\n12 pages\n", ""}),
    [](const ::testing::TestParamInfo<TrailingCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace e2e
