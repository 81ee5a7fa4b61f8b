// Paths beyond the ANSI code page on a Windows host (code page 1252 of an
// English locale): the conversion of the platform layer, the process's
// command line checked against its wide form, and the window's file
// dialog, the wide one, answered by keys. A file chosen in a folder named
// with an omega (whose look-alike in 1252 is "O") is refused by the
// dialog's own name rule; its look-alike folder, which exists beside it
// with the same order and an earlier packed file, stays as it was.

#include "win32_test_support.h"

#include "app/dialog_templates.h"
#include "gui/win32/ini_select_dialog.h"
#include "gui/win32/main_frame.h"
#include "gui/win32/resource_ids.h"
#include "gui/win32/win32_prompts.h"
#include "platform/ansi_text.h"
#include "platform/command_line_words.h"
#include "state/run_state.h"

#include <commctrl.h>
#include <dlgs.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace win32_test {
namespace {

using namespace std::string_literals;

// The cases are written for the code page of an English locale.
bool English() { return ::GetACP() == 1252; }

TEST(HostAnsiCodePage, HoldsATextExactlyOrMarksWhatItLacks)
{
    if (!English())
        GTEST_SKIP() << "code page " << ::GetACP();
    const struct {
        std::wstring wide;
        std::string text;
        bool bExact;
    } cases[] = {
        {L"", "", true},
        {L"C:\\orders\\rom.s", "C:\\orders\\rom.s", true},
        {L"D:\\\u00E9t\u00E9\\rom.s", "D:\\\xE9t\xE9\\rom.s", true}, // e acute is the byte 0xE9
        {L"\u20AC", "\x80", true},                                   // the euro sign is 0x80 in 1252
        // The system's conversion would make these a look-alike: "O",
        // "-p", "a".
        {L"D:\\\u03A9x\\rom.s", "D:\\?x\\rom.s", false},
        {L"\uFF0Dp", "?p", false},
        {L"\u0101.ini", "?.ini", false},
        // No look-alike at all; a surrogate pair is one character.
        {L"\u4E2D.ini", "?.ini", false},
        {L"a\U0001F600b", "a?b", false},
        {L"?", "?", true}, // a "?" the user typed is held, and stays a wildcard
    };
    for (const auto& c : cases) {
        const platform::CAnsiText ansi = platform::AnsiFromWide(c.wide);
        EXPECT_EQ(ansi.text, c.text) << c.text;
        EXPECT_EQ(ansi.bExact, c.bExact) << c.text;
    }
    EXPECT_EQ(platform::WideFromAnsi("D:\\\xE9t\xE9"), L"D:\\\u00E9t\u00E9");
    EXPECT_EQ(platform::WideFromAnsi("a\0b\0"s), L"a\0b\0"s) << "every byte, a NUL too";
}

TEST(HostCommandLine, TakesTheWideWordsWhereTheRuntimesAreLookAlikes)
{
    if (!English())
        GTEST_SKIP() << "code page " << ::GetACP();
    // What the C runtime makes of the wide command line below.
    const char* runtime[] = {"ravelist.exe", "-p", "-d", "D:\\Ox", "D:\\Ox\\device.ini", nullptr};
    const platform::CCommandLineWords words = platform::CommandLineFromWide(
        5, runtime, L"\"C:\\Program Files\\ravelist.exe\" -p -d D:\\\u03A9x \"D:\\\u03A9x\\device.ini\"");
    ASSERT_EQ(words.Count(), 5);
    EXPECT_EQ(words.Word(0), "ravelist.exe");
    EXPECT_EQ(words.Word(3), "D:\\?x");
    EXPECT_EQ(words.Word(4), "D:\\?x\\device.ini");
    EXPECT_TRUE(words.Held(2));
    EXPECT_FALSE(words.Held(3));
    EXPECT_EQ(words.FirstNotHeld(), 3);

    const char* held[] = {"ravelist.exe", "-p", "D:\\\xE9x\\dev.ini", nullptr};
    const platform::CCommandLineWords same =
        platform::CommandLineFromWide(3, held, L"ravelist.exe -p D:\\\u00E9x\\dev.ini");
    EXPECT_EQ(same.Word(2), "D:\\\xE9x\\dev.ini");
    EXPECT_EQ(same.FirstNotHeld(), 0);
}

// ---- The file dialog, answered by keys ----

// How long a file dialog may stay up before it is cancelled: a dialog that
// does not take its keys fails the test instead of hanging it.
constexpr DWORD kDialogBoundMs = 15000;

struct CDialogRun {
    CFileDialogRequest request;
    std::wstring keys;
    std::string path;
    bool bChosen = false;
    bool bTyped = false;
    bool bCancelled = false;
    DWORD started = 0;
};
thread_local CDialogRun* t_pRun = nullptr;

BOOL CALLBACK FindFileDialog(HWND window, LPARAM found)
{
    wchar_t name[16] = {};
    ::GetClassNameW(window, name, 16);
    if (std::wstring(name) != L"#32770" || !::IsWindowVisible(window))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// The edit of the dialog's file name box.
HWND NameBox(HWND dialog)
{
    if (const HWND combo = ::GetDlgItem(dialog, cmb13)) {
        if (const auto edit = reinterpret_cast<HWND>(::SendMessageW(combo, CBEM_GETEDITCONTROL, 0, 0)))
            return edit;
        return combo;
    }
    return ::GetDlgItem(dialog, edt1);
}

void CALLBACK OnDialogTick(HWND, UINT, UINT_PTR timer, DWORD)
{
    CDialogRun* run = t_pRun;
    HWND dialog = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindFileDialog, reinterpret_cast<LPARAM>(&dialog));
    if (::GetTickCount() - run->started > kDialogBoundMs) {
        run->bCancelled = true;
        ::KillTimer(nullptr, timer);
        if (dialog)
            ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    const HWND box = dialog ? NameBox(dialog) : nullptr;
    if (run->bTyped || !box)
        return;
    // The path as typed, then Enter.
    for (const wchar_t c : run->keys)
        ::PostMessageW(box, WM_CHAR, c, 1);
    const UINT scan = ::MapVirtualKeyW(VK_RETURN, MAPVK_VK_TO_VSC);
    ::PostMessageW(box, WM_KEYDOWN, VK_RETURN, 1 | (scan << 16));
    ::PostMessageW(box, WM_KEYUP, VK_RETURN, 1 | (scan << 16) | 0xC0000000u);
    run->bTyped = true;
}

DWORD WINAPI ShowFileDialog(LPVOID parameter)
{
    auto* run = static_cast<CDialogRun*>(parameter);
    t_pRun = run;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, OnDialogTick);
    CWin32Prompts prompts;
    run->bChosen = prompts.ChooseFile(run->request, run->path);
    ::KillTimer(nullptr, timer);
    return 0;
}

// Message boxes recorded as ScriptedPrompts records them; the file dialog
// is the window's own (CWin32Prompts::ChooseFile), on a thread of its own,
// answered by keys: the next of `typed` into its name box, then Enter. The
// dialog that asked waits meanwhile, taking sent messages only, so that no
// step of its own runs while the file dialog is up.
class CKeyedFileDialogPrompts : public ScriptedPrompts {
public:
    bool ChooseFile(const CFileDialogRequest& request, std::string& path) override
    {
        requests.push_back(request);
        if (typed.empty())
            return false;
        auto* run = new CDialogRun;
        run->request = request;
        run->keys = typed.front();
        typed.pop_front();
        run->started = ::GetTickCount();
        const HANDLE thread = ::CreateThread(nullptr, 0, ShowFileDialog, run, 0, nullptr);
        if (!thread) {
            ADD_FAILURE() << "no thread for the file dialog";
            delete run;
            return false;
        }
        for (;;) {
            const DWORD waited = ::GetTickCount() - run->started;
            const DWORD left = waited < 2 * kDialogBoundMs ? 2 * kDialogBoundMs - waited : 0;
            const DWORD result = ::MsgWaitForMultipleObjects(1, &thread, FALSE, left, QS_SENDMESSAGE);
            if (result == WAIT_OBJECT_0)
                break;
            if (result == WAIT_OBJECT_0 + 1) {
                MSG message;
                ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
                continue;
            }
            ADD_FAILURE() << "the file dialog did not end";
            ::CloseHandle(thread);
            return false; // `run` stays with the thread
        }
        ::CloseHandle(thread);
        EXPECT_TRUE(run->bTyped) << "the file dialog came up and took the keys";
        EXPECT_FALSE(run->bCancelled) << "Enter ended the file dialog";
        const bool bChosen = run->bChosen;
        path = run->path;
        delete run;
        return bChosen;
    }

    std::deque<std::wstring> typed;
};

// Every file under a folder, by its wide path below it, with its bytes.
using Tree = std::map<std::wstring, std::string>;

std::string ReadWide(const std::wstring& path)
{
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    std::string bytes;
    if (file == INVALID_HANDLE_VALUE)
        return "(cannot read)";
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    ::CloseHandle(file);
    return bytes;
}

void WriteWide(const std::wstring& path, const std::string& bytes)
{
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
    ASSERT_EQ(written, bytes.size());
}

void AddTree(const std::wstring& folder, const std::wstring& prefix, Tree& tree)
{
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            AddTree(folder + L"\\" + name, prefix + name + L"\\", tree);
        else
            tree[prefix + name] = ReadWide(folder + L"\\" + name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

void RemoveWideTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..")
                ::DeleteFileW((folder + L"\\" + name).c_str());
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }
    ::RemoveDirectoryW(folder.c_str());
}

const std::wstring kGreek = L"\u03A9x";   // the folder the user chooses
const std::wstring kLookAlike = L"Ox";    // what the system's conversion makes of it
const std::wstring kLatin = L"\u00E9x";   // a folder that 1252 holds

class CodePageChoiceTest : public OrderFixture {
protected:
    void SetUp() override
    {
        if (!English())
            GTEST_SKIP() << "code page " << ::GetACP();
        OrderFixture::SetUp();
        // The order, an earlier packed file and the INI file in each.
        for (const std::wstring& name : {kGreek, kLookAlike, kLatin}) {
            const std::wstring folder = Wide(name);
            ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
            for (const char* file : {"rom.s", "rom.hex", "option.fdc", "segment.sdc"})
                WriteWide(folder + L"\\" + platform::WideFromAnsi(file), GoldenFile(file));
            WriteWide(folder + L"\\ORD7X1.pa0", GoldenFile("expected.pa0"));
            WriteWide(folder + L"\\device.ini", ReadFileBytes(In("device.ini")));
        }
        ASSERT_TRUE(frame.Create());
        ASSERT_TRUE(LoadOrder(In("device.ini")));
        frame.RefreshCommands();
    }

    void TearDown() override
    {
        for (const std::wstring& name : {kGreek, kLookAlike, kLatin})
            RemoveWideTree(Wide(name));
        OrderFixture::TearDown();
    }

    // A folder beside the order, and the path of a file in it.
    std::wstring Wide(const std::wstring& folder) const { return platform::WideFromAnsi(m_folder.Path()) + L"\\" + folder; }
    std::wstring Typed(const std::wstring& folder, const char* name) const
    {
        return Wide(folder) + L"\\" + platform::WideFromAnsi(name);
    }
    // The path as the program shows it: the omega a "?".
    std::string Shown(const char* name) const { return m_folder.Path() + "\\?x\\" + name; }

    Tree Files() const
    {
        Tree tree;
        AddTree(platform::WideFromAnsi(m_folder.Path()), L"", tree);
        return tree;
    }

    void InDialog(int command, const std::vector<ModalStep>& steps)
    {
        InModal([&] { ::SendMessageA(frame.Handle(), WM_COMMAND, static_cast<WPARAM>(command), 0); }, steps);
    }

    CKeyedFileDialogPrompts m_keyed;
    CMainFrame frame{::GetModuleHandleA(nullptr), m_keyed};
};

// Each Ref button of the Pack and Unpack dialogs: the chosen path stands
// with its "?", and the Pack or Unpack button refuses it; nothing is read
// from the look-alike folder or written anywhere.
TEST_F(CodePageChoiceTest, TheFileDialogsChoiceBeyondTheCodePageIsRefused)
{
    const struct {
        int command, list, button, edit, run, messages;
        const char* name;
    } cases[] = {
        {ID_TOOL_PACK, IDC_PACK_INPUTS, IDC_PACK_INPUT_REF, 0, IDC_PACK_RUN, IDC_PACK_MESSAGES, "rom.s"},
        {ID_TOOL_PACK, 0, IDC_PACK_OUTPUT_REF, IDC_PACK_OUTPUT, IDC_PACK_RUN, IDC_PACK_MESSAGES, "ORD7X1.pa0"},
        {ID_TOOL_UNPACK, 0, IDC_UNPACK_PACKED_REF, IDC_UNPACK_PACKED, IDC_UNPACK_RUN, IDC_UNPACK_MESSAGES,
         "ORD7X1.pa0"},
        {ID_TOOL_UNPACK, IDC_UNPACK_OUTPUTS, IDC_UNPACK_OUTPUT_REF, 0, IDC_UNPACK_RUN, IDC_UNPACK_MESSAGES, "rom.s"},
    };
    for (const auto& c : cases) {
        m_keyed.messages.clear();
        m_keyed.typed = {Typed(kGreek, c.name)};
        const Tree before = Files();
        const std::string refused = "Illegal character : " + Shown(c.name);
        InDialog(c.command, {[&](HWND dialog) {
                     if (c.list)
                         SelectItem(dialog, c.list, 0);
                     Click(dialog, c.button);
                     if (c.list)
                         EXPECT_EQ(ListItems(dialog, c.list).at(0), Shown(c.name)) << c.name;
                     else
                         EXPECT_EQ(Text(dialog, c.edit), Shown(c.name)) << c.name;
                     Click(dialog, c.run);
                     EXPECT_EQ(ListItems(dialog, c.messages), std::vector<std::string>{refused}) << c.name;
                     Click(dialog, IDC_CANCEL);
                 }});
        EXPECT_EQ(m_keyed.messages, std::vector<std::string>{refused}) << c.name;
        EXPECT_TRUE(m_keyed.typed.empty()) << "the file dialog was asked for";
        EXPECT_TRUE(Files() == before) << c.name << ": a file was read into an output or written";
    }
}

// The Device INI selection: the chosen INI file is refused with the
// dialog's own message, and the order loaded before stays.
TEST_F(CodePageChoiceTest, TheDeviceIniSelectionRefusesSuchAChoice)
{
    CIniSelectDlg dialog{m_keyed};
    m_keyed.typed = {Typed(kGreek, "device.ini")};
    InModal([&] { dialog.DoModal(nullptr); },
            {[&](HWND d) {
                 Click(d, IDC_INI_REF);
                 EXPECT_EQ(Text(d, IDC_INI_EDIT), Shown("device.ini"));
                 Click(d, IDC_OK);
                 EXPECT_EQ(m_keyed.messages, std::vector<std::string>{"Illegal character"});
                 EXPECT_TRUE(IsOpen(d));
                 Click(d, IDC_CANCEL);
             }});
    EXPECT_EQ(g_bIniLoaded, 1);
    EXPECT_EQ(g_strIniPath, In("device.ini"));
}

// A folder that the code page holds is taken as chosen: e acute is 0xE9.
TEST_F(CodePageChoiceTest, AChoiceTheCodePageHoldsIsPacked)
{
    m_keyed.typed = {Typed(kLatin, "rom.s")};
    const std::string chosen = m_folder.Path() + "\\\xE9x\\rom.s";
    InDialog(ID_TOOL_PACK, {[&](HWND dialog) {
                 SelectItem(dialog, IDC_PACK_INPUTS, 0);
                 Click(dialog, IDC_PACK_INPUT_REF);
                 EXPECT_EQ(ListItems(dialog, IDC_PACK_INPUTS).at(0), chosen);
                 Click(dialog, IDC_PACK_RUN);
                 EXPECT_EQ(ListItems(dialog, IDC_PACK_MESSAGES), std::vector<std::string>{"Pack completed!"});
                 Click(dialog, IDC_CANCEL);
             }});
    EXPECT_TRUE(m_keyed.messages.empty());
    EXPECT_EQ(ReadFileBytes(In("ORD7X1.pa0")), GoldenPackedWithoutPassword());
}

} // namespace
} // namespace win32_test
