#include "gui/qt/main_frame.h"

#include "app/app_messages.h"
#include "app/dialog_rules.h"
#include "app/user_prompts.h"
#include "check/reporter.h"
#include "gui/qt/about_dialog.h"
#include "gui/qt/file_list_dialog.h"
#include "gui/qt/ini_select_dialog.h"
#include "gui/qt/password_dialog.h"
#include "gui/qt/qt_text.h"
#include "gui/qt/screen_fit.h"
#include "gui/qt/toolbar_icons.h"
#include "state/run_state.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>

namespace {
constexpr int kWidth = 700;
constexpr int kHeight = 500;
}

CMainFrame::CMainFrame(IUserPrompts& prompts)
    : m_prompts(prompts), m_pPackDlg(new CFileListDialog(CFileListDialog::Kind::Pack, prompts, this)),
      m_pUnpackDlg(new CFileListDialog(CFileListDialog::Kind::Unpack, prompts, this)),
      m_pPasswordDlg(new CPasswordDlg(prompts, this))
{
    setWindowTitle(QString::fromLatin1(AppMessageText(AppMessage::WindowTitle)));
    setWindowIcon(ApplicationIcon());
    setCentralWidget(new QWidget(this));

    m_pEnd = new QAction(QStringLiteral("End(&X)"), this);
    m_pPack = new QAction(PackIcon(), QStringLiteral("Pack(&P)"), this);
    m_pUnpack = new QAction(UnpackIcon(), QStringLiteral("Unpack(&U)"), this);
    m_pIni = new QAction(IniIcon(), QStringLiteral("Device INI Select"), this);
    m_pPassword = new QAction(PasswordIcon(), QStringLiteral("Password"), this);
    m_pAbout = new QAction(AboutIcon(), QStringLiteral("Version(&A)"), this);
    // The prompts and tooltips of the string table.
    const struct {
        QAction* action;
        const char* prompt;
        const char* tip;
    } texts[] = {{m_pPack, "Pack files", "Pack"},
                 {m_pUnpack, "Unpack files", "Unpack"},
                 {m_pIni, "INI files select", "INI"},
                 {m_pPassword, "Password set", "Password"},
                 {m_pAbout, "Display program information, version number and copyright", "About"}};
    for (const auto& t : texts) {
        t.action->setStatusTip(QString::fromLatin1(t.prompt));
        t.action->setToolTip(QString::fromLatin1(t.tip));
    }

    QMenu* file = menuBar()->addMenu(QStringLiteral("File(&F)"));
    file->addAction(m_pEnd);
    QMenu* tool = menuBar()->addMenu(QStringLiteral("Tool(&T)"));
    tool->addAction(m_pPack);
    tool->addAction(m_pUnpack);
    tool->addAction(m_pIni);
    tool->addAction(m_pPassword);
    QMenu* help = menuBar()->addMenu(QStringLiteral("Help(&H)"));
    help->addAction(m_pAbout);

    QToolBar* toolbar = addToolBar(QStringLiteral("Toolbar"));
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setIconSize(QSize(16, 16));
    for (QAction* action : {m_pPack, m_pUnpack, m_pIni, m_pPassword, m_pAbout})
        toolbar->addAction(action);

    connect(m_pEnd, &QAction::triggered, this, &QWidget::close);
    connect(m_pPack, &QAction::triggered, this, &CMainFrame::Pack);
    connect(m_pUnpack, &QAction::triggered, this, &CMainFrame::Unpack);
    connect(m_pIni, &QAction::triggered, this, &CMainFrame::SelectIni);
    connect(m_pPassword, &QAction::triggered, this, &CMainFrame::Password);
    connect(m_pAbout, &QAction::triggered, this, &CMainFrame::About);
    connect(m_pPackDlg, &CFileListDialog::Ran, this, &CMainFrame::RefreshCommands);
    connect(m_pUnpackDlg, &CFileListDialog::Ran, this, &CMainFrame::RefreshCommands);
    RefreshCommands();
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::ShowCentered()
{
    // The window's screen: the primary one unless it was put on another.
    const QScreen* screen = this->screen();
    // Without a screen both areas are 700 x 500 at (0, 0), so the window gets its full size at the
    // origin.
    const QRect desk = screen ? screen->geometry() : QRect(0, 0, kWidth, kHeight);
    const QRect area = screen ? screen->availableGeometry() : desk;
    // 700 x 500 with the frame, in the middle of the desktop; on a smaller
    // screen as much of it as the available area holds, inside that area,
    // so that the title bar and the menu stay in reach.
    const QSize outer = QSize(kWidth, kHeight).boundedTo(area.size());
    // On a 1920 x 1080 desktop this is (610, 290). On 640 x 480 it is (-30, -10), which
    // PositionInside() moves back to the corner of the available area.
    const QPoint centred = desk.topLeft() + QPoint((desk.width() - kWidth) / 2, (desk.height() - kHeight) / 2);
    const QPoint place = PositionInside(centred, outer, area);
    // Until the window is shown its frame is not known: room for it is
    // kept where the screen is smaller than the window.
    const QSize allowance(kFrameAllowance.left() + kFrameAllowance.right(),
                          kFrameAllowance.top() + kFrameAllowance.bottom());
    // The allowance is 16 x 40: an available area of 640 x 480 gives 624 x 440 here, while a large
    // screen leaves 700 x 500.
    resize(outer.boundedTo(area.size() - allowance));
    move(place);
    show();
    // The frame around the window counts in the size.
    const QSize frame = frameGeometry().size() - size();
    // resize() sets the inside of the window but move() places its frame, so the measured frame is
    // taken off the size and the same place is given again. With a frame of 16 x 39 the inside
    // becomes 684 x 461. A frame still reported as empty leaves the first size.
    if (frame.width() > 0 || frame.height() > 0) {
        resize(outer - frame);
        move(place);
    }
}

void CMainFrame::RefreshCommands()
{
    // Exactly 1 counts as loaded; any other value disables the three commands.
    const bool bLoaded = g_bIniLoaded == 1;
    for (QAction* action : {m_pPack, m_pUnpack, m_pPassword})
        action->setEnabled(bLoaded);
}

IMessageBox& CMainFrame::WindowMessageBox() { return m_prompts; }

void CMainFrame::SetTitle(const std::string& text) { setWindowTitle(ToQt(text)); }

void CMainFrame::Pack()
{
    m_pPackDlg->exec();
    RefreshCommands();
}

void CMainFrame::Unpack()
{
    m_pUnpackDlg->exec();
    RefreshCommands();
}

void CMainFrame::SelectIni()
{
    CIniSelectDlg dialog(m_prompts, this);
    // The dialog's result decides the title only; the commands follow g_bIniLoaded.
    const bool bLoaded = dialog.exec() == QDialog::Accepted;
    SetTitle(TitleAfterIniSelection(bLoaded, FromQt(windowTitle())));
    RefreshCommands();
}

void CMainFrame::Password()
{
    PasswordLengths lengths;
    if (PreparePasswordDialog(m_prompts, lengths)) {
        m_pPasswordDlg->SetLengths(lengths);
        m_pPasswordDlg->exec();
    }
}

void CMainFrame::About()
{
    CAboutDlg dialog(this);
    dialog.exec();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // End calls QWidget::close(), so it comes through here just as the title bar's close button
    // does.
    SaveSettingsFile();
    event->accept();
}
