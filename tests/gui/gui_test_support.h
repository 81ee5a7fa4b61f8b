#pragma once
// What the window tests share: an order in a temporary folder (the golden
// test order), a way to act inside a modal dialog, and keys pressed as a
// user presses them.

#include "app/startup.h"
#include "gui/qt/main_frame.h"
#include "check/check_engine.h"
#include "model/device_description.h"
#include "model/device_info.h"
#include "model/device_ini.h"
#include "platform/scoped_environment.h"
#include "state/run_state.h"
#include "support/checker_harness.h"
#include "support/golden_order.h"
#include "support/order_ini.h"
#include "support/scripted_prompts.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace gui_test {

using test_support::ReadFileBytes;
using test_support::ScriptedPrompts;
using test_support::TempFolder;
using test_support::WriteFileBytes;

using test_support::kGolden;
using test_support::kGoldenInputs;

// Runs `act` as soon as a modal dialog is up (it is passed that dialog),
// then calls `open`, which shows it. A dialog still up after five seconds
// is closed, so that a failing test never hangs.
inline void InModal(const std::function<void()>& open, const std::function<void(QWidget*)>& act)
{
    bool bDone = false;
    std::function<void()> poll;
    poll = [&] {
        if (bDone)
            return;
        if (QWidget* modal = QApplication::activeModalWidget()) {
            bDone = true;
            act(modal);
            return;
        }
        QTimer::singleShot(5, poll);
    };
    QTimer::singleShot(0, poll);
    QTimer::singleShot(5000, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "a modal dialog was left open";
            modal->close();
        }
    });
    open();
    EXPECT_TRUE(bDone) << "no modal dialog came up";
}

// Opens a dialog through a window command, runs `act` in it, then closes it
// with Escape when `act` left it up.
inline void InDialogThenEscape(QAction* action, const std::function<void(QWidget*)>& act)
{
    InModal([&] { action->trigger(); },
            [&](QWidget* dialog) {
                act(dialog);
                if (dialog->isVisible())
                    QTest::keyClick(dialog, Qt::Key_Escape);
            });
}

template <typename T>
T* Child(QWidget* parent, const char* name)
{
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << "no control " << name;
    return child;
}

// Presses a key where the keyboard sends it: to the control of the window
// that has the focus (the window itself when none has), `times` times.
inline void Press(QWidget* window, Qt::Key key, int times = 1)
{
    for (int i = 0; i < times; ++i) {
        QWidget* focus = window->focusWidget();
        QTest::keyClick(focus ? focus : window, key);
    }
}

// The name of the control that has the focus in a window ("" for none).
inline std::string FocusName(QWidget* window)
{
    QWidget* focus = window->focusWidget();
    return focus ? focus->objectName().toStdString() : std::string();
}

// The small screen of the offscreen platform (gui_test_main.cpp), or
// nullptr on a platform without it.
inline QScreen* SmallScreen()
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == QStringLiteral("small"))
            return screen;
    return nullptr;
}

inline QStringList Items(QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// The golden order (its data files and a device INI file naming them in
// the order folder), with the settings file in the temporary folder too.
// The run state is a fresh GUI start's before the fixture is made
// (support/fresh_run_state.cpp), so the window of a test's fixture starts
// with nothing loaded.
class OrderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::mkdir(m_folder.File("order").c_str(), 0755);
        ::mkdir(m_folder.File("back").c_str(), 0755);
        for (const std::string& name : kGoldenInputs)
            WriteFileBytes(In(name), ReadFileBytes(kGolden + name));
        WriteIni(In("device.ini"), In(""), Out(""));
    }

    std::string In(const std::string& name) const { return m_folder.File("order/" + name); }
    std::string Out(const std::string& name) const { return m_folder.File("back/" + name); }

    // The golden model with its input files and packed file in inFolder
    // and its output files in outFolder.
    void WriteIni(const std::string& path, const std::string& inFolder, const std::string& outFolder) const
    {
        std::string ini;
        ASSERT_TRUE(test_support::OrderIniBytes(ReadFileBytes(kGolden + "device.desc"), inFolder, outFolder, ini));
        WriteFileBytes(path, ini);
    }

    // Loads the order's INI file as the Device INI selection does.
    void LoadOrder()
    {
        IniReadFault fault = INI_READ_COMPLETE;
        ASSERT_EQ(LoadDeviceIni(In("device.ini"), fault), 1);
        g_bIniLoaded = 1;
        g_strIniPath = In("device.ini");
    }

    // The order's properties file: security version M03, passwords of 4 to
    // 8 characters.
    void WriteProperties() const
    {
        WriteFileBytes(In("device.properties"), "usersecurity.version=M03\nusersecurity.length_min=4\n"
                                                "usersecurity.length_max=8\n");
    }

    TempFolder m_folder;
    test_support::ScopedEnvironment m_config{"XDG_CONFIG_HOME", m_folder.File("cfg")};
    ScriptedPrompts m_prompts;
};

// The window with the order loaded and its properties file beside it:
// every command enabled, each dialog one command away.
class LoadedWindowTest : public OrderFixture {
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        LoadOrder();
        WriteProperties();
        frame.RefreshCommands();
    }

    void InDialog(QAction* action, const std::function<void(QWidget*)>& act) { InDialogThenEscape(action, act); }

    CMainFrame frame{m_prompts};
};

} // namespace gui_test
