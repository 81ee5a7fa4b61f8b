#pragma once
// The Password dialog: a masked edit of digits and letters whose length the
// properties file bounds. The object lives as long as the window; it keeps
// the accepted password and shows it again at the next showing. While it is
// open, a keyboard hook of the thread swallows every Enter, so that Enter
// reaches no window.

#include "gui/win32/template_dialog.h"

#include <string>

class IUserPrompts;
struct PasswordLengths;

class CPasswordDlg : public CTemplateDialog {
public:
    explicit CPasswordDlg(IUserPrompts& prompts);
    ~CPasswordDlg() override; // wipes the texts it kept
    // The lengths OK takes, from the Password command (PreparePasswordDialog).
    void SetLengths(const PasswordLengths& lengths);

    // Whether the Enter hook is installed (it is exactly while the dialog
    // is open).
    static bool EnterHookInstalled() { return s_hKeyboardHook != nullptr; }

protected:
    void OnInit() override;
    bool OnCommand(int id, int code) override;
    void OnDestroy() override;

private:
    static LRESULT CALLBACK KeyboardHook(int code, WPARAM wParam, LPARAM lParam);
    void Filter();
    void Ok();

    IUserPrompts& m_prompts;
    std::string m_strPassword;  // the text OK read last
    std::string m_strAccepted;  // the last accepted password
    std::string m_strLastValid; // the last text that passed the filter
    int m_nMinLen = 0;
    int m_nMaxLen = 0;
    bool m_bIgnoreUpdate = false; // while the dialog itself sets the text

    static HHOOK s_hKeyboardHook;
};
