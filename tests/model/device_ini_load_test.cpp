// The positional walk of the loader: each case is a plain INI text and the
// model it must give, written out by hand in the readable description form.

#include "ini_test_support.h"
#include "model/device_description.h"
#include "model/device_info.h"
#include "model/device_ini.h"
#include "model/model_cursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ini_test::WriteIni;
using test_support::TempFolder;

// Tests the loader, which finds each value by its line position after the marker and pays no
// attention to key names. A case is a plain INI text that is scrambled into a file and loaded into
// the globals g_deviceInfo and g_bNonSequentialData; the result is then described as text and
// compared whole. Counts in the file decide how many positions a list takes, so one line too many
// or too few moves everything behind it. Further tests look into the model directly, for counts
// far greater than the file, and load with another mask.
std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// Pairs an INI text with the whole model it must give. Comparing the whole model makes a value
// read one position off visible, wherever it lands.
struct LoadCase {
    const char* name;
    // The text before scrambling, with its own line ends, so a case can hold blank lines, overlong
    // lines or a last line without an LF.
    std::string plain;
    std::string model; // the model as DescribeDeviceInfo writes it
};

// Positions count from the marker line as 0, which puts Model at 3, Inputs at 7, the first path at
// 8 and its section count at 9. Positions 1, 2 and 6 and the line after Packed are passed over but
// must be there. Keys such as Start, Path and N occur more than once, which does no harm as only
// the place counts.
const std::string kFullIni = Lines({
    "[VERSION]", "[ZKV PASSWORD]", "a=not read", "b=not read",
    "Model=DEV 1", "OptVer=1.20", "SegVer=2.0", "c=not read",
    "Inputs=1",
    "Path=C:\\in\\rom.s", "Sections=1",
    "Start=*ROM", "End=*END", "Kind=1", "Comment=ROMDATA rev 2", "Size=8000", "Start=1000",
    "Options=1", "N=3", "Min=1", "Max=4", "Count=2", "Opt=1",
    "First=0", "Last=31", "Area=3",
    "Ranges=1", "Low=0000", "High=001f",
    "S=1", "C=0", "P=1", "N=0", "M=1",
    "Packed=C:\\out\\dev.pa0", "skip=C:\\never\\read.pa9",
    "Outputs=1",
    "Path=C:\\out\\rom.s", "Sections=1",
    "Start=*ROM", "End=*END", "Kind=1", "Comment=ROMDATA",
    "Unpack=C:\\out\\dev.pa0", "NonSeq=1"});

// The lines marked as not read leave no trace here. Size and Start are read as hex without a
// prefix, so 8000 becomes 0x00008000, while Kind and the option values are decimal.
const std::string kFullModel =
    "model_name=DEV 1\n"
    "option_version=1.20\n"
    "segment_version=2.0\n"
    "input[0].path=C:\\in\\rom.s\n"
    "input[0].section[0].start_line=*ROM\n"
    "input[0].section[0].end_line=*END\n"
    "input[0].section[0].kind=1\n"
    "input[0].section[0].comment=ROMDATA rev 2\n"
    "input[0].section[0].rom_size=0x00008000\n"
    "input[0].section[0].rom_start=0x00001000\n"
    "input[0].section[0].option[0].number=3\n"
    "input[0].section[0].option[0].min_select=1\n"
    "input[0].section[0].option[0].max_select=4\n"
    "input[0].section[0].option[0].max_count=2\n"
    "input[0].section[0].option[0].optional=1\n"
    "input[0].section[0].first_segment=0\n"
    "input[0].section[0].last_segment=31\n"
    "input[0].section[0].last_area=3\n"
    "input[0].section[0].range[0]=0x0000-0x001F\n"
    "input[0].section[0].allow_s=1\n"
    "input[0].section[0].allow_c=0\n"
    "input[0].section[0].allow_p=1\n"
    "input[0].section[0].allow_n=0\n"
    "input[0].section[0].allow_m=1\n"
    "packed_file=C:\\out\\dev.pa0\n"
    "output[0].path=C:\\out\\rom.s\n"
    "output[0].section[0].start_line=*ROM\n"
    "output[0].section[0].end_line=*END\n"
    "output[0].section[0].kind=1\n"
    "output[0].section[0].comment=ROMDATA\n"
    "unpack_source=C:\\out\\dev.pa0\n"
    "non_sequential=1\n";

// One input section whose values are all given by the lines between
// "Sections=1" and "Packed=p.pa0".
std::string OneSectionIni(const std::vector<std::string>& section)
{
    // The marker is position 0, so these lines put the section count at 9 and the first line of
    // the given section at 10.
    std::vector<std::string> lines = {"[VERSION]", "[ZKV PASSWORD]", "a=", "b=", "Model=M",
                                      "O=", "S=", "c=", "Inputs=1", "Path=f", "Sections=1"};
    lines.insert(lines.end(), section.begin(), section.end());
    // The section must bring exactly as many lines as its own counts ask for. One more or less
    // would put p.pa0 and u.pa0 in the wrong places, and kSectionTail would no longer match.
    for (const char* tail : {"Packed=p.pa0", "skip=", "Outputs=0", "Unpack=u.pa0", "NonSeq=0"})
        lines.emplace_back(tail);
    return Lines(lines);
}

// The values that the head of OneSectionIni gives. The unnamed lines a, b and c do not appear, and
// neither do the counts, which show only in the number of records.
const std::string kSectionHead = "model_name=M\noption_version=\nsegment_version=\ninput[0].path=f\n";
// With Outputs=0 there is no output line between packed_file and unpack_source.
const std::string kSectionTail = "packed_file=p.pa0\nunpack_source=u.pa0\nnon_sequential=0\n";
// What three empty values give: a number without digits reads as 0. kNoFlags is the same for the
// five flags.
const std::string kNoLimits =
    "input[0].section[0].first_segment=0\n"
    "input[0].section[0].last_segment=0\n"
    "input[0].section[0].last_area=0\n";
const std::string kNoFlags =
    "input[0].section[0].allow_s=0\n"
    "input[0].section[0].allow_c=0\n"
    "input[0].section[0].allow_p=0\n"
    "input[0].section[0].allow_n=0\n"
    "input[0].section[0].allow_m=0\n";

// Decimal values are first held within the int range, then cut to 16 bits: 65537 gives 1, -1 gives
// 65535, 99999999999 becomes 0x7FFFFFFF and gives 65535, and -99999999999 becomes 0x80000000 and
// gives 0. In the capped case Inputs is at position 7 of ten lines, so two lines follow and 2 + 1
// = 3 files result. In the long-line cases "Model=" and 1994 letters make 2000 bytes; an LF then
// left over is an empty line and takes no position, while other text does.
const LoadCase kLoadCases[] = {
    {"every position of the layout", kFullIni, kFullModel},

    {"[VERSION] after the marker takes a position",
     Lines({"[ZKV PASSWORD]", "[VERSION]", "a=1", "Model=SHIFTED", "O=1.0", "S=2.0", "c=",
            "Inputs=0", "Packed=p.pa0", "skip=", "Outputs=0", "Unpack=u.pa0", "NonSeq=1"}),
     "model_name=SHIFTED\noption_version=1.0\nsegment_version=2.0\npacked_file=p.pa0\n"
     "unpack_source=u.pa0\nnon_sequential=1\n"},

    {"blank-only lines count, empty lines do not",
     "[VERSION]\n\n[ZKV PASSWORD]\n   \n\t\nModel=BLANKS\n\n\nO=1.1\n",
     "model_name=BLANKS\noption_version=1.1\nsegment_version=\npacked_file=\n"
     "unpack_source=\nnon_sequential=0\n"},

    {"values with equals signs, lines without a value",
     Lines({"[VERSION]", "[ZKV PASSWORD]", "a", "b", "Model=A=B=C", "==Opt=1.0", "SegVer=",
            "c", "Inputs", "=packed.pa0", "skip", "Outputs=", "Unpack= spaced value ",
            "NonSeq=   7xyz"}),
     "model_name=A=B=C\noption_version=1.0\nsegment_version=\npacked_file=\n"
     "unpack_source= spaced value \nnon_sequential=7\n"},

    {"counts of -1 or letters give empty lists and the positions run on",
     OneSectionIni({"Start=*S", "End=*E", "Kind=3", "Comment=NONE", "Size=0", "Start=0",
                    "Options=-1", "First=1", "Last=2", "Area=0", "Ranges=z", "S=1", "C=1",
                    "P=0", "N=0", "M=0"}),
     kSectionHead +
         "input[0].section[0].start_line=*S\n"
         "input[0].section[0].end_line=*E\n"
         "input[0].section[0].kind=3\n"
         "input[0].section[0].comment=NONE\n"
         "input[0].section[0].rom_size=0x00000000\n"
         "input[0].section[0].rom_start=0x00000000\n"
         "input[0].section[0].first_segment=1\n"
         "input[0].section[0].last_segment=2\n"
         "input[0].section[0].last_area=0\n"
         "input[0].section[0].allow_s=1\n"
         "input[0].section[0].allow_c=1\n"
         "input[0].section[0].allow_p=0\n"
         "input[0].section[0].allow_n=0\n"
         "input[0].section[0].allow_m=0\n" +
         kSectionTail},

    {"file and output counts of -1 or letters",
     Lines({"[VERSION]", "[ZKV PASSWORD]", "a=", "b=", "Model=M", "O=", "S=", "c=",
            "Inputs=-1", "Packed=p.pa0", "skip=", "Outputs=abc", "Unpack=u.pa0", "NonSeq=1"}),
     "model_name=M\noption_version=\nsegment_version=\npacked_file=p.pa0\n"
     "unpack_source=u.pa0\nnon_sequential=1\n"},

    {"decimal values: sign, blanks, trailing text, 16-bit truncation",
     OneSectionIni({"Start=", "End=", "Kind=65537", "Comment=", "Size=", "Start=",
                    "Options=1", "N= 7", "Min=+3x", "Max=-1", "Count=99999999999",
                    "Opt=-99999999999", "First=65535", "Last=65536", "Area=\t12abc",
                    "Ranges=0", "S=x1", "C=1.9", "P=", "N=-0", "M=01"}),
     kSectionHead +
         "input[0].section[0].start_line=\n"
         "input[0].section[0].end_line=\n"
         "input[0].section[0].kind=1\n"
         "input[0].section[0].comment=\n"
         "input[0].section[0].rom_size=0x00000000\n"
         "input[0].section[0].rom_start=0x00000000\n"
         "input[0].section[0].option[0].number=7\n"
         "input[0].section[0].option[0].min_select=3\n"
         "input[0].section[0].option[0].max_select=65535\n"
         "input[0].section[0].option[0].max_count=65535\n"
         "input[0].section[0].option[0].optional=0\n"
         "input[0].section[0].first_segment=65535\n"
         "input[0].section[0].last_segment=0\n"
         "input[0].section[0].last_area=12\n"
         "input[0].section[0].allow_s=0\n"
         "input[0].section[0].allow_c=1\n"
         "input[0].section[0].allow_p=0\n"
         "input[0].section[0].allow_n=0\n"
         "input[0].section[0].allow_m=1\n" +
         kSectionTail},

    {"hex values keep their last digits, either case",
     OneSectionIni({"Start=", "End=", "Kind=1", "Comment=", "Size=abcd", "Start=123456789",
                    "Options=0", "First=", "Last=", "Area=", "Ranges=2", "Low=12345",
                    "High=", "Low=fF", "High=7fff", "S=", "C=", "P=", "N=", "M="}),
     kSectionHead +
         "input[0].section[0].start_line=\n"
         "input[0].section[0].end_line=\n"
         "input[0].section[0].kind=1\n"
         "input[0].section[0].comment=\n"
         "input[0].section[0].rom_size=0x0000ABCD\n"
         "input[0].section[0].rom_start=0x23456789\n" +
         kNoLimits +
         "input[0].section[0].range[0]=0x2345-0x0000\n"
         "input[0].section[0].range[1]=0x00FF-0x7FFF\n" +
         kNoFlags + kSectionTail},

    {"an INI that ends early",
     Lines({"[VERSION]", "[ZKV PASSWORD]", "a=", "b=", "Model=ONLY"}),
     "model_name=ONLY\noption_version=\nsegment_version=\npacked_file=\n"
     "unpack_source=\nnon_sequential=0\n"},

    {"a huge count is capped at the lines after it plus one",
     Lines({"[VERSION]", "[ZKV PASSWORD]", "a=", "b=", "Model=X", "O=", "S=", "c=",
            "Inputs=99999999", "Path=one", "Sections=0"}),
     "model_name=X\noption_version=\nsegment_version=\n"
     "input[0].path=one\ninput[1].path=\ninput[2].path=\n"
     "packed_file=\nunpack_source=\nnon_sequential=0\n"},

    {"a last line without a line end counts",
     "[VERSION]\n[ZKV PASSWORD]\na=\nb=\nModel=M\nO=\nS=\nc=\nInputs=0\nPacked=p\nskip=\n"
     "Outputs=0\nUnpack=u\nNonSeq=1",
     "model_name=M\noption_version=\nsegment_version=\npacked_file=p\nunpack_source=u\n"
     "non_sequential=1\n"},

    {"a line of 2000 bytes and then its LF",
     "[VERSION]\n[ZKV PASSWORD]\na=\nb=\nModel=" + std::string(1994, 'y') + "\nO=2.0\n",
     "model_name=" + std::string(1994, 'y') +
         "\noption_version=2.0\nsegment_version=\npacked_file=\nunpack_source=\n"
         "non_sequential=0\n"},

    {"the rest of a longer line is the next line",
     "[VERSION]\n[ZKV PASSWORD]\na=\nb=\nModel=" + std::string(1994, 'x') +
         "Ver=1.5\nS=3.0\n",
     "model_name=" + std::string(1994, 'x') +
         "\noption_version=1.5\nsegment_version=3.0\npacked_file=\nunpack_source=\n"
         "non_sequential=0\n"},
};

TEST(LoadDeviceIni, BuildsTheModelPositionByPosition)
{
    ModelCursor cursor;
    TempFolder folder;
    for (const LoadCase& c : kLoadCases) {
        const std::string path = WriteIni(folder, "dev.ini", c.plain);
        ASSERT_EQ(LoadDeviceIni(path, cursor), 1) << c.name;
        EXPECT_EQ(DescribeDeviceInfo(g_deviceInfo, g_deviceInfo.m_bNonSequentialData), c.model) << c.name;
    }
}

TEST(LoadDeviceIni, CountsAreCappedAtEveryLevel)
{
    ModelCursor cursor;
    // 200 lines from the marker on, every one a count of 99999999. The input
    // count (position 7) gives 200 - 8 + 1 = 193 files. File 0 has its path
    // at 8 and its section count at 9: 200 - 10 + 1 = 191 sections. Section
    // 0 takes positions 10 to 15 and its option count at 16 gives
    // 200 - 17 + 1 = 184 options of five positions each from 17 on, which
    // runs past the last line: every later count reads as 0.
    std::string plain = "[VERSION]\n[ZKV PASSWORD]\n";
    for (int i = 1; i < 200; ++i)
        plain += "n=99999999\n";
    TempFolder folder;
    ASSERT_EQ(LoadDeviceIni(WriteIni(folder, "huge.ini", plain), cursor), 1);

    const std::uint16_t low16 = 0xE0FF; // 99999999 = 0x05F5E0FF
    ASSERT_EQ(g_deviceInfo.m_aInputFiles.size(), 193u);
    const CInputFile& file0 = *g_deviceInfo.m_aInputFiles[0];
    ASSERT_EQ(file0.m_aSections.size(), 191u);
    const CInputSection& s0 = *file0.m_aSections[0];
    EXPECT_EQ(s0.m_nKind, low16);
    EXPECT_EQ(s0.m_dwRomSize, 0x99999999u); // hex, last eight digits
    ASSERT_EQ(s0.m_aOptions.size(), 184u);
    // Option 36 starts at position 17 + 180 = 197: number, min and max lie
    // on the last three lines, its count at 200 is beyond the end.
    EXPECT_EQ(s0.m_aOptions[36]->m_wMaxSelect, low16);
    EXPECT_EQ(s0.m_aOptions[36]->m_wMaxCount, 0);
    EXPECT_EQ(s0.m_aOptions[37]->m_wNumber, 0);
    EXPECT_TRUE(file0.m_aSections[1]->m_aOptions.empty());
    EXPECT_TRUE(g_deviceInfo.m_aInputFiles[1]->m_aSections.empty());
    EXPECT_TRUE(g_deviceInfo.m_aOutputFiles.empty());
    EXPECT_EQ(g_deviceInfo.m_bNonSequentialData, 0);
}

TEST(LoadDeviceIni, TheGreatestCountOnTheLastLineMakesOneRecord)
{
    ModelCursor cursor;
    TempFolder folder;
    const std::string plain = Lines({"[VERSION]", "[ZKV PASSWORD]", "a=", "b=", "Model=M", "O=",
                                     "S=", "c=", "Inputs=2147483647"});
    ASSERT_EQ(LoadDeviceIni(WriteIni(folder, "dev.ini", plain), cursor), 1);
    ASSERT_EQ(g_deviceInfo.m_aInputFiles.size(), 1u);
    EXPECT_EQ(g_deviceInfo.m_aInputFiles[0]->m_strPath, "");
    EXPECT_TRUE(g_deviceInfo.m_aInputFiles[0]->m_aSections.empty());
}

TEST(LoadDeviceIni, TheMaskOverloadReadsFilesOfAnotherMask)
{
    ModelCursor cursor;
    TempFolder folder;
    const unsigned char other = static_cast<unsigned char>(ini_test::kBuildMask ^ 0x3C);
    const std::string path = WriteIni(folder, "other.ini", kFullIni, other);
    EXPECT_EQ(LoadDeviceIni(path, cursor), 0);
    ASSERT_EQ(LoadDeviceIni(path, other, cursor), 1);
    EXPECT_EQ(DescribeDeviceInfo(g_deviceInfo, g_deviceInfo.m_bNonSequentialData), kFullModel);
}

} // namespace
