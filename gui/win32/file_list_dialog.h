#pragma once
// The Pack and the Unpack dialog: a file list with its Ref button, an edit
// for the packed file with its Ref button, the message list, and the button
// that runs the operation. One object of each lives as long as the window
// and is shown again and again; each showing fills the list and the edit
// from the device model.

#include "app/dialog_rules.h"
#include "gui/win32/template_dialog.h"

#include <functional>
#include <string>
#include <vector>

class CFileListDialog : public CTemplateDialog, public IFileListDialog {
public:
    enum class Kind { Pack, Unpack };
    // `ran` is called after every run, successful or not (an unpack can
    // clear the loaded state, which the window's commands follow).
    CFileListDialog(Kind kind, IUserPrompts& prompts, std::function<void()> ran);

    Kind DialogKind() const { return m_kind; }

    // The message list's horizontal scroll extent becomes the width of the
    // text (a width of 0 leaves it as it is).
    void SetMessageExtent(const std::string& text);
    std::vector<std::string> Messages() const;

    // IFileListDialog: the message list, while the dialog is open, where
    // the reports of its run go
    void ClearMessages() override;
    void AppendMessage(const std::string& text) override;
    void SetHorizontalExtent(const std::string& text) override { SetMessageExtent(text); }
    // IFileListDialog: the file list and the edit
    int EntryCount() const override;
    std::string Entry(int index) const override;
    void SetEntry(int index, const std::string& path) override;
    int SelectedEntry() const override;
    std::string EditText() const override;
    void SetEditText(const std::string& text) override;
    void FocusEntry(int index) override;
    void FocusEdit() override;

protected:
    void OnInit() override;
    bool OnCommand(int id, int code) override;

private:
    // The file list's extent: its widest entry.
    void UpdateFileListExtent();

    Kind m_kind;
    IUserPrompts& m_prompts;
    std::function<void()> m_ran;
    int m_nFiles, m_nEdit, m_nFilesRef, m_nEditRef, m_nRun, m_nMessages; // control ids
};

// The width of a text in pixels as a list shows it for its scroll extent:
// measured in a device context of the list in that context's default font.
int ListTextWidth(HWND list, const std::string& text);
