#pragma once
// What the end-to-end tests of real toolchain images share: the tools on
// the PATH, programs of random bytes, an order whose device INI file has one
// ROM section, and the reading of a ROM data file back into bytes by
// address, with the checksums worked out here, apart from the programs.

#include "e2e_support.h"
#include "support/program_on_path.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

using test_support::FindHostTool;

// `size` pseudo-random bytes; another seed gives other bytes.
inline std::string RandomProgram(std::size_t size, std::uint32_t seed)
{
    std::string bytes(size, '\0');
    std::uint32_t x = seed;
    for (char& c : bytes) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
    }
    return bytes;
}

using RomBytes = std::map<std::uint64_t, unsigned>;

inline unsigned HexByteAt(const std::string& line, std::size_t at)
{
    return static_cast<unsigned>(std::stoul(line.substr(at, 2), nullptr, 16));
}

// The data bytes of a ROM data file as the checkers read it (S0, S2 and S8
// records; or Intel HEX 00 and 01 records), by address; false with
// `problem` set when a line is none of those, a checksum is wrong or a byte
// is given twice. A 0x1A and CR are dropped from the ends of lines.
inline bool ReadRomDataFile(const std::string& text, bool bSRecord, RomBytes& rom, std::string& problem)
{
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\x1A'))
            line.pop_back();
        if (line.empty())
            continue;
        if (bSRecord && (line.compare(0, 2, "S0") == 0 || line.compare(0, 2, "S8") == 0))
            continue;
        const std::size_t first = bSRecord ? 2 : 1;
        std::vector<unsigned> bytes;
        for (std::size_t i = first; i + 1 < line.size(); i += 2)
            bytes.push_back(HexByteAt(line, i));
        unsigned sum = 0;
        for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
            sum += bytes[i];
        std::uint64_t address = 0;
        std::size_t data = 0;
        bool bGood = false;
        if (bSRecord) {
            bGood = line.compare(0, 2, "S2") == 0 && bytes.size() >= 5 && bytes[0] + 1 == bytes.size()
                && (~sum & 0xFF) == bytes.back();
            address = bytes.size() >= 4 ? (bytes[1] << 16 | bytes[2] << 8 | bytes[3]) : 0;
            data = 4;
        } else {
            bGood = line[0] == ':' && bytes.size() >= 5 && bytes[0] + 5 == bytes.size()
                && ((sum + bytes.back()) & 0xFF) == 0 && (bytes[3] == 0 || bytes[3] == 1);
            if (bGood && bytes[3] == 1)
                continue;
            address = bytes.size() >= 3 ? (bytes[1] << 8 | bytes[2]) : 0;
            data = 4;
        }
        if (!bGood) {
            problem = "bad record " + line;
            return false;
        }
        for (std::size_t i = data; i + 1 < bytes.size(); ++i)
            if (!rom.emplace(address + (i - data), bytes[i]).second) {
                problem = "a byte given twice at " + std::to_string(address + i - data);
                return false;
            }
    }
    return true;
}

// Counts the bytes of `rom` that differ from what `expected` gives, and
// whether it covers exactly [first, first + size).
inline std::uint64_t WrongBytes(const RomBytes& rom, std::uint64_t first, std::uint64_t size,
                                const std::function<unsigned(std::uint64_t)>& expected)
{
    if (rom.size() != size || rom.begin()->first != first || rom.rbegin()->first != first + size - 1)
        return size;
    std::uint64_t wrong = 0;
    for (const auto& [address, value] : rom)
        wrong += value != expected(address);
    return wrong;
}

// The CRC-32 of zip and Ethernet, bit by bit, and the 16-bit sum.
inline std::uint32_t BitwiseCrc32(const std::vector<std::uint8_t>& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline unsigned Sum16(const std::vector<std::uint8_t>& bytes)
{
    unsigned sum = 0;
    for (std::uint8_t b : bytes)
        sum = (sum + b) & 0xFFFF;
    return sum;
}

// The description of an order with one ROM section, packed and unpacked
// under one file name.
inline std::string OneRomDescription(std::uint16_t kind, std::uint32_t romStart, std::uint32_t romSize,
                                     const std::string& fileName)
{
    CDeviceInfo model;
    auto in = std::make_unique<CInputFile>();
    in->m_strPath = fileName;
    auto section = std::make_unique<CInputSection>();
    section->m_nKind = kind;
    section->m_strStartLine = "*\\ROM";
    section->m_strEndLine = "*\\END";
    section->m_strComment = "PROG rev 2";
    section->m_dwRomStart = romStart;
    section->m_dwRomSize = romSize;
    in->m_aSections.push_back(std::move(section));
    model.m_aInputFiles.push_back(std::move(in));
    auto out = std::make_unique<COutputFile>();
    out->m_strPath = fileName;
    auto outSection = std::make_unique<COutputSection>();
    outSection->m_nKind = kind;
    outSection->m_strStartLine = "*\\ROM";
    outSection->m_strEndLine = "*\\END";
    outSection->m_strComment = "PROG rev 2";
    out->m_aSections.push_back(std::move(outSection));
    model.m_aOutputFiles.push_back(std::move(out));
    model.m_strModelName = "KORVEL 42A";
    model.m_strPackedFile = "ORD 1.pa0";
    model.m_strUnpackSource = "ORD 1.pa0";
    return DescribeDeviceInfo(model, 0);
}

// Images as a test made them: romprep's image arguments, and the bytes they
// hold by address.
struct MadeImages {
    std::vector<std::string> args;
    RomBytes bytes;
};

// A program with code, read-only data, initialised data that runs in RAM
// but is loaded into the ROM after the code, and .bss; linked at BASE.
inline const char kElfAssembly[] = R"(.section .text
.globl _start
_start:
  movl $1, %eax
  ret
.fill 300, 1, 0x90
.section .rodata
msg: .ascii "romprep test image"
.section .data
value: .long 0x12345678, 0x9abcdef0
.section .bss
buf: .space 4096
)";

inline std::string ElfLinkerScript(std::uint32_t base)
{
    // Segments of their own, as embedded linker scripts have them: the ELF
    // headers are loaded nowhere.
    return "ENTRY(_start)\nPHDRS { text PT_LOAD; data PT_LOAD; }\nSECTIONS {\n  . = " + std::to_string(base) + ";\n"
           "  .text : { *(.text*) } :text\n  .rodata : { *(.rodata*) } :text\n"
           "  .data 0x200000 : AT(LOADADDR(.rodata) + SIZEOF(.rodata)) { *(.data*) } :data\n"
           "  .bss : { *(.bss*) } :data\n"
           "  /DISCARD/ : { *(.note*) *(.comment) *(.eh_frame*) }\n}\n";
}

// An order in a folder, with the toolchain (GNU binutils) that writes its
// images; the tests are skipped where objcopy is missing (and fail where
// RAVELIST_REQUIRE_TOOLS asks for every host tool).
class ToolchainOrder : public OrderTest {
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        m_objcopy = FindHostTool("objcopy");
        if (m_objcopy.empty())
            GTEST_SKIP() << "objcopy is not installed";
    }

    // A program of `size` random bytes at `address`, written by objcopy with
    // the given output options into the order's folder as `name`.
    void Objcopy(MadeImages& made, const std::string& name, std::uint32_t address, std::size_t size,
                 const std::vector<std::string>& outputOptions, std::uint32_t seed)
    {
        const std::string program = RandomProgram(size, seed);
        WriteFileBytes(In(name + ".bin"), program);
        std::vector<std::string> args{"-I", "binary"};
        args.insert(args.end(), outputOptions.begin(), outputOptions.end());
        args.insert(args.end(), {"--change-addresses", std::to_string(address), In(name + ".bin"), In(name)});
        const ProgramRun run = RunProgram(m_objcopy, args, {});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        for (std::size_t i = 0; i < size; ++i)
            made.bytes[address + i] = static_cast<unsigned char>(program[i]);
        made.args.push_back(In(name));
    }

    // The program above, assembled and linked by the host's as and ld (32 or
    // 64 bits) into `name`; its bytes are objcopy's own view of the file:
    // the binary from the lowest load address on, gaps as 0xFF. False when
    // as or ld is missing.
    bool LinkElf(MadeImages& made, const std::string& name, std::uint32_t base, bool b32)
    {
        const std::string as = FindHostTool("as");
        const std::string ld = FindHostTool("ld");
        if (as.empty() || ld.empty())
            return false;
        WriteFileBytes(In(name + ".s"), kElfAssembly);
        WriteFileBytes(In(name + ".ld"), ElfLinkerScript(base));
        std::vector<std::string> asArgs{"-o", In(name + ".o"), In(name + ".s")};
        std::vector<std::string> ldArgs{"-T", In(name + ".ld"), "-z", "noseparate-code", "--build-id=none", "-o",
                                        In(name), In(name + ".o")};
        if (b32) {
            asArgs.insert(asArgs.begin(), "--32");
            ldArgs.insert(ldArgs.begin(), {"-m", "elf_i386"});
        }
        for (const auto& [tool, args] : {std::pair{as, asArgs}, std::pair{ld, ldArgs},
                                         std::pair{m_objcopy, std::vector<std::string>{"-O", "binary", "--gap-fill",
                                                                                       "0xff", In(name), In(name + ".bin")}}}) {
            const ProgramRun run = RunProgram(tool, args, {});
            EXPECT_EQ(run.exitCode, 0) << tool << ": " << run.err;
        }
        const std::string oracle = ReadFileBytes(In(name + ".bin"));
        EXPECT_GT(oracle.size(), 300u + 18 + 8) << "code, read-only data and the load image of .data";
        for (std::size_t i = 0; i < oracle.size(); ++i)
            made.bytes[base + i] = static_cast<unsigned char>(oracle[i]);
        made.args.push_back(In(name));
        return true;
    }

    ProgramRun Romprep(const std::vector<std::string>& args, const std::string& folder = "") const
    {
        return RunProgram(ROMPREP_EXE, args, {}, "", folder);
    }

    // Packs the order of `ini` from its files in `dataFolder`, unpacks the
    // packed file `packedName` in a fresh folder, and checks that the
    // unpacked `romFile` covers the ROM with `expected` and `fill`
    // elsewhere. Returns the ROM's bytes in order.
    std::vector<std::uint8_t> ExpectPackedRom(const std::string& ini, const std::string& dataFolder,
                                              const std::string& packedName, const std::string& romFile,
                                              std::uint16_t kind, std::uint32_t romStart, std::uint32_t romSize,
                                              const RomBytes& expected, unsigned fill = 0xFF)
    {
        const ProgramRun pack = Ravelist({"-p", "-d", dataFolder, ini});
        EXPECT_EQ(pack.exitCode, 0) << pack.err;
        const std::string back = Sub("back.d");
        WriteFileBytes(back + "/" + packedName, ReadFileBytes(dataFolder + "/" + packedName));
        const ProgramRun unpack = Ravelist({"-u", "-d", back, ini});
        EXPECT_EQ(unpack.exitCode, 0) << unpack.err;

        const bool bSRecord = kind == KIND_MOTOROLA_S;
        const std::uint64_t size = bSRecord ? romSize : std::min<std::uint32_t>(romSize, 0x10000);
        const std::uint64_t first = bSRecord ? romStart : 0; // Intel HEX counts from the ROM's first byte
        auto value = [&expected, first, romStart, fill](std::uint64_t address) {
            const auto it = expected.find(address - first + romStart);
            return it == expected.end() ? fill : it->second;
        };
        RomBytes rom;
        std::string problem;
        EXPECT_TRUE(ReadRomDataFile(ReadFileBytes(back + "/" + romFile), bSRecord, rom, problem)) << problem;
        EXPECT_EQ(WrongBytes(rom, first, size, value), 0u) << "bytes that differ from the toolchain's and the fill";
        std::vector<std::uint8_t> whole;
        for (std::uint64_t i = 0; i < size; ++i)
            whole.push_back(static_cast<std::uint8_t>(value(first + i)));
        return whole;
    }

    // The checksum lines that romprep prints for these ROM bytes.
    static std::string ChecksumLines(const std::vector<std::uint8_t>& rom)
    {
        char figures[64];
        std::snprintf(figures, sizeof figures, "16-bit sum: 0x%04X\nCRC-32: 0x%08X\n", Sum16(rom), BitwiseCrc32(rom));
        return figures;
    }

    // The checksum lines of a romprep summary.
    static std::string ChecksumsIn(const std::string& summary)
    {
        std::string lines;
        std::istringstream in(summary);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("16-bit sum:", 0) == 0 || line.rfind("CRC-32:", 0) == 0)
                lines += line + "\n";
        return lines;
    }

    std::string m_objcopy;
};

} // namespace e2e
