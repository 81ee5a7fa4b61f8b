#include "gui/win32/password_dialog.h"

#include "app/app_messages.h"
#include "app/dialog_rules.h"
#include "app/security_properties.h"
#include "app/user_prompts.h"
#include "gui/win32/win32_text.h"
#include "platform/secret_memory.h"

HHOOK CPasswordDlg::s_hKeyboardHook = nullptr;

CPasswordDlg::CPasswordDlg(IUserPrompts& prompts) : CTemplateDialog(IDD_PASSWORD), m_prompts(prompts) {}

CPasswordDlg::~CPasswordDlg()
{
    platform::WipeString(m_strPassword);
    platform::WipeString(m_strAccepted);
    platform::WipeString(m_strLastValid);
}

void CPasswordDlg::SetLengths(const PasswordLengths& lengths)
{
    m_nMinLen = lengths.nMin;
    m_nMaxLen = lengths.nMax;
}

LRESULT CALLBACK CPasswordDlg::KeyboardHook(int code, WPARAM wParam, LPARAM lParam)
{
    // Other keys, and codes other than HC_ACTION, must go on to the next hook in the chain.
    if (code == HC_ACTION && wParam == VK_RETURN)
        return 1; // swallowed: it reaches no window
    return ::CallNextHookEx(s_hKeyboardHook, code, wParam, lParam);
}

void CPasswordDlg::OnInit()
{
    // The edit starts with the last accepted password or, while none has
    // been accepted, with the text OK read last.
    platform::WipeString(m_strLastValid);
    m_bIgnoreUpdate = true;
    ::SetWindowTextA(Control(IDC_PASSWORD_EDIT), (m_strAccepted.empty() ? m_strPassword : m_strAccepted).c_str());
    m_bIgnoreUpdate = false;
    if (!s_hKeyboardHook)
        s_hKeyboardHook = ::SetWindowsHookExA(WH_KEYBOARD, KeyboardHook, nullptr, ::GetCurrentThreadId());
}

void CPasswordDlg::OnDestroy()
{
    if (s_hKeyboardHook) {
        ::UnhookWindowsHookEx(s_hKeyboardHook);
        s_hKeyboardHook = nullptr;
    }
}

bool CPasswordDlg::OnCommand(int id, int code)
{
    if (id == IDC_PASSWORD_EDIT && code == EN_UPDATE) {
        Filter();
        return true;
    }
    if (code != BN_CLICKED)
        return false;
    if (id == IDC_PASSWORD_OK) {
        Ok();
        return true;
    }
    if (id == IDC_PASSWORD_CANCEL) {
        End(IDCANCEL);
        return true;
    }
    // False hands the command to the base class, which ends the dialog on IDCANCEL.
    return false;
}

void CPasswordDlg::Filter()
{
    // The texts the dialog sets itself pass unchecked.
    if (m_bIgnoreUpdate)
        return;
    const HWND edit = Control(IDC_PASSWORD_EDIT);
    std::string current = WindowText(edit);
    const platform::CWipeOnExit wipeCurrent(current);
    const CPasswordFilter filtered = FilterPassword(current, m_strLastValid);
    if (!filtered.bRefused)
        return;
    m_prompts.ShowMessage(AppMessageText(AppMessage::PasswordCharacters));
    m_bIgnoreUpdate = true;
    ::SetWindowTextA(edit, filtered.text.c_str());
    m_bIgnoreUpdate = false;
    // The caret where the refused character was, nothing selected.
    FocusControl(edit);
    const auto caret = static_cast<WPARAM>(filtered.caret);
    ::SendMessageA(edit, EM_SETSEL, caret, static_cast<LPARAM>(caret));
    ::SendMessageA(edit, EM_SCROLLCARET, 0, 0);
}

void CPasswordDlg::Ok()
{
    // Every copy of the text made here is ours to wipe.
    std::string text = WindowText(Control(IDC_PASSWORD_EDIT));
    const platform::CWipeOnExit wipeText(text);
    platform::AssignSecret(m_strPassword, text);
    const std::string message = AcceptPassword(m_strPassword, m_nMinLen, m_nMaxLen);
    if (!message.empty()) {
        m_prompts.ShowMessage(message);
        return;
    }
    platform::AssignSecret(m_strAccepted, m_strPassword);
    End(IDOK);
}
