// The five dialogs as the dialog manager builds them from the table: every
// control of its class and rectangle, the font, the focus and the Tab
// order from the first showing, Enter only on the buttons that take it,
// and message lists that take neither clicks nor keys.

#include "win32_test_support.h"

#include "app/dialog_templates.h"
#include "gui/win32/about_dialog.h"
#include "gui/win32/file_list_dialog.h"
#include "gui/win32/ini_select_dialog.h"
#include "gui/win32/password_dialog.h"
#include "gui/win32/win32_text.h"

#include <memory>

namespace win32_test {
namespace {

// A dialog of each template, shown without an owner, and how to close it.
struct COpenable {
    // Owns the dialog object. It has to outlive the InModal call that runs its DoModal, so the
    // tests keep the COpenable in a local for the whole pass of their loop.
    std::unique_ptr<CTemplateDialog> dialog;
    // The button whose click ends the modal showing. It differs by dialog: About closes by its OK
    // button, the Password dialog by a cancel id of its own, the others by IDC_CANCEL.
    int closeId;
};

// The caller owns the new dialog, which is not shown until its DoModal runs. An id without a case
// of its own gets the Password dialog, so a template added to the table needs a case here too, or
// its rows are compared with the wrong window.
COpenable MakeDialog(int templateId, IUserPrompts& prompts)
{
    switch (templateId) {
    case IDD_ABOUT:
        return {std::make_unique<CAboutDlg>(), IDC_OK};
    case IDD_PACK:
        return {std::make_unique<CFileListDialog>(CFileListDialog::Kind::Pack, prompts, nullptr), IDC_CANCEL};
    case IDD_UNPACK:
        return {std::make_unique<CFileListDialog>(CFileListDialog::Kind::Unpack, prompts, nullptr), IDC_CANCEL};
    case IDD_INI_SELECT:
        return {std::make_unique<CIniSelectDlg>(prompts), IDC_CANCEL};
    default:
        return {std::make_unique<CPasswordDlg>(prompts), IDC_PASSWORD_CANCEL};
    }
}

// The class name of the window of each kind of control.
const char* ClassOf(ControlKind kind)
{
    // Windows has no class of its own for a group box or an icon: they are a Button and a Static
    // with a certain style. The class name therefore cannot tell a group box from a push button;
    // the style rules below do that.
    switch (kind) {
    case ControlKind::GroupBox:
    case ControlKind::Button:
        return "Button";
    case ControlKind::Static:
    case ControlKind::Icon:
        return "Static";
    case ControlKind::Edit:
        return "Edit";
    case ControlKind::FileList:
    case ControlKind::MessageList:
        return "ListBox";
    }
    // Reached by a kind without a case. No window class has an empty name, so the class comparison
    // then fails instead of passing unnoticed.
    return "";
}

// The style bits each kind must have, and those it must not.
struct CStyleRule {
    ControlKind kind;
    // Bits that must all be set; 0 asks for nothing.
    DWORD required;
    // Bits of which none may be set.
    DWORD refused;
};
// Looked up by kind; a kind without a row here gets no style check. In the Button row
// BS_PUSHBUTTON is 0, so the refused mask is just BS_DEFPUSHBUTTON, which is 1: a template with a
// default button would let Enter in an edit or a list press it.
constexpr CStyleRule kStyleRules[] = {
    {ControlKind::GroupBox, BS_GROUPBOX, WS_TABSTOP},
    {ControlKind::Static, 0, WS_TABSTOP},
    {ControlKind::Icon, SS_ICON, WS_TABSTOP},
    {ControlKind::Edit, ES_AUTOHSCROLL | WS_TABSTOP, ES_MULTILINE},
    {ControlKind::Button, WS_TABSTOP, BS_DEFPUSHBUTTON & ~BS_PUSHBUTTON},
    {ControlKind::FileList,
     LBS_NOTIFY | WS_VSCROLL | WS_HSCROLL | LBS_DISABLENOSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT, LBS_SORT},
    // (Its horizontal scroll bar shows only when its extent needs it.)
    {ControlKind::MessageList, LBS_NOINTEGRALHEIGHT, WS_TABSTOP | LBS_SORT | LBS_NOTIFY},
};

// Edits and lists have a border: the dialog manager draws a template's
// border as a sunken edge.
bool HasBorder(HWND control)
{
    // Either bit counts, so the answer is the same whether the border stayed a plain line or was
    // turned into the sunken edge.
    return (::GetWindowLongA(control, GWL_STYLE) & WS_BORDER) != 0
           || (::GetWindowLongA(control, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
}

// The Pack dialog, whose run reports into its own list.
class CPackWithReports {
public:
    explicit CPackWithReports(IUserPrompts& prompts) : dialog(CFileListDialog::Kind::Pack, prompts, nullptr) {}
    CFileListDialog dialog;
};

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class DialogLayoutTest : public OrderFixture {};

// Shows each dialog and walks two sequences side by side, the rows of its table and the child
// windows, so that a row is matched with its window by position and not by id.
TEST_F(DialogLayoutTest, EveryControlWhereTheTableHasIt)
{
    for (const DialogTemplate& table : DialogTemplates()) {
        COpenable openable = MakeDialog(table.id, m_prompts);
        InModal([&] { openable.dialog->DoModal(nullptr); },
                {[&](HWND dialog) {
                     char caption[64] = {};
                     ::GetWindowTextA(dialog, caption, sizeof caption);
                     EXPECT_STREQ(caption, table.caption);
                     // The client area is the dialog's size in its units.
                     RECT size{0, 0, table.width, table.height};
                     ::MapDialogRect(dialog, &size);
                     RECT client;
                     ::GetClientRect(dialog, &client);
                     // A client rectangle starts at 0, 0, so its right and bottom are the width
                     // and height, comparable with the mapped size as they stand.
                     EXPECT_EQ(client.right, size.right) << table.caption;
                     EXPECT_EQ(client.bottom, size.bottom) << table.caption;
                     // The font: Courier New of 8 points, at 96 pixels an inch 11
                     // pixels high.
                     LOGFONTA font{};
                     ::GetObjectA(reinterpret_cast<HFONT>(::SendMessageA(dialog, WM_GETFONT, 0, 0)), sizeof font,
                                  &font);
                     EXPECT_STREQ(font.lfFaceName, "Courier New") << table.caption;
                     // A negative lfHeight gives the height of the characters without the internal
                     // leading. 8 points at 96 pixels an inch are 8 * 96 / 72 = 10.67, which
                     // MulDiv rounds to 11, so -11 is expected; at 120 it is 13.33, so -13.
                     EXPECT_EQ(font.lfHeight, -::MulDiv(8, ::GetDeviceCaps(::GetDC(dialog), LOGPIXELSY), 72));
                     // The children in creation order are the table's controls.
                     HWND child = ::GetWindow(dialog, GW_CHILD);
                     for (const ControlTemplate& control : table.controls) {
                         ASSERT_NE(child, nullptr) << table.caption << ": fewer controls than the table";
                         char className[32] = {};
                         ::GetClassNameA(child, className, sizeof className);
                         EXPECT_STREQ(className, ClassOf(control.kind)) << table.caption << " " << control.text;
                         // Controls that share IDC_NONE cannot be told apart by id; their place in
                         // the order, class and rectangle identify them.
                         if (control.id != IDC_NONE) {
                             EXPECT_EQ(::GetDlgCtrlID(child), control.id);
                         }
                         // The window text of an edit is its content, which is not a label from
                         // the table, and an icon control shows an image in place of its text.
                         if (control.kind != ControlKind::Icon && control.kind != ControlKind::Edit) {
                             EXPECT_EQ(WindowText(child), control.text);
                         }
                         // The right and bottom members carry a width and a height here, not
                         // edges. MapDialogRect scales each member by itself, so they come back as
                         // a size in pixels. Mapping edges instead could be a pixel off: with a
                         // base width of 7, x 3 and width 3 each give 21 / 4, rounded to 5,
                         // together 10, while an edge at 6 gives 10.5, rounded to 11.
                         RECT expected{control.x, control.y, control.width, control.height};
                         ::MapDialogRect(dialog, &expected);
                         const RECT actual = ControlRect(dialog, child);
                         EXPECT_EQ(actual.left, expected.left) << table.caption << " " << control.name;
                         EXPECT_EQ(actual.top, expected.top) << table.caption << " " << control.name;
                         EXPECT_EQ(actual.right - actual.left, expected.right) << table.caption << " " << control.name;
                         EXPECT_EQ(actual.bottom - actual.top, expected.bottom) << table.caption << " " << control.name;
                         const DWORD style = static_cast<DWORD>(::GetWindowLongA(child, GWL_STYLE));
                         for (const CStyleRule& rule : kStyleRules)
                             if (rule.kind == control.kind) {
                                 // Compared with the whole mask, not with zero: the button types
                                 // are numbers in the low bits, BS_GROUPBOX being 7, so a default
                                 // push button, 1, would pass a mere test for a common bit.
                                 EXPECT_EQ(style & rule.required, rule.required) << table.caption << " " << control.name;
                                 EXPECT_EQ(style & rule.refused, 0u) << table.caption << " " << control.name;
                             }
                         const bool bBordered = control.kind == ControlKind::Edit
                                                || control.kind == ControlKind::FileList
                                                || control.kind == ControlKind::MessageList;
                         EXPECT_EQ(HasBorder(child), bBordered) << table.caption << " " << control.name;
                         // The kind is part of the test because the low style bits mean something
                         // else in each window class: the bit of ES_PASSWORD, 0x20, is BS_LEFTTEXT
                         // on a button.
                         EXPECT_EQ((style & ES_PASSWORD) != 0 && control.kind == ControlKind::Edit,
                                   control.Has(STYLE_MASKED))
                             << control.name;
                         // WS_GROUP bounds the controls that the arrow keys move among, so a
                         // missing or stray one changes the keyboard's behaviour with nothing to
                         // see on the screen.
                         EXPECT_EQ((style & WS_GROUP) != 0, control.Has(STYLE_GROUP)) << control.name;
                         // A limit of 0 in the table means that it states none, and the control's
                         // own default is left unchecked.
                         if (control.maxChars) {
                             EXPECT_EQ(::SendMessageA(child, EM_GETLIMITTEXT, 0, 0),
                                       static_cast<LRESULT>(control.maxChars));
                         }
                         child = ::GetWindow(child, GW_HWNDNEXT);
                     }
                     // The loop has stepped past one window for each row, so a window left over
                     // here is one that the table does not have.
                     EXPECT_EQ(child, nullptr) << table.caption << ": more controls than the table";
                     Click(dialog, openable.closeId);
                 }});
    }
}

// Derives the expected order from the table's Tab stops, then checks one focus per step. With
// three stops the checks are 0, then 1, 2 and 0 again, the remainder bringing the last one back to
// the start.
TEST_F(DialogLayoutTest, FocusStartsOnTheFirstTabStopAndTabFollowsTheTable)
{
    ASSERT_TRUE(LoadOrder(In("device.ini")));
    for (const DialogTemplate& table : DialogTemplates()) {
        std::vector<int> order;
        for (const ControlTemplate& control : table.controls)
            if (control.Has(STYLE_TAB_STOP))
                order.push_back(control.id);
        // The steps below take the first entry and a remainder by the size, so an empty order must
        // stop the test here.
        ASSERT_FALSE(order.empty());
        COpenable openable = MakeDialog(table.id, m_prompts);
        std::vector<ModalStep> steps;
        // The key is posted, so the dialog handles it after this step has returned; its effect is
        // for the next step to check.
        steps.push_back([&, first = order[0]](HWND dialog) {
            EXPECT_EQ(FocusId(dialog), first) << table.caption << ": the focus when it opens";
            PostKey(VK_TAB);
        });
        // Around the whole order and back to the first.
        for (std::size_t i = 1; i <= order.size(); ++i)
            steps.push_back([&, expected = order[i % order.size()]](HWND dialog) {
                EXPECT_EQ(FocusId(dialog), expected) << table.caption << " after " << i << " Tab";
                PostKey(VK_TAB);
            });
        // The last check has posted one Tab more. It does no harm, as this step does not look at
        // the focus.
        steps.push_back([&](HWND dialog) { Click(dialog, openable.closeId); });
        InModal([&] { openable.dialog->DoModal(nullptr); }, steps);
    }
    EXPECT_TRUE(m_prompts.messages.empty());
}

// Enter on each control of the Pack dialog: only the buttons do what they
// do when clicked.
TEST_F(DialogLayoutTest, EnterOnlyOnTheButtonsThatTakeIt)
{
    ASSERT_TRUE(LoadOrder(In("device.ini")));
    CPackWithReports reporting(m_prompts);
    CFileListDialog& pack = reporting.dialog;
    const struct {
        int focus;
        std::size_t requests; // file dialogs asked for after it
        std::vector<std::string> messages;
        // Whether the dialog is still up after the key; where it is not, the second step is
        // dropped.
        bool bOpen;
    } cases[] = {
        {IDC_PACK_INPUTS, 0, {}, true},
        {IDC_PACK_OUTPUT, 0, {}, true},
        {IDC_PACK_INPUT_REF, 1, {}, true},
        {IDC_PACK_OUTPUT_REF, 1, {}, true},
        {IDC_PACK_RUN, 0, {"Pack completed!"}, true},
        {IDC_CANCEL, 0, {}, false},
    };
    for (const auto& c : cases) {
        // Emptied in place, since the dialog was constructed with this very object. Without it the
        // requests would add up over the cases, and the second Ref button would find 2 instead of
        // 1.
        m_prompts = ScriptedPrompts();
        // Stays true unless the second step runs, which needs a dialog that is still open.
        bool bClosed = true;
        std::vector<ModalStep> steps = {
            [&](HWND dialog) {
                // The same line is selected in each case, so the cases differ in the focus alone.
                // WM_NEXTDLGCTL with a handle moves the focus as Tab would, the dialog manager's
                // default button included, which a bare SetFocus leaves behind.
                SelectItem(dialog, IDC_PACK_INPUTS, 0);
                ::SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(dialog, c.focus)), TRUE);
                PostKey(VK_RETURN);
            },
            [&](HWND dialog) {
                bClosed = false;
                EXPECT_EQ(m_prompts.requests.size(), c.requests) << c.focus;
                EXPECT_EQ(ListItems(dialog, IDC_PACK_MESSAGES), c.messages) << c.focus;
                Click(dialog, IDC_CANCEL);
            }};
        // Enter on Cancel ends the dialog in the first step, and no window would be left for the
        // second.
        if (!c.bOpen)
            steps.pop_back();
        InModal([&] { pack.DoModal(nullptr); }, steps);
        EXPECT_EQ(!bClosed, c.bOpen) << c.focus;
        EXPECT_TRUE(m_prompts.messages.empty()) << c.focus;
    }
}

TEST_F(DialogLayoutTest, EnterInTheOtherDialogsEdits)
{
    // The Unpack dialog's edit and list, the INI selection's edit with a
    // loadable file in it, the Password dialog anywhere: nothing happens.
    ASSERT_TRUE(LoadOrder(In("device.ini")));
    CFileListDialog unpack(CFileListDialog::Kind::Unpack, m_prompts, nullptr);
    for (int focus : {IDC_UNPACK_PACKED, IDC_UNPACK_OUTPUTS})
        InModal([&] { unpack.DoModal(nullptr); },
                {[&](HWND dialog) {
                     ::SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(dialog, focus)), TRUE);
                     PostKey(VK_RETURN);
                 },
                 [&](HWND dialog) {
                     // A run leaves at least a line in this list, so an empty one shows that the
                     // key started none.
                     EXPECT_TRUE(ListItems(dialog, IDC_UNPACK_MESSAGES).empty()) << "nothing ran";
                     Click(dialog, IDC_CANCEL);
                 }});
    // Drops the order loaded above. Otherwise the model name would be there already, and the empty
    // name expected below could not show that Enter loaded nothing.
    ResetRunState();
    CIniSelectDlg select(m_prompts);
    InModal([&] { select.DoModal(nullptr); },
            {[&](HWND dialog) {
                 SetText(dialog, IDC_INI_EDIT, In("device.ini"));
                 PostKey(VK_RETURN);
             },
             [&](HWND dialog) {
                 EXPECT_TRUE(IsOpen(dialog));
                 EXPECT_EQ(ModelName(), "") << "nothing loaded";
                 ::SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(dialog, IDC_OK)), TRUE);
                 PostKey(VK_RETURN); // on OK: it loads and closes
             }});
    // The same file loads once Enter falls on OK, so the empty name before was due to the key
    // being ignored and not to a file that cannot be loaded.
    EXPECT_EQ(ModelName(), "KORVEL 42A");
    EXPECT_TRUE(m_prompts.messages.empty());
}

TEST_F(DialogLayoutTest, MessageListTakesNeitherClicksNorKeys)
{
    ASSERT_TRUE(LoadOrder(In("device.ini")));
    CPackWithReports reporting(m_prompts);
    InModal([&] { reporting.dialog.DoModal(nullptr); },
            {[&](HWND dialog) {
                 // The run puts one line into the list, giving the clicks something to select; in
                 // an empty list they would prove nothing.
                 Click(dialog, IDC_PACK_RUN);
                 const HWND messages = ::GetDlgItem(dialog, IDC_PACK_MESSAGES);
                 ASSERT_EQ(ListItems(dialog, IDC_PACK_MESSAGES).size(), 1u);
                 // A click on its first line, a double click and a key.
                 ::PostMessageA(messages, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
                 ::PostMessageA(messages, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
                 ::PostMessageA(messages, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
                 ::PostMessageA(messages, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
                 ::PostMessageA(messages, WM_KEYDOWN, VK_DOWN, 1);
             },
             [&](HWND dialog) {
                 // A step later, as the mouse and key messages were posted and are handled between
                 // the two steps.
                 const HWND messages = ::GetDlgItem(dialog, IDC_PACK_MESSAGES);
                 // LB_ERR is the answer of a single-selection list without a selection.
                 EXPECT_EQ(::SendMessageA(messages, LB_GETCURSEL, 0, 0), LB_ERR) << "nothing selected";
                 EXPECT_NE(::GetFocus(), messages) << "never focused";
                 // The same click on the file list selects there: the click
                 // itself arrives.
                 const HWND files = ::GetDlgItem(dialog, IDC_PACK_INPUTS);
                 ::PostMessageA(files, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
                 ::PostMessageA(files, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
             },
             [&](HWND dialog) {
                 // The point 5, 5 counts in pixels from the list's own corner and lies within the
                 // first line, hence index 0.
                 EXPECT_EQ(::SendMessageA(::GetDlgItem(dialog, IDC_PACK_INPUTS), LB_GETCURSEL, 0, 0), 0);
                 Click(dialog, IDC_CANCEL);
             }});
}

} // namespace
} // namespace win32_test
