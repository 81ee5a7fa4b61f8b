#pragma once
// An open file as the two file classes use it: read in blocks from any
// offset, or written from its start, synced and closed. Every file system
// (file_system_seam.h) hands out its own: the host's over file descriptors,
// the memory volume's over its entries. The buffering and the text rules
// stay in the file classes. Destroying a stream closes its file.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class IInputStream {
public:
    virtual ~IInputStream() = default;

    // Replaces block by the next bytes of the file: at most blockSize of a
    // file on disk; a file held in memory may come whole, in one block.
    // Returns how many bytes block holds, 0 at the end of the file, or -1
    // when the read failed (block is then empty).
    virtual long long ReadBlock(std::string& block, std::size_t blockSize) = 0;
    // The next block starts at this offset. False when the file cannot go
    // there.
    virtual bool Seek(std::uint64_t offset) = 0;
};

class IOutputStream {
public:
    virtual ~IOutputStream() = default;

    // Writes some of the bytes after those written before, at least one.
    // Returns how many, or 0 or less when none could be written.
    virtual long long Write(const char* data, std::size_t size) = 0;
    // Makes the written data durable. False when that failed; a file system
    // that has no sync for the file reports success.
    virtual bool Sync() = 0;
    // Closes the file. False when the close reported the data lost; once
    // closed, the stream takes no further call.
    virtual bool Close() = 0;
    // Why the first Write, Sync, Close (or Commit) that failed did, in the
    // system's words ("No space left on device"); empty while none failed,
    // or where the file system does not say.
    virtual std::string ErrorText() const { return std::string(); }
};

// A file a run produces (IFileSystem::CreateOutput): written like any
// output stream, it becomes the file at its path only when committed.
// Destroying one that was not committed discards it: the file at the path
// is then as it was, and no temporary file is left.
class IOutputFile : public IOutputStream {
public:
    // Puts the finished file in place: synced, given its name over the
    // earlier file in one step, its folder synced. False when any of that
    // failed; the output is then discarded. Once committed or failed, the
    // file takes no further call.
    virtual bool Commit() = 0;
};

// Why an output could not be opened.
enum class OutputRefusal {
    None,
    Folder,       // the path names a folder
    ReadOnly,     // a read-only file stands there; it is not replaced
    CannotCreate, // no file can be made there: the folder is missing or not writable
};

} // namespace platform
