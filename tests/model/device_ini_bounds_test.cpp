// The loader's bounds and its read errors: a device INI file past
// INI_FILE_MAX bytes or INI_LINES_MAX lines from its marker line on, or one
// whose reading fails part-way, loads nothing and says why; a file just
// within the bounds loads.

#include "ini_test_support.h"
#include "model/device_description.h"
#include "model/device_info.h"
#include "model/device_ini.h"
#include "model/model_cursor.h"
#include "platform/file_system_seam.h"
#include "platform/memory_volume.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace {

using ini_test::kBuildMask;
using ini_test::Xor;

const std::string kVersion = "[VERSION]\n";
const std::string kMarker = "[ZKV PASSWORD]\n";
// Positions 1 to 3 after the marker: the model name stands at 3.
const std::string kModel = "a=\nb=\nModel=WITHIN\n";

// "[VERSION]", lines that are not read (before the marker) making the file
// `bytes` long in all, then the marker and kModel.
std::string PaddedIni(std::size_t bytes)
{
    const std::size_t fixed = kVersion.size() + kMarker.size() + kModel.size();
    std::string text = kVersion;
    std::size_t left = bytes - fixed;
    while (left > 0) {
        // Lines of at most 1000 bytes; the last one ends the padding exactly.
        const std::size_t line = left > 1000 ? 1000 : left;
        text += std::string(line - 1, 'p') + "\n";
        left -= line;
    }
    return text + kMarker + kModel;
}

// The marker and kModel, then one-character lines up to `lines` lines from
// the marker on, each followed by `blankLines` empty lines.
std::string ManyLines(std::size_t lines, std::size_t blankLines = 0)
{
    std::string text = kVersion + kMarker + kModel;
    const std::string filler = "z\n" + std::string(blankLines, '\n');
    for (std::size_t n = 4; n < lines; ++n)
        text += filler;
    return text;
}

struct BoundCase {
    const char* name;
    std::string plain;
    int result;
    IniReadFault fault;
};

const BoundCase kBoundCases[] = {
    {"exactly the byte bound", PaddedIni(INI_FILE_MAX), 1, INI_READ_COMPLETE},
    {"a byte past the byte bound", PaddedIni(INI_FILE_MAX + 1), 0, INI_READ_TOO_LARGE},
    {"exactly the line bound", ManyLines(INI_LINES_MAX), 1, INI_READ_COMPLETE},
    {"a line past the line bound", ManyLines(INI_LINES_MAX + 1), 0, INI_READ_TOO_LARGE},
    // Empty lines take no position: they count toward the bytes only.
    {"empty lines between the lines", ManyLines(INI_LINES_MAX, 2), 1, INI_READ_COMPLETE},
    {"one line without end", kVersion + kMarker + kModel + std::string(INI_FILE_MAX, 'x'), 0,
     INI_READ_TOO_LARGE},
    {"the bound passed before the marker", std::string(INI_FILE_MAX, '\n') + kVersion + kMarker + kModel, 0,
     INI_READ_TOO_LARGE},
    {"no markers at all", std::string(INI_FILE_MAX + 1, 'q'), 0, INI_READ_TOO_LARGE},
};

class IniBounds : public ::testing::Test {
protected:
    void SetUp() override { g_deviceInfo.m_strModelName = "EARLIER"; }

    void Put(const std::string& plain) { m_volume.PutFile(kPath, Xor(plain, kBuildMask)); }

    const std::string kPath = "/order/dev.ini";
    platform::MemoryVolume m_volume;
    platform::ScopedFileSystem m_selected{m_volume};
};

TEST_F(IniBounds, AFilePastABoundLoadsNothing)
{
    ModelCursor cursor;
    for (const BoundCase& c : kBoundCases) {
        Put(c.plain);
        IniLines lines = {"left over"};
        IniReadFault fault = INI_READ_FAILED;
        EXPECT_EQ(ReadIniLines(kPath, kBuildMask, fault, lines), c.result) << c.name;
        EXPECT_EQ(fault, c.fault) << c.name;
        if (c.result == 0) {
            EXPECT_TRUE(lines.empty()) << c.name;
        }

        g_deviceInfo.m_strModelName = "EARLIER";
        fault = INI_READ_FAILED;
        EXPECT_EQ(LoadDeviceIni(kPath, kBuildMask, fault, cursor), c.result) << c.name;
        EXPECT_EQ(fault, c.fault) << c.name;
        EXPECT_EQ(g_deviceInfo.m_strModelName, c.result ? "WITHIN" : "EARLIER") << c.name;
    }
}

TEST_F(IniBounds, TheShortOverloadsGiveTheSameResult)
{
    ModelCursor cursor;
    Put(PaddedIni(INI_FILE_MAX + 1));
    IniLines lines;
    EXPECT_EQ(ReadIniLines(kPath, lines), 0);
    EXPECT_EQ(LoadDeviceIni(kPath, cursor), 0);
    IniReadFault fault = INI_READ_COMPLETE;
    EXPECT_EQ(LoadDeviceIni(kPath, fault, cursor), 0);
    EXPECT_EQ(fault, INI_READ_TOO_LARGE);
    EXPECT_EQ(g_deviceInfo.m_strModelName, "EARLIER");
}

TEST_F(IniBounds, AFileThatCannotBeOpenedSaysSo)
{
    ModelCursor cursor;
    IniReadFault fault = INI_READ_COMPLETE;
    EXPECT_EQ(LoadDeviceIni("/order/missing.ini", kBuildMask, fault, cursor), 0);
    EXPECT_EQ(fault, INI_READ_CANT_OPEN);
    Put("no markers\n");
    EXPECT_EQ(LoadDeviceIni(kPath, kBuildMask, fault, cursor), 0);
    EXPECT_EQ(fault, INI_READ_COMPLETE); // read whole: no device INI file
}

// A read that fails is never the end of the file: the lines before it are
// not taken, even where they hold both markers and a whole model.
TEST_F(IniBounds, AReadErrorLoadsNothing)
{
    ModelCursor cursor;
    const std::string whole = kVersion + kMarker + kModel + "O=1.0\nS=2.0\nc=\nInputs=0\nPacked=p.pa0\n";
    struct FaultCase {
        const char* name;
        std::size_t after; // bytes delivered before the failure
    };
    const FaultCase cases[] = {
        {"at the first byte", 0},
        {"inside the marker line", kVersion.size() + 4},
        {"after the model name", kVersion.size() + kMarker.size() + kModel.size()},
        {"before the last line end", whole.size() - 1},
    };
    for (const FaultCase& c : cases) {
        Put(whole);
        m_volume.SetReadFault(kPath, c.after);
        IniLines lines = {"left over"};
        IniReadFault fault = INI_READ_COMPLETE;
        EXPECT_EQ(ReadIniLines(kPath, kBuildMask, fault, lines), 0) << c.name;
        EXPECT_EQ(fault, INI_READ_FAILED) << c.name;
        EXPECT_TRUE(lines.empty()) << c.name;
        fault = INI_READ_COMPLETE;
        EXPECT_EQ(LoadDeviceIni(kPath, kBuildMask, fault, cursor), 0) << c.name;
        EXPECT_EQ(fault, INI_READ_FAILED) << c.name;
        EXPECT_EQ(g_deviceInfo.m_strModelName, "EARLIER") << c.name;
        m_volume.ClearReadFaults();
    }
    // The same file read whole loads.
    Put(whole);
    EXPECT_EQ(LoadDeviceIni(kPath, cursor), 1);
    EXPECT_EQ(g_deviceInfo.m_strPackedFile, "p.pa0");
}

// A file without end is given up at the byte bound.
TEST(IniBoundsOnTheHost, AnEndlessFileIsTooLarge)
{
    ModelCursor cursor;
    struct stat st {};
    if (::stat("/dev/zero", &st) != 0)
        GTEST_SKIP() << "no /dev/zero";
    for (const unsigned char mask : {kBuildMask, static_cast<unsigned char>(0)}) {
        IniReadFault fault = INI_READ_COMPLETE;
        EXPECT_EQ(LoadDeviceIni("/dev/zero", mask, fault, cursor), 0) << int(mask);
        EXPECT_EQ(fault, INI_READ_TOO_LARGE) << int(mask);
    }
}

} // namespace
