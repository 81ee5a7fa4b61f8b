// Where the windows go and what their frames offer: every window inside
// the screen's available area, a small screen included (the offscreen
// platform's 400 x 300 one, as an 800 x 600 screen scaled by 2 leaves); a
// dialog that does not fit scrolls in each direction; a dialog opens at the
// same place at every showing; fixed-size dialogs offer no minimize or
// maximize button.

#include "gui_test_support.h"

#include "app/dialog_templates.h"
#include "gui/qt/main_frame.h"
#include "gui/qt/screen_fit.h"

#include <QAction>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>

namespace gui_test {
namespace {

TEST(ScreenFit, AFormThatDoesNotFitScrollsInEachDirectionItOverruns)
{
    const QSize bars(15, 16); // the vertical bar's width, the horizontal bar's height
    const struct {
        QSize form, available;
        CDialogFit fit;
    } cases[] = {
        {{400, 300}, {1024, 700}, {{400, 300}, false, false}}, // fits
        {{400, 300}, {400, 300}, {{400, 300}, false, false}},  // exactly
        {{400, 800}, {1024, 700}, {{415, 700}, true, false}},  // too tall: a vertical bar beside
        {{500, 300}, {400, 700}, {{400, 316}, false, true}},   // too wide: a horizontal bar below
        {{500, 400}, {400, 300}, {{400, 300}, true, true}},    // both
        // Only the vertical bar makes it too wide, so it needs both.
        {{390, 400}, {400, 300}, {{400, 300}, true, true}},
        // Only the horizontal bar makes it too tall.
        {{500, 290}, {400, 300}, {{400, 300}, true, true}},
    };
    for (const auto& c : cases) {
        const CDialogFit fit = FitDialog(c.form, c.available, bars);
        EXPECT_EQ(fit.size, c.fit.size) << c.form.width() << "x" << c.form.height();
        EXPECT_EQ(fit.bVerticalBar, c.fit.bVerticalBar) << c.form.width() << "x" << c.form.height();
        EXPECT_EQ(fit.bHorizontalBar, c.fit.bHorizontalBar) << c.form.width() << "x" << c.form.height();
    }
}

TEST(ScreenFit, AWindowGoesAsNearItsPlaceAsTheAreaAllows)
{
    const QRect area(800, 0, 400, 300);
    const struct {
        QPoint wanted;
        QSize frame;
        QPoint placed;
    } cases[] = {
        {{850, 20}, {200, 100}, {850, 20}},   // inside already
        {{650, -160}, {300, 200}, {800, 0}},  // above and left of the area
        {{1100, 250}, {200, 100}, {1000, 200}}, // below and right of it
        {{500, -300}, {700, 500}, {800, 0}},  // larger than the area: its top left
    };
    for (const auto& c : cases)
        EXPECT_EQ(PositionInside(c.wanted, c.frame, area), c.placed) << c.wanted.x() << "," << c.wanted.y();

    // The inside of a window placed so that its frame keeps inside.
    const QMargins frame(2, 20, 3, 4);
    EXPECT_EQ(PlaceInside(QRect(850, 40, 100, 50), frame, area), QRect(850, 40, 100, 50));
    EXPECT_EQ(PlaceInside(QRect(700, 5, 100, 50), frame, area), QRect(802, 20, 100, 50));
    EXPECT_EQ(PlaceInside(QRect(1150, 280, 100, 50), frame, area), QRect(1097, 246, 100, 50));
}

class WindowPlacementTest : public LoadedWindowTest {
protected:
    // The five dialogs with the commands that open them.
    struct DialogCase {
        int templateId;
        QAction* action;
    };
    std::vector<DialogCase> Dialogs() const
    {
        return {{IDD_ABOUT, frame.AboutAction()},
                {IDD_PACK, frame.PackAction()},
                {IDD_UNPACK, frame.UnpackAction()},
                {IDD_INI_SELECT, frame.IniAction()},
                {IDD_PASSWORD, frame.PasswordAction()}};
    }

};

TEST_F(WindowPlacementTest, FixedSizeDialogsOfferNeitherMinimizeNorMaximize)
{
    for (const DialogCase& c : Dialogs()) {
        InDialog(c.action, [&](QWidget* dialog) {
            SCOPED_TRACE(dialog->windowTitle().toStdString());
            EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << "a fixed size";
            const Qt::WindowFlags flags = dialog->windowFlags();
            // The window system is told which buttons the title bar has
            // (CustomizeWindowHint) rather than left to its defaults: a
            // close button only.
            EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
            EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
            EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
            EXPECT_TRUE(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
            EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
            EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        });
    }
}

TEST_F(WindowPlacementTest, ADialogOpensAtTheSamePlaceEachTime)
{
    frame.ShowCentered();
    for (const DialogCase& c : Dialogs()) {
        std::vector<QRect> places;
        for (int showing = 0; showing < 3; ++showing)
            InDialog(c.action, [&](QWidget* dialog) { places.push_back(dialog->frameGeometry()); });
        ASSERT_EQ(places.size(), 3u);
        EXPECT_EQ(places[1], places[0]) << FindDialogTemplate(c.templateId)->caption;
        EXPECT_EQ(places[2], places[0]) << FindDialogTemplate(c.templateId)->caption;
    }
}

TEST_F(WindowPlacementTest, OnASmallScreenEveryWindowStaysInsideAndTheDialogsScroll)
{
    QScreen* small = SmallScreen();
    if (!small)
        GTEST_SKIP() << "the platform has no small screen";
    const QRect area = small->availableGeometry();
    ASSERT_LT(area.width(), 700);
    frame.setScreen(small);
    frame.ShowCentered();
    EXPECT_TRUE(area.contains(frame.frameGeometry())) << "main window";

    for (const DialogCase& c : Dialogs()) {
        InDialog(c.action, [&](QWidget* dialog) {
            SCOPED_TRACE(dialog->windowTitle().toStdString());
            EXPECT_TRUE(area.contains(dialog->frameGeometry()));
            // Tab brings every tab stop into view, the ones beyond the
            // screen's edges too: a button whole, an edit or a list at
            // least where its caret is.
            auto* scroll = dialog->findChild<QScrollArea*>();
            ASSERT_NE(scroll, nullptr);
            const QRect view(scroll->viewport()->mapTo(dialog, QPoint(0, 0)), scroll->viewport()->size());
            int stops = 0;
            for (const ControlTemplate& control : FindDialogTemplate(c.templateId)->controls)
                stops += control.Has(STYLE_TAB_STOP) ? 1 : 0;
            for (int i = 0; i < stops; ++i) {
                QWidget* focus = dialog->focusWidget();
                ASSERT_NE(focus, nullptr);
                const QRect shown(focus->mapTo(dialog, QPoint(0, 0)), focus->size());
                if (qobject_cast<QPushButton*>(focus))
                    EXPECT_TRUE(view.contains(shown)) << FocusName(dialog) << " out of view";
                else
                    EXPECT_TRUE(view.intersects(shown)) << FocusName(dialog) << " out of view";
                Press(dialog, Qt::Key_Tab);
            }
        });
    }

    // The Pack dialog is wider and taller than the screen: it scrolls both
    // ways.
    InDialog(frame.PackAction(), [&](QWidget* dialog) {
        auto* scroll = dialog->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible());
        EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
        EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0);
    });
    frame.hide();
}

} // namespace
} // namespace gui_test
