// ELF files through romprep, ravelist -p and ravelist -u, as the toolchain's
// own .hex sees them: a gap between two sections of one segment, the ELF
// headers loaded in the first segment (SIZEOF_HEADERS), an AVR-like
// program with its .eeprom at 0x810000, refused and then taken with
// --remove-section .eeprom, and a program linked at 0x08000000 for a ROM
// at 0, taken with --offset. In every case the ROM holds exactly the bytes
// of `objcopy -O srec` of the same file (with the same -R or address
// change) and the fill byte elsewhere, and romprep prints the checksums of
// that ROM. The files are made here: by the host's as and ld where they
// are installed, and field by field (tests/support/elf_writer.h) for the
// machines whose toolchains are not; objcopy reads those through its
// generic ELF targets. Skipped where objcopy is not installed.

#include "toolchain_images.h"

#include "support/avr_like_elf.h"
#include "support/elf_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {
namespace {

using test_support::ElfWriter;
using test_support::kAlloc;
using test_support::kExec;

const std::string kRomFile = "rom.s";
constexpr std::uint64_t kBody = ElfWriter::kBodyStart;

std::vector<std::uint8_t> Counting(std::uint8_t first, std::size_t count)
{
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(first + i);
    return bytes;
}

// The data bytes of S1, S2 and S3 records by address.
bool ParseSRecords(const std::string& text, RomBytes& image, std::string& problem)
{
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() < 4 || line[0] != 'S') {
            problem = "not a record: " + line;
            return false;
        }
        if (line[1] < '1' || line[1] > '3')
            continue;
        const std::size_t addressDigits = 2 * static_cast<std::size_t>(line[1] - '0' + 1);
        const std::size_t count = HexByteAt(line, 2);
        std::uint64_t address = std::stoull(line.substr(4, addressDigits), nullptr, 16);
        for (std::size_t at = 4 + addressDigits; at + 2 < 4 + 2 * count; at += 2)
            image[address++] = HexByteAt(line, at);
    }
    return true;
}

class RomprepElf : public ToolchainOrder {
protected:
    // objcopy's S-records of the ELF file `name`, with its further
    // options (-R NAME, --change-addresses N), as bytes by address.
    RomBytes ObjcopyBytes(const std::string& name, const std::vector<std::string>& options = {})
    {
        std::vector<std::string> args{"-O", "srec"};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), {In(name), In(name + ".srec")});
        const ProgramRun run = RunProgram(m_objcopy, args, {});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        RomBytes bytes;
        std::string problem;
        EXPECT_TRUE(ParseSRecords(ReadFileBytes(In(name + ".srec")), bytes, problem)) << problem;
        EXPECT_FALSE(bytes.empty()) << "objcopy wrote no data";
        return bytes;
    }

    // Assembles `program` and links it by `script` with the host's tools
    // (32-bit x86) into `name`; false where they are missing.
    bool Link(const std::string& name, const std::string& program, const std::string& script)
    {
        const std::string as = FindHostTool("as");
        const std::string ld = FindHostTool("ld");
        if (as.empty() || ld.empty())
            return false;
        WriteFileBytes(In(name + ".s"), program);
        WriteFileBytes(In(name + ".ld"), script);
        ProgramRun run = RunProgram(as, {"--32", "-o", In(name + ".o"), In(name + ".s")}, {});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        run = RunProgram(ld, {"-m", "elf_i386", "-T", In(name + ".ld"), "-z", "max-page-size=16", "-z",
                              "noseparate-code", "--build-id=none", "-o", In(name), In(name + ".o")},
                         {});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run.exitCode == 0;
    }

    // romprep into the data file the INI file names, which must succeed
    // with `warnings` on the standard error stream; then pack and unpack:
    // the ROM is `expected` and the fill, and both romprep runs print its
    // checksums. Returns the summary.
    std::string ExpectRom(const std::vector<std::string>& images, std::uint32_t romStart, std::uint32_t romSize,
                          const RomBytes& expected, const std::string& warnings = "")
    {
        std::vector<std::string> args{Ini()};
        args.insert(args.end(), images.begin(), images.end());
        const ProgramRun prep = Romprep(args);
        EXPECT_EQ(prep.exitCode, 0) << prep.err;
        EXPECT_EQ(prep.err, warnings);
        const std::vector<std::uint8_t> rom =
            ExpectPackedRom(Ini(), Dir(), "ORD 1.pa0", kRomFile, KIND_MOTOROLA_S, romStart, romSize, expected);
        EXPECT_EQ(ChecksumsIn(prep.out), ChecksumLines(rom));
        const ProgramRun again = Romprep({"-o", In("again.s"), Ini(), Sub("back.d") + "/" + kRomFile});
        EXPECT_EQ(again.exitCode, 0) << again.err;
        EXPECT_EQ(ChecksumsIn(again.out), ChecksumLines(rom)) << "the figures after the unpack";
        return prep.out;
    }

    void Order(std::uint32_t romStart, std::uint32_t romSize)
    {
        BuildIni(OneRomDescription(KIND_MOTOROLA_S, romStart, romSize, kRomFile), Ini());
    }

    // The run stopped with exactly `error` and wrote nothing.
    void ExpectRefused(const std::vector<std::string>& args, const std::string& error)
    {
        const ProgramRun run = Romprep(args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "romprep: " + error + "\n");
        EXPECT_FALSE(Exists(In(kRomFile)));
    }
};

// The alignment between .text and .rodata is 0x00 in the segment, and no
// section's: the .hex has nothing there, and neither has the ROM (0xFF).
TEST_F(RomprepElf, AGapBetweenSectionsHoldsTheFillByte)
{
    const std::string program = ".section .text,\"ax\"\n.globl _start\n_start: .byte 0x90, 0x90, 0xC3, 0x11, 0x22\n"
                                ".section .rodata,\"a\"\n.balign 16\n.ascii \"after the gap\"\n";
    const std::string script = "ENTRY(_start)\nPHDRS { rom PT_LOAD; }\nSECTIONS {\n  .text 0x4000 : { *(.text) } :rom\n"
                               "  .rodata : { *(.rodata) } :rom\n  /DISCARD/ : { *(.note*) *(.comment) }\n}\n";
    if (!Link("gap.elf", program, script))
        GTEST_SKIP() << "as or ld is not installed";
    Order(0x4000, 0x1000);
    const RomBytes expected = ObjcopyBytes("gap.elf");
    // What the script says, apart from objcopy: five bytes of code, then
    // the table at the next multiple of 16.
    ASSERT_EQ(expected.count(0x4004), 1u);
    EXPECT_EQ(expected.count(0x4005), 0u);
    EXPECT_EQ(expected.count(0x400F), 0u);
    ASSERT_EQ(expected.count(0x4010), 1u);
    EXPECT_EQ(expected.at(0x4010), static_cast<unsigned>('a'));
    const std::string summary = ExpectRom({In("gap.elf")}, 0x4000, 0x1000, expected);
    EXPECT_EQ(summary.rfind(In("gap.elf") + ": ELF, 18 bytes at 0x004000-0x00401C\n", 0), 0u) << summary;
}

// The same gap in a big-endian 64-bit file of another machine, made field
// by field.
TEST_F(RomprepElf, AGapInABigEndianFileOfAnotherMachine)
{
    ElfWriter writer(64, true, 43); // SPARC V9
    writer.Put(kBody, Counting(0x10, 8)).Put(kBody + 8, std::vector<std::uint8_t>(8, 0x00));
    writer.Segment({.offset = kBody, .vaddr = 0x4100, .paddr = 0x4100, .filesz = 0x20});
    writer.Section({.name = ".text", .flags = kAlloc | kExec, .addr = 0x4100, .offset = kBody, .size = 8});
    writer.Section({.name = ".rodata", .addr = 0x4110, .offset = kBody + 0x10, .size = 0x10}, Counting(0x80, 0x10));
    WriteFileBytes(In("big.elf"), writer.Build());
    Order(0x4000, 0x1000);
    const RomBytes expected = ObjcopyBytes("big.elf");
    EXPECT_EQ(expected.size(), 0x18u);
    EXPECT_EQ(expected.count(0x4108), 0u);
    ExpectRom({In("big.elf")}, 0x4000, 0x1000, expected);
}

// A linker script with SIZEOF_HEADERS loads the ELF header and the program
// headers with the code: they are no section, and not in the ROM. Its .bss
// runs in the ROM, where the program finds the fill byte, not zeros: a
// warning says so, and the run succeeds.
TEST_F(RomprepElf, TheHeadersInTheFirstSegmentAreNotInTheRom)
{
    const std::string program = ".section .text,\"ax\"\n.globl _start\n_start: .byte 1, 2, 3, 4, 5\n"
                                ".section .rodata,\"a\"\n.byte 0xAA, 0xBB\n"
                                ".section .bss,\"aw\",@nobits\n.zero 32\n";
    const std::string script = "ENTRY(_start)\nSECTIONS {\n  . = 0x4000 + SIZEOF_HEADERS;\n  .text : { *(.text) }\n"
                               "  .rodata : { *(.rodata) }\n  .bss : { *(.bss) }\n"
                               "  /DISCARD/ : { *(.note*) *(.comment) }\n}\n";
    if (!Link("headers.elf", program, script))
        GTEST_SKIP() << "as or ld is not installed";
    // The file as the script makes it: its one segment begins with the
    // ELF header, at 0x4000.
    const std::string file = ReadFileBytes(In("headers.elf"));
    const std::uint32_t phoff = static_cast<unsigned char>(file.at(28)) | static_cast<unsigned char>(file.at(29)) << 8;
    const auto word = [&file](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(file.at(at)))
            | static_cast<std::uint32_t>(static_cast<unsigned char>(file.at(at + 1))) << 8
            | static_cast<std::uint32_t>(static_cast<unsigned char>(file.at(at + 2))) << 16
            | static_cast<std::uint32_t>(static_cast<unsigned char>(file.at(at + 3))) << 24;
    };
    ASSERT_EQ(word(phoff + 4), 0u) << "p_offset";
    ASSERT_EQ(word(phoff + 12), 0x4000u) << "p_paddr";

    Order(0x4000, 0x1000);
    const RomBytes expected = ObjcopyBytes("headers.elf");
    EXPECT_EQ(expected.count(0x4000), 0u) << "the ELF header";
    EXPECT_EQ(expected.size(), 7u) << "the code and the table";
    const std::uint64_t bss = expected.rbegin()->first + 1;
    char range[40];
    std::snprintf(range, sizeof range, "0x%06llX-0x%06llX", static_cast<unsigned long long>(bss),
                  static_cast<unsigned long long>(bss + 31));
    ExpectRom({In("headers.elf")}, 0x4000, 0x1000, expected,
              "romprep: warning: " + In("headers.elf") + ": section .bss at " + range
                  + " has no contents in the file but lies in the ROM, which holds the fill byte 0xFF there, not "
                    "zeros\n");
}

// An AVR-like program: code and the load image of .data in the flash from
// 0, .data and .bss running in RAM at 0x800100, and .eeprom at 0x810000,
// which is another memory. It is refused with the section named and the
// option that leaves it out, and taken with it, as objcopy -R takes it.
TEST_F(RomprepElf, AnEepromSectionIsRefusedThenLeftOutAsAsked)
{
    WriteFileBytes(In("avr.elf"), test_support::AvrLikeElf());
    Order(0, 0x8000);

    ExpectRefused({Ini(), In("avr.elf")},
                  In("avr.elf") + ": section .eeprom at 0x810000-0x810007 lies outside the ROM 0x000000-0x007FFF; if it "
                                  "is not ROM data, leave it out with --remove-section .eeprom");

    const RomBytes expected = ObjcopyBytes("avr.elf", {"-R", ".eeprom"});
    EXPECT_EQ(expected.size(), 0x28u) << "the code and the load image of .data";
    const std::string summary = ExpectRom({"--remove-section", ".eeprom", In("avr.elf")}, 0, 0x8000, expected);
    EXPECT_EQ(summary.rfind(In("avr.elf") + ": ELF, 40 bytes at 0x000000-0x000027 (--remove-section .eeprom)\n", 0),
              0u)
        << summary;
}

// A name that no ELF image has may be mistyped; the run says so and goes on.
TEST_F(RomprepElf, ASectionNameThatMatchesNothingIsNamed)
{
    ElfWriter writer(32, false, 83);
    writer.Put(kBody, Counting(0x10, 0x10));
    writer.Segment({.offset = kBody, .vaddr = 0, .paddr = 0, .filesz = 0x10});
    writer.Section({.name = ".text", .flags = kAlloc | kExec, .addr = 0, .offset = kBody, .size = 0x10});
    WriteFileBytes(In("avr.elf"), writer.Build());
    Order(0, 0x8000);
    ExpectRom({"--remove-section", ".eprom", In("avr.elf")}, 0, 0x8000, ObjcopyBytes("avr.elf"),
              "romprep: warning: --remove-section .eprom: no ELF image has an allocated section of that name\n");
}

// A program linked at 0x08000000 for a ROM at 0 lies wholly outside it:
// the message gives the offset that moves it in, and with it the ROM holds
// what objcopy --change-addresses gives.
TEST_F(RomprepElf, AProgramLinkedForOtherAddressesIsMovedByTheOffset)
{
    const std::string program = ".section .text,\"ax\"\n.globl _start\n_start: .fill 0x300, 1, 0x5A\n"
                                ".section .rodata,\"a\"\n.ascii \"linked for the flash\"\n";
    const std::string script = "ENTRY(_start)\nSECTIONS {\n  .text 0x08000000 : { *(.text) }\n"
                               "  .rodata : { *(.rodata) }\n  /DISCARD/ : { *(.note*) *(.comment) }\n}\n";
    if (!Link("flash.elf", program, script))
        GTEST_SKIP() << "as or ld is not installed";
    Order(0, 0x2000);
    ExpectRefused({Ini(), In("flash.elf")},
                  In("flash.elf") + ": data at 0x08000000-0x08000313 lies outside the ROM 0x000000-0x001FFF; if the "
                                    "image was linked for other addresses, --offset -0x08000000 before it moves it into "
                                    "the ROM");

    const RomBytes expected = ObjcopyBytes("flash.elf", {"--change-addresses", "-0x08000000"});
    ASSERT_EQ(expected.count(0), 1u);
    EXPECT_EQ(expected.at(0), 0x5Au);
    const std::string summary = ExpectRom({"--offset", "-0x08000000", In("flash.elf")}, 0, 0x2000, expected);
    EXPECT_EQ(summary.rfind(In("flash.elf") + ": ELF, 788 bytes at 0x000000-0x000313 (--offset -0x08000000)\n", 0),
              0u)
        << summary;
}

} // namespace
} // namespace e2e
