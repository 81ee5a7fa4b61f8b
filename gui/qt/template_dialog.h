#pragma once
// A dialog laid out from its template: every control at its rectangle in
// dialog units, in the dialog font, in the template's order (which is the
// tab order). Enter does nothing but on the buttons the dialog names, and
// a dialog taller than the screen scrolls.

#include "gui/qt/dialog_units.h"

#include <QDialog>
#include <QSize>
#include <QString>

#include <initializer_list>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;

class CTemplateDialog : public QDialog {
    Q_OBJECT
public:
    CTemplateDialog(QWidget* parent, const QString& caption, int widthUnits, int heightUnits);

    // The size the dialog takes on a screen area: the whole form when it
    // fits, else the area's height with a vertical scroll bar beside the
    // form.
    static QSize FittedSize(QSize form, QSize available, int scrollBarWidth);

protected:
    QGroupBox* AddGroup(const QString& text, int x, int y, int w, int h);
    QLabel* AddText(const QString& text, int x, int y, int w, int h);
    QLineEdit* AddEdit(const QString& name, int x, int y, int w, int h);
    QPushButton* AddButton(const QString& name, const QString& text, int x, int y, int w, int h);
    // bFiles: a list of files (scroll bars always shown, tab stop); else a
    // message list that can be neither selected nor focused.
    QListWidget* AddList(const QString& name, int x, int y, int w, int h, bool bFiles);
    void SetEnterButtons(std::initializer_list<QPushButton*> buttons);

    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CDialogUnits m_units;
    QScrollArea* m_pScroll;
    QWidget* m_pForm;
    std::vector<QPushButton*> m_enterButtons;
};
