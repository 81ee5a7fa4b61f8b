#pragma once
// What the tests of the Win32 window share: temporary folders with Windows
// paths, file bytes, the golden order in a folder with a fresh run state,
// and a way to act inside a modal dialog while it is up, from timer ticks
// of the thread that shows it (nothing ever blocks on a dialog).

#include "order_files.h"
#include "state/run_state.h"
#include "support/scripted_prompts.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace win32_test {

using test_support::ScriptedPrompts;

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

// A fresh folder under the temporary folder, removed with what it holds.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "\\" + name; }

private:
    std::string m_path;
};

// One step inside a modal dialog: it gets the dialog's window.
using ModalStep = std::function<void(HWND dialog)>;

// Calls `open`, which shows a modal dialog and returns when it has ended.
// While the dialog is up, each step runs on a timer tick of its own, in
// order, so that messages posted by one step are handled before the next.
// A dialog still up after the last step, or after ten seconds, is a
// failure and is ended, so that a failing test never hangs.
void InModal(const std::function<void()>& open, const std::vector<ModalStep>& steps);

// Controls, as a user works them.
void Click(HWND dialog, int id);               // BM_CLICK: the button's command
void SetText(HWND dialog, int id, const std::string& text);
std::string Text(HWND dialog, int id);
std::vector<std::string> ListItems(HWND dialog, int id);
void SelectItem(HWND dialog, int id, int index); // as a click on it does
// A key posted to the control that has the focus, as the keyboard sends it.
void PostKey(WORD key);
// The control id of the focus ("-2" when the focus is outside the dialog).
int FocusId(HWND dialog);
bool IsOpen(HWND dialog);
// The rectangle of a control in the dialog's client coordinates.
RECT ControlRect(HWND dialog, HWND control);

// The golden order in a fresh folder and a fresh GUI run state: "order"
// holds the data files and device.ini, "back" is where an unpack writes.
class OrderFixture : public ::testing::Test {
protected:
    // The run state is fresh before a derived fixture's members are made:
    // a window among them may read it as it is constructed.
    OrderFixture();
    void SetUp() override;
    void TearDown() override;
    std::string In(const std::string& name) const { return m_folder.File("order\\" + name); }
    std::string Out(const std::string& name) const { return m_folder.File("back\\" + name); }

    TempFolder m_folder;
    ScriptedPrompts m_prompts;
};

// The golden packed file without its security block: what a pack of the
// golden order writes without a password.
std::string GoldenPackedWithoutPassword();
// A file of the golden fixtures.
std::string GoldenFile(const std::string& name);

} // namespace win32_test
