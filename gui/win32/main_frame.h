#pragma once
// The main window: a menu and a toolbar over an empty view. Its commands
// open the Pack, Unpack, Device INI selection and Password dialogs and the
// About box; Pack, Unpack and Password are enabled exactly while a device
// INI file is loaded. Closing it writes the settings file.

#include "app/startup.h"
#include "gui/win32/file_list_dialog.h"
#include "gui/win32/password_dialog.h"

#include <windows.h>

#include <functional>
#include <memory>

class IUserPrompts;

class CMainFrame : public IStartupShell {
public:
    // `closed` runs when the window has been destroyed (the program ends
    // its message loop there).
    CMainFrame(HINSTANCE instance, IUserPrompts& prompts, std::function<void()> closed = nullptr);
    ~CMainFrame() override;
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // Makes the window (hidden) with its menu and toolbar; false when it
    // or the toolbar cannot be made.
    bool Create();
    // 700 x 500 pixels in the middle of the primary screen, shown.
    void ShowCentered();
    // The enabling rule of Pack, Unpack and Password, on the menu and the
    // toolbar.
    void RefreshCommands();
    // What a key does in the main window: its accelerator's command.
    bool TranslateKey(MSG& message);

    // IStartupShell
    IMessageBox& WindowMessageBox() override;
    void SetTitle(const std::string& text) override;

    HWND Handle() const { return m_hWnd; }
    HWND Toolbar() const { return m_hToolbar; }
    HACCEL Accelerators() const { return m_hAccelerators; }
    CFileListDialog& PackDialog() { return m_packDlg; }
    CFileListDialog& UnpackDialog() { return m_unpackDlg; }
    CPasswordDlg& PasswordDialog() { return m_passwordDlg; }

    // The window class of the main window.
    static constexpr const char* kClassName = "RavelistMainFrame";

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommand(int command);
    void Pack();
    void Unpack();
    void SelectIni();
    void Password();
    void About();

    HINSTANCE m_hInstance;
    IUserPrompts& m_prompts;
    std::function<void()> m_closed;
    CFileListDialog m_packDlg;
    CFileListDialog m_unpackDlg;
    CPasswordDlg m_passwordDlg;
    HWND m_hWnd = nullptr;
    HWND m_hToolbar = nullptr;
    HACCEL m_hAccelerators = nullptr;
};
