#pragma once
// The Password dialog: a masked edit of digits and letters whose length the
// properties file bounds. The object lives as long as the window; it keeps
// the accepted password and shows it again at the next showing. While it is
// open, Enter reaches no window.

#include "gui/qt/template_dialog.h"

#include <string>

class IUserPrompts;
struct PasswordLengths;
class QLineEdit;
class QPushButton;

class CPasswordDlg : public CTemplateDialog {
    Q_OBJECT
public:
    CPasswordDlg(IUserPrompts& prompts, QWidget* parent);
    ~CPasswordDlg() override; // wipes the texts it kept
    // The lengths OK takes, from the Password command (PreparePasswordDialog).
    void SetLengths(const PasswordLengths& lengths);
    int exec() override;

private:
    void Filter(const QString& text);
    void Ok();

    IUserPrompts& m_prompts;
    QLineEdit* m_pEdit;
    std::string m_strPassword;  // the text OK read last
    std::string m_strAccepted;  // the last accepted password
    std::string m_strLastValid; // the last text that passed the filter
    int m_nMinLen = 0;
    int m_nMaxLen = 0;
};
