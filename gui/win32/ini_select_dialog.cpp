/*
 * Lets the user type or choose an INI path and submits it on OK; the dialog closes only when
 * AcceptIniSelection returns true.
 */
#include "gui/win32/ini_select_dialog.h"

#include "app/dialog_rules.h"
#include "gui/win32/win32_text.h"

CIniSelectDlg::CIniSelectDlg(IUserPrompts& prompts) : CTemplateDialog(IDD_INI_SELECT), m_prompts(prompts) {}

void CIniSelectDlg::OnInit()
{
    ::SendMessageA(Control(IDC_INI_EDIT), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
}

bool CIniSelectDlg::OnCommand(int id, int code)
{
    if (code != BN_CLICKED)
        return false;
    if (id == IDC_INI_REF) {
        const std::string chosen = ChooseIniFile(m_prompts);
        // An empty result leaves the path already typed in place.
        if (!chosen.empty())
            ::SetWindowTextA(Control(IDC_INI_EDIT), chosen.c_str());
        return true;
    }
    if (id == IDC_OK) {
        if (AcceptIniSelection(WindowText(Control(IDC_INI_EDIT)), m_prompts)) {
            End(IDOK);
            return true;
        }
        // After a refusal the dialog stays open with the focus back on the path, and the click
        // still counts as handled.
        FocusControl(Control(IDC_INI_EDIT));
        return true;
    }
    return false;
}
