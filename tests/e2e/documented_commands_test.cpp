// Every command that the documents give a user (the list the docs test
// holds against them) run on the kind of file it is for, made at test time
// by the real toolchain: a fix of a data error first shows that the file
// does give that error, then the command runs as written, and the order
// packs and unpacks to the toolchain's image with the fill elsewhere.

#include "support/avr_like_elf.h"
#include "support/documented_commands.h"
#include "toolchain_images.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace e2e {
namespace {

using test_support::DocumentedCommand;

const std::string kBuiltExample = std::string(RAVELIST_BINARY_DIR) + "/examples/order/";
const std::string kSourceExample = std::string(RAVELIST_SOURCE_DIR) + "/examples/order/";

// The example order's ROM: its program, and where the ROM lies.
constexpr std::uint32_t kExampleRomStart = 0x4000;
constexpr std::uint32_t kExampleRomSize = 0x2000;
// The ROM of the orders made here, and the file their INI file names.
constexpr std::uint32_t kRomStart = 0x4000;
constexpr std::uint32_t kRomSize = 0x20000;

RomBytes ExampleProgram()
{
    RomBytes bytes;
    std::string problem;
    EXPECT_TRUE(ReadRomDataFile(ReadFileBytes(kSourceExample + "rom.s"), true, bytes, problem)) << problem;
    return bytes;
}

std::vector<std::string> Words(const std::string& command)
{
    std::vector<std::string> words;
    std::istringstream in(command);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

class DocumentedCommands : public ToolchainOrder, public ::testing::WithParamInterface<DocumentedCommand> {
protected:
    // Runs the command as written, in the order's folder, with the
    // placeholders of the messages guide and the installed example's path
    // standing for the files of the test.
    ProgramRun RunAsWritten(const std::string& image = "") const
    {
        std::vector<std::string> words = Words(GetParam().command);
        const std::string program = words.front();
        words.erase(words.begin());
        for (std::string& word : words) {
            if (word == "DEVICE.INI")
                word = Ini();
            else if (word == "IMAGE")
                word = image;
            else if (word == "/usr/share/ravelist/examples/order/rom.s")
                word = kSourceExample + "rom.s";
        }
        return RunProgram(program == "romprep" ? ROMPREP_EXE : SRECCONV_EXE, words, {}, "", Dir());
    }

    // The order of the messages guide: the INI file names rom.s, where the
    // user put the toolchain's image; the pack gives `message`. Then the
    // fix, on the image under its own name.
    void FixOf(const std::string& message, const std::string& imageName, const MadeImages& made, std::uint16_t kind,
               std::uint32_t romStart, std::uint32_t romSize)
    {
        BuildIni(OneRomDescription(kind, romStart, romSize, "rom.s"), Ini());
        WriteFileBytes(In("rom.s"), ReadFileBytes(In(imageName)));
        const ProgramRun refused = Ravelist({"-p", "-d", Dir(), Ini()});
        ASSERT_EQ(refused.exitCode, 1);
        ASSERT_EQ(refused.err.substr(0, refused.err.find('\n')), message) << "the file the advice is for";

        const ProgramRun fix = RunAsWritten(In(imageName));
        ASSERT_EQ(fix.exitCode, 0) << fix.err;
        ExpectPackedRom(Ini(), Dir(), "ORD 1.pa0", "rom.s", kind, romStart, romSize, made.bytes);
    }

    // An order of the README and the manual pages: device.ini in the
    // order's folder names rom.s.
    void OrderNamingRom() { BuildIni(OneRomDescription(KIND_MOTOROLA_S, kRomStart, kRomSize, "rom.s"), Ini()); }

    void CopyExampleInto(const std::string& folder)
    {
        MakeFolder(folder);
        for (const char* name : {"device.ini", "option.fdc", "segment.sdc", "program.s19", "device.properties"})
            WriteFileBytes(folder + "/" + name, ReadFileBytes(kBuiltExample + name));
    }

    // The command as written makes rom.s (in `folder`) of the images, and
    // the order of the INI file packs and unpacks to their bytes.
    void ExpectMadeAndPacked(const MadeImages& made, const std::string& folder)
    {
        const ProgramRun run = RunAsWritten();
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ExpectPackedRom(Ini(), folder, "ORD 1.pa0", "rom.s", KIND_MOTOROLA_S, kRomStart, kRomSize, made.bytes);
    }

    // One check for each kind of row (CommandCheck says what each makes and
    // holds the command to).
    void FixOfS1Records()
    {
        // objcopy writes S1 records for a program below 64 KiB.
        MadeImages made;
        Objcopy(made, "app.s19", kRomStart, 0x3003, {"-O", "srec"}, 21);
        FixOf(GetParam().where, "app.s19", made, KIND_MOTOROLA_S, kRomStart, kRomSize);
    }

    void FixOfExtendedAddressHex()
    {
        // srec_cat's Intel HEX begins with an extended linear address record.
        const std::string srecCat = FindHostTool("srec_cat");
        if (srecCat.empty())
            GTEST_SKIP() << "srec_cat is not installed";
        MadeImages made;
        const std::string program = RandomProgram(0x10000, 22);
        WriteFileBytes(In("app.bin"), program);
        const ProgramRun run = RunProgram(srecCat, {In("app.bin"), "-binary", "-o", In("app.hex"), "-intel"}, {});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        for (std::size_t i = 0; i < program.size(); ++i)
            made.bytes[i] = static_cast<unsigned char>(program[i]);
        FixOf(GetParam().where, "app.hex", made, KIND_INTEL_HEX, 0, 0x10000);
    }

    void FixOfImageAboveTheRomStart()
    {
        MadeImages made;
        Objcopy(made, "app.srec", 0x6000, 0x10000, {"-O", "srec", "--srec-len", "32"}, 23);
        FixOf(GetParam().where, "app.srec", made, KIND_MOTOROLA_S, kRomStart, kRomSize);
    }

    void FixOfShortLastRecord()
    {
        // 16-byte S2 records, the last one shorter.
        MadeImages made;
        Objcopy(made, "app.srec", kRomStart, 70 * 1024 + 5, {"-O", "srec"}, 24);
        FixOf(GetParam().where, "app.srec", made, KIND_MOTOROLA_S, kRomStart, kRomSize);
    }

    void FixOfImageShorterThanTheRom()
    {
        MadeImages made;
        Objcopy(made, "app.ihx", 0, 0x9000, {"-O", "ihex"}, 25);
        FixOf(GetParam().where, "app.ihx", made, KIND_INTEL_HEX, 0, 0x10000);
    }

    void FixOfImageAfterAnEndRecord()
    {
        // A boot loader that packs on its own, with an application joined
        // on after its S8 record.
        MadeImages made;
        Objcopy(made, "boot.srec", kRomStart, 0x10000, {"-O", "srec", "--srec-len", "32"}, 26);
        Objcopy(made, "app.srec", kRomStart + 0x10000, 0x1000, {"-O", "srec"}, 27);
        WriteFileBytes(In("joined.srec"), ReadFileBytes(In("boot.srec")) + ReadFileBytes(In("app.srec")));
        FixOf(GetParam().where, "joined.srec", made, KIND_MOTOROLA_S, kRomStart, kRomSize);
    }

    void ExampleOrderInItsFolder()
    {
        CopyExampleInto(In("ord001"));
        const ProgramRun run = RunAsWritten();
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ExpectPackedRom(In("ord001/device.ini"), In("ord001"), "ord001.pa0", "rom.s", KIND_MOTOROLA_S,
                        kExampleRomStart, kExampleRomSize, ExampleProgram());
    }

    void ExamplePrintsWhatTheReadmeShows()
    {
        CopyExampleInto(Dir());
        const ProgramRun run = RunAsWritten();
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<std::uint8_t> rom = ExpectPackedRom(Ini(), Dir(), "ord001.pa0", "rom.s", KIND_MOTOROLA_S,
                                                              kExampleRomStart, kExampleRomSize, ExampleProgram());
        // The README shows what it prints, checksums included.
        const std::string readme = ReadFileBytes(std::string(RAVELIST_SOURCE_DIR) + "/README.md");
        const std::string prompt = std::string("$ ") + GetParam().command + "\n";
        const std::size_t at = readme.find(prompt);
        ASSERT_NE(at, std::string::npos);
        const std::size_t from = at + prompt.size();
        EXPECT_EQ(readme.substr(from, readme.find("```", from) - from), run.out);
        EXPECT_EQ(ChecksumsIn(run.out), ChecksumLines(rom));
    }

    void ObjcopySRecords()
    {
        OrderNamingRom();
        MadeImages made;
        Objcopy(made, "prog.mot", kRomStart, 0x3000, {"-O", "srec"}, 28);
        ExpectMadeAndPacked(made, Dir());
    }

    void ObjcopySRecordsAbove64KiB()
    {
        OrderNamingRom();
        MadeImages made;
        Objcopy(made, "app.srec", kRomStart, 70 * 1024, {"-O", "srec"}, 29);
        ExpectMadeAndPacked(made, Dir());
    }

    void IntelHexAndElfMerged()
    {
        OrderNamingRom();
        MadeImages made;
        Objcopy(made, "boot.hex", kRomStart, 0x800, {"-O", "ihex"}, 30);
        if (!LinkElf(made, "app.elf", kRomStart + 0x800, false))
            GTEST_SKIP() << "as or ld is not installed";
        ExpectMadeAndPacked(made, In("order"));
    }

    void RawBinaryFilledWithZeros()
    {
        OrderNamingRom();
        MadeImages made;
        const std::string program = RandomProgram(0x2345, 31);
        WriteFileBytes(In("prog.bin"), program);
        for (std::size_t i = 0; i < program.size(); ++i)
            made.bytes[kRomStart + i] = static_cast<unsigned char>(program[i]);
        const ProgramRun run = RunAsWritten();
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ExpectPackedRom(Ini(), Dir(), "ORD 1.pa0", "rom.s", KIND_MOTOROLA_S, kRomStart, kRomSize, made.bytes, 0x00);
    }

    void EepromSectionLeftOut()
    {
        // avr-gcc's program with its EEPROM data, for a ROM of 32 KiB at 0:
        // the flash's bytes as objcopy -R .eeprom gives them (its raw binary
        // output needs the input's generic target named for a machine it
        // does not know).
        BuildIni(OneRomDescription(KIND_MOTOROLA_S, 0, 0x8000, "rom.s"), Ini());
        WriteFileBytes(In("avr.elf"), test_support::AvrLikeElf());
        const ProgramRun oracle = RunProgram(
            m_objcopy, {"-I", "elf32-little", "-O", "binary", "-R", ".eeprom", In("avr.elf"), In("avr.bin")}, {});
        ASSERT_EQ(oracle.exitCode, 0) << oracle.err;
        const std::string flash = ReadFileBytes(In("avr.bin"));
        ASSERT_EQ(flash.size(), 0x28u) << "the code and the load image of .data, from 0";
        MadeImages made;
        for (std::size_t i = 0; i < flash.size(); ++i)
            made.bytes[i] = static_cast<unsigned char>(flash[i]);
        const ProgramRun run = RunAsWritten();
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ExpectPackedRom(Ini(), Dir(), "ORD 1.pa0", "rom.s", KIND_MOTOROLA_S, 0, 0x8000, made.bytes);
    }

    void ElfMovedByTheOffset()
    {
        // A program linked for the flash at 0x08000000 of its processor,
        // for a ROM at 0.
        BuildIni(OneRomDescription(KIND_MOTOROLA_S, 0, kRomSize, "rom.s"), Ini());
        MadeImages linked;
        if (!LinkElf(linked, "app.elf", 0x08000000, true))
            GTEST_SKIP() << "as or ld is not installed";
        MadeImages made;
        for (const auto& [address, value] : linked.bytes)
            made.bytes[address - 0x08000000] = value;
        const ProgramRun run = RunAsWritten();
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ExpectPackedRom(Ini(), Dir(), "ORD 1.pa0", "rom.s", KIND_MOTOROLA_S, 0, kRomSize, made.bytes);
    }

    void SrecconvUsage()
    {
        const ProgramRun run = RunAsWritten();
        EXPECT_EQ(run.exitCode, 0);
        const std::string name = WindowsBin().empty() ? "srecconv" : "srecconv.exe";
        EXPECT_EQ(run.out.rfind(name + " 1.0.2 (build Jun 14 2016)\nUsage: " + name + " [OPTION] input_file\n", 0), 0u)
            << run.out;
    }

    void ExampleAsS3RecordsOf16Bytes()
    {
        const ProgramRun run = RunAsWritten();
        ASSERT_EQ(run.exitCode, 0) << run.err;
        RomBytes converted;
        std::istringstream in(ReadFileBytes(In("rom.s37")));
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.compare(0, 2, "S3") != 0)
                continue;
            ASSERT_EQ(HexByteAt(line, 2), 16u + 5) << line;
            const std::uint64_t address = std::stoul(line.substr(4, 8), nullptr, 16);
            for (unsigned i = 0; i < 16; ++i)
                converted[address + i] = HexByteAt(line, 12 + 2 * i);
        }
        EXPECT_EQ(converted, ExampleProgram());
    }

    void InTheWorkedExample()
    {
        FAIL() << "worked_example_test.cpp runs " << GetParam().command << ", on the files of its document";
    }

    // The check that the row names.
    void CheckAsTheRowSays()
    {
        using test_support::CommandCheck;
        switch (GetParam().check) {
        case CommandCheck::InTheWorkedExample: return InTheWorkedExample();
        case CommandCheck::FixOfS1Records: return FixOfS1Records();
        case CommandCheck::FixOfExtendedAddressHex: return FixOfExtendedAddressHex();
        case CommandCheck::FixOfImageAboveTheRomStart: return FixOfImageAboveTheRomStart();
        case CommandCheck::FixOfShortLastRecord: return FixOfShortLastRecord();
        case CommandCheck::FixOfImageShorterThanTheRom: return FixOfImageShorterThanTheRom();
        case CommandCheck::FixOfImageAfterAnEndRecord: return FixOfImageAfterAnEndRecord();
        case CommandCheck::ExampleOrderInItsFolder: return ExampleOrderInItsFolder();
        case CommandCheck::ExamplePrintsWhatTheReadmeShows: return ExamplePrintsWhatTheReadmeShows();
        case CommandCheck::ObjcopySRecords: return ObjcopySRecords();
        case CommandCheck::ObjcopySRecordsAbove64KiB: return ObjcopySRecordsAbove64KiB();
        case CommandCheck::IntelHexAndElfMerged: return IntelHexAndElfMerged();
        case CommandCheck::RawBinaryFilledWithZeros: return RawBinaryFilledWithZeros();
        case CommandCheck::EepromSectionLeftOut: return EepromSectionLeftOut();
        case CommandCheck::ElfMovedByTheOffset: return ElfMovedByTheOffset();
        case CommandCheck::SrecconvUsage: return SrecconvUsage();
        case CommandCheck::ExampleAsS3RecordsOf16Bytes: return ExampleAsS3RecordsOf16Bytes();
        }
        FAIL() << "no check for " << GetParam().where << ": " << GetParam().command;
    }
};

TEST_P(DocumentedCommands, WorkOnTheFilesTheyAreFor) { CheckAsTheRowSays(); }

INSTANTIATE_TEST_SUITE_P(Documents, DocumentedCommands, ::testing::ValuesIn(test_support::kDocumentedCommands));

} // namespace
} // namespace e2e
