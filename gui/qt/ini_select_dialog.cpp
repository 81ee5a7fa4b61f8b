#include "gui/qt/ini_select_dialog.h"

#include "app/dialog_rules.h"
#include "gui/qt/qt_text.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int kIniPathChars = 260;
}

CIniSelectDlg::CIniSelectDlg(IUserPrompts& prompts, QWidget* parent)
    : CTemplateDialog(parent, QStringLiteral("Device INI file Select"), 283, 87), m_prompts(prompts)
{
    AddGroup(QStringLiteral("INI file (.ini)"), 10, 14, 265, 40);
    m_pEdit = AddEdit(QStringLiteral("ini"), 19, 31, 218, 12);
    m_pEdit->setMaxLength(kIniPathChars);
    QPushButton* ref = AddButton(QStringLiteral("iniRef"), QStringLiteral("Ref"), 242, 31, 19, 12);
    QPushButton* ok = AddButton(QStringLiteral("ok"), QStringLiteral("OK"), 209, 63, 29, 14);
    QPushButton* cancel = AddButton(QStringLiteral("cancel"), QStringLiteral("Cancel"), 243, 63, 29, 14);
    SetEnterButtons({ref, ok, cancel});
    connect(ref, &QPushButton::clicked, this, &CIniSelectDlg::Ref);
    connect(ok, &QPushButton::clicked, this, &CIniSelectDlg::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CIniSelectDlg::Ref()
{
    const std::string chosen = ChooseIniFile(m_prompts);
    if (!chosen.empty())
        m_pEdit->setText(ToQt(chosen));
}

void CIniSelectDlg::Ok()
{
    if (AcceptIniSelection(FromQt(m_pEdit->text()), m_prompts)) {
        accept();
        return;
    }
    m_pEdit->setFocus();
}
