// The real program on a disk whose reads fail: the fault shim
// (support/io_fault_shim.c), preloaded, makes every read of one file fail
// after its first 256 KiB with EIO. A pack of a 1 MB ROM data file and an
// unpack of the packed file made from it stop there with "Can't read
// file : PATH" and exit code 1; the file they were writing is not there or
// is the earlier one as it was, and no temporary file is left.

#include "e2e_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace e2e {
namespace {

const std::string kPrevious = "the previous file\r\n";
constexpr unsigned kRomBytes = 0x70000; // 448 KiB in 14,336 records of 32 bytes: 1.1 MB of text
constexpr unsigned kFaultAfter = 256 * 1024;

// An S-record image of the whole ROM from address 0: an S0 header of 51
// bytes, then S2 records of 32 bytes (77 characters with the LF), each
// byte below 0x80, so that a record of 0xFF fill stands out. The header's
// length puts the start of a record at 256 KiB: a read that fails there
// ends the text at a line's end, the most harmless-looking place.
std::string RomImage()
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(kRomBytes / 32 * 77 + 113);
    auto hex = [&text](unsigned byte) {
        text += kDigits[(byte >> 4) & 0xF];
        text += kDigits[byte & 0xF];
    };
    text += "S036";
    unsigned headerSum = 0x36;
    text += "0000";
    for (unsigned i = 0; i < 51; ++i) {
        const unsigned byte = 'a' + i % 26;
        hex(byte);
        headerSum += byte;
    }
    hex(~headerSum & 0xFF);
    text += '\n';
    for (unsigned address = 0; address < kRomBytes; address += 32) {
        const unsigned fields[4] = {0x24, (address >> 16) & 0xFF, (address >> 8) & 0xFF, address & 0xFF};
        unsigned sum = 0;
        text += "S2";
        for (unsigned field : fields) {
            hex(field);
            sum += field;
        }
        for (unsigned i = 0; i < 32; ++i) {
            const unsigned byte = ((address + i) * 7 + 3) & 0x7F;
            hex(byte);
            sum += byte;
        }
        hex(~sum & 0xFF);
        text += '\n';
    }
    return text;
}

class ReadFailures : public OrderTest {
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        if (!WindowsBin().empty())
            GTEST_SKIP() << "the fault shim is preloaded into the Linux programs only";
#ifndef RAVELIST_IO_FAULT_SHIM
        GTEST_SKIP() << "no fault shim in this build";
#endif
        // The golden order with its ROM grown to 448 KiB from address 0.
        CDeviceInfo model;
        LoadGoldenModel(model);
        CInputSection& rom = *model.m_aInputFiles.at(0)->m_aSections.at(0);
        ASSERT_EQ(rom.m_nKind, KIND_MOTOROLA_S);
        rom.m_dwRomStart = 0;
        rom.m_dwRomSize = kRomBytes;
        BuildIni(model, Ini());
        CopyGolden(Dir(), {"rom.hex", "option.fdc", "segment.sdc"});
        m_image = RomImage();
        ASSERT_GT(m_image.size(), 1000000u);
        ASSERT_EQ(m_image[kFaultAfter - 1], '\n'); // the failure comes at a record's start
        WriteFileBytes(In("rom.s"), m_image);
    }

    // A run of ravelist whose reads of the file at `failing` fail after
    // kFaultAfter bytes.
    ProgramRun RavelistFailingReads(const std::vector<std::string>& args, const std::string& failing) const
    {
        EnvironmentChanges changes{{"XDG_CONFIG_HOME", m_root.File("cfg")},
                                   {"DISPLAY", std::nullopt},
                                   {"WAYLAND_DISPLAY", std::nullopt},
                                   {"IO_FAULT_READ_PATH", failing},
                                   {"IO_FAULT_READ_AFTER", std::to_string(kFaultAfter)}};
#ifdef RAVELIST_IO_FAULT_SHIM
        changes.emplace_back("LD_PRELOAD", RAVELIST_IO_FAULT_SHIM);
#endif
        // The shim comes before a sanitizer's runtime.
        const char* asan = std::getenv("ASAN_OPTIONS");
        changes.emplace_back("ASAN_OPTIONS", std::string(asan ? asan : "") + (asan && *asan ? ":" : "")
                                                 + "verify_asan_link_order=0");
        return RunProgram(RAVELIST_EXE, args, changes);
    }

    std::string m_image;
};

TEST_F(ReadFailures, PackOfARomDataFileStopsAtTheFailedRead)
{
    const std::string packed = In("ORD7X1.pa0");
    // Without the fault the order packs, its data in the packed file.
    const ProgramRun sound = Ravelist({"-p", "-d", Dir(), Ini()});
    ASSERT_EQ(sound.exitCode, 0) << sound.err;
    const std::string lastRecord = m_image.substr(m_image.rfind('\n', m_image.size() - 2) + 1, 76);
    ASSERT_NE(ReadFileBytes(packed).find(lastRecord + "\r\n"), std::string::npos);

    for (const bool bEarlier : {false, true}) {
        SCOPED_TRACE(bEarlier ? "over an earlier packed file" : "no earlier packed file");
        if (bEarlier)
            WriteFileBytes(packed, kPrevious);
        else
            std::remove(packed.c_str());
        const std::vector<std::string> before = FolderEntries(Dir());

        const ProgramRun run = RavelistFailingReads({"-p", "-d", Dir(), Ini()}, "/order/rom.s");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "Can't read file : " + In("rom.s") + "\n");
        if (bEarlier)
            EXPECT_EQ(ReadFileBytes(packed), kPrevious);
        else
            EXPECT_FALSE(Exists(packed));
        EXPECT_EQ(FolderEntries(Dir()), before); // no temporary file
        EXPECT_EQ(ReadFileBytes(In("rom.s")), m_image);
    }
}

TEST_F(ReadFailures, UnpackOfALargePackedFileStopsAtTheFailedRead)
{
    const ProgramRun pack = Ravelist({"-p", "-d", Dir(), Ini()});
    ASSERT_EQ(pack.exitCode, 0) << pack.err;
    const std::string u = Sub("u");
    const std::string packedBytes = ReadFileBytes(In("ORD7X1.pa0"));
    ASSERT_GT(packedBytes.size(), std::size_t{kFaultAfter});
    WriteFileBytes(u + "/ORD7X1.pa0", packedBytes);
    for (const std::string& output : kGoldenOutputs)
        WriteFileBytes(u + "/" + output, kPrevious);
    const std::vector<std::string> before = FolderEntries(u);

    const ProgramRun run = RavelistFailingReads({"-u", "-d", u, Ini()}, "/u/ORD7X1.pa0");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Can't read file : " + u + "/ORD7X1.pa0\n");
    for (const std::string& output : kGoldenOutputs)
        EXPECT_EQ(ReadFileBytes(u + "/" + output), kPrevious) << output;
    EXPECT_EQ(FolderEntries(u), before); // no temporary file
}

} // namespace
} // namespace e2e
