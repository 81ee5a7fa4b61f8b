// Drives the real ravelist.exe from outside, as a user would: in its main
// window it opens the Pack dialog, picks every input file in ORDER_FOLDER
// through the Ref button and the file dialog, names the packed file,
// presses Pack, waits for "Pack completed!", closes the dialog and ends the
// program with End(&X). Exits 0 when all of that happened, else prints
// what did not and exits 1. (The end-to-end run of scripts/wine_test.sh.)
//
// Usage: win32_pack_driver ORDER_FOLDER PACKED_FILE   (Windows paths)

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kPackCommand = 32781;
constexpr int kExitCommand = 57665;
constexpr int kInputs = 1008, kInputRef = 1009, kOutput = 1006, kRun = 1004, kMessages = 1007;
constexpr int kFileNameCombo = 0x47C, kFileNameEdit = 0x480; // the file dialog's name field

bool Fail(const std::string& what)
{
    std::fprintf(stderr, "win32_pack_driver: %s\n", what.c_str());
    return false;
}

// Waits up to 20 s for a visible top-level window of the class and title.
HWND WaitForWindow(const char* className, const char* title)
{
    for (int i = 0; i < 400; ++i) {
        HWND window = ::FindWindowA(className, title);
        if (window && ::IsWindowVisible(window))
            return window;
        ::Sleep(50);
    }
    return nullptr;
}

bool WaitUntilGone(HWND window)
{
    for (int i = 0; i < 400 && ::IsWindow(window); ++i)
        ::Sleep(50);
    return !::IsWindow(window);
}

// An entry of a list in another process, read as UTF-16 (the list boxes
// hold their texts so; the 8-bit form does not cross the process border
// whole under every system).
std::string ListText(HWND list, int index)
{
    DWORD_PTR length = 0;
    if (!::SendMessageTimeoutW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0, SMTO_ABORTIFHUNG, 5000, &length)
        || length >= 4096)
        return std::string();
    wchar_t wide[4096] = {};
    ::SendMessageTimeoutW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(wide),
                          SMTO_ABORTIFHUNG, 5000, nullptr);
    char text[8192] = {};
    ::WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    return text;
}

int ListCount(HWND list)
{
    DWORD_PTR count = 0;
    ::SendMessageTimeoutA(list, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &count);
    return static_cast<int>(count);
}

// The bare name of a path.
std::string NameOf(const std::string& path)
{
    const std::size_t at = path.find_last_of("\\/");
    return at == std::string::npos ? path : path.substr(at + 1);
}

// Chooses `path` in the open file dialog titled `title`.
bool ChooseInFileDialog(const char* title, const std::string& path)
{
    HWND dialog = WaitForWindow("#32770", title);
    if (!dialog)
        return Fail(std::string("no file dialog \"") + title + "\"");
    // The name field: an extended combo box with its edit, or an edit of
    // its own.
    bool bNamed = false;
    for (int id : {kFileNameCombo, kFileNameEdit})
        if (HWND name = ::GetDlgItem(dialog, id)) {
            constexpr UINT kGetEdit = WM_USER + 7; // CBEM_GETEDITCONTROL
            char className[32] = {};
            ::GetClassNameA(name, className, sizeof className);
            if (std::string(className) == "ComboBoxEx32") {
                HWND edit = reinterpret_cast<HWND>(::SendMessageA(name, kGetEdit, 0, 0));
                if (!edit)
                    if (HWND combo = ::FindWindowExA(name, nullptr, "ComboBox", nullptr))
                        edit = ::FindWindowExA(combo, nullptr, "Edit", nullptr);
                if (edit)
                    name = edit;
            }
            ::SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
            bNamed = true;
        }
    if (!bNamed)
        return Fail("the file dialog has no name field");
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
    if (WaitUntilGone(dialog))
        return true;
    // What the dialog holds, to see why it stayed.
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char className[64] = {}, text[256] = {};
        ::GetClassNameA(child, className, sizeof className);
        ::SendMessageA(child, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        std::fprintf(stderr, "  %s %d \"%s\"\n", className, ::GetDlgCtrlID(child), text);
    }
    ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    return Fail("the file dialog stayed open");
}

bool Drive(const std::string& folder, const std::string& packed)
{
    HWND frame = WaitForWindow("RavelistMainFrame", nullptr);
    if (!frame)
        return Fail("no main window");
    char title[256] = {};
    ::GetWindowTextA(frame, title, sizeof title);
    if (std::string(title) != "ZKV(VELMORA) - DEVICE")
        return Fail(std::string("the main window's title is ") + title);
    ::PostMessageA(frame, WM_COMMAND, kPackCommand, 0);
    HWND pack = WaitForWindow("#32770", "Pack");
    if (!pack)
        return Fail("no Pack dialog");
    HWND inputs = ::GetDlgItem(pack, kInputs);
    const int count = ListCount(inputs);
    if (count == 0)
        return Fail("no input files in the list");
    for (int i = 0; i < count; ++i) {
        const std::string chosen = folder + "\\" + NameOf(ListText(inputs, i));
        ::SendMessageA(inputs, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
        ::PostMessageA(::GetDlgItem(pack, kInputRef), BM_CLICK, 0, 0);
        if (!ChooseInFileDialog("Pack Input Files", chosen))
            return false;
        const std::string entry = ListText(inputs, i);
        if (_stricmp(entry.c_str(), chosen.c_str()) != 0)
            return Fail("entry " + std::to_string(i) + " is " + entry + ", not " + chosen);
    }
    ::SendMessageA(::GetDlgItem(pack, kOutput), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(packed.c_str()));
    DWORD_PTR result = 0;
    if (!::SendMessageTimeoutA(::GetDlgItem(pack, kRun), BM_CLICK, 0, 0, SMTO_NORMAL, 60000, &result))
        return Fail("the Pack button did not come back");
    const HWND messages = ::GetDlgItem(pack, kMessages);
    if (ListCount(messages) != 1 || ListText(messages, 0) != "Pack completed!")
        return Fail("the message list says \"" + ListText(messages, 0) + "\"");
    ::PostMessageA(::GetDlgItem(pack, IDCANCEL), BM_CLICK, 0, 0);
    if (!WaitUntilGone(pack))
        return Fail("the Pack dialog stayed open");
    ::PostMessageA(frame, WM_COMMAND, kExitCommand, 0);
    return WaitUntilGone(frame) || Fail("the main window stayed open");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: win32_pack_driver ORDER_FOLDER PACKED_FILE\n");
        return 2;
    }
    return Drive(argv[1], argv[2]) ? 0 : 1;
}
