// From a toolchain's image to the packed order and back: images written by
// GNU objcopy (S-records of 16 and other lengths, S1 to S3, Intel HEX above
// 64 KiB), ELF files made with the host's as and ld, raw binary and merged
// images go through romprep, then ravelist -p and ravelist -u; the unpacked
// ROM data file holds exactly the toolchain's bytes, 0xFF elsewhere, and
// romprep gives the same checksums for it as for the images. Skipped where
// objcopy is not installed (the ELF cases also need as and ld).

#include "toolchain_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace e2e {
namespace {

constexpr std::uint32_t kRomStart = 0x4000;
constexpr std::uint32_t kRomSize = 0x20000;
const std::string kRomFile = "my rom.v2.s";

class ToolchainImages : public ToolchainOrder {
protected:
    // romprep into the file the INI file names, pack, unpack elsewhere; the
    // unpacked ROM must be the images' bytes and 0xFF, and romprep on it
    // must give the checksums of the first run, which are the ROM's.
    void PackAndUnpack(const MadeImages& made, WORD kind, std::uint32_t romStart, std::uint32_t romSize)
    {
        BuildIni(OneRomDescription(kind, romStart, romSize, kRomFile), Ini());
        std::vector<std::string> args{Ini()};
        args.insert(args.end(), made.args.begin(), made.args.end());
        const ProgramRun prep = Romprep(args);
        ASSERT_EQ(prep.exitCode, 0) << prep.err;
        EXPECT_EQ(prep.err, "");
        ASSERT_TRUE(Exists(In(kRomFile))) << "the data file the INI file names, beside it";

        const std::vector<std::uint8_t> rom =
            ExpectPackedRom(Ini(), Dir(), "ORD 1.pa0", kRomFile, kind, romStart, romSize, made.bytes);
        EXPECT_EQ(ChecksumsIn(prep.out), ChecksumLines(rom));
        const ProgramRun again = Romprep({"-o", In("again.s"), Ini(), Sub("back.d") + "/" + kRomFile});
        ASSERT_EQ(again.exitCode, 0) << again.err;
        EXPECT_EQ(ChecksumsIn(again.out), ChecksumLines(rom)) << "the figures after the unpack";
    }
};

TEST_F(ToolchainImages, ObjcopySRecordsOf16BytesWithAShortLastRecord)
{
    MadeImages made;
    Objcopy(made, "app.s19", kRomStart, 0x3003, {"-O", "srec"}, 1); // S1: the addresses fit 16 bits
    PackAndUnpack(made, KIND_MOTOROLA_S, kRomStart, kRomSize);
}

TEST_F(ToolchainImages, ObjcopyS2RecordsOfAnImageAbove64KiB)
{
    MadeImages made;
    Objcopy(made, "app.srec", kRomStart, 70 * 1024, {"-O", "srec"}, 2);
    PackAndUnpack(made, KIND_MOTOROLA_S, kRomStart, kRomSize);
}

TEST_F(ToolchainImages, ObjcopyS3RecordsOf32BytesAboveTheRomStart)
{
    MadeImages made;
    Objcopy(made, "app.s37", 0x6000, 0x8000, {"-O", "srec", "--srec-forceS3", "--srec-len", "32"}, 3);
    PackAndUnpack(made, KIND_MOTOROLA_S, kRomStart, kRomSize);
}

TEST_F(ToolchainImages, ObjcopyRecordsOfAnOddLength)
{
    MadeImages made;
    Objcopy(made, "app.mot", kRomStart, 0x1001, {"-O", "srec", "--srec-len", "20"}, 4);
    PackAndUnpack(made, KIND_MOTOROLA_S, kRomStart, kRomSize);
}

TEST_F(ToolchainImages, ObjcopyIntelHexAbove64KiBIntoSRecords)
{
    MadeImages made;
    Objcopy(made, "app.hex", kRomStart, 0x18000, {"-O", "ihex"}, 5); // extended linear address records
    PackAndUnpack(made, KIND_MOTOROLA_S, kRomStart, kRomSize);
}

TEST_F(ToolchainImages, ObjcopyIntelHexIntoAnIntelHexRom)
{
    MadeImages made;
    Objcopy(made, "app.ihx", 0, 0x9001, {"-O", "ihex"}, 6);
    PackAndUnpack(made, KIND_INTEL_HEX, 0, 0x10000);
}

TEST_F(ToolchainImages, ABootLoaderAndAnApplicationMerged)
{
    MadeImages made;
    Objcopy(made, "boot.s19", kRomStart, 0x800, {"-O", "srec"}, 7);
    Objcopy(made, "app.hex", kRomStart + 0x800, 0x5000, {"-O", "ihex"}, 8);
    PackAndUnpack(made, KIND_MOTOROLA_S, kRomStart, kRomSize);
}

TEST_F(ToolchainImages, RawBinaryAtAnAddress)
{
    MadeImages made;
    const std::string program = RandomProgram(0x2345, 9);
    WriteFileBytes(In("prog.bin"), program);
    for (std::size_t i = 0; i < program.size(); ++i)
        made.bytes[0x5000 + i] = static_cast<unsigned char>(program[i]);
    made.args = {"--binary-at", "0x5000", In("prog.bin")};
    PackAndUnpack(made, KIND_MOTOROLA_S, kRomStart, kRomSize);
}

class ElfImages : public ToolchainImages, public ::testing::WithParamInterface<bool> {};

// objcopy's own view of the ELF file is the oracle.
TEST_P(ElfImages, LinkedProgramPacksAsObjcopySeesIt)
{
    MadeImages made;
    if (!LinkElf(made, "prog v1.elf", kRomStart, GetParam()))
        GTEST_SKIP() << "as or ld is not installed";
    PackAndUnpack(made, KIND_MOTOROLA_S, kRomStart, kRomSize);
}

INSTANTIATE_TEST_SUITE_P(Classes, ElfImages, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Elf32" : "Elf64"; });

// What stops romprep: the message, exit status 1, and no file written.
TEST_F(ToolchainImages, AnImageLargerThanTheRomIsNeverCut)
{
    MadeImages made;
    Objcopy(made, "big.srec", 0, 70 * 1024, {"-O", "srec"}, 10);
    BuildIni(OneRomDescription(KIND_MOTOROLA_S, 0, 0x10000, kRomFile), Ini());
    const ProgramRun run = Romprep({Ini(), In("big.srec")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "romprep: " + In("big.srec") + ": data at 0x010000-0x0117FF lies outside the ROM 0x000000-0x00FFFF\n");
    EXPECT_FALSE(Exists(In(kRomFile)));
}

TEST_F(ToolchainImages, TwoImagesThatDisagreeAreNamedWithTheAddress)
{
    MadeImages made;
    Objcopy(made, "one.srec", kRomStart, 0x100, {"-O", "srec"}, 11);
    Objcopy(made, "two.srec", kRomStart + 0x80, 0x100, {"-O", "srec"}, 12);
    BuildIni(OneRomDescription(KIND_MOTOROLA_S, kRomStart, kRomSize, kRomFile), Ini());
    WriteFileBytes(In(kRomFile), "an earlier file\r\n");
    const ProgramRun run = Romprep({Ini(), In("one.srec"), In("two.srec")});
    EXPECT_EQ(run.exitCode, 1);
    const std::string first = RandomProgram(0x100, 11);
    const std::string second = RandomProgram(0x100, 12);
    std::size_t at = 0;
    while (at < 0x80 && first[0x80 + at] == second[at])
        ++at;
    ASSERT_LT(at, 0x80u);
    char text[200];
    std::snprintf(text, sizeof text, "romprep: address 0x%06X holds 0x%02X in %s and 0x%02X in %s\n",
                  static_cast<unsigned>(kRomStart + 0x80 + at), static_cast<unsigned char>(first[0x80 + at]),
                  In("one.srec").c_str(), static_cast<unsigned char>(second[at]), In("two.srec").c_str());
    EXPECT_EQ(run.err, text);
    EXPECT_EQ(ReadFileBytes(In(kRomFile)), "an earlier file\r\n");
}

TEST_F(ToolchainImages, WhatIsNoImageOrWouldBeOverwrittenIsRefused)
{
    BuildIni(OneRomDescription(KIND_MOTOROLA_S, kRomStart, kRomSize, kRomFile), Ini());
    WriteFileBytes(In("notes.txt"), "This is the release note.\n");
    ProgramRun run = Romprep({Ini(), In("notes.txt")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "romprep: " + In("notes.txt")
                           + ": not an image in a known format (S-records, Intel HEX, ELF; raw binary needs "
                             "--binary-at ADDRESS)\n");

    WriteFileBytes(In(kRomFile), "S0030000FC\r\n");
    run = Romprep({Ini(), In(kRomFile)});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "romprep: " + In(kRomFile) + " is the input image " + In(kRomFile) + "; give another -o OUT\n");

    run = Romprep({In("missing.ini"), In(kRomFile)});
    EXPECT_EQ(run.err, "romprep: " + In("missing.ini") + ": cannot open file\n");
    run = Romprep({In("notes.txt"), In(kRomFile)});
    EXPECT_EQ(run.err, "romprep: " + In("notes.txt") + ": not a device INI file\n");
    EXPECT_EQ(FolderEntries(Dir()), (std::vector<std::string>{"device.ini", "device.ini.desc", kRomFile, "notes.txt"}));
}

// A read-only ROM data file is left as it is, whether -o names it or the
// device INI file does: the run stops before anything is written, and no
// temporary file stays. The owner's write bit is cleared, which counts as
// read-only for root too.
TEST_F(OrderTest, RomprepLeavesAReadOnlyOutputAlone)
{
    BuildIni(OneRomDescription(KIND_MOTOROLA_S, kRomStart, kRomSize, kRomFile), Ini());
    WriteFileBytes(In("app.s19"), "S1064000010203B3\r\n");
    const std::string earlier = "the customer's earlier ROM data file\r\n";
    const std::vector<std::vector<std::string>> runs = {
        {"-o", In("out.s"), Ini(), In("app.s19")},
        {Ini(), In("app.s19")}, // the data file the INI file names
    };
    for (const std::vector<std::string>& args : runs) {
        const std::string out = args[0] == "-o" ? In("out.s") : In(kRomFile);
        WriteFileBytes(out, earlier);
        ASSERT_EQ(::chmod(out.c_str(), 0444), 0);
        const ProgramRun run = RunProgram(ROMPREP_EXE, args, {});
        EXPECT_EQ(run.exitCode, 1) << out;
        EXPECT_EQ(run.out, "") << out;
        EXPECT_EQ(run.err, "romprep: cannot write " + out + ": the file is read-only\n");
        EXPECT_TRUE(ReadFileBytes(out) == earlier) << out << " was replaced";
        struct stat st {};
        ASSERT_EQ(::stat(out.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u) << out;
        std::vector<std::string> entries{"app.s19", "device.ini", "device.ini.desc", out.substr(Dir().size() + 1)};
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(FolderEntries(Dir()), entries) << out;
        ::chmod(out.c_str(), 0644);
        ::unlink(out.c_str());
    }
}

TEST_F(ToolchainImages, HelpAndVersion)
{
    const ProgramRun version = Romprep({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "romprep 2.41\n");
    const ProgramRun help = Romprep({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage: romprep [-o OUT] [--section N] [--fill BYTE] DEVICE.INI IMAGE...\n", 0), 0u);
    const ProgramRun wrong = Romprep({"--bogus"});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_EQ(wrong.err, "romprep: unknown option '--bogus'\nTry 'romprep --help' for more information.\n");
}

} // namespace
} // namespace e2e
