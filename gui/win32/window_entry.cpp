// GUI mode of the Windows program: the window is linked into it. Start-up
// has read the command line; this builds the main window, loads the
// device INI file and runs the message loop until the window closes.

#include "app/startup.h"
#include "app/window_loader.h"
#include "gui/win32/main_frame.h"
#include "gui/win32/win32_prompts.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdio>

int OpenWindow(int, const char* const*)
{
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_BAR_CLASSES | ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
    ::InitCommonControlsEx(&controls);

    CWin32Prompts prompts;
    CMainFrame frame(::GetModuleHandleA(nullptr), prompts, [] { ::PostQuitMessage(0); });
    if (!frame.Create()) {
        std::fprintf(stderr, "ravelist: cannot open the window; use -p or -u for a batch run\n");
        return 1;
    }
    frame.ShowCentered();
    LoadStartupIni(&frame);
    frame.RefreshCommands();

    MSG message{};
    while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (frame.TranslateKey(message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}
