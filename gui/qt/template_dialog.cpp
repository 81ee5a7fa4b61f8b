#include "gui/qt/template_dialog.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

CTemplateDialog::CTemplateDialog(QWidget* parent, const QString& caption, int widthUnits, int heightUnits)
    : QDialog(parent), m_units(DialogFont()), m_pScroll(new QScrollArea(this)), m_pForm(new QWidget)
{
    setWindowTitle(caption);
    setFont(DialogFont());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_pForm->setFixedSize(m_units.X(widthUnits), m_units.Y(heightUnits));
    m_pScroll->setWidget(m_pForm);
    m_pScroll->setFrameShape(QFrame::NoFrame);
    m_pScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pScroll);
    setFixedSize(m_pForm->size());
}

QSize CTemplateDialog::FittedSize(QSize form, QSize available, int scrollBarWidth)
{
    if (form.height() <= available.height())
        return form;
    return QSize(form.width() + scrollBarWidth, std::max(available.height(), 1));
}

QGroupBox* CTemplateDialog::AddGroup(const QString& text, int x, int y, int w, int h)
{
    auto* group = new QGroupBox(text, m_pForm);
    group->setGeometry(m_units.Rect(x, y, w, h));
    // The frame's top line runs through the middle of the caption, as in
    // the templates' own drawing: the controls inside keep their places.
    const int half = QFontMetrics(font()).height() / 2;
    group->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid palette(mid); margin-top: %1px; }"
                                        "QGroupBox::title { subcontrol-origin: margin; left: %2px;"
                                        " padding: 0 2px; background-color: palette(window); }")
                             .arg(half)
                             .arg(m_units.X(2)));
    group->lower(); // the controls inside stand over it
    return group;
}

QLabel* CTemplateDialog::AddText(const QString& text, int x, int y, int w, int h)
{
    auto* label = new QLabel(text, m_pForm);
    label->setGeometry(m_units.Rect(x, y, w, h));
    return label;
}

QLineEdit* CTemplateDialog::AddEdit(const QString& name, int x, int y, int w, int h)
{
    auto* edit = new QLineEdit(m_pForm);
    edit->setObjectName(name);
    edit->setGeometry(m_units.Rect(x, y, w, h));
    edit->setTextMargins(0, 0, 0, 0);
    return edit;
}

QPushButton* CTemplateDialog::AddButton(const QString& name, const QString& text, int x, int y, int w, int h)
{
    auto* button = new QPushButton(text, m_pForm);
    button->setObjectName(name);
    button->setGeometry(m_units.Rect(x, y, w, h));
    // No button is a default button: Enter reaches only the ones named.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QListWidget* CTemplateDialog::AddList(const QString& name, int x, int y, int w, int h, bool bFiles)
{
    auto* list = new QListWidget(m_pForm);
    list->setObjectName(name);
    list->setGeometry(m_units.Rect(x, y, w, h));
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    if (bFiles) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    } else {
        list->setSelectionMode(QAbstractItemView::NoSelection);
        list->setFocusPolicy(Qt::NoFocus);
        list->viewport()->installEventFilter(this);
    }
    return list;
}

void CTemplateDialog::SetEnterButtons(std::initializer_list<QPushButton*> buttons)
{
    m_enterButtons.assign(buttons.begin(), buttons.end());
}

void CTemplateDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter presses a named button that has the focus; anywhere else it
        // does nothing, so that it never closes the dialog from an edit.
        QWidget* focus = focusWidget();
        for (QPushButton* button : m_enterButtons)
            if (button == focus && button->isEnabled()) {
                button->click();
                break;
            }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CTemplateDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A message list takes no clicks: it can be neither selected nor focused.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void CTemplateDialog::showEvent(QShowEvent* event)
{
    // Room for the title bar and the frame, which the screen area includes.
    constexpr int kDecoration = 40;
    if (QScreen* screen = this->screen()) {
        const QSize available = screen->availableGeometry().size() - QSize(0, kDecoration);
        setFixedSize(FittedSize(m_pForm->size(), available, m_pScroll->verticalScrollBar()->sizeHint().width()));
    }
    QDialog::showEvent(event);
}
