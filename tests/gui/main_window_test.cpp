// The main window: its menus and toolbar, the enabling rule, the titles,
// the Device INI selection and Password commands, the settings file.

#include "gui_test_support.h"

#include "app/security_properties.h"
#include "gui/qt/file_list_dialog.h"
#include "gui/qt/main_frame.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

namespace gui_test {
namespace {

// Drives one main window through its own actions and checks the titles, the enabled commands and
// the messages that result. The fixture writes an order to disk but loads nothing, so a test that
// needs a loaded INI selects it first. What is loaded lives in globals (g_bIniLoaded,
// g_deviceInfo, g_strIniPath), not in the window, so a test can reset them to play a new start.
// Messages collect in m_prompts over the whole test, and comparing the full list also proves that
// no other message came.
class MainWindowTest : public OrderFixture {
protected:
    // Pack, Unpack and Password follow the load, while the INI selection and About must stay
    // enabled in both states: without the selection no file could be loaded from an empty start.
    void ExpectCommands(bool bEnabled, const char* when)
    {
        for (QAction* action : {frame.PackAction(), frame.UnpackAction(), frame.PasswordAction()})
            EXPECT_EQ(action->isEnabled(), bEnabled) << action->text().toStdString() << " " << when;
        EXPECT_TRUE(frame.IniAction()->isEnabled()) << when;
        EXPECT_TRUE(frame.AboutAction()->isEnabled()) << when;
    }

    // The Device INI selection with `path` typed into its edit and OK.
    void SelectIni(const std::string& path)
    {
        // The trigger returns only when the dialog is closed, so the second function runs inside
        // the dialog's event loop. After SelectIni returns, the outcome of the load can be
        // checked.
        InModal([&] { frame.IniAction()->trigger(); },
                [&](QWidget* dialog) {
                    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Device INI file Select"));
                    Child<QLineEdit>(dialog, "ini")->setText(QString::fromStdString(path));
                    Child<QPushButton>(dialog, "ok")->click();
                    // A refused file leaves the dialog up. Cancel ends it here, as the trigger
                    // would otherwise hang until the time limit of InModal fails the test.
                    if (dialog->isVisible())
                        Child<QPushButton>(dialog, "cancel")->click();
                });
    }

    // Built before SetUp runs, so the window exists before the order's files do. m_prompts belongs
    // to the base class and therefore outlives the window that uses it.
    CMainFrame frame{m_prompts};
};

TEST_F(MainWindowTest, MenusAndToolbarAsTheResourcesGiveThem)
{
    QStringList menus;
    for (QAction* menu : frame.menuBar()->actions())
        menus << menu->text();
    EXPECT_EQ(menus, (QStringList{"File(&F)", "Tool(&T)", "Help(&H)"}));
    QStringList tools;
    // Index 1 is the Tool menu, by the order checked just above. A separator would show up as an
    // extra entry, so the exact list also fixes that there is none.
    for (QAction* item : frame.menuBar()->actions()[1]->menu()->actions())
        tools << item->text();
    EXPECT_EQ(tools, (QStringList{"Pack(&P)", "Unpack(&U)", "Device INI Select", "Password"}));
    EXPECT_EQ(frame.EndAction()->text(), QStringLiteral("End(&X)"));
    EXPECT_EQ(frame.AboutAction()->text(), QStringLiteral("Version(&A)"));
    QStringList tips;
    for (QAction* button : frame.findChild<QToolBar*>(QStringLiteral("toolbar"))->actions())
        tips << button->toolTip();
    EXPECT_EQ(tips, (QStringList{"Pack", "Unpack", "INI", "Password", "About"}));
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("ZKV(VELMORA)"));
}

TEST_F(MainWindowTest, PackUnpackAndPasswordOnlyWhileAnIniIsLoaded)
{
    ExpectCommands(false, "before a load");
    SelectIni(In("device.ini"));
    ExpectCommands(true, "after a load");
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("ZKV(VELMORA) - device"));
    EXPECT_EQ(g_strIniPath, In("device.ini"));

    // An unpack whose list no longer matches the model clears the load,
    // at once.
    InModal([&] { frame.UnpackAction()->trigger(); },
            [&](QWidget* dialog) {
                // Done only once the dialog is up, so that its list was made from the full model
                // and is now one file longer than the model.
                g_deviceInfo.m_aOutputFiles.pop_back();
                Child<QPushButton>(dialog, "run")->click();
                // Checked while the dialog is still open: the commands must go grey during the
                // click on run, not when the dialog returns.
                ExpectCommands(false, "right after the count mismatch");
                Child<QPushButton>(dialog, "cancel")->click();
            });
    EXPECT_EQ(m_prompts.messages, std::vector<std::string>{"File count does not correct! Please reload INI file!"});
    ExpectCommands(false, "after the count mismatch");
}

TEST_F(MainWindowTest, RejectedSelectionKeepsTheEarlierTitleAndModel)
{
    SelectIni(In("device.ini"));
    WriteFileBytes(In("plain.ini"), "[VERSION]\n");
    SelectIni(In("plain.ini"));
    EXPECT_EQ(m_prompts.messages, std::vector<std::string>{"INI file does not include ZKV information"});
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("ZKV(VELMORA) - device"));
    ExpectCommands(true, "after a rejected file");
    // A refused file must leave the loaded model untouched, not only the title.
    EXPECT_EQ(g_deviceInfo.m_strModelName, "KORVEL 42A");
}

TEST_F(MainWindowTest, OnlyALoadingSelectionChangesTheStartUpTitle)
{
    // Start-up shows the remembered file's name upper-cased.
    ::mkdir(m_folder.File("cfg").c_str(), 0755);
    ::mkdir(m_folder.File("cfg/ravelist").c_str(), 0755);
    // XDG_CONFIG_HOME points to cfg in the temporary folder, and mkdir makes one level at a time,
    // so both folders come first. The file holds the INI path and a CR LF.
    WriteFileBytes(SettingsFilePath(), In("device.ini") + "\r\n");
    LoadStartupIni(&frame);
    const QString startUp = QStringLiteral("ZKV(VELMORA) - DEVICE");
    // An assertion, because each cancelled or refused selection below is compared with this title.
    ASSERT_EQ(frame.windowTitle(), startUp);

    InModal([&] { frame.IniAction()->trigger(); }, [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_EQ(frame.windowTitle(), startUp) << "cancelled by Escape";
    InModal([&] { frame.IniAction()->trigger(); },
            [](QWidget* dialog) { Child<QPushButton>(dialog, "cancel")->click(); });
    EXPECT_EQ(frame.windowTitle(), startUp) << "cancelled by its button";
    WriteFileBytes(In("plain.ini"), "[VERSION]\n");
    SelectIni(In("plain.ini"));
    EXPECT_EQ(frame.windowTitle(), startUp) << "a file that did not load";

    // A selection that loads shows the name as it was given.
    SelectIni(In("device.ini"));
    // The case of the name tells the two ways of loading apart: DEVICE after a start, device after
    // a selection.
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("ZKV(VELMORA) - device"));
    ExpectCommands(true, "after the loading selection");
}

TEST_F(MainWindowTest, StartUpTitleFromTheRememberedIni)
{
    const struct {
        const char* name;
        const char* title;
    } cases[] = {{"dev1.ini", "ZKV(VELMORA) - DEV1"}, {"a.b.ini", "ZKV(VELMORA) - A.B"}};
    // Only the last extension is dropped: a.b.ini gives A.B, not A. The titles differ between
    // rounds, so one left over from the first cannot pass for the second.
    for (const auto& c : cases) {
        WriteIni(In(c.name), In(""), Out(""));
        g_bIniLoaded = 0;
        ::mkdir(m_folder.File("cfg").c_str(), 0755);
        ::mkdir(m_folder.File("cfg/ravelist").c_str(), 0755);
        WriteFileBytes(SettingsFilePath(), In(c.name) + "\r\n");
        LoadStartupIni(&frame);
        EXPECT_EQ(frame.windowTitle().toStdString(), c.title);
        EXPECT_TRUE(m_prompts.messages.empty()) << "a remembered INI is loaded silently";
    }
}

TEST_F(MainWindowTest, ClosingWritesTheSettingsFileAndTheNextStartReopens)
{
    SelectIni(In("device.ini"));
    // LoadStartupIni has not run in this test, so the path that closing writes to is set by hand.
    g_strSettingsPath = SettingsFilePath();
    frame.EndAction()->trigger();
    EXPECT_EQ(ReadFileBytes(SettingsFilePath()), In("device.ini") + "\r\n");

    // With the flag and the model wiped, a load seen in the next window can only come from the
    // settings file.
    g_bIniLoaded = 0;
    g_deviceInfo.Clear();
    CMainFrame next(m_prompts);
    LoadStartupIni(&next);
    next.RefreshCommands();
    EXPECT_EQ(g_bIniLoaded, 1);
    EXPECT_TRUE(next.PackAction()->isEnabled());
    EXPECT_EQ(next.windowTitle(), QStringLiteral("ZKV(VELMORA) - DEVICE"));
}

TEST_F(MainWindowTest, PasswordCommandNeedsThePropertiesFile)
{
    SelectIni(In("device.ini"));
    frame.PasswordAction()->trigger(); // no properties file: no dialog
    EXPECT_EQ(m_prompts.messages.back(), "Properties file is not found in the same folder as the INI file.");
    WriteProperties();
    // The INI is not loaded again after the properties file appears, so the command has to look
    // for that file each time it is triggered.
    InModal([&] { frame.PasswordAction()->trigger(); },
            [&](QWidget* dialog) {
                EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Password"));
                Child<QPushButton>(dialog, "cancel")->click();
            });
}

TEST_F(MainWindowTest, AboutBox)
{
    InModal([&] { frame.AboutAction()->trigger(); },
            [&](QWidget* dialog) {
                EXPECT_EQ(dialog->windowTitle(), QStringLiteral("About Quenfor"));
                QStringList texts;
                for (QLabel* label : dialog->findChildren<QLabel*>())
                    texts << label->text();
                EXPECT_TRUE(texts.contains(QStringLiteral("Quenfor Ver.2.41")));
                QTest::keyClick(dialog, Qt::Key_Return); // on its OK button
                // The dialog object still exists here, since the trigger that opened it has not
                // returned yet.
                EXPECT_FALSE(dialog->isVisible());
            });
}

} // namespace
} // namespace gui_test
