#pragma once
// The Device INI selection dialog, made anew for every showing: the path of
// a device INI file, typed or chosen, loaded on OK.

#include "gui/qt/template_dialog.h"

class IUserPrompts;
class QLineEdit;

class CIniSelectDlg : public CTemplateDialog {
    Q_OBJECT
public:
    CIniSelectDlg(IUserPrompts& prompts, QWidget* parent);

private:
    void Ref();
    void Ok();

    IUserPrompts& m_prompts;
    QLineEdit* m_pEdit;
};
