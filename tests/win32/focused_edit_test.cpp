// An edit that gets the focus, when its dialog opens or by Tab, holds its
// whole text selected, as the dialog manager gives it: what the user types
// at once replaces the proposal. Every key goes where the keyboard sends
// it, from the dialog's first showing; nothing sets the focus or the text
// first.

#include "win32_test_support.h"

#include "gui/win32/main_frame.h"
#include "gui/win32/resource_ids.h"

namespace win32_test {
namespace {

// Characters typed on the keyboard: each one to the control that has the
// focus.
void Type(const std::string& text)
{
    const HWND focus = ::GetFocus();
    for (char c : text)
        ::PostMessageA(focus, WM_CHAR, static_cast<unsigned char>(c), 1);
}

class FocusedEditTest : public OrderFixture {
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        ASSERT_TRUE(frame.Create());
        ASSERT_TRUE(LoadOrder(In("device.ini")));
        WriteFileBytes(In("device.properties"), "usersecurity.version=M03\nusersecurity.length_min=4\n"
                                                "usersecurity.length_max=8\n");
        frame.RefreshCommands();
    }

    // The dialog of a window command, with its steps.
    void InCommand(int command, const std::vector<ModalStep>& steps)
    {
        InModal([&] { ::SendMessageA(frame.Handle(), WM_COMMAND, static_cast<WPARAM>(command), 0); }, steps);
    }

    // Opens the Password dialog, types `text` at once and presses OK;
    // `shown` is what the edit held before the typing.
    void TypePassword(const std::string& text, std::string& shown)
    {
        InCommand(ID_TOOL_PASSWORD, {[&](HWND dialog) {
                                         shown = Text(dialog, IDC_PASSWORD_EDIT);
                                         ASSERT_EQ(FocusId(dialog), IDC_PASSWORD_EDIT);
                                         Type(text);
                                     },
                                     [&](HWND dialog) {
                                         EXPECT_EQ(Text(dialog, IDC_PASSWORD_EDIT), text);
                                         Click(dialog, IDC_PASSWORD_OK);
                                     }});
    }

    CMainFrame frame{::GetModuleHandleA(nullptr), m_prompts};
};

TEST_F(FocusedEditTest, TypingReplacesTheProposedText)
{
    // Each dialog's edit, reached by its Tabs from the first showing.
    const struct {
        int command, edit, tabs, close;
        bool bProposal; // the edit proposes a text when it opens
    } cases[] = {
        {ID_TOOL_UNPACK, IDC_UNPACK_PACKED, 0, IDC_CANCEL, true},
        {ID_TOOL_PACK, IDC_PACK_OUTPUT, 2, IDC_CANCEL, true},
        {ID_TOOL_INI, IDC_INI_EDIT, 0, IDC_CANCEL, false},
    };
    const std::string typed = "Q:\\new\\Qord1.pa1";
    for (const auto& c : cases) {
        std::vector<ModalStep> steps;
        for (int i = 0; i < c.tabs; ++i)
            steps.push_back([](HWND) { PostKey(VK_TAB); });
        steps.push_back([&](HWND dialog) {
            ASSERT_EQ(FocusId(dialog), c.edit) << c.command;
            EXPECT_EQ(!Text(dialog, c.edit).empty(), c.bProposal) << c.command;
            Type(typed);
        });
        steps.push_back([&](HWND dialog) {
            EXPECT_EQ(Text(dialog, c.edit), typed) << c.command;
            Click(dialog, c.close);
        });
        InCommand(c.command, steps);
    }
    EXPECT_TRUE(m_prompts.messages.empty());
}

TEST_F(FocusedEditTest, ANewPasswordReplacesTheAcceptedOne)
{
    std::string shown;
    TypePassword("Secret12", shown);
    EXPECT_EQ(shown, "");
    TypePassword("New45678", shown);
    EXPECT_EQ(shown, "Secret12") << "the accepted password is shown again";
    EXPECT_EQ(g_runOptions.m_strSecurityPassword, "New45678");
    InCommand(ID_TOOL_PACK, {[&](HWND dialog) {
                                 Click(dialog, IDC_PACK_RUN);
                                 EXPECT_EQ(ListItems(dialog, IDC_PACK_MESSAGES),
                                           std::vector<std::string>{"Pack completed!"});
                                 Click(dialog, IDC_CANCEL);
                             }});
    const std::string packed = ReadFileBytes(In("ORD7X1.pa0"));
    EXPECT_NE(packed.find("\r\n*VALUE New45678\r\n*\\END\r\n"), std::string::npos) << packed.substr(packed.size() > 120 ? packed.size() - 120 : 0);
    EXPECT_TRUE(m_prompts.messages.empty());
}

} // namespace
} // namespace win32_test
