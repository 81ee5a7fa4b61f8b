#pragma once
// Path operations shared by start-up, the batch run and the dialogs: the
// program's folder, normalising and testing a path typed by the user, the
// character rules for file names, the folder the file dialogs open in, the
// rewriting of paths for -d and -n, and the comparison of a chosen file name
// with the name the device INI file gives.
//
// Every rule is written once over a path style (platform::PathStyle). The
// functions without a style argument use the style of the host and its real
// file system; the others take the style and the file-system queries they
// may need, so both styles can be exercised on any host. None of them
// reports anything: callers choose the message.
//
// Paths keep the text the user or the device INI file wrote; only a path
// that the operation builds itself uses the style's separator ("\" on
// Windows, "/" on POSIX hosts).

#include "platform/file_system.h"

#include <string>

// The file-system queries the path operations make.
class IFileNameQueries {
public:
    virtual ~IFileNameQueries() = default;
    virtual std::string ProgramPath() const = 0;
    virtual std::string CurrentFolder() const = 0;
    virtual std::string DocumentsFolder() const = 0;
    virtual bool IsFolder(const std::string& path) const = 0;
    // First entry matching a pattern whose last component may hold "*" and
    // "?"; only the entry's name and folder flag are used. Returns 1 or 0.
    virtual int FindFirstEntry(const std::string& pattern, platform::FoundEntry& entry) const = 0;
};

// The queries answered by the real file system of this host.
const IFileNameQueries& HostFileNameQueries();

// Result of CheckFileName. Compare with the constants.
enum FileNameCheck {
    FILE_NAME_ILLEGAL_CHAR = 0, // a character that a file name must not hold
    FILE_NAME_VALID = 1,
};

// What a name is checked against in CheckNameAgainstModel.
enum NameKind {
    NAME_KIND_DATA_FILE = 0,   // the extension typed must begin the model's
    NAME_KIND_PACKED_FILE = 1, // the extensions must agree in two characters
};

// Result of CheckNameAgainstModel. Compare with the constants, never use it
// as a truth value.
enum NameCheck {
    NAME_MATCH = 0,        // the name fits the model
    NAME_ERROR = 1,        // report MSG_FILE_NAME ("File name error : %s")
    NAME_ILLEGAL_CHAR = 2, // report MSG_ILLEGAL_CHAR ("Illegal character : %s")
};

// Set by the first GetDefaultFolder call of the process; every later call
// writes its folder with "\.\" (or "/./") appended. Shared by all dialogs.
extern int g_bDefaultFolderUsed;

// Drive and folder of the program file, ending in a separator.
std::string GetModuleFolder();
std::string GetModuleFolder(platform::PathStyle style, const IFileNameQueries& fs);

// The path trimmed of white space; when an entry of the file system matches
// it (wildcards allowed, the first match by name is taken), the full path of
// that entry in the letter case the file system stores.
std::string NormalizePath(const std::string& path);
std::string NormalizePath(const std::string& path, platform::PathStyle style, const IFileNameQueries& fs);

// Whether the drive, folder, name and extension of the path hold only
// characters a file name may hold, and the name does not begin with "-".
// An empty path is valid. On a POSIX host separators are never offences.
FileNameCheck CheckFileName(const std::string& path);
FileNameCheck CheckFileName(const std::string& path, platform::PathStyle style);

// True when the trimmed path (wildcards allowed) first matches an existing
// entry that is not a folder.
bool FileExists(const std::string& path);
bool FileExists(const std::string& path, const IFileNameQueries& fs);

// The folder the file dialogs open in: the current folder up to a component
// "dev" when that is a folder, else up to a component "KESTRA" followed by
// "eclipse\workspace" when that is a folder, else the user's documents
// folder. Every call after the first appends "\.\" (POSIX: "/./").
std::string GetDefaultFolder();
std::string GetDefaultFolder(platform::PathStyle style, const IFileNameQueries& fs);

// The file-name part of the path put into the folder: folder + separator +
// name part. The folder text is used unchanged.
std::string ReplaceFolder(const std::string& path, const std::string& folder);
std::string ReplaceFolder(const std::string& path, const std::string& folder, platform::PathStyle style);

// The path with its base name replaced: folder part + base + "." + the text
// after the last "." of the name part. Windows style: the "." is written
// even when the name part has none (Windows drops it again). POSIX style: a
// name part without a "." gives folder part + base.
std::string ReplaceBaseName(const std::string& path, const std::string& base);
std::string ReplaceBaseName(const std::string& path, const std::string& base, platform::PathStyle style);

// Compares the name part of the path the user chose with the name of the
// model path, ignoring letter case (see NameKind for the two rules; the
// extensions compared are the text after the first ".").
NameCheck CheckNameAgainstModel(const std::string& enteredName, const std::string& modelPath, NameKind kind);
NameCheck CheckNameAgainstModel(const std::string& enteredName, const std::string& modelPath, NameKind kind,
                                platform::PathStyle style);

// The name check of every path the user gives for a file of the model, in a
// batch run and in the dialogs alike: the path must hold a folder separator
// and its name part must fit the model's path (CheckNameAgainstModel).
// Returns true when it does; else false, with the message to report in
// `message`: MSG_ILLEGAL_CHAR for a character a name must not hold,
// MSG_FILE_NAME for every other failure.
bool NameFitsModel(const std::string& path, const std::string& modelPath, NameKind kind, int& message);

// The text after the last folder separator of the path, or all of it when it
// has none (Windows style: after the last "\"; POSIX: after the last "\" or
// "/").
std::string GetNamePart(const std::string& path);
std::string GetNamePart(const std::string& path, platform::PathStyle style);

// Whether the path holds a folder separator (Windows style: a "\"; POSIX: a
// "\" or "/"), as the batch run and the dialogs require of a chosen path.
bool HasFolderSeparator(const std::string& path);
bool HasFolderSeparator(const std::string& path, platform::PathStyle style);
