/*
 * Writes bytes to a file on disk, or to one in the mounted memory volume, through a buffer of one
 * block. Opening picks the target, writes collect text in m_buffer, and Flush passes it on through
 * WriteSome. The first failed write sets m_bFailed, which refuses further writes until the next
 * open, so the result of the close covers the whole file.
 */
#include "platform/raw_output_file.h"

#include "platform/file_descriptor.h"
#include "platform/file_system.h"
#include "platform/memory_volume.h"

#include <cerrno>

namespace {
constexpr std::size_t kBlockSize = 1u << 18;
}

// Bytes that may still be written before a write is made to fail; negative means no limit. Being
// static, the count is shared by all files.
long long CRawOutputFile::s_nFailAfter = -1;

CRawOutputFile::~CRawOutputFile() { Close(); }

int CRawOutputFile::OpenWith(const std::string& path, int flags)
{
    Close();
    if (platform::MemoryVolume* volume = platform::MountedVolume()) {
        if (!volume->MakeFile(path, (flags & O_EXCL) != 0))
            return 0;
        m_strMemoryPath = path;
        m_bInMemory = true;
        m_bFailed = false;
        m_buffer.clear();
        return 1;
    }
    // A file created exclusively is a temporary file and has its exact
    // name; a file created or truncated replaces its namesake.
    const std::string hostPath =
        (flags & O_EXCL) != 0 ? platform::ToHostPath(path) : platform::ToExistingHostPath(path);
    int fd;
    do {
        fd = ::open(hostPath.c_str(), flags | O_WRONLY | platform::kOpenFlags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return 0;
    m_fd = fd;
    m_nWritten = 0;
    m_bFailed = false;
    m_buffer.clear();
    m_buffer.reserve(kBlockSize);
    return 1;
}

int CRawOutputFile::Create(const std::string& path)
{
    return OpenWith(path, O_CREAT | O_TRUNC);
}

int CRawOutputFile::CreateExclusive(const std::string& path)
{
    return OpenWith(path, O_CREAT | O_EXCL);
}

int CRawOutputFile::Flush()
{
    std::size_t done = 0;
    while (done < m_buffer.size() && !m_bFailed) {
        std::size_t want = m_buffer.size() - done;
        // With 10 bytes left and 25 buffered, the first pass writes at most 10; once the count is
        // 0, the next pass fails.
        if (s_nFailAfter >= 0) {
            if (s_nFailAfter == 0) {
                m_bFailed = true;
                break;
            }
            if (static_cast<long long>(want) > s_nFailAfter)
                want = static_cast<std::size_t>(s_nFailAfter);
        }
        const ssize_t n = WriteSome(m_buffer.data() + done, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_bFailed = true;
            break;
        }
        done += static_cast<std::size_t>(n);
        if (s_nFailAfter >= 0)
            s_nFailAfter -= n;
    }
    StartWriteBack(done);
    // Cleared after a failure too: the unwritten rest is dropped, and m_bFailed keeps later writes
    // from following the gap.
    m_buffer.clear();
    return m_bFailed ? 0 : 1;
}

void CRawOutputFile::StartWriteBack(std::size_t bytes)
{
#ifdef __linux__
    // The disk starts writing each block while the next one is made, so
    // that the sync at the close waits for the last blocks only. Advice
    // only: a failure here changes nothing.
    if (m_fd >= 0 && bytes > 0)
        ::sync_file_range(m_fd, static_cast<off_t>(m_nWritten), static_cast<off_t>(bytes), SYNC_FILE_RANGE_WRITE);
#endif
    // Added only after the call above, which needs the offset where this block began.
    m_nWritten += bytes;
}

ssize_t CRawOutputFile::WriteSome(const char* data, std::size_t size)
{
    if (!m_bInMemory)
        return ::write(m_fd, data, size);
    platform::MemoryVolume* volume = platform::MountedVolume();
    return volume && volume->Append(m_strMemoryPath, data, size) ? static_cast<ssize_t>(size) : -1;
}

int CRawOutputFile::Write(const char* data, std::size_t size)
{
    if (!IsOpen() || m_bFailed)
        return 0;
    // Flushing first means that a size of kBlockSize or more finds the buffer empty, so the assign
    // below overwrites nothing. With 262,000 bytes held, 200 more would make 262,200, over
    // 262,144, so the held bytes go out first.
    if (m_buffer.size() + size > kBlockSize && !Flush())
        return 0;
    if (size >= kBlockSize) {
        m_buffer.assign(data, size);
        return Flush();
    }
    m_buffer.append(data, size);
    return 1;
}

int CRawOutputFile::WriteLineCrLf(const std::string& text)
{
    if (!IsOpen() || m_bFailed)
        return 0;
    if (m_buffer.size() + text.size() + 2 > kBlockSize) {
        // Past the block: through Write, which flushes first.
        return Write(text) && Write("\r\n", 2);
    }
    m_buffer.append(text);
    m_buffer.push_back('\r');
    m_buffer.push_back('\n');
    return 1;
}

int CRawOutputFile::Close()
{
    return CloseFile(false);
}

int CRawOutputFile::CloseSynced()
{
    return CloseFile(true);
}

// A file already closed gives 1, so a failure is reported by the first close only.
int CRawOutputFile::CloseFile(bool bSync)
{
    if (!IsOpen())
        return 1;
    Flush();
    if (m_bInMemory) {
        m_bInMemory = false;
        m_strMemoryPath.clear();
        m_buffer.clear();
        return m_bFailed ? 0 : 1;
    }
    if (bSync && !m_bFailed && platform::SyncFileData(m_fd) != 0 && errno != EINVAL && errno != EROFS)
        m_bFailed = true;
    // Not repeated after EINTR: the descriptor may already be released and its number in use by
    // another file.
    if (::close(m_fd) != 0 && errno != EINTR)
        m_bFailed = true;
    m_fd = -1;
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    return m_bFailed ? 0 : 1;
}
