#pragma once
// The Pack and the Unpack dialog: a file list with its Ref button, an edit
// for the packed file with its Ref button, the message list, and the button
// that runs the operation. One object of each lives as long as the window
// and is shown again and again; each showing rebuilds the list and the edit
// from the device model.

#include "app/dialog_rules.h"
#include "gui/qt/template_dialog.h"

#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;

class CFileListDialog : public CTemplateDialog, public IFileListDialog {
    Q_OBJECT
public:
    enum class Kind { Pack, Unpack };
    CFileListDialog(Kind kind, IUserPrompts& prompts, QWidget* parent);

    // The model's files into the list, its packed file into the edit; then
    // the dialog runs modally.
    int exec() override;

    QStringList Messages() const;

    // IFileListDialog: the message list, where the reports of its run go
    void ClearMessages() override;
    void AppendMessage(const std::string& text) override;
    // The list's scroll range follows its widest entry by itself, so that
    // no entry is ever out of reach.
    void SetHorizontalExtent(const std::string&) override {}
    // IFileListDialog: the file list and the edit
    int EntryCount() const override;
    std::string Entry(int index) const override;
    void SetEntry(int index, const std::string& path) override;
    int SelectedEntry() const override;
    std::string EditText() const override;
    void SetEditText(const std::string& text) override;
    void FocusEntry(int index) override;
    void FocusEdit() override;

signals:
    // After every run, successful or not: the window updates its commands
    // (an unpack can clear the loaded state).
    void Ran();

private:
    void Prepare();
    void ListRef();
    void EditRef();
    void Run();

    Kind m_kind;
    IUserPrompts& m_prompts;
    QListWidget* m_pFiles = nullptr;
    QLineEdit* m_pEdit = nullptr;
    QListWidget* m_pMessages = nullptr;
};
