#pragma once
// Start-up of ravelist: the command line decides the mode before anything of
// the window side exists; the device INI file is found, checked and loaded;
// a batch run is carried out at once and ends the process with exit code 0
// or 1. The settings file remembers the last device INI path.

#include "check/message_box.h"
#include "model/device_ini.h"
#include "platform/command_line_words.h"
#include "platform/file_system.h"

#include <cstdio>
#include <string>

// Full path of the settings file, set once at start-up.
extern std::string g_strSettingsPath;

// The message for a device INI file that LoadDeviceIni did not load, by its
// fault: "INI file is too large" past the loader's bounds, "Can't read file :
// PATH" when a read failed, else "INI file does not include ZKV information".
std::string IniLoadFailureMessage(IniReadFault fault, const std::string& path);

// What start-up needs of the window side in GUI mode. Batch start-up uses
// none (it passes no shell).
class IStartupShell {
public:
    virtual ~IStartupShell() = default;
    // The window's message box (its prompts' own).
    virtual IMessageBox& WindowMessageBox() = 0;
    virtual void SetTitle(const std::string& text) = 0;
};

// The GUI's own start-up, run in GUI mode after the command line has been
// parsed: it builds the window, calls LoadStartupIni with its shell, runs
// the message loop and returns the exit code.
using GuiEntry = int (*)(int argc, const char* const* argv);

// The whole start-up: parses the command line, then either runs the batch
// or hands over to the GUI. Returns the process exit code. Without a GUI
// entry a start in GUI mode loads the INI file as usual, then prints one line
// saying that this build has no GUI and returns 1. On a POSIX host a batch
// run holds SIGPIPE back until the settings file is written; one that came
// meanwhile then ends the process.
int RunStartup(int argc, const char* const* argv, GuiEntry gui = nullptr);
// The same over the words of the command line as the host gives them
// (platform::HostCommandLine): a word that a Windows host's ANSI code page
// cannot hold exactly is refused, never taken for a look-alike.
int RunStartup(const platform::CCommandLineWords& words, GuiEntry gui = nullptr);

// Where the settings file lives. On a POSIX host in the user's settings
// folder, ${XDG_CONFIG_HOME:-$HOME/.config}/ravelist (platform::SettingsFolder);
// empty when there is none (the home does not exist): then the run reads
// and writes no settings file. On Windows beside the program, or in
// %APPDATA%\Ravelist where the program's folder cannot be written
// (SettingsFileBesideProgramOr).
std::string SettingsFilePath();

// The settings file of a Windows host: "ravelist.ini" in `programFolder`
// (which ends in its separator) when a file can be made there, found by
// making one; else in `userFolder`. The program's folder when there is no
// user folder.
std::string SettingsFileBesideProgramOr(const std::string& programFolder, const std::string& userFolder);

// Sets g_strSettingsPath, then finds the device INI file (the command line's,
// or in GUI mode the one remembered in the settings file), checks its name
// and loads it. Batch mode keeps any message in g_runOptions.m_strError; GUI
// mode shows it through the shell, which also receives the window title.
void LoadStartupIni(IStartupShell* shell);

// The end of a batch start-up: prints a pending error, or applies -d and -n
// and runs the batch and prints its error; writes the settings file; sets
// and returns g_nExitCode. A report that met a closed pipe (SIGPIPE held
// back by RunStartup) prints no error: the process ends by that signal.
int RunBatchStartup();

// Writes a non-empty text and a line end to the stream and flushes it;
// returns 1, or 0 for an empty text (nothing written).
int PrintBatchError(const std::string& text, std::FILE* err);
int PrintBatchError(const std::string& text); // to the standard error stream

// Replaces the settings file with one line: g_strIniPath and CR LF. The file
// is written under a temporary name and renamed into place; its folder is
// created when missing. A failure is ignored, and nothing is written when
// g_strSettingsPath is empty.
void SaveSettingsFile();

// The INI path as start-up keeps it after a successful load: upper-cased on
// Windows (which ignores letter case); unchanged on a POSIX host, where an
// upper-cased path would not open again.
std::string LoadedIniPath(const std::string& path, platform::PathStyle style);

// The window title for a loaded device INI file: "ZKV(VELMORA) - " and the
// file's name upper-cased without its extension (cut at the last "." of the
// name, or at the first "." when the path holds no folder separator).
std::string MakeWindowTitle(const std::string& iniPath, platform::PathStyle style);
std::string MakeWindowTitle(const std::string& iniPath);
