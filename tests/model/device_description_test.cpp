// The readable description: its exact form, what the reader rejects, and
// that a description built into an INI file loads back to itself.

#include "ini_test_support.h"
#include "model/device_description.h"
#include "model/device_info.h"
#include "model/device_ini.h"
#include "model/model_cursor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using test_support::TempFolder;

std::unique_ptr<CInputSection> Section(std::uint16_t kind)
{
    auto s = std::make_unique<CInputSection>();
    s->m_nKind = kind;
    return s;
}

TEST(DescribeDeviceInfo, WritesEveryFieldWithItsFullPrefix)
{
    CDeviceInfo info;
    info.m_strModelName = "AB 12";
    auto file = std::make_unique<CInputFile>();
    file->m_strPath = "x.s";
    auto rom = Section(1);
    rom->m_dwRomSize = 0xDEADBEEF;
    rom->m_dwRomStart = 0x10;
    file->m_aSections.push_back(std::move(rom));
    auto seg = Section(3);
    for (std::uint16_t n : {5, 6}) {
        auto o = std::make_unique<COptionDef>();
        o->m_wNumber = n;
        o->m_wMaxSelect = static_cast<std::uint16_t>(n * 10);
        seg->m_aOptions.push_back(std::move(o));
    }
    seg->m_wLastSegment = 65535;
    seg->m_awAddrLow = {0x00AB, 0xC000};
    seg->m_awAddrHigh = {0x00CD, 0xFFFF};
    seg->m_wAllowM = 1;
    file->m_aSections.push_back(std::move(seg));
    info.m_aInputFiles.push_back(std::move(file));
    info.m_aInputFiles.push_back(std::make_unique<CInputFile>());
    auto out = std::make_unique<COutputFile>();
    out->m_aSections.push_back(std::make_unique<COutputSection>());
    out->m_aSections.push_back(std::make_unique<COutputSection>());
    out->m_aSections[1]->m_nKind = 4;
    out->m_aSections[1]->m_strComment = "a = b";
    info.m_aOutputFiles.push_back(std::move(out));

    const std::string p = "input[0].section[";
    const std::string expected =
        "model_name=AB 12\noption_version=\nsegment_version=\n"
        "input[0].path=x.s\n" +
        p + "0].start_line=\n" + p + "0].end_line=\n" + p + "0].kind=1\n" + p + "0].comment=\n" +
        p + "0].rom_size=0xDEADBEEF\n" + p + "0].rom_start=0x00000010\n" +
        p + "0].first_segment=0\n" + p + "0].last_segment=0\n" + p + "0].last_area=0\n" +
        p + "0].allow_s=0\n" + p + "0].allow_c=0\n" + p + "0].allow_p=0\n" + p +
        "0].allow_n=0\n" + p + "0].allow_m=0\n" +
        p + "1].start_line=\n" + p + "1].end_line=\n" + p + "1].kind=3\n" + p + "1].comment=\n" +
        p + "1].rom_size=0x00000000\n" + p + "1].rom_start=0x00000000\n" +
        p + "1].option[0].number=5\n" + p + "1].option[0].min_select=0\n" +
        p + "1].option[0].max_select=50\n" + p + "1].option[0].max_count=0\n" +
        p + "1].option[0].optional=0\n" +
        p + "1].option[1].number=6\n" + p + "1].option[1].min_select=0\n" +
        p + "1].option[1].max_select=60\n" + p + "1].option[1].max_count=0\n" +
        p + "1].option[1].optional=0\n" +
        p + "1].first_segment=0\n" + p + "1].last_segment=65535\n" + p + "1].last_area=0\n" +
        p + "1].range[0]=0x00AB-0x00CD\n" + p + "1].range[1]=0xC000-0xFFFF\n" +
        p + "1].allow_s=0\n" + p + "1].allow_c=0\n" + p + "1].allow_p=0\n" + p +
        "1].allow_n=0\n" + p + "1].allow_m=1\n" +
        "input[1].path=\n"
        "packed_file=\n"
        "output[0].path=\n"
        "output[0].section[0].start_line=\noutput[0].section[0].end_line=\n"
        "output[0].section[0].kind=0\noutput[0].section[0].comment=\n"
        "output[0].section[1].start_line=\noutput[0].section[1].end_line=\n"
        "output[0].section[1].kind=4\noutput[0].section[1].comment=a = b\n"
        "unpack_source=\n"
        "non_sequential=-3\n";
    EXPECT_EQ(DescribeDeviceInfo(info, -3), expected);
}

// A valid description; the error cases below change one of its lines.
const std::vector<std::string> kBase = {
    "model_name=M",                                  // 1
    "option_version=1",                              // 2
    "segment_version=2",                             // 3
    "input[0].path=a.s",                             // 4
    "input[0].section[0].start_line=*S",             // 5
    "input[0].section[0].end_line=*E",               // 6
    "input[0].section[0].kind=1",                    // 7
    "input[0].section[0].comment=C",                 // 8
    "input[0].section[0].rom_size=0x00001000",       // 9
    "input[0].section[0].rom_start=0x00000000",      // 10
    "input[0].section[0].option[0].number=1",        // 11
    "input[0].section[0].option[0].min_select=1",    // 12
    "input[0].section[0].option[0].max_select=2",    // 13
    "input[0].section[0].option[0].max_count=1",     // 14
    "input[0].section[0].option[0].optional=0",      // 15
    "input[0].section[0].first_segment=0",           // 16
    "input[0].section[0].last_segment=3",            // 17
    "input[0].section[0].last_area=1",               // 18
    "input[0].section[0].range[0]=0x0000-0x001F",    // 19
    "input[0].section[0].allow_s=1",                 // 20
    "input[0].section[0].allow_c=0",                 // 21
    "input[0].section[0].allow_p=0",                 // 22
    "input[0].section[0].allow_n=0",                 // 23
    "input[0].section[0].allow_m=0",                 // 24
    "packed_file=p.pa0",                             // 25
    "output[0].path=a.s",                            // 26
    "output[0].section[0].start_line=*S",            // 27
    "output[0].section[0].end_line=*E",              // 28
    "output[0].section[0].kind=1",                   // 29
    "output[0].section[0].comment=C",                // 30
    "unpack_source=p.pa0",                           // 31
    "non_sequential=0",                              // 32
};

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The base with line n (1-based) replaced.
std::string With(std::size_t n, const std::string& line)
{
    // Works on a copy, so kBase stays valid for the other cases. The number n must lie between 1
    // and 32, because the index below is not checked.
    std::vector<std::string> lines = kBase;
    lines[n - 1] = line;
    return Joined(lines);
}

std::string FirstLines(std::size_t n)
{
    return Joined(std::vector<std::string>(kBase.begin(), kBase.begin() + static_cast<long>(n)));
}

// One rejected text with the exact position and wording of the error it must give.
struct ErrorCase {
    std::string text;
    // Counted from 1. When the text ends too early it is the line that would have come next, so 31
    // lines give 32 and an empty text gives 1.
    std::size_t line;
    std::string message;
};

// This and kInt are completed by the quoted key in each case. Both, like kBase, must stay defined
// above kErrors, since objects at namespace scope in one file are initialized in the order of
// their definitions.
const std::string kWord = "expected a decimal number from 0 to 65535 for ";
const std::string kInt = "expected a decimal number from -2147483648 to 2147483647 for ";

// Numbers are accepted in one spelling only: 01, -0, +1, a leading blank, short hex and lower-case
// hex are all refused, which keeps a parsed text equal to the one written from it. Where a list
// may go on or end, the message names each key allowed there. After section 0 of input 0 these are
// section[1].start_line, input[1].path and packed_file. List numbers must follow without a gap, so
// option[2] right after option[0] is an error.
const ErrorCase kErrors[] = {
    {With(7, "input[0].section[0].knd=1"), 7, "expected key 'input[0].section[0].kind'"},
    {With(7, "input[0].section[0].kind"), 7, "expected key 'input[0].section[0].kind'"},
    {With(7, "input[0].section[0].kind=x"), 7, kWord + "'input[0].section[0].kind'"},
    {With(7, "input[0].section[0].kind=65536"), 7, kWord + "'input[0].section[0].kind'"},
    {With(7, "input[0].section[0].kind=01"), 7, kWord + "'input[0].section[0].kind'"},
    {With(7, "input[0].section[0].kind=-1"), 7, kWord + "'input[0].section[0].kind'"},
    {With(7, "input[0].section[0].kind="), 7, kWord + "'input[0].section[0].kind'"},
    {With(14, "input[0].section[0].option[0].max_count= 1"), 14,
     kWord + "'input[0].section[0].option[0].max_count'"},
    {With(9, "input[0].section[0].rom_size=0x1000"), 9,
     "expected 0x and eight upper-case hex digits for 'input[0].section[0].rom_size'"},
    {With(9, "input[0].section[0].rom_size=0x0000abcd"), 9,
     "expected 0x and eight upper-case hex digits for 'input[0].section[0].rom_size'"},
    {With(10, "input[0].section[0].rom_start=00000000"), 10,
     "expected 0x and eight upper-case hex digits for 'input[0].section[0].rom_start'"},
    {With(19, "input[0].section[0].range[0]=0x0000-0x1F"), 19,
     "expected 0xLLLL-0xHHHH (upper-case hex digits) for 'input[0].section[0].range[0]'"},
    {With(19, "input[0].section[0].range[0]=0x0000"), 19,
     "expected 0xLLLL-0xHHHH (upper-case hex digits) for 'input[0].section[0].range[0]'"},
    {With(16, "input[0].section[0].option[2].number=1"), 16,
     "expected key 'input[0].section[0].option[1].number' or 'input[0].section[0].first_segment'"},
    {With(20, "input[0].section[0].range[5]=0x0000-0x0001"), 20,
     "expected key 'input[0].section[0].range[1]' or 'input[0].section[0].allow_s'"},
    {With(25, "input[2].path=x"), 25,
     "expected key 'input[0].section[1].start_line' or 'input[1].path' or 'packed_file'"},
    {With(31, "unpack=p.pa0"), 31,
     "expected key 'output[0].section[1].start_line' or 'output[1].path' or 'unpack_source'"},
    {With(32, "non_sequential=+1"), 32, kInt + "'non_sequential'"},
    {With(32, "non_sequential=-0"), 32, kInt + "'non_sequential'"},
    {With(32, "non_sequential=2147483648"), 32, kInt + "'non_sequential'"},
    {Joined(kBase) + "x=1\n", 33, "unexpected line after 'non_sequential'"},
    {Joined(kBase) + "\n", 33, "unexpected line after 'non_sequential'"},
    {FirstLines(10), 11,
     "unexpected end of file, expected key 'input[0].section[0].option[0].number' or "
     "'input[0].section[0].first_segment'"},
    {FirstLines(31), 32, "unexpected end of file, expected key 'non_sequential'"},
    {"", 1, "unexpected end of file, expected key 'model_name'"},
    {With(1, "model_name=" + std::string(DESCRIPTION_TEXT_MAX + 1, 'n')), 1,
     "value of 'model_name' is longer than 1980 characters"},
};

TEST(ParseDeviceDescription, NamesTheLineAndTheFault)
{
    for (const ErrorCase& c : kErrors) {
        // The results are new objects in each round, so nothing a rejected text leaves in them can
        // reach the next case.
        CDeviceInfo info;
        int bNonSequential = 0;
        CDescriptionError error;
        EXPECT_EQ(ParseDeviceDescription(c.text, info, bNonSequential, error), 0) << c.message;
        EXPECT_EQ(error.m_nLine, c.line) << c.message;
        EXPECT_EQ(error.m_strMessage, c.message);
    }
}

TEST(ParseDeviceDescription, AcceptsALastLineWithoutLineEndAndTheIntLimits)
{
    // The lower limit is the harder one: its digits, 2147483648, are one more than an int can hold
    // as a positive number.
    for (const char* flag : {"non_sequential=-2147483648", "non_sequential=2147483647"}) {
        std::string text = With(32, flag);
        text.pop_back();
        CDeviceInfo info;
        int bNonSequential = 0;
        CDescriptionError error;
        ASSERT_EQ(ParseDeviceDescription(text, info, bNonSequential, error), 1) << error.m_strMessage;
        EXPECT_EQ(DescribeDeviceInfo(info, bNonSequential), text + "\n");
    }
}

// Builds a description into a scrambled INI file and loads it back.
std::string RoundTrip(const std::string& description, std::string& problem)
{
    ModelCursor cursor;
    CDeviceInfo info;
    int bNonSequential = 0;
    CDescriptionError error;
    if (!ParseDeviceDescription(description, info, bNonSequential, error)) {
        problem = std::to_string(error.m_nLine) + ": " + error.m_strMessage;
        return std::string();
    }
    const std::string plain = FormatDeviceIni(info, bNonSequential);
    if (plain.rfind("[VERSION]\n", 0) != 0 || plain.find('\r') != std::string::npos)
        problem = "the INI text does not begin with [VERSION] or holds a CR";
    TempFolder folder;
    if (!LoadDeviceIni(ini_test::WriteIni(folder, "built.ini", plain), cursor)) {
        problem = "the built INI does not load";
        return std::string();
    }
    return DescribeDeviceInfo(g_deviceInfo, g_deviceInfo.m_bNonSequentialData);
}

TEST(FormatDeviceIni, FixtureDescriptionsLoadBackToThemselves)
{
    for (const char* name : {"empty.desc", "order_of_three.desc", "odd_values.desc"}) {
        const std::string text =
            test_support::ReadFileBytes(std::string(RAVELIST_TEST_DATA) + "/fixtures/" + name);
        // Must end the test at once: RoundTrip returns an empty string on failure, which would
        // compare equal to an empty fixture.
        ASSERT_FALSE(text.empty()) << name;
        std::string problem;
        EXPECT_EQ(RoundTrip(text, problem), text) << name;
        EXPECT_EQ(problem, "") << name;
    }
}

// The INI reader takes at most 2000 bytes as one line. With a value of 1980 characters, 20 bytes
// remain for what stands before it. If the line grew longer, its rest would be read as a line of
// its own and shift the position of each value after it.
TEST(FormatDeviceIni, TheLongestTextValueStillFitsOneLine)
{
    std::string problem;
    const std::string text =
        With(1, "model_name=" + std::string(DESCRIPTION_TEXT_MAX, 'w')) + "";
    EXPECT_EQ(RoundTrip(text, problem), text);
    EXPECT_EQ(problem, "");
}

// The description that grows most into INI lines, one input file without
// sections after the other ("InputFile=" and "Sections=0" for each), as
// large as a description may be: its INI file is within the loader's bounds.
TEST(FormatDeviceIni, TheLargestDescriptionBuildsALoadableFile)
{
    const std::string head = "model_name=M\noption_version=\nsegment_version=\n";
    const std::string tail = "packed_file=\nunpack_source=\nnon_sequential=0\n";
    std::string text = head;
    for (std::size_t i = 0;; ++i) {
        const std::string line = "input[" + std::to_string(i) + "].path=\n";
        if (text.size() + line.size() + tail.size() > DESCRIPTION_FILE_MAX)
            break;
        text += line;
    }
    text += tail;
    ASSERT_GT(text.size(), DESCRIPTION_FILE_MAX - 32);
    std::string problem;
    EXPECT_EQ(RoundTrip(text, problem), text);
    EXPECT_EQ(problem, "");
}

// A model of 6000 input files: a description of some hundred KiB.
CDeviceInfo& ManyFiles(CDeviceInfo& info)
{
    info.m_strModelName = "MANY";
    for (int i = 0; i < 6000; ++i) {
        auto file = std::make_unique<CInputFile>();
        file->m_strPath = "file" + std::to_string(i) + ".s";
        file->m_aSections.push_back(Section(KIND_MOTOROLA_S));
        info.m_aInputFiles.push_back(std::move(file));
    }
    return info;
}

TEST(DescribeDeviceInfo, InPiecesGivesTheSameText)
{
    CDeviceInfo info;
    const std::string whole = DescribeDeviceInfo(ManyFiles(info), 1);
    std::string joined;
    std::size_t nPieces = 0;
    EXPECT_EQ(DescribeDeviceInfo(info, 1, [&](const std::string& piece) {
                  joined += piece;
                  ++nPieces;
                  return true;
              }),
              1);
    EXPECT_EQ(joined, whole);
    // In pieces of some KiB, each of whole lines.
    EXPECT_GT(nPieces, 3u);
    EXPECT_LT(nPieces, whole.size() / 1024);
}

TEST(DescribeDeviceInfo, ASinkThatRefusesStopsTheRest)
{
    CDeviceInfo info;
    std::size_t nCalls = 0;
    EXPECT_EQ(DescribeDeviceInfo(ManyFiles(info), 0, [&](const std::string&) {
                  ++nCalls;
                  return false;
              }),
              0);
    EXPECT_EQ(nCalls, 1u);
}

} // namespace
