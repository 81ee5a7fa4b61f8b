// The file-system services on Windows: the host's IFileSystem, through
// Win32 (the free functions reach it through file_system_seam.cpp), and the
// program's and the user's folders. Paths are the program's 8-bit text,
// passed to the ANSI functions as the command line and the device INI files
// give them; the names of a search and the current folder come wide and are
// converted exactly or marked with a "?" (ansi_text.h), never made a
// look-alike. The file system ignores letter case, so a path reaches it
// unchanged. (file_system.cpp is the POSIX side.)

#include "platform/file_system.h"

#include "platform/ansi_text.h"
#include "platform/descriptor_streams.h"
#include "platform/file_system_seam.h"
#include "platform/host_output.h"
#include "text/ascii_case.h"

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

bool Exists(DWORD attributes) { return attributes != INVALID_FILE_ATTRIBUTES; }

// NTFS lists a folder by name, comparing upper-cased characters.
bool NtfsBefore(const std::wstring& a, const std::wstring& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](wchar_t x, wchar_t y) { return text::UpperAscii(x) < text::UpperAscii(y); });
}

class Win32FileSystem final : public IFileSystem {
public:
    std::string ToExistingHostPath(const std::string& path) const override { return ToHostPath(path); }
    int FindFirstEntry(const std::string& pattern, FoundEntry& entry) const override;

    bool PathExists(const std::string& path) const override { return Exists(Attributes(path)); }

    bool IsFolder(const std::string& path) const override
    {
        const DWORD attributes = Attributes(path);
        return Exists(attributes) && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    }

    bool IsReadOnly(const std::string& path) const override
    {
        const DWORD attributes = Attributes(path);
        return Exists(attributes) && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    }

    bool CreateFolder(const std::string& path) override { return ::CreateDirectoryA(path.c_str(), nullptr) != 0; }
    bool RemoveFolder(const std::string& path) override { return ::RemoveDirectoryA(path.c_str()) != 0; }

    bool RenameFile(const std::string& from, const std::string& to) override
    {
        return ::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    }

    bool RemoveFile(const std::string& path) override { return ::DeleteFileA(path.c_str()) != 0; }

    std::unique_ptr<IInputStream> OpenForReading(const std::string& path) override
    {
        return OpenDescriptorForReading(ToHostPath(path));
    }

    std::unique_ptr<IOutputStream> CreateForWriting(const std::string& path, Creation creation) override
    {
        return CreateDescriptorForWriting(ToHostPath(path), creation == Creation::Exclusive);
    }

    FileIdentity Identify(const std::string& path) const override { return IdentifyHostFile(ToHostPath(path)); }

    std::unique_ptr<IOutputFile> CreateOutput(const std::string& path, const std::string& tempBase,
                                              OutputRefusal& refusal, std::string& errorText) override
    {
        return CreateHostOutput(ToHostPath(path), tempBase, refusal, errorText);
    }
};

int Win32FileSystem::FindFirstEntry(const std::string& pattern, FoundEntry& entry) const
{
    if (pattern.empty())
        return 0;
    const PathParts parts = SplitPath(pattern, PathStyle::Windows);
    const std::string folder = parts.drive + parts.dir;
    const std::string last = parts.fname + parts.ext;
    if (last.empty() || last == "." || last == "..")
        return 0;
    std::string absFolder = FullPath(folder.empty() ? std::string(".") : folder, CurrentFolder(), PathStyle::Windows);

    // The search of Windows itself, with its matching rules; of its
    // matches the first in the order NTFS lists them. The names come wide:
    // one that the code page cannot hold keeps a "?" for each such
    // character, which the name rules refuse, where the system's own
    // conversion would give a look-alike that may name another entry.
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW(WideFromAnsi(pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    bool bAny = false;
    std::wstring first;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        if (!bAny || NtfsBefore(name, first)) {
            first = name;
            entry.bFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            bAny = true;
        }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    if (!bAny)
        return 0;
    entry.name = AnsiFromWide(first).text;
    if (absFolder.size() > 3 && IsSeparator(absFolder.back(), PathStyle::Windows))
        absFolder.pop_back();
    entry.folder = absFolder;
    return 1;
}

} // namespace

IFileSystem& HostFileSystem()
{
    static Win32FileSystem fileSystem;
    return fileSystem;
}

std::string ProgramPath()
{
    std::string buf(MAX_PATH, '\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameA(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0)
            return std::string();
        if (n < buf.size()) {
            buf.resize(n);
            return buf;
        }
        buf.resize(buf.size() * 2);
    }
}

std::string CurrentFolder()
{
    // Relative paths of the command line are made full against it: a
    // folder that the code page cannot hold keeps a "?" for each such
    // character, so that such a path is refused, never made a look-alike.
    const DWORD n = ::GetCurrentDirectoryW(0, nullptr);
    if (n == 0)
        return std::string();
    std::wstring buf(n, L'\0');
    const DWORD written = ::GetCurrentDirectoryW(n, buf.data());
    buf.resize(written < n ? written : 0);
    return AnsiFromWide(buf).text;
}

std::string DocumentsFolder()
{
    char path[MAX_PATH];
    if (SUCCEEDED(::SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path)))
        return path;
    const char* profile = std::getenv("USERPROFILE");
    return profile ? std::string(profile) : std::string();
}

std::string SettingsFolder()
{
    // The user's roaming application data folder as the system names it,
    // not as the APPDATA variable says: a caller may have changed or dropped
    // the environment. SHGetFolderPathA gives the known folder
    // (FOLDERID_RoamingAppData) in the ANSI code page that every other path
    // of this file takes, through the library the documents folder uses.
    char path[MAX_PATH];
    if (FAILED(::SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path)) || path[0] == '\0')
        return std::string();
    return std::string(path) + "\\Ravelist";
}

} // namespace platform
