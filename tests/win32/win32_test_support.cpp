/*
 * Gives the Win32 window tests their file helpers, golden data and a driver for modal dialogs.
 * InModal makes a run on its stack the current one and starts a timer; the dialog's message loop
 * then dispatches OnTick, which feeds it one step per tick. Helpers such as Click and Text take
 * the dialog handle that a step receives. OrderFixture writes a golden order into a TempFolder and
 * resets the run state around each test.
 */
#include "win32_test_support.h"

#include "gui/win32/template_dialog.h"
#include "gui/win32/win32_text.h"

#include <fstream>
#include <iterator>

namespace win32_test {

std::string ReadFileBytes(const std::string& path)
{
    // Binary mode keeps CR LF pairs as they are. A file that cannot be opened reads as an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A fatal assertion returns from this helper only; the calling test carries on after the
    // failure is recorded.
    ASSERT_TRUE(out) << "cannot write " << path;
}

bool FileExists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

namespace {

// Works depth first, since RemoveDirectoryA takes only an empty folder. A file's attributes are
// reset before the delete, which a read-only file would refuse.
void RemoveTree(const std::string& path)
{
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA((path + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            // Following these two entries would recurse into the same folder or its parent.
            if (name == "." || name == "..")
                continue;
            const std::string child = path + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(child);
            } else {
                ::SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                ::DeleteFileA(child.c_str());
            }
        } while (::FindNextFileA(search, &found));
        ::FindClose(search);
    }
    ::RemoveDirectoryA(path.c_str());
}

} // namespace

TempFolder::TempFolder()
{
    char base[MAX_PATH];
    ::GetTempPathA(MAX_PATH, base);
    // Shared by all folders of the process, so each attempt gets a new name and a leftover folder
    // with the same process id is passed over.
    static unsigned s_counter = 0;
    for (;;) {
        m_path = std::string(base) + "ravelist-win32-" + std::to_string(::GetCurrentProcessId()) + "-"
                 + std::to_string(++s_counter);
        if (::CreateDirectoryA(m_path.c_str(), nullptr))
            break;
    }
}

TempFolder::~TempFolder() { RemoveTree(m_path); }

namespace {

struct CModalRun {
    CTemplateDialog* outer = nullptr; // the dialog open before (not ours)
    const std::vector<ModalStep>* steps = nullptr;
    std::size_t next = 0;
    bool bFinished = false;
    DWORD started = 0;
};
CModalRun* g_pRun = nullptr;

constexpr DWORD kTimeoutMs = 10000;

void CALLBACK OnTick(HWND, UINT, UINT_PTR timer, DWORD)
{
    CModalRun* run = g_pRun;
    if (!run || run->bFinished)
        return;
    CTemplateDialog* open = CTemplateDialog::Innermost();
    const HWND dialog = open && open != run->outer ? open->Handle() : nullptr;
    // Tested before visibility, so a dialog that never shows is ended too. The unsigned difference
    // survives a wrap of the tick count: started at 0xFFFFFFF0 and now at 0x10 gives 32 ms.
    if (::GetTickCount() - run->started > kTimeoutMs) {
        ADD_FAILURE() << "the dialog did not end in time";
        run->bFinished = true;
        ::KillTimer(nullptr, timer);
        if (dialog)
            ::EndDialog(dialog, IDCANCEL);
        return;
    }
    if (!dialog || !::IsWindowVisible(dialog))
        return; // not up yet
    // The index moves on before the step runs, so if a step pumps messages, a tick inside it takes
    // the next step and not the same one again.
    if (run->next < run->steps->size()) {
        (*run->steps)[run->next++](dialog);
        return;
    }
    run->bFinished = true;
    ::KillTimer(nullptr, timer);
    ADD_FAILURE() << "the dialog was left open after the last step";
    ::EndDialog(dialog, IDCANCEL);
}

} // namespace

void InModal(const std::function<void()>& open, const std::vector<ModalStep>& steps)
{
    CModalRun run;
    run.outer = CTemplateDialog::Innermost();
    run.steps = &steps;
    run.started = ::GetTickCount();
    // The earlier run is put back before returning, so g_pRun never keeps pointing at this stack
    // object.
    CModalRun* saved = g_pRun;
    g_pRun = &run;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 15, OnTick);
    open();
    if (!run.bFinished)
        ::KillTimer(nullptr, timer);
    g_pRun = saved;
    EXPECT_EQ(run.next, steps.size()) << "the dialog ended before its last step, or never came up";
}

void Click(HWND dialog, int id) { ::SendMessageA(::GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

void SetText(HWND dialog, int id, const std::string& text) { ::SetDlgItemTextA(dialog, id, text.c_str()); }

std::string Text(HWND dialog, int id) { return WindowText(::GetDlgItem(dialog, id)); }

std::vector<std::string> ListItems(HWND dialog, int id)
{
    const HWND list = ::GetDlgItem(dialog, id);
    std::vector<std::string> items;
    const LRESULT count = ::SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i)
        items.push_back(ListEntryText(list, i));
    return items;
}

void SelectItem(HWND dialog, int id, int index)
{
    ::SendMessageA(::GetDlgItem(dialog, id), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// Posted rather than sent, so the key passes through the dialog's message loop, where Tab, Enter
// and Escape are handled. The low word is a repeat count of 1 and the scan code starts at bit 16;
// the key-up adds the two top bits, so scan code 0x0F gives 0x000F0001, then 0xC00F0001.
void PostKey(WORD key)
{
    const HWND focus = ::GetFocus();
    const UINT scan = ::MapVirtualKeyA(key, MAPVK_VK_TO_VSC);
    ::PostMessageA(focus, WM_KEYDOWN, key, 1 | (scan << 16));
    ::PostMessageA(focus, WM_KEYUP, key, 1 | (scan << 16) | 0xC0000000u);
}

int FocusId(HWND dialog)
{
    const HWND focus = ::GetFocus();
    // IsChild is false for the dialog itself, so focus on the dialog window also gives -2.
    return focus && ::IsChild(dialog, focus) ? ::GetDlgCtrlID(focus) : -2;
}

bool IsOpen(HWND dialog) { return ::IsWindow(dialog) && ::IsWindowVisible(dialog); }

RECT ControlRect(HWND dialog, HWND control)
{
    RECT rect;
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

OrderFixture::OrderFixture() { ResetRunState(); }

void OrderFixture::SetUp()
{
    ::CreateDirectoryA(m_folder.File("order").c_str(), nullptr);
    ::CreateDirectoryA(m_folder.File("back").c_str(), nullptr);
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on a
    // half-made order.
    ASSERT_TRUE(WriteGoldenOrder(In("device.ini"), In(""), Out("")));
}

void OrderFixture::TearDown() { ResetRunState(); }

std::string GoldenFile(const std::string& name)
{
    return ReadFileBytes(std::string(RAVELIST_WINDOWS_SOURCE_DIR) + "\\tests\\e2e\\fixtures\\golden\\" + name);
}

std::string GoldenPackedWithoutPassword()
{
    // The golden file ends with the four lines of its security block.
    std::string packed = GoldenFile("expected.pa0");
    for (int line = 0; line < 4 && !packed.empty(); ++line) {
        // Starting three characters from the end skips the last line's own CR LF and finds the one
        // before it. "A\r\nB\r\n" has size 6, the search from 3 finds 1, and resizing to 3 leaves
        // "A\r\n".
        const std::size_t end = packed.rfind("\r\n", packed.size() - 3);
        packed.resize(end == std::string::npos ? 0 : end + 2);
    }
    return packed;
}

} // namespace win32_test
