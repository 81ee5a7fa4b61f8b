#pragma once
// The rules behind the window's commands and dialogs, apart from any
// widget: the Pack and Unpack buttons with the GUI run they share, the Ref
// buttons, the Device INI selection, the Password command and dialog. The
// window calls these with its dialogs seen through IFileListDialog and asks
// the user through IUserPrompts; every check and every message is here.

#include "app/security_properties.h"
#include "app/user_prompts.h"
#include "check/window_reporter.h"
#include "platform/file_system.h"
#include "platform/secret_memory.h"

#include <cstddef>
#include <string>

class OrderRun;

// The Pack or the Unpack dialog as the rules see it: the file list (input
// files of the Pack dialog, output files of the Unpack dialog), the one
// edit (the packed output file, or the packed input file) and the message
// list, where the reports of its operation go.
class IFileListDialog : public IMessageList {
public:
    virtual ~IFileListDialog() = default;
    virtual int EntryCount() const = 0;
    virtual std::string Entry(int index) const = 0;
    virtual void SetEntry(int index, const std::string& path) = 0;
    virtual int SelectedEntry() const = 0; // -1 when none
    virtual std::string EditText() const = 0;
    virtual void SetEditText(const std::string& text) = 0;
    // Puts the focus on the list with the entry selected, or on the edit.
    virtual void FocusEntry(int index) = 0;
    virtual void FocusEdit() = 0;
};

// The texts the rules show are app_messages.h's. The security version that
// the Password dialog's OK gives the run, and the longest password it takes.
constexpr const char* kSecurityVersion = "M03";
constexpr std::size_t kPasswordMaxChars = 50;

// The name checks of the run over its dialog; reports the first failure
// (and focuses its control). Puts the packed file's path into the run's
// engine. Returns 1 or 0.
int CheckDialogNames(OrderRun& run, IFileListDialog& dialog, IUserPrompts& prompts);
// CheckDialogNames, then the run's pack or unpack, then ShowCompletion.
// Returns 1 on success, 0 after a reported failure.
int RunGuiOperation(OrderRun& run, IFileListDialog& dialog, IUserPrompts& prompts);
// Appends "Pack completed!" or "Unpack completed!" to the dialog's message
// list.
void ShowCompletion(const OrderRun& run, IMessageList& list);

// The Pack button of the Pack dialog: a run of the window over the dialog,
// its reports in the dialog and the prompts' message box. Returns the
// result of the run (0 when it stopped before).
int PressPack(IFileListDialog& dialog, IUserPrompts& prompts);
// The Unpack button of the Unpack dialog; empties the clean-up list after
// the run, whatever its outcome.
int PressUnpack(IFileListDialog& dialog, IUserPrompts& prompts);

// The Ref button beside a file list: a file of the selected entry's
// extension replaces that entry; a chosen file of another extension gives
// "File name error : PATH" and the file dialog opens again.
void ReplaceEntryByChoice(IFileListDialog& dialog, IUserPrompts& prompts, const std::string& title,
                          bool bMustExist);
// The Ref button beside the edit: a packed file ("*.pa*") into the edit.
void ChoosePackedFile(IFileListDialog& dialog, IUserPrompts& prompts, const std::string& title,
                      bool bMustExist);

// The Device INI selection dialog: its Ref button (the chosen path, or
// empty when cancelled) and its OK button (1 when the file loaded and the
// dialog closes; 0 after a message, the focus back in the edit).
std::string ChooseIniFile(IUserPrompts& prompts);
int AcceptIniSelection(const std::string& text, IUserPrompts& prompts);
// The window title after the selection: the name of g_strIniPath as it was
// given, cut at its last ".", or the bare title when nothing is loaded.
std::string TitleAfterIniSelection(platform::PathStyle style);
std::string TitleAfterIniSelection();
// The window title once the selection dialog has closed. Only a selection
// that loaded a file (bLoaded: its OK succeeded) retitles the window, as
// above; any other keeps the title shown, which start-up may have made
// from the same file in another letter case.
std::string TitleAfterIniSelection(bool bLoaded, const std::string& shownTitle);

// The Password command: reads the properties file beside g_strIniPath.
// Returns 1 when the Password dialog is to be shown, 0 after a message.
// The lengths the dialog takes are then in `lengths`.
int PreparePasswordDialog(IUserPrompts& prompts, PasswordLengths& lengths);

// The character filter of the Password edit, run on every change the user
// makes. Only digits and ASCII letters stay.
struct CPasswordFilter {
    bool bRefused = false; // a character was refused: show AppMessage::PasswordCharacters
    std::string text;      // the text the edit shows now
    std::size_t caret = 0; // where the caret goes when bRefused
    ~CPasswordFilter() { platform::WipeString(text); } // a password, or part of one
};
CPasswordFilter FilterPassword(const std::string& current, std::string& lastValid);

// The OK button of the Password dialog: the message to show, or empty when
// the password is accepted (then the security version and the password
// are in g_runOptions).
std::string AcceptPassword(const std::string& text, int minLength, int maxLength);
