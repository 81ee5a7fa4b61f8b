/*
 * Splits and converts path text, and does folder and file operations through POSIX calls.
 * SplitPath works on the text alone, while the functions that hand a caller's path to the system
 * pass it through ToHostPath first, so backslashes from a device INI file are accepted.
 * FindFirstEntry relies on MakeAbsolute, which starts a relative folder at CurrentFolder. Nothing
 * is cached between calls, and the create, remove and rename functions turn a failed system call
 * into 0.
 */
#include "platform/file_system.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

PathStyle HostPathStyle()
{
#ifdef _WIN32
    return PathStyle::Windows;
#else
    return PathStyle::Posix;
#endif
}

bool IsSeparator(char c, PathStyle)
{
    // Both styles split at both separators: a Windows path taken from a
    // device INI file still splits into folder and name on a POSIX host.
    return c == '\\' || c == '/';
}

char PreferredSeparator(PathStyle style)
{
    return style == PathStyle::Windows ? '\\' : '/';
}

// The four parts joined in order give the path back unchanged, so a caller may swap one part and
// reassemble the rest.
PathParts SplitPath(const std::string& path, PathStyle style)
{
    PathParts parts;
    std::string rest = path;
    // Only the Windows style knows drives; in POSIX style "C:x.hex" has no drive and "C:x" becomes
    // the file name.
    if (style == PathStyle::Windows && rest.size() >= 2 && rest[1] == ':') {
        parts.drive = rest.substr(0, 2);
        rest.erase(0, 2);
    }
    std::size_t lastSep = std::string::npos;
    for (std::size_t i = 0; i < rest.size(); ++i)
        if (IsSeparator(rest[i], style))
            lastSep = i;
    std::string name = rest;
    if (lastSep != std::string::npos) {
        parts.dir = rest.substr(0, lastSep + 1);
        name = rest.substr(lastSep + 1);
    }
    // The dot is sought in the name alone, so a dot in a folder does not count. "out.d/a.tar.gz"
    // gives "out.d/", "a.tar" and ".gz"; ".profile" gives an empty name and the extension
    // ".profile".
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        parts.fname = name.substr(0, dot);
        parts.ext = name.substr(dot);
    } else {
        parts.fname = name;
    }
    return parts;
}

std::string ToHostPath(const std::string& path)
{
    if (HostPathStyle() == PathStyle::Windows)
        return path;
    std::string out = path;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

namespace {

// stat follows symbolic links, so IsFolder and IsReadOnly describe the target of a link; a
// dangling link counts as missing.
bool StatPath(const std::string& path, struct stat& st)
{
    return ::stat(ToHostPath(path).c_str(), &st) == 0;
}

bool HasWildcard(const std::string& text)
{
    return text.find_first_of("*?") != std::string::npos;
}

// Expects "/" separators, as ToHostPath leaves them. With the current folder "/home/u",
// "a/./b/../c" becomes "/home/u/a/c".
std::string MakeAbsolute(const std::string& hostFolder)
{
    std::string folder = hostFolder;
    if (folder.empty() || folder[0] != '/') {
        std::string cwd = CurrentFolder();
        if (!folder.empty()) {
            if (cwd.empty() || cwd.back() != '/')
                cwd += '/';
            cwd += folder;
        }
        folder = cwd;
    }
    // Remove "." and ".." as text; links are not resolved.
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i <= folder.size()) {
        std::size_t j = folder.find('/', i);
        if (j == std::string::npos)
            j = folder.size();
        const std::string part = folder.substr(i, j - i);
        if (part == "..") {
            // A ".." at the root has nothing to remove and is dropped, so the result never climbs
            // above "/".
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string out;
    for (const std::string& part : parts)
        out += "/" + part;
    return out.empty() ? "/" : out;
}

} // namespace

int FindFirstEntry(const std::string& pattern, FoundEntry& entry)
{
    const std::string host = ToHostPath(pattern);
    if (host.empty())
        return 0;
    const std::size_t slash = host.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : host.substr(0, slash);
    const std::string last = slash == std::string::npos ? host : host.substr(slash + 1);
    // For "/x*" the text before the slash is empty, which MakeAbsolute would take for the current
    // folder.
    if (slash == 0)
        folder = "/";
    if (last.empty())
        return 0;
    const std::string absFolder = MakeAbsolute(folder);

    // Without a wildcard one stat decides, and the name is returned as the caller spelled it; the
    // folder is not read.
    if (!HasWildcard(last)) {
        struct stat st {};
        if (::stat(host.c_str(), &st) != 0)
            return 0;
        if (last == "." || last == "..")
            return 0;
        entry.folder = absFolder;
        entry.name = last;
        entry.bFolder = S_ISDIR(st.st_mode);
        return 1;
    }

    DIR* dir = ::opendir(absFolder.c_str());
    if (!dir)
        return 0;
    std::vector<std::string> names;
    while (const dirent* d = ::readdir(dir)) {
        const std::string name = d->d_name;
        if (name == "." || name == "..")
            continue;
        // FNM_NOESCAPE keeps a backslash an ordinary character. As FNM_PERIOD is not set, "*" also
        // matches names that begin with a dot.
        if (::fnmatch(last.c_str(), name.c_str(), FNM_NOESCAPE) == 0)
            names.push_back(name);
    }
    ::closedir(dir);
    if (names.empty())
        return 0;
    // readdir gives no fixed order; sorting by bytes makes the first match the same on each run
    // over the same folder.
    std::sort(names.begin(), names.end());
    entry.folder = absFolder;
    entry.name = names.front();
    struct stat st {};
    // The root already is the separator, so it is left out here to avoid "//name".
    const std::string full = (absFolder == "/" ? "" : absFolder) + "/" + entry.name;
    entry.bFolder = ::stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    return 1;
}

bool IsFolder(const std::string& path)
{
    struct stat st {};
    return StatPath(path, st) && S_ISDIR(st.st_mode);
}

// Tests the mode bit, not whether this process may write. A missing path gives false, just as a
// writable one does.
bool IsReadOnly(const std::string& path)
{
    struct stat st {};
    return StatPath(path, st) && (st.st_mode & S_IWUSR) == 0;
}

int CreateFolder(const std::string& path)
{
    // Makes one level only, with the umask taken off the mode; an existing entry gives 0.
    return ::mkdir(ToHostPath(path).c_str(), 0777) == 0 ? 1 : 0;
}

int RemoveFolder(const std::string& path)
{
    return ::rmdir(ToHostPath(path).c_str()) == 0 ? 1 : 0;
}

int RenameFile(const std::string& from, const std::string& to)
{
    return ::rename(ToHostPath(from).c_str(), ToHostPath(to).c_str()) == 0 ? 1 : 0;
}

int RemoveFile(const std::string& path)
{
    return ::unlink(ToHostPath(path).c_str()) == 0 ? 1 : 0;
}

std::string ProgramPath()
{
    std::string buf(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0)
        return std::string();
    // readlink writes no terminating zero, so its return value is the only source of the length.
    buf.resize(static_cast<std::size_t>(n));
    return buf;
}

std::string CurrentFolder()
{
    std::string buf(PATH_MAX, '\0');
    if (!::getcwd(buf.data(), buf.size()))
        return std::string();
    // The buffer has its full PATH_MAX size until it is cut at the terminating zero; otherwise
    // later appends would land behind the padding.
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return buf;
}

namespace {
std::string Home()
{
    const char* home = std::getenv("HOME");
    return home && *home ? std::string(home) : std::string("/");
}
} // namespace

std::string DocumentsFolder()
{
    // The XDG documents folder when it exists, else the home folder.
    std::string docs;
    if (const char* xdg = std::getenv("XDG_DOCUMENTS_DIR"); xdg && *xdg)
        docs = xdg;
    else
        docs = Home() + "/Documents";
    return IsFolder(docs) ? docs : Home();
}

// Only names the folder; it is neither checked nor created here. An empty XDG_CONFIG_HOME counts
// as unset.
std::string SettingsFolder()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base = xdg && *xdg ? std::string(xdg) : Home() + "/.config";
    return base + "/ravelist";
}

} // namespace platform
