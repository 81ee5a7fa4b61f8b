#include "gui/qt/password_dialog.h"

#include "app/app_messages.h"
#include "app/dialog_rules.h"
#include "app/security_properties.h"
#include "app/user_prompts.h"
#include "gui/qt/qt_text.h"
#include "platform/secret_memory.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Swallows every Enter key of the application while it is installed.
class CEnterSwallower : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride: {
            // The cast holds because all three event types above are delivered as QKeyEvent.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return true;
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

CPasswordDlg::CPasswordDlg(IUserPrompts& prompts, QWidget* parent)
    : CTemplateDialog(*FindDialogTemplate(IDD_PASSWORD), parent), m_prompts(prompts),
      m_pEdit(Edit(IDC_PASSWORD_EDIT))
{
    connect(m_pEdit, &QLineEdit::textEdited, this, &CPasswordDlg::Filter);
    connect(Button(IDC_PASSWORD_OK), &QPushButton::clicked, this, &CPasswordDlg::Ok);
    connect(Button(IDC_PASSWORD_CANCEL), &QPushButton::clicked, this, &QDialog::reject);
}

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

int CPasswordDlg::exec()
{
    // The edit starts with the last accepted password or, while none has
    // been accepted, with the text OK read last.
    m_pEdit->setText(ToQt(m_strAccepted.empty() ? m_strPassword : m_strAccepted));
    platform::WipeString(m_strLastValid);
    CEnterSwallower swallower;
    qApp->installEventFilter(&swallower);
    const int result = QDialog::exec();
    qApp->removeEventFilter(&swallower);
    return result;
}

void CPasswordDlg::Filter(const QString& text)
{
    // Called for the user's edits only; the texts set here cause no call.
    std::string current = FromQt(text);
    const platform::CWipeOnExit wipeCurrent(current);
    const CPasswordFilter filtered = FilterPassword(current, m_strLastValid);
    if (!filtered.bRefused)
        return;
    m_prompts.ShowMessage(AppMessageText(AppMessage::PasswordCharacters));
    m_pEdit->setText(ToQt(filtered.text));
    m_pEdit->setCursorPosition(static_cast<int>(filtered.caret));
    m_pEdit->setFocus();
}

void CPasswordDlg::Ok()
{
    // Every copy of the text made here is ours to wipe.
    std::string text = FromQt(m_pEdit->text());
    const platform::CWipeOnExit wipeText(text);
    platform::AssignSecret(m_strPassword, text);
    const std::string message = AcceptPassword(m_strPassword, m_nMinLen, m_nMaxLen);
    if (!message.empty()) {
        m_prompts.ShowMessage(message);
        return;
    }
    platform::AssignSecret(m_strAccepted, m_strPassword);
    accept();
}
