// What romprep does with input it cannot take whole: a device INI file it
// may not read, a read that fails part way through an image (made with the
// preloaded fault shim, on the program's real reads), data that runs past
// the 32-bit address space of its format, and files without end or of a
// size no ROM has. Each stops the run with one message and writes nothing.

#include "toolchain_images.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace e2e {
namespace {

constexpr std::uint32_t kRomStart = 0x4000;
constexpr std::uint32_t kRomSize = 0x80000;
const std::string kRomFile = "rom.s";
const std::string kEarlier = "the earlier ROM data file\r\n";

using Bytes = std::vector<std::uint8_t>;

std::string HexPairs(const Bytes& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 0xF];
    }
    return text;
}

// One S-record of type 1, 2 or 3 and its CR LF.
std::string SRecord(int type, std::uint32_t address, const Bytes& data)
{
    const int addressBytes = type + 1;
    Bytes body{static_cast<std::uint8_t>(addressBytes + data.size() + 1)};
    for (int i = addressBytes - 1; i >= 0; --i)
        body.push_back(static_cast<std::uint8_t>(address >> (8 * i)));
    body.insert(body.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (std::uint8_t b : body)
        sum += b;
    body.push_back(static_cast<std::uint8_t>(~sum));
    return "S" + std::to_string(type) + HexPairs(body) + "\r\n";
}

// One Intel HEX record and its CR LF.
std::string HexRecord(std::uint8_t type, std::uint16_t offset, const Bytes& data)
{
    Bytes body{static_cast<std::uint8_t>(data.size()), static_cast<std::uint8_t>(offset >> 8),
               static_cast<std::uint8_t>(offset), type};
    body.insert(body.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (std::uint8_t b : body)
        sum += b;
    body.push_back(static_cast<std::uint8_t>(0u - sum));
    return ":" + HexPairs(body) + "\r\n";
}

// A little-endian 32-bit ELF executable with one loadable segment that
// holds `data` at the load address `paddr`.
std::string Elf32(std::uint32_t paddr, const Bytes& data)
{
    std::string file(52 + 32, '\0');
    auto put = [&file](std::size_t at, std::uint32_t value, int width) {
        for (int i = 0; i < width; ++i)
            file[at + i] = static_cast<char>(value >> (8 * i));
    };
    file.replace(0, 4, "\x7F" "ELF");
    file[4] = 1; // 32 bits
    file[5] = 1; // little-endian
    file[6] = 1; // version
    put(16, 2, 2);   // an executable
    put(18, 3, 2);   // for the i386
    put(20, 1, 4);   // version
    put(28, 52, 4);  // the program headers follow the file header
    put(40, 52, 2);  // the file header's size
    put(42, 32, 2);  // a program header's size
    put(44, 1, 2);   // one of them
    put(46, 40, 2);  // a section header's size (there are none)
    put(52 + 0, 1, 4);  // PT_LOAD
    put(52 + 4, 84, 4); // its bytes after the headers
    put(52 + 8, paddr, 4);
    put(52 + 12, paddr, 4);
    put(52 + 16, static_cast<std::uint32_t>(data.size()), 4);
    put(52 + 20, static_cast<std::uint32_t>(data.size()), 4);
    put(52 + 24, 5, 4); // read and execute
    file.append(data.begin(), data.end());
    return file;
}

Bytes Program(std::size_t size)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return bytes;
}

class RomprepInput : public OrderTest {
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        BuildIni(OneRomDescription(KIND_MOTOROLA_S, kRomStart, kRomSize, kRomFile), Ini());
        WriteFileBytes(In(kRomFile), kEarlier);
    }

    ProgramRun Romprep(const std::vector<std::string>& args, const EnvironmentChanges& changes = {}) const
    {
        return RunProgram(ROMPREP_EXE, args, changes);
    }

    // The run stopped with exactly `error`, and the folder holds what it
    // held before, the earlier ROM data file unchanged.
    void ExpectRefused(const ProgramRun& run, const std::string& error, const std::vector<std::string>& entries,
                       const std::string& note) const
    {
        EXPECT_EQ(run.exitCode, 1) << note;
        EXPECT_EQ(run.out, "") << note;
        EXPECT_EQ(run.err, "romprep: " + error + "\n") << note;
        EXPECT_TRUE(ReadFileBytes(In(kRomFile)) == kEarlier) << note << ": the ROM data file was replaced";
        EXPECT_EQ(FolderEntries(Dir()), entries) << note;
    }
};

// A device INI file or an image that exists but may not be read cannot be
// opened; it is not a file of the wrong content.
TEST_F(RomprepInput, AFileThatMayNotBeReadCannotBeOpened)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    WriteFileBytes(In("app.s19"), SRecord(1, kRomStart, Program(16)));
    for (const std::string& name : {std::string("device.ini"), std::string("app.s19")}) {
        ::chmod(In(name).c_str(), 0);
        const ProgramRun run = Romprep({Ini(), In("app.s19")});
        ::chmod(In(name).c_str(), 0644);
        ExpectRefused(run, In(name) + ": cannot open file",
                      {"app.s19", "device.ini", "device.ini.desc", kRomFile}, name);
    }
}

// Nothing lies past 0xFFFFFFFF in a 32-bit format: a record or segment that
// runs on past it is an error, never wrapped to 0 nor given a 33-bit
// address, and no message names one.
TEST_F(RomprepInput, DataPastThe32BitAddressSpaceIsAnError)
{
    struct Case {
        const char* name;
        std::string image;
        std::string error; // after the image's path
    };
    const Case cases[] = {
        {"app.s37", SRecord(3, 0xFFFFFFFF, Program(16)),
         ": line 1: data runs past 0xFFFFFFFF, the end of the 32-bit address space"},
        {"app.hex", HexRecord(4, 0, {0xFF, 0xFF}) + HexRecord(0, 0xFFF8, Program(16)) + HexRecord(1, 0, {}),
         ": line 2: data runs past 0xFFFFFFFF, the end of the 32-bit address space"},
        {"app.elf", Elf32(0xFFFFFFF0, Program(32)), ": segment 0 addresses overflow 32 bits"},
    };
    for (const Case& c : cases) {
        WriteFileBytes(In(c.name), c.image);
        const ProgramRun run = Romprep({Ini(), In(c.name)});
        ExpectRefused(run, In(c.name) + c.error, {c.name, "device.ini", "device.ini.desc", kRomFile}, c.name);
        ::unlink(In(c.name).c_str());
    }

    // An Intel HEX ROM that would end past the last 32-bit address.
    BuildIni(OneRomDescription(KIND_INTEL_HEX, 0xFFFFFF00, 0x1000, kRomFile), Ini());
    WriteFileBytes(In("app.hex"), HexRecord(0, 0, Program(16)));
    const ProgramRun run = Romprep({Ini(), In("app.hex")});
    ExpectRefused(run,
                  Ini() + ": ROM section 1 (4096 bytes from 0xFFFFFF00) reaches beyond 0xFFFFFFFF, the end of the "
                          "32-bit address space",
                  {"app.hex", "device.ini", "device.ini.desc", kRomFile}, "ROM");
}

// A ROM no device has, and a raw binary without end, stop the run with a
// message; memory stays bounded on the way (bench figures, not tested here).
TEST_F(RomprepInput, SizesNoRomHasAreRefused)
{
    BuildIni(OneRomDescription(KIND_INTEL_HEX, 0, 0xFFFFFFFF, kRomFile), Ini());
    WriteFileBytes(In("app.hex"), HexRecord(0, 0, Program(16)));
    ProgramRun run = Romprep({Ini(), In("app.hex")});
    ExpectRefused(run, Ini() + ": ROM section 1 has a ROM size of 0xFFFFFFFF bytes, larger than any ROM (16 MiB at most)",
                  {"app.hex", "device.ini", "device.ini.desc", kRomFile}, "a 4 GiB ROM");

    // 1 GiB of zero bytes, as /dev/zero gives them without end; the file
    // holds no block on the disk, and a run that does not stop still ends.
    const std::string zeros = In("zeros");
    const int fd = ::open(zeros.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);
    ::close(fd);
    BuildIni(OneRomDescription(KIND_MOTOROLA_S, kRomStart, kRomSize, kRomFile), Ini());
    const std::vector<std::string> entries{"app.hex", "device.ini", "device.ini.desc", kRomFile, "zeros"};
    run = Romprep({Ini(), "--binary-at", "0x4000", zeros});
    ExpectRefused(run, zeros + ": the image is larger than 16 MiB, larger than any ROM", entries, "zeros as an image");
    run = Romprep({"-o", In(kRomFile), zeros, In("app.hex")});
    ExpectRefused(run, zeros + ": too large for a device INI file", entries, "zeros as the device INI file");
}

// A read that fails is never the end of the image: whatever was read before
// it, the run stops with a message that names the file, and nothing is
// written. The reads fail in the program itself, from byte N of the file on.
TEST_F(RomprepInput, AReadErrorStopsTheRun)
{
#ifndef RAVELIST_IO_FAULT_SHIM
    GTEST_SKIP() << "the fault shim is built on Linux only";
#else
    if (!WindowsBin().empty())
        GTEST_SKIP() << "the fault shim is preloaded into Linux programs only";
    // S-records and Intel HEX of 16 data bytes a line, the S-records larger
    // than one block of the input file's reads; ELF; raw binary; and the
    // device INI file.
    const Bytes program = Program(0x60000);
    std::string srec;
    std::string hex;
    for (std::size_t at = 0; at < program.size(); at += 16) {
        const Bytes line(program.begin() + static_cast<std::ptrdiff_t>(at),
                         program.begin() + static_cast<std::ptrdiff_t>(at + 16));
        srec += SRecord(2, static_cast<std::uint32_t>(kRomStart + at), line);
        if (at < 0x8000)
            hex += HexRecord(0, static_cast<std::uint16_t>(kRomStart + at), line);
    }
    hex += HexRecord(1, 0, {});
    const std::size_t srecLine = SRecord(2, 0, Bytes(16)).size();
    const std::size_t hexLine = HexRecord(0, 0, Bytes(16)).size();
    const std::string elf = Elf32(kRomStart, Program(0x3000));
    const std::string bin(program.begin(), program.end());
    WriteFileBytes(In("app.s28"), srec);
    WriteFileBytes(In("app.hex"), hex);
    WriteFileBytes(In("app.elf"), elf);
    WriteFileBytes(In("app.bin"), bin);
    ASSERT_GT(srec.size(), std::size_t{1} << 20);
    const std::size_t iniSize = ReadFileBytes(Ini()).size();

    auto lineOf = [](std::size_t after, std::size_t length) {
        return ": line " + std::to_string(after / length + 1) + ": read error";
    };
    struct Case {
        std::string name;
        std::size_t after; // bytes delivered before the reads fail
        std::string error; // after the path; empty: the run succeeds
    };
    const std::vector<Case> cases = {
        // The first read fails: no format can be told, and none is guessed.
        {"app.s28", 0, ": read error"},
        {"app.hex", 0, ": read error"},
        {"app.elf", 0, ": read error"},
        {"app.bin", 0, ": read error"},
        // Part way: the line it cuts is named.
        {"app.s28", 300001, lineOf(300001, srecLine)},
        {"app.s28", (std::size_t{1} << 20) + 5 * srecLine, lineOf((std::size_t{1} << 20) + 5 * srecLine, srecLine)},
        {"app.hex", 20000, lineOf(20000, hexLine)},
        {"app.elf", 84 + 0x1000, ": read error"},
        {"app.bin", 0x10000 + 17, ": read error"},
        // Every byte read, then the read that would have found the end
        // fails: what followed is unknown.
        {"app.s28", srec.size(), lineOf(srec.size(), srecLine)},
        {"app.bin", bin.size(), ": read error"},
        // The ELF reader never reads past the segment: no read fails.
        {"app.elf", elf.size(), ""},
        // The device INI file, through the loader's own reads.
        {"device.ini", 0, ": read error"},
        {"device.ini", iniSize / 2, ": read error"},
        {"device.ini", iniSize, ": read error"},
    };
    for (const Case& c : cases) {
        const std::string note = c.name + " after " + std::to_string(c.after);
        std::vector<std::string> args{Ini()};
        if (c.name == "device.ini")
            args.push_back(In("app.s28"));
        else if (c.name == "app.bin")
            args.insert(args.end(), {"--binary-at", "0x4000"});
        if (c.name != "device.ini")
            args.push_back(In(c.name));
        const ProgramRun run = Romprep(args, {{"LD_PRELOAD", RAVELIST_IO_FAULT_SHIM},
                                              {"ASAN_OPTIONS", "verify_asan_link_order=0"},
                                              {"IO_FAULT_READ_PATH", "/" + c.name},
                                              {"IO_FAULT_READ_AFTER", std::to_string(c.after)}});
        if (c.error.empty()) {
            EXPECT_EQ(run.exitCode, 0) << note << ": " << run.err;
            WriteFileBytes(In(kRomFile), kEarlier);
            continue;
        }
        ExpectRefused(run, In(c.name) + c.error,
                      {"app.bin", "app.elf", "app.hex", "app.s28", "device.ini", "device.ini.desc", kRomFile}, note);
    }
#endif
}

} // namespace
} // namespace e2e
