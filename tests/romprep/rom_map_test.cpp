// The ROM map of --map: the ranges of every image and the gaps between
// them, images that give the same bytes named together, and the picture
// of the ROM in one line, against maps written out by hand.

#include "rom_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using romprep::RomImage;

// One input image of a case. The address is absolute, not an offset into the ROM, and the piece
// must lie wholly inside the ROM, since data outside it makes EndInput fail.
struct Given {
    std::string name;
    std::uint64_t address;
    std::size_t count;
};

struct MapCase {
    const char* name;
    std::uint64_t romFirst, romSize;
    std::uint8_t fill;
    std::vector<Given> images; // one piece each
    // Compared whole, so padding and line ends count as much as the ranges do.
    std::string map;
};

std::vector<MapCase> MapCases()
{
    // A column stands for the ROM size divided by 64 and rounded up, so the picture has 64 columns
    // at most. 0x2000 bytes make 128 to a column, and 0x400 given bytes fill 8 of them. 100 bytes
    // make 2 to a column and 50 columns, where 5 given bytes fill two columns and half of the
    // third, hence ##+. Byte counts are padded to the digits of the ROM size, so 5 takes three
    // places there.
    return {
        {"a program at the ROM's start", 0x4000, 0x2000, 0xFF, {{"program.s19", 0x4000, 0x400}},
         "map of the ROM 0x004000-0x005FFF:\n"
         "  0x004000-0x0043FF  1024 bytes  program.s19\n"
         "  0x004400-0x005FFF  7168 bytes  gap, filled with 0xFF\n"
         "  0x004000 |########........................................................| 0x005FFF\n"
         "  one column is 128 bytes: # image data, . fill, + both\n"},
        {"images that meet, overlap and leave gaps", 0, 0x100, 0x00,
         {{"boot.hex", 0x00, 0x40}, {"app.hex", 0x30, 0x50}, {"tail.bin", 0xC0, 8}},
         "map of the ROM 0x000000-0x0000FF:\n"
         "  0x000000-0x00002F   48 bytes  boot.hex\n"
         "  0x000030-0x00003F   16 bytes  boot.hex, app.hex\n"
         "  0x000040-0x00007F   64 bytes  app.hex\n"
         "  0x000080-0x0000BF   64 bytes  gap, filled with 0x00\n"
         "  0x0000C0-0x0000C7    8 bytes  tail.bin\n"
         "  0x0000C8-0x0000FF   56 bytes  gap, filled with 0x00\n"
         "  0x000000 |################################................##..............| 0x0000FF\n"
         "  one column is 4 bytes: # image data, . fill, + both\n"},
        {"a size that 64 does not divide, a column half given", 0x1000, 100, 0xFF, {{"a.s19", 0x1000, 5}},
         "map of the ROM 0x001000-0x001063:\n"
         "  0x001000-0x001004    5 bytes  a.s19\n"
         "  0x001005-0x001063   95 bytes  gap, filled with 0xFF\n"
         "  0x001000 |##+...............................................| 0x001063\n"
         "  one column is 2 bytes: # image data, . fill, + both\n"},
        {"a ROM of a few bytes, full", 0x20, 10, 0xFF, {{"x.bin", 0x20, 10}},
         "map of the ROM 0x000020-0x000029:\n"
         "  0x000020-0x000029  10 bytes  x.bin\n"
         "  0x000020 |##########| 0x000029\n"
         "  one column is 1 byte: # image data, . fill, + both\n"},
        {"32-bit addresses, an image in the middle", 0x08000000, 0x80, 0xFF, {{"app.elf", 0x08000040, 0x20}},
         "map of the ROM 0x08000000-0x0800007F:\n"
         "  0x08000000-0x0800003F   64 bytes  gap, filled with 0xFF\n"
         "  0x08000040-0x0800005F   32 bytes  app.elf\n"
         "  0x08000060-0x0800007F   32 bytes  gap, filled with 0xFF\n"
         "  0x08000000 |................................################................| 0x0800007F\n"
         "  one column is 2 bytes: # image data, . fill, + both\n"},
        {"no image", 0, 0x40, 0xFF, {},
         "map of the ROM 0x000000-0x00003F:\n"
         "  0x000000-0x00003F  64 bytes  gap, filled with 0xFF\n"
         "  0x000000 |................................................................| 0x00003F\n"
         "  one column is 1 byte: # image data, . fill, + both\n"},
    };
}

TEST(RomMap, ShowsEveryImageAndGap)
{
    for (const MapCase& c : MapCases()) {
        RomImage rom(c.romFirst, c.romSize, c.fill);
        // One value for every image lets them overlap: app.hex gives 0x30-0x3F again after
        // boot.hex, and a different byte there would be refused. The buffer is as long as the ROM,
        // so no image of a case may have a larger count.
        const std::vector<std::uint8_t> bytes(c.romSize, 0x5A);
        for (const Given& image : c.images) {
            rom.BeginInput(image.name);
            ASSERT_TRUE(rom.Data(image.address, bytes.data(), image.count)) << c.name;
            ASSERT_TRUE(rom.EndInput()) << c.name;
        }
        // The fill byte is passed a second time here and has to be the one the image was built
        // with, or the gap lines would name the wrong byte.
        EXPECT_EQ(romprep::FormatRomMap(rom, c.fill), c.map) << c.name;
    }
}

} // namespace
