// Where a run without -o writes: the data file that the device INI file
// names, beside the INI file when the name has no folder of its own; and
// whole runs on a memory volume.

#include "romprep_options.h"
#include "romprep_run.h"

#include "model/device_description.h"
#include "model/device_info.h"
#include "model/device_ini.h"
#include "platform/memory_volume.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(RomprepOutput, TheInisDataFileBesideTheIniFile)
{
    struct Case {
        const char* ini;
        const char* data;
        const char* expected;
    };
    const Case cases[] = {
        {"orders/ord 1.v2/device.ini", "rom.s", "orders/ord 1.v2/rom.s"},
        {"device.ini", "ROM.HEX", "ROM.HEX"},
        {"/srv/orders/device.ini", "rom.s", "/srv/orders/rom.s"},
        // A name with a folder is taken as written, as ravelist -p takes it.
        {"/srv/orders/device.ini", "C:\\orders\\rom.s", "C:\\orders\\rom.s"},
        {"/srv/orders/device.ini", "data/rom.s", "data/rom.s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(romprep::DefaultOutputPath(c.ini, c.data), c.expected) << c.ini << " + " << c.data;
}

} // namespace

namespace {

// Whole runs in memory: the device INI file, the images and the ROM data
// file on a memory volume, the summary and the messages as a user reads
// them.

// The scrambled device INI file of an order with one ROM section whose
// data file is rom.s.
std::string OneRomIni(std::uint16_t kind, std::uint32_t romStart, std::uint32_t romSize)
{
    CDeviceInfo model;
    auto in = std::make_unique<CInputFile>();
    in->m_strPath = "rom.s";
    auto section = std::make_unique<CInputSection>();
    section->m_nKind = kind;
    section->m_strStartLine = "*\\ROM";
    section->m_strEndLine = "*\\END";
    section->m_strComment = "NONE";
    section->m_dwRomStart = romStart;
    section->m_dwRomSize = romSize;
    in->m_aSections.push_back(std::move(section));
    model.m_aInputFiles.push_back(std::move(in));
    model.m_strModelName = "KORVEL 42A";
    model.m_strPackedFile = "ord.pa0";
    model.m_strUnpackSource = "ord.pa0";
    std::string ini = FormatDeviceIni(model, 0);
    ScrambleIniBytes(ini, DefaultIniMask());
    return ini;
}

std::string HexByte(unsigned byte)
{
    static const char digits[] = "0123456789ABCDEF";
    return {digits[(byte >> 4) & 0xF], digits[byte & 0xF]};
}

// Intel HEX data records of `count` bytes of `value` from `offset` on, 16
// a record, and the end-of-file record.
std::string IntelHex(unsigned offset, unsigned count, unsigned value)
{
    std::string text;
    for (unsigned at = 0; at < count; at += 16) {
        const unsigned n = std::min(16u, count - at);
        const unsigned address = offset + at;
        std::string line = ":" + HexByte(n) + HexByte(address >> 8) + HexByte(address) + "00";
        unsigned sum = n + (address >> 8) + (address & 0xFF);
        for (unsigned i = 0; i < n; ++i) {
            line += HexByte(value);
            sum += value;
        }
        text += line + HexByte(0x100 - (sum & 0xFF)) + "\r\n";
    }
    return text + ":00000001FF\r\n";
}

struct RunResult {
    int status = 0;
    std::string out;
    std::string err;
};

class RomprepInMemory : public ::testing::Test {
protected:
    RunResult Romprep(std::vector<std::string> words)
    {
        words.insert(words.begin(), "romprep");
        std::vector<const char*> argv;
        for (const std::string& word : words)
            argv.push_back(word.c_str());
        RunResult run;
        const Expected<romprep::RomprepOptions> options =
            romprep::ParseRomprepArgs(static_cast<int>(argv.size()), argv.data());
        if (!options) {
            run.status = 2;
            run.err = options.Message();
            return run;
        }
        platform::ScopedFileSystem onVolume(m_volume);
        // The lines main prints.
        const Expected<romprep::RomprepReport> report = romprep::RunRomprep(options.Value());
        if (!report) {
            run.status = 1;
            run.err = romprep::ProgramMessages(report.Message());
            return run;
        }
        run.status = 0;
        run.out = report.Value().out;
        run.err = romprep::ProgramMessages(report.Value());
        return run;
    }

    platform::MemoryVolume m_volume;
};

// An Intel HEX ROM off 0 takes a toolchain's image at the ROM's addresses
// and its own output (counted from the ROM's start) alike, to the same
// file; the summary says which it took. One that a 128 KiB section gives is
// used as 64 KiB, with a note.
TEST_F(RomprepInMemory, AnIntelHexRomOffZeroTakesBothViews)
{
    m_volume.PutFile("/ord/device.ini", OneRomIni(KIND_INTEL_HEX, 0x8000, 0x8000));
    m_volume.PutFile("/ord/app.hex", IntelHex(0x8000, 0x20, 0xA5));
    const RunResult first = Romprep({"-o", "/ord/out.hex", "/ord/device.ini", "/ord/app.hex"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out.substr(0, first.out.find('\n') + 1),
              "/ord/app.hex: Intel HEX, 32 bytes at 0x008000-0x00801F, absolute addresses\n");
    std::string written;
    ASSERT_TRUE(m_volume.GetFile("/ord/out.hex", written));
    EXPECT_EQ(written.substr(0, 2 * 45), IntelHex(0, 0x20, 0xA5).substr(0, 2 * 45)) << "counted from the ROM's start";

    const RunResult again = Romprep({"-o", "/ord/again.hex", "/ord/device.ini", "/ord/out.hex"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out.substr(0, again.out.find('\n') + 1),
              "/ord/out.hex: Intel HEX, 32768 bytes at 0x000000-0x007FFF, relative to the ROM's start 0x008000\n");
    std::string rewritten;
    ASSERT_TRUE(m_volume.GetFile("/ord/again.hex", rewritten));
    EXPECT_TRUE(rewritten == written) << "the same ROM both ways";
    auto figures = [](const std::string& out) {
        const std::size_t from = out.find("16-bit sum:");
        return out.substr(from, out.find("written:") - from);
    };
    EXPECT_EQ(figures(again.out), figures(first.out));

    m_volume.PutFile("/ord/device.ini", OneRomIni(KIND_INTEL_HEX, 0, 0x20000));
    const RunResult big = Romprep({"-o", "/ord/big.hex", "/ord/device.ini", "/ord/app.hex"});
    ASSERT_EQ(big.status, 0) << big.err;
    EXPECT_NE(big.out.find("ROM section 1 of /ord/device.ini: Intel HEX, 0x000000-0x00FFFF (65536 bytes)\n"
                           "note: the section gives a ROM size of 131072 bytes; its Intel HEX data counts 16-bit "
                           "addresses, so the ROM is the first 65536\n"),
              std::string::npos)
        << big.out;
    m_volume.PutFile("/ord/device.ini", OneRomIni(KIND_INTEL_HEX, 0, 0x10000));
    const RunResult exact = Romprep({"-o", "/ord/exact.hex", "/ord/device.ini", "/ord/app.hex"});
    ASSERT_EQ(exact.status, 0) << exact.err;
    EXPECT_EQ(exact.out.find("note:"), std::string::npos) << exact.out;
}

// The summary of an image that its file holds twice shows its bytes once,
// as many as its range holds; --map adds the map after the ROM's line.
TEST_F(RomprepInMemory, TheSummaryCountsEachByteOnceAndShowsTheMap)
{
    m_volume.PutFile("/ord/device.ini", OneRomIni(KIND_INTEL_HEX, 0, 0x100));
    m_volume.PutFile("/ord/twice.hex", IntelHex(0x40, 0x40, 0x5A) + IntelHex(0x40, 0x40, 0x5A));
    const RunResult run = Romprep({"--map", "-o", "/ord/out.hex", "/ord/device.ini", "/ord/twice.hex"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "/ord/twice.hex: Intel HEX, 64 bytes at 0x000040-0x00007F\n"
                       "ROM section 1 of /ord/device.ini: Intel HEX, 0x000000-0x0000FF (256 bytes)\n"
                       "map of the ROM 0x000000-0x0000FF:\n"
                       "  0x000000-0x00003F   64 bytes  gap, filled with 0xFF\n"
                       "  0x000040-0x00007F   64 bytes  /ord/twice.hex\n"
                       "  0x000080-0x0000FF  128 bytes  gap, filled with 0xFF\n"
                       "  0x000000 |................################................................| 0x0000FF\n"
                       "  one column is 4 bytes: # image data, . fill, + both\n"
                       "filled: 192 bytes of 0xFF\n"
                       "16-bit sum: 0xD5C0\n"  // 64 * 0x5A + 192 * 0xFF
                       "CRC-32: " + run.out.substr(run.out.find("CRC-32: ") + 8, 10) + "\n"
                       "written: /ord/out.hex\n")
        << "the CRC-32 has tests of its own";
}

// A run whose ROM data file cannot be written says why, in the system's
// words, and leaves none of the folders it made; folders that were there
// stay, and a run that succeeds keeps the ones it made.
TEST_F(RomprepInMemory, AFailedWriteSaysWhyAndLeavesNoFolderItMade)
{
    m_volume.PutFile("/ord/device.ini", OneRomIni(KIND_INTEL_HEX, 0, 0x100));
    m_volume.PutFile("/ord/app.hex", IntelHex(0, 0x10, 1));
    m_volume.PutFolder("/ord/old");
    m_volume.SetSyncFails(true);
    struct Case {
        std::string output;
        std::vector<std::string> folders; // what /ord holds afterwards
    };
    const Case cases[] = {
        {"/ord/new/sub/rom.hex", {"app.hex", "device.ini", "old"}},
        {"/ord/old/sub/deeper/rom.hex", {"app.hex", "device.ini", "old"}},
        {"/ord/rom.hex", {"app.hex", "device.ini", "old"}},
    };
    for (const Case& c : cases) {
        const RunResult run = Romprep({"-o", c.output, "/ord/device.ini", "/ord/app.hex"});
        EXPECT_EQ(run.status, 1) << c.output;
        EXPECT_EQ(run.err, "romprep: cannot write " + c.output + ": Input/output error\n");
        EXPECT_EQ(m_volume.List("/ord"), c.folders) << c.output;
        EXPECT_EQ(m_volume.List("/ord/old"), std::vector<std::string>{}) << c.output;
    }
    m_volume.SetSyncFails(false);
    const RunResult run = Romprep({"-o", "/ord/new/sub/rom.hex", "/ord/device.ini", "/ord/app.hex"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(m_volume.List("/ord/new/sub"), std::vector<std::string>{"rom.hex"});
}

} // namespace
