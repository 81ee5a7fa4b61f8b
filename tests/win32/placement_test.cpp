// The pieces of the window that need no window: where a dialog goes and how
// far it scrolls, the file dialog's request, the dialog template's bytes.

#include "app/program_info.h"
#include "gui/win32/dialog_placement.h"
#include "gui/win32/dialog_template_builder.h"
#include "gui/win32/win32_prompts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// RECT has no equality operator, so the four edges are compared one by one. The result doesn't say
// which edge differs; the label printed with a failing case does.
bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(DialogPlacement, KeepsInsideTheWorkArea)
{
    const RECT work{0, 0, 1024, 738}; // a taskbar below
    const struct {
        const char* what;
        RECT window;
        RECT expected;
    } cases[] = {
        {"fits: unchanged", {100, 50, 600, 550}, {100, 50, 600, 550}},
        {"below the bottom: moved up", {100, 400, 600, 900}, {100, 238, 600, 738}},
        {"past the right edge: moved left", {800, 50, 1300, 550}, {524, 50, 1024, 550}},
        {"above the top: moved down", {-20, -30, 480, 470}, {0, 0, 500, 500}},
        {"taller than the area: its height, at its top", {100, -60, 600, 900}, {100, 0, 600, 738}},
        {"wider than the area: its width, at its left edge", {-50, 10, 1100, 300}, {0, 10, 1024, 300}},
        {"larger both ways: the whole area", {-50, -60, 1100, 900}, {0, 0, 1024, 738}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Same(FitIntoWorkArea(c.window, work), c.expected)) << c.what;
    // A work area that does not start at the screen's corner.
    EXPECT_TRUE(Same(FitIntoWorkArea({0, 0, 300, 200}, {40, 30, 1024, 768}), {40, 30, 340, 230}));
}

TEST(DialogPlacement, ADialogLargerThanTheAreaGetsRoomForItsScrollBars)
{
    // A vertical bar 17 pixels wide, a horizontal one 15 high.
    const int barWidth = 17, barHeight = 15;
    const struct {
        const char* what;
        SIZE form, room;
        bool bVertical, bHorizontal;
    } bars[] = {
        {"fits", {400, 300}, {800, 600}, false, false},
        {"fits exactly", {800, 600}, {800, 600}, false, false},
        {"too high", {400, 700}, {800, 600}, true, false},
        {"too wide", {960, 300}, {800, 600}, false, true},
        {"too wide and too high", {960, 800}, {800, 600}, true, true},
        {"only the vertical bar makes it too wide", {790, 700}, {800, 600}, true, true},
        {"only the horizontal bar makes it too high", {960, 590}, {800, 600}, true, true},
    };
    for (const auto& c : bars) {
        const CScrollBars needed = NeededScrollBars(c.form, c.room, barWidth, barHeight);
        EXPECT_EQ(needed.bVertical, c.bVertical) << c.what;
        EXPECT_EQ(needed.bHorizontal, c.bHorizontal) << c.what;
    }

    const RECT work{0, 0, 800, 600};
    const struct {
        const char* what;
        RECT window;
        RECT expected;
    } windows[] = {
        {"fits: unchanged", {100, 50, 600, 550}, {100, 50, 600, 550}},
        // The Pack dialog of 954 x 816 pixels at 192 dots an inch.
        {"larger both ways: the whole area", {-77, -108, 877, 708}, {0, 0, 800, 600}},
        // The Device INI selection, 920 pixels wide: a bar below it.
        {"too wide: the area's width, a bar's height more", {-60, 150, 860, 450}, {0, 150, 800, 465}},
        {"too high: the area's height, a bar's width more", {200, -100, 500, 700}, {200, 0, 517, 600}},
    };
    for (const auto& c : windows)
        EXPECT_TRUE(Same(FitDialogIntoWorkArea(c.window, work, barWidth, barHeight), c.expected)) << c.what;
}

TEST(DialogScrolling, OffsetCoversTheHiddenPartExactly)
{
    // An odd number, so that the middle position does not give a whole offset and the rounding
    // shows.
    const int hidden = 237;
    EXPECT_EQ(ScrollOffset(0, hidden), 0);
    // The full range must map to the hidden height itself. An offset one short would leave the
    // last row of the form out of reach.
    EXPECT_EQ(ScrollOffset(kScrollRange, hidden), hidden) << "the bottom of the form in reach, no further";
    // 50 of 100 positions times 237 is 118.5; cutting off the fraction would give 118.
    EXPECT_EQ(ScrollOffset(50, hidden), 119); // 118.5, rounded
    // Without a limit, position 150 would give an offset of about 355, well past the 237 that are
    // hidden.
    EXPECT_EQ(ScrollOffset(150, hidden), hidden) << "never past the bottom";
    EXPECT_EQ(ScrollOffset(40, 0), 0) << "a form that fits does not move";
}

// Line and page requests both move by one position and stop at 0 and 100. The thumb value counts
// for the two thumb codes: SB_ENDSCROLL comes with a thumb of 70 here and still leaves the
// position at 10. SB_TOP leaves it unchanged too.
TEST(DialogScrolling, RequestsMoveOneStepOrToTheThumb)
{
    const struct {
        int position, code, thumb, expected;
    } cases[] = {
        {10, SB_LINEDOWN, 0, 11}, {10, SB_PAGEDOWN, 0, 11},  {10, SB_LINEUP, 0, 9},
        {10, SB_PAGEUP, 0, 9},    {0, SB_LINEUP, 0, 0},      {100, SB_LINEDOWN, 0, 100},
        {10, SB_THUMBTRACK, 70, 70}, {10, SB_THUMBPOSITION, 30, 30}, {10, SB_ENDSCROLL, 70, 10},
        {10, SB_TOP, 0, 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextScrollPosition(c.position, c.code, c.thumb), c.expected) << c.position << " " << c.code;
}

// Each bar of the readable form becomes a zero, so the closing pair of bars gives the double zero
// that ends the list for the Windows file dialog. The s suffix matters: a plain literal would be
// cut at its first zero and the comparison would miss everything after it.
TEST(FileDialog, FilterPairsEndedByZeros)
{
    using namespace std::string_literals;
    EXPECT_EQ(FileDialogFilter("*.pa*|*.pa*||"), "*.pa*\0*.pa*\0\0"s);
    EXPECT_EQ(FileDialogFilter("INI File (*.ini)|*.ini|All Files (*.*)|*.*||"),
              "INI File (*.ini)\0*.ini\0All Files (*.*)\0*.*\0\0"s);
    EXPECT_EQ(FileDialogFilter("*|*||"), "*\0*\0\0"s) << "a list entry without an extension";
    EXPECT_EQ(FileDialogFilter(""), "\0"s);
}

TEST(FileDialog, FlagsOfExistingAndNewFiles)
{
    const struct {
        bool bMustExist;
        DWORD required, refused;
    } cases[] = {
        {true, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR, OFN_CREATEPROMPT},
        {false, OFN_CREATEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR, OFN_FILEMUSTEXIST},
    };
    for (const auto& c : cases) {
        CFileDialogRequest request;
        request.title = "Pack Output file";
        request.initialFolder = "C:\\orders";
        request.defaultExtension = "ini";
        request.bMustExist = c.bMustExist;
        request.filter = "*.pa*|*.pa*||";
        CFileDialogTexts texts;
        const OPENFILENAMEW ofn = MakeOpenFileName(request, texts, nullptr);
        EXPECT_EQ(ofn.Flags & c.required, c.required) << c.bMustExist;
        EXPECT_EQ(ofn.Flags & c.refused, 0u) << c.bMustExist;
        EXPECT_EQ(ofn.Flags & OFN_ALLOWMULTISELECT, 0u);
        EXPECT_STREQ(ofn.lpstrTitle, L"Pack Output file");
        EXPECT_STREQ(ofn.lpstrInitialDir, L"C:\\orders");
        EXPECT_STREQ(ofn.lpstrDefExt, L"ini");
        using namespace std::string_literals;
        EXPECT_EQ(texts.filter, L"*.pa*\0*.pa*\0\0"s) << "FileDialogFilter's pairs, every zero kept";
        EXPECT_EQ(ofn.lpstrFilter, texts.filter.c_str());
        EXPECT_EQ(ofn.lpstrFile, texts.path.data());
        EXPECT_GE(ofn.nMaxFile, 2048u) << "room for the longest path an edit takes";
        EXPECT_EQ(ofn.nFilterIndex, 1u);
    }
}

// Walks the raw bytes in the order in which Windows reads a dialog template. The pointer moves
// through fields of varying length, so every step relies on the one before it having stopped at
// the right word.
TEST(DialogTemplateBytes, HeaderAsTheTableGivesIt)
{
    for (const DialogTemplate& dialog : DialogTemplates()) {
        const std::vector<DWORD> bytes = BuildDialogTemplate(dialog, 128);
        // The vector holds DWORDs because a template must start on a four-byte boundary.
        // DLGTEMPLATE is packed to 18 bytes, so the word right after it is the menu field.
        const auto* header = reinterpret_cast<const DLGTEMPLATE*>(bytes.data());
        EXPECT_EQ(header->style & DS_SETFONT, static_cast<DWORD>(DS_SETFONT)) << dialog.caption;
        EXPECT_EQ((header->style & DS_CENTER) != 0, dialog.bCentred) << dialog.caption;
        EXPECT_EQ(header->cdit, dialog.controls.size()) << dialog.caption;
        EXPECT_EQ(header->cx, dialog.width) << dialog.caption;
        EXPECT_EQ(header->cy, dialog.height) << dialog.caption;
        // After the header: no menu, the standard class, the caption, the
        // point size and the face name.
        const auto* words = reinterpret_cast<const WORD*>(header + 1);
        EXPECT_EQ(words[0], 0);
        EXPECT_EQ(words[1], 0);
        words += 2;
        std::string caption;
        // The strings are stored as 16-bit characters ending in a zero word. Keeping the low byte
        // is enough for plain ASCII text.
        for (; *words; ++words)
            caption += static_cast<char>(*words);
        EXPECT_EQ(caption, dialog.caption);
        // Steps over the caption's closing zero to the point size, which is present because
        // DS_SETFONT is set.
        ++words;
        EXPECT_EQ(*words++, 8) << "8 points";
        std::string face;
        for (; *words; ++words)
            face += static_cast<char>(*words);
        EXPECT_EQ(face, "Courier New");
    }
}

TEST(ProgramInfo, HelpOfTheWindowsProgramDescribesItsWindow)
{
    const std::string help = RavelistUsage();
    EXPECT_EQ(help, RavelistUsage(platform::PathStyle::Windows)) << "this build is the Windows one";
    // The phrases must match to the letter, line breaks included: the first one spans two lines,
    // so wrapping the help text differently fails here.
    for (const char* words : {"Tool (Pack, Unpack, Device INI Select,\nPassword)", "ravelist.exe is a windowed program",
                              "started from a console, a batch run prints its report there",
                              "ravelist.ini beside ravelist.exe"})
        EXPECT_NE(help.find(words), std::string::npos) << words;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for a prefix.
    EXPECT_EQ(help.rfind("Usage: ravelist [-p | -u]", 0), 0u);
    // The other hosts' text has no such paragraph.
    EXPECT_EQ(RavelistUsage(platform::PathStyle::Posix).find("ravelist.exe"), std::string::npos);
}

TEST(DialogTemplateBytes, ListsScrollAsTheirKindsNeed)
{
    const ControlTemplate files{ControlKind::FileList, 1008, "files", "", 14, 17, 216, 92, STYLE_TAB_STOP};
    const ControlTemplate messages{ControlKind::MessageList, 1007, "messages", "", 14, 164, 216, 72, STYLE_NONE};
    // LBS_DISABLENOSCROLL keeps the vertical bar visible but disabled while the entries fit,
    // instead of hiding it.
    const DWORD both = WS_VSCROLL | WS_HSCROLL | LBS_DISABLENOSCROLL;
    EXPECT_EQ(ControlClass(files).style & (both | LBS_NOTIFY | WS_TABSTOP), both | LBS_NOTIFY | WS_TABSTOP);
    // The mask is wider than the expected value on purpose: it also proves that the message list
    // has no vertical bar, no notifications and no tab stop.
    EXPECT_EQ(ControlClass(messages).style & (both | LBS_NOTIFY | WS_TABSTOP), static_cast<DWORD>(WS_HSCROLL));
    EXPECT_EQ(ControlClass(files).atom, ControlClass(messages).atom);
}

} // namespace
