#include "text_lines.h"

#include <algorithm>
#include <cstring>

namespace romprep {

namespace {

constexpr char kEndOfFileMark = 0x1A;

} // namespace

std::string LineError(std::uint64_t line, std::string_view reason)
{
    std::string text = "line " + std::to_string(line) + ": ";
    text += reason;
    return text;
}

TextLines::TextLines(IByteSource& source)
    : m_source(source), m_block(std::make_unique_for_overwrite<char[]>(kBlockSize))
{
}

bool TextLines::Fail(std::string_view reason)
{
    m_bDone = true;
    m_strError = LineError(m_nLine + 1, reason);
    return false;
}

bool TextLines::Refill()
{
    // A failed read ends the reading with an error, never quietly: what
    // follows is unknown. The bytes it still copied are read first, so the
    // error names the line it cut.
    m_nPos = m_nEnd = 0;
    if (m_bReadFailed)
        return Fail("read error");
    const std::size_t count = m_source.ReadAt(m_nOffset, m_block.get(), kBlockSize);
    m_bReadFailed = m_source.Failed();
    if (m_bReadFailed && count == 0)
        return Fail("read error");
    m_nEnd = std::min(count, kBlockSize);
    m_nOffset += m_nEnd;
    FindMark();
    return m_nEnd > 0;
}

void TextLines::FindMark()
{
    const char* from = m_block.get() + m_nPos;
    const auto* mark = static_cast<const char*>(std::memchr(from, kEndOfFileMark, m_nEnd - m_nPos));
    m_nMark = mark ? static_cast<std::size_t>(mark - m_block.get()) : m_nEnd;
}

bool TextLines::LastLine(std::string_view& line, bool bJoined)
{
    m_bDone = true;
    if (!bJoined)
        return false;
    // The last line, without an end.
    if (m_strJoined.size() > kMaxLineLength)
        return Fail("line too long");
    ++m_nLine;
    line = m_strJoined;
    return true;
}

bool TextLines::Next(std::string_view& line)
{
    if (m_bDone)
        return false;
    m_strJoined.clear();
    bool bJoined = false;
    for (;;) {
        // A source may hand over fewer bytes than asked for; only a read
        // that gives none is the end of the file.
        if (m_nPos == m_nEnd && !Refill()) {
            if (m_bDone)
                return false;
            return LastLine(line, bJoined);
        }
        // The line ends at the first LF before the next mark, else at the
        // mark; with neither in the block it goes on in the next.
        const char* start = m_block.get() + m_nPos;
        const auto* lf = static_cast<const char*>(std::memchr(start, '\n', m_nMark - m_nPos));
        const std::size_t endAt = lf ? static_cast<std::size_t>(lf - m_block.get()) : m_nMark;
        const std::size_t length = endAt - m_nPos;
        const bool bEnded = endAt < m_nEnd;

        // One character beyond the longest line may be a CR that a line end
        // drops.
        if (m_strJoined.size() + length > kMaxLineLength + 1 && (bJoined || !bEnded))
            return Fail("line too long");
        if (!bEnded) {
            m_strJoined.append(start, length);
            bJoined = true;
            m_nPos = m_nEnd;
            continue;
        }
        m_nPos = endAt + 1;
        if (endAt == m_nMark)
            FindMark();
        if (bJoined) {
            m_strJoined.append(start, length);
            line = m_strJoined;
        } else {
            line = std::string_view(start, length);
        }
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() > kMaxLineLength)
            return Fail("line too long");
        ++m_nLine;
        return true;
    }
}

} // namespace romprep
