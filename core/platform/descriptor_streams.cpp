/*
 * Wraps POSIX-style file descriptors in the stream interfaces, one class for reading and one for
 * writing. The two functions at the end open the path and hand the descriptor to a stream, which
 * owns it from then on. Opening, reading and writing start again when a signal interrupts them.
 * The output stream also counts its bytes and keeps the text of its first failure.
 */
#include "platform/descriptor_streams.h"

#include "platform/file_descriptor.h"
#include "platform/system_error_text.h"

#include <cerrno>
#include <sys/stat.h>
#include <sys/types.h>

namespace platform {

namespace {

class DescriptorInputStream final : public IInputStream {
public:
    explicit DescriptorInputStream(int fd) : m_fd(fd) {}
    ~DescriptorInputStream() override { ::close(m_fd); }
    // A copy would close the same descriptor number a second time, perhaps after the system had
    // given it to another file.
    DescriptorInputStream(const DescriptorInputStream&) = delete;
    DescriptorInputStream& operator=(const DescriptorInputStream&) = delete;

    long long ReadBlock(std::string& block, std::size_t blockSize) override
    {
        // The string is itself the read buffer, so it is sized first and cut to the bytes received
        // afterwards. With a blockSize of 4096 and 100 bytes left, block ends with 100 bytes; the
        // next call leaves it empty and returns 0.
        block.resize(blockSize);
        ssize_t n;
        do {
            n = ::read(m_fd, block.data(), blockSize);
        } while (n < 0 && errno == EINTR);
        block.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return n < 0 ? -1 : static_cast<long long>(n);
    }

    bool Seek(std::uint64_t offset) override { return ::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) >= 0; }

private:
    int m_fd;
};

class DescriptorOutputStream final : public IOutputStream {
public:
    explicit DescriptorOutputStream(int fd) : m_fd(fd) {}
    ~DescriptorOutputStream() override
    {
        // Close sets m_fd to -1, so a stream closed explicitly is not closed again here.
        if (m_fd >= 0)
            ::close(m_fd);
    }
    DescriptorOutputStream(const DescriptorOutputStream&) = delete;
    DescriptorOutputStream& operator=(const DescriptorOutputStream&) = delete;

    long long Write(const char* data, std::size_t size) override
    {
        ssize_t n;
        do {
            n = ::write(m_fd, data, size);
        } while (n < 0 && errno == EINTR);
        // A short write is no failure: the count goes back to the caller, who passes the rest
        // again. A result of 0 records no error text.
        if (n > 0)
            StartWriteBack(static_cast<std::size_t>(n));
        else if (n < 0)
            Failed(errno);
        return n;
    }

    // A file system that cannot sync the file (EINVAL, EROFS) has nothing
    // to make durable; that is no failure.
    bool Sync() override
    {
        if (SyncFileData(m_fd) == 0 || errno == EINVAL || errno == EROFS)
            return true;
        Failed(errno);
        return false;
    }

    bool Close() override
    {
        // An interrupted close counts as closed and is not repeated, since the descriptor may
        // already be released and its number reused.
        const bool bClosed = ::close(m_fd) == 0 || errno == EINTR;
        if (!bClosed)
            Failed(errno);
        m_fd = -1;
        return bClosed;
    }

    std::string ErrorText() const override { return m_strError; }

private:
    void Failed(int code)
    {
        // Later failures often follow from the first, so its text is kept.
        if (m_strError.empty())
            m_strError = ErrnoText(code);
    }

    void StartWriteBack(std::size_t bytes)
    {
#ifdef __linux__
        // The disk starts writing what the file was given while the next
        // block is made, so that the sync at the close waits for the last
        // blocks only. Advice only: a failure here changes nothing.
        ::sync_file_range(m_fd, static_cast<off_t>(m_nWritten), static_cast<off_t>(bytes), SYNC_FILE_RANGE_WRITE);
#endif
        // Raised only after the request above, which needs the old total as its offset: after 4096
        // bytes, a write of 1000 covers 4096 to 5095.
        m_nWritten += bytes;
    }

    int m_fd;
    std::uint64_t m_nWritten = 0; // bytes written into the file so far
    std::string m_strError;       // why the first failure failed
};

} // namespace

std::unique_ptr<IInputStream> OpenDescriptorForReading(const std::string& hostPath)
{
    int fd;
    do {
        fd = ::open(hostPath.c_str(), O_RDONLY | kOpenFlags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    // POSIX lets a folder be opened read-only, so the type is checked on the open descriptor.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<DescriptorInputStream>(fd);
}

std::unique_ptr<IOutputStream> CreateDescriptorForWriting(const std::string& hostPath, bool bExclusive)
{
    // O_TRUNC empties an existing file at the open itself, before the first Write.
    const int flags = O_CREAT | (bExclusive ? O_EXCL : O_TRUNC) | O_WRONLY | kOpenFlags;
    int fd;
    do {
        fd = ::open(hostPath.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return nullptr;
    return std::make_unique<DescriptorOutputStream>(fd);
}

} // namespace platform
