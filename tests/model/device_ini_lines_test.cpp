// Reading the scrambled INI lines, the marker rules and the value splitting.

#include "model/device_ini.h"
#include "ini_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ini_test::kBuildMask;
using ini_test::WriteIni;
using test_support::TempFolder;

// Tests the reading of a scrambled INI file from the bottom up: ReadScrambledLine delivers single
// lines, ReadIniLines checks the two marker lines and collects what follows into the global
// g_aIniLines, and IniValue picks a value out of that list by index. The list outlives each test,
// so the tests fill or clear it first where old content matters.
TEST(ReadScrambledLine, EndsAtLfAfterTwoThousandBytesAndAtTheEnd)
{
    TempFolder folder;
    const std::string longRun(2001, 'c');
    const std::string path = WriteIni(folder, "lines.ini", "ab\n" + longRun + "\nlast");
    CTextInputFile file;
    ASSERT_EQ(file.Open(path, false), 1);

    // The run of 2001 bytes is one over the limit, so it comes back as 2000 bytes without an LF
    // and then "c\n". The final line has no LF and still counts as read.
    const std::vector<std::string> expected = {"ab\n", std::string(2000, 'c'), "c\n", "last"};
    std::string line;
    for (const std::string& piece : expected) {
        ASSERT_EQ(ReadScrambledLine(file, line, kBuildMask), 1);
        EXPECT_EQ(line, piece);
    }
    EXPECT_EQ(ReadScrambledLine(file, line, kBuildMask), 0);
    EXPECT_EQ(line, "");
}

TEST(ReadScrambledLine, OnlyAnUnscrambledLfEndsALine)
{
    TempFolder folder;
    // The plain byte that scrambles to a raw LF must stay inside the line.
    const char rawLf = static_cast<char>(0x0A ^ kBuildMask);
    // Scrambling is an XOR with the mask. A reader that looked for 0x0A before undoing it would
    // end this line right after the x.
    const std::string plain = std::string("x") + rawLf + "y\nz";
    const std::string path = WriteIni(folder, "lf.ini", plain);
    CTextInputFile file;
    ASSERT_EQ(file.Open(path, false), 1);
    std::string line;
    ASSERT_EQ(ReadScrambledLine(file, line, kBuildMask), 1);
    EXPECT_EQ(line, std::string("x") + rawLf + "y\n");
}

TEST(ReadIniLines, StoresCountedLinesFromTheMarkerOn)
{
    TempFolder folder;
    const std::string path = WriteIni(folder, "dev.ini",
                                      "head=1\n[VERSION]\n\nbefore=2\n[ZKV PASSWORD]\nA=1\n\n"
                                      "   \n\t\n[ZKV PASSWORD]\nB=2");
    IniLines lines;
    ASSERT_EQ(ReadIniLines(path, lines), 1);
    const std::vector<std::string> expected = {"[ZKV PASSWORD]", "A=1", "   ", "\t",
                                               "[ZKV PASSWORD]", "B=2"};
    EXPECT_EQ(lines, expected);
}

struct MarkerCase {
    const char* name;
    std::string plain;
    std::vector<std::string> storedLines; // the lines afterwards
};

// Both markers must match exactly. A missing [VERSION] makes the result 0, yet the lines from the
// other marker on are still stored.
const MarkerCase kRejected[] = {
    {"marker without version", "[ZKV PASSWORD]\nA=1\n", {"[ZKV PASSWORD]", "A=1"}},
    {"version without marker", "[VERSION]\nA=1\n", {}},
    {"CR LF line ends", "[VERSION]\r\n[ZKV PASSWORD]\r\nA=1\r\n", {}},
    {"marker with a trailing blank", "[VERSION]\n[ZKV PASSWORD] \nA=1\n", {}},
    {"version in lower case", "[version]\n[ZKV PASSWORD]\n", {"[ZKV PASSWORD]"}},
    {"empty file", "", {}},
};

TEST(ReadIniLines, RejectsFilesWithoutBothMarkerLines)
{
    TempFolder folder;
    for (const MarkerCase& c : kRejected) {
        IniLines lines = {"left over"};
        const std::string path = WriteIni(folder, "bad.ini", c.plain);
        EXPECT_EQ(ReadIniLines(path, lines), 0) << c.name;
        EXPECT_EQ(lines, c.storedLines) << c.name;
    }
}

TEST(ReadIniLines, UnscrambledTextAndAnotherMaskAreNoDeviceIni)
{
    TempFolder folder;
    const std::string plain = "[VERSION]\n[ZKV PASSWORD]\nA=1\n";
    const std::string raw = folder.File("plain.ini");
    test_support::WriteFileBytes(raw, plain);
    IniLines lines;
    EXPECT_EQ(ReadIniLines(raw, lines), kBuildMask == 0 ? 1 : 0);

    const unsigned char other = static_cast<unsigned char>(kBuildMask ^ 0x5A);
    const std::string scrambled = WriteIni(folder, "other.ini", plain, other);
    EXPECT_EQ(ReadIniLines(scrambled, lines), 0);
    EXPECT_EQ(ReadIniLines(scrambled, other, lines), 1);
}

TEST(ReadIniLines, AFileThatCannotBeOpenedChangesNothing)
{
    TempFolder folder;
    IniLines lines = {"kept"};
    EXPECT_EQ(ReadIniLines(folder.File("missing.ini"), lines), 0);
    EXPECT_EQ(ReadIniLines(folder.Path(), lines), 0); // a folder
    EXPECT_EQ(lines, std::vector<std::string>{"kept"});
}

struct ValueCase {
    const char* line;
    const char* value;
};

// Equals signs before the key are skipped, and the next one ends it: "==key=value" gives "value",
// while "=key" has none left and gives nothing.
const ValueCase kValues[] = {
    {"key=value", "value"},
    {"key=a=b==c", "a=b==c"},
    {"==key=value", "value"},
    {"key= spaced ", " spaced "},
    {"key=", ""},
    {"=key", ""},
    {"key", ""},
    {"   ", ""},
    {"=", ""},
    {"==", ""},
};

TEST(IniValue, TakesEverythingAfterTheEqualsSignThatEndsTheKey)
{
    IniLines lines;
    for (const ValueCase& c : kValues)
        lines.emplace_back(c.line);
    for (std::size_t i = 0; i < std::size(kValues); ++i)
        EXPECT_EQ(IniValue(lines, i), kValues[i].value) << kValues[i].line;
    EXPECT_EQ(IniValue(lines, std::size(kValues)), "");
    EXPECT_EQ(IniValue(lines, 1000000), "");
}

} // namespace
