#pragma once
// The one seam of every file operation the core makes. The programs work on
// the host's file system (file_system.cpp on POSIX, file_system_win32.cpp
// on Windows, chosen by the build); property tests and fuzz targets select
// a memory volume (memory_volume.h) for a scope, and then nothing they run
// reaches the disk. The free functions of file_system.h and the two file
// classes go to the selected file system and never ask which one it is.

#include "platform/file_streams.h"
#include "platform/file_system.h"

#include <memory>
#include <string>

namespace platform {

class IFileSystem {
public:
    virtual ~IFileSystem() = default;

    // The operations of file_system.h of the same names, with their rules.
    // Paths are passed as the user or the device INI file wrote them.
    virtual std::string ToExistingHostPath(const std::string& path) const = 0;
    virtual int FindFirstEntry(const std::string& pattern, FoundEntry& entry) const = 0;
    virtual bool PathExists(const std::string& path) const = 0;
    virtual bool IsFolder(const std::string& path) const = 0;
    virtual bool IsReadOnly(const std::string& path) const = 0;
    virtual bool CreateFolder(const std::string& path) = 0;
    virtual bool RemoveFolder(const std::string& path) = 0;
    virtual bool RenameFile(const std::string& from, const std::string& to) = 0;
    virtual bool RemoveFile(const std::string& path) = 0;

    // Opens a file for reading, the name taken by the letter-case fallback.
    // Null when there is no file of that name (a folder is none).
    virtual std::unique_ptr<IInputStream> OpenForReading(const std::string& path) = 0;

    enum class Creation {
        Truncate,  // creates the file or empties the one the letter-case fallback names
        Exclusive, // creates the file by its exact name, failing on any entry of that name
    };
    // Opens a file for writing from its start. Null when it cannot be made.
    virtual std::unique_ptr<IOutputStream> CreateForWriting(const std::string& path, Creation creation) = 0;

    virtual FileIdentity Identify(const std::string& path) const = 0;

    // Opens the file a run produces at `path` (the output rule,
    // output_files.h): a file there is replaced only when the output is
    // committed; tempBase starts the name of the temporary file in the
    // folder ("Pack.tmp"). Null, with the reason, when the path cannot take
    // an output; for CannotCreate, errorText holds the system's words for
    // why where it gives them.
    virtual std::unique_ptr<IOutputFile> CreateOutput(const std::string& path, const std::string& tempBase,
                                                      OutputRefusal& refusal, std::string& errorText) = 0;
};

// The host's file system in this build.
IFileSystem& HostFileSystem();

// The file system the platform's operations use: that of the innermost
// ScopedFileSystem alive, else the host's.
IFileSystem& SelectedFileSystem();

// Selects a file system for the lifetime of the object. The programs never
// make one; a file opened in the scope stays on the file system it was
// opened on.
class ScopedFileSystem {
public:
    explicit ScopedFileSystem(IFileSystem& fileSystem);
    ~ScopedFileSystem();
    ScopedFileSystem(const ScopedFileSystem&) = delete;
    ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;

private:
    IFileSystem* m_pPrevious;
};

} // namespace platform
