#include "app/dialog_rules.h"

#include "app/app_messages.h"
#include "app/file_names.h"
#include "app/order_run.h"
#include "app/run_files.h"
#include "app/run_password.h"
#include "app/security_properties.h"
#include "app/startup.h"
#include "check/messages.h"
#include "check/reporter.h"
#include "model/device_info.h"
#include "model/device_ini.h"
#include "state/run_state.h"
#include "text/ascii_case.h"

namespace {

// The message of a properties file that gave no lengths.
std::string PropertiesMessage(PropertiesResult result)
{
    switch (result) {
    case PROPS_NO_FILE: return AppMessageText(AppMessage::NoPropertiesFile);
    case PROPS_NO_VERSION: return AppMessageText(AppMessage::NoSecurityVersion);
    case PROPS_TOO_LARGE: return AppMessageText(AppMessage::PropertiesTooLarge);
    case PROPS_READ_ERROR: return FormatGeneralMessage(MSG_CANT_READ, SecurityPropertiesPath(g_strIniPath));
    case PROPS_OK:
    case PROPS_NO_LENGTH: break;
    }
    return AppMessageText(AppMessage::NoPasswordLength);
}

// The extension of a path: from the last "." of its name, the "." included.
std::string ExtensionOf(const std::string& path)
{
    return platform::SplitPath(path, platform::HostPathStyle()).ext;
}

// One entry or edit text of a dialog against the name the model gives;
// reports a failure and focuses the control. Returns 1 when the name passes.
template <typename Focus>
int CheckDialogName(OrderRun& run, const std::string& text, const std::string& modelPath, NameKind kind, Focus focus)
{
    int code = MSG_FILE_NAME;
    if (NameFitsModel(text, modelPath, kind, code))
        return 1;
    run.Reports().ReportError(code, text);
    focus();
    return 0;
}

// Step by step through the entries, as the Pack and Unpack buttons store
// them into the model: an empty entry or one with an illegal character
// stops, the ones before it are stored already.
template <typename Files, typename SetCurrent>
int StoreEntries(OrderRun& run, IFileListDialog& dialog, IUserPrompts& prompts, Files& files, SetCurrent setCurrent)
{
    for (std::size_t i = 0; i < files.size(); ++i) {
        setCurrent(files[i].get());
        const int index = static_cast<int>(i);
        const std::string entry = index < dialog.EntryCount() ? dialog.Entry(index) : std::string();
        if (entry.empty()) {
            prompts.ShowMessage(AppMessageText(AppMessage::PleaseInputFileName));
            dialog.FocusEntry(index);
            return 0;
        }
        if (CheckFileName(entry) == FILE_NAME_ILLEGAL_CHAR) {
            run.Reports().ReportError(MSG_ILLEGAL_CHAR, entry);
            dialog.FocusEntry(index);
            return 0;
        }
        files[i]->m_strPath = entry;
    }
    return 1;
}

// The edit of the Pack or Unpack dialog: not empty, no illegal character.
int CheckEditText(OrderRun& run, IFileListDialog& dialog, IUserPrompts& prompts, std::string& text)
{
    text = dialog.EditText();
    if (text.empty()) {
        prompts.ShowMessage(AppMessageText(AppMessage::PleaseInputFileName));
        dialog.FocusEdit();
        return 0;
    }
    if (CheckFileName(text) == FILE_NAME_ILLEGAL_CHAR) {
        run.Reports().ReportError(MSG_ILLEGAL_CHAR, text);
        dialog.FocusEdit();
        return 0;
    }
    return 1;
}

} // namespace

int CheckDialogNames(OrderRun& run, IFileListDialog& dialog, IUserPrompts& prompts)
{
    const bool bPack = run.IsPack();
    dialog.ClearMessages();
    const std::size_t modelCount =
        bPack ? g_deviceInfo.m_aInputFiles.size() : g_deviceInfo.m_aOutputFiles.size();
    if (static_cast<std::size_t>(dialog.EntryCount()) != modelCount) {
        // The list is built from the model at every showing; a list that no
        // longer matches means the model changed under the dialog.
        if (bPack)
            return 0;
        prompts.ShowMessage(AppMessageText(AppMessage::FileCountMismatch));
        g_bIniLoaded = 0;
        return 0;
    }
    for (int i = 0; i < dialog.EntryCount(); ++i) {
        std::string modelPath;
        if (bPack) {
            run.Cursor().m_pInputFile = g_deviceInfo.m_aInputFiles[static_cast<std::size_t>(i)].get();
            modelPath = run.Cursor().m_pInputFile->m_strPath;
        } else {
            run.Cursor().m_pOutputFile = g_deviceInfo.m_aOutputFiles[static_cast<std::size_t>(i)].get();
            modelPath = run.Cursor().m_pOutputFile->m_strPath;
        }
        if (!CheckDialogName(run, dialog.Entry(i), modelPath, NAME_KIND_DATA_FILE, [&] { dialog.FocusEntry(i); }))
            return 0;
    }
    const std::string packed = dialog.EditText();
    if (!HasFolderSeparator(packed)) {
        run.Reports().ReportError(MSG_FILE_NAME, packed);
        dialog.FocusEdit();
        return 0;
    }
    (bPack ? run.Engine().m_szOutputPath : run.Engine().m_szPackedPath) = packed;
    const std::string& modelPacked = bPack ? g_deviceInfo.m_strPackedFile : g_deviceInfo.m_strUnpackSource;
    return CheckDialogName(run, packed, modelPacked, NAME_KIND_PACKED_FILE, [&] { dialog.FocusEdit(); });
}

void ShowCompletion(const OrderRun& run, IMessageList& list)
{
    list.AppendMessage(g_apszMessages[run.IsPack() ? MSG_ENTRY_PACK_COMPLETED : MSG_ENTRY_UNPACK_COMPLETED]);
}

int RunGuiOperation(OrderRun& run, IFileListDialog& dialog, IUserPrompts& prompts)
{
    if (!CheckDialogNames(run, dialog, prompts) || !CheckRunOutputs(run))
        return 0;
    prompts.SetBusy(true);
    const int ok = run.Operate();
    prompts.SetBusy(false);
    if (!ok)
        return 0;
    ShowCompletion(run, dialog);
    return 1;
}

int PressPack(IFileListDialog& dialog, IUserPrompts& prompts)
{
    // The security block goes with a password only, and only for a device
    // whose properties file offers flash security.
    CRunOptions& o = g_runOptions;
    if (!o.m_strSecurityPassword.empty()) {
        switch (const PropertiesResult result = ReadSecurityProperties(g_strIniPath)) {
        case PROPS_NO_FILE:
        case PROPS_TOO_LARGE:
        case PROPS_READ_ERROR:
            // A file whose content is unknown cannot say that no security
            // block goes with the password.
            prompts.ShowMessage(PropertiesMessage(result));
            return 0;
        case PROPS_OK: o.m_bSecurityVersion = 1; break;
        default: o.m_bSecurityVersion = 0; break;
        }
    } else {
        o.m_bSecurityVersion = 0;
    }
    g_nRunMode = RUN_MODE_PACK;
    OrderRun run(CheckDirection::Pack, dialog, prompts);
    std::string output;
    if (!CheckEditText(run, dialog, prompts, output))
        return 0;
    if (!StoreEntries(run, dialog, prompts, g_deviceInfo.m_aInputFiles,
                      [&run](CInputFile* f) { run.Cursor().m_pInputFile = f; }))
        return 0;
    if (!RunGuiOperation(run, dialog, prompts))
        return 0;
    g_deviceInfo.m_strPackedFile = output; // proposed at the next showing
    return 1;
}

int PressUnpack(IFileListDialog& dialog, IUserPrompts& prompts)
{
    g_nRunMode = RUN_MODE_UNPACK;
    OrderRun run(CheckDirection::Unpack, dialog, prompts);
    std::string packed;
    int result = 0;
    if (CheckEditText(run, dialog, prompts, packed)
        && StoreEntries(run, dialog, prompts, g_deviceInfo.m_aOutputFiles,
                        [&run](COutputFile* f) { run.Cursor().m_pOutputFile = f; })
        && RunGuiOperation(run, dialog, prompts)) {
        g_deviceInfo.m_strUnpackSource = packed;
        result = 1;
    }
    // The files this unpack produced are the user's now, whatever happened.
    run.Engine().m_apszCleanup.clear();
    return result;
}

void ReplaceEntryByChoice(IFileListDialog& dialog, IUserPrompts& prompts, const std::string& title,
                          bool bMustExist)
{
    const int selected = dialog.SelectedEntry();
    if (selected < 0)
        return;
    const std::string extension = ExtensionOf(dialog.Entry(selected));
    CFileDialogRequest request;
    request.title = title;
    request.filter = "*" + extension + "|*" + extension + "||";
    request.bMustExist = bMustExist;
    for (;;) {
        request.initialFolder = GetDefaultFolder();
        std::string chosen;
        if (!prompts.ChooseFile(request, chosen))
            return;
        if (text::EqualIgnoringAsciiCase(ExtensionOf(chosen), extension)) {
            dialog.SetEntry(selected, chosen);
            return;
        }
        prompts.ShowMessage(FormatGeneralMessage(MSG_FILE_NAME, chosen));
    }
}

void ChoosePackedFile(IFileListDialog& dialog, IUserPrompts& prompts, const std::string& title, bool bMustExist)
{
    CFileDialogRequest request;
    request.title = title;
    request.filter = AppMessageText(AppMessage::PackedFileFilter);
    request.initialFolder = GetDefaultFolder();
    request.bMustExist = bMustExist;
    std::string chosen;
    if (prompts.ChooseFile(request, chosen))
        dialog.SetEditText(chosen);
}

std::string ChooseIniFile(IUserPrompts& prompts)
{
    CFileDialogRequest request;
    request.title = AppMessageText(AppMessage::IniFileDialogTitle);
    request.filter = AppMessageText(AppMessage::IniFileFilter);
    request.initialFolder = GetDefaultFolder();
    request.defaultExtension = "ini";
    std::string chosen;
    return prompts.ChooseFile(request, chosen) ? chosen : std::string();
}

int AcceptIniSelection(const std::string& text, IUserPrompts& prompts)
{
    std::string message;
    IniReadFault fault = INI_READ_COMPLETE;
    if (text.empty())
        message = AppMessageText(AppMessage::PleaseInputFileName);
    else if (CheckFileName(text) == FILE_NAME_ILLEGAL_CHAR)
        message = AppMessageText(AppMessage::IniIllegalCharacter);
    else if (!FileExists(text))
        message = AppMessageText(AppMessage::IniNotFound);
    else if (!LoadDeviceIni(text, fault))
        message = IniLoadFailureMessage(fault, text); // the earlier model stays
    if (!message.empty()) {
        prompts.ShowMessage(message);
        return 0;
    }
    g_bIniLoaded = 1;
    g_strIniPath = text; // as the user gave it
    return 1;
}

std::string TitleAfterIniSelection(platform::PathStyle style)
{
    if (g_bIniLoaded != 1)
        return AppMessageText(AppMessage::WindowTitle);
    std::string name = GetNamePart(g_strIniPath, style);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return FormatAppMessage(AppMessageWithText::WindowTitleOfIni, name);
}

std::string TitleAfterIniSelection()
{
    return TitleAfterIniSelection(platform::HostPathStyle());
}

std::string TitleAfterIniSelection(bool bLoaded, const std::string& shownTitle)
{
    return bLoaded ? TitleAfterIniSelection() : shownTitle;
}

int PreparePasswordDialog(IUserPrompts& prompts, PasswordLengths& lengths)
{
    const PropertiesResult result = ReadSecurityProperties(g_strIniPath, lengths);
    if (result == PROPS_OK)
        return 1;
    prompts.ShowMessage(PropertiesMessage(result));
    return 0;
}

CPasswordFilter FilterPassword(const std::string& current, std::string& lastValid)
{
    CPasswordFilter result;
    std::size_t i = 0;
    for (; i < current.size(); ++i) {
        const char c = current[i];
        if (!text::IsLetterOrDigit(c))
            break;
    }
    // Each text is part of a password: the one it replaces is wiped, not
    // just given back.
    if (i == current.size()) {
        platform::AssignSecret(lastValid, current);
        result.text = current;
        return result;
    }
    result.bRefused = true;
    // One character typed: the text before it comes back. Text pasted or
    // several characters replaced: the valid beginning stays.
    if (current.size() != lastValid.size() + 1) {
        platform::WipeString(lastValid);
        lastValid.assign(current, 0, i);
    }
    result.text = lastValid;
    result.caret = i;
    return result;
}

std::string AcceptPassword(const std::string& text, int minLength, int maxLength)
{
    if (text.empty())
        return AppMessageText(AppMessage::PleaseInputPassword);
    const int length = static_cast<int>(text.size());
    if (length < minLength || length > maxLength)
        return FormatAppMessage(AppMessageWithRange::PasswordLengthInvalid, minLength, maxLength);
    CRunOptions& o = g_runOptions;
    o.m_strSecurityVersion = kSecurityVersion;
    o.m_bSecurityVersion = 1;
    StoreRunPassword(text); // and the process is no longer dumpable
    return std::string();
}
