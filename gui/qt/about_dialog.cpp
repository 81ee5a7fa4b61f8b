/*
 * Builds the About box from its template; OK closes it.
 */
#include "gui/qt/about_dialog.h"

#include <QPushButton>

CAboutDlg::CAboutDlg(QWidget* parent) : CTemplateDialog(*FindDialogTemplate(IDD_ABOUT), parent)
{
    connect(Button(IDC_OK), &QPushButton::clicked, this, &QDialog::accept);
}
