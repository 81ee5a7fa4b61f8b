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

// The texts of a file dialog in wide characters, and the buffer that
// receives the choice. The dialog is the wide one: the path it gives is
// the file the user chose, whatever its characters.
struct CFileDialogTexts {
    std::wstring filter; // FileDialogFilter's pairs
    std::wstring title;
    std::wstring initialFolder;
    std::wstring defaultExtension;
    std::vector<wchar_t> path;
};

// The file dialog's request: its texts point into `texts`, which must
// outlive it. The chosen file (or, for a new name, its folder) must exist;
// a new name is taken after the dialog's confirmation; the read-only box is
// hidden; the current folder stays as it was.
OPENFILENAMEW MakeOpenFileName(const CFileDialogRequest& request, CFileDialogTexts& texts, HWND owner);

// The chosen path as the program takes it, in the ANSI code page. One that
// the code page cannot hold exactly keeps a "?" for each such character
// (platform::AnsiFromWide): the dialog's name rule refuses it with "Illegal
// character", where the system's conversion would give a look-alike, which
// may name another, existing file.
std::string ChosenPath(const std::vector<wchar_t>& path);
