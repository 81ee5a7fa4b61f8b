#include "text_lines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace romprep {

namespace {

constexpr char kEndOfFileMark = 0x1A;

// The value of every character as a hexadecimal digit of either case;
// kNotHexDigit for all others. kNotHexDigit has a bit of its own, so that
// or-ing the values of many characters tells whether any was no digit.
constexpr std::uint8_t kNotHexDigit = 0x10;
constexpr std::array<std::uint8_t, 256> kHexDigitValues = [] {
    std::array<std::uint8_t, 256> values{};
    for (int c = 0; c < 256; ++c)
        values[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c >= '0' && c <= '9'   ? c - '0'
                                                                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                                               : kNotHexDigit);
    return values;
}();

// Decodes the eight digits at `text` into four bytes, all at once in one
// 64-bit number whose byte k holds character k (so on little-endian hosts
// only). Each step works on all eight bytes side by side; none carries
// from one byte into the next. Returns false when a character is not a
// digit. Otherwise adds the bytes to the four 16-bit lanes of `lanes`, one
// each.
bool DecodeEightDigits(const char* text, std::uint8_t* bytes, std::uint64_t& lanes)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHigh = 0x80 * kOnes;
    std::uint64_t chars;
    std::memcpy(&chars, text, sizeof chars);
    // With every byte below 0x80, adding 0x80 - n sets a byte's high bit
    // exactly when the byte is n or more.
    auto atLeast = [](std::uint64_t value, unsigned n) { return value + (0x80 - n) * kOnes; };
    const std::uint64_t lower = chars | 0x20 * kOnes; // letters in lower case; digits stay
    const std::uint64_t digit = atLeast(chars, '0') & ~atLeast(chars, '9' + 1);
    const std::uint64_t letter = atLeast(lower, 'a') & ~atLeast(lower, 'f' + 1);
    if ((chars & kHigh) != 0 || ((digit | letter) & kHigh) != kHigh)
        return false;
    // A digit's value is its low four bits, a letter's those plus 9.
    const std::uint64_t nibbles = (chars & 0x0F * kOnes) + ((letter & kHigh) >> 7) * 9;
    // Each 16-bit lane holds one pair, its first (high) digit in the low
    // byte: the lane becomes that pair's byte, the high digit shifted up
    // beside the low one shifted down.
    std::uint64_t pairs = (nibbles << 4 | nibbles >> 8) & 0x00FF00FF00FF00FFu;
    lanes += pairs;
    // The four lanes' low bytes side by side.
    pairs = (pairs | pairs >> 8) & 0x0000FFFF0000FFFFu;
    pairs = (pairs | pairs >> 16) & 0xFFFFFFFFu;
    const auto four = static_cast<std::uint32_t>(pairs);
    std::memcpy(bytes, &four, sizeof four);
    return true;
}

#if defined(__SSE2__)
// Decodes the sixteen digits at `text` into eight bytes with SSE2 and adds
// them to `total`; false when a character is not a digit.
bool DecodeSixteenDigits(const char* text, std::uint8_t* bytes, unsigned& total)
{
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    // Compares are signed: a byte from 0x80 on is negative and in neither range.
    auto inRange = [](__m128i values, char first, char last) {
        return _mm_and_si128(_mm_cmpgt_epi8(values, _mm_set1_epi8(static_cast<char>(first - 1))),
                             _mm_cmplt_epi8(values, _mm_set1_epi8(static_cast<char>(last + 1))));
    };
    const __m128i letter = inRange(_mm_or_si128(chars, _mm_set1_epi8(0x20)), 'a', 'f');
    if (_mm_movemask_epi8(_mm_or_si128(inRange(chars, '0', '9'), letter)) != 0xFFFF)
        return false;
    // A digit's value is its low four bits, a letter's those plus 9.
    const __m128i nibbles = _mm_add_epi8(_mm_and_si128(chars, _mm_set1_epi8(0x0F)), _mm_and_si128(letter, _mm_set1_epi8(9)));
    // Each 16-bit lane holds one pair, its first (high) digit in the low
    // byte: the lane becomes that pair's byte.
    const __m128i values = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(nibbles, _mm_set1_epi16(0xFF)), 4),
                                        _mm_srli_epi16(nibbles, 8));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(bytes), _mm_packus_epi16(values, values));
    const __m128i sums = _mm_sad_epu8(values, _mm_setzero_si128());
    total += static_cast<unsigned>(_mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    return true;
}
#endif

} // namespace

bool DecodeHexPairs(const char* text, std::size_t count, std::uint8_t* bytes, unsigned& sum)
{
    unsigned total = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 8 <= count; i += 8)
        if (!DecodeSixteenDigits(text + 2 * i, bytes + i, total))
            return false;
#endif
    if constexpr (std::endian::native == std::endian::little) {
        // Four pairs at a time, in runs of at most 64 steps: then no lane
        // exceeds 64 * 255 nor the four together 16 bits, so that one
        // multiplication sums them into the top lane without a carry from
        // below.
        while (i + 4 <= count) {
            std::uint64_t lanes = 0;
            const std::size_t runEnd = std::min(count, i + 4 * 64);
            for (; i + 4 <= runEnd; i += 4)
                if (!DecodeEightDigits(text + 2 * i, bytes + i, lanes))
                    return false;
            total += static_cast<unsigned>(lanes * 0x0001000100010001u >> 48);
        }
    }
    unsigned seen = 0;
    for (; i < count; ++i) {
        const unsigned high = kHexDigitValues[static_cast<unsigned char>(text[2 * i])];
        const unsigned low = kHexDigitValues[static_cast<unsigned char>(text[2 * i + 1])];
        seen |= high | low;
        const auto byte = static_cast<std::uint8_t>(high << 4 | low);
        bytes[i] = byte;
        total += byte;
    }
    sum += total;
    return (seen & kNotHexDigit) == 0;
}

std::size_t HexDigitsEnd(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && kHexDigitValues[static_cast<unsigned char>(text[i])] != kNotHexDigit)
        ++i;
    return i;
}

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
