#include "platform/text_input_file.h"

#include "platform/file_system_seam.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr std::size_t kBlockSize = 1u << 18;
constexpr int kCtrlZ = 0x1A;

} // namespace

CTextInputFile::~CTextInputFile() { Close(); }

int CTextInputFile::Open(const std::string& path, bool bTextMode)
{
    Close();
    m_stream = platform::SelectedFileSystem().OpenForReading(path);
    if (!m_stream)
        return 0;
    m_strPath = path;
    m_bTextMode = bTextMode;
    ForgetSearches();
    return 1;
}

void CTextInputFile::Close()
{
    m_stream.reset();
    m_strPath.clear();
    m_buffer.clear();
    m_nBufPos = 0;
    m_nBufStart = 0;
    m_bEof = false;
    m_bReadError = false;
}

int CTextInputFile::FillBuffer()
{
    if (!m_stream)
        return 0;
    m_nBufStart += m_buffer.size();
    m_nBufPos = 0;
    const long long n = m_stream->ReadBlock(m_buffer, kBlockSize);
    if (n <= 0) {
        if (n < 0)
            m_bReadError = true;
        m_buffer.clear();
        return 0;
    }
    ForgetSearches();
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
    ++m_nBufPos;
    if (!m_bTextMode)
        return c;
    if (c == '\r' && PeekRawByte() == '\n')
        c = NextRawByte();
    return c;
}

std::size_t CTextInputFile::NextInBlock(BlockSearch& search, char c)
{
    if (m_nBufPos < search.from || m_nBufPos > search.at) {
        const void* hit = std::memchr(m_buffer.data() + m_nBufPos, c, m_buffer.size() - m_nBufPos);
        search.from = m_nBufPos;
        search.at = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - m_buffer.data()) : m_buffer.size();
    }
    return search.at;
}

void CTextInputFile::ForgetSearches()
{
    m_nextLf = m_nextCr = m_nextCtrlZ = BlockSearch{};
}

int CTextInputFile::ReadString(std::string& line, std::size_t maxChars)
{
    line.clear();
    while (line.size() < maxChars && IsOpen() && !m_bEof) {
        if (m_nBufPos >= m_buffer.size() && !FillBuffer()) {
            m_bEof = true;
            break;
        }
        // Copy the bytes before the next LF, CR or 0x1A straight from the
        // block, with the LF when it ends the line there.
        std::size_t stop = NextInBlock(m_nextLf, '\n');
        if (m_bTextMode)
            stop = std::min(std::min(stop, NextInBlock(m_nextCr, '\r')),
                            NextInBlock(m_nextCtrlZ, static_cast<char>(kCtrlZ)));
        const std::size_t room = maxChars - line.size();
        std::size_t n = stop - m_nBufPos;
        const bool bLineEnds = n < room && stop < m_buffer.size() && m_buffer[stop] == '\n';
        if (bLineEnds)
            ++n;
        n = std::min(n, room);
        line.append(m_buffer.data() + m_nBufPos, n);
        m_nBufPos += n;
        if (bLineEnds)
            break;
        if (line.size() >= maxChars || m_nBufPos >= m_buffer.size())
            continue;
        // A CR or 0x1A. CR LF inside the block is the usual line end of a
        // text file: it reads as LF at once.
        if (m_buffer[m_nBufPos] == '\r' && m_nBufPos + 1 < m_buffer.size() && m_buffer[m_nBufPos + 1] == '\n') {
            line.push_back('\n');
            m_nBufPos += 2;
            break;
        }
        // Any other: read as the text mode reads it.
        const int c = ReadChar();
        if (c < 0)
            break;
        line.push_back(static_cast<char>(c));
        if (c == '\n')
            break;
    }
    return line.empty() ? 0 : 1;
}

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

std::size_t CTextInputFile::ReadRaw(char* buffer, std::size_t count)
{
    std::size_t done = 0;
    while (IsOpen() && done < count) {
        if (m_nBufPos >= m_buffer.size() && !FillBuffer())
            break;
        const std::size_t n = std::min(count - done, m_buffer.size() - m_nBufPos);
        std::memcpy(buffer + done, m_buffer.data() + m_nBufPos, n);
        m_nBufPos += n;
        done += n;
    }
    return done;
}

std::uint64_t CTextInputFile::GetPosition() const
{
    return m_nBufStart + m_nBufPos;
}

int CTextInputFile::Seek(std::uint64_t position)
{
    if (!IsOpen())
        return 0;
    if (position >= m_nBufStart && position <= m_nBufStart + m_buffer.size()) {
        m_nBufPos = static_cast<std::size_t>(position - m_nBufStart);
    } else {
        if (!m_stream->Seek(position))
            return 0;
        m_buffer.clear();
        m_nBufPos = 0;
        m_nBufStart = position;
        ForgetSearches();
    }
    m_bEof = false;
    return 1;
}
