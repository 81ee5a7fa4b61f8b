// The ROM image that the images are merged into: bytes inside the ROM are
// kept, a byte given twice must be the same, data outside the ROM is named
// by its range, and what is left holds the fill byte.

#include "rom_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using romprep::RomImage;

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<std::uint8_t> bytes;
    for (int v : values)
        bytes.push_back(static_cast<std::uint8_t>(v));
    return bytes;
}

// The result is that of Data itself: false when a byte clashes with one already held. Data outside
// the ROM still returns true and is reported by EndInput, so callers have to look at both.
bool Give(RomImage& rom, std::uint64_t address, const std::vector<std::uint8_t>& bytes)
{
    return rom.Data(address, bytes.data(), bytes.size());
}

// The ROM covers 0x4000-0x40FF, so the second piece ends on its very last byte. Five bytes are
// given and the other 251 stay fill. The input's low and high are the first and last address seen,
// both inclusive, and the gap between the pieces does not count towards its bytes.
TEST(RomImage, KeepsTheBytesInsideAndFillsTheRest)
{
    RomImage rom(0x4000, 0x100, 0xFF);
    rom.BeginInput("boot.s19");
    ASSERT_TRUE(Give(rom, 0x4000, Bytes({1, 2, 3})));
    ASSERT_TRUE(Give(rom, 0x40FE, Bytes({9, 8})));
    ASSERT_TRUE(rom.EndInput());
    EXPECT_EQ(rom.FilledBytes(), 0x100u - 5);
    EXPECT_EQ(rom.Bytes()[0], 1);
    EXPECT_EQ(rom.Bytes()[2], 3);
    EXPECT_EQ(rom.Bytes()[3], 0xFF);
    EXPECT_EQ(rom.Bytes()[0xFF], 8);
    ASSERT_EQ(rom.Inputs().size(), 1u);
    EXPECT_EQ(rom.Inputs()[0].bytes, 5u);
    EXPECT_EQ(rom.Inputs()[0].low, 0x4000u);
    EXPECT_EQ(rom.Inputs()[0].high, 0x40FFu);
}

// The second image repeats 3 and 4 at 0x12 and 0x13 and adds only 0x14. The two images together
// cover 0x10-0x14, so five bytes are no longer fill, not seven.
TEST(RomImage, ABytegivenAgainUnchangedIsAccepted)
{
    RomImage rom(0, 0x100, 0xFF);
    rom.BeginInput("a.hex");
    ASSERT_TRUE(Give(rom, 0x10, Bytes({1, 2, 3, 4})));
    ASSERT_TRUE(rom.EndInput());
    rom.BeginInput("b.hex");
    EXPECT_TRUE(Give(rom, 0x12, Bytes({3, 4, 5})));
    EXPECT_TRUE(rom.EndInput());
    EXPECT_EQ(rom.FilledBytes(), 0x100u - 5);
}

TEST(RomImage, ADifferentByteNamesTheAddressAndBothImages)
{
    RomImage rom(0x4000, 0x1000, 0xFF);
    rom.BeginInput("boot.s19");
    ASSERT_TRUE(Give(rom, 0x4000, std::vector<std::uint8_t>(0x100, 0x11)));
    ASSERT_TRUE(rom.EndInput());
    rom.BeginInput("app.elf");
    ASSERT_TRUE(Give(rom, 0x4200, Bytes({1})));
    std::vector<std::uint8_t> overlap(0x40, 0x11);
    overlap[0x30] = 0x22;
    EXPECT_FALSE(Give(rom, 0x40C0, overlap));
    EXPECT_EQ(rom.Stopped().Message(), "address 0x0040F0 holds 0x11 in boot.s19 and 0x22 in app.elf");
    // The failed piece stored nothing.
    EXPECT_EQ(rom.Bytes()[0x100], 0xFF);
}

TEST(RomImage, AByteGivenTwiceInOneImageNamesThatImage)
{
    RomImage rom(0, 0x100, 0xFF);
    rom.BeginInput("prog.s19");
    ASSERT_TRUE(Give(rom, 0x20, Bytes({5})));
    EXPECT_FALSE(Give(rom, 0x20, Bytes({6})));
    EXPECT_EQ(rom.Stopped().Message(), "address 0x000020 holds 0x05 in prog.s19 and 0x06 in prog.s19");
}

// The bytes an input counts are the addresses it gave, each once: an image
// whose file holds it twice (two copies joined, records repeated) shows the
// bytes its range can hold; bytes an earlier input gave too count for this
// one as well.
TEST(RomImage, AnInputCountsEachAddressOnce)
{
    struct Piece {
        std::uint64_t address;
        std::size_t count;
    };
    struct Case {
        const char* name;
        std::vector<Piece> earlier; // an input before the one counted
        std::vector<Piece> pieces;
        std::uint64_t bytes, low, high;
    };
    const Case cases[] = {
        {"one record", {}, {{0x4000, 16}}, 16, 0x4000, 0x400F},
        {"an image given twice in one file", {}, {{0x4000, 0x1000}, {0x5000, 0x1000}, {0x4000, 0x1000}, {0x5000, 0x1000}},
         0x2000, 0x4000, 0x5FFF},
        {"records of 16 bytes given twice", {}, {{0x4000, 16}, {0x4010, 16}, {0x4000, 16}, {0x4010, 16}}, 32, 0x4000,
         0x401F},
        {"overlapping records", {}, {{0x4000, 16}, {0x4008, 16}, {0x4004, 4}}, 24, 0x4000, 0x4017},
        {"a long piece, then a short one inside it", {}, {{0x4003, 200}, {0x4040, 7}}, 200, 0x4003, 0x40CA},
        {"bytes an earlier image gave count too", {{0x4000, 64}}, {{0x4020, 64}, {0x4020, 64}}, 64, 0x4020, 0x405F},
        {"pieces across word ends", {}, {{0x403E, 5}, {0x4040, 70}, {0x403F, 2}}, 72, 0x403E, 0x4085},
    };
    for (const Case& c : cases) {
        RomImage rom(0x4000, 0x2000, 0xFF);
        const std::vector<std::uint8_t> bytes(0x2000, 0x3C);
        rom.BeginInput("earlier.s19");
        for (const Piece& piece : c.earlier)
            ASSERT_TRUE(rom.Data(piece.address, bytes.data(), piece.count)) << c.name;
        ASSERT_TRUE(rom.EndInput());
        rom.BeginInput("app.s19");
        for (const Piece& piece : c.pieces)
            ASSERT_TRUE(rom.Data(piece.address, bytes.data(), piece.count)) << c.name;
        ASSERT_TRUE(rom.EndInput()) << c.name;
        const RomImage::InputSummary& input = rom.Inputs().back();
        EXPECT_EQ(input.bytes, c.bytes) << c.name;
        EXPECT_EQ(input.low, c.low) << c.name;
        EXPECT_EQ(input.high, c.high) << c.name;
        EXPECT_LE(input.bytes, input.high - input.low + 1) << c.name << ": more bytes than the range holds";
    }
}

struct OutsideCase {
    const char* name;
    std::uint64_t address;
    std::size_t count;
    const char* error;
};

class RomImageOutside : public ::testing::TestWithParam<OutsideCase> {};

TEST_P(RomImageOutside, NamesTheRangeAndTheRom)
{
    const OutsideCase& c = GetParam();
    RomImage rom(0x4000, 0x2000, 0xFF);
    rom.BeginInput("app.s37");
    const std::vector<std::uint8_t> bytes(c.count, 0x5A);
    ASSERT_TRUE(rom.Data(c.address, bytes.data(), bytes.size())) << "reading goes on to the end";
    const Status ended = rom.EndInput();
    EXPECT_FALSE(ended);
    EXPECT_EQ(ended.Message(), c.error);
}

// Only the part outside is named: 0x20 bytes at 0x5FF0 reach 0x600F, and the first 0x10 of them
// fit, so the range starts at 0x6000. A piece of 0x2002 bytes at 0x3FFF sticks out by one byte at
// each end and gives two ranges. Addresses have at least six digits, eight when they need more.
// The names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, RomImageOutside,
    ::testing::Values(
        OutsideCase{"Below", 0x3000, 0x10, "app.s37: data at 0x003000-0x00300F lies outside the ROM 0x004000-0x005FFF"},
        OutsideCase{"Above", 0x6000, 1, "app.s37: data at 0x006000-0x006000 lies outside the ROM 0x004000-0x005FFF"},
        OutsideCase{"RunningPastTheEnd", 0x5FF0, 0x20,
                    "app.s37: data at 0x006000-0x00600F lies outside the ROM 0x004000-0x005FFF"},
        OutsideCase{"AroundTheWholeRom", 0x3FFF, 0x2002,
                    "app.s37: data at 0x003FFF-0x003FFF and 0x006000-0x006000 lies outside the ROM 0x004000-0x005FFF"},
        OutsideCase{"FarAbove", 0x08000000, 4,
                    "app.s37: data at 0x08000000-0x08000003 lies outside the ROM 0x004000-0x005FFF"}),
    [](const ::testing::TestParamInfo<OutsideCase>& info) { return std::string(info.param.name); });

// The piece covers 0x3FFE-0x4001. Its first two bytes fall below the ROM, so 3 lands at offset 0
// and 14 of the 16 bytes remain fill.
TEST(RomImage, DataOutsideIsNeverStoredButTheRestIs)
{
    RomImage rom(0x4000, 0x10, 0x00);
    rom.BeginInput("x.bin");
    ASSERT_TRUE(Give(rom, 0x3FFE, Bytes({1, 2, 3, 4})));
    EXPECT_EQ(rom.Bytes()[0], 3);
    EXPECT_EQ(rom.Bytes()[1], 4);
    EXPECT_EQ(rom.FilledBytes(), 14u);
    EXPECT_FALSE(rom.EndInput());
}

// Pieces of random places and lengths, some overlapping with equal bytes,
// against a plain map of address to byte: the word-wise paths of the image
// must agree with byte-by-byte bookkeeping.
TEST(RomImage, RandomPiecesAgreeWithAByteMap)
{
    std::mt19937 random(20261221);
    const std::uint64_t first = 0x1003; // not word aligned
    const std::uint64_t size = 5000;
    std::vector<std::uint8_t> truth(size);
    for (auto& b : truth)
        b = static_cast<std::uint8_t>(random());
    RomImage rom(first, size, 0xA5);
    std::map<std::uint64_t, bool> given;
    rom.BeginInput("random");
    for (int piece = 0; piece < 400; ++piece) {
        const std::uint64_t offset = random() % size;
        const std::size_t count = 1 + random() % std::min<std::uint64_t>(300, size - offset);
        ASSERT_TRUE(rom.Data(first + offset, truth.data() + offset, count)) << rom.Stopped().Message();
        for (std::size_t i = 0; i < count; ++i)
            given[offset + i] = true;
    }
    ASSERT_TRUE(rom.EndInput());
    std::uint64_t filled = 0;
    for (std::uint64_t i = 0; i < size; ++i) {
        const bool bGiven = given.count(i) != 0;
        filled += !bGiven;
        ASSERT_EQ(rom.Bytes()[i], bGiven ? truth[i] : 0xA5) << "offset " << i;
    }
    EXPECT_EQ(rom.FilledBytes(), filled);
    EXPECT_EQ(rom.Inputs()[0].bytes, given.size()) << "a byte given again counts once";
    // One changed byte anywhere in what was given is found.
    const std::uint64_t at = given.begin()->first;
    const std::uint8_t changed = static_cast<std::uint8_t>(truth[at] ^ 0x80);
    EXPECT_FALSE(rom.Data(first + at, &changed, 1));
}

// Many inputs giving random pieces, overlapping with equal bytes: a byte
// that a later image changes is named with an input that gave it.
TEST(RomImage, TheImageNamedForAByteGaveIt)
{
    std::mt19937 random(7);
    const std::uint64_t first = 0x2000;
    const std::uint64_t size = 4096;
    std::vector<std::uint8_t> truth(size);
    for (auto& b : truth)
        b = static_cast<std::uint8_t>(random());
    RomImage rom(first, size, 0xFF);
    const std::vector<std::string> names{"a.s19", "b.hex", "c.elf"};
    std::map<std::uint64_t, std::vector<std::string>> givers;
    for (const std::string& name : names) {
        rom.BeginInput(name);
        for (int piece = 0; piece < 60; ++piece) {
            const std::uint64_t offset = random() % size;
            const std::size_t count = 1 + random() % std::min<std::uint64_t>(90, size - offset);
            ASSERT_TRUE(rom.Data(first + offset, truth.data() + offset, count)) << rom.Stopped().Message();
            for (std::size_t i = 0; i < count; ++i)
                givers[offset + i].push_back(name);
        }
        ASSERT_TRUE(rom.EndInput());
    }
    rom.BeginInput("probe.s37");
    for (const auto& [offset, names] : givers) {
        const std::uint8_t changed = static_cast<std::uint8_t>(truth[offset] ^ 1);
        ASSERT_FALSE(rom.Data(first + offset, &changed, 1));
        const std::string error = rom.Stopped().Message();
        const bool bNamed = std::any_of(names.begin(), names.end(), [&error](const std::string& name) {
            return error.find(" in " + name + " and ") != std::string::npos;
        });
        EXPECT_TRUE(bNamed) << error;
    }
}

// Where the inputs' bytes lie is kept in bounded memory, whatever the order
// and the number of the pieces.
TEST(RomImage, KeepsBoundedSpansForAnyPieces)
{
    const std::uint8_t one = 0x42;
    {
        // One record given a million times.
        RomImage rom(0x4000, 0x2000, 0xFF);
        rom.BeginInput("again.s19");
        const std::vector<std::uint8_t> record(16, one);
        for (int i = 0; i < 1'000'000; ++i)
            ASSERT_TRUE(rom.Data(0x4100 + (i % 2) * 8, record.data(), record.size()));
        EXPECT_EQ(rom.KeptSpans(), 1u);
        const std::uint8_t changed = one + 1;
        EXPECT_FALSE(rom.Data(0x4105, &changed, 1));
        EXPECT_EQ(rom.Stopped().Message(), "address 0x004105 holds 0x42 in again.s19 and 0x43 in again.s19");
    }
    {
        // Every other byte of 2 MiB, a piece each: no two can be merged.
        RomImage rom(0, 0x200000, 0xFF);
        rom.BeginInput("sparse.s37");
        for (std::uint64_t at = 0; at < 0x200000; at += 2)
            ASSERT_TRUE(rom.Data(at, &one, 1));
        EXPECT_LE(rom.KeptSpans(), RomImage::kMaxSpans);
        const std::uint8_t changed = one + 1;
        EXPECT_FALSE(rom.Data(2, &changed, 1));
        EXPECT_EQ(rom.Stopped().Message(), "address 0x000002 holds 0x42 in sparse.s37 and 0x43 in sparse.s37");
        // Past the bound the holder may go unnamed, never misnamed.
        EXPECT_FALSE(rom.Data(0x1FFFFE, &changed, 1));
        EXPECT_EQ(rom.Stopped().Message(), "address 0x1FFFFE holds 0x42 in an earlier image and 0x43 in sparse.s37");
    }
    {
        // 4 MiB in 8-byte pieces, shuffled within runs of 64: more pieces
        // than the bound, which merge into one span again.
        std::mt19937 random(3);
        const std::uint64_t pieces = 0x400000 / 8;
        ASSERT_GT(pieces, RomImage::kMaxSpans);
        std::vector<std::uint64_t> order(pieces);
        for (std::uint64_t i = 0; i < pieces; ++i)
            order[i] = i;
        for (std::uint64_t run = 0; run < pieces; run += 64)
            std::shuffle(order.begin() + static_cast<std::ptrdiff_t>(run),
                         order.begin() + static_cast<std::ptrdiff_t>(run + 64), random);
        RomImage rom(0, 0x400000, 0xFF);
        rom.BeginInput("shuffled.hex");
        const std::vector<std::uint8_t> piece(8, one);
        for (const std::uint64_t i : order)
            ASSERT_TRUE(rom.Data(i * 8, piece.data(), piece.size()));
        EXPECT_LE(rom.KeptSpans(), RomImage::kMaxSpans);
        const std::uint8_t changed = one + 1;
        EXPECT_FALSE(rom.Data(0x3FFFFF, &changed, 1));
        EXPECT_EQ(rom.Stopped().Message(), "address 0x3FFFFF holds 0x42 in shuffled.hex and 0x43 in shuffled.hex");
    }
}

} // namespace
