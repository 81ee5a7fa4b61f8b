// An edit that gets the focus, when its dialog opens or by Tab, holds its
// whole text selected, as a Windows dialog gives it: what the user types at
// once replaces the proposal. Every key goes where the keyboard sends it
// (Press, TypeKeys: to the control that has the focus), from the dialog's
// first showing; nothing sets the focus or the text first.

#include "gui_test_support.h"

#include "gui/qt/main_frame.h"

#include <QAction>
#include <QTest>

namespace gui_test {
namespace {

// Characters typed on the keyboard into the control that has the focus.
void TypeKeys(QWidget* window, const QString& text)
{
    QWidget* focus = window->focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClicks(focus, text);
}

class FocusedEditTest : public LoadedWindowTest {
protected:
    // Opens the Password dialog, types `text` at once and presses OK;
    // `shown` is what the edit held before the typing.
    void TypePassword(const QString& text, QString& shown)
    {
        InDialog(frame.PasswordAction(), [&](QWidget* dialog) {
            auto* edit = Child<QLineEdit>(dialog, "password");
            shown = edit->text();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog)) << "the keyboard reaches it";
            ASSERT_EQ(FocusName(dialog), "password");
            TypeKeys(dialog, text);
            EXPECT_EQ(edit->text().toStdString(), text.toStdString());
            Child<QPushButton>(dialog, "ok")->click();
            EXPECT_FALSE(dialog->isVisible());
        });
    }
};

TEST_F(FocusedEditTest, TypingReplacesTheProposedText)
{
    // Each dialog's edit, reached by its Tabs from the first showing.
    const struct {
        QAction* action;
        const char* edit;
        int tabs;
        bool bProposal; // the edit proposes a text when it opens
    } cases[] = {
        {frame.UnpackAction(), "packed", 0, true},
        {frame.PackAction(), "packed", 2, true},
        {frame.IniAction(), "ini", 0, false},
    };
    const QString typed = QStringLiteral("/new/Qord1.pa1");
    for (const auto& c : cases) {
        InDialog(c.action, [&](QWidget* dialog) {
            SCOPED_TRACE(dialog->windowTitle().toStdString());
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog)) << "the keyboard reaches it";
            Press(dialog, Qt::Key_Tab, c.tabs);
            ASSERT_EQ(FocusName(dialog), c.edit);
            auto* edit = Child<QLineEdit>(dialog, c.edit);
            EXPECT_EQ(!edit->text().isEmpty(), c.bProposal);
            TypeKeys(dialog, typed);
            EXPECT_EQ(edit->text().toStdString(), typed.toStdString());
        });
    }
    EXPECT_TRUE(m_prompts.messages.empty());
}

TEST_F(FocusedEditTest, ANewPasswordReplacesTheAcceptedOne)
{
    QString shown;
    TypePassword(QStringLiteral("Secret12"), shown);
    EXPECT_EQ(shown.toStdString(), "");
    TypePassword(QStringLiteral("New45678"), shown);
    EXPECT_EQ(shown.toStdString(), "Secret12") << "the accepted password is shown again";
    EXPECT_EQ(g_runOptions.m_strSecurityPassword, "New45678");
    InDialog(frame.PackAction(), [&](QWidget* dialog) {
        Child<QPushButton>(dialog, "run")->click();
        EXPECT_EQ(Items(Child<QListWidget>(dialog, "messages")), QStringList{QStringLiteral("Pack completed!")});
    });
    const std::string packed = ReadFileBytes(In("ORD7X1.pa0"));
    EXPECT_NE(packed.find("\r\n*VALUE New45678\r\n*\\END\r\n"), std::string::npos)
        << packed.substr(packed.size() > 120 ? packed.size() - 120 : 0);
    EXPECT_TRUE(m_prompts.messages.empty());
}

} // namespace
} // namespace gui_test
