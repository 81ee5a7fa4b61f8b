#include "gui/qt/template_dialog.h"

#include "gui/qt/screen_fit.h"
#include "gui/qt/toolbar_icons.h"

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

namespace {

// The frame that the window system puts round a dialog, which the screen's
// available area has to hold too: the allowance, or more where an earlier
// showing measured more.
QMargins FrameMargins(const QWidget& window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return QMargins(std::max(inner.left() - outer.left(), kFrameAllowance.left()),
                    std::max(inner.top() - outer.top(), kFrameAllowance.top()),
                    std::max(outer.right() - inner.right(), kFrameAllowance.right()),
                    std::max(outer.bottom() - inner.bottom(), kFrameAllowance.bottom()));
}

// A list of files as a list box keeps it: the first arrow key selects the
// entry under the caret (the first one after the list was filled) rather
// than moving past it.
class CFileList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool bArrow = event->key() == Qt::Key_Down || event->key() == Qt::Key_Up;
        if (bArrow && count() > 0 && selectedItems().isEmpty()) {
            setCurrentRow(std::max(currentRow(), 0));
            event->accept();
            return;
        }
        QListWidget::keyPressEvent(event);
    }
};

QGroupBox* MakeGroup(const QString& text, QWidget* form)
{
    auto* group = new QGroupBox(text, form);
    // The frame's top line runs through the middle of the caption, as in
    // the templates' own drawing: the controls inside keep their places.
    const QFontMetrics metrics(form->font());
    group->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid palette(mid); margin-top: %1px; }"
                                        "QGroupBox::title { subcontrol-origin: margin; left: %2px;"
                                        " padding: 0 2px; background-color: palette(window); }")
                             .arg(metrics.height() / 2)
                             .arg(CDialogUnits(form->font()).X(2)));
    return group;
}

QLineEdit* MakeEdit(const ControlTemplate& control, QWidget* form)
{
    auto* edit = new QLineEdit(form);
    edit->setTextMargins(0, 0, 0, 0);
    if (control.maxChars > 0)
        edit->setMaxLength(static_cast<int>(std::min<std::size_t>(control.maxChars, 32767)));
    if (control.Has(STYLE_MASKED))
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QPushButton* MakeButton(const QString& text, QWidget* form)
{
    auto* button = new QPushButton(text, form);
    // No button is a default button: Enter reaches only the STYLE_ENTER
    // ones, and only while they have the focus (keyPressEvent).
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QListWidget* MakeFileList(QWidget* form)
{
    auto* list = new CFileList(form);
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return list;
}

// A list of messages: neither selectable nor focusable; `clicks` takes the
// mouse presses aimed at it.
QListWidget* MakeMessageList(QWidget* form, QObject* clicks)
{
    auto* list = new QListWidget(form);
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->viewport()->installEventFilter(clicks);
    return list;
}

} // namespace

CTemplateDialog::CTemplateDialog(const DialogTemplate& dialogTemplate, QWidget* parent)
    : QDialog(parent), m_template(dialogTemplate),
      m_units(DialogFont(dialogTemplate.fontName, dialogTemplate.fontPoints)), m_pScroll(new QScrollArea(this)),
      m_pForm(new QWidget)
{
    setWindowTitle(QString::fromLatin1(m_template.caption));
    // A title bar with a close button and nothing else: the dialog has a
    // fixed size, so it offers neither minimize nor maximize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(DialogFont(m_template.fontName, m_template.fontPoints));
    m_pForm->setFixedSize(m_units.X(m_template.width), m_units.Y(m_template.height));
    m_pScroll->setWidget(m_pForm);
    m_pScroll->setFrameShape(QFrame::NoFrame);
    m_pScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area only holds the form: it is no stop of the tab order.
    m_pScroll->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pScroll);

    QWidget* previousStop = nullptr;
    for (const ControlTemplate& control : m_template.controls) {
        QWidget* widget = MakeControl(control);
        m_controls.push_back(widget);
        if (control.Has(STYLE_TAB_STOP)) {
            if (previousStop)
                setTabOrder(previousStop, widget);
            previousStop = widget;
        }
    }
    // The frames stand behind the controls they hold.
    for (QGroupBox* group : m_pForm->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
        group->lower();
    setFixedSize(m_pForm->size());
}

QWidget* CTemplateDialog::MakeControl(const ControlTemplate& control)
{
    const QString text = QString::fromLatin1(control.text);
    QWidget* widget = nullptr;
    switch (control.kind) {
    case ControlKind::GroupBox: widget = MakeGroup(text, m_pForm); break;
    case ControlKind::Static: widget = new QLabel(text, m_pForm); break;
    case ControlKind::Icon: {
        auto* icon = new QLabel(m_pForm);
        icon->setPixmap(ApplicationIcon().pixmap(32, 32));
        widget = icon;
        break;
    }
    case ControlKind::Edit: widget = MakeEdit(control, m_pForm); break;
    case ControlKind::Button: widget = MakeButton(text, m_pForm); break;
    case ControlKind::FileList: widget = MakeFileList(m_pForm); break;
    case ControlKind::MessageList: widget = MakeMessageList(m_pForm, this); break;
    }
    widget->setObjectName(QString::fromLatin1(control.name));
    widget->setGeometry(m_units.Rect(control.x, control.y, control.width, control.height));
    // Tab reaches the tab stops only; what takes input without being one
    // still takes a click. A message list takes neither.
    const bool bInput = control.kind == ControlKind::Edit || control.kind == ControlKind::Button
        || control.kind == ControlKind::FileList;
    if (!bInput)
        widget->setFocusPolicy(Qt::NoFocus);
    else
        widget->setFocusPolicy(control.Has(STYLE_TAB_STOP) ? Qt::StrongFocus : Qt::ClickFocus);
    return widget;
}

QWidget* CTemplateDialog::Control(int id) const
{
    for (std::size_t i = 0; i < m_template.controls.size(); ++i)
        if (m_template.controls[i].id == id && id != IDC_NONE)
            return m_controls[i];
    return nullptr;
}

QPushButton* CTemplateDialog::Button(int id) const { return qobject_cast<QPushButton*>(Control(id)); }

QLineEdit* CTemplateDialog::Edit(int id) const { return qobject_cast<QLineEdit*>(Control(id)); }

QListWidget* CTemplateDialog::List(int id) const { return qobject_cast<QListWidget*>(Control(id)); }

void CTemplateDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter presses a STYLE_ENTER button that has the focus; anywhere
        // else it does nothing, so that it never closes the dialog from an
        // edit or a list.
        QWidget* focus = focusWidget();
        for (std::size_t i = 0; i < m_controls.size(); ++i) {
            if (m_controls[i] != focus || !m_template.controls[i].Has(STYLE_ENTER))
                continue;
            if (auto* button = qobject_cast<QPushButton*>(focus); button && button->isEnabled())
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

void CTemplateDialog::FitIntoScreen()
{
    QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = FrameMargins(*this);
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize scrollBars(m_pScroll->verticalScrollBar()->sizeHint().width(),
                           m_pScroll->horizontalScrollBar()->sizeHint().height());
    const CDialogFit fit = FitDialog(m_pForm->size(), area.size() - frameSize, scrollBars);
    // The bars are set here rather than left to the scroll area, which
    // keeps bars it once showed when the form is exactly as large as the
    // dialog.
    m_pScroll->setVerticalScrollBarPolicy(fit.bVerticalBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_pScroll->setHorizontalScrollBarPolicy(fit.bHorizontalBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setFixedSize(fit.size);
    // Centred on its owner (or on the screen), its frame inside the
    // available area. The place is worked out anew at every showing and
    // given without the frame, whose size the window system may not have
    // told yet: so the dialog opens at the same place each time.
    const QRect owner = parentWidget() ? parentWidget()->window()->geometry() : area;
    const QRect centred(owner.center() - QPoint(fit.size.width() / 2, fit.size.height() / 2), fit.size);
    setGeometry(PlaceInside(centred, frame, area));
}

void CTemplateDialog::showEvent(QShowEvent* event)
{
    FitIntoScreen();
    QDialog::showEvent(event);
    // Each showing starts at the top left of the form, with the focus on
    // the first tab stop.
    m_pScroll->horizontalScrollBar()->setValue(0);
    m_pScroll->verticalScrollBar()->setValue(0);
    if (const ControlTemplate* first = m_template.FirstTabStop()) {
        QWidget* widget = m_controls[static_cast<std::size_t>(first - m_template.controls.data())];
        // The focus is shown from the start (its frame on a button), as
        // after a Tab; an edit gets it, as by Tab, with its whole text
        // selected, so that typing replaces the text.
        setAttribute(Qt::WA_KeyboardFocusChange);
        widget->setFocus(Qt::TabFocusReason);
        // Its top left corner in view, as Tab would bring it: the form
        // still starts at its top left where it is near.
        m_pScroll->ensureVisible(widget->x(), widget->y());
    }
}
