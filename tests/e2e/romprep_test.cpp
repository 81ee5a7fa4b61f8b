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
#include <sstream>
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
    void PackAndUnpack(const MadeImages& made, std::uint16_t kind, std::uint32_t romStart, std::uint32_t romSize)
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

// An Intel HEX ROM that does not start at 0: the toolchain's image lies at
// the ROM's addresses, the ROM data file (romprep's own and the unpacked
// one) counts from the ROM's start. romprep takes all three, says which
// view it took, and gives the same checksums and the same file each time.
TEST_F(ToolchainImages, AnIntelHexRomAt0x8000GoesRoundBothWays)
{
    MadeImages made;
    Objcopy(made, "app.hex", 0x8000, 0x3001, {"-O", "ihex"}, 13);
    BuildIni(OneRomDescription(KIND_INTEL_HEX, 0x8000, 0x8000, kRomFile), Ini());
    const ProgramRun prep = Romprep({Ini(), In("app.hex")});
    ASSERT_EQ(prep.exitCode, 0) << prep.err;
    EXPECT_EQ(prep.out.substr(0, prep.out.find('\n') + 1),
              In("app.hex") + ": Intel HEX, 12289 bytes at 0x008000-0x00B000, absolute addresses\n");
    const std::vector<std::uint8_t> rom =
        ExpectPackedRom(Ini(), Dir(), "ORD 1.pa0", kRomFile, KIND_INTEL_HEX, 0x8000, 0x8000, made.bytes);
    EXPECT_EQ(ChecksumsIn(prep.out), ChecksumLines(rom));
    const std::string written = ReadFileBytes(In(kRomFile));
    for (const std::string& file : {Sub("back.d") + "/" + kRomFile, In(kRomFile)}) {
        const ProgramRun again = Romprep({"-o", In("again.hex"), Ini(), file});
        ASSERT_EQ(again.exitCode, 0) << file << ": " << again.err;
        EXPECT_EQ(again.out.substr(0, again.out.find('\n') + 1),
                  file + ": Intel HEX, 32768 bytes at 0x000000-0x007FFF, relative to the ROM's start 0x008000\n");
        EXPECT_EQ(ChecksumsIn(again.out), ChecksumLines(rom)) << file;
        EXPECT_TRUE(ReadFileBytes(In("again.hex")) == written) << file << ": another ROM data file";
    }
}

// Files cut at a line end, as a copy or a download that stopped leaves
// them, are refused with the line they end at, and taken as they are with
// --allow-missing-end; a count record that disagrees is refused either way.
TEST_F(ToolchainImages, ImagesCutShortAreRefusedUnlessTheMissingEndIsAccepted)
{
    MadeImages made;
    Objcopy(made, "app.srec", kRomStart, 0x1000, {"-O", "srec"}, 14);
    Objcopy(made, "app.hex", kRomStart, 0x1000, {"-O", "ihex"}, 15);
    BuildIni(OneRomDescription(KIND_MOTOROLA_S, kRomStart, kRomSize, kRomFile), Ini());
    // The first `lines` lines of a file, and how many data bytes they hold
    // (16 a record, as objcopy writes them).
    auto cut = [this](const std::string& name, std::size_t lines) {
        const std::string text = ReadFileBytes(In(name));
        std::size_t at = 0;
        for (std::size_t i = 0; i < lines; ++i)
            at = text.find('\n', at) + 1;
        WriteFileBytes(In("cut-" + name), text.substr(0, at));
    };
    cut("app.srec", 40); // its S0 header, then 39 data records
    cut("app.hex", 40);
    struct Case {
        std::string image;
        std::string error; // refused by default
        std::string taken; // the summary's first line with --allow-missing-end; empty: refused too
    };
    std::vector<Case> cases = {
        {"cut-app.srec",
         ": line 40: the file ends without a termination record (S7, S8 or S9) or a count record (S5, S6) after its "
         "data: it looks cut short (--allow-missing-end takes it as it is)",
         ": Motorola S-record, 624 bytes at 0x004000-0x00426F"},
        {"cut-app.hex",
         ": line 40: the file ends without an end-of-file record (type 01) after its data: it looks cut short "
         "(--allow-missing-end takes it as it is)",
         ": Intel HEX, 640 bytes at 0x004000-0x00427F"},
    };
    const std::string srecCat = FindHostTool("srec_cat");
    if (!srecCat.empty()) {
        // srec_cat ends a file with its count record where no start
        // address is known; with a record lost, the count disagrees.
        const ProgramRun run = RunProgram(srecCat, {In("app.srec"), "-o", In("counted.srec"), "-Motorola"}, {});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string text = ReadFileBytes(In("counted.srec"));
        ASSERT_NE(text.find("\nS5"), std::string::npos) << "srec_cat wrote no count record";
        const std::size_t second = text.find('\n') + 1;
        WriteFileBytes(In("lost.srec"), text.substr(0, second) + text.substr(text.find('\n', second) + 1));
        // The data records, and the line of the count record once one is lost.
        std::size_t records = 0;
        std::size_t countLine = 0;
        std::istringstream lines(text);
        std::size_t number = 0;
        for (std::string line; std::getline(lines, line);) {
            ++number;
            records += line.size() > 1 && line[0] == 'S' && line[1] >= '1' && line[1] <= '3';
            if (line.rfind("S5", 0) == 0)
                countLine = number - 1;
        }
        cases.push_back({"lost.srec",
                         ": line " + std::to_string(countLine) + ": the S5 record counts " + std::to_string(records)
                             + " data records, but " + std::to_string(records - 1)
                             + " stand before it: the file looks cut short or damaged",
                         ""});
        const ProgramRun whole = Romprep({"-o", In("out.s"), Ini(), In("counted.srec")});
        EXPECT_EQ(whole.exitCode, 0) << "srec_cat's own file: " << whole.err;
    }
    for (const Case& c : cases) {
        const ProgramRun refused = Romprep({Ini(), In(c.image)});
        EXPECT_EQ(refused.exitCode, 1) << c.image;
        EXPECT_EQ(refused.err, "romprep: " + In(c.image) + c.error + "\n");
        EXPECT_FALSE(Exists(In(kRomFile))) << c.image;
        const ProgramRun accepting = Romprep({"--allow-missing-end", Ini(), In(c.image)});
        if (c.taken.empty()) {
            EXPECT_EQ(accepting.exitCode, 1) << c.image;
            EXPECT_EQ(accepting.err, refused.err) << c.image;
            continue;
        }
        ASSERT_EQ(accepting.exitCode, 0) << c.image << ": " << accepting.err;
        EXPECT_EQ(accepting.out.substr(0, accepting.out.find('\n')), In(c.image) + c.taken);
        ::unlink(In(kRomFile).c_str());
    }
}

// A run that fails to write its ROM data file into folders it had to make
// leaves none of them, and says why (here a disk that fails the sync).
TEST_F(ToolchainImages, AFailedWriteLeavesNoFolderItMade)
{
#ifndef RAVELIST_IO_FAULT_SHIM
    GTEST_SKIP() << "the fault shim is built on Linux only";
#else
    if (!WindowsBin().empty())
        GTEST_SKIP() << "the fault shim is preloaded into Linux programs only";
    MadeImages made;
    Objcopy(made, "app.srec", kRomStart, 0x100, {"-O", "srec"}, 16);
    BuildIni(OneRomDescription(KIND_MOTOROLA_S, kRomStart, kRomSize, kRomFile), Ini());
    const std::vector<std::string> before = FolderEntries(Dir());
    const std::string output = In("new/sub/rom.s");
    const ProgramRun run = RunProgram(ROMPREP_EXE, {"-o", output, Ini(), In("app.srec")},
                                      {{"LD_PRELOAD", RAVELIST_IO_FAULT_SHIM},
                                       {"ASAN_OPTIONS", "verify_asan_link_order=0"},
                                       {"IO_FAULT_FSYNC", "file"}});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "romprep: cannot write " + output + ": Input/output error\n");
    EXPECT_EQ(FolderEntries(Dir()), before) << "a folder was left";
    const ProgramRun good = Romprep({"-o", output, Ini(), In("app.srec")});
    ASSERT_EQ(good.exitCode, 0) << good.err;
    EXPECT_TRUE(Exists(output));
#endif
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
    WriteFileBytes(In("app.s19"), "S1064000010203B3\r\nS9030000FC\r\n");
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
    EXPECT_EQ(help.out.rfind("Usage: romprep [OPTION]... DEVICE.INI [--binary-at ADDRESS] IMAGE...\n", 0), 0u);
    const ProgramRun wrong = Romprep({"--bogus"});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_EQ(wrong.err, "romprep: unknown option '--bogus'\nTry 'romprep --help' for more information.\n");
}

} // namespace
} // namespace e2e
