#pragma once
// The one seam through which the window side asks the user anything: the
// message boxes (the window's one IMessageBox) and the file dialogs. The
// window implements it with its toolkit; tests give a scripted one, so
// that nothing ever waits for a user.

#include "check/message_box.h"

#include <string>

// An Open-file dialog as the rules ask for it.
struct CFileDialogRequest {
    std::string title;
    // Filter pairs in the form "Description|pattern|Description|pattern||"
    // ("*.pa*|*.pa*||"); patterns match regardless of letter case.
    std::string filter;
    std::string initialFolder;
    std::string defaultExtension; // added to a name typed without one; may be empty
    // true: only an existing file can be chosen; false: a new name too,
    // after the dialog's confirmation to create it. The folder must exist
    // either way.
    bool bMustExist = true;
};

class IUserPrompts : public IMessageBox {
public:
    // Returns false when the user cancels; else path is the chosen file.
    virtual bool ChooseFile(const CFileDialogRequest& request, std::string& path) = 0;
    // Shown while a pack or unpack runs.
    virtual void SetBusy(bool bBusy) = 0;
};
