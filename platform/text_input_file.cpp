/*
 * Reads a file block by block, or from a copy of its text in the mounted memory volume, and hands
 * it out by character, by line or up to a stop byte. All reads share m_buffer, with m_nBufPos as
 * the next unread byte and m_nBufStart as the file offset of the block's first byte. In text mode
 * ReadChar and ReadString turn CR LF into LF and end at 0x1A, while the raw reads pass these bytes
 * through.
 */
#include "platform/text_input_file.h"

#include "platform/file_system.h"
#include "platform/memory_volume.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr std::size_t kBlockSize = 1u << 18;
constexpr int kCtrlZ = 0x1A;

// The number of bytes at p, at most limit, before the first one that a
// line read must look at: LF, and in text mode CR and 0x1A.
std::size_t PlainBytes(const char* p, std::size_t limit, bool bTextMode)
{
    std::size_t n = limit;
    // Each hit shortens the range for the next search, so the earliest one wins: in "ab\rc\n" LF
    // gives 4, then CR within those 4 bytes gives 2.
    for (const char special : {'\n', '\r', static_cast<char>(kCtrlZ)}) {
        if (special != '\n' && !bTextMode)
            break;
        if (const void* hit = std::memchr(p, special, n))
            n = static_cast<std::size_t>(static_cast<const char*>(hit) - p);
    }
    return n;
}
} // namespace

CTextInputFile::~CTextInputFile() { Close(); }

int CTextInputFile::Open(const std::string& path, bool bTextMode)
{
    Close();
    if (const platform::MemoryVolume* volume = platform::MountedVolume()) {
        // The whole file is the one block; it is never refilled.
        const std::string* data = volume->FileData(path);
        if (!data)
            return 0;
        m_buffer = *data;
        m_bInMemory = true;
        m_bTextMode = bTextMode;
        return 1;
    }
    const std::string hostPath = platform::ToExistingHostPath(path);
    int fd;
    do {
        fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return 0;
    struct stat st {};
    // A folder can be opened for reading on POSIX systems, so it has to be refused here.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return 0;
    }
    m_fd = fd;
    m_bTextMode = bTextMode;
    m_bEof = false;
    m_buffer.clear();
    m_nBufPos = 0;
    m_nBufStart = 0;
    return 1;
}

void CTextInputFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_bInMemory = false;
    m_buffer.clear();
    m_nBufPos = 0;
    m_nBufStart = 0;
    m_bEof = false;
}

int CTextInputFile::FillBuffer()
{
    if (m_fd < 0) // closed, or in memory: there is no further block
        return 0;
    // Must use the old block's size, before the resize. For 300,000 bytes the start goes 0,
    // 262,144, then 300,000 with an empty block, so the position at the end stays right however
    // often this is called.
    m_nBufStart += m_buffer.size();
    m_buffer.resize(kBlockSize);
    m_nBufPos = 0;
    ssize_t n;
    do {
        n = ::read(m_fd, m_buffer.data(), kBlockSize);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
        m_buffer.clear();
        return 0;
    }
    m_buffer.resize(static_cast<std::size_t>(n));
    return 1;
}

int CTextInputFile::PeekRawByte()
{
    if (m_nBufPos >= m_buffer.size() && !FillBuffer())
        return -1;
    return static_cast<unsigned char>(m_buffer[m_nBufPos]);
}

int CTextInputFile::NextRawByte()
{
    const int c = PeekRawByte();
    if (c >= 0)
        ++m_nBufPos;
    return c;
}

int CTextInputFile::ReadChar()
{
    if (!IsOpen() || m_bEof)
        return -1;
    int c = PeekRawByte();
    if (c < 0 || (m_bTextMode && c == kCtrlZ)) {
        // The 0x1A stays unread: the position stays at the end of the text,
        // so going back there and reading again ends the file again.
        m_bEof = true;
        return -1;
    }
    // Step past the CR before peeking for its LF: the peek may load a new block and reset
    // m_nBufPos. A CR without LF is returned as it is.
    ++m_nBufPos;
    if (!m_bTextMode)
        return c;
    if (c == '\r' && PeekRawByte() == '\n')
        c = NextRawByte();
    return c;
}

// The LF stays in the line, and a line longer than maxChars comes in pieces: with 4, "abcdef\n"
// gives "abcd", then "ef\n". Returns 0 when nothing was read.
int CTextInputFile::ReadString(std::string& line, std::size_t maxChars)
{
    line.clear();
    while (line.size() < maxChars) {
        // Fast path: copy plain bytes straight from the block.
        if (IsOpen() && !m_bEof && m_nBufPos < m_buffer.size()) {
            const char* p = m_buffer.data() + m_nBufPos;
            const std::size_t avail = m_buffer.size() - m_nBufPos;
            const std::size_t room = maxChars - line.size();
            const std::size_t limit = avail < room ? avail : room;
            const std::size_t n = PlainBytes(p, limit, m_bTextMode);
            if (n > 0) {
                line.append(p, n);
                m_nBufPos += n;
                continue;
            }
        }
        // Reached when the block is used up or the next byte is special; ReadChar does the refill,
        // the CR LF folding and the end check.
        const int c = ReadChar();
        if (c < 0)
            break;
        line.push_back(static_cast<char>(c));
        if (c == '\n')
            break;
    }
    return line.empty() ? 0 : 1;
}

// The stop byte is kept as the last of the line. m_bEof is not looked at, so this reads on past a
// 0x1A that ended the text reads.
int CTextInputFile::ReadRawUntil(std::string& line, std::size_t maxChars, char stop)
{
    line.clear();
    while (IsOpen() && line.size() < maxChars) {
        if (m_nBufPos >= m_buffer.size() && !FillBuffer())
            break;
        const char* p = m_buffer.data() + m_nBufPos;
        const std::size_t room = maxChars - line.size();
        const std::size_t avail = m_buffer.size() - m_nBufPos < room ? m_buffer.size() - m_nBufPos : room;
        const void* hit = std::memchr(p, stop, avail);
        const std::size_t n = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - p) + 1 : avail;
        line.append(p, n);
        m_nBufPos += n;
        if (hit)
            break;
    }
    return line.empty() ? 0 : 1;
}

std::uint64_t CTextInputFile::GetPosition() const
{
    // Counts bytes in the file, not characters returned: after "a\r\n" in text mode it is 3,
    // though two characters came out.
    return m_nBufStart + m_nBufPos;
}

int CTextInputFile::Seek(std::uint64_t position)
{
    if (!IsOpen())
        return 0;
    // The block's end counts as inside, since the descriptor already stands there and the next
    // read simply refills.
    if (position >= m_nBufStart && position <= m_nBufStart + m_buffer.size()) {
        m_nBufPos = static_cast<std::size_t>(position - m_nBufStart);
    } else {
        if (m_bInMemory)
            return 0; // beyond the end of the file
        if (::lseek(m_fd, static_cast<off_t>(position), SEEK_SET) < 0)
            return 0;
        m_buffer.clear();
        m_nBufPos = 0;
        m_nBufStart = position;
    }
    m_bEof = false;
    return 1;
}
