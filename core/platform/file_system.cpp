// The file-system services on a POSIX host: the host's IFileSystem (the
// free functions reach it through file_system_seam.cpp), and the program's
// and the user's folders. (file_system_win32.cpp is the Windows side.)

#include "platform/file_system.h"

#include "platform/descriptor_streams.h"
#include "platform/file_system_seam.h"
#include "platform/host_output.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool HasWildcard(const std::string& text)
{
    return text.find_first_of("*?") != std::string::npos;
}

// The names a folder holds, "." and ".." left out; empty when it cannot be
// read. An empty folder text is the current folder.
std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return names;
    while (const dirent* d = ::readdir(dir)) {
        const std::string name = d->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

// ToExistingHostPath of a path already in host form. The folder is listed
// only when the name does not exist as written.
std::string ExistingHostPath(const std::string& host)
{
    struct stat st {};
    if (host.empty() || ::lstat(host.c_str(), &st) == 0)
        return host;
    const std::size_t slash = host.rfind('/');
    const std::string prefix = slash == std::string::npos ? std::string() : host.substr(0, slash + 1);
    const std::string last = host.substr(prefix.size());
    if (last.empty() || last == "." || last == "..")
        return host;
    return prefix + EntryForName(last, FolderNames(prefix), HostPathStyle());
}

class PosixFileSystem final : public IFileSystem {
public:
    std::string ToExistingHostPath(const std::string& path) const override
    {
        return ExistingHostPath(ToHostPath(path));
    }
    int FindFirstEntry(const std::string& pattern, FoundEntry& entry) const override;

    bool PathExists(const std::string& path) const override
    {
        struct stat st {};
        return ::lstat(ExistingHostPath(ToHostPath(path)).c_str(), &st) == 0;
    }

    bool IsFolder(const std::string& path) const override
    {
        struct stat st {};
        return ::stat(ToHostPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }

    bool IsReadOnly(const std::string& path) const override
    {
        struct stat st {};
        return ::stat(ExistingHostPath(ToHostPath(path)).c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
    }

    bool CreateFolder(const std::string& path) override { return ::mkdir(ToHostPath(path).c_str(), 0777) == 0; }
    bool RemoveFolder(const std::string& path) override { return ::rmdir(ToHostPath(path).c_str()) == 0; }

    bool RenameFile(const std::string& from, const std::string& to) override
    {
        return ::rename(ToHostPath(from).c_str(), ExistingHostPath(ToHostPath(to)).c_str()) == 0;
    }

    bool RemoveFile(const std::string& path) override { return ::unlink(ToHostPath(path).c_str()) == 0; }

    std::unique_ptr<IInputStream> OpenForReading(const std::string& path) override
    {
        return OpenDescriptorForReading(ExistingHostPath(ToHostPath(path)));
    }

    // A file created exclusively is a temporary file and has its exact
    // name; a file created or truncated replaces its namesake.
    std::unique_ptr<IOutputStream> CreateForWriting(const std::string& path, Creation creation) override
    {
        const bool bExclusive = creation == Creation::Exclusive;
        const std::string host = bExclusive ? ToHostPath(path) : ExistingHostPath(ToHostPath(path));
        return CreateDescriptorForWriting(host, bExclusive);
    }

    FileIdentity Identify(const std::string& path) const override
    {
        return IdentifyHostFile(ExistingHostPath(ToHostPath(path)));
    }

    std::unique_ptr<IOutputFile> CreateOutput(const std::string& path, const std::string& tempBase,
                                              OutputRefusal& refusal, std::string& errorText) override
    {
        return CreateHostOutput(ExistingHostPath(ToHostPath(path)), tempBase, refusal, errorText);
    }
};

int PosixFileSystem::FindFirstEntry(const std::string& pattern, FoundEntry& entry) const
{
    const std::string host = ToHostPath(pattern);
    if (host.empty())
        return 0;
    const std::size_t slash = host.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : host.substr(0, slash);
    const std::string last = slash == std::string::npos ? host : host.substr(slash + 1);
    if (slash == 0)
        folder = "/";
    if (last.empty())
        return 0;
    const std::string absFolder = FullPath(folder, CurrentFolder(), PathStyle::Posix);

    if (!HasWildcard(last)) {
        if (last == "." || last == "..")
            return 0;
        const std::string found = ExistingHostPath(host);
        struct stat st {};
        if (::stat(found.c_str(), &st) != 0)
            return 0;
        entry.folder = absFolder;
        const std::size_t cut = found.rfind('/');
        entry.name = cut == std::string::npos ? found : found.substr(cut + 1);
        entry.bFolder = S_ISDIR(st.st_mode);
        return 1;
    }

    // The search itself goes to the folder as written; the absolute folder
    // is only reported.
    std::vector<std::string> names;
    for (const std::string& name : FolderNames(folder))
        if (MatchesWildcard(last, name))
            names.push_back(name);
    if (names.empty())
        return 0;
    std::sort(names.begin(), names.end());
    entry.folder = absFolder;
    entry.name = names.front();
    struct stat st {};
    const std::string full = (folder.empty() ? std::string() : folder == "/" ? folder : folder + "/") + entry.name;
    entry.bFolder = ::stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    return 1;
}

} // namespace

IFileSystem& HostFileSystem()
{
    static PosixFileSystem fileSystem;
    return fileSystem;
}

std::string ProgramPath()
{
    std::string buf(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0)
        return std::string();
    buf.resize(static_cast<std::size_t>(n));
    return buf;
}

std::string CurrentFolder()
{
    std::string buf(PATH_MAX, '\0');
    if (!::getcwd(buf.data(), buf.size()))
        return std::string();
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return buf;
}

namespace {
// The home folder as the password database gives it for this user, or empty.
std::string PasswordDatabaseHome()
{
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    int rc = 0;
    while ((rc = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (rc != 0 || !found || !found->pw_dir)
        return std::string();
    return found->pw_dir;
}

// The user's home folder: $HOME when it is set and not empty, else the
// password database's; empty when neither names one.
std::string Home()
{
    const char* home = std::getenv("HOME");
    return home && *home ? std::string(home) : PasswordDatabaseHome();
}

// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute
// path (the XDG rule: a relative one is ignored, it would name a folder
// under whatever the current folder happens to be), else HOME/.config;
// empty without a home.
std::string ConfigHome()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')
        return xdg;
    const std::string home = Home();
    return home.empty() ? std::string() : home + "/.config";
}

// The documents folder named in the user's folder list of the desktop
// ("XDG_DOCUMENTS_DIR="$HOME/Documents"" in user-dirs.dirs), or empty.
std::string UserDirsDocuments()
{
    const std::string configHome = ConfigHome();
    if (configHome.empty())
        return std::string();
    std::ifstream in(configHome + "/user-dirs.dirs");
    const std::string key = "XDG_DOCUMENTS_DIR=";
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0)
            continue;
        std::string value = line.substr(start + key.size());
        if (value.size() >= 2 && value.front() == '"') {
            const std::size_t close = value.find('"', 1);
            value = close == std::string::npos ? std::string() : value.substr(1, close - 1);
        }
        if (value.compare(0, 5, "$HOME") == 0)
            value = Home() + value.substr(5);
        return !value.empty() && value[0] == '/' ? value : std::string();
    }
    return std::string();
}
} // namespace

std::string DocumentsFolder()
{
    // The XDG documents folder when it exists, else the home folder.
    if (const char* xdg = std::getenv("XDG_DOCUMENTS_DIR"); xdg && *xdg && IsFolder(xdg))
        return xdg;
    if (const std::string listed = UserDirsDocuments(); !listed.empty() && IsFolder(listed))
        return listed;
    const std::string home = Home();
    if (const std::string docs = home + "/Documents"; !home.empty() && IsFolder(docs))
        return docs;
    return home.empty() ? std::string("/") : home;
}

std::string SettingsFolder()
{
    // A missing home is never made, nor anything in it: a home that does
    // not exist (HOME=/nonexistent, a system account's) is no place to keep
    // files, and the run goes on without a settings file. The folders below
    // an existing home, and an absolute XDG_CONFIG_HOME, are made when
    // missing.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/ravelist";
    const std::string home = Home();
    if (home.empty() || !IsFolder(home))
        return std::string();
    return home + "/.config/ravelist";
}

} // namespace platform
