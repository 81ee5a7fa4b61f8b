#pragma once
// The file-system services the core needs, written for the host. Paths are
// passed as the user or the device INI file wrote them; each operation
// converts the path for the file system itself (ToHostPath).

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
// (any one character); every other character matches itself, byte for byte.
bool MatchesWildcard(const std::string& pattern, const std::string& name);

// The path as the file system must see it: on a POSIX host every "\"
// becomes "/"; on Windows the path is unchanged.
std::string ToHostPath(const std::string& path);

// One entry found by a directory search.
struct FoundEntry {
    std::string folder; // absolute folder of the entry, without trailing separator
    std::string name;   // the name as the file system stores it
    bool bFolder = false;
};
// Finds the entries that match a pattern whose last component may hold "*"
// and "?", sorted by name. Returns 1 and fills entry with the first match,
// 0 when nothing matches.
int FindFirstEntry(const std::string& pattern, FoundEntry& entry);

bool PathExists(const std::string& path); // any kind of entry
bool IsFolder(const std::string& path);
bool IsReadOnly(const std::string& path); // POSIX: the owner's write bit is clear
int CreateFolder(const std::string& path);
int RemoveFolder(const std::string& path);
// Replaces `to` by `from` in one atomic step. Returns 1 or 0.
int RenameFile(const std::string& from, const std::string& to);
int RemoveFile(const std::string& path);

std::string ProgramPath();
std::string CurrentFolder();
std::string DocumentsFolder();
std::string SettingsFolder();

} // namespace platform
