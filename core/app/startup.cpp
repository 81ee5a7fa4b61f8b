#include "app/startup.h"

#include "app/app_messages.h"
#include "app/batch_run.h"
#include "app/command_line.h"
#include "app/file_names.h"
#include "app/program_info.h"
#include "app/run_files.h"
#include "app/run_password.h"
#include "check/check_engine.h"
#include "check/messages.h"
#include "check/reporter.h"
#include "model/device_ini.h"
#include "platform/output_files.h"
#include "platform/raw_output_file.h"
#include "platform/temporary_names.h"
#include "platform/text_input_file.h"
#include "state/run_state.h"
#include "text/ascii_case.h"
#include "text/line_cut.h"

#include <cstddef>
#ifndef _WIN32
#include <csignal>
#include <pthread.h>
#endif

std::string g_strSettingsPath;

namespace {

constexpr const char* kSettingsName = "ravelist.ini";
constexpr const char* kSettingsTempName = platform::kSettingsTemporaryBase;
constexpr const char* kSettingsProbeName = "ravelist.probe";

// The longest first line of the settings file that is taken for a path: far
// longer than any path a file system takes (4096 bytes on Linux, 32767
// characters on Windows), so that a file that is no settings file of ours,
// or one without end, is given up after that much.
constexpr std::size_t kSettingsLineMax = 1u << 16;

// The first line of the settings file, without its line end. Returns 0 when
// the file cannot be opened; an empty file gives an empty line. The settings
// file is only the program's memory of the last INI path: a first line
// longer than kSettingsLineMax, or a read that fails before its end, means
// that nothing is remembered (0, and no message), never a path cut short.
int ReadSettingsLine(std::string& line)
{
    line.clear();
    CTextInputFile file;
    if (g_strSettingsPath.empty() || !file.Open(g_strSettingsPath))
        return 0;
    std::string piece;
    while (line.size() <= kSettingsLineMax && file.ReadString(piece, 4096))
        if (text::AppendLinePiece(line, piece))
            break;
    const bool bWhole = line.size() <= kSettingsLineMax && !file.HasReadError();
    file.Close();
    if (!bWhole) {
        line.clear();
        return 0;
    }
    return 1;
}

void Show(IStartupShell* shell, const std::string& text)
{
    if (shell)
        shell->WindowMessageBox().ShowMessage(text);
}

void SetTitle(IStartupShell* shell, const std::string& text)
{
    if (shell)
        shell->SetTitle(text);
}

// The INI argument of the command line: normalised, then tested for its
// characters and for being a file. Returns true when it is to be loaded.
bool TakeIniArgument(IStartupShell* shell)
{
    const bool bBatch = g_runOptions.m_bBatch != 0;
    // A word that the code page could not hold is refused before any
    // search: its "?" would match another file as a wildcard.
    g_strIniPath = g_runOptions.m_bIniFileNotHeld ? std::string() : NormalizePath(g_runOptions.m_strIniFile);
    std::string message;
    if (g_runOptions.m_bIniFileNotHeld || CheckFileName(g_strIniPath) == FILE_NAME_ILLEGAL_CHAR)
        message = AppMessageText(AppMessage::IniIllegalCharacter);
    else if (!FileExists(g_strIniPath))
        message = AppMessageText(AppMessage::IniNotFound);
    if (message.empty())
        return true;
    g_strIniPath.clear();
    if (bBatch)
        g_runOptions.m_strError = message;
    else
        Show(shell, message);
    return false;
}

// GUI mode without an INI argument: the path remembered in the settings
// file, used silently. Returns true when it is to be loaded.
bool TakeRememberedIni()
{
    std::string line;
    if (!ReadSettingsLine(line))
        return false;
    g_strIniPath = NormalizePath(line);
    if (CheckFileName(g_strIniPath) == FILE_NAME_ILLEGAL_CHAR || !FileExists(g_strIniPath)) {
        g_strIniPath.clear();
        return false;
    }
    return true;
}

#ifndef _WIN32
// A command-line tool whose standard output is a pipe that nobody reads any
// more ends by SIGPIPE, silently, as cat and grep do; pipelines rely on it.
// In a batch run the report comes after the packed or unpacked files are
// complete, but before the settings file is written: the signal is held
// back (blocked) for the run, and delivered when the run is over, so that a
// closed pipe costs the report alone.
class CHeldBrokenPipe {
public:
    CHeldBrokenPipe()
    {
        sigset_t pipeOnly;
        sigemptyset(&pipeOnly);
        sigaddset(&pipeOnly, SIGPIPE);
        m_bHeld = ::pthread_sigmask(SIG_BLOCK, &pipeOnly, &m_previous) == 0;
    }
    // The mask as it was: a SIGPIPE held back is delivered now, with its
    // default action, and ends the process.
    ~CHeldBrokenPipe()
    {
        if (m_bHeld)
            ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }
    CHeldBrokenPipe(const CHeldBrokenPipe&) = delete;
    CHeldBrokenPipe& operator=(const CHeldBrokenPipe&) = delete;

private:
    sigset_t m_previous {};
    bool m_bHeld = false;
};

// Whether a write met a closed pipe while SIGPIPE was held back.
bool BrokenPipeHeld()
{
    sigset_t pending;
    sigemptyset(&pending);
    return ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
}
#else
// Windows has no SIGPIPE: a write to a closed pipe fails like any other.
class CHeldBrokenPipe {};
bool BrokenPipeHeld() { return false; }
#endif

} // namespace

std::string SettingsFilePath()
{
    if (platform::HostPathStyle() == platform::PathStyle::Windows)
        return SettingsFileBesideProgramOr(GetModuleFolder(), platform::SettingsFolder());
    const std::string folder = platform::SettingsFolder();
    return folder.empty() ? std::string() : folder + "/" + kSettingsName;
}

std::string SettingsFileBesideProgramOr(const std::string& programFolder, const std::string& userFolder)
{
    // Reading and writing go to the one file chosen here. When both places
    // hold one, the file beside the program wins as long as its folder can
    // be written: a portable copy keeps its own settings wherever it is
    // started. In a folder that cannot be written the file beside the
    // program could never take the next run's path, so the user's file is
    // read and written, even where one stands beside the program.
    const std::string beside = programFolder + kSettingsName;
    if (userFolder.empty() || CanCreateFileIn(SplitFolderPrefix(beside), kSettingsProbeName))
        return beside;
    return userFolder + platform::PreferredSeparator(platform::HostPathStyle()) + kSettingsName;
}

std::string IniLoadFailureMessage(IniReadFault fault, const std::string& path)
{
    switch (fault) {
    case INI_READ_TOO_LARGE: return AppMessageText(AppMessage::IniTooLarge);
    case INI_READ_FAILED: return FormatGeneralMessage(MSG_CANT_READ, path);
    case INI_READ_CANT_OPEN:
    case INI_READ_COMPLETE: break;
    }
    return AppMessageText(AppMessage::IniNotLoaded);
}

std::string LoadedIniPath(const std::string& path, platform::PathStyle style)
{
    return style == platform::PathStyle::Windows ? text::UpperAscii(path) : path;
}

std::string MakeWindowTitle(const std::string& iniPath, platform::PathStyle style)
{
    std::string name = text::UpperAscii(GetNamePart(iniPath, style));
    const std::size_t dot = HasFolderSeparator(iniPath, style) ? name.rfind('.') : name.find('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return FormatAppMessage(AppMessageWithText::WindowTitleOfIni, name);
}

std::string MakeWindowTitle(const std::string& iniPath)
{
    return MakeWindowTitle(iniPath, platform::HostPathStyle());
}

void LoadStartupIni(IStartupShell* shell)
{
    const bool bBatch = g_runOptions.m_bBatch != 0;
    g_strSettingsPath = SettingsFilePath();

    const bool bFromCommandLine = !g_runOptions.m_strIniFile.empty();
    bool bLoad = false;
    if (bFromCommandLine) {
        bLoad = TakeIniArgument(shell);
    } else if (bBatch) {
        if (g_runOptions.m_strError.empty())
            g_runOptions.m_strError = AppMessageText(AppMessage::IniNotFound);
    } else {
        bLoad = TakeRememberedIni();
    }

    if (bLoad) {
        IniReadFault fault = INI_READ_COMPLETE;
        if (LoadDeviceIni(g_strIniPath, fault)) {
            g_strIniPath = LoadedIniPath(g_strIniPath, platform::HostPathStyle());
            g_bIniLoaded = 1;
            SetTitle(shell, MakeWindowTitle(g_strIniPath));
            return;
        }
        const std::string message = IniLoadFailureMessage(fault, g_strIniPath);
        if (bBatch) {
            g_runOptions.m_strError = message;
            return;
        }
        if (bFromCommandLine)
            Show(shell, message);
    }
    SetTitle(shell, AppMessageText(AppMessage::WindowTitle));
}

int PrintBatchError(const std::string& text, std::FILE* err)
{
    if (text.empty())
        return 0;
    // Every byte of the text goes out, a NUL in a shown data line too, so
    // that the text keeps its lines whatever the offending line holds.
    std::fwrite(text.data(), 1, text.size(), err);
    std::fputc('\n', err);
    std::fflush(err);
    return 1;
}

int PrintBatchError(const std::string& text)
{
    return PrintBatchError(text, stderr);
}

void SaveSettingsFile()
{
    if (g_strSettingsPath.empty())
        return; // no home: the run has no settings file
    // The file holds one line: a path with a line end in it would give it
    // two, and the next start would read another path. Such a path is not
    // remembered; the one remembered before stays.
    if (g_strIniPath.find_first_of("\r\n") != std::string::npos)
        return;
    // A settings file that is a file of the order (a device INI file named
    // ravelist.ini in the settings folder, say) is never written over.
    if (IsFileOfTheOrder(g_strSettingsPath))
        return;
    // Written as every output is: a read-only settings file is the user's
    // choice and stays as it is, a link stays a link.
    CRawOutputFile file;
    bool bFoldersCreated = false;
    if (!CreateOutputWithFolders(file, g_strSettingsPath, kSettingsTempName, bFoldersCreated))
        return;
    file.Write(g_strIniPath + "\r\n");
    file.CommitOutput();
}

int RunBatchStartup()
{
    CRunOptions& o = g_runOptions;
    int e = PrintBatchError(o.m_strError);
    if (e == 0) {
        if (o.m_bFolder)
            ApplyFolderOption(o.m_strFolder);
        if (o.m_bBaseName)
            ApplyBaseNameOption(o.m_strBaseName);
        g_nRunMode = o.m_bPack ? RUN_MODE_PACK : RUN_MODE_UNPACK;
        // A report lost to a closed pipe ends the process by SIGPIPE once
        // the settings file is written, with nothing said.
        RunBatch();
        WipeRunPassword(); // written, or given up: no longer needed
        e = BrokenPipeHeld() ? 1 : PrintBatchError(o.m_strError);
    }
    SaveSettingsFile();
    g_nExitCode = e;
    return g_nExitCode;
}

int RunStartup(int argc, const char* const* argv, GuiEntry gui)
{
    return RunStartup(platform::CCommandLineWords(argc, argv), gui);
}

int RunStartup(const platform::CCommandLineWords& words, GuiEntry gui)
{
    const int argc = words.Count();
    const char* const* argv = words.Argv();
    int exitCode = 0;
    if (RunInfoCommand(argc, argv, exitCode, gui != nullptr))
        return exitCode;
    // A password taken by the command line or the window is overwritten
    // when the run ends, however it ends.
    const CRunPasswordWiper passwordWiper;
    ParseCommandLine(words, stdin);
    if (g_runOptions.m_bBatch) {
        [[maybe_unused]] const CHeldBrokenPipe held; // an empty object on Windows
        LoadStartupIni(nullptr);
        return RunBatchStartup();
    }
    if (gui)
        return gui(argc, argv);
    LoadStartupIni(nullptr);
    PrintBatchError(AppMessageText(AppMessage::NoGui));
    return 1;
}
