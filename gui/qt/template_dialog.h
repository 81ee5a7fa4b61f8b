#pragma once
// A dialog laid out from its template (app/dialog_templates.h): every
// control at its rectangle in dialog units, in the dialog font, made in the
// template's order. That order is the tab order, and nothing else is in
// it; the first tab stop has the focus whenever the dialog opens. Enter
// presses only the template's STYLE_ENTER buttons while they have the
// focus. The dialog keeps inside the screen's available area and opens at
// the same place each time; a form that does not fit scrolls.

#include "app/dialog_templates.h"
#include "gui/qt/dialog_units.h"

#include <QDialog>

#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;

class CTemplateDialog : public QDialog {
    Q_OBJECT
public:
    CTemplateDialog(const DialogTemplate& dialogTemplate, QWidget* parent);

    // The control of a template id, or nullptr when the template has none
    // of that id or of that kind.
    QWidget* Control(int id) const;
    QPushButton* Button(int id) const;
    QLineEdit* Edit(int id) const;
    QListWidget* List(int id) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* MakeControl(const ControlTemplate& control);
    void FitIntoScreen();

    const DialogTemplate& m_template;
    CDialogUnits m_units;
    QScrollArea* m_pScroll;
    QWidget* m_pForm;
    std::vector<QWidget*> m_controls; // one for each control of the template, in its order
};
