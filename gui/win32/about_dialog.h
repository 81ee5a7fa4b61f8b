#pragma once
// The About box: the program's icon, its name and version, and OK.

#include "gui/win32/template_dialog.h"

class CAboutDlg : public CTemplateDialog {
public:
    CAboutDlg() : CTemplateDialog(IDD_ABOUT) {}

protected:
    bool OnCommand(int id, int code) override;
};
