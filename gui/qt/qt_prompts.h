#pragma once
// The user prompts of the window: Qt message boxes and file dialogs.

#include "app/user_prompts.h"

#include <QString>
#include <QStringList>

class QWidget;

// The title of every message box.
constexpr const char* kApplicationTitle = "Quenfor";

class CQtPrompts : public IUserPrompts {
public:
    void ShowMessage(const std::string& text) override;
    bool ChooseFile(const CFileDialogRequest& request, std::string& path) override;
    void SetBusy(bool bBusy) override;

private:
    int m_nBusy = 0;
};

// A filter of the form "Description|pattern|...||" as the file dialog's
// name filters ("Description (pattern)"; a description that ends in its
// pattern in parentheses already stays as it is).
QStringList FileDialogFilters(const std::string& filter);
