// The Password and the Device INI selection dialogs.

#include "win32_test_support.h"

#include "app/dialog_rules.h"
#include "gui/win32/ini_select_dialog.h"
#include "gui/win32/password_dialog.h"
#include "gui/win32/win32_text.h"

namespace win32_test {
namespace {

class PasswordDialogTest : public OrderFixture {
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        ASSERT_TRUE(LoadOrder(In("device.ini")));
        WriteFileBytes(In("device.properties"), "usersecurity.version=M03\nusersecurity.length_min=4\n"
                                                "usersecurity.length_max=8\n");
        PasswordLengths lengths;
        ASSERT_EQ(PreparePasswordDialog(m_prompts, lengths), 1);
        dialog.SetLengths(lengths);
    }

    // The characters are posted, not sent: they wait in the queue until the dialog's message loop
    // runs. A test must therefore check the result in a later step, never in the one that typed.
    // The cast keeps characters above 127 from turning into negative values.
    void Type(HWND dialog, const std::string& text)
    {
        const HWND edit = ::GetDlgItem(dialog, IDC_PASSWORD_EDIT);
        for (char c : text)
            ::PostMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
    }

    // EM_GETSEL reports a selection; with nothing selected its start and end are equal, and that
    // is the caret.
    DWORD Caret(HWND dialog)
    {
        DWORD start = 0, end = 0;
        ::SendMessageA(::GetDlgItem(dialog, IDC_PASSWORD_EDIT), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                       reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, end) << "nothing selected";
        return end;
    }

    CPasswordDlg dialog{m_prompts};
};

TEST_F(PasswordDialogTest, FilterKeepsDigitsAndLetters)
{
    InModal([&] { dialog.DoModal(nullptr); },
            {[&](HWND d) {
                 Type(d, "abc_");
             },
             [&](HWND d) {
                 EXPECT_EQ(Text(d, IDC_PASSWORD_EDIT), "abc");
                 EXPECT_EQ(Caret(d), 3u) << "where the underscore was typed";
                 EXPECT_EQ(m_prompts.messages, std::vector<std::string>{"Please input valid character(0-9,a-z,A-Z)."});
                 // A paste with a blank in its middle keeps the part before it.
                 SetText(d, IDC_PASSWORD_EDIT, "");
                 ::SendMessageA(::GetDlgItem(d, IDC_PASSWORD_EDIT), EM_REPLACESEL, TRUE,
                                reinterpret_cast<LPARAM>("ab cd"));
                 EXPECT_EQ(Text(d, IDC_PASSWORD_EDIT), "ab");
                 EXPECT_EQ(Caret(d), 2u);
                 EXPECT_EQ(m_prompts.messages.size(), 2u);
                 Type(d, "9Z");
             },
             [&](HWND d) {
                 EXPECT_EQ(Text(d, IDC_PASSWORD_EDIT), "ab9Z") << "typing goes on after a refusal";
                 EXPECT_EQ(m_prompts.messages.size(), 2u);
                 const auto style = static_cast<DWORD>(::GetWindowLongA(::GetDlgItem(d, IDC_PASSWORD_EDIT), GWL_STYLE));
                 EXPECT_NE(style & ES_PASSWORD, 0u) << "masked";
                 Click(d, IDC_PASSWORD_CANCEL);
             }});
}

// The refused texts have 3 and 9 characters, one outside each end of 4 to 8, and the accepted one
// has exactly 8. An empty edit gets a message of its own instead of the one about the length.
TEST_F(PasswordDialogTest, LengthWithinTheLimitsAndReopening)
{
    InModal([&] { dialog.DoModal(nullptr); },
            {[&](HWND d) {
                 for (const char* text : {"abc", "abcdefghi"}) {
                     SetText(d, IDC_PASSWORD_EDIT, text);
                     Click(d, IDC_PASSWORD_OK);
                     EXPECT_TRUE(IsOpen(d)) << text;
                 }
                 // Both refusals give the same text, so two equal entries are expected, one for
                 // each click.
                 EXPECT_EQ(m_prompts.messages,
                           std::vector<std::string>(2, "Password length is invalid. Valid length is 4 - 8."));
                 SetText(d, IDC_PASSWORD_EDIT, "");
                 Click(d, IDC_PASSWORD_OK);
                 EXPECT_EQ(m_prompts.messages.back(), "Please input a password.");
                 SetText(d, IDC_PASSWORD_EDIT, "abcd1234");
                 Click(d, IDC_PASSWORD_OK);
             }});
    EXPECT_EQ(g_runOptions.m_strSecurityVersion, "M03");
    EXPECT_EQ(g_runOptions.m_strSecurityPassword, "abcd1234");
    EXPECT_EQ(g_runOptions.m_bSecurityPassword, 1);
    // The same dialog object is shown a second time, now with a password in force.
    InModal([&] { dialog.DoModal(nullptr); },
            {[&](HWND d) {
                 EXPECT_EQ(Text(d, IDC_PASSWORD_EDIT), "abcd1234") << "the accepted password again";
                 SetText(d, IDC_PASSWORD_EDIT, "zzzz");
                 Click(d, IDC_PASSWORD_CANCEL);
             }});
    EXPECT_EQ(g_runOptions.m_strSecurityPassword, "abcd1234") << "Cancel keeps the password in force";
}

// Records the keys that reach the password edit.
WNDPROC g_editProc = nullptr;
// Global, because a window procedure is a plain function and cannot capture anything from the
// test.
std::vector<WPARAM> g_keys;
LRESULT CALLBACK RecordKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN || message == WM_KEYUP)
        g_keys.push_back(wParam);
    // Passes each message on to the edit's own procedure; without this the A would never appear in
    // the edit.
    return ::CallWindowProcA(g_editProc, window, message, wParam, lParam);
}

// A missing key proves nothing by itself, as it may just be late. Enter is therefore followed by
// an A through the same system input: once the A is in the edit, Enter has had its turn, and the
// recorded keys must not contain it.
TEST_F(PasswordDialogTest, EnterFromTheKeyboardReachesNoWindow)
{
    EXPECT_FALSE(CPasswordDlg::EnterHookInstalled());
    g_keys.clear();
    int waited = 0;
    // Sends the press and the release together, so that no key stays down after the test.
    auto press = [](WORD key) {
        INPUT input[2] = {};
        input[0].type = input[1].type = INPUT_KEYBOARD;
        input[0].ki.wVk = input[1].ki.wVk = key;
        input[1].ki.dwFlags = KEYEVENTF_KEYUP;
        ::SendInput(2, input, sizeof(INPUT));
    };
    // The steps capture local variables by reference, which works because InModal runs them all
    // before this function returns.
    std::vector<ModalStep> steps = {[&](HWND d) {
        EXPECT_TRUE(CPasswordDlg::EnterHookInstalled());
        const HWND edit = ::GetDlgItem(d, IDC_PASSWORD_EDIT);
        // The edit exists only while the dialog is open, so its procedure is replaced in the first
        // step, before a key is sent.
        g_editProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordKeys)));
        ::SetForegroundWindow(d);
        ::SendMessageA(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
        press(VK_RETURN);
        press('A'); // the keyboard does reach the edit
    }};
    // The keys come in through the system: wait for the A.
    for (int i = 0; i < 50; ++i)
        steps.push_back([&](HWND) {
            // All 50 steps are run even if the A comes early; the counter just tells how many of
            // them still found the edit empty.
            if (Text(::GetActiveWindow(), IDC_PASSWORD_EDIT).empty())
                ++waited;
        });
    steps.push_back([&](HWND d) {
        // A small letter, since the key was pressed without Shift.
        EXPECT_EQ(Text(d, IDC_PASSWORD_EDIT), "a") << "the A arrived (waited " << waited << " ticks)";
        for (WPARAM key : g_keys)
            EXPECT_NE(key, static_cast<WPARAM>(VK_RETURN)) << "Enter reached the edit";
        EXPECT_TRUE(m_prompts.messages.empty());
        Click(d, IDC_PASSWORD_CANCEL);
    });
    InModal([&] { dialog.DoModal(nullptr); }, steps);
    EXPECT_FALSE(CPasswordDlg::EnterHookInstalled()) << "removed with the dialog";
}

class IniSelectTest : public OrderFixture {
protected:
    CIniSelectDlg dialog{m_prompts};
};

// Runs with an order already loaded, so that a refused file could do harm: afterwards the model,
// the loaded flag and the path must still be those of device.ini.
TEST_F(IniSelectTest, FourMessagesAndARejectedFileKeepsTheModel)
{
    ASSERT_TRUE(LoadOrder(In("device.ini")));
    WriteFileBytes(In("plain.ini"), "[VERSION]\n");
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"", "Please input file name"},
        {In("d;ev.ini"), "Illegal character"},
        {In("none.ini"), "INI file is not found"},
        {m_folder.File("order"), "INI file is not found"},
        {In("plain.ini"), "INI file does not include ZKV information"},
    };
    InModal([&] { dialog.DoModal(nullptr); },
            {[&](HWND d) {
                 // All cases run in one open dialog. Each refusal must leave it open with the
                 // focus back in the edit, ready for another try.
                 for (const auto& c : cases) {
                     SetText(d, IDC_INI_EDIT, c.text);
                     Click(d, IDC_OK);
                     EXPECT_EQ(m_prompts.messages, std::vector<std::string>{c.message}) << c.text;
                     EXPECT_TRUE(IsOpen(d));
                     EXPECT_EQ(FocusId(d), IDC_INI_EDIT) << c.text;
                     // Emptied after each case, so that the next comparison sees its own message
                     // alone.
                     m_prompts.messages.clear();
                 }
                 Click(d, IDC_CANCEL);
             }});
    EXPECT_EQ(ModelName(), "KORVEL 42A");
    EXPECT_EQ(g_bIniLoaded, 1);
    EXPECT_EQ(g_strIniPath, In("device.ini"));
}

TEST_F(IniSelectTest, RefFillsTheEditAndOkLoads)
{
    // The scripted answer stands in for the user's choice, so no real file dialog opens. Choosing
    // the file only fills the edit; the loading is checked after OK.
    m_prompts.answers = {In("device.ini")};
    InModal([&] { dialog.DoModal(nullptr); },
            {[&](HWND d) {
                 Click(d, IDC_INI_REF);
                 EXPECT_EQ(Text(d, IDC_INI_EDIT), In("device.ini"));
                 Click(d, IDC_OK);
             }});
    // An ASSERT, because the lines below read the first request and must not run without one.
    ASSERT_EQ(m_prompts.requests.size(), 1u);
    EXPECT_EQ(m_prompts.requests[0].title, "INI file open");
    EXPECT_EQ(m_prompts.requests[0].filter, "INI File (*.ini)|*.ini|All Files (*.*)|*.*||");
    EXPECT_EQ(m_prompts.requests[0].defaultExtension, "ini");
    EXPECT_TRUE(m_prompts.requests[0].bMustExist);
    EXPECT_EQ(g_bIniLoaded, 1);
    EXPECT_EQ(g_strIniPath, In("device.ini"));
}

} // namespace
} // namespace win32_test
