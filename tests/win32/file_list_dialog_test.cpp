// The Pack and Unpack dialogs of the main window driven as a user drives
// them: the packed file is the one a batch run writes, the Ref buttons ask
// for the files the rules name, and a dialog taller than its window
// scrolls to its bottom.

#include "win32_test_support.h"

#include "gui/win32/file_list_dialog.h"
#include "gui/win32/main_frame.h"
#include "gui/win32/resource_ids.h"

#include <algorithm>

namespace win32_test {
namespace {

// Runs the dialogs on a real main frame with a loaded golden order, while m_prompts stands in for
// the message boxes and the file dialogs. A test scripts the answers first, then sends a menu
// command through InDialog; the steps work the controls while the dialog is up. What the frame
// asked for or reported is read from m_prompts afterwards. Each list of steps has to end with a
// click on IDC_CANCEL, since the modal dialog would otherwise stay open.
class FileListDialogTest : public OrderFixture {
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        ASSERT_TRUE(frame.Create());
        ASSERT_TRUE(LoadOrder(In("device.ini")));
        // LoadOrder changes the core's globals and knows nothing of the frame, so the frame is
        // told to look at them again.
        frame.RefreshCommands();
    }

    // The dialog of a command, with its steps; the last one closes it.
    void InDialog(int command, const std::vector<ModalStep>& steps)
    {
        // A send, not a post: it returns only when the command's handler does, so the checks after
        // InDialog see the finished state.
        InModal([&] { ::SendMessageA(frame.Handle(), WM_COMMAND, static_cast<WPARAM>(command), 0); }, steps);
    }

    // The frame is given m_prompts once, here, so tests must change that same object, even when
    // they assign a new ScriptedPrompts to it.
    CMainFrame frame{::GetModuleHandleA(nullptr), m_prompts};
};

TEST_F(FileListDialogTest, PackWritesWhatABatchPackWrites)
{
    InDialog(ID_TOOL_PACK, {[&](HWND dialog) {
                 EXPECT_EQ(ListItems(dialog, IDC_PACK_INPUTS),
                           (std::vector<std::string>{In("rom.s"), In("rom.hex"), In("option.fdc"), In("segment.sdc")}));
                 EXPECT_EQ(Text(dialog, IDC_PACK_OUTPUT), In("ORD7X1.pa0"));
                 Click(dialog, IDC_PACK_RUN);
                 EXPECT_EQ(ListItems(dialog, IDC_PACK_MESSAGES), std::vector<std::string>{"Pack completed!"});
                 Click(dialog, IDC_CANCEL);
             }});
    EXPECT_TRUE(m_prompts.messages.empty());
    // Busy is switched on once and off once; a run that ended without switching it off would leave
    // a lone true.
    EXPECT_EQ(m_prompts.busy, (std::vector<bool>{true, false}));
    // Kept in memory because the file is deleted below: with the dialog's file still there, a
    // batch run that wrote nothing would compare equal.
    const std::string fromTheDialog = ReadFileBytes(In("ORD7X1.pa0"));
    EXPECT_EQ(fromTheDialog, GoldenPackedWithoutPassword());

    // The same order packed by the batch run.
    ::DeleteFileA(In("ORD7X1.pa0").c_str());
    ASSERT_TRUE(LoadOrder(In("device.ini")));
    ASSERT_EQ(BatchPack(), "");
    EXPECT_EQ(ReadFileBytes(In("ORD7X1.pa0")), fromTheDialog);
}

TEST_F(FileListDialogTest, InputRefKeepsTheExtensionAndWidensTheList)
{
    WriteFileBytes(In("ROM.HEX"), GoldenFile("rom.hex"));
    const std::string longName = In("a-much-longer-name-of-the-same-rom-image-file.HEX");
    WriteFileBytes(longName, GoldenFile("rom.hex"));
    // Entry 1 is rom.hex. The first answer ends in .S and is refused with a message, which brings
    // the file dialog up again; the second ends in .HEX and is taken, so the case of the extension
    // does not matter.
    m_prompts.answers = {In("ROM.S"), longName};
    InDialog(ID_TOOL_PACK, {[&](HWND dialog) {
                 const HWND files = ::GetDlgItem(dialog, IDC_PACK_INPUTS);
                 const LRESULT before = ::SendMessageA(files, LB_GETHORIZONTALEXTENT, 0, 0);
                 // A list box does not work out its horizontal extent from its entries, so the
                 // dialog has to set it. At least this width is needed, because segment.sdc is the
                 // longest name in the shared folder.
                 EXPECT_GE(before, ListTextWidth(files, In("segment.sdc"))) << "the widest entry in reach";
                 SelectItem(dialog, IDC_PACK_INPUTS, 1);
                 Click(dialog, IDC_PACK_INPUT_REF);
                 EXPECT_EQ(ListItems(dialog, IDC_PACK_INPUTS).at(1), longName);
                 EXPECT_EQ(::SendMessageA(files, LB_GETCURSEL, 0, 0), 1) << "the entry stays selected";
                 EXPECT_EQ(::SendMessageA(files, LB_GETHORIZONTALEXTENT, 0, 0), ListTextWidth(files, longName));
                 // Shows that the extent really had to grow, so the equality above cannot hold by
                 // the old width.
                 EXPECT_GT(ListTextWidth(files, longName), before);
                 Click(dialog, IDC_CANCEL);
             }});
    EXPECT_EQ(m_prompts.messages, std::vector<std::string>{"File name error : " + In("ROM.S")});
    // An ASSERT, because the lines below index requests[0].
    ASSERT_EQ(m_prompts.requests.size(), 2u) << "the file dialog again after the wrong extension";
    EXPECT_EQ(m_prompts.requests[0].title, "Pack Input Files");
    EXPECT_EQ(m_prompts.requests[0].filter, "*.hex|*.hex||");
    EXPECT_TRUE(m_prompts.requests[0].bMustExist);
}

TEST_F(FileListDialogTest, TheRefButtonsAskForWhatEachNeeds)
{
    const struct {
        int command, button;
        const char* title;
        const char* filter;
        bool bMustExist;
    } cases[] = {
        {ID_TOOL_PACK, IDC_PACK_OUTPUT_REF, "Pack Output file", "*.pa*|*.pa*||", false},
        {ID_TOOL_UNPACK, IDC_UNPACK_PACKED_REF, "Packed Input File", "*.pa*|*.pa*||", true},
        {ID_TOOL_UNPACK, IDC_UNPACK_OUTPUT_REF, "UnPack Output Files", "*.s|*.s||", false},
    };
    for (const auto& c : cases) {
        // Starts each case with empty records, so that the count of one request below belongs to
        // this button alone.
        m_prompts = ScriptedPrompts();
        // Neither file is created by this test, yet the choice is expected in the control:
        // bMustExist is checked as a value handed to the prompt, not enforced here.
        const std::string chosen = c.button == IDC_UNPACK_OUTPUT_REF ? Out("new.s") : In("new.pa3");
        m_prompts.answers = {chosen};
        const int edit = c.command == ID_TOOL_PACK ? IDC_PACK_OUTPUT : IDC_UNPACK_PACKED;
        InDialog(c.command, {[&](HWND dialog) {
                     SelectItem(dialog, IDC_UNPACK_OUTPUTS, 0);
                     Click(dialog, c.button);
                     if (c.button == IDC_UNPACK_OUTPUT_REF)
                         EXPECT_EQ(ListItems(dialog, IDC_UNPACK_OUTPUTS).at(0), chosen);
                     else
                         EXPECT_EQ(Text(dialog, edit), chosen);
                     Click(dialog, IDC_CANCEL);
                 }});
        ASSERT_EQ(m_prompts.requests.size(), 1u) << c.title;
        EXPECT_EQ(m_prompts.requests[0].title, c.title);
        EXPECT_EQ(m_prompts.requests[0].filter, c.filter) << c.title;
        EXPECT_EQ(m_prompts.requests[0].bMustExist, c.bMustExist) << c.title;
    }
}

TEST_F(FileListDialogTest, UnpackReproducesTheFilesAndProposesThePackedFileAgain)
{
    // Unpacking needs a packed file, so one is made first from the same order.
    InDialog(ID_TOOL_PACK, {[&](HWND dialog) {
                 Click(dialog, IDC_PACK_RUN);
                 Click(dialog, IDC_CANCEL);
             }});
    // The second showing opens after an unpack has run, so it would reveal a first run that
    // changed the proposed name or kept the next one from completing.
    for (int showing = 0; showing < 2; ++showing)
        InDialog(ID_TOOL_UNPACK, {[&](HWND dialog) {
                     EXPECT_EQ(Text(dialog, IDC_UNPACK_PACKED), In("ORD7X1.pa0"));
                     Click(dialog, IDC_UNPACK_RUN);
                     EXPECT_EQ(ListItems(dialog, IDC_UNPACK_MESSAGES), std::vector<std::string>{"Unpack completed!"});
                     Click(dialog, IDC_CANCEL);
                 }});
    // Six files come out although the Pack list shows four entries: notes.usa and empty.bin are
    // written by the unpack without being entries of that list.
    for (const char* name : {"rom.s", "rom.hex", "option.fdc", "segment.sdc", "notes.usa", "empty.bin"})
        EXPECT_EQ(ReadFileBytes(Out(name)), GoldenFile(std::string("unpacked\\") + name)) << name;
    EXPECT_TRUE(m_prompts.messages.empty());
}

TEST_F(FileListDialogTest, AReportGoesIntoTheBoxAndTheList)
{
    InDialog(ID_TOOL_PACK, {[&](HWND dialog) {
                 // The bare name, without its folder, is what gets refused; the proposal was the
                 // full path.
                 SetText(dialog, IDC_PACK_OUTPUT, "ORD7X1.pa0");
                 Click(dialog, IDC_PACK_RUN);
                 EXPECT_EQ(ListItems(dialog, IDC_PACK_MESSAGES),
                           std::vector<std::string>{"File name error : ORD7X1.pa0"});
                 // The extent reaches the whole text.
                 const HWND messages = ::GetDlgItem(dialog, IDC_PACK_MESSAGES);
                 EXPECT_EQ(::SendMessageA(messages, LB_GETHORIZONTALEXTENT, 0, 0),
                           ListTextWidth(messages, "File name error : ORD7X1.pa0"));
                 Click(dialog, IDC_CANCEL);
             }});
    EXPECT_EQ(m_prompts.messages, std::vector<std::string>{"File name error : ORD7X1.pa0"});
    EXPECT_FALSE(FileExists(In("ORD7X1.pa0")));
}

TEST_F(FileListDialogTest, ATallDialogScrollsToItsBottom)
{
    InDialog(ID_TOOL_PACK, {[&](HWND dialog) {
                 // The form's size in dialog units; MapDialogRect turns it into pixels by this
                 // dialog's font, so the numbers below hold for any font size.
                 RECT form{0, 0, 283, 264};
                 ::MapDialogRect(dialog, &form);
                 const HWND run = ::GetDlgItem(dialog, IDC_PACK_RUN);
                 // Taken before any scrolling, as the reference for every later position.
                 const RECT at = ControlRect(dialog, run);
                 EXPECT_EQ(::GetWindowLongA(dialog, GWL_STYLE) & WS_VSCROLL, 0) << "it fits: no scroll bar";
                 // As on a screen lower than the dialog.
                 RECT window;
                 ::GetWindowRect(dialog, &window);
                 ::SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left, 240, SWP_NOZORDER | SWP_NOMOVE);
                 EXPECT_NE(::GetWindowLongA(dialog, GWL_STYLE) & WS_VSCROLL, 0);
                 // Measured only after the resize. The 240 pixels are the height of the whole
                 // window, so the client area is lower still, and the difference to the form is
                 // what scrolling must reach.
                 RECT client;
                 ::GetClientRect(dialog, &client);
                 const int hidden = form.bottom - client.bottom;
                 ASSERT_GT(hidden, 0);
                 ::SendMessageA(dialog, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 100), 0);
                 // Positions run as percentages of the hidden part. With 200 pixels hidden,
                 // position 100 moves the button up by 200; the line up then leads to 99, a shift
                 // of 198, with one pixel allowed for rounding.
                 EXPECT_EQ(ControlRect(dialog, run).top, at.top - hidden) << "the bottom of the form in view";
                 EXPECT_LE(ControlRect(dialog, run).bottom, client.bottom);
                 ::SendMessageA(dialog, WM_VSCROLL, SB_LINEUP, 0);
                 // One step back: a hundredth of the hidden part.
                 EXPECT_NEAR(ControlRect(dialog, run).top, at.top - hidden * 0.99, 1.0);
                 // Back to its own size: no scroll bar, the form at its place.
                 ::SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left, window.bottom - window.top,
                                SWP_NOZORDER | SWP_NOMOVE);
                 EXPECT_EQ(::GetWindowLongA(dialog, GWL_STYLE) & WS_VSCROLL, 0);
                 // The form stood at position 99 before the window grew, so growing has to undo
                 // the scrolling as well as remove the bar.
                 EXPECT_EQ(ControlRect(dialog, run).top, at.top);
                 Click(dialog, IDC_CANCEL);
             }});
}

} // namespace
} // namespace win32_test
