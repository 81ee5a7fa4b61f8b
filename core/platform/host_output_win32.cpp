// The output rule on Windows: the identity of files (volume serial and file
// index), the outputs that replace a file only when complete, and the
// temporary files that neither Ctrl+C nor a killed run leaves behind.
// Paths are the program's 8-bit text, given to the ANSI functions.
// (host_output_posix.cpp is the POSIX side.)

#include "platform/host_output.h"

#include "platform/system_error_text.h"
#include "platform/temporary_names.h"
#include "text/ascii_case.h"

#include <windows.h>

#include <array>
#include <atomic>
#include <cstring>

namespace platform {

namespace {

// ---- Named temporary files that Ctrl+C and closing the console take along ----

struct TemporarySlot {
    char path[MAX_PATH * 4];
    std::atomic<HANDLE> handle;
    std::atomic<bool> bUsed;
};
std::array<TemporarySlot, 16> g_slots{};
std::atomic<bool> g_bHandlerInstalled{false};

// Runs on a thread of its own while the program goes on; the default
// handler after it ends the process. An open file cannot be deleted by its
// name, so an open one is marked for deletion at its close, which the end
// of the process makes.
BOOL WINAPI RemoveTemporaries(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        for (TemporarySlot& slot : g_slots) {
            if (!slot.bUsed)
                continue;
            const HANDLE handle = slot.handle.load();
            FILE_DISPOSITION_INFO dispose{};
            dispose.DeleteFile = TRUE;
            if (handle == nullptr
                || !::SetFileInformationByHandle(handle, FileDispositionInfo, &dispose, sizeof dispose))
                ::DeleteFileA(slot.path);
        }
        break;
    default: break;
    }
    return FALSE;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string FolderOf(const std::string& path)
{
    std::size_t at = path.size();
    while (at > 0 && !IsSeparator(path[at - 1]) && path[at - 1] != ':')
        --at;
    return path.substr(0, at); // with its separator, or empty
}

std::string FullPathOf(const std::string& path)
{
    char buffer[MAX_PATH * 4];
    const DWORD n = ::GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
    return n > 0 && n < sizeof buffer ? std::string(buffer, n) : path;
}

// The identity of an existing file or folder, links followed.
bool IdentifyExisting(const std::string& path, FileIdentity& id)
{
    const HANDLE handle = ::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool bKnown = ::GetFileInformationByHandle(handle, &info) != 0;
    ::CloseHandle(handle);
    if (!bKnown)
        return false;
    id.volume = info.dwVolumeSerialNumber;
    id.index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return true;
}

// The file a link names, as the system gives its final path (the file
// itself for any other; asked of every file, since a link of the host
// under a compatibility layer need not show as a reparse point).
std::string FollowLinks(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return path;
    const HANDLE handle = ::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return path;
    char buffer[MAX_PATH * 4];
    const DWORD n = ::GetFinalPathNameByHandleA(handle, buffer, sizeof buffer, FILE_NAME_NORMALIZED);
    ::CloseHandle(handle);
    if (n == 0 || n >= sizeof buffer)
        return path;
    std::string final(buffer, n);
    if (final.rfind("\\\\?\\UNC\\", 0) == 0)
        return "\\\\" + final.substr(8);
    if (final.rfind("\\\\?\\", 0) == 0)
        return final.substr(4);
    return final;
}

bool WriteSome(HANDLE handle, const char* data, std::size_t size, long long& written)
{
    DWORD n = 0;
    const DWORD want = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    const bool bWritten = ::WriteFile(handle, data, want, &n, nullptr) != 0 && n > 0;
    written = bWritten ? static_cast<long long>(n) : -1;
    return bWritten;
}

// The first failure of an output, in the system's words.
class FailureText {
public:
    void Note(DWORD code)
    {
        if (m_strText.empty())
            m_strText = Win32ErrorText(code);
    }
    const std::string& Text() const { return m_strText; }

private:
    std::string m_strText;
};

// A console, a pipe or another device: written where it is.
class DirectOutput final : public IOutputFile {
public:
    explicit DirectOutput(HANDLE handle) : m_handle(handle) {}
    ~DirectOutput() override { Close(); }
    DirectOutput(const DirectOutput&) = delete;
    DirectOutput& operator=(const DirectOutput&) = delete;

    long long Write(const char* data, std::size_t size) override
    {
        long long n = 0;
        if (!WriteSome(m_handle, data, size, n))
            m_failure.Note(::GetLastError());
        return n;
    }
    bool Sync() override { return true; }
    bool Close() override
    {
        if (m_handle == INVALID_HANDLE_VALUE)
            return true;
        const bool bClosed = ::CloseHandle(m_handle) != 0;
        if (!bClosed)
            m_failure.Note(::GetLastError());
        m_handle = INVALID_HANDLE_VALUE;
        return bClosed;
    }
    bool Commit() override { return m_handle != INVALID_HANDLE_VALUE && Close(); }
    std::string ErrorText() const override { return m_failure.Text(); }

private:
    HANDLE m_handle;
    FailureText m_failure;
};

// A temporary file in the target's folder, put over the target when
// committed: ReplaceFile keeps the replaced file's attributes, owner and
// access rules; a new file gets those of its folder.
class ReplacingOutput final : public IOutputFile {
public:
    ReplacingOutput(HANDLE handle, std::string temp, std::string target, bool bReplacing, DWORD attributes)
        : m_handle(handle), m_temp(std::move(temp)), m_target(std::move(target)), m_bReplacing(bReplacing),
          m_attributes(attributes)
    {
        m_nSlot = RegisterTemporaryPath(m_temp, m_handle);
    }
    ~ReplacingOutput() override { Discard(); }
    ReplacingOutput(const ReplacingOutput&) = delete;
    ReplacingOutput& operator=(const ReplacingOutput&) = delete;

    long long Write(const char* data, std::size_t size) override
    {
        long long n = 0;
        if (!WriteSome(m_handle, data, size, n))
            m_failure.Note(::GetLastError());
        return n;
    }
    bool Sync() override
    {
        if (m_handle == INVALID_HANDLE_VALUE)
            return false;
        if (::FlushFileBuffers(m_handle) != 0)
            return true;
        m_failure.Note(::GetLastError());
        return false;
    }
    bool Close() override
    {
        Discard();
        return true;
    }
    std::string ErrorText() const override { return m_failure.Text(); }

    bool Commit() override
    {
        if (m_handle == INVALID_HANDLE_VALUE || !Sync()) {
            Discard();
            return false;
        }
        if (!CloseFile() || !PutInPlace()) {
            m_failure.Note(::GetLastError());
            Discard();
            return false;
        }
        ForgetTemporaryPath(m_nSlot);
        m_nSlot = -1;
        m_temp.clear();
        return true;
    }

private:
    bool CloseFile()
    {
        if (m_nSlot >= 0)
            g_slots[static_cast<std::size_t>(m_nSlot)].handle = nullptr; // from now on deleted by name
        const bool bClosed = ::CloseHandle(m_handle) != 0;
        m_handle = INVALID_HANDLE_VALUE;
        return bClosed;
    }

    bool PutInPlace()
    {
        constexpr DWORD kMove = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
        if (!m_bReplacing)
            return ::MoveFileExA(m_temp.c_str(), m_target.c_str(), kMove) != 0;
        // Where the file system cannot replace so (a share, say), the file is
        // moved over it. Either way it gets the attributes again (hidden,
        // system, archive), which not every replacement carries over.
        if (!::ReplaceFileA(m_target.c_str(), m_temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                            nullptr)
            && !::MoveFileExA(m_temp.c_str(), m_target.c_str(), kMove))
            return false;
        ::SetFileAttributesA(m_target.c_str(), m_attributes);
        return true;
    }

    void Discard()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseFile();
        if (!m_temp.empty())
            ::DeleteFileA(m_temp.c_str());
        m_temp.clear();
        ForgetTemporaryPath(m_nSlot);
        m_nSlot = -1;
    }

    HANDLE m_handle;
    std::string m_temp;
    std::string m_target;
    bool m_bReplacing;
    DWORD m_attributes;
    int m_nSlot = -1;
    FailureText m_failure;
};

} // namespace

unsigned long CurrentProcessId() { return ::GetCurrentProcessId(); }

bool ProcessIsRunning(unsigned long pid)
{
    if (pid == 0)
        return false;
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr)
        return ::GetLastError() != ERROR_INVALID_PARAMETER; // denied: it runs, as another user
    DWORD code = 0;
    const bool bRunning = !::GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
    ::CloseHandle(process);
    return bRunning;
}

void RemoveLeftoverTemporaries(const std::string& hostFolder)
{
    const std::string folder = hostFolder.empty() || IsSeparator(hostFolder.back()) || hostFolder.back() == ':'
        ? hostFolder
        : hostFolder + "\\";
    WIN32_FIND_DATAA found;
    const HANDLE search = ::FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        unsigned long pid = 0;
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0
            || !ParseTemporaryName(found.cFileName, pid) || pid == CurrentProcessId() || ProcessIsRunning(pid))
            continue;
        ::DeleteFileA((folder + found.cFileName).c_str());
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
}

int RegisterTemporaryPath(const std::string& hostPath, void* handle)
{
    if (hostPath.size() >= sizeof(TemporarySlot::path))
        return -1;
    if (!g_bHandlerInstalled.exchange(true))
        ::SetConsoleCtrlHandler(RemoveTemporaries, TRUE);
    for (std::size_t i = 0; i < g_slots.size(); ++i) {
        TemporarySlot& slot = g_slots[i];
        if (slot.bUsed)
            continue;
        std::memcpy(slot.path, hostPath.c_str(), hostPath.size() + 1);
        slot.handle = static_cast<HANDLE>(handle);
        slot.bUsed = true; // only now may the handler look at the slot
        return static_cast<int>(i);
    }
    return -1;
}

void ForgetTemporaryPath(int slot)
{
    if (slot >= 0 && static_cast<std::size_t>(slot) < g_slots.size()) {
        g_slots[static_cast<std::size_t>(slot)].bUsed = false;
        g_slots[static_cast<std::size_t>(slot)].handle = nullptr;
    }
}

FileIdentity IdentifyHostFile(const std::string& hostPath)
{
    FileIdentity id;
    if (IdentifyExisting(hostPath, id)) {
        id.bExists = true;
        return id;
    }
    const std::string full = FullPathOf(hostPath);
    const std::string folder = FolderOf(full);
    id.name = text::LowerAscii(full.substr(folder.size()));
    if (!IdentifyExisting(folder.empty() ? std::string(".") : folder, id)) {
        id.volume = id.index = ~std::uint64_t{0};
        id.name = text::LowerAscii(full);
    }
    return id;
}

std::unique_ptr<IOutputFile> CreateHostOutput(const std::string& hostPath, const std::string& tempBase,
                                              OutputRefusal& refusal, std::string& errorText)
{
    refusal = OutputRefusal::CannotCreate;
    errorText.clear();
    const std::string target = FollowLinks(hostPath);
    const DWORD attributes = ::GetFileAttributesA(target.c_str());
    const bool bExists = attributes != INVALID_FILE_ATTRIBUTES;
    if (bExists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        refusal = OutputRefusal::Folder;
        return nullptr;
    }
    if (bExists && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        refusal = OutputRefusal::ReadOnly;
        return nullptr;
    }
    // A device (NUL, a console, a serial port) or a pipe is no file on a
    // disk: it is written where it is.
    const HANDLE probe = ::CreateFileA(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        if (::GetFileType(probe) != FILE_TYPE_DISK) {
            refusal = OutputRefusal::None;
            return std::make_unique<DirectOutput>(probe);
        }
        ::CloseHandle(probe);
    }
    const std::string folder = FolderOf(FullPathOf(target));
    RemoveLeftoverTemporaries(folder);
    for (unsigned long n = 0; n < 1000; ++n) {
        const std::string temp = folder + TemporaryName(tempBase, CurrentProcessId(), n);
        const HANDLE handle = ::CreateFileA(temp.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                            nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            refusal = OutputRefusal::None;
            return std::make_unique<ReplacingOutput>(handle, temp, target, bExists, attributes);
        }
        const DWORD code = ::GetLastError();
        if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) {
            errorText = Win32ErrorText(code);
            return nullptr;
        }
    }
    errorText = Win32ErrorText(ERROR_FILE_EXISTS);
    return nullptr;
}

} // namespace platform
