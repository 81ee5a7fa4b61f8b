#include "gui/win32/main_frame.h"

#include "gui/win32/win32_text.h"

#include "app/app_messages.h"
#include "app/dialog_rules.h"
#include "app/user_prompts.h"
#include "check/reporter.h"
#include "gui/win32/about_dialog.h"
#include "gui/win32/frame_resources.h"
#include "gui/win32/ini_select_dialog.h"
#include "gui/win32/resource_ids.h"
#include "state/run_state.h"

#include <commctrl.h>

namespace {
constexpr int kWidth = 700;
constexpr int kHeight = 500;
constexpr int kBaseDpi = 96;
} // namespace

CMainFrame::CMainFrame(HINSTANCE instance, IUserPrompts& prompts, std::function<void()> closed)
    : m_hInstance(instance), m_prompts(prompts), m_closed(std::move(closed)),
      m_packDlg(CFileListDialog::Kind::Pack, prompts, [this] { RefreshCommands(); }),
      m_unpackDlg(CFileListDialog::Kind::Unpack, prompts, [this] { RefreshCommands(); }), m_passwordDlg(prompts)
{
}

CMainFrame::~CMainFrame()
{
    if (m_hWnd) {
        m_closed = nullptr;
        ::DestroyWindow(m_hWnd);
    }
    if (m_hAccelerators)
        ::DestroyAcceleratorTable(m_hAccelerators);
}

bool CMainFrame::Create()
{
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (!::GetClassInfoExA(m_hInstance, kClassName, &windowClass)) {
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = WindowProc;
        windowClass.hInstance = m_hInstance;
        windowClass.hIcon = ::LoadIconA(m_hInstance, MAKEINTRESOURCEA(IDR_MAINFRAME));
        windowClass.hIconSm = static_cast<HICON>(::LoadImageA(m_hInstance, MAKEINTRESOURCEA(IDR_MAINFRAME),
                                                              IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                                              ::GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
        windowClass.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = kClassName;
        if (!::RegisterClassExA(&windowClass))
            return false;
    }
    m_hWnd =
        ::CreateWindowExA(0, kClassName, AppMessageText(AppMessage::WindowTitle), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                          CW_USEDEFAULT, kWidth, kHeight, nullptr, CreateFrameMenu(), m_hInstance, this);
    if (!m_hWnd)
        return false;
    const UINT dpi = ::GetDpiForWindow(m_hWnd);
    m_hToolbar = CreateFrameToolbar(m_hWnd, m_hInstance, MulDiv(16, dpi ? static_cast<int>(dpi) : kBaseDpi, kBaseDpi));
    if (!m_hToolbar) {
        ::DestroyWindow(m_hWnd);
        m_hWnd = nullptr;
        return false;
    }
    m_hAccelerators = CreateFrameAccelerators();
    RefreshCommands();
    return true;
}

void CMainFrame::ShowCentered()
{
    // The primary screen's middle: the whole window, frame included, is
    // 700 x 500.
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    ::SetWindowPos(m_hWnd, nullptr, (width - kWidth) / 2, (height - kHeight) / 2, kWidth, kHeight,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    ::ShowWindow(m_hWnd, SW_SHOW);
    SetTitle(AppMessageText(AppMessage::WindowTitle));
    ::UpdateWindow(m_hWnd);
}

void CMainFrame::RefreshCommands()
{
    if (!m_hWnd)
        return;
    const bool bLoaded = g_bIniLoaded == 1;
    // The INI and About commands are left out because they work without a loaded INI file.
    for (int command : {ID_TOOL_PACK, ID_TOOL_UNPACK, ID_TOOL_PASSWORD}) {
        ::EnableMenuItem(::GetMenu(m_hWnd), static_cast<UINT>(command),
                         MF_BYCOMMAND | (bLoaded ? MF_ENABLED : MF_GRAYED));
        ::SendMessageA(m_hToolbar, TB_ENABLEBUTTON, static_cast<WPARAM>(command), MAKELPARAM(bLoaded, 0));
    }
    ::DrawMenuBar(m_hWnd);
}

bool CMainFrame::TranslateKey(MSG& message)
{
    // True means the key has already been sent as a command, so the message loop should not
    // dispatch the message as well.
    return m_hWnd && m_hAccelerators && ::TranslateAcceleratorA(m_hWnd, m_hAccelerators, &message);
}

IMessageBox& CMainFrame::WindowMessageBox() { return m_prompts; }

void CMainFrame::SetTitle(const std::string& text)
{
    if (m_hWnd)
        ::SetWindowTextA(m_hWnd, text.c_str());
}

LRESULT CALLBACK CMainFrame::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* frame = static_cast<CMainFrame*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(frame));
        // Messages handled while CreateWindowExA is still running already need the handle.
        frame->m_hWnd = window;
    }
    auto* frame = reinterpret_cast<CMainFrame*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    // Some messages, such as WM_GETMINMAXINFO, come before WM_NCCREATE, when no object is attached
    // yet.
    if (!frame)
        return ::DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The last message of the window.
        ::SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        // The link to the object is cut first and the default handling done next. The callback
        // comes last, so it finds m_hWnd already null.
        const LRESULT result = ::DefWindowProcA(window, message, wParam, lParam);
        frame->m_hWnd = nullptr;
        if (frame->m_closed)
            frame->m_closed();
        return result;
    }
    return frame->OnMessage(message, wParam, lParam);
}

LRESULT CMainFrame::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // The low word is the command id whether a menu item, a button or a key sent it.
        OnCommand(LOWORD(wParam));
        return 0;
    case WM_INITMENUPOPUP:
        // Brings the items up to date just before a popup opens.
        RefreshCommands();
        return 0;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == TTN_GETDISPINFOA) {
            auto* tip = reinterpret_cast<NMTTDISPINFOA*>(lParam);
            // A toolbar button's tip carries the command id in idFrom. The cast only satisfies the
            // field's type, as the text is not written to.
            tip->lpszText = const_cast<char*>(ToolbarTip(static_cast<int>(header->idFrom)));
            return 0;
        }
        break;
    }
    case WM_SIZE:
        // WM_SIZE can arrive before Create has made the toolbar.
        if (m_hToolbar)
            ::SendMessageA(m_hToolbar, TB_AUTOSIZE, 0, 0);
        return 0;
    case WM_DPICHANGED: {
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        ::SetWindowPos(m_hWnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                       suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    // The settings are written only on this path; the DestroyWindow call in the destructor sends
    // no WM_CLOSE.
    case WM_CLOSE:
        // End(&X), the close box and Alt+F4 all come here.
        SaveSettingsFile();
        ::DestroyWindow(m_hWnd);
        return 0;
    case WM_DESTROY: {
        // A parent gets WM_DESTROY before its children are destroyed, so the toolbar can still be
        // asked for its image list. The list is freed only after the toolbar that uses it.
        if (m_hToolbar) {
            auto images = reinterpret_cast<HIMAGELIST>(::SendMessageA(m_hToolbar, TB_GETIMAGELIST, 0, 0));
            ::DestroyWindow(m_hToolbar);
            if (images)
                ::ImageList_Destroy(images);
            m_hToolbar = nullptr;
        }
        return 0;
    }
    default:
        break;
    }
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

void CMainFrame::OnCommand(int command)
{
    // A command of Pack, Unpack or Password reaches nothing while it is
    // disabled, whichever way it was sent.
    const bool bLoaded = g_bIniLoaded == 1;
    switch (command) {
    case ID_TOOL_PACK:
        if (bLoaded)
            Pack();
        break;
    case ID_TOOL_UNPACK:
        if (bLoaded)
            Unpack();
        break;
    case ID_TOOL_PASSWORD:
        if (bLoaded)
            Password();
        break;
    case ID_TOOL_INI:
        SelectIni();
        break;
    case ID_APP_ABOUT:
        About();
        break;
    case ID_APP_EXIT:
        ::SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
        break;
    default:
        // The other keys of the accelerator table (new, open, save, the
        // clipboard, the panes) have nothing to act on: the document holds
        // and stores nothing.
        break;
    }
}

void CMainFrame::Pack()
{
    m_packDlg.DoModal(m_hWnd);
    // A run may have changed the loaded state, so the commands are refreshed after the dialog
    // closes too.
    RefreshCommands();
}

void CMainFrame::Unpack()
{
    m_unpackDlg.DoModal(m_hWnd);
    RefreshCommands();
}

void CMainFrame::SelectIni()
{
    CIniSelectDlg dialog(m_prompts);
    // The title follows the loaded file; a cancelled selection leaves it.
    const bool bLoaded = dialog.DoModal(m_hWnd) == IDOK;
    // The current title is passed along so that it can be kept; without a window an empty one
    // stands in for it.
    SetTitle(TitleAfterIniSelection(bLoaded, m_hWnd ? WindowText(m_hWnd) : std::string()));
    RefreshCommands();
}

void CMainFrame::Password()
{
    PasswordLengths lengths;
    if (PreparePasswordDialog(m_prompts, lengths)) {
        m_passwordDlg.SetLengths(lengths);
        m_passwordDlg.DoModal(m_hWnd);
    }
}

void CMainFrame::About()
{
    CAboutDlg dialog;
    dialog.DoModal(m_hWnd);
}
