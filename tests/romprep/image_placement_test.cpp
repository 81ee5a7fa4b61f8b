// Between a reader and the ROM: the --offset move of every piece, the
// message for data outside the ROM that names the option that fits, the
// warnings for .bss inside the ROM, and the sections left out.

#include "image_placement.h"

#include "image_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using romprep::AddressOffset;
using romprep::ImagePlacement;
using romprep_test::RecordingSink;

// The ROM of the cases: 64 KiB at 0x4000.
constexpr std::uint64_t kRomFirst = 0x4000;
constexpr std::uint64_t kRomSize = 0x10000;

const std::vector<std::uint8_t> kFour = {1, 2, 3, 4};

AddressOffset Up(std::uint64_t amount) { return AddressOffset{false, amount}; }
AddressOffset Down(std::uint64_t amount) { return AddressOffset{true, amount}; }

TEST(ImagePlacement, MovesEveryPieceByTheOffset)
{
    struct Case {
        AddressOffset offset;
        std::uint64_t address;
        std::uint64_t moved;
    };
    const Case cases[] = {
        {Up(0), 0x4000, 0x4000},
        {Up(0x100), 0x4000, 0x4100},
        {Down(0x08000000), 0x08004000, 0x4000},
        {Down(0x4000), 0x4000, 0},
        {Up(0xFFFF'FFFF'FFFF'FFFB), 0, 0xFFFF'FFFF'FFFF'FFFB},
    };
    for (const Case& c : cases) {
        RecordingSink rom;
        ImagePlacement placement(rom, kRomFirst, kRomSize, c.offset, "app.elf");
        ASSERT_TRUE(placement.Data(c.address, kFour.data(), kFour.size())) << placement.Stopped().Message();
        ASSERT_EQ(rom.Pieces().size(), 1u);
        EXPECT_EQ(rom.Pieces()[0].address, c.moved);
        EXPECT_EQ(rom.Pieces()[0].bytes, kFour);
    }
}

// No byte moves below 0 or past the last 64-bit address, its last one
// neither: the piece is refused whole and the reading stops.
TEST(ImagePlacement, RefusesAMoveOutOfTheAddressSpace)
{
    struct Case {
        AddressOffset offset;
        std::uint64_t address;
        const char* error;
    };
    const Case cases[] = {
        {Down(0x08000000), 0x07FF'FFFF, "app.elf: --offset -0x08000000 moves data at 0x07FFFFFF out of the 64-bit "
                                        "address space"},
        {Up(0xFFFF'FFFF'FFFF'FFFC), 1, "app.elf: --offset 0xFFFFFFFFFFFFFFFC moves data at 0x000001 out of the "
                                       "64-bit address space"},
    };
    for (const Case& c : cases) {
        RecordingSink rom;
        ImagePlacement placement(rom, kRomFirst, kRomSize, c.offset, "app.elf");
        EXPECT_FALSE(placement.Data(c.address, kFour.data(), kFour.size()));
        EXPECT_EQ(placement.Stopped().Message(), c.error);
        EXPECT_TRUE(rom.Pieces().empty());
    }
}

// What an image gave, in the order the reader told it: sections (an empty
// name for data of no section), pieces of four bytes, and the offset.
struct Piece {
    const char* section; // nullptr: no Section call before the piece
    std::uint64_t address;
};

struct AdviceCase {
    const char* name;
    AddressOffset offset;
    std::vector<Piece> pieces;
    const char* advice;
};

class OutsideAdvice : public ::testing::TestWithParam<AdviceCase> {};

TEST_P(OutsideAdvice, NamesTheOptionThatFits)
{
    const AdviceCase& c = GetParam();
    RecordingSink rom;
    ImagePlacement placement(rom, kRomFirst, kRomSize, c.offset, "app.elf");
    for (const Piece& piece : c.pieces) {
        if (piece.section)
            placement.Section(piece.section);
        ASSERT_TRUE(placement.Data(piece.address, kFour.data(), kFour.size())) << placement.Stopped().Message();
    }
    EXPECT_EQ(placement.OutsideAdvice(), c.advice);
}

INSTANTIATE_TEST_SUITE_P(
    RomPrep, OutsideAdvice,
    ::testing::Values(
        AdviceCase{"NothingOutside", Up(0), {{".text", 0x4000}, {".data", 0x13FFC}}, ""},
        // Linked for other addresses: the offset that moves its lowest
        // byte to the ROM's first, whatever offset was given.
        AdviceCase{"WhollyAboveTheRom", Up(0), {{".text", 0x08004000}, {".rodata", 0x08013FFC}},
                   "app.elf: data at 0x08004000-0x08013FFF lies outside the ROM 0x004000-0x013FFF; if the image was "
                   "linked for other addresses, --offset -0x08000000 before it moves it into the ROM"},
        AdviceCase{"WhollyBelowTheRom", Up(0), {{nullptr, 0x100}},
                   "app.elf: data at 0x000100-0x000103 lies outside the ROM 0x004000-0x013FFF; if the image was "
                   "linked for other addresses, --offset 0x003F00 before it moves it into the ROM"},
        AdviceCase{"WhollyOutsideAfterAWrongOffset", Down(0x1000), {{".text", 0x08004000}},
                   "app.elf: data at 0x08003000-0x08003003 lies outside the ROM 0x004000-0x013FFF; if the image was "
                   "linked for other addresses, --offset -0x08000000 before it moves it into the ROM"},
        // Larger than the ROM: no offset fits, and nothing is named.
        AdviceCase{"WhollyOutsideAndLargerThanTheRom", Up(0), {{".text", 0x08000000}, {".eeprom", 0x08010000}}, ""},
        // Beside data inside the ROM: the sections outside, each once, with
        // all their ranges outside.
        AdviceCase{"ASectionOutside", Up(0), {{".text", 0x4000}, {".eeprom", 0x810000}, {".eeprom", 0x810004}},
                   "app.elf: section .eeprom at 0x810000-0x810007 lies outside the ROM 0x004000-0x013FFF; if it is "
                   "not ROM data, leave it out with --remove-section .eeprom"},
        AdviceCase{"SectionsOutsideOnBothSides", Up(0),
                   {{".text", 0x4000}, {".vectors", 0x0}, {".eeprom", 0x810000}, {".text", 0x4010}, {".vectors", 0x3FFE}},
                   "app.elf: sections .vectors at 0x000000-0x003FFF, .eeprom at 0x810000-0x810003 lie outside the ROM "
                   "0x004000-0x013FFF; if they are not ROM data, leave them out with --remove-section .vectors "
                   "--remove-section .eeprom"},
        AdviceCase{"ASectionAcrossTheRomsEnd", Up(0), {{".text", 0x4000}, {".big", 0x13FFE}},
                   "app.elf: section .big at 0x014000-0x014001 lies outside the ROM 0x004000-0x013FFF; if it is not "
                   "ROM data, leave it out with --remove-section .big"},
        AdviceCase{"MoreSectionsThanAreNamed", Up(0),
                   {{".text", 0x4000}, {".s1", 0x20000}, {".s2", 0x20010}, {".s3", 0x20020}, {".s4", 0x20030},
                    {".s5", 0x20040}, {".s6", 0x20050}, {".s7", 0x20060}, {".s8", 0x20070}, {".s9", 0x20080},
                    {".s10", 0x20090}},
                   "app.elf: sections .s1 at 0x020000-0x020003, .s2 at 0x020010-0x020013, .s3 at 0x020020-0x020023, "
                   ".s4 at 0x020030-0x020033, .s5 at 0x020040-0x020043, .s6 at 0x020050-0x020053, .s7 at "
                   "0x020060-0x020063, .s8 at 0x020070-0x020073 and 2 more lie outside the ROM 0x004000-0x013FFF; if "
                   "they are not ROM data, leave them out with --remove-section NAME for each"},
        // Data of no section (an S-record file, a file without sections)
        // or of a section without a name: no option is named.
        AdviceCase{"DataOfNoSectionOutside", Up(0), {{nullptr, 0x4000}, {nullptr, 0x20000}}, ""},
        AdviceCase{"AnUnnamedSectionOutside", Up(0), {{".text", 0x4000}, {".eeprom", 0x810000}, {"", 0x820000}},
                   ""}),
    [](const ::testing::TestParamInfo<AdviceCase>& info) { return info.param.name; });

// A part without contents warns where its run address, moved, lies in
// the ROM, with the part in the ROM; elsewhere it is passed over.
TEST(ImagePlacement, WarnsOfZerosInsideTheRom)
{
    struct Zeros {
        const char* what;
        std::uint64_t address;
        std::uint64_t size;
    };
    struct Case {
        const char* name;
        AddressOffset offset;
        std::vector<Zeros> zeros;
        std::vector<std::string> warnings;
    };
    const std::string tail = " has no contents in the file but lies in the ROM, which holds the fill byte 0xFF "
                             "there, not zeros";
    const Case cases[] = {
        {"InRam", Up(0), {{"section .bss", 0x20000000, 0x100}}, {}},
        {"Inside", Up(0), {{"section .bss", 0x5000, 0x100}}, {"app.elf: section .bss at 0x005000-0x0050FF" + tail}},
        {"AcrossTheRomsStart", Up(0), {{"segment 1", 0x3F00, 0x200}}, {"app.elf: segment 1 at 0x004000-0x0040FF" + tail}},
        {"Moved", Down(0x08000000), {{"section .bss", 0x08005000, 0x10}, {"section .noinit", 0x20000000, 8}},
         {"app.elf: section .bss at 0x005000-0x00500F" + tail}},
        {"MovedOutOfTheAddressSpace", Down(0x08000000), {{"section .bss", 0x100, 0x10}}, {}},
        {"MoreThanAreNamed",
         Up(0),
         {{"a", 0x4000, 1}, {"b", 0x4001, 1}, {"c", 0x4002, 1}, {"d", 0x4003, 1}, {"e", 0x4004, 1}, {"f", 0x4005, 1},
          {"g", 0x4006, 1}, {"h", 0x4007, 1}, {"i", 0x4008, 1}, {"j", 0x4009, 1}},
         {"app.elf: a at 0x004000-0x004000" + tail, "app.elf: b at 0x004001-0x004001" + tail,
          "app.elf: c at 0x004002-0x004002" + tail, "app.elf: d at 0x004003-0x004003" + tail,
          "app.elf: e at 0x004004-0x004004" + tail, "app.elf: f at 0x004005-0x004005" + tail,
          "app.elf: g at 0x004006-0x004006" + tail, "app.elf: h at 0x004007-0x004007" + tail,
          "app.elf: 2 more parts without contents lie in the ROM"}},
    };
    for (const Case& c : cases) {
        RecordingSink rom;
        ImagePlacement placement(rom, kRomFirst, kRomSize, c.offset, "app.elf");
        for (const Zeros& z : c.zeros)
            placement.Zeros(z.what, z.address, z.size);
        EXPECT_EQ(placement.ZeroWarnings(0xFF), c.warnings) << c.name;
        EXPECT_TRUE(rom.Pieces().empty()) << c.name;
    }
}

TEST(ImagePlacement, KeepsTheSectionsLeftOutOnce)
{
    RecordingSink rom;
    ImagePlacement placement(rom, kRomFirst, kRomSize, Up(0), "app.elf");
    for (const char* name : {".eeprom", ".fuse", ".eeprom"})
        placement.LeftOut(name);
    EXPECT_EQ(placement.LeftOutSections(), (std::vector<std::string>{".eeprom", ".fuse"}));
}

} // namespace
