#pragma once
// A file system held in memory. While one is mounted, the platform's file
// operations (the text input file, the raw output file, and the folder,
// rename and remove services) work on it instead of the host's: property
// tests and fuzz targets run thousands of whole packs and unpacks without
// touching the disk. Nothing mounts one in the programs themselves.
//
// Paths are the host form of the path as given (ToHostPath): "/" separates
// folders, and a path is looked up as written, without making it absolute.
// The root "/" and the empty folder (the current folder) always exist; a
// file or folder can only be made in a folder that exists.

#include <map>
#include <string>
#include <vector>

namespace platform {

class MemoryVolume {
public:
    // Makes every folder along the path's folder part and the file itself,
    // replacing its content.
    void PutFile(const std::string& path, const std::string& bytes);
    void PutFolder(const std::string& path);
    // The content of a file; false when there is no file of that name.
    bool GetFile(const std::string& path, std::string& bytes) const;
    // Names of the entries directly in a folder, sorted.
    std::vector<std::string> List(const std::string& folder) const;
    void SetReadOnly(const std::string& path, bool bReadOnly);
    void Clear() { m_entries.clear(); }
    void ClearFiles(); // the folders stay

    // The services the platform layer maps onto the volume.
    bool Exists(const std::string& path) const;
    bool IsFolder(const std::string& path) const;
    bool IsReadOnly(const std::string& path) const;
    // Creates a file (truncating an existing one unless bExclusive, which
    // then fails). Fails when the folder is missing or a folder has the name.
    bool MakeFile(const std::string& path, bool bExclusive);
    bool Append(const std::string& path, const char* data, std::size_t size);
    const std::string* FileData(const std::string& path) const;
    bool MakeFolder(const std::string& path);
    bool RemoveFolder(const std::string& path); // only an empty one
    bool Rename(const std::string& from, const std::string& to);
    bool Remove(const std::string& path); // a file

private:
    struct Entry {
        bool bFolder = false;
        bool bReadOnly = false;
        std::string data;
    };
    static std::string Key(const std::string& path);
    static std::string Parent(const std::string& key);
    bool FolderExists(const std::string& key) const;

    std::map<std::string, Entry> m_entries;
};

// The volume the platform uses instead of the host's file system, or null.
MemoryVolume* MountedVolume();

// Mounts a volume for the lifetime of the object.
class ScopedVolumeMount {
public:
    explicit ScopedVolumeMount(MemoryVolume& volume);
    ~ScopedVolumeMount();
    ScopedVolumeMount(const ScopedVolumeMount&) = delete;
    ScopedVolumeMount& operator=(const ScopedVolumeMount&) = delete;

private:
    MemoryVolume* m_pPrevious;
};

} // namespace platform
