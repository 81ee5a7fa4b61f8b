#pragma once
// The main window: a menu and a toolbar over an empty view. Its commands
// open the Pack, Unpack, Device INI selection and Password dialogs and the
// About box; Pack, Unpack and Password are enabled exactly while a device
// INI file is loaded. Closing it writes the settings file.

#include "app/startup.h"

#include <QMainWindow>

#include <memory>

class CFileListDialog;
class CPasswordDlg;
class IUserPrompts;
class QAction;

class CMainFrame : public QMainWindow, public IStartupShell {
    Q_OBJECT
public:
    explicit CMainFrame(IUserPrompts& prompts);
    ~CMainFrame() override;

    // 700 x 500 pixels in the middle of its screen (the primary one unless
    // it was put on another), kept inside the screen's available area.
    void ShowCentered();
    // The enabling rule of Pack, Unpack and Password.
    void RefreshCommands();

    // IStartupShell
    IMessageBox& WindowMessageBox() override;
    void SetTitle(const std::string& text) override;

    QAction* PackAction() const { return m_pPack; }
    QAction* UnpackAction() const { return m_pUnpack; }
    QAction* IniAction() const { return m_pIni; }
    QAction* PasswordAction() const { return m_pPassword; }
    QAction* AboutAction() const { return m_pAbout; }
    QAction* EndAction() const { return m_pEnd; }
    CFileListDialog& PackDialog() const { return *m_pPackDlg; }
    CFileListDialog& UnpackDialog() const { return *m_pUnpackDlg; }
    CPasswordDlg& PasswordDialog() const { return *m_pPasswordDlg; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Pack();
    void Unpack();
    void SelectIni();
    void Password();
    void About();

    IUserPrompts& m_prompts;
    CFileListDialog* m_pPackDlg;
    CFileListDialog* m_pUnpackDlg;
    CPasswordDlg* m_pPasswordDlg;
    QAction* m_pEnd = nullptr;
    QAction* m_pPack = nullptr;
    QAction* m_pUnpack = nullptr;
    QAction* m_pIni = nullptr;
    QAction* m_pPassword = nullptr;
    QAction* m_pAbout = nullptr;
};
