// The dialogs as a user meets them from the keyboard, from their first
// showing: the focus when a dialog opens, the tab order, Tab and Space in
// the Password dialog, the arrow keys in a file list. Every key goes where
// the keyboard sends it (Press: to the control that has the focus); no test
// sets the focus first.

#include "gui_test_support.h"

#include "app/dialog_templates.h"
#include "gui/qt/main_frame.h"

#include <QAction>

#include <functional>

namespace gui_test {
namespace {

// The names of a template's tab stops, in its order.
std::vector<std::string> TabStops(int templateId)
{
    std::vector<std::string> names;
    for (const ControlTemplate& control : FindDialogTemplate(templateId)->controls)
        if (control.Has(STYLE_TAB_STOP))
            names.push_back(control.name);
    return names;
}

using DialogKeyboardTest = LoadedWindowTest;

TEST_F(DialogKeyboardTest, FocusStartsOnTheFirstTabStopAndTabFollowsTheTemplate)
{
    const struct {
        int templateId;
        QAction* action;
    } cases[] = {
        {IDD_ABOUT, frame.AboutAction()},       {IDD_PACK, frame.PackAction()},
        {IDD_UNPACK, frame.UnpackAction()},     {IDD_INI_SELECT, frame.IniAction()},
        {IDD_PASSWORD, frame.PasswordAction()},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> stops = TabStops(c.templateId);
        ASSERT_FALSE(stops.empty());
        // Twice: each showing starts on the first tab stop again, wherever
        // the focus was when the last one closed.
        for (int showing = 1; showing <= 2; ++showing) {
            InDialog(c.action, [&](QWidget* dialog) {
                SCOPED_TRACE(dialog->windowTitle().toStdString() + ", showing " + std::to_string(showing));
                EXPECT_EQ(FocusName(dialog), stops.front());
                // Tab goes round the tab stops and nothing else.
                std::vector<std::string> reached;
                for (std::size_t i = 0; i < stops.size(); ++i) {
                    Press(dialog, Qt::Key_Tab);
                    reached.push_back(FocusName(dialog));
                }
                std::vector<std::string> expected(stops.begin() + 1, stops.end());
                expected.push_back(stops.front());
                EXPECT_EQ(reached, expected);
                Press(dialog, Qt::Key_Backtab);
                EXPECT_EQ(FocusName(dialog), stops.back());
            });
        }
    }
    EXPECT_TRUE(m_prompts.messages.empty());
    EXPECT_TRUE(m_prompts.requests.empty()) << "no key opened a file dialog";
}

TEST_F(DialogKeyboardTest, PasswordTabThenSpacePressesOkAndTypesNothing)
{
    InDialog(frame.PasswordAction(), [&](QWidget* dialog) {
        Press(dialog, Qt::Key_Tab);
        Press(dialog, Qt::Key_Space);
        EXPECT_EQ(Child<QLineEdit>(dialog, "password")->text(), QString()) << "no blank typed";
        EXPECT_TRUE(dialog->isVisible());
    });
    // Space pressed OK with the edit empty.
    EXPECT_EQ(m_prompts.messages, std::vector<std::string>{"Please input a password."});
}

TEST_F(DialogKeyboardTest, FirstArrowKeyInAFileListSelectsItsFirstEntry)
{
    // The Pack dialog opens on its file list; in the Unpack dialog Tab
    // reaches it after the packed file's edit and Ref button.
    const struct {
        QAction* action;
        int tabs;
    } cases[] = {{frame.PackAction(), 0}, {frame.UnpackAction(), 2}};
    for (const auto& c : cases) {
        InDialog(c.action, [&](QWidget* dialog) {
            SCOPED_TRACE(dialog->windowTitle().toStdString());
            auto* files = Child<QListWidget>(dialog, "files");
            ASSERT_GE(files->count(), 2);
            Press(dialog, Qt::Key_Tab, c.tabs);
            ASSERT_EQ(FocusName(dialog), "files");
            EXPECT_TRUE(files->selectedItems().isEmpty()) << "nothing selected before a key";
            Press(dialog, Qt::Key_Down);
            ASSERT_EQ(files->selectedItems().size(), 1);
            EXPECT_EQ(files->selectedItems().front(), files->item(0));
            Press(dialog, Qt::Key_Down);
            ASSERT_EQ(files->selectedItems().size(), 1);
            EXPECT_EQ(files->selectedItems().front(), files->item(1)) << "the next Down moves on";
        });
    }
}

} // namespace
} // namespace gui_test
