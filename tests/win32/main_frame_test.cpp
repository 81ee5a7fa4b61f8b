// The main window: its menu, toolbar and accelerators, the enabling rule,
// the titles, the Device INI selection and Password commands, and the
// settings file written when it closes.

#include "win32_test_support.h"

#include "app/startup.h"
#include "gui/win32/main_frame.h"
#include "gui/win32/password_dialog.h"
#include "gui/win32/resource_ids.h"
#include "gui/win32/win32_text.h"

#include <commctrl.h>

namespace win32_test {
namespace {

// Reads by position because the headings of popup menus have no command number to look them up by.
// The buffer is zeroed first, so a failed call gives an empty string, and a text longer than 63
// characters is cut.
std::string MenuText(HMENU menu, int position)
{
    char text[64] = {};
    ::GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

// Unlike the dialog tests, these start with a window but no loaded INI, so that the commands can
// be watched from their disabled state on.
class MainWindowTest : public OrderFixture {
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        ASSERT_TRUE(frame.Create());
    }

    // Checks the menu and the toolbar together, as both have to follow the one enabling rule.
    // GetMenuState returns all bits set for a command that is not in the menu, so a missing
    // command counts as grayed.
    void ExpectCommands(bool bEnabled, const char* when)
    {
        const HMENU menu = ::GetMenu(frame.Handle());
        for (int command : {ID_TOOL_PACK, ID_TOOL_UNPACK, ID_TOOL_PASSWORD}) {
            const UINT state = ::GetMenuState(menu, static_cast<UINT>(command), MF_BYCOMMAND);
            EXPECT_EQ((state & MF_GRAYED) == 0, bEnabled) << command << " in the menu " << when;
            EXPECT_EQ(::SendMessageA(frame.Toolbar(), TB_ISBUTTONENABLED, static_cast<WPARAM>(command), 0) != 0,
                      bEnabled)
                << command << " on the toolbar " << when;
        }
        // These two stay enabled in every state; without the INI selection there would be no way
        // out of the unloaded state.
        for (int command : {ID_TOOL_INI, ID_APP_ABOUT}) {
            EXPECT_EQ(::GetMenuState(menu, static_cast<UINT>(command), MF_BYCOMMAND) & MF_GRAYED, 0u) << when;
            EXPECT_NE(::SendMessageA(frame.Toolbar(), TB_ISBUTTONENABLED, static_cast<WPARAM>(command), 0), 0) << when;
        }
    }

    std::string Title() const { return WindowText(frame.Handle()); }

    // The Device INI selection with `path` typed into its edit, then OK
    // (or Cancel when `path` is empty).
    void SelectIni(const std::string& path)
    {
        InModal([&] { ::SendMessageA(frame.Handle(), WM_COMMAND, ID_TOOL_INI, 0); },
                {[&](HWND dialog) {
                    char caption[64] = {};
                    ::GetWindowTextA(dialog, caption, sizeof caption);
                    EXPECT_STREQ(caption, "Device INI file Select");
                    if (path.empty()) {
                        Click(dialog, IDC_CANCEL);
                        return;
                    }
                    SetText(dialog, IDC_INI_EDIT, path);
                    Click(dialog, IDC_OK);
                    // OK can leave the dialog open, as after a rejected file. Cancel then ends it,
                    // since the command sent above returns only once the dialog is gone.
                    if (IsOpen(dialog))
                        Click(dialog, IDC_CANCEL);
                }});
    }

    // Declared before the frame, so that it is set before the close callback can run and still
    // exists while the frame is destroyed.
    bool bClosed = false;
    CMainFrame frame{::GetModuleHandleA(nullptr), m_prompts, [this] { bClosed = true; }};
};

TEST_F(MainWindowTest, MenuToolbarAndAcceleratorsAsTheResourcesGiveThem)
{
    const HMENU menu = ::GetMenu(frame.Handle());
    ASSERT_EQ(::GetMenuItemCount(menu), 3);
    const struct {
        const char* heading;
        std::vector<std::pair<int, std::string>> items;
    } menus[] = {
        {"File(&F)", {{ID_APP_EXIT, "End(&X)"}}},
        {"Tool(&T)",
         {{32781, "Pack(&P)"}, {32782, "Unpack(&U)"}, {32783, "Device INI Select"}, {32785, "Password"}}},
        {"Help(&H)", {{57664, "Version(&A)"}}},
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(MenuText(menu, i), menus[i].heading);
        const HMENU popup = ::GetSubMenu(menu, i);
        // Has to stop the test on a mismatch: the loop below runs to the real menu's count and
        // uses it to index the expected items.
        ASSERT_EQ(::GetMenuItemCount(popup), static_cast<int>(menus[i].items.size())) << menus[i].heading;
        for (int j = 0; j < ::GetMenuItemCount(popup); ++j) {
            EXPECT_EQ(static_cast<int>(::GetMenuItemID(popup, j)), menus[i].items[j].first);
            EXPECT_EQ(MenuText(popup, j), menus[i].items[j].second);
        }
    }
    // The table above names End by its constant, so the number itself is pinned here. The pack
    // driver sends 57665 and 32781 as plain numbers and depends on both.
    EXPECT_EQ(ID_APP_EXIT, 57665);

    // Five buttons with their icons and tips, in the resource's order.
    const int commands[] = {32781, 32782, 32783, 32785, 57664};
    const char* tips[] = {"Pack", "Unpack", "INI", "Password", "About"};
    ASSERT_EQ(::SendMessageA(frame.Toolbar(), TB_BUTTONCOUNT, 0, 0), 5);
    auto images = reinterpret_cast<HIMAGELIST>(::SendMessageA(frame.Toolbar(), TB_GETIMAGELIST, 0, 0));
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(::ImageList_GetImageCount(images), 5);
    for (int i = 0; i < 5; ++i) {
        TBBUTTON button{};
        ::SendMessageA(frame.Toolbar(), TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
        EXPECT_EQ(button.idCommand, commands[i]);
        // Button i shows image i, so the order of the icons in the bitmap must follow the order of
        // the buttons.
        EXPECT_EQ(button.iBitmap, i);
        // The request for a tip text is built by hand, so no mouse has to hover over the button:
        // idFrom carries the command, and the frame answers through lpszText. As the structure
        // starts zeroed, a null there means that the frame did not answer.
        NMTTDISPINFOA tip{};
        tip.hdr.hwndFrom = frame.Toolbar();
        tip.hdr.idFrom = static_cast<UINT_PTR>(commands[i]);
        tip.hdr.code = TTN_GETDISPINFOA;
        ::SendMessageA(frame.Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip));
        ASSERT_NE(tip.lpszText, nullptr);
        EXPECT_STREQ(tip.lpszText, tips[i]);
    }

    // The standard keys of a document window.
    const ACCEL expected[] = {
        {FVIRTKEY | FCONTROL, 'N', 57600},     {FVIRTKEY | FCONTROL, 'O', 57601},
        {FVIRTKEY | FCONTROL, 'S', 57603},     {FVIRTKEY | FCONTROL, 'C', 57634},
        {FVIRTKEY | FCONTROL, VK_INSERT, 57634}, {FVIRTKEY | FCONTROL, 'X', 57635},
        {FVIRTKEY | FSHIFT, VK_DELETE, 57635}, {FVIRTKEY | FCONTROL, 'V', 57637},
        {FVIRTKEY | FSHIFT, VK_INSERT, 57637}, {FVIRTKEY | FCONTROL, 'Z', 57643},
        {FVIRTKEY | FALT, VK_BACK, 57643},     {FVIRTKEY, VK_F6, 57680},
        {FVIRTKEY | FSHIFT, VK_F6, 57681},     {FVIRTKEY | FSHIFT, VK_UP, 32774},
        {FVIRTKEY | FSHIFT, VK_DOWN, 32775},
    };
    // Room for more than the 15 expected keys, so that a surplus entry shows up in the count and
    // is not silently cut off.
    ACCEL actual[32];
    const int count = ::CopyAcceleratorTableA(frame.Accelerators(), actual, 32);
    ASSERT_EQ(count, static_cast<int>(std::size(expected)));
    for (int i = 0; i < count; ++i) {
        // For the last entry, FVIRTKEY | FSHIFT, a stored 0x85 becomes 0x05.
        EXPECT_EQ(actual[i].fVirt & ~0x80, expected[i].fVirt) << i; // 0x80 marks the table's end
        EXPECT_EQ(actual[i].key, expected[i].key) << i;
        EXPECT_EQ(actual[i].cmd, expected[i].cmd) << i;
    }
    EXPECT_EQ(Title(), "ZKV(VELMORA)");
}

TEST_F(MainWindowTest, WindowOf700By500InTheMiddleOfTheScreen)
{
    frame.ShowCentered();
    RECT window;
    ::GetWindowRect(frame.Handle(), &window);
    EXPECT_EQ(window.right - window.left, 700);
    EXPECT_EQ(window.bottom - window.top, 500);
    // On a screen of 1024 by 768 the window stands at 162, 134. On one narrower than 700 the left
    // edge is negative, so the window sticks out equally on both sides.
    EXPECT_EQ(window.left, (::GetSystemMetrics(SM_CXSCREEN) - 700) / 2);
    EXPECT_EQ(window.top, (::GetSystemMetrics(SM_CYSCREEN) - 500) / 2);
    EXPECT_TRUE(::IsWindowVisible(frame.Handle()));
    EXPECT_NE(::GetClassLongPtrA(frame.Handle(), GCLP_HICONSM), 0u) << "the program's icon";
    EXPECT_NE(::GetClassLongPtrA(frame.Handle(), GCLP_HICON), 0u);
}

// Follows the three commands from disabled to enabled by a load and back to disabled by a failed
// unpack. The first InModal gets no steps because the disabled Pack opens no dialog.
TEST_F(MainWindowTest, PackUnpackAndPasswordOnlyWhileAnIniIsLoaded)
{
    ExpectCommands(false, "before a load");
    // A disabled command does nothing, however it is sent.
    InModal([&] { ::SendMessageA(frame.Handle(), WM_COMMAND, ID_TOOL_PACK, 0); }, {});
    SelectIni(In("device.ini"));
    ExpectCommands(true, "after a load");
    EXPECT_EQ(g_strIniPath, In("device.ini"));

    // An unpack whose list no longer matches the model clears the load,
    // at once.
    InModal([&] { ::SendMessageA(frame.Handle(), WM_COMMAND, ID_TOOL_UNPACK, 0); },
            {[&](HWND dialog) {
                // The dialog has already filled its list, so dropping a file from the model now
                // leaves the list one entry longer. The run compares the two counts and refuses.
                DropLastOutputFile();
                Click(dialog, IDC_UNPACK_RUN);
                // Checked while the dialog is still open: the run itself has to refresh the
                // frame's commands, not the return from the dialog.
                ExpectCommands(false, "right after the count mismatch");
                Click(dialog, IDC_CANCEL);
            }});
    EXPECT_EQ(m_prompts.messages, std::vector<std::string>{"File count does not correct! Please reload INI file!"});
    ExpectCommands(false, "after the count mismatch");
}

TEST_F(MainWindowTest, TitleFollowsTheLoadedIniOnly)
{
    SelectIni(In("device.ini"));
    EXPECT_EQ(Title(), "ZKV(VELMORA) - device");
    // A file that is not a device INI file: the earlier title and model.
    WriteFileBytes(In("plain.ini"), "[VERSION]\n");
    SelectIni(In("plain.ini"));
    EXPECT_EQ(m_prompts.messages, std::vector<std::string>{"INI file does not include ZKV information"});
    EXPECT_EQ(Title(), "ZKV(VELMORA) - device");
    // The title alone would not show whether the rejected file had already overwritten parts of
    // the model, so the model name is checked too.
    EXPECT_EQ(ModelName(), "KORVEL 42A");
    ExpectCommands(true, "after a rejected file");
    // Cancelled: the title stays.
    SelectIni("");
    EXPECT_EQ(Title(), "ZKV(VELMORA) - device");
    // Another file: its name as given, cut at its last ".".
    ASSERT_TRUE(WriteGoldenOrder(In("a.b.ini"), In(""), Out("")));
    SelectIni(In("a.b.ini"));
    EXPECT_EQ(Title(), "ZKV(VELMORA) - a.b");
}

TEST_F(MainWindowTest, StartUpTitleFromTheRememberedIni)
{
    const std::string settings = SettingsFilePath();
    // This is the settings file that the start-up code reads, so its content is kept and written
    // back at the end.
    const std::string before = ReadFileBytes(settings);
    // At start-up the name appears in capitals, dev1.ini as DEV1, while the INI selection shows it
    // as typed. The cut at the last "." is the same in both.
    const struct {
        const char* name;
        const char* title;
    } cases[] = {{"dev1.ini", "ZKV(VELMORA) - DEV1"}, {"a.b.ini", "ZKV(VELMORA) - A.B"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteGoldenOrder(In(c.name), In(""), Out("")));
        // Clears what the previous case loaded, so that the title can only come from the INI named
        // in the settings file now.
        ResetRunState();
        WriteFileBytes(settings, In(c.name) + "\r\n");
        LoadStartupIni(&frame);
        EXPECT_EQ(Title(), c.title);
        EXPECT_TRUE(m_prompts.messages.empty()) << "a remembered INI is loaded silently";
    }
    WriteFileBytes(settings, before);
}

TEST_F(MainWindowTest, EndAndTheCloseBoxWriteTheSettingsFile)
{
    SelectIni(In("device.ini"));
    // Points the settings at the test's own folder, so that closing the window does not overwrite
    // the real settings file.
    g_strSettingsPath = m_folder.File("ravelist.ini");
    ::SendMessageA(frame.Handle(), WM_COMMAND, ID_APP_EXIT, 0);
    EXPECT_EQ(ReadFileBytes(g_strSettingsPath), In("device.ini") + "\r\n");
    EXPECT_TRUE(bClosed);
    EXPECT_EQ(frame.Handle(), nullptr);

    // Closing destroyed the first window, so the close box needs a second frame. This one is given
    // no close callback.
    CMainFrame next(::GetModuleHandleA(nullptr), m_prompts);
    ASSERT_TRUE(next.Create());
    // Only the path is set and nothing is loaded: closing writes g_strIniPath as it stands, and
    // replaces the line written before.
    g_strIniPath = In("a.b.ini");
    ::SendMessageA(next.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(ReadFileBytes(g_strSettingsPath), In("a.b.ini") + "\r\n");
}

TEST_F(MainWindowTest, PasswordCommandNeedsThePropertiesFile)
{
    SelectIni(In("device.ini"));
    ::SendMessageA(frame.Handle(), WM_COMMAND, ID_TOOL_PASSWORD, 0); // no properties file: no dialog
    EXPECT_EQ(m_prompts.messages.back(), "Properties file is not found in the same folder as the INI file.");
    // The file takes its name from device.ini and lies beside it. It is written without selecting
    // the INI again, so the Password command has to look for it each time it is used.
    WriteFileBytes(In("device.properties"), "usersecurity.version=M03\nusersecurity.length_min=4\n"
                                            "usersecurity.length_max=8\n");
    InModal([&] { ::SendMessageA(frame.Handle(), WM_COMMAND, ID_TOOL_PASSWORD, 0); },
            {[&](HWND dialog) {
                char caption[64] = {};
                ::GetWindowTextA(dialog, caption, sizeof caption);
                EXPECT_STREQ(caption, "Password");
                Click(dialog, IDC_PASSWORD_CANCEL);
            }});
}

TEST_F(MainWindowTest, AboutBoxWithTheIcon)
{
    InModal([&] { ::SendMessageA(frame.Handle(), WM_COMMAND, ID_APP_ABOUT, 0); },
            {[&](HWND dialog) {
                // GW_CHILD gives the first child in the window order, so this relies on the icon
                // being the first control of the dialog.
                const HWND icon = ::GetWindow(dialog, GW_CHILD);
                EXPECT_NE(::SendMessageA(icon, STM_GETICON, 0, 0), 0) << "icon 128 shown";
                // With the focus on OK, the keyboard alone can close the box.
                EXPECT_EQ(FocusId(dialog), IDC_OK);
                Click(dialog, IDC_OK);
            }});
}

} // namespace
} // namespace win32_test
