/*
 * Keeps files and folders as entries of one map from path to entry, each file's bytes in a string
 * held by shared_ptr. Open streams take a share of that string, so they go on working after the
 * entry is renamed or removed. CreateOutput builds on the other operations: it makes a temporary
 * entry through CreateForWriting, and the output's Commit moves it over the target through
 * RenameFile or drops it through RemoveFile. Lookups by path go through Key, so a path with and
 * without a trailing slash reaches the same entry.
 */
#include "platform/memory_volume.h"

#include "platform/file_system.h"
#include "platform/system_error_text.h"

#include <cerrno>
#include <cstdint>
#include <iterator>
#include <utility>

namespace platform {

namespace {

// A file of the volume read whole: the first block is all of the file from
// the offset, so the file classes never ask for a second one. A file with a
// read fault (SetReadFault) ends its blocks at the fault, and a read from
// there on fails.
class MemoryInputStream final : public IInputStream {
public:
    MemoryInputStream(std::shared_ptr<const std::string> data, std::size_t nFaultAt)
        : m_data(std::move(data)), m_nFaultAt(nFaultAt)
    {
    }

    // Gives everything from the offset up to the fault or the end, whatever size is asked for.
    // With 10 bytes and a fault at 4, the first call returns 4 and the next -1; without a fault
    // the calls return 10, then 0.
    long long ReadBlock(std::string& block, std::size_t) override
    {
        // A fault at or beyond the file's size is never met, since the offset must also lie inside
        // the content; such a file ends with a plain 0.
        if (m_nOffset >= m_nFaultAt && m_nOffset < m_data->size()) {
            block.clear();
            return -1;
        }
        if (m_nOffset >= m_data->size()) {
            block.clear();
            return 0;
        }
        const std::size_t end = m_nFaultAt < m_data->size() ? m_nFaultAt : m_data->size();
        block.assign(*m_data, m_nOffset, end - m_nOffset);
        m_nOffset = end;
        return static_cast<long long>(block.size());
    }

    bool Seek(std::uint64_t offset) override
    {
        // The end itself is a valid place, where the next read returns 0. A seek past a fault
        // succeeds too; it is the read there that fails.
        if (offset > m_data->size())
            return false; // beyond the end of the file
        m_nOffset = static_cast<std::size_t>(offset);
        return true;
    }

private:
    std::shared_ptr<const std::string> m_data;
    std::size_t m_nFaultAt; // the first byte whose read fails; past the end: none
    std::size_t m_nOffset = 0;
};

// A file of the volume being written: every write appends to its content.
class MemoryOutputStream final : public IOutputStream {
public:
    explicit MemoryOutputStream(std::shared_ptr<std::string> data) : m_data(std::move(data)) {}

    long long Write(const char* data, std::size_t size) override
    {
        // Goes straight into the string the entry shares, so the bytes are in the volume before
        // any Sync or Close.
        m_data->append(data, size);
        return static_cast<long long>(size);
    }
    bool Sync() override { return true; }
    bool Close() override { return true; }

private:
    std::shared_ptr<std::string> m_data;
};

// An output of the volume: a temporary file beside the target, renamed over
// it at the commit.
class MemoryOutputFile final : public IOutputFile {
public:
    MemoryOutputFile(MemoryVolume& volume, std::string tempPath, std::string target,
                     std::unique_ptr<IOutputStream> stream)
        : m_volume(volume), m_temp(std::move(tempPath)), m_target(std::move(target)), m_stream(std::move(stream))
    {
    }
    // An output that was never committed takes its temporary file away here, so the volume must
    // outlive the output.
    ~MemoryOutputFile() override { Close(); }
    MemoryOutputFile(const MemoryOutputFile&) = delete;
    MemoryOutputFile& operator=(const MemoryOutputFile&) = delete;

    long long Write(const char* data, std::size_t size) override { return m_stream->Write(data, size); }
    bool Sync() override
    {
        if (!m_volume.SyncFails())
            return true;
        if (m_strError.empty())
            m_strError = ErrnoText(EIO);
        return false;
    }
    std::string ErrorText() const override { return m_strError; }
    bool Close() override
    {
        if (!m_temp.empty())
            m_volume.RemoveFile(m_temp);
        m_temp.clear();
        return true;
    }
    // Succeeds at most once: an empty m_temp means the output is already committed or closed. A
    // failed sync stops before the rename, and Close then removes the temporary file, so the
    // target keeps its earlier content.
    bool Commit() override
    {
        if (m_temp.empty())
            return false;
        const bool bDone = Sync() && m_volume.RenameFile(m_temp, m_target);
        if (bDone)
            m_temp.clear();
        Close();
        return bDone;
    }

private:
    MemoryVolume& m_volume;
    std::string m_temp; // empty once committed or discarded
    std::string m_target;
    std::unique_ptr<IOutputStream> m_stream;
    std::string m_strError; // why the first failure failed
};

} // namespace

FileIdentity MemoryVolume::Identify(const std::string& path) const
{
    const std::string key = Key(path);
    FileIdentity id;
    const auto it = m_entries.find(key);
    if (it != m_entries.end() && !it->second.bFolder) {
        id.bExists = true;
        id.volume = 1;
        // The address of the content string stands for the file. RenameFile moves the pointer and
        // CreateForWriting empties the string in place, so both keep the identity; PutFile makes a
        // new string and with it a new identity.
        id.index = reinterpret_cast<std::uintptr_t>(it->second.data.get());
        return id;
    }
    id.bExists = it != m_entries.end() || key == "/";
    id.name = key;
    return id;
}

std::unique_ptr<IOutputFile> MemoryVolume::CreateOutput(const std::string& path, const std::string& tempBase,
                                                        OutputRefusal& refusal, std::string& errorText)
{
    const std::string key = Key(path);
    // The answer for the exits below that set no other: a missing parent folder, and temporary
    // names that were all taken.
    refusal = OutputRefusal::CannotCreate;
    errorText.clear();
    // Catches the root and the empty path too, as FolderExists counts both as folders.
    if (FolderExists(key)) {
        refusal = OutputRefusal::Folder;
        return nullptr;
    }
    // Has to be refused here, because RenameFile at the commit does not look at the target's
    // read-only flag.
    if (IsReadOnly(key)) {
        refusal = OutputRefusal::ReadOnly;
        return nullptr;
    }
    const std::string parent = Parent(key);
    if (key.empty() || !FolderExists(parent)) {
        errorText = ErrnoText(ENOENT);
        return nullptr;
    }
    // An empty parent stays empty, or the name would start at the root; "/" already ends in its
    // separator.
    const std::string folder = parent.empty() ? std::string() : parent == "/" ? parent : parent + "/";
    // For the target a/b/out, the tempBase t and the counter at 7 the name is a/b/t.7. A taken
    // name fails the exclusive creation and the next number is tried; the counter runs on from one
    // output to the next.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string temp = folder + tempBase + "." + std::to_string(m_nTempCounter++);
        if (auto stream = CreateForWriting(temp, Creation::Exclusive)) {
            refusal = OutputRefusal::None;
            return std::make_unique<MemoryOutputFile>(*this, temp, key, std::move(stream));
        }
    }
    return nullptr;
}

std::string MemoryVolume::Key(const std::string& path)
{
    std::string key = ToHostPath(path);
    // Stops at one character so that "/" stays the root, while a converted path "a/b//" becomes
    // "a/b".
    while (key.size() > 1 && key.back() == '/')
        key.pop_back();
    return key;
}

// Expects a finished key: "/a/b" gives "/a", "/a" gives "/", and "a" gives the empty key of the
// current folder.
std::string MemoryVolume::Parent(const std::string& key)
{
    const std::size_t slash = key.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : key.substr(0, slash);
}

bool MemoryVolume::FolderExists(const std::string& key) const
{
    if (key.empty() || key == "/")
        return true;
    const auto it = m_entries.find(key);
    return it != m_entries.end() && it->second.bFolder;
}

void MemoryVolume::PutFolder(const std::string& path)
{
    const std::string key = Key(path);
    if (FolderExists(key))
        return;
    // The recursion makes the outer folders first and ends at a level that exists, at the latest
    // the root or the empty key.
    PutFolder(Parent(key));
    m_entries[key].bFolder = true;
}

void MemoryVolume::PutFile(const std::string& path, const std::string& bytes)
{
    const std::string key = Key(path);
    PutFolder(Parent(key));
    Entry& entry = m_entries[key];
    // A fresh entry drops an earlier read-only flag, and the new string leaves streams already
    // open on the old content.
    entry = Entry();
    entry.data = std::make_shared<std::string>(bytes);
}

bool MemoryVolume::GetFile(const std::string& path, std::string& bytes) const
{
    const std::string* data = FileData(path);
    if (!data)
        return false;
    bytes = *data;
    return true;
}

std::vector<std::string> MemoryVolume::List(const std::string& folder) const
{
    const std::string key = Key(folder);
    std::vector<std::string> names;
    // Looks at the whole map. The cut skips the folder's key and its slash: for "a/b" it starts at
    // 4, so "a/b/c" gives "c", while "a/b/c/d" has another parent and is left out.
    for (const auto& [path, entry] : m_entries)
        if (Parent(path) == key)
            names.push_back(path.substr(key.empty() ? 0 : key == "/" ? 1 : key.size() + 1));
    return names; // a map is sorted by path, so by name within one folder
}

void MemoryVolume::ClearFiles()
{
    for (auto it = m_entries.begin(); it != m_entries.end();)
        it = it->second.bFolder ? std::next(it) : m_entries.erase(it);
}

// A path without an entry is ignored, so the file must exist first. The flag travels with the
// entry in RenameFile.
void MemoryVolume::SetReadOnly(const std::string& path, bool bReadOnly)
{
    const auto it = m_entries.find(Key(path));
    if (it != m_entries.end())
        it->second.bReadOnly = bReadOnly;
}

bool MemoryVolume::Exists(const std::string& path) const
{
    const std::string key = Key(path);
    return key == "/" || m_entries.count(key) != 0;
}

bool MemoryVolume::IsFolder(const std::string& path) const { return FolderExists(Key(path)); }

bool MemoryVolume::IsReadOnly(const std::string& path) const
{
    const auto it = m_entries.find(Key(path));
    return it != m_entries.end() && it->second.bReadOnly;
}

// Points into the live entry: later writes show through it, and it must not be used once the file
// is removed or replaced.
const std::string* MemoryVolume::FileData(const std::string& path) const
{
    const auto it = m_entries.find(Key(path));
    return it == m_entries.end() || it->second.bFolder ? nullptr : it->second.data.get();
}

std::string MemoryVolume::ToExistingHostPath(const std::string& path) const { return ToHostPath(path); }

int MemoryVolume::FindFirstEntry(const std::string& pattern, FoundEntry& entry) const
{
    // Key would drop a final slash, but here "a/" has to leave an empty last part and so match
    // nothing.
    const std::string host = ToHostPath(pattern);
    if (host.empty())
        return 0;
    const std::size_t slash = host.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : host.substr(0, slash);
    // For "/x" the part before the slash is empty, which would mean the current folder.
    if (slash == 0)
        folder = "/";
    const std::string last = slash == std::string::npos ? host : host.substr(slash + 1);
    if (last.empty())
        return 0;
    // A name without "*" and "?" is one entry, as written.
    const bool bWildcard = last.find_first_of("*?") != std::string::npos;
    std::vector<std::string> names;
    for (const std::string& name : List(folder))
        if (bWildcard ? MatchesWildcard(last, name) : name == last)
            names.push_back(name);
    if (names.empty())
        return 0;
    entry.folder = FullPath(folder, CurrentFolder(), PathStyle::Posix);
    // List is sorted, so this is the first match by name, however many there are.
    entry.name = names.front();
    entry.bFolder = IsFolder((folder.empty() || folder == "/" ? folder : folder + "/") + entry.name);
    return 1;
}

std::unique_ptr<IInputStream> MemoryVolume::OpenForReading(const std::string& path)
{
    const auto it = m_entries.find(Key(path));
    if (it == m_entries.end() || it->second.bFolder)
        return nullptr;
    // The fault is fixed at the opening, so later changes to the faults do not reach this stream.
    // The largest size_t lies past the end of every file and means no fault.
    const auto fault = m_readFaults.find(Key(path));
    return std::make_unique<MemoryInputStream>(it->second.data, fault != m_readFaults.end()
                                                                    ? fault->second
                                                                    : static_cast<std::size_t>(-1));
}

// Held by path and apart from the entries, so it can be set before the file is made and outlasts
// its removal. With 0 the first read of a non-empty file fails.
void MemoryVolume::SetReadFault(const std::string& path, std::size_t bytesBeforeFailure)
{
    m_readFaults[Key(path)] = bytesBeforeFailure;
}

std::unique_ptr<IOutputStream> MemoryVolume::CreateForWriting(const std::string& path, Creation creation)
{
    const std::string key = Key(path);
    if (key.empty() || !FolderExists(Parent(key)))
        return nullptr;
    const auto it = m_entries.find(key);
    if (it != m_entries.end()) {
        if (creation == Creation::Exclusive || it->second.bFolder || it->second.bReadOnly)
            return nullptr;
        // Emptied in place, not replaced, so the entry, its open streams and its identity stay
        // with the same string.
        it->second.data->clear();
        return std::make_unique<MemoryOutputStream>(it->second.data);
    }
    Entry& entry = m_entries[key];
    entry.data = std::make_shared<std::string>();
    return std::make_unique<MemoryOutputStream>(entry.data);
}

// Makes one level only, where PutFolder makes the outer ones as well.
bool MemoryVolume::CreateFolder(const std::string& path)
{
    const std::string key = Key(path);
    if (key.empty() || key == "/" || m_entries.count(key) || !FolderExists(Parent(key)))
        return false;
    m_entries[key].bFolder = true;
    return true;
}

bool MemoryVolume::RemoveFolder(const std::string& path)
{
    const std::string key = Key(path);
    if (!FolderExists(key) || key.empty() || key == "/" || !List(key).empty())
        return false;
    m_entries.erase(key);
    return true;
}

bool MemoryVolume::RenameFile(const std::string& from, const std::string& to)
{
    // Files only, replacing a file at the new name in one step, as the
    // host's rename does.
    const std::string fromKey = Key(from);
    const std::string toKey = Key(to);
    // Every refusal comes before the first change, so false leaves both names as they were.
    const auto it = m_entries.find(fromKey);
    if (it == m_entries.end() || it->second.bFolder || !FolderExists(Parent(toKey)))
        return false;
    const auto target = m_entries.find(toKey);
    if (target != m_entries.end() && target->second.bFolder)
        return false;
    if (fromKey == toKey)
        return true;
    // Taken out before the erase destroys the entry. Moving it keeps the same content string, so
    // open streams still belong to the file under its new name.
    Entry moved = std::move(it->second);
    m_entries.erase(it);
    m_entries[toKey] = std::move(moved);
    return true;
}

bool MemoryVolume::RemoveFile(const std::string& path)
{
    const auto it = m_entries.find(Key(path));
    if (it == m_entries.end() || it->second.bFolder)
        return false;
    m_entries.erase(it);
    return true;
}

} // namespace platform
