// Pictures of the Windows window for the README: the main window before and
// after a device INI file is loaded, and every dialog (the Pack dialog
// after a successful pack). scripts/screenshots.sh runs it under Wine in a
// virtual desktop, which draws the frames; each picture is the window as
// the screen shows it.
//
// Usage: win32_screenshots EXAMPLE_ORDER_FOLDER OUTPUT_FOLDER (Windows paths)

#include "order_files.h"
#include "png_file.h"
#include "support/scripted_prompts.h"

#include "app/dialog_templates.h"
#include "gui/win32/main_frame.h"
#include "gui/win32/resource_ids.h"
#include "gui/win32/template_dialog.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string g_outputFolder;
// Counts pictures that could not be written. The run goes on to the next picture, and main turns
// the count into its exit code.
int g_failures = 0;

// Lets the window draw itself: every pending message, then a moment for
// the screen.
void Settle()
{
    // Handling one message can cause others, such as a repaint, so the queue is emptied five times
    // with a pause of 60 ms after each, at least 300 ms in all.
    for (int round = 0; round < 5; ++round) {
        MSG message;
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
        ::Sleep(60);
    }
}

// The window as the screen shows it, frame and title bar included.
void Save(HWND window, const char* name)
{
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    Settle();
    RECT rect;
    ::GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // A null window gives the device context of the whole screen. The picture is copied from
    // there, so the window has to be visible and in front when this runs.
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // rows from the top
    info.bmiHeader.biPlanes = 1;
    // With four bytes a pixel the rows need no padding, so pixel i starts at byte i * 4.
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    // A DIB section lets the program read the copied pixels directly through the bits pointer,
    // which is valid only until the bitmap is deleted.
    HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    ::GdiFlush();
    // GDI may hold drawing calls back, so the pixels are read only after GdiFlush has carried out
    // the copy.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    const auto* pixels = static_cast<const std::uint8_t*>(bits);
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
        // Windows stores blue, green, red and an unused byte, while the PNG wants red first.
        rgb[i * 3] = pixels[i * 4 + 2];
        rgb[i * 3 + 1] = pixels[i * 4 + 1];
        rgb[i * 3 + 2] = pixels[i * 4];
    }
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    const std::string path = g_outputFolder + "\\" + name;
    if (!WritePngFile(path, width, height, rgb)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        ++g_failures;
    }
}

// Runs `act` on a dialog that `open` shows, once it is up; `act` ends it.
std::function<void(HWND)> g_act;
// The dialog that was already open when InDialog was called, or null. The timer needs it to tell
// the new dialog from the old one.
CTemplateDialog* g_pOuter = nullptr;

// A timer callback gets no pointer to data of the caller, which is why the action and the outer
// dialog are globals. The dialog's own message loop delivers the ticks, and the callback returns
// without doing anything until a new dialog is visible.
void CALLBACK OnTick(HWND, UINT, UINT_PTR timer, DWORD)
{
    CTemplateDialog* open = CTemplateDialog::Innermost();
    if (!open || open == g_pOuter || !open->Handle() || !::IsWindowVisible(open->Handle()))
        return;
    ::KillTimer(nullptr, timer);
    // The timer is stopped first, because the action handles messages itself while a picture
    // settles, and another tick would then start it again. Moving the action into a local keeps it
    // alive while it runs, whatever happens to the global.
    const auto act = std::move(g_act);
    act(open->Handle());
}

// A modal dialog blocks its caller, so the timer has to be running before open is called. The call
// returns once the action has closed the dialog; an action that leaves it open would hang the
// program.
void InDialog(const std::function<void()>& open, const std::function<void(HWND)>& act)
{
    g_act = act;
    g_pOuter = CTemplateDialog::Innermost();
    ::SetTimer(nullptr, 0, 30, OnTick);
    open();
}

// Sent rather than posted, so the button's work is done when this returns and a picture can follow
// directly.
void Click(HWND dialog, int id) { ::SendMessageA(::GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

// Like a menu choice. It comes back only after the dialog opened by the command has been closed.
void Command(HWND frame, int command) { ::SendMessageA(frame, WM_COMMAND, static_cast<WPARAM>(command), 0); }

// Reads the whole file into memory first. A source that cannot be opened leaves the input stream
// in a failed state, which gives false.
bool Copy(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return in.good() || in.eof() ? static_cast<bool>(out) : false;
}

} // namespace

// The order of the pictures matters: the empty main window comes before the INI dialog, and that
// dialog loads the order which the loaded window and the pack need. The exit code is 2 for wrong
// arguments and 1 for a failed step, a picture not written or an unexpected message.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: win32_screenshots EXAMPLE_ORDER_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string example = argv[1];
    g_outputFolder = argv[2];
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_BAR_CLASSES | ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
    ::InitCommonControlsEx(&controls);

    // The example order in a folder of a readable name, its INI file naming
    // the files there.
    const std::string folder = "C:\\orders\\ord001";
    ::CreateDirectoryA("C:\\orders", nullptr);
    ::CreateDirectoryA(folder.c_str(), nullptr);
    ::CreateDirectoryA((folder + "\\back").c_str(), nullptr);
    for (const char* name : {"rom.s", "option.fdc", "segment.sdc", "device.properties"})
        if (!Copy(example + "\\" + name, folder + "\\" + name)) {
            std::fprintf(stderr, "cannot copy %s\n", name);
            return 1;
        }
    const std::string ini = folder + "\\device.ini";
    if (!win32_test::WriteOrderIni(example + "\\device.desc", ini, folder + "\\", folder + "\\back\\")) {
        std::fprintf(stderr, "cannot make the device INI file\n");
        return 1;
    }
    // Clears the run's state before the frame is created, so that the first picture shows no
    // loaded file.
    win32_test::ResetRunState();

    // Messages are collected here instead of being shown, so no message box can stop the run or
    // cover a window.
    test_support::ScriptedPrompts prompts;
    CMainFrame frame(::GetModuleHandleA(nullptr), prompts);
    if (!frame.Create())
        return 1;
    frame.ShowCentered();
    ::SetForegroundWindow(frame.Handle());
    Save(frame.Handle(), "windows-main-window.png");

    InDialog([&] { Command(frame.Handle(), ID_TOOL_INI); },
             [&](HWND dialog) {
                 ::SetDlgItemTextA(dialog, IDC_INI_EDIT, ini.c_str());
                 ::SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(dialog, IDC_INI_EDIT)),
                                TRUE);
                 Save(dialog, "windows-device-ini-dialog.png");
                 Click(dialog, IDC_OK);
             });
    Save(frame.Handle(), "windows-main-window-loaded.png");

    InDialog([&] { Command(frame.Handle(), ID_TOOL_PACK); },
             [&](HWND dialog) {
                 // Packs before the picture is taken, so that the dialog shows the result.
                 Click(dialog, IDC_PACK_RUN);
                 ::SendMessageA(dialog, WM_NEXTDLGCTL,
                                reinterpret_cast<WPARAM>(::GetDlgItem(dialog, IDC_PACK_INPUTS)), TRUE);
                 ::SendMessageA(::GetDlgItem(dialog, IDC_PACK_INPUTS), LB_SETCURSEL, 0, 0);
                 Save(dialog, "windows-pack-dialog.png");
                 Click(dialog, IDC_CANCEL);
             });
    InDialog([&] { Command(frame.Handle(), ID_TOOL_UNPACK); },
             [&](HWND dialog) {
                 Save(dialog, "windows-unpack-dialog.png");
                 Click(dialog, IDC_CANCEL);
             });
    InDialog([&] { Command(frame.Handle(), ID_TOOL_PASSWORD); },
             [&](HWND dialog) {
                 ::SetDlgItemTextA(dialog, IDC_PASSWORD_EDIT, "Demo2024");
                 // The picture is taken before Cancel, which leaves the sample password unused.
                 Save(dialog, "windows-password-dialog.png");
                 Click(dialog, IDC_PASSWORD_CANCEL);
             });
    InDialog([&] { Command(frame.Handle(), ID_APP_ABOUT); },
             [&](HWND dialog) {
                 Save(dialog, "windows-about-box.png");
                 Click(dialog, IDC_OK);
             });
    // None of the steps should give a message, so each one found here is printed and makes the run
    // fail.
    for (const std::string& message : prompts.messages)
        std::fprintf(stderr, "message: %s\n", message.c_str());
    return prompts.messages.empty() && g_failures == 0 ? 0 : 1;
}
