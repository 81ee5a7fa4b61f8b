/*
 * Ends the modal box once its OK button is clicked.
 */
#include "gui/win32/about_dialog.h"

bool CAboutDlg::OnCommand(int id, int code)
{
    if (id == IDC_OK && code == BN_CLICKED) {
        End(IDOK);
        return true;
    }
    return false;
}
