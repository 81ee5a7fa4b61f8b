// How an image's addresses are taken: for an Intel HEX ROM off 0, in the
// view that holds the whole image (the ROM's own addresses, or counted from
// its start as the ROM data file counts them), never both; given a choice,
// or for any other ROM, in one view for every image. Each case puts its
// image in and looks at where the bytes went, at the view taken or at the
// message.

#include "address_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using romprep::AddressView;
using romprep::AddressViews;
using romprep::RomImage;

struct Piece {
    std::uint64_t address;
    std::size_t count;
    std::uint8_t value;
};

struct ViewCase {
    const char* name;
    std::uint64_t romFirst, romSize;
    bool bByRange;
    AddressView fixed;
    std::vector<Piece> pieces;
    // Taken: the view, and where the first piece's bytes lie in the ROM.
    AddressView taken;
    std::uint64_t romOffset;
    std::string error; // not empty: the image is refused with it
};

const AddressView kAbs = AddressView::Absolute;
const AddressView kRel = AddressView::Relative;

std::vector<ViewCase> ViewCases()
{
    return {
        // A ROM of 32 KiB at 0x8000: the two views do not meet.
        {"at the ROM's addresses", 0x8000, 0x8000, true, kAbs, {{0x8000, 0x100, 1}}, kAbs, 0, ""},
        {"from 0: relative", 0x8000, 0x8000, true, kAbs, {{0x0000, 0x100, 1}}, kRel, 0, ""},
        {"the whole ROM, relative", 0x8000, 0x8000, true, kAbs, {{0x0000, 0x8000, 1}}, kRel, 0, ""},
        {"the whole ROM, absolute", 0x8000, 0x8000, true, kAbs, {{0x8000, 0x8000, 1}}, kAbs, 0, ""},
        {"the ROM's last byte", 0x8000, 0x8000, true, kAbs, {{0xFFFF, 1, 1}}, kAbs, 0x7FFF, ""},
        {"the last relative byte", 0x8000, 0x8000, true, kAbs, {{0x7FFF, 1, 1}}, kRel, 0x7FFF, ""},
        {"in both views at once", 0x8000, 0x8000, true, kAbs, {{0x0000, 0x100, 1}, {0x8000, 0x100, 2}}, kAbs, 0,
         "app.hex: data at 0x000000-0x0000FF lies outside the ROM 0x008000-0x00FFFF, and data at 0x008000-0x0080FF "
         "outside 0x000000-0x007FFF, its addresses relative to its start"},
        {"in neither", 0x8000, 0x8000, true, kAbs, {{0x10000, 0x10, 1}}, kAbs, 0,
         "app.hex: data at 0x010000-0x01000F lies outside the ROM 0x008000-0x00FFFF, and data at 0x010000-0x01000F "
         "outside 0x000000-0x007FFF, its addresses relative to its start"},
        // A ROM at 0x4000 of 32 KiB: both views hold 0x4000 to 0x7FFF.
        {"where the views meet", 0x4000, 0x8000, true, kAbs, {{0x4000, 0x100, 1}}, kAbs, 0,
         "app.hex: its data at 0x004000-0x0040FF lies in the ROM 0x004000-0x00BFFF as absolute addresses and in "
         "0x000000-0x007FFF relative to the ROM's start; choose with --addresses absolute or --addresses relative"},
        {"where they meet, absolute chosen", 0x4000, 0x8000, false, kAbs, {{0x4000, 0x100, 1}}, kAbs, 0, ""},
        {"where they meet, relative chosen", 0x4000, 0x8000, false, kRel, {{0x4000, 0x100, 1}}, kRel, 0x4000, ""},
        {"below where they meet: relative", 0x4000, 0x8000, true, kAbs, {{0x0000, 0x4001, 1}}, kRel, 0, ""},
        {"above: absolute", 0x4000, 0x8000, true, kAbs, {{0x7FFF, 0x10, 1}}, kAbs, 0x3FFF, ""},
        {"relative chosen, an image at the ROM's addresses", 0x8000, 0x8000, false, kRel, {{0x8000, 0x10, 1}}, kRel, 0,
         "app.hex: data at 0x008000-0x00800F lies outside 0x000000-0x007FFF, the ROM's addresses relative to its "
         "start 0x008000"},
        {"absolute chosen, an image from 0", 0x8000, 0x8000, false, kAbs, {{0x0000, 0x10, 1}}, kAbs, 0,
         "app.hex: data at 0x000000-0x00000F lies outside the ROM 0x008000-0x00FFFF"},
        // A ROM at 0 has one view.
        {"a ROM at 0", 0, 0x8000, true, kAbs, {{0x0000, 0x10, 1}}, kAbs, 0, ""},
        {"a ROM at 0, relative chosen", 0, 0x8000, false, kRel, {{0x0100, 0x10, 1}}, kAbs, 0x100, ""},
        // A byte the image gives twice, differently, in the view it takes
        // or in every view.
        {"a byte changed in the view taken", 0x8000, 0x8000, true, kAbs, {{0x0000, 0x10, 1}, {0x0008, 1, 2}}, kRel, 0,
         "address 0x000008 holds 0x01 in app.hex and 0x02 in app.hex"},
        {"a byte changed where the views meet", 0x4000, 0x8000, true, kAbs, {{0x4000, 0x10, 1}, {0x4008, 1, 2}}, kAbs,
         0, "address 0x004008 holds 0x01 in app.hex and 0x02 in app.hex"},
        {"a byte given twice unchanged", 0x8000, 0x8000, true, kAbs, {{0x8000, 0x10, 1}, {0x8004, 4, 1}}, kAbs, 0, ""},
    };
}

TEST(AddressViews, TakeEachImageInTheViewThatHoldsIt)
{
    for (const ViewCase& c : ViewCases()) {
        RomImage rom(c.romFirst, c.romSize, 0xFF);
        AddressViews views(rom, c.bByRange, c.fixed);
        views.BeginInput("app.hex");
        bool bAccepted = true;
        std::string error;
        for (const Piece& piece : c.pieces) {
            const std::vector<std::uint8_t> bytes(piece.count, piece.value);
            if (!views.Sink().Data(piece.address, bytes.data(), bytes.size())) {
                error = views.Sink().Stopped().Message();
                bAccepted = false;
                break;
            }
        }
        if (bAccepted) {
            const Status ended = views.EndInput();
            bAccepted = ended.IsOk();
            error = ended.Message();
        }
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(bAccepted, c.error.empty()) << c.name;
        if (!bAccepted)
            continue;
        ASSERT_EQ(views.Taken().size(), 1u) << c.name;
        EXPECT_EQ(views.Taken()[0], c.taken) << c.name;
        const Piece& first = c.pieces.front();
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < first.count; ++i)
            wrong += rom.Bytes()[c.romOffset + i] != first.value;
        EXPECT_EQ(wrong, 0u) << c.name << ": the image's bytes are not where its view puts them";
        // (Every later piece of a case lies inside its first.)
        EXPECT_EQ(rom.Size() - rom.FilledBytes(), first.count) << c.name;
        // The summary shows the image's own addresses.
        const RomImage::InputSummary& input = rom.Inputs()[0];
        const std::uint64_t shift = c.taken == kRel ? rom.First() : 0;
        EXPECT_EQ(input.low - shift, first.address) << c.name;
    }
}

// Several images in one run, each in its own view; the ROM then holds
// them together, and two that give one ROM byte different values are named
// at the ROM's address.
TEST(AddressViews, EachImageOfARunTakesItsOwnView)
{
    RomImage rom(0x8000, 0x8000, 0xFF);
    AddressViews views(rom, true, kAbs);
    const std::vector<std::uint8_t> boot(0x100, 0x11);
    const std::vector<std::uint8_t> app(0x100, 0x22);
    views.BeginInput("boot.elf");
    ASSERT_TRUE(views.Sink().Data(0x8000, boot.data(), boot.size()));
    Status ended = views.EndInput();
    ASSERT_TRUE(ended) << ended.Message();
    views.BeginInput("app.hex");
    ASSERT_TRUE(views.Sink().Data(0x0100, app.data(), app.size()));
    ended = views.EndInput();
    ASSERT_TRUE(ended) << ended.Message();
    EXPECT_EQ(views.Taken(), (std::vector<AddressView>{kAbs, kRel}));
    EXPECT_EQ(rom.Bytes()[0x00], 0x11);
    EXPECT_EQ(rom.Bytes()[0x100], 0x22);
    EXPECT_EQ(rom.FilledBytes(), 0x8000u - 0x200);

    views.BeginInput("again.hex");
    const std::uint8_t other = 0x33;
    ASSERT_TRUE(views.Sink().Data(0x0010, &other, 1));
    ended = views.EndInput();
    EXPECT_FALSE(ended);
    EXPECT_EQ(ended.Message(), "address 0x008010 holds 0x11 in boot.elf and 0x33 in again.hex");
    EXPECT_EQ(rom.Bytes()[0x10], 0x11) << "the refused image changed the ROM";
}

// A reader stops once no view is left for the image.
TEST(AddressViews, TheReadingStopsWhenNoViewIsLeft)
{
    RomImage rom(0x4000, 0x8000, 0xFF);
    AddressViews views(rom, true, kAbs);
    views.BeginInput("app.hex");
    const std::uint8_t one = 1, two = 2;
    ASSERT_TRUE(views.Sink().Data(0x4000, &one, 1));
    EXPECT_FALSE(views.Sink().Data(0x4000, &two, 1)) << "the byte differs in both views";
    EXPECT_EQ(views.Sink().Stopped().Message(), "address 0x004000 holds 0x01 in app.hex and 0x02 in app.hex");
}

} // namespace
