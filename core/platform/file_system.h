#pragma once
// The file-system services the core needs, written for the host. Paths are
// passed as the user or the device INI file wrote them; each operation
// converts the path for the file system itself (ToHostPath, or
// ToExistingHostPath where a file named by the user or the INI file may
// exist under another letter case).

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class PathStyle { Windows, Posix };

// The style of the machine the program runs on.
PathStyle HostPathStyle();

// A path split into drive, folder, name and extension by the classic
// split-path rules: the folder keeps its trailing separator, the extension
// starts at the last "." of the last component.
struct PathParts {
    std::string drive;
    std::string dir;
    std::string fname;
    std::string ext;
};
PathParts SplitPath(const std::string& path, PathStyle style);

bool IsSeparator(char c, PathStyle style);
char PreferredSeparator(PathStyle style);

// The full path of `path`: made absolute against `currentFolder` (itself an
// absolute path), "." and ".." removed as text (never above the root), every
// separator written as the style's own, no trailing separator except in a
// bare root. Symbolic links are not resolved. Windows style: "C:\a" is
// absolute, "C:a" is relative to the current folder when that is on drive C
// (else to the root of the drive), "\a" is relative to the root of the
// current drive, "\\server\share" is a root of its own. POSIX style: a path is
// absolute when it begins with a separator of either kind.
std::string FullPath(const std::string& path, const std::string& currentFolder, PathStyle style);

// Whether a name matches a pattern of "*" (any run of characters) and "?"
// (any one character) as the Windows directory search matches it; the
// search of a POSIX host follows the same rule, so it holds in both styles.
// ASCII letters match in either case, every other byte only itself. A
// pattern ending in ".*" also matches a name without a "." that the rest of
// the pattern matches: "*.*" matches every name, "rom.*" matches "rom".
bool MatchesWildcard(const std::string& pattern, const std::string& name);

// The letter-case fallback: the name of the entry that `name` means in a
// folder holding `entries`. Device INI files are written on Windows, where
// ROM.HEX names the file rom.hex. Windows style: `name` itself, the file
// system ignores letter case. POSIX style: `name` when the folder holds it
// exactly; else the one entry equal to it ignoring ASCII letter case; when
// there is none, or two or more, `name` as written.
std::string EntryForName(const std::string& name, const std::vector<std::string>& entries, PathStyle style);

// The path as the file system must see it: on a POSIX host every "\"
// becomes "/"; on Windows the path is unchanged.
std::string ToHostPath(const std::string& path);

// The host path of a file that may exist, as a user or a device INI file
// names it: ToHostPath, and when the last component does not exist as
// written, that component taken by the letter-case fallback (EntryForName)
// in the folder as written. For reading a file, replacing it and asking
// about it; temporary files are made and removed by their exact names.
std::string ToExistingHostPath(const std::string& path);

// One entry found by a directory search.
struct FoundEntry {
    std::string folder; // absolute folder of the entry, without trailing separator
    std::string name;   // the name as the file system stores it
    bool bFolder = false;
};
// Finds the entries that match a pattern whose last component may hold "*"
// and "?" (MatchesWildcard), sorted by name. A last component without them
// names one entry, by the letter-case fallback. Returns 1 and fills entry
// with the first match, 0 when nothing matches.
int FindFirstEntry(const std::string& pattern, FoundEntry& entry);

// Any kind of entry; the name by the letter-case fallback.
bool PathExists(const std::string& path);
// Exactly as written: a folder is never taken for its namesake.
bool IsFolder(const std::string& path);
// POSIX: the owner's write bit is clear. The name by the letter-case
// fallback, so that the file a rename would replace is the one tested.
bool IsReadOnly(const std::string& path);
int CreateFolder(const std::string& path);
int RemoveFolder(const std::string& path);
// Replaces `to` by `from` in one atomic step. `from` is a temporary file
// and taken by its exact name; `to` by the letter-case fallback, so that a
// file replacing its namesake keeps the namesake's name, as on Windows.
// Returns 1 or 0.
int RenameFile(const std::string& from, const std::string& to);
int RemoveFile(const std::string& path);

// Who a file is: the same under every name that reaches it (symbolic and
// hard links, the letter-case fallback, "." and ".."). An existing file is
// its device and inode (on Windows its volume serial and file index); a
// file yet to be made is its folder's identity and its name there, letter
// case folded (Windows ignores it, and on a POSIX host the letter-case
// fallback takes a second name of another case for the first one's file
// once that is made); when the folder is missing too, the full path as
// text. Links are followed to the end.
struct FileIdentity {
    bool bExists = false;
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    std::string name; // empty for an existing file
    bool operator==(const FileIdentity&) const = default;
};
FileIdentity IdentifyFile(const std::string& path);

std::string ProgramPath();
std::string CurrentFolder();
std::string DocumentsFolder();
// The user's own folder for the settings file. POSIX:
// $XDG_CONFIG_HOME/ravelist when that variable is an absolute path, else
// HOME/.config/ravelist, the home being $HOME when set and not empty, else
// the password database's; empty when the home does not exist. Windows:
// the user's roaming application data folder and Ravelist in it
// (%APPDATA%\Ravelist), empty when the system names none.
std::string SettingsFolder();

} // namespace platform
