#pragma once
// The user prompts of the window: message boxes with the application's
// title and an OK button, the common Open-file dialog, the busy cursor.

#include "app/user_prompts.h"

#include <windows.h>
#include <commdlg.h>

#include <string>
#include <vector>

// The title of every message box.
constexpr const char* kApplicationTitle = "Quenfor";

class CWin32Prompts : public IUserPrompts {
public:
    void ShowMessage(const std::string& text) override;
    bool ChooseFile(const CFileDialogRequest& request, std::string& path) override;
    void SetBusy(bool bBusy) override;

private:
    int m_nBusy = 0;
};

// A filter "Description|pattern|...||" as the file dialog takes it: pairs
// of texts each ended by a zero, the list ended by another.
std::string FileDialogFilter(const std::string& filter);

// The file dialog's request: its texts point into `filter`, `path` (the
// buffer that receives the choice) and the request, which must outlive it.
// The chosen file (or, for a new name, its folder) must exist; a new name
// is taken after the dialog's confirmation; the read-only box is hidden;
// the current folder stays as it was.
OPENFILENAMEA MakeOpenFileName(const CFileDialogRequest& request, const std::string& filter,
                               std::vector<char>& path, HWND owner);
