// The output rule on a POSIX host: the identity of files, the outputs that
// replace a file only when complete, and the temporary files that neither a
// signal nor a killed run leaves behind. (host_output_win32.cpp is the
// Windows side.)

#include "platform/host_output.h"

#include "platform/file_descriptor.h"
#include "platform/system_error_text.h"
#include "platform/temporary_names.h"
#include "text/ascii_case.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace platform {

namespace {

// ---- Named temporary files that a signal takes with it ----

struct TemporarySlot {
    char path[4096];
    volatile std::sig_atomic_t bUsed;
};
std::array<TemporarySlot, 16> g_slots{};
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};
bool g_bHandlersInstalled = false;

// Only calls that a signal handler may make: unlink, then the signal again
// with its default action (SA_RESETHAND restored it on entry, SA_NODEFER
// lets it through at once).
void RemoveTemporariesAndEnd(int signal)
{
    for (TemporarySlot& slot : g_slots)
        if (slot.bUsed)
            ::unlink(slot.path);
    ::raise(signal);
}

void InstallCleanupHandlers()
{
    if (g_bHandlersInstalled)
        return;
    g_bHandlersInstalled = true;
    for (const int signal : kCleanupSignals) {
        struct sigaction previous {};
        if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler != SIG_DFL)
            continue; // ignored, or someone else's handler: left as it is
        struct sigaction action {};
        action.sa_handler = RemoveTemporariesAndEnd;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        ::sigaction(signal, &action, nullptr);
    }
}

// ---- Files and folders ----

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string InFolder(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The path that a chain of symbolic links ends in: the file they name, or
// the name a new file would get where the last link dangles. Empty for a
// loop.
std::string FollowLinks(const std::string& path)
{
    std::string at = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return at;
        std::string target(4096, '\0');
        const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size())
            return std::string();
        target.resize(static_cast<std::size_t>(n));
        at = target[0] == '/' ? target : InFolder(FolderOf(at), target);
    }
    return std::string();
}

int OpenRetrying(const char* path, int flags, mode_t mode = 0)
{
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool WriteSome(int fd, const char* data, std::size_t size, long long& written)
{
    ssize_t n;
    do {
        n = ::write(fd, data, size);
    } while (n < 0 && errno == EINTR);
    written = n;
    return n > 0;
}

// A file system that has nothing to sync for a file (a pipe, a device, a
// medium mounted read-only) gives EINVAL or EROFS: no failure.
bool Synced(int fd) { return SyncFileData(fd) == 0 || errno == EINVAL || errno == EROFS; }

// False with `code` set to the sync's errno when it failed.
bool SyncFolder(const std::string& folder, int& code)
{
    const int fd = OpenRetrying(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true; // a folder we may write in but not open cannot be synced by us
    const bool bSynced = Synced(fd);
    code = errno;
    ::close(fd);
    return bSynced;
}

// The first failure of an output, in the system's words.
class FailureText {
public:
    void Note(int code)
    {
        if (m_strText.empty())
            m_strText = ErrnoText(code);
    }
    const std::string& Text() const { return m_strText; }

private:
    std::string m_strText;
};

// A result that changes nothing for the caller.
void Ignore(int) {}

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// ---- Outputs ----

// A FIFO or a device: written where it is; there is nothing to replace.
class DirectOutput final : public IOutputFile {
public:
    explicit DirectOutput(int fd) : m_fd(fd) {}
    ~DirectOutput() override { Close(); }
    DirectOutput(const DirectOutput&) = delete;
    DirectOutput& operator=(const DirectOutput&) = delete;

    long long Write(const char* data, std::size_t size) override
    {
        long long n = 0;
        if (!WriteSome(m_fd, data, size, n) && n < 0)
            m_failure.Note(errno);
        return n;
    }
    bool Sync() override
    {
        if (Synced(m_fd))
            return true;
        m_failure.Note(errno);
        return false;
    }
    bool Close() override
    {
        if (m_fd < 0)
            return true;
        const bool bClosed = ::close(m_fd) == 0 || errno == EINTR;
        if (!bClosed)
            m_failure.Note(errno);
        m_fd = -1;
        return bClosed;
    }
    bool Commit() override
    {
        const bool bSynced = m_fd >= 0 && Sync();
        return Close() && bSynced;
    }
    std::string ErrorText() const override { return m_failure.Text(); }

private:
    int m_fd;
    FailureText m_failure;
};

// What a replaced file keeps.
struct KeptAttributes {
    bool bReplacing = false; // a file stood there
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
};

// A temporary file in the target's folder, renamed over the target when
// committed. On Linux it is made without a name (O_TMPFILE) and linked to
// its temporary name only at the commit, so that a run killed before then
// leaves nothing; elsewhere, and on a file system without O_TMPFILE, it is
// named from the start and registered with the signal clean-up.
class ReplacingOutput final : public IOutputFile {
public:
    // A named file comes with its slot of the signal clean-up.
    ReplacingOutput(int fd, std::string target, std::string folder, std::string base, std::string named,
                    int slot, KeptAttributes kept)
        : m_fd(fd), m_target(std::move(target)), m_folder(std::move(folder)), m_base(std::move(base)),
          m_named(std::move(named)), m_kept(kept), m_nSlot(slot)
    {
    }
    ~ReplacingOutput() override { Discard(); }
    ReplacingOutput(const ReplacingOutput&) = delete;
    ReplacingOutput& operator=(const ReplacingOutput&) = delete;

    long long Write(const char* data, std::size_t size) override
    {
        long long n = 0;
        if (WriteSome(m_fd, data, size, n))
            StartWriteBack(static_cast<std::size_t>(n));
        else if (n < 0)
            m_failure.Note(errno);
        return n;
    }
    bool Sync() override
    {
        if (m_fd < 0)
            return false;
        if (Synced(m_fd))
            return true;
        m_failure.Note(errno);
        return false;
    }
    std::string ErrorText() const override { return m_failure.Text(); }
    // Closing without a commit gives up the output.
    bool Close() override
    {
        Discard();
        return true;
    }

    bool Commit() override
    {
        if (m_fd < 0)
            return false;
        if (!Sync()) {
            Discard();
            return false;
        }
        KeepAttributes();
        if (m_named.empty() && !LinkName()) {
            m_failure.Note(errno);
            Discard();
            return false;
        }
        const bool bClosed = ::close(m_fd) == 0 || errno == EINTR;
        m_fd = -1;
        if (!bClosed || ::rename(m_named.c_str(), m_target.c_str()) != 0) {
            m_failure.Note(errno);
            Discard();
            return false;
        }
        Forget();
        // The new name is durable only once its folder is.
        int code = 0;
        if (SyncFolder(m_folder, code))
            return true;
        m_failure.Note(code);
        return false;
    }

private:
    void StartWriteBack(std::size_t bytes)
    {
#ifdef __linux__
        // The disk starts on each block while the next is made, so that the
        // sync at the commit waits for the last blocks only. Advice only.
        ::sync_file_range(m_fd, static_cast<off_t>(m_nWritten), static_cast<off_t>(bytes), SYNC_FILE_RANGE_WRITE);
#endif
        m_nWritten += bytes;
    }

    // The owner and group first (changing them may clear the mode's set-id
    // bits), then the mode. Where the process may not set them, or the file
    // system has none (a FAT medium), the file keeps what it was given.
    void KeepAttributes()
    {
        if (m_kept.bReplacing) {
            if (::fchown(m_fd, m_kept.owner, m_kept.group) != 0)
                Ignore(::fchown(m_fd, static_cast<uid_t>(-1), m_kept.group));
            Ignore(::fchmod(m_fd, m_kept.mode));
        } else {
            Ignore(::fchmod(m_fd, NewFileMode()));
        }
    }

    // Gives the unnamed file its temporary name, the first of this process
    // that is free in the folder.
    bool LinkName()
    {
#ifdef O_TMPFILE
        const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
        for (unsigned long n = 0; n < 1000; ++n) {
            const std::string candidate = InFolder(m_folder, TemporaryName(m_base, CurrentProcessId(), n));
            m_nSlot = RegisterTemporaryPath(candidate);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                m_named = candidate;
                return true;
            }
            ForgetTemporaryPath(m_nSlot);
            m_nSlot = -1;
            if (errno != EEXIST)
                return false;
        }
#endif
        return false;
    }

    void Forget()
    {
        ForgetTemporaryPath(m_nSlot);
        m_nSlot = -1;
        m_named.clear();
    }

    void Discard()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        if (!m_named.empty())
            ::unlink(m_named.c_str());
        Forget();
    }

    int m_fd;
    std::string m_target;
    std::string m_folder;
    std::string m_base;
    std::string m_named; // the temporary file's name; empty while it has none
    KeptAttributes m_kept;
    int m_nSlot = -1;
    std::uint64_t m_nWritten = 0;
    FailureText m_failure;
};

// An unnamed file in the folder, where the system makes one and can name it
// later through /proc; -1 where it cannot.
int CreateUnnamedFile(const std::string& folder)
{
#ifdef O_TMPFILE
    static const bool bProcFds = ::access("/proc/self/fd", X_OK) == 0;
    if (bProcFds)
        return OpenRetrying(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
#else
    (void)folder;
#endif
    return -1;
}

// A named file, registered with the signal clean-up before it is made, so
// that no signal finds it made but unknown. A name holds this process's id:
// a file that has it already is a leftover of a process gone, which the
// clean-up may remove.
int CreateNamedFile(const std::string& folder, const std::string& base, std::string& named, int& slot)
{
    for (unsigned long n = 0; n < 1000; ++n) {
        const std::string candidate = InFolder(folder, TemporaryName(base, CurrentProcessId(), n));
        slot = RegisterTemporaryPath(candidate);
        const int fd = OpenRetrying(candidate.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            named = candidate;
            return fd;
        }
        ForgetTemporaryPath(slot);
        slot = -1;
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

} // namespace

unsigned long CurrentProcessId() { return static_cast<unsigned long>(::getpid()); }

bool ProcessIsRunning(unsigned long pid)
{
    // EPERM: it runs, as another user.
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH);
}

void RemoveLeftoverTemporaries(const std::string& hostFolder)
{
    DIR* dir = ::opendir(hostFolder.empty() ? "." : hostFolder.c_str());
    if (!dir)
        return;
    while (const dirent* d = ::readdir(dir)) {
        unsigned long pid = 0;
        if (!ParseTemporaryName(d->d_name, pid) || pid == CurrentProcessId() || ProcessIsRunning(pid))
            continue;
        const std::string path = InFolder(hostFolder, d->d_name);
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

int RegisterTemporaryPath(const std::string& hostPath, void*)
{
    if (hostPath.size() >= sizeof(TemporarySlot::path))
        return -1;
    InstallCleanupHandlers();
    for (std::size_t i = 0; i < g_slots.size(); ++i) {
        TemporarySlot& slot = g_slots[i];
        if (slot.bUsed)
            continue;
        std::memcpy(slot.path, hostPath.c_str(), hostPath.size() + 1);
        slot.bUsed = 1; // only now may a handler look at the path
        return static_cast<int>(i);
    }
    return -1;
}

void ForgetTemporaryPath(int slot)
{
    if (slot >= 0 && static_cast<std::size_t>(slot) < g_slots.size())
        g_slots[static_cast<std::size_t>(slot)].bUsed = 0;
}

FileIdentity IdentifyHostFile(const std::string& hostPath)
{
    FileIdentity id;
    struct stat st {};
    if (::stat(hostPath.c_str(), &st) == 0) {
        id.bExists = true;
        id.volume = static_cast<std::uint64_t>(st.st_dev);
        id.index = static_cast<std::uint64_t>(st.st_ino);
        return id;
    }
    // Not there (yet): where a file of that name would be made.
    std::string target = FollowLinks(hostPath);
    if (target.empty())
        target = hostPath;
    const std::string folder = FolderOf(target);
    // Letter case folded: once a file of the name is made, the letter-case
    // fallback takes a name of another case for that same file.
    id.name = text::LowerAscii(NameOf(target));
    if (::stat(folder.empty() ? "." : folder.c_str(), &st) == 0) {
        id.volume = static_cast<std::uint64_t>(st.st_dev);
        id.index = static_cast<std::uint64_t>(st.st_ino);
    } else {
        id.volume = id.index = ~std::uint64_t{0};
        id.name = InFolder(FullPath(folder.empty() ? "." : folder, CurrentFolder(), PathStyle::Posix), id.name);
    }
    return id;
}

std::unique_ptr<IOutputFile> CreateHostOutput(const std::string& hostPath, const std::string& tempBase,
                                              OutputRefusal& refusal, std::string& errorText)
{
    refusal = OutputRefusal::CannotCreate;
    errorText.clear();
    const std::string target = FollowLinks(hostPath);
    if (target.empty()) {
        errorText = ErrnoText(ELOOP); // a loop of links
        return nullptr;
    }
    KeptAttributes kept;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            refusal = OutputRefusal::Folder;
            return nullptr;
        }
        if (!S_ISREG(st.st_mode)) {
            const int fd = OpenRetrying(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            if (fd < 0) {
                errorText = ErrnoText(errno);
                return nullptr;
            }
            refusal = OutputRefusal::None;
            return std::make_unique<DirectOutput>(fd);
        }
        if ((st.st_mode & S_IWUSR) == 0) {
            refusal = OutputRefusal::ReadOnly;
            return nullptr;
        }
        kept = {true, static_cast<mode_t>(st.st_mode & 07777), st.st_uid, st.st_gid};
    }
    const std::string folder = FolderOf(target);
    RemoveLeftoverTemporaries(folder);
    std::string named;
    int slot = -1;
    int fd = CreateUnnamedFile(folder);
    if (fd < 0)
        fd = CreateNamedFile(folder, tempBase, named, slot);
    if (fd < 0) {
        errorText = ErrnoText(errno);
        return nullptr;
    }
    refusal = OutputRefusal::None;
    return std::make_unique<ReplacingOutput>(fd, target, folder, tempBase, named, slot, kept);
}

} // namespace platform
