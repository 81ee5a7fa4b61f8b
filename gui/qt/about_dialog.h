/*
 * A template dialog that adds nothing but its own constructor.
 */
#pragma once
// The About box.

#include "gui/qt/template_dialog.h"

class CAboutDlg : public CTemplateDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent);
};
