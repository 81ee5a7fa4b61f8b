// The file-system services on Windows, through Win32. Paths are the
// program's 8-bit text, passed to the ANSI functions as the command line and
// the device INI files give them. The file system ignores letter case, so a
// path reaches it unchanged. (file_system.cpp is the POSIX side.)

#include "platform/file_system.h"

#include "platform/memory_volume.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

DWORD Attributes(const std::string& path)
{
    return ::GetFileAttributesA(path.c_str());
}

// Must be asked before any attribute bit is tested: INVALID_FILE_ATTRIBUTES has all bits set, so a
// missing path would otherwise pass as a folder and as read-only.
bool Exists(DWORD attributes) { return attributes != INVALID_FILE_ATTRIBUTES; }

// NTFS lists a folder by name, comparing upper-cased characters.
bool NtfsBefore(const std::string& a, const std::string& b)
{
    // Taking the character as unsigned puts bytes above 127 after ASCII. Only a to z are raised,
    // so "b.hex" sorts before "C.hex", and "AB" before "A_" because "_" follows the capitals.
    auto upper = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [&](char x, char y) { return upper(x) < upper(y); });
}

} // namespace

std::string ToExistingHostPath(const std::string& path)
{
    return ToHostPath(path);
}

// The entry is filled only when something matches. The volume branch and the Windows search both
// report the absolute folder, worked out once before they part.
int FindFirstEntry(const std::string& pattern, FoundEntry& entry)
{
    if (pattern.empty())
        return 0;
    const PathParts parts = SplitPath(pattern, PathStyle::Windows);
    const std::string folder = parts.drive + parts.dir;
    // SplitPath cut the last component at its dot; joining both halves restores it, so "." and
    // ".." are recognised too.
    const std::string last = parts.fname + parts.ext;
    if (last.empty() || last == "." || last == "..")
        return 0;
    std::string absFolder = FullPath(folder.empty() ? std::string(".") : folder, CurrentFolder(), PathStyle::Windows);

    // The volume looks paths up as written, so it is asked with the caller's folder and not with
    // absFolder. Without a wildcard the name must match exactly, letter case included.
    if (const MemoryVolume* volume = MountedVolume()) {
        std::vector<std::string> names;
        const bool bWildcard = last.find_first_of("*?") != std::string::npos;
        for (const std::string& name : volume->List(folder))
            if (bWildcard ? MatchesWildcard(last, name) : name == last)
                names.push_back(name);
        if (names.empty())
            return 0;
        entry.folder = absFolder;
        // List returns sorted names, so the front one is the first match.
        entry.name = names.front();
        entry.bFolder = volume->IsFolder(folder + entry.name);
        return 1;
    }

    // The search of Windows itself, with its matching rules; of its
    // matches the first in the order NTFS lists them.
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    // entry.name holds the best match so far. Until bAny is set it may still hold the caller's old
    // text, which must not take part in the comparison.
    bool bAny = false;
    // FindFirstFileA has already delivered a match, so the body runs before FindNextFileA asks for
    // another.
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..")
            continue;
        if (!bAny || NtfsBefore(name, entry.name)) {
            entry.name = name;
            entry.bFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            bAny = true;
        }
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
    if (!bAny)
        return 0;
    // A root such as "C:\" has three characters and keeps its separator, since "C:" alone would
    // mean the current folder of that drive.
    if (absFolder.size() > 3 && IsSeparator(absFolder.back(), PathStyle::Windows))
        absFolder.pop_back();
    entry.folder = absFolder;
    return 1;
}

bool PathExists(const std::string& path)
{
    if (const MemoryVolume* volume = MountedVolume())
        return volume->Exists(path);
    return Exists(Attributes(path));
}

bool IsFolder(const std::string& path)
{
    if (const MemoryVolume* volume = MountedVolume())
        return volume->IsFolder(path);
    const DWORD attributes = Attributes(path);
    return Exists(attributes) && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Reads the attribute only; access rights that forbid writing do not show here.
bool IsReadOnly(const std::string& path)
{
    if (const MemoryVolume* volume = MountedVolume())
        return volume->IsReadOnly(path);
    const DWORD attributes = Attributes(path);
    return Exists(attributes) && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

int CreateFolder(const std::string& path)
{
    if (MemoryVolume* volume = MountedVolume())
        return volume->MakeFolder(path) ? 1 : 0;
    // Makes the last level only, and fails when the name is already taken; callers that need a
    // whole path go level by level.
    return ::CreateDirectoryA(path.c_str(), nullptr) ? 1 : 0;
}

int RemoveFolder(const std::string& path)
{
    if (MemoryVolume* volume = MountedVolume())
        return volume->RemoveFolder(path) ? 1 : 0;
    return ::RemoveDirectoryA(path.c_str()) ? 1 : 0;
}

int RenameFile(const std::string& from, const std::string& to)
{
    if (MemoryVolume* volume = MountedVolume())
        return volume->Rename(from, to) ? 1 : 0;
    // Replacing is asked for explicitly, as the move would otherwise fail on an existing target.
    // Write-through returns only once the move is on disk. Copying is not allowed, so a move to
    // another volume fails.
    return ::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? 1 : 0;
}

int RemoveFile(const std::string& path)
{
    if (MemoryVolume* volume = MountedVolume())
        return volume->Remove(path) ? 1 : 0;
    // Windows refuses to delete a file that has the read-only attribute, which gives 0 here.
    return ::DeleteFileA(path.c_str()) ? 1 : 0;
}

std::string ProgramPath()
{
    std::string buf(MAX_PATH, '\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameA(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0)
            return std::string();
        // A result equal to the buffer size means the path was cut off, so the buffer doubles,
        // from 260 to 520 and so on, until the path fits with room to spare.
        if (n < buf.size()) {
            buf.resize(n);
            return buf;
        }
        buf.resize(buf.size() * 2);
    }
}

std::string CurrentFolder()
{
    // The size query counts the terminating zero and the second call does not: for "C:\work" n is
    // 8 and written is 7.
    const DWORD n = ::GetCurrentDirectoryA(0, nullptr);
    if (n == 0)
        return std::string();
    std::string buf(n, '\0');
    const DWORD written = ::GetCurrentDirectoryA(n, buf.data());
    // If the current folder grew longer between the two calls, written is the size needed and the
    // buffer holds no usable path, so the result is empty.
    buf.resize(written < n ? written : 0);
    return buf;
}

std::string DocumentsFolder()
{
    char path[MAX_PATH];
    // SHGFP_TYPE_CURRENT asks for the folder's present location, so a documents folder the user
    // has moved is followed.
    if (SUCCEEDED(::SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path)))
        return path;
    const char* profile = std::getenv("USERPROFILE");
    return profile ? std::string(profile) : std::string();
}

std::string SettingsFolder()
{
    // The settings file lives beside the program (start-up asks for the
    // program's folder itself); this is that folder.
    const PathParts parts = SplitPath(ProgramPath(), PathStyle::Windows);
    // The folder part ends in a separator; FullPath takes it off unless the folder is a bare root.
    return FullPath(parts.drive + parts.dir, CurrentFolder(), PathStyle::Windows);
}

} // namespace platform
