#pragma once
// The Device INI selection dialog, made anew for every showing: the path of
// a device INI file, typed or chosen, loaded on OK.

#include "gui/win32/template_dialog.h"

class IUserPrompts;

class CIniSelectDlg : public CTemplateDialog {
public:
    explicit CIniSelectDlg(IUserPrompts& prompts);

protected:
    void OnInit() override;
    bool OnCommand(int id, int code) override;

private:
    IUserPrompts& m_prompts;
};
