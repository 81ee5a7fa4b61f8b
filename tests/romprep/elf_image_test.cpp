// The ELF reader on files built field by field in either class and byte
// order, on damaged ones, and against GNU objcopy on programs that the
// host's assembler and linker make.

#include "image_test_support.h"

#include "support/checker_harness.h"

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
using romprep_test::FindOnPath;
using romprep_test::Piece;
using romprep_test::ReadFromBytes;
using romprep_test::ReadOutcome;
using romprep_test::RecordingSink;
using romprep_test::RunTool;
using romprep_test::SegmentField;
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

    ASSERT_TRUE(ReadElfImage(source, sink, error)) << error;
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
                "program header table outside the file"},
        BadCase{"TableOverTheLargestOffset", 0, false,
                [](const ElfBuilder& b, std::string& f, int bits) {
                    b.Set(f, ElfField::Phoff, LargestWord(bits) - 15);
                },
                "program header table outside the file"},
        BadCase{"TableCutOneByteShort", 0, false,
                [](const ElfBuilder& b, std::string& f, int) { f.resize(b.TableEnd() - 1); },
                "program header table outside the file"},
        BadCase{"HugeCount", 0, false,
                [](const ElfBuilder& b, std::string& f, int) { b.Set(f, ElfField::Phnum, 0xFFFE); },
                "program header table outside the file"},
        BadCase{"SegmentBeyondTheEnd", 0, false,
                [](const ElfBuilder& b, std::string& f, int) { b.Set(f, 1, SegmentField::Offset, f.size()); },
                "segment 1 outside the file"},
        BadCase{"SegmentOneByteTooLong", 0, false,
                [](const ElfBuilder& b, std::string& f, int) {
                    b.Set(f, 1, SegmentField::Filesz, f.size() - b.DataOffset(1) + 1);
                },
                "segment 1 outside the file"},
        BadCase{"SegmentOverTheLargestOffset", 0, false,
                [](const ElfBuilder& b, std::string& f, int bits) {
                    b.Set(f, 1, SegmentField::Offset, LargestWord(bits) - 1);
                },
                "segment 1 outside the file"},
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
                "section header 0 outside the file"},
        BadCase{"SectionHeaderOverTheLargestOffset", 0, true,
                [](const ElfBuilder& b, std::string& f, int bits) { b.Set(f, ElfField::Shoff, LargestWord(bits) - 7); },
                "section header 0 outside the file"},
        BadCase{"HugeExtendedCount", 0, true,
                [](const ElfBuilder& b, std::string& f, int) { b.Set(f, ElfField::SectionInfo, 0xFFFF'FFFF); },
                "program header table outside the file"},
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

    ASSERT_TRUE(ReadElfImage(source, sink, error)) << error;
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

        EXPECT_FALSE(ReadElfImage(source, sink, error));
        EXPECT_EQ(error, "program header table outside the file");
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
        EXPECT_FALSE(ReadElfImage(source, sink, error)) << where;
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

    EXPECT_FALSE(ReadElfImage(source, sink, error));
    EXPECT_EQ(error, "");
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
    const std::string as = FindOnPath("as");
    const std::string ld = FindOnPath("ld");
    const std::string objcopy = FindOnPath("objcopy");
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

} // namespace
