// The Password and the Device INI selection dialogs.

#include "gui_test_support.h"

#include "app/dialog_rules.h"
#include "app/security_properties.h"
#include "gui/qt/main_frame.h"
#include "gui/qt/password_dialog.h"
#include "gui/qt/qt_prompts.h"
#include "gui/qt/template_dialog.h"

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QTest>

namespace gui_test {
namespace {

// Checks how the Password and the Device INI selection dialogs refuse or accept input, and how
// file filters are turned into the form Qt shows. The dialogs are opened through the window's
// commands and driven from inside their event loop. A refusal shows as a message in m_prompts with
// the dialog still up, and an accepted value shows in the globals g_runOptions and g_strIniPath.
// The filter tests at the end need neither an order nor a main window.
class PasswordDialogTest : public OrderFixture {
protected:
    // The base writes the INI file that LoadOrder reads. LoadOrder sets the globals behind the
    // window's back, so RefreshCommands must follow it: a disabled action ignores its trigger.
    void SetUp() override
    {
        OrderFixture::SetUp();
        LoadOrder();
        frame.RefreshCommands();
        WriteProperties();
    }
    // Closes with Cancel whatever `act` leaves open, so text that was set without a click on OK is
    // discarded.
    void InPassword(const std::function<void(QWidget*, QLineEdit*)>& act)
    {
        InModal([&] { frame.PasswordAction()->trigger(); },
                [&](QWidget* dialog) {
                    act(dialog, Child<QLineEdit>(dialog, "password"));
                    if (dialog->isVisible())
                        Child<QPushButton>(dialog, "cancel")->click();
                });
    }
    CMainFrame frame{m_prompts};
};

TEST_F(PasswordDialogTest, FilterKeepsDigitsAndLetters)
{
    InPassword([&](QWidget*, QLineEdit* edit) {
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        // The edit's own cap, apart from the limits of the properties file: a text of nine
        // characters can be entered and is refused only by OK.
        EXPECT_EQ(edit->maxLength(), 50);
        QTest::keyClicks(edit, QStringLiteral("abc_"));
        EXPECT_EQ(edit->text(), QStringLiteral("abc"));
        EXPECT_EQ(edit->cursorPosition(), 3); // where the underscore was typed
        EXPECT_EQ(m_prompts.messages, std::vector<std::string>{"Please input valid character(0-9,a-z,A-Z)."});

        edit->clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("ab cd"));
        edit->paste();
        EXPECT_EQ(edit->text(), QStringLiteral("ab")); // the part before the blank
        // One more message for the whole paste, not one for each character dropped.
        EXPECT_EQ(m_prompts.messages.size(), 2u);
    });
}

TEST_F(PasswordDialogTest, LengthWithinTheLimitsAndReopening)
{
    InPassword([&](QWidget* dialog, QLineEdit* edit) {
        // Three characters are one below the minimum of 4, and the nine set next are one above the
        // maximum of 8. Both get the same message, hence the two equal entries expected.
        edit->setText(QStringLiteral("abc"));
        Child<QPushButton>(dialog, "ok")->click();
        EXPECT_TRUE(dialog->isVisible());
        edit->setText(QStringLiteral("abcdefghi"));
        Child<QPushButton>(dialog, "ok")->click();
        EXPECT_EQ(m_prompts.messages, std::vector<std::string>(2, "Password length is invalid. Valid length is 4 - 8."));
        QTest::keyClick(edit, Qt::Key_Return); // swallowed: no OK, no Cancel
        EXPECT_TRUE(dialog->isVisible());
        // Eight characters: the upper limit itself is accepted.
        edit->setText(QStringLiteral("abcd1234"));
        Child<QPushButton>(dialog, "ok")->click();
        EXPECT_FALSE(dialog->isVisible());
    });
    EXPECT_EQ(g_runOptions.m_strSecurityVersion, "M03");
    EXPECT_EQ(g_runOptions.m_strSecurityPassword, "abcd1234");
    EXPECT_EQ(g_runOptions.m_bSecurityPassword, 1);
    // A newly opened dialog starts with the password in force.
    InPassword([&](QWidget*, QLineEdit* edit) { EXPECT_EQ(edit->text(), QStringLiteral("abcd1234")); });

    // Cancel keeps the password in force.
    InPassword([&](QWidget*, QLineEdit* edit) { edit->setText(QStringLiteral("zzzz")); });
    EXPECT_EQ(g_runOptions.m_strSecurityPassword, "abcd1234");
}

class IniSelectTest : public OrderFixture {
protected:
    CMainFrame frame{m_prompts};
};

TEST_F(IniSelectTest, FourMessagesAndARejectedFileKeepsTheModel)
{
    LoadOrder();
    frame.RefreshCommands();
    WriteFileBytes(In("plain.ini"), "[VERSION]\n");
    // The order of the checks shows here: d;ev.ini does not exist either, yet it is refused for
    // its semicolon before the file is looked for.
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"", "Please input file name"},
        {In("d;ev.ini"), "Illegal character"},
        {In("none.ini"), "INI file is not found"},
        {In("plain.ini"), "INI file does not include ZKV information"},
    };
    InModal([&] { frame.IniAction()->trigger(); },
            [&](QWidget* dialog) {
                auto* edit = Child<QLineEdit>(dialog, "ini");
                for (const auto& c : cases) {
                    edit->setText(QString::fromStdString(c.text));
                    // In a Qt dialog, Enter in an edit can press the default button. The empty
                    // message list after it shows that OK was not run.
                    QTest::keyClick(edit, Qt::Key_Return); // Enter in the edit loads nothing
                    EXPECT_TRUE(m_prompts.messages.empty());
                    Child<QPushButton>(dialog, "ok")->click();
                    EXPECT_EQ(m_prompts.messages, std::vector<std::string>{c.message}) << c.text;
                    EXPECT_TRUE(dialog->isVisible());
                    EXPECT_EQ(dialog->focusWidget(), edit);
                    // Cleared so that the next case can expect no message before OK and exactly
                    // one after it.
                    m_prompts.messages.clear();
                }
                Child<QPushButton>(dialog, "cancel")->click();
            });
    EXPECT_EQ(g_deviceInfo.m_strModelName, "KORVEL 42A");
    EXPECT_EQ(g_bIniLoaded, 1);
    EXPECT_EQ(g_strIniPath, In("device.ini"));
}

TEST_F(IniSelectTest, RefFillsTheEdit)
{
    // The path the scripted prompts hand back when the Ref button asks for a file.
    m_prompts.answers = {In("device.ini")};
    InModal([&] { frame.IniAction()->trigger(); },
            [&](QWidget* dialog) {
                Child<QPushButton>(dialog, "iniRef")->click();
                EXPECT_EQ(Child<QLineEdit>(dialog, "ini")->text().toStdString(), In("device.ini"));
                Child<QPushButton>(dialog, "ok")->click();
                EXPECT_FALSE(dialog->isVisible());
            });
    EXPECT_EQ(m_prompts.requests.at(0).filter, "INI File (*.ini)|*.ini|All Files (*.*)|*.*||");
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("ZKV(VELMORA) - device"));
}

TEST(FileDialogFilters, ShowEachDescriptionOnce)
{
    // A filter string is a run of description|pattern pairs closed by a second bar. Qt takes the
    // patterns from parentheses in the shown text, so *.hex|*.hex|| must become "*.hex (*.hex)",
    // and a string without pairs gives an empty list.
    const struct {
        const char* filter;
        QStringList shown;
    } cases[] = {
        // A description that ends in its pattern keeps its own.
        {"INI File (*.ini)|*.ini|All Files (*.*)|*.*||", {"INI File (*.ini)", "All Files (*.*)"}},
        // One that does not gets it appended.
        {"*.hex|*.hex||", {"*.hex (*.hex)"}},
        {"Packed|*.pa*||", {"Packed (*.pa*)"}},
        // Another pattern in parentheses is no reason to leave it out.
        {"Data (*.s)|*.hex||", {"Data (*.s) (*.hex)"}},
        {"||", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileDialogFilters(c.filter), c.shown) << c.filter;
}

TEST(FileDialogFilters, TheIniFileDialogListsThemSo)
{
    // The request the Ref button of the Device INI selection makes, shown
    // by the window's own file dialog.
    ScriptedPrompts scripted;
    // Called only to record the request. The answer does not matter.
    ChooseIniFile(scripted);
    ASSERT_EQ(scripted.requests.size(), 1u);
    CQtPrompts prompts;
    std::string chosen;
    InModal([&] { EXPECT_FALSE(prompts.ChooseFile(scripted.requests[0], chosen)); },
            [](QWidget* window) {
                auto* dialog = qobject_cast<QFileDialog*>(window);
                // A failed assertion leaves only this function, not the test. The dialog then
                // stays up until the time limit of InModal closes it.
                ASSERT_NE(dialog, nullptr);
                EXPECT_EQ(dialog->nameFilters(), (QStringList{"INI File (*.ini)", "All Files (*.*)"}));
                // Rejecting the dialog is what makes ChooseFile return false above.
                dialog->reject();
            });
}

} // namespace
} // namespace gui_test
