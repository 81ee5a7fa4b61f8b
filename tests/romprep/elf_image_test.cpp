// The ELF reader on files built field by field in either class and byte
// order, on damaged ones, and against GNU objcopy on programs that the
// host's assembler and linker make.

#include "image_test_support.h"

#include "support/checker_harness.h"
#include "support/elf_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <numeric>
#include <string>
#include <vector>

namespace {

using romprep::ReadElfImage;
using romprep_test::CountingByteSource;
using romprep_test::ElfBuilder;
using romprep_test::ElfField;
using romprep_test::FindHostTool;
using romprep_test::Piece;
using romprep_test::ReadFromBytes;
using romprep_test::ReadOutcome;
using romprep_test::RecordingSink;
using romprep_test::RunTool;
using romprep_test::SegmentField;
using romprep_test::Took;
using test_support::ReadFileBytes;
using test_support::TempFolder;
using test_support::WriteFileBytes;

constexpr std::uint32_t kLoad = 1;   // PT_LOAD
constexpr std::uint32_t kNote = 4;   // PT_NOTE
constexpr std::uint32_t kPhdr = 6;   // PT_PHDR
constexpr std::size_t kChunk = 65536; // the most bytes of one piece

// `count` bytes from `first` on, each one more than the one before.
std::vector<std::uint8_t> Ascending(std::uint8_t first, std::size_t count)
{
    std::vector<std::uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

std::string Describe(int bits, bool bBigEndian)
{
    return std::string("ELF") + std::to_string(bits) + (bBigEndian ? " big-endian" : " little-endian");
}

// ---------------------------------------------------------------------------
// Good files: every class and byte order, padded program header entries and
// the count of program headers in section header 0.

struct LayoutCase {
    int bits;
    bool bBigEndian;
    std::size_t entryPadding; // bytes beyond the class's program header
    bool bExtendedCount;      // e_phnum = PN_XNUM
};

class ElfLayouts : public ::testing::TestWithParam<LayoutCase> {};

// Two data segments at load addresses that are not their run addresses,
// with bytes of both halves of a 64-bit address set; one with .bss after
// its data; a note segment, a segment of .bss only and a third data
// segment. Exactly the three data segments come out, whole, in the order
// of the table, at their load addresses.
TEST_P(ElfLayouts, HandOverTheBytesOfEveryLoadableSegmentAtItsLoadAddress)
{
    const LayoutCase& c = GetParam();
    const std::uint64_t first = c.bits == 64 ? 0x0000'0012'3456'7800 : 0x1234'5678;
    const std::uint64_t second = c.bits == 64 ? 0x00AB'0000'0000'0010 : 0x00AB'0010;
    const std::vector<Piece> expected = {
        {first, Ascending(0x10, 16)}, {second, Ascending(0x40, 5)}, {0x300, Ascending(0xC0, 3)}};

    ElfBuilder builder(c.bits, c.bBigEndian);
    builder.PadEntries(c.entryPadding);
    if (c.bExtendedCount)
        builder.ExtendedCount();
    builder.Add({.type = kLoad, .vaddr = 0x8000, .paddr = first, .bytes = Ascending(0x10, 16)})
        .Add({.type = kNote, .vaddr = 0, .paddr = 0x7000, .bytes = std::vector<std::uint8_t>(8, 0xAA)})
        .Add({.type = kLoad, .vaddr = 0x9000, .paddr = second, .bytes = Ascending(0x40, 5), .memsz = 0x40})
        .Add({.type = kLoad, .vaddr = 0xA000, .paddr = 0x5000, .bytes = {}, .memsz = 0x100})
        .Add({.type = kLoad, .vaddr = 0xB000, .paddr = 0x300, .bytes = Ascending(0xC0, 3)});
    const ReadOutcome outcome = ReadFromBytes(ReadElfImage, builder.Build());

    ASSERT_TRUE(outcome.ok) << outcome.error;
    const std::vector<Piece>& pieces = outcome.sink.Pieces();
    ASSERT_EQ(pieces.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(pieces[i].address, expected[i].address) << "piece " << i;
        EXPECT_EQ(pieces[i].bytes, expected[i].bytes) << "piece " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    RomPrep, ElfLayouts,
    ::testing::Values(LayoutCase{32, false, 0, false}, LayoutCase{32, true, 0, false},
                      LayoutCase{64, false, 0, false}, LayoutCase{64, true, 0, false},
                      LayoutCase{32, true, 4, false}, LayoutCase{64, false, 8, false},
                      LayoutCase{32, false, 0, true}, LayoutCase{64, true, 0, true},
                      LayoutCase{64, false, 12, true}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) {
        const LayoutCase& c = info.param;
        return "Elf" + std::to_string(c.bits) + (c.bBigEndian ? "Big" : "Little")
            + (c.entryPadding ? "Padded" + std::to_string(c.entryPadding) : "") + (c.bExtendedCount ? "Extended" : "");
    });

// A segment larger than one piece comes in pieces of at most 64 KiB that
// follow each other, and no read asks for more than that.
TEST(ElfImage, HandsOverALargeSegmentInPiecesOfAtMost64KiB)
{
    std::vector<std::uint8_t> bytes(2 * kChunk + 3);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i ^ (i >> 8) ^ (i >> 16));
    const std::uint64_t address = 0x10'0000;
    ElfBuilder builder(64, false);
    builder.Add({.type = kLoad, .vaddr = 0, .paddr = address, .bytes = bytes});
    const std::string file = builder.Build();
    CountingByteSource source(file);
    RecordingSink sink;
    std::string error;

    ASSERT_TRUE(Took(ReadElfImage(source, sink), error)) << error;
    EXPECT_LE(source.LargestRead(), kChunk);
    const std::vector<std::size_t> expectedSizes = {kChunk, kChunk, 3};
    ASSERT_EQ(sink.Pieces().size(), expectedSizes.size());
    std::uint64_t next = address;
    std::vector<std::uint8_t> joined;
    for (std::size_t i = 0; i < expectedSizes.size(); ++i) {
        const Piece& piece = sink.Pieces()[i];
        EXPECT_EQ(piece.address, next) << "piece " << i;
        EXPECT_EQ(piece.bytes.size(), expectedSizes[i]) << "piece " << i;
        next += piece.bytes.size();
        joined.insert(joined.end(), piece.bytes.begin(), piece.bytes.end());
    }
    EXPECT_EQ(joined, bytes);
}

// Segments that end right at the last address of 64 bits, or go beyond
// 32 bits in a 32-bit file, are read: pieces may reach beyond 32 bits.
struct EdgeCase {
    const char* name;
    int bits;
    std::uint64_t address;
};

class ElfAddressEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(ElfAddressEdges, AreRead)
{
    const EdgeCase& c = GetParam();
    for (const bool bBigEndian : {false, true}) {
        ElfBuilder builder(c.bits, bBigEndian);
        builder.Add({.type = kLoad, .vaddr = 0, .paddr = c.address, .bytes = Ascending(1, 4)});
        const ReadOutcome outcome = ReadFromBytes(ReadElfImage, builder.Build());
        ASSERT_TRUE(outcome.ok) << Describe(c.bits, bBigEndian) << ": " << outcome.error;
        ASSERT_EQ(outcome.sink.Pieces().size(), 1u);
        EXPECT_EQ(outcome.sink.Pieces()[0].address, c.address);
        EXPECT_EQ(outcome.sink.Pieces()[0].bytes, Ascending(1, 4));
    }
}

INSTANTIATE_TEST_SUITE_P(RomPrep, ElfAddressEdges,
                         ::testing::Values(EdgeCase{"EndAtTheLast64BitAddress", 64, UINT64_MAX - 3},
                                           EdgeCase{"EndAtTheLast32BitAddress", 32, 0xFFFF'FFFC}),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Bad files: each damage to a good file of two data segments (or an input
// that is no ELF file at all), in every class and byte order it applies to.
// The message is exact, and nothing is handed over: every program header is
// checked before any data goes out.

// The largest value of an address or offset field of the class.
std::uint64_t LargestWord(int bits)
{
    return bits == 64 ? UINT64_MAX : 0xFFFF'FFFF;
}

struct BadCase {
    const char* name;
    int onlyBits;        // 0: both classes
    bool bExtendedCount; // the good file keeps its count in section header 0
    std::function<void(const ElfBuilder&, std::string&, int bits)> damage;
    const char* message;
};

class BadElfFiles : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadElfFiles, AreRejectedWithTheirMessage)
{
    const BadCase& c = GetParam();
    for (const int bits : {32, 64}) {
        if (c.onlyBits != 0 && c.onlyBits != bits)
            continue;
        for (const bool bBigEndian : {false, true}) {
            ElfBuilder builder(bits, bBigEndian);
            if (c.bExtendedCount)
                builder.ExtendedCount();
            builder.Add({.type = kLoad, .vaddr = 0x8000, .paddr = 0x100, .bytes = Ascending(0x10, 4)})
                .Add({.type = kLoad, .vaddr = 0x9000, .paddr = 0x200, .bytes = Ascending(0x20, 4)});
            std::string file = builder.Build();
            c.damage(builder, file, bits);

            const ReadOutcome outcome = ReadFromBytes(ReadElfImage, file);
            EXPECT_FALSE(outcome.ok) << Describe(bits, bBigEndian);
            EXPECT_EQ(outcome.error, c.message) << Describe(bits, bBigEndian);
            EXPECT_TRUE(outcome.sink.Pieces().empty()) << Describe(bits, bBigEndian);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    RomPrep, BadElfFiles,
    ::testing::Values(
        BadCase{"Empty", 0, false, [](const ElfBuilder&, std::string& f, int) { f.clear(); }, "not an ELF file"},
        BadCase{"ThreeMagicBytes", 0, false, [](const ElfBuilder&, std::string& f, int) { f.resize(3); },
                "not an ELF file"},
        BadCase{"WrongMagic", 0, false, [](const ElfBuilder&, std::string& f, int) { f[3] = 'G'; },
                "not an ELF file"},
        BadCase{"SRecords", 0, false, [](const ElfBuilder&, std::string& f, int) { f = "S00600004844521B\n"; },
                "not an ELF file"},
        BadCase{"MagicOnly", 0, false, [](const ElfBuilder&, std::string& f, int) { f.resize(4); },
                "truncated ELF header"},
        BadCase{"MagicAndClassOnly", 0, false, [](const ElfBuilder&, std::string& f, int) { f.resize(5); },
                "truncated ELF header"},
        BadCase{"HeaderOneByteShort", 0, false,
                [](const ElfBuilder& b, std::string& f, int) { f.resize(b.FileHeaderSize() - 1); },
                "truncated ELF header"},
        BadCase{"ClassZero", 0, false, [](const ElfBuilder& b, std::string& f, int) { b.Set(f, ElfField::Class, 0); },
                "unknown ELF class 0"},
        BadCase{"ClassThree", 0, false,
                [](const ElfBuilder& b, std::string& f, int) { b.Set(f, ElfField::Class, 3); },
                "unknown ELF class 3"},
        BadCase{"ByteOrderZero", 0, false,
                [](const ElfBuilder& b, std::string& f, int) { b.Set(f, ElfField::Data, 0); },
                "unknown ELF byte order 0"},
        BadCase{"ByteOrderThree", 0, false,
                [](const ElfBuilder& b, std::string& f, int) { b.Set(f, ElfField::Data, 3); },
                "unknown ELF byte order 3"},
        BadCase{"EntrySizeTooSmall", 0, false,
                [](const ElfBuilder& b, std::string& f, int) { b.Set(f, ElfField::Phentsize, 20); },
                "program header entry size 20 too small"},
        BadCase{"TableBeyondTheEnd", 0, false,
                [](const ElfBuilder& b, std::string& f, int) { b.Set(f, ElfField::Phoff, f.size()); },
                "program header table outside the file: the file looks cut short"},
        BadCase{"TableOverTheLargestOffset", 0, false,
                [](const ElfBuilder& b, std::string& f, int bits) {
                    b.Set(f, ElfField::Phoff, LargestWord(bits) - 15);
                },
                "program header table outside the file: the file looks cut short"},
        BadCase{"TableCutOneByteShort", 0, false,
                [](const ElfBuilder& b, std::string& f, int) { f.resize(b.TableEnd() - 1); },
                "program header table outside the file: the file looks cut short"},
        BadCase{"HugeCount", 0, false,
                [](const ElfBuilder& b, std::string& f, int) { b.Set(f, ElfField::Phnum, 0xFFFE); },
                "program header table outside the file: the file looks cut short"},
        BadCase{"SegmentBeyondTheEnd", 0, false,
                [](const ElfBuilder& b, std::string& f, int) { b.Set(f, 1, SegmentField::Offset, f.size()); },
                "segment 1 outside the file: the file looks cut short"},
        BadCase{"SegmentOneByteTooLong", 0, false,
                [](const ElfBuilder& b, std::string& f, int) {
                    b.Set(f, 1, SegmentField::Filesz, f.size() - b.DataOffset(1) + 1);
                },
                "segment 1 outside the file: the file looks cut short"},
        BadCase{"SegmentOverTheLargestOffset", 0, false,
                [](const ElfBuilder& b, std::string& f, int bits) {
                    b.Set(f, 1, SegmentField::Offset, LargestWord(bits) - 1);
                },
                "segment 1 outside the file: the file looks cut short"},
        BadCase{"SegmentOverTheLastAddress", 64, false,
                [](const ElfBuilder& b, std::string& f, int) { b.Set(f, 1, SegmentField::Paddr, UINT64_MAX - 2); },
                "segment 1 addresses overflow 64 bits"},
        // A 32-bit file has no address past 0xFFFFFFFF: nothing wraps to 0
        // nor lies beyond.
        BadCase{"SegmentOverTheLast32BitAddress", 32, false,
                [](const ElfBuilder& b, std::string& f, int) { b.Set(f, 1, SegmentField::Paddr, 0xFFFF'FFFE); },
                "segment 1 addresses overflow 32 bits"},
        BadCase{"NoProgramHeaders", 0, false,
                [](const ElfBuilder& b, std::string& f, int) { b.Set(f, ElfField::Phnum, 0); },
                "no loadable segment holds data"},
        BadCase{"NoLoadableSegment", 0, false,
                [](const ElfBuilder& b, std::string& f, int) {
                    b.Set(f, 0, SegmentField::Type, kNote);
                    b.Set(f, 1, SegmentField::Type, kPhdr);
                },
                "no loadable segment holds data"},
        BadCase{"BssOnly", 0, false,
                [](const ElfBuilder& b, std::string& f, int) {
                    b.Set(f, 0, SegmentField::Filesz, 0);
                    b.Set(f, 1, SegmentField::Filesz, 0);
                },
                "no loadable segment holds data"},
        BadCase{"ExtendedCountWithoutSections", 0, true,
                [](const ElfBuilder& b, std::string& f, int) { b.Set(f, ElfField::Shoff, 0); },
                "extended program header count without section headers"},
        BadCase{"SectionEntrySizeTooSmall", 0, true,
                [](const ElfBuilder& b, std::string& f, int) { b.Set(f, ElfField::Shentsize, 20); },
                "section header entry size 20 too small"},
        BadCase{"SectionHeaderCut", 0, true, [](const ElfBuilder&, std::string& f, int) { f.pop_back(); },
                "section header 0 outside the file: the file looks cut short"},
        BadCase{"SectionHeaderOverTheLargestOffset", 0, true,
                [](const ElfBuilder& b, std::string& f, int bits) { b.Set(f, ElfField::Shoff, LargestWord(bits) - 7); },
                "section header 0 outside the file: the file looks cut short"},
        BadCase{"HugeExtendedCount", 0, true,
                [](const ElfBuilder& b, std::string& f, int) { b.Set(f, ElfField::SectionInfo, 0xFFFF'FFFF); },
                "program header table outside the file: the file looks cut short"},
        BadCase{"ExtendedCountZero", 0, true,
                [](const ElfBuilder& b, std::string& f, int) { b.Set(f, ElfField::SectionInfo, 0); },
                "no loadable segment holds data"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return info.param.name; });

// An entry one byte shorter than the class's program header is rejected;
// the exact size is read in ElfLayouts.
TEST(ElfImage, RejectsProgramHeadersShorterThanTheClasss)
{
    for (const int bits : {32, 64}) {
        const std::size_t shortEntry = bits == 64 ? 55 : 31;
        ElfBuilder builder(bits, false);
        builder.Add({.type = kLoad, .vaddr = 0, .paddr = 0, .bytes = Ascending(0, 4)});
        std::string file = builder.Build();
        builder.Set(file, ElfField::Phentsize, shortEntry);
        const ReadOutcome outcome = ReadFromBytes(ReadElfImage, file);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.error, "program header entry size " + std::to_string(shortEntry) + " too small");
    }
}

// ---------------------------------------------------------------------------
// Bounds on the work: program headers are read one at a time, and a count
// that the file cannot hold costs nothing.

TEST(ElfImage, ReadsProgramHeadersOneAtATime)
{
    ElfBuilder builder(64, true);
    for (int i = 0; i < 2000; ++i)
        builder.Add({.type = kNote, .vaddr = 0, .paddr = 0, .bytes = {}});
    builder.Add({.type = kLoad, .vaddr = 0, .paddr = 0x40, .bytes = Ascending(7, 4)});
    const std::string file = builder.Build();
    CountingByteSource source(file);
    RecordingSink sink;
    std::string error;

    ASSERT_TRUE(Took(ReadElfImage(source, sink), error)) << error;
    EXPECT_LE(source.LargestRead(), 64u); // one file header or one program header
    EXPECT_EQ(sink.Image(), (std::map<std::uint64_t, std::uint8_t>{{0x40, 7}, {0x41, 8}, {0x42, 9}, {0x43, 10}}));
}

TEST(ElfImage, SpendsNoReadsOnACountTheFileCannotHold)
{
    for (const bool bExtended : {false, true}) {
        ElfBuilder builder(32, false);
        if (bExtended)
            builder.ExtendedCount();
        builder.Add({.type = kLoad, .vaddr = 0, .paddr = 0, .bytes = Ascending(0, 4)});
        std::string file = builder.Build();
        if (bExtended)
            builder.Set(file, ElfField::SectionInfo, 0xFFFF'FFFF);
        else
            builder.Set(file, ElfField::Phnum, 0xFFFE);
        CountingByteSource source(file);
        RecordingSink sink;
        std::string error;

        EXPECT_FALSE(Took(ReadElfImage(source, sink), error));
        EXPECT_EQ(error, "program header table outside the file: the file looks cut short");
        EXPECT_LE(source.Reads(), 3u) << (bExtended ? "extended count" : "e_phnum");
    }
}

// ---------------------------------------------------------------------------
// Read errors and a sink that stops the reading.

TEST(ElfImage, ReportsAReadErrorWhereverItHappens)
{
    ElfBuilder builder(32, true);
    builder.Add({.type = kLoad, .vaddr = 0, .paddr = 0x100, .bytes = Ascending(0x10, 8)})
        .Add({.type = kLoad, .vaddr = 0, .paddr = 0x200, .bytes = Ascending(0x20, 8)});
    const std::string file = builder.Build();
    const std::map<std::string, std::uint64_t> failures = {
        {"file header", 0},
        {"program header table", builder.FileHeaderSize() + 3},
        {"second segment", builder.DataOffset(1) + 2},
    };
    for (const auto& [where, offset] : failures) {
        CountingByteSource source(file);
        source.FailFrom(offset);
        RecordingSink sink;
        std::string error = "stale";
        EXPECT_FALSE(Took(ReadElfImage(source, sink), error)) << where;
        EXPECT_EQ(error, "read error") << where;
    }
}

TEST(ElfImage, StopsWhenTheSinkSaysSo)
{
    std::vector<std::uint8_t> large(kChunk + 10, 0x5A);
    ElfBuilder builder(64, false);
    builder.Add({.type = kLoad, .vaddr = 0, .paddr = 0x1000, .bytes = large})
        .Add({.type = kLoad, .vaddr = 0, .paddr = 0x100, .bytes = Ascending(0x20, 8)});
    const std::string file = builder.Build();
    romprep::MemoryByteSource source(file);
    RecordingSink sink;
    sink.StopAfter(1);
    std::string error;

    EXPECT_FALSE(Took(ReadElfImage(source, sink), error));
    EXPECT_EQ(error, RecordingSink::kStopped) << "the sink's own reason";
    EXPECT_EQ(sink.Pieces().size(), 1u);
}

// ---------------------------------------------------------------------------
// Against GNU objcopy: programs assembled and linked by the host's tools,
// with sections whose load addresses are not their run addresses, a data
// section of more than 64 KiB and a .bss. The reader's bytes by address
// equal those of the S-records objcopy makes of the same file.

// The program to a linker script that gives every output section a load
// address of its own (AT) far from its run address. .bss follows .data in
// its segment, which therefore holds more in memory than in the file.
constexpr const char* kProgram = R"(
    .section .text,"ax"
    .globl _start
_start:
    .byte 0x90, 0x90, 0xC3, 0x11, 0x22
    .section .rodata,"a"
    .ascii "read-only table"
    .section .data,"aw"
    .long 0x11223344, 0x55667788
    .quad 0x0102030405060708
    .section .data.table,"aw"
    .set i, 0
    .rept 20000
    .long (i * 2654435761) & 0xFFFFFFFF
    .set i, i + 1
    .endr
    .section .bss,"aw",@nobits
    .zero 64
)";

constexpr const char* kLinkerScript = R"(
ENTRY(_start)
SECTIONS
{
  .text 0x8000 : AT(0x100) { *(.text) }
  .rodata 0x9000 : AT(0x200) { *(.rodata) }
  .data 0x40000 : AT(0x1000) { *(.data) *(.data.table) }
  .bss : { *(.bss) }
  /DISCARD/ : { *(.note*) *(.comment) }
}
)";

// The load addresses of the script's sections and their sizes.
constexpr std::uint64_t kTextLoad = 0x100;
constexpr std::uint64_t kDataLoad = 0x1000;
constexpr std::uint64_t kDataSize = 16 + 4 * 20000;

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The data bytes of S1, S2 and S3 records by address; false on a line that
// is not a well-formed record.
bool ParseSRecords(const std::string& text, std::map<std::uint64_t, std::uint8_t>& image)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        if (line.size() < 4 || line[0] != 'S' || line.size() % 2 != 0)
            return false;
        std::vector<std::uint8_t> bytes; // count, address, data, checksum
        for (std::size_t i = 2; i < line.size(); i += 2) {
            const int high = HexValue(line[i]);
            const int low = HexValue(line[i + 1]);
            if (high < 0 || low < 0)
                return false;
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
        }
        if (bytes[0] + 1u != bytes.size())
            return false;
        unsigned sum = 0;
        for (const std::uint8_t b : bytes)
            sum += b;
        if ((sum & 0xFF) != 0xFF)
            return false;
        if (line[1] < '1' || line[1] > '3')
            continue; // header, count and start records
        const std::size_t addressBytes = static_cast<std::size_t>(line[1] - '0') + 1;
        if (bytes.size() < 2 + addressBytes)
            return false;
        std::uint64_t address = 0;
        for (std::size_t i = 1; i <= addressBytes; ++i)
            address = (address << 8) | bytes[i];
        for (std::size_t i = 1 + addressBytes; i + 1 < bytes.size(); ++i)
            image[address++] = bytes[i];
    }
    return true;
}

struct OracleCase {
    int bits;
    bool bBigEndian;
};

class ElfAgainstObjcopy : public ::testing::TestWithParam<OracleCase> {};

TEST_P(ElfAgainstObjcopy, GivesTheBytesOfItsSRecords)
{
    const OracleCase& c = GetParam();
    const std::string as = FindHostTool("as");
    const std::string ld = FindHostTool("ld");
    const std::string objcopy = FindHostTool("objcopy");
    if (as.empty() || ld.empty() || objcopy.empty())
        GTEST_SKIP() << "as, ld or objcopy is missing";

    TempFolder folder;
    const std::string elf = folder.File("program.elf");
    WriteFileBytes(folder.File("program.s"), kProgram);
    WriteFileBytes(folder.File("link.ld"), kLinkerScript);
    std::string output;
    ASSERT_EQ(RunTool({as, c.bits == 64 ? "--64" : "--32", "-o", folder.File("program.o"), folder.File("program.s")},
                      output),
              0)
        << output;
    const std::string emulation = c.bits == 64 ? "elf_x86_64" : "elf_i386";
    const std::vector<std::string> link = {ld, "-m", emulation, "-T", folder.File("link.ld"), "-z", "max-page-size=16",
                                           "-z", "noexecstack", "--build-id=none", "-o", folder.File("little.elf"),
                                           folder.File("program.o")};
    ASSERT_EQ(RunTool(link, output), 0) << output;
    if (!c.bBigEndian) {
        ASSERT_EQ(::rename(folder.File("little.elf").c_str(), elf.c_str()), 0);
    } else {
        // objcopy converts the byte order where the machine allows it; for
        // x86 it does not, and the linker writes the generic big-endian ELF
        // of the same program instead.
        const std::string bigFormat = c.bits == 64 ? "elf64-big" : "elf32-big";
        if (RunTool({objcopy, "-O", bigFormat, folder.File("little.elf"), elf}, output) != 0) {
            std::vector<std::string> bigLink = link;
            bigLink.insert(bigLink.end() - 3, {"--oformat", bigFormat});
            bigLink[bigLink.size() - 2] = elf;
            ASSERT_EQ(RunTool(bigLink, output), 0) << output;
        }
    }
    const std::string file = ReadFileBytes(elf);
    ASSERT_EQ(static_cast<unsigned char>(file.at(4)), c.bits == 64 ? 2 : 1) << "EI_CLASS";
    ASSERT_EQ(static_cast<unsigned char>(file.at(5)), c.bBigEndian ? 2 : 1) << "EI_DATA";
    ASSERT_EQ(RunTool({objcopy, "-O", "srec", elf, folder.File("program.srec")}, output), 0) << output;
    std::map<std::uint64_t, std::uint8_t> expected;
    ASSERT_TRUE(ParseSRecords(ReadFileBytes(folder.File("program.srec")), expected));

    const ReadOutcome outcome = ReadFromBytes(ReadElfImage, file);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    // What the script says, apart from objcopy: the code at its load
    // address, the data whole and the .bss after it not at all.
    ASSERT_EQ(expected.count(kTextLoad), 1u);
    EXPECT_EQ(expected.at(kTextLoad), 0x90);
    EXPECT_EQ(expected.count(kDataLoad + kDataSize - 1), 1u);
    EXPECT_EQ(expected.count(kDataLoad + kDataSize), 0u);
    EXPECT_TRUE(outcome.sink.Image() == expected) << "the reader holds " << outcome.sink.Image().size()
                                                  << " bytes, objcopy's S-records " << expected.size();
}

INSTANTIATE_TEST_SUITE_P(RomPrep, ElfAgainstObjcopy,
                         ::testing::Values(OracleCase{64, false}, OracleCase{32, false}, OracleCase{64, true},
                                           OracleCase{32, true}),
                         [](const ::testing::TestParamInfo<OracleCase>& info) {
                             return "Elf" + std::to_string(info.param.bits)
                                 + (info.param.bBigEndian ? "Big" : "Little");
                         });

// ---------------------------------------------------------------------------
// Files with sections: the allocated sections with contents at their load
// addresses, as the toolchain's objcopy gives them in its S-records; the
// bytes a segment holds besides its sections are none of the image. Each
// case says by hand which bytes come out where; where objcopy is installed,
// its S-records of the same file say the same.

using test_support::ElfWriter;
using test_support::ElfWriterSection;
using test_support::ElfWriterSegment;
using test_support::kAlloc;
using test_support::kExec;
using test_support::kNoBits;
using test_support::kTls;
using test_support::kWrite;
using Image = std::map<std::uint64_t, std::uint8_t>;

constexpr std::uint32_t kTlsSegment = 7; // PT_TLS
constexpr std::uint64_t kBody = ElfWriter::kBodyStart;

// A sink that also keeps what the reader tells beside the data: the
// section each byte came from, the parts without contents and the
// sections left out.
class SectionRecordingSink : public RecordingSink {
public:
    bool Data(std::uint64_t address, const std::uint8_t* bytes, std::size_t count) override
    {
        for (std::size_t i = 0; i < count; ++i)
            m_from[address + i] = m_current;
        return RecordingSink::Data(address, bytes, count);
    }
    void Section(std::string_view name) override { m_current = std::string(name); }
    void Zeros(std::string_view what, std::uint64_t address, std::uint64_t size) override
    {
        m_zeros.push_back(std::string(what) + " " + std::to_string(address) + "+" + std::to_string(size));
    }
    void LeftOut(std::string_view name) override { m_leftOut.emplace_back(name); }

    // The section the byte at `address` came from.
    const std::string& From(std::uint64_t address) const { return m_from.at(address); }
    const std::vector<std::string>& Zeros() const { return m_zeros; }
    const std::vector<std::string>& LeftOut() const { return m_leftOut; }

private:
    std::string m_current = "(none told)";
    std::map<std::uint64_t, std::string> m_from;
    std::vector<std::string> m_zeros;
    std::vector<std::string> m_leftOut;
};

// The bytes of objcopy's S-records of `file`, with -R for each removed
// section; false where objcopy is not installed.
bool ObjcopyImage(const std::string& file, const std::vector<std::string>& removed, Image& image, std::string& problem)
{
    const std::string objcopy = FindHostTool("objcopy");
    if (objcopy.empty())
        return false;
    TempFolder folder;
    WriteFileBytes(folder.File("image.elf"), file);
    std::vector<std::string> args{objcopy, "-O", "srec"};
    for (const std::string& name : removed)
        args.insert(args.end(), {"-R", name});
    args.insert(args.end(), {folder.File("image.elf"), folder.File("image.srec")});
    std::string output;
    if (RunTool(args, output) != 0) {
        problem = "objcopy failed: " + output;
        return true;
    }
    if (!ParseSRecords(ReadFileBytes(folder.File("image.srec")), image))
        problem = "objcopy wrote records that do not parse";
    return true;
}

// Bytes `first`, `first` + 1, ... at `address` on.
Image AscendingAt(std::uint64_t address, std::uint8_t first, std::size_t count)
{
    Image image;
    for (std::size_t i = 0; i < count; ++i)
        image[address + i] = static_cast<std::uint8_t>(first + i);
    return image;
}

Image Join(std::initializer_list<Image> parts)
{
    Image joined;
    for (const Image& part : parts)
        joined.insert(part.begin(), part.end());
    return joined;
}

struct SectionCase {
    const char* name;
    std::function<void(ElfWriter&)> build;
    Image expected;
    std::map<std::uint64_t, std::string> from = {}; // the section of some of its bytes
    std::vector<std::string> zeros = {};           // as the sink records them
    std::vector<std::string> removed = {};         // --remove-section
    std::vector<std::string> leftOut = {};
    bool bObjcopyRefuses = false; // it finds the file damaged
};

class ElfSections : public ::testing::TestWithParam<SectionCase> {};

TEST_P(ElfSections, GiveTheAllocatedSectionsWithContentsAtTheirLoadAddresses)
{
    const SectionCase& c = GetParam();
    for (const int bits : {32, 64}) {
        for (const bool bBigEndian : {false, true}) {
            const std::string where = Describe(bits, bBigEndian);
            ElfWriter writer(bits, bBigEndian, bits == 32 ? 83 : 0);
            c.build(writer);
            const std::string file = writer.Build();
            romprep::MemoryByteSource source(file);
            SectionRecordingSink sink;
            std::string error;
            ASSERT_TRUE(Took(romprep::ReadElfImage(source, sink, romprep::ElfImageOptions{c.removed}), error))
                << where << ": " << error;
            EXPECT_TRUE(sink.Image() == c.expected) << where << ": " << sink.Image().size() << " bytes, expected "
                                                    << c.expected.size();
            for (const auto& [address, section] : c.from)
                EXPECT_EQ(sink.From(address), section) << where << " at " << address;
            EXPECT_EQ(sink.Zeros(), c.zeros) << where;
            EXPECT_EQ(sink.LeftOut(), c.leftOut) << where;

            Image oracle;
            std::string problem;
            if (c.bObjcopyRefuses || !ObjcopyImage(file, c.removed, oracle, problem))
                continue;
            ASSERT_EQ(problem, "") << where;
            EXPECT_TRUE(oracle == c.expected) << where << ": objcopy's S-records hold " << oracle.size()
                                              << " bytes, expected " << c.expected.size();
        }
    }
}

// 16 bytes of code, then 8 of read-only data 16 bytes further on, in one
// segment loaded at 0x1000 that runs at 0x8000; the 16 bytes between them
// are alignment that the file holds as 0xEE.
void CodeAndTable(ElfWriter& w)
{
    w.Put(kBody, Ascending(0x10, 0x30));
    w.Put(kBody + 0x10, std::vector<std::uint8_t>(0x10, 0xEE));
    w.Segment({.offset = kBody, .vaddr = 0x8000, .paddr = 0x1000, .filesz = 0x28});
    w.Section({.name = ".text", .flags = kAlloc | kExec, .addr = 0x8000, .offset = kBody, .size = 0x10});
    w.Section({.name = ".rodata", .addr = 0x8020, .offset = kBody + 0x20, .size = 8});
}

INSTANTIATE_TEST_SUITE_P(
    RomPrep, ElfSections,
    ::testing::Values(
        SectionCase{.name = "AGapBetweenSectionsIsNoneOfTheImage",
                    .build = CodeAndTable,
                    .expected = Join({AscendingAt(0x1000, 0x10, 0x10), AscendingAt(0x1020, 0x30, 8)}),
                    .from = {{0x1000, ".text"}, {0x1027, ".rodata"}}},
        SectionCase{.name = "TheSameWithTheCountOfSectionsInSectionHeaderZero",
                    .build = [](ElfWriter& w) {
                        CodeAndTable(w);
                        w.ExtendedSectionCount();
                    },
                    .expected = Join({AscendingAt(0x1000, 0x10, 0x10), AscendingAt(0x1020, 0x30, 8)}),
                    .from = {{0x1000, ".text"}, {0x1027, ".rodata"}}},
        SectionCase{.name = "TheSameWithoutSectionNames",
                    .build = [](ElfWriter& w) {
                        CodeAndTable(w);
                        w.WithoutNames();
                    },
                    .expected = Join({AscendingAt(0x1000, 0x10, 0x10), AscendingAt(0x1020, 0x30, 8)}),
                    .from = {{0x1000, ""}},
                    // objcopy wants the table for its names; the bytes need none.
                    .bObjcopyRefuses = true},
        // A linker script with SIZEOF_HEADERS: the segment begins with the
        // ELF header and the program headers, which are no section.
        SectionCase{.name = "TheHeadersInTheFirstSegmentAreNoneOfTheImage",
                    .build = [](ElfWriter& w) {
                        w.Put(kBody, Ascending(0x40, 0x10));
                        w.Segment({.offset = 0, .vaddr = 0x4000, .paddr = 0x4000, .filesz = kBody + 0x10});
                        w.Section({.name = ".text", .flags = kAlloc | kExec, .addr = 0x4000 + kBody,
                                   .offset = kBody, .size = 0x10});
                    },
                    .expected = AscendingAt(0x4000 + kBody, 0x40, 0x10)},
        // Sections loaded elsewhere than they run (AT), in segments of
        // their own or one after the other in one segment, keep their
        // places in the segment's file bytes.
        SectionCase{.name = "LoadAddressesComeFromTheSegments",
                    .build = [](ElfWriter& w) {
                        w.Put(kBody, Ascending(0x10, 0x20));
                        w.Segment({.offset = kBody, .vaddr = 0x8000, .paddr = 0x100, .filesz = 0x10});
                        w.Segment({.offset = kBody + 0x10, .vaddr = 0x20000000, .paddr = 0x110, .filesz = 0x10,
                                   .memsz = 0x100});
                        w.Section({.name = ".text", .flags = kAlloc | kExec, .addr = 0x8000, .offset = kBody,
                                   .size = 0x10});
                        w.Section({.name = ".data", .flags = kAlloc | kWrite, .addr = 0x20000000,
                                   .offset = kBody + 0x10, .size = 8});
                        w.Section({.name = ".data2", .flags = kAlloc | kWrite, .addr = 0x20000040,
                                   .offset = kBody + 0x18, .size = 8});
                        w.Section({.name = ".bss", .type = kNoBits, .flags = kAlloc | kWrite,
                                   .addr = 0x20000048, .offset = kBody + 0x20, .size = 0x20});
                    },
                    .expected = AscendingAt(0x100, 0x10, 0x20),
                    .from = {{0x117, ".data"}, {0x118, ".data2"}},
                    .zeros = {"section .bss 536870984+32"}},
        SectionCase{.name = "TheFirstSegmentThatHoldsTheSectionCounts",
                    .build = [](ElfWriter& w) {
                        w.Put(kBody, Ascending(0x10, 0x10));
                        w.Segment({.type = kNote, .offset = kBody, .vaddr = 0x8000, .paddr = 0x3000, .filesz = 0x10});
                        w.Segment({.offset = kBody, .vaddr = 0x8000, .paddr = 0x4000, .filesz = 0x10});
                        w.Segment({.offset = kBody, .vaddr = 0x8000, .paddr = 0x5000, .filesz = 0x10});
                        w.Section({.name = ".text", .addr = 0x8000, .offset = kBody, .size = 0x10});
                    },
                    .expected = AscendingAt(0x4000, 0x10, 0x10)},
        // A section that no segment holds whole, in the file and in
        // memory, is loaded at its run address.
        SectionCase{.name = "ASectionInNoSegmentIsLoadedWhereItRuns",
                    .build = [](ElfWriter& w) {
                        w.Put(kBody, Ascending(0x10, 0x30));
                        w.Segment({.offset = kBody, .vaddr = 0x8000, .paddr = 0x4000, .filesz = 0x18});
                        w.Section({.name = ".text", .addr = 0x8000, .offset = kBody, .size = 0x10});
                        // Past the segment's file bytes.
                        w.Section({.name = ".more", .addr = 0x8010, .offset = kBody + 0x10, .size = 0x10});
                        // In its file bytes, but not at its run addresses.
                        w.Section({.name = ".far", .addr = 0x9000, .offset = kBody + 0x20, .size = 0x8});
                    },
                    .expected = Join({AscendingAt(0x4000, 0x10, 0x10), AscendingAt(0x8010, 0x20, 0x10), AscendingAt(0x9000, 0x30, 8)})},
        // Program headers that all give load address 0, with more than
        // one loadable segment: every section is loaded where it runs.
        SectionCase{.name = "NoLoadAddressesInSeveralSegments",
                    .build = [](ElfWriter& w) {
                        w.Put(kBody, Ascending(0x10, 0x20));
                        w.Segment({.offset = kBody, .vaddr = 0x8000, .paddr = 0, .filesz = 0x10});
                        w.Segment({.offset = kBody + 0x10, .vaddr = 0x9000, .paddr = 0, .filesz = 0x10});
                        w.Section({.name = ".text", .addr = 0x8000, .offset = kBody, .size = 0x10});
                        w.Section({.name = ".data", .addr = 0x9000, .offset = kBody + 0x10, .size = 0x10});
                    },
                    .expected = Join({AscendingAt(0x8000, 0x10, 0x10), AscendingAt(0x9000, 0x20, 0x10)})},
        // One such segment, or one load address given by any program
        // header before them, and the load address 0 stands.
        SectionCase{.name = "LoadAddressZeroOfOneSegment",
                    .build = [](ElfWriter& w) {
                        w.Put(kBody, Ascending(0x10, 0x10));
                        w.Segment({.offset = kBody, .vaddr = 0x8000, .paddr = 0, .filesz = 0x10});
                        w.Segment({.offset = kBody + 0x10, .vaddr = 0x9000, .paddr = 0, .filesz = 0});
                        w.Section({.name = ".text", .addr = 0x8004, .offset = kBody + 4, .size = 0xC});
                    },
                    .expected = AscendingAt(0x4, 0x14, 0xC)},
        SectionCase{.name = "LoadAddressZeroAfterANoteThatGivesOne",
                    .build = [](ElfWriter& w) {
                        w.Put(kBody, Ascending(0x10, 0x20));
                        w.Segment({.type = kNote, .offset = kBody, .vaddr = 0, .paddr = 0x7000, .filesz = 4});
                        w.Segment({.offset = kBody, .vaddr = 0x8000, .paddr = 0, .filesz = 0x10});
                        w.Segment({.offset = kBody + 0x10, .vaddr = 0x9000, .paddr = 0x10, .filesz = 0x10});
                        w.Section({.name = ".text", .addr = 0x8000, .offset = kBody, .size = 0x10});
                        w.Section({.name = ".data", .addr = 0x9000, .offset = kBody + 0x10, .size = 0x10});
                    },
                    .expected = AscendingAt(0x0, 0x10, 0x20)},
        // Thread-local data takes its load address from the PT_TLS
        // segment only.
        SectionCase{.name = "ThreadLocalDataFromItsTlsSegment",
                    .build = [](ElfWriter& w) {
                        w.Put(kBody, Ascending(0x10, 0x20));
                        w.Segment({.offset = kBody, .vaddr = 0x8000, .paddr = 0x4000, .filesz = 0x20});
                        w.Segment({.type = kTlsSegment, .offset = kBody + 0x10, .vaddr = 0x8010, .paddr = 0x6010,
                                   .filesz = 0x10});
                        w.Section({.name = ".text", .addr = 0x8000, .offset = kBody, .size = 0x10});
                        w.Section({.name = ".tdata", .flags = kAlloc | kWrite | kTls, .addr = 0x8010,
                                   .offset = kBody + 0x10, .size = 0x10});
                    },
                    .expected = Join({AscendingAt(0x4000, 0x10, 0x10), AscendingAt(0x6010, 0x20, 0x10)})},
        SectionCase{.name = "ThreadLocalDataWithoutATlsSegment",
                    .build = [](ElfWriter& w) {
                        w.Put(kBody, Ascending(0x10, 0x20));
                        w.Segment({.offset = kBody, .vaddr = 0x8000, .paddr = 0x4000, .filesz = 0x20});
                        w.Section({.name = ".text", .addr = 0x8000, .offset = kBody, .size = 0x10});
                        w.Section({.name = ".tdata", .flags = kAlloc | kWrite | kTls, .addr = 0x8010,
                                   .offset = kBody + 0x10, .size = 0x10});
                    },
                    .expected = Join({AscendingAt(0x4000, 0x10, 0x10), AscendingAt(0x8010, 0x20, 0x10)})},
        // Neither sections outside memory, nor empty ones, nor .bss (told
        // as zeros at its run address), nor a thread-local .tbss, nor an
        // allocated header of no section; notes and arrays of pointers
        // have contents like code.
        SectionCase{.name = "OnlyAllocatedSectionsWithContents",
                    .build = [](ElfWriter& w) {
                        w.Put(kBody, Ascending(0x10, 0x40));
                        w.Segment({.offset = kBody, .vaddr = 0x8000, .paddr = 0x4000, .filesz = 0x30,
                                   .memsz = 0x100});
                        w.Section({.name = ".text", .addr = 0x8000, .offset = kBody, .size = 0x10});
                        w.Section({.name = ".note.id", .type = 7, .addr = 0x8010, .offset = kBody + 0x10, .size = 8});
                        w.Section({.name = ".init_array", .type = 14, .flags = kAlloc | kWrite, .addr = 0x8018,
                                   .offset = kBody + 0x18, .size = 8});
                        w.Section({.name = ".empty", .addr = 0x8020, .offset = kBody + 0x20, .size = 0});
                        w.Section({.name = ".none", .type = 0, .addr = 0x8020, .offset = kBody + 0x20, .size = 8});
                        w.Section({.name = ".comment", .flags = 0, .addr = 0, .offset = kBody + 0x30, .size = 0x10});
                        w.Section({.name = ".tbss", .type = kNoBits, .flags = kAlloc | kWrite | kTls, .addr = 0x8030,
                                   .offset = kBody + 0x30, .size = 0x10});
                        w.Section({.name = ".bss", .type = kNoBits, .flags = kAlloc | kWrite, .addr = 0x8030,
                                   .offset = kBody + 0x30, .size = 0x40});
                    },
                    .expected = AscendingAt(0x4000, 0x10, 0x20),
                    .from = {{0x4010, ".note.id"}},
                    .zeros = {"section .bss 32816+64"}},
        // --remove-section: every section of the name, .bss too, and
        // each is told; another name leaves the image whole.
        SectionCase{.name = "SectionsLeftOutAsAsked",
                    .build = [](ElfWriter& w) {
                        w.Put(kBody, Ascending(0x10, 0x30));
                        w.Segment({.offset = kBody, .vaddr = 0, .paddr = 0, .filesz = 0x10});
                        w.Section({.name = ".text", .addr = 0, .offset = kBody, .size = 0x10});
                        w.Section({.name = ".eeprom", .addr = 0x810000, .offset = kBody + 0x10, .size = 0x10});
                        w.Section({.name = ".eeprom", .addr = 0x810100, .offset = kBody + 0x20, .size = 4});
                        w.Section({.name = ".bss", .type = kNoBits, .flags = kAlloc | kWrite, .addr = 0x10,
                                   .offset = kBody + 0x10, .size = 0x10});
                        w.Section({.name = ".fuse", .addr = 0x820000, .offset = kBody + 0x24, .size = 3});
                    },
                    .expected = Join({AscendingAt(0, 0x10, 0x10), AscendingAt(0x820000, 0x34, 3)}),
                    .removed = {".eeprom", ".bss", ".lock"},
                    .leftOut = {".eeprom", ".eeprom", ".bss"}}),
    [](const ::testing::TestParamInfo<SectionCase>& info) { return info.param.name; });

// Damaged files with sections, in every class and byte order: the message
// is exact, and nothing is handed over.
struct BadSectionCase {
    const char* name;
    std::function<void(const ElfWriter&, std::string&, int bits)> damage;
    std::string message;
};

class BadElfSections : public ::testing::TestWithParam<BadSectionCase> {};

// Section 1 is .text, 2 .rodata, 3 .bss, 4 the name table.
TEST_P(BadElfSections, AreRejectedWithTheirMessage)
{
    const BadSectionCase& c = GetParam();
    for (const int bits : {32, 64}) {
        for (const bool bBigEndian : {false, true}) {
            ElfWriter writer(bits, bBigEndian);
            CodeAndTable(writer);
            writer.Section({.name = ".bss", .type = kNoBits, .flags = kAlloc | kWrite, .addr = 0x9000,
                            .offset = kBody + 0x28, .size = 0x40});
            std::string file = writer.Build();
            c.damage(writer, file, bits);
            romprep::MemoryByteSource source(file);
            SectionRecordingSink sink;
            std::string error;
            EXPECT_FALSE(Took(romprep::ReadElfImage(source, sink), error)) << Describe(bits, bBigEndian);
            std::string message = c.message;
            if (const std::size_t at = message.find("BITS"); at != std::string::npos)
                message.replace(at, 4, std::to_string(bits));
            EXPECT_EQ(error, message) << Describe(bits, bBigEndian);
            EXPECT_TRUE(sink.Pieces().empty()) << Describe(bits, bBigEndian);
            EXPECT_TRUE(sink.Zeros().empty()) << Describe(bits, bBigEndian);
        }
    }
}

using test_support::ElfHeaderField;
using test_support::ElfSectionField;
using test_support::ElfSegmentField;

INSTANTIATE_TEST_SUITE_P(
    RomPrep, BadElfSections,
    ::testing::Values(
        BadSectionCase{"SectionTableCutOneByteShort", [](const ElfWriter&, std::string& f, int) { f.pop_back(); },
                       "section header table outside the file: the file looks cut short"},
        BadSectionCase{"SectionTableCutAtItsStart",
                       [](const ElfWriter& w, std::string& f, int) { f.resize(w.SectionTable()); },
                       "section header table outside the file: the file looks cut short"},
        BadSectionCase{"SectionTableBeyondTheEnd",
                       [](const ElfWriter& w, std::string& f, int) { w.Set(f, ElfHeaderField::Shoff, f.size()); },
                       "section header table outside the file: the file looks cut short"},
        BadSectionCase{"HugeSectionCount",
                       [](const ElfWriter& w, std::string& f, int) { w.Set(f, ElfHeaderField::Shnum, 0xFEFF); },
                       "section header table outside the file: the file looks cut short"},
        BadSectionCase{"HugeExtendedSectionCount",
                       [](const ElfWriter& w, std::string& f, int bits) {
                           w.Set(f, ElfHeaderField::Shnum, 0);
                           w.Set(f, 0, ElfSectionField::Size, LargestWord(bits));
                       },
                       "section header table outside the file: the file looks cut short"},
        BadSectionCase{"SectionEntrySizeTooSmall",
                       [](const ElfWriter& w, std::string& f, int) { w.Set(f, ElfHeaderField::Shentsize, 39); },
                       "section header entry size 39 too small"},
        BadSectionCase{"SectionBeyondTheEnd",
                       [](const ElfWriter& w, std::string& f, int) { w.Set(f, 2, ElfSectionField::Offset, f.size()); },
                       "section .rodata outside the file: the file looks cut short"},
        BadSectionCase{"SectionOneByteTooLong",
                       [](const ElfWriter& w, std::string& f, int) {
                           w.Set(f, 2, ElfSectionField::Size, f.size() - (kBody + 0x20) + 1);
                       },
                       "section .rodata outside the file: the file looks cut short"},
        BadSectionCase{"SectionOverTheLargestOffset",
                       [](const ElfWriter& w, std::string& f, int bits) {
                           w.Set(f, 2, ElfSectionField::Offset, LargestWord(bits) - 3);
                       },
                       "section .rodata outside the file: the file looks cut short"},
        // Past the segment, .rodata is loaded at its run address.
        BadSectionCase{"SectionOverTheLastAddress",
                       [](const ElfWriter& w, std::string& f, int bits) {
                           w.Set(f, 2, ElfSectionField::Addr, LargestWord(bits) - 6);
                       },
                       "section .rodata addresses overflow BITS bits"},
        BadSectionCase{"NameOutsideTheNameTable",
                       [](const ElfWriter& w, std::string& f, int) { w.Set(f, 2, ElfSectionField::Name, 0x10000); },
                       "section 2 has no name in the section name table"},
        BadSectionCase{"NameNotEndedInTheNameTable",
                       [](const ElfWriter& w, std::string& f, int) {
                           // The table: "\0.text\0.rodata\0.bss\0.shstrtab\0"; cut inside ".rodata".
                           w.Set(f, 4, ElfSectionField::Size, 10);
                       },
                       "section 2 has no name in the section name table"},
        BadSectionCase{"NameTableBeyondTheLastSection",
                       [](const ElfWriter& w, std::string& f, int) { w.Set(f, ElfHeaderField::Shstrndx, 5); },
                       "section name table 5 beyond the last section header"},
        BadSectionCase{"NameTableWithoutContents",
                       [](const ElfWriter& w, std::string& f, int) { w.Set(f, 4, ElfSectionField::Type, kNoBits); },
                       "section name table 4 holds no names"},
        BadSectionCase{"NameTableOutsideTheFile",
                       [](const ElfWriter& w, std::string& f, int) { w.Set(f, 4, ElfSectionField::Offset, f.size()); },
                       "section name table outside the file: the file looks cut short"},
        BadSectionCase{"SegmentOutsideTheFile",
                       [](const ElfWriter& w, std::string& f, int bits) {
                           w.Set(f, 0, ElfSegmentField::Filesz, LargestWord(bits) - 0x100);
                       },
                       "segment 0 outside the file: the file looks cut short"},
        BadSectionCase{"NoAllocatedSectionHoldsData",
                       [](const ElfWriter& w, std::string& f, int) {
                           w.Set(f, 1, ElfSectionField::Flags, 0);
                           w.Set(f, 2, ElfSectionField::Type, kNoBits);
                       },
                       "no allocated section holds data"}),
    [](const ::testing::TestParamInfo<BadSectionCase>& info) { return info.param.name; });

// Bounds no real file reaches, each with its message: the loadable
// segments kept to find load addresses, and the length of a name.
TEST(ElfSectionBounds, MoreThan4096LoadableSegmentsAreRefused)
{
    for (const std::size_t count : {std::size_t{4096}, std::size_t{4097}}) {
        ElfWriter writer(32, false);
        writer.Put(kBody + 0x8000, Ascending(0x10, 0x10));
        // The program headers before the body hold at most 15; these lie
        // elsewhere, and the table is moved there after the build.
        writer.Section({.name = ".text", .addr = 0x100, .offset = kBody + 0x8000, .size = 0x10});
        std::string file = writer.Build();
        const std::size_t table = file.size();
        for (std::size_t i = 0; i < count; ++i) {
            std::string entry(32, '\0');
            entry[0] = 1; // PT_LOAD, of no bytes
            file += entry;
        }
        writer.Set(file, ElfHeaderField::Phoff, table);
        writer.Set(file, ElfHeaderField::Phnum, count);
        const ReadOutcome outcome = ReadFromBytes(ReadElfImage, file);
        if (count == 4096) {
            ASSERT_TRUE(outcome.ok) << outcome.error;
            EXPECT_TRUE(outcome.sink.Image() == AscendingAt(0x100, 0x10, 0x10));
        } else {
            EXPECT_FALSE(outcome.ok);
            EXPECT_EQ(outcome.error, "more than 4096 loadable segments");
        }
    }
}

TEST(ElfSectionBounds, NamesOfMoreThan4096BytesAreRefusedAndReadInSmallBlocks)
{
    for (const std::size_t length : {std::size_t{4096}, std::size_t{4097}}) {
        const std::string name = "." + std::string(length - 1, 'n');
        ElfWriter writer(64, true);
        writer.Put(kBody, Ascending(0x10, 0x10));
        writer.Section({.name = name, .addr = 0x100, .offset = kBody, .size = 0x10});
        const std::string file = writer.Build();
        CountingByteSource source(file);
        SectionRecordingSink sink;
        std::string error;
        const bool ok = Took(ReadElfImage(source, sink), error);
        EXPECT_LE(source.LargestRead(), 256u) << "the headers and the names, a block at a time";
        if (length == 4096) {
            ASSERT_TRUE(ok) << error;
            EXPECT_EQ(sink.From(0x100), name);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(error, "section 1 has a name longer than 4096 bytes");
        }
    }
}

// A read that fails in the section header table, the name table or a
// section's contents is a read error, never the end of the file.
TEST(ElfSectionBounds, AReadErrorAnywhereIsReported)
{
    ElfWriter writer(32, true);
    CodeAndTable(writer);
    const std::string file = writer.Build();
    const std::map<std::string, std::uint64_t> failures = {
        {"section header table", writer.SectionTable() + 40 + 3},
        {"section name table", writer.SectionTable() - 16},
        {"contents of .rodata", kBody + 0x23},
    };
    for (const auto& [where, offset] : failures) {
        CountingByteSource source(file);
        source.FailFrom(offset);
        RecordingSink sink;
        std::string error = "stale";
        EXPECT_FALSE(Took(ReadElfImage(source, sink), error)) << where;
        EXPECT_EQ(error, "read error") << where;
    }
}

} // namespace
