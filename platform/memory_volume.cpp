/*
 * Keeps a small file system in one sorted map from path text to entry, and holds the pointer that
 * tells the platform functions to use it. There is no tree: Key brings a path to its stored form,
 * Parent cuts off the last component, and folder membership is worked out from these texts. The
 * Put functions build whatever folders are missing, whereas MakeFile, MakeFolder and Rename demand
 * an existing parent, as a real file system does.
 */
#include "platform/memory_volume.h"

#include "platform/file_system.h"

#include <iterator>

namespace platform {

namespace {
MemoryVolume* g_pMountedVolume = nullptr;
}

MemoryVolume* MountedVolume() { return g_pMountedVolume; }

// The previous pointer is saved before it is overwritten, so mounts can nest; they must end in
// reverse order. The volume is not owned and has to outlive the mount.
ScopedVolumeMount::ScopedVolumeMount(MemoryVolume& volume) : m_pPrevious(g_pMountedVolume)
{
    g_pMountedVolume = &volume;
}

ScopedVolumeMount::~ScopedVolumeMount() { g_pMountedVolume = m_pPrevious; }

std::string MemoryVolume::Key(const std::string& path)
{
    std::string key = ToHostPath(path);
    // "a/b/" and "a/b" must reach the same entry; the size test keeps the root "/" from becoming
    // empty.
    while (key.size() > 1 && key.back() == '/')
        key.pop_back();
    return key;
}

// "/a/b" gives "/a", "/a" gives "/", and a bare "a" gives the empty key that stands for the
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
    // These two have no map entry of their own, and they also end the recursion in PutFolder.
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
    PutFolder(Parent(key));
    m_entries[key].bFolder = true;
}

void MemoryVolume::PutFile(const std::string& path, const std::string& bytes)
{
    const std::string key = Key(path);
    PutFolder(Parent(key));
    Entry& entry = m_entries[key];
    // A fresh entry also clears the read-only flag an earlier file of that name had.
    entry = Entry();
    entry.data = bytes;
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
    // Walks the whole map, since deeper paths may lie between two direct children.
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

void MemoryVolume::SetReadOnly(const std::string& path, bool bReadOnly)
{
    const auto it = m_entries.find(Key(path));
    if (it != m_entries.end())
        it->second.bReadOnly = bReadOnly;
}

bool MemoryVolume::Exists(const std::string& path) const
{
    const std::string key = Key(path);
    // The empty path does not exist as an entry, although IsFolder accepts it as the current
    // folder.
    return key == "/" || m_entries.count(key) != 0;
}

bool MemoryVolume::IsFolder(const std::string& path) const { return FolderExists(Key(path)); }

bool MemoryVolume::IsReadOnly(const std::string& path) const
{
    const auto it = m_entries.find(Key(path));
    return it != m_entries.end() && it->second.bReadOnly;
}

bool MemoryVolume::MakeFile(const std::string& path, bool bExclusive)
{
    const std::string key = Key(path);
    if (key.empty() || !FolderExists(Parent(key)))
        return false;
    const auto it = m_entries.find(key);
    if (it != m_entries.end()) {
        // The read-only flag is enforced here, when a file is opened for new content; Append does
        // not look at it.
        if (bExclusive || it->second.bFolder || it->second.bReadOnly)
            return false;
        it->second.data.clear();
        return true;
    }
    m_entries[key] = Entry();
    return true;
}

bool MemoryVolume::Append(const std::string& path, const char* data, std::size_t size)
{
    const auto it = m_entries.find(Key(path));
    if (it == m_entries.end() || it->second.bFolder)
        return false;
    it->second.data.append(data, size);
    return true;
}

// The pointer leads into the map. It survives changes to other entries, but not the removal or
// renaming of this file, nor Clear.
const std::string* MemoryVolume::FileData(const std::string& path) const
{
    const auto it = m_entries.find(Key(path));
    return it == m_entries.end() || it->second.bFolder ? nullptr : &it->second.data;
}

bool MemoryVolume::MakeFolder(const std::string& path)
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
    // FolderExists is also true for the root and the empty folder, so both are refused separately.
    if (!FolderExists(key) || key.empty() || key == "/" || !List(key).empty())
        return false;
    m_entries.erase(key);
    return true;
}

bool MemoryVolume::Rename(const std::string& from, const std::string& to)
{
    // Files only, replacing a file at the new name in one step, as the
    // host's rename does.
    const std::string fromKey = Key(from);
    const std::string toKey = Key(to);
    const auto it = m_entries.find(fromKey);
    if (it == m_entries.end() || it->second.bFolder || !FolderExists(Parent(toKey)))
        return false;
    const auto target = m_entries.find(toKey);
    if (target != m_entries.end() && target->second.bFolder)
        return false;
    if (fromKey == toKey)
        return true;
    // The content and the read-only flag travel together and must be taken out before erase
    // destroys the entry. Whatever file stood at the new name is overwritten whole.
    Entry moved = std::move(it->second);
    m_entries.erase(it);
    m_entries[toKey] = std::move(moved);
    return true;
}

bool MemoryVolume::Remove(const std::string& path)
{
    const auto it = m_entries.find(Key(path));
    if (it == m_entries.end() || it->second.bFolder)
        return false;
    m_entries.erase(it);
    return true;
}

} // namespace platform
