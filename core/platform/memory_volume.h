#pragma once
// A file system held in memory. Selected for a scope (ScopedFileSystem,
// file_system_seam.h), it takes every file operation of the platform (the
// text input file, the raw output file, and the folder, rename and remove
// services): property tests and fuzz targets run thousands of whole packs
// and unpacks without touching the disk. The programs select one only to
// check a text before they write it (devini loads a device INI file it has
// made from a volume of its own, then writes it).
//
// Paths are the host form of the path as given (ToHostPath): "/" separates
// folders, and a path is looked up as written, without making it absolute
// and without the letter-case fallback. The root "/" and the empty folder
// (the current folder) always exist; a file or folder can only be made in
// a folder that exists. An open file keeps its content as a file on disk
// does: renamed or removed, it is still the same file to its reader or
// writer.

#include "platform/file_system_seam.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class MemoryVolume final : public IFileSystem {
public:
    MemoryVolume() = default;
    MemoryVolume(const MemoryVolume&) = delete;
    MemoryVolume& operator=(const MemoryVolume&) = delete;

    // Makes every folder along the path's folder part and the file itself,
    // replacing its content.
    void PutFile(const std::string& path, const std::string& bytes);
    void PutFolder(const std::string& path);
    // The content of a file; false when there is no file of that name.
    bool GetFile(const std::string& path, std::string& bytes) const;
    // The content of a file, or null.
    const std::string* FileData(const std::string& path) const;
    // Names of the entries directly in a folder, sorted.
    std::vector<std::string> List(const std::string& folder) const;
    void SetReadOnly(const std::string& path, bool bReadOnly);
    // Any kind of entry.
    bool Exists(const std::string& path) const;
    void Clear() { m_entries.clear(); }
    void ClearFiles(); // the folders stay

    // The file system's operations. A file is made only where no folder has
    // its name, replaced only when it is not read-only; a rename moves a
    // file only, and a folder is removed only when it is empty.
    std::string ToExistingHostPath(const std::string& path) const override;
    int FindFirstEntry(const std::string& pattern, FoundEntry& entry) const override;
    bool PathExists(const std::string& path) const override { return Exists(path); }
    bool IsFolder(const std::string& path) const override;
    bool IsReadOnly(const std::string& path) const override;
    bool CreateFolder(const std::string& path) override;
    bool RemoveFolder(const std::string& path) override;
    bool RenameFile(const std::string& from, const std::string& to) override;
    bool RemoveFile(const std::string& path) override;
    std::unique_ptr<IInputStream> OpenForReading(const std::string& path) override;
    std::unique_ptr<IOutputStream> CreateForWriting(const std::string& path, Creation creation) override;
    // A file is its content's own object, a name yet unused its path: the
    // volume has no links and keeps letter case.
    FileIdentity Identify(const std::string& path) const override;
    // The temporary file is tempBase.N in the target's folder, renamed over
    // the target at the commit; no process is asked about leftovers. Its
    // errors are told in the C library's words for the like fault of a
    // disk: a missing folder (ENOENT), a failed sync (EIO).
    std::unique_ptr<IOutputFile> CreateOutput(const std::string& path, const std::string& tempBase,
                                              OutputRefusal& refusal, std::string& errorText) override;
    // Test seam: while set, the sync of an output's commit fails, as a disk
    // that reports an I/O error does.
    void SetSyncFails(bool bFails) { m_bSyncFails = bFails; }
    bool SyncFails() const { return m_bSyncFails; }
    // Test seam: a file opened by this path from now on reads as a disk
    // that fails there does: its first bytesBeforeFailure bytes come, then
    // every read fails (ReadBlock returns -1). A file shorter than that
    // reads whole.
    void SetReadFault(const std::string& path, std::size_t bytesBeforeFailure);
    void ClearReadFaults() { m_readFaults.clear(); }

private:
    struct Entry {
        bool bFolder = false;
        bool bReadOnly = false;
        std::shared_ptr<std::string> data; // a file's content, shared with its open streams
    };
    static std::string Key(const std::string& path);
    static std::string Parent(const std::string& key);
    bool FolderExists(const std::string& key) const;

    std::map<std::string, Entry> m_entries;
    bool m_bSyncFails = false;
    std::map<std::string, std::size_t> m_readFaults; // by Key: the bytes read before the failure
    unsigned long m_nTempCounter = 0;
};

} // namespace platform
