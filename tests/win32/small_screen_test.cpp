// The dialogs on a small screen at a high scale: 800 x 600 pixels at 192
// dots an inch, where the Pack, Unpack and Device INI selection dialogs are
// wider than the screen. Every dialog keeps inside the work area; one that
// does not fit scrolls down and sideways, and scrolled to its end it shows
// its last controls whole.
//
// The screen comes from Wine's settings, which a process reads as it
// starts: scripts/wine_test.sh runs these tests in a second pass with
// RAVELIST_SMALL_SCREEN set; elsewhere they are skipped.

#include "win32_test_support.h"

#include "app/dialog_templates.h"
#include "gui/win32/main_frame.h"
#include "gui/win32/resource_ids.h"

#include <cstdlib>

namespace win32_test {
namespace {

bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right
           && inner.bottom <= outer.bottom;
}

std::string Describe(const RECT& rect)
{
    return "(" + std::to_string(rect.left) + "," + std::to_string(rect.top) + ")-(" + std::to_string(rect.right)
           + "," + std::to_string(rect.bottom) + ")";
}

bool HasStyle(HWND window, DWORD style) { return (::GetWindowLongA(window, GWL_STYLE) & style) != 0; }

class SmallScreenTest : public OrderFixture {
protected:
    void SetUp() override
    {
        const HDC screen = ::GetDC(nullptr);
        const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
        ::ReleaseDC(nullptr, screen);
        const int width = ::GetSystemMetrics(SM_CXSCREEN);
        const int height = ::GetSystemMetrics(SM_CYSCREEN);
        const bool bSmall = dpi == 192 && width == 800 && height == 600;
        if (!bSmall) {
            // The second pass asks for this screen: there it must be.
            ASSERT_EQ(std::getenv("RAVELIST_SMALL_SCREEN"), nullptr)
                << "the screen is " << width << "x" << height << " at " << dpi << " dpi";
            GTEST_SKIP() << "needs an 800x600 screen at 192 dpi";
        }
        OrderFixture::SetUp();
        ASSERT_TRUE(frame.Create());
        ASSERT_TRUE(LoadOrder(In("device.ini")));
        WriteFileBytes(In("device.properties"), "usersecurity.version=M03\nusersecurity.length_min=4\n"
                                                "usersecurity.length_max=8\n");
        frame.RefreshCommands();
    }

    CMainFrame frame{::GetModuleHandleA(nullptr), m_prompts};
};

TEST_F(SmallScreenTest, EveryDialogInsideTheWorkAreaAndScrolledToItsEndEveryControlInView)
{
    const struct {
        int command, templateId, close;
        bool bTooWide; // wider than the screen at this scale
    } cases[] = {
        {ID_TOOL_PACK, IDD_PACK, IDC_CANCEL, true},
        {ID_TOOL_UNPACK, IDD_UNPACK, IDC_CANCEL, true},
        {ID_TOOL_INI, IDD_INI_SELECT, IDC_CANCEL, true},
        {ID_TOOL_PASSWORD, IDD_PASSWORD, IDC_PASSWORD_CANCEL, false},
        {ID_APP_ABOUT, IDD_ABOUT, IDC_OK, false},
    };
    for (const auto& c : cases) {
        const DialogTemplate& table = *FindDialogTemplate(c.templateId);
        InModal([&] { ::SendMessageA(frame.Handle(), WM_COMMAND, static_cast<WPARAM>(c.command), 0); },
                {[&](HWND dialog) {
                    SCOPED_TRACE(table.caption);
                    MONITORINFO monitor{};
                    monitor.cbSize = sizeof monitor;
                    ASSERT_TRUE(::GetMonitorInfoA(::MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor));
                    RECT window;
                    ::GetWindowRect(dialog, &window);
                    EXPECT_TRUE(Inside(window, monitor.rcWork))
                        << Describe(window) << " in the work area " << Describe(monitor.rcWork);
                    RECT form{0, 0, table.width, table.height};
                    ::MapDialogRect(dialog, &form);
                    EXPECT_EQ(form.right > monitor.rcWork.right - monitor.rcWork.left, c.bTooWide)
                        << "the form is " << form.right << " pixels wide";
                    RECT client;
                    ::GetClientRect(dialog, &client);
                    // A scroll bar exactly in each direction in which the form
                    // does not fit.
                    EXPECT_EQ(HasStyle(dialog, WS_HSCROLL), client.right < form.right)
                        << client.right << " of " << form.right;
                    EXPECT_EQ(HasStyle(dialog, WS_VSCROLL), client.bottom < form.bottom)
                        << client.bottom << " of " << form.bottom;
                    EXPECT_EQ(HasStyle(dialog, WS_HSCROLL), c.bTooWide);

                    // Each control where the template has it, the form at its
                    // top left.
                    std::vector<RECT> places;
                    for (const ControlTemplate& control : table.controls) {
                        RECT place{control.x, control.y, control.width, control.height};
                        ::MapDialogRect(dialog, &place);
                        place.right += place.left;
                        place.bottom += place.top;
                        places.push_back(place);
                    }
                    auto expectShifted = [&](int dx, int dy, const char* when) {
                        HWND child = ::GetWindow(dialog, GW_CHILD);
                        for (std::size_t i = 0; i < places.size() && child; ++i, child = ::GetWindow(child, GW_HWNDNEXT)) {
                            const RECT actual = ControlRect(dialog, child);
                            EXPECT_EQ(actual.left, places[i].left - dx) << when << " " << table.controls[i].name;
                            EXPECT_EQ(actual.top, places[i].top - dy) << when << " " << table.controls[i].name;
                        }
                    };
                    expectShifted(0, 0, "when it opens");

                    // Scrolled to the right and to the bottom: the form's hidden
                    // part exactly, and the last controls whole in view.
                    const int hiddenX = std::max(0L, form.right - client.right);
                    const int hiddenY = std::max(0L, form.bottom - client.bottom);
                    ::SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 100), 0);
                    ::SendMessageA(dialog, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 100), 0);
                    expectShifted(hiddenX, hiddenY, "scrolled to its end");
                    const HWND close = ::GetDlgItem(dialog, c.close);
                    EXPECT_TRUE(Inside(ControlRect(dialog, close), client))
                        << Describe(ControlRect(dialog, close)) << " out of " << Describe(client);
                    if (c.bTooWide) {
                        // One step left: a hundredth of the hidden part back.
                        ::SendMessageA(dialog, WM_HSCROLL, SB_LINELEFT, 0);
                        const RECT place = places[static_cast<std::size_t>(table.Control(c.close) - table.controls.data())];
                        EXPECT_NEAR(ControlRect(dialog, close).left, place.left - hiddenX * 0.99, 1.0);
                        EXPECT_EQ(::GetScrollPos(dialog, SB_HORZ), 99);
                    }
                    // And back to the top left.
                    ::SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
                    ::SendMessageA(dialog, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
                    expectShifted(0, 0, "scrolled back");
                    Click(dialog, c.close);
                }});
    }
    EXPECT_TRUE(m_prompts.messages.empty());
}

} // namespace
} // namespace win32_test
