/*
 * Takes the path of an INI file, typed or chosen, and closes with success only when
 * AcceptIniSelection agrees to it.
 */
#include "gui/qt/ini_select_dialog.h"

#include "app/dialog_rules.h"
#include "gui/qt/qt_text.h"

#include <QLineEdit>
#include <QPushButton>

CIniSelectDlg::CIniSelectDlg(IUserPrompts& prompts, QWidget* parent)
    : CTemplateDialog(*FindDialogTemplate(IDD_INI_SELECT), parent), m_prompts(prompts), m_pEdit(Edit(IDC_INI_EDIT))
{
    connect(Button(IDC_INI_REF), &QPushButton::clicked, this, &CIniSelectDlg::Ref);
    connect(Button(IDC_OK), &QPushButton::clicked, this, &CIniSelectDlg::Ok);
    connect(Button(IDC_CANCEL), &QPushButton::clicked, this, &QDialog::reject);
}

void CIniSelectDlg::Ref()
{
    const std::string chosen = ChooseIniFile(m_prompts);
    // An empty choice leaves the text already in the edit as it was.
    if (!chosen.empty())
        m_pEdit->setText(ToQt(chosen));
}

void CIniSelectDlg::Ok()
{
    if (AcceptIniSelection(FromQt(m_pEdit->text()), m_prompts)) {
        accept();
        return;
    }
    // After a refusal the dialog stays open, with the focus on the path to correct.
    m_pEdit->setFocus();
}
