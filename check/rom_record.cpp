#include "check/rom_record.h"

#include "check/messages.h"
#include "check/reporter.h"
#include "check/source_read.h"
#include "check/check_engine.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstddef>
#include <cstdint>

namespace {

// Data-error codes of the ROM reader (category DATA_ERROR_HEX).

bool IsMotorolaSection(CDataChecker& checker)
{
    return checker.m_engine.m_cursor.m_pSection != nullptr
        && checker.m_engine.m_cursor.m_pSection->m_nKind == KIND_MOTOROLA_S;
}

int ClassifySRecord(CDataChecker& checker)
{
    checker.m_engine.m_nLinePos = 2;
    if (checker.m_engine.LineChar(0) != 'S') {
        checker.m_reporter.ReportDataError(HEX_ERROR_NOT_S_RECORD);
        return REC_ERROR;
    }
    switch (checker.m_engine.LineChar(1)) {
    case '0': return REC_S_HEADER;
    case '2': return REC_S_DATA;
    case '8': return REC_S_END;
    default: checker.m_reporter.ReportDataError(HEX_ERROR_NOT_S_RECORD); return REC_ERROR;
    }
}

int ClassifyIntelRecord(CDataChecker& checker)
{
    checker.m_engine.m_nLinePos = 1;
    if (checker.m_engine.LineChar(0) == ':' && checker.m_engine.LineChar(7) == '0') {
        if (checker.m_engine.LineChar(8) == '0')
            return REC_HEX_DATA;
        if (checker.m_engine.LineChar(8) == '1')
            return REC_HEX_END;
    }
    checker.m_reporter.ReportDataError(HEX_ERROR_NOT_INTEL_RECORD);
    return REC_ERROR;
}

// The two characters of a pair as one 16-bit number, in the host's byte
// order, so that a pair is read from the line in one load.
std::uint16_t PairKey(const unsigned char* pair)
{
    std::uint16_t key;
    std::memcpy(&key, pair, sizeof key);
    return key;
}

// The value of every pair of characters as one byte, indexed by PairKey:
// 0 to 255 when both are digits by HexDigitValue, else -1.
const std::array<std::int16_t, 65536>& PairValues()
{
    static const std::array<std::int16_t, 65536> table = [] {
        std::array<std::int16_t, 65536> values{};
        for (int first = 0; first < 256; ++first) {
            for (int second = 0; second < 256; ++second) {
                const unsigned char pair[2] = {static_cast<unsigned char>(first), static_cast<unsigned char>(second)};
                const int high = CDataChecker::HexDigitValue(static_cast<char>(first));
                const int low = CDataChecker::HexDigitValue(static_cast<char>(second));
                values[PairKey(pair)] = static_cast<std::int16_t>(high < 0 || low < 0 ? -1 : high * 16 + low);
            }
        }
        return values;
    }();
    return table;
}

#if defined(__SSE2__)
// The sum of the eight bytes that the sixteen characters at text spell,
// or -1 when any of them is not a digit by HexDigitValue ('0' to '9', 'A'
// to 'F'); the pair-by-pair loop then finds which one.
int SumEightPairs(const unsigned char* text)
{
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    // Compares are signed: a byte from 0x80 on is negative and in neither range.
    auto inRange = [&chars](char first, char last) {
        return _mm_and_si128(_mm_cmpgt_epi8(chars, _mm_set1_epi8(static_cast<char>(first - 1))),
                             _mm_cmplt_epi8(chars, _mm_set1_epi8(static_cast<char>(last + 1))));
    };
    const __m128i letters = inRange('A', 'F');
    if (_mm_movemask_epi8(_mm_or_si128(inRange('0', '9'), letters)) != 0xFFFF)
        return -1;
    // Digit values: the character minus '0', and 7 less for a letter.
    const __m128i nibbles =
        _mm_sub_epi8(_mm_sub_epi8(chars, _mm_set1_epi8('0')), _mm_and_si128(letters, _mm_set1_epi8(7)));
    // A 16-bit lane holds one pair, its first character in the low byte:
    // the byte is that value times 16 plus the second.
    const __m128i values = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(nibbles, _mm_set1_epi16(0xFF)), 4),
                                        _mm_srli_epi16(nibbles, 8));
    // Every lane's high byte is 0, so summing all bytes sums the values.
    const __m128i sums = _mm_sad_epu8(values, _mm_setzero_si128());
    return _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
}
#endif

// Decodes up to `count` pairs from text on, storing the bytes when `bytes`
// is given and adding them to `total`. Returns the number of pairs decoded
// before the first one that is not two digits. Bytes that are only summed
// (a record's data) go eight at a time where the processor allows it.
template <bool kStore>
int DecodePairs(const unsigned char* text, int count, int* bytes, int& total)
{
    const std::array<std::int16_t, 65536>& pairs = PairValues();
    int sum = 0;
    int i = 0;
#if defined(__SSE2__)
    if constexpr (!kStore) {
        for (; i + 8 <= count; i += 8) {
            const int eight = SumEightPairs(text + 2 * i);
            if (eight < 0)
                break;
            sum += eight;
        }
    }
#endif
#pragma GCC unroll 4
    for (; i < count; ++i) {
        const int byte = pairs[PairKey(text + 2 * i)];
        if (byte < 0)
            break;
        if constexpr (kStore)
            bytes[i] = byte;
        sum += byte;
    }
    total += sum;
    return i;
}

} // namespace

bool ReadRecordBytes(CDataChecker& checker, int count, int* bytes, int& sum)
{
    // The pairs are decoded from the line buffer, one table look-up each.
    // The first pair that is not two digits, or that the line ends in, goes
    // through ReadHexByte, which reports it and moves past it, as reading
    // byte by byte would.
    const std::string& line = checker.m_engine.m_szLine;
    const std::size_t at = static_cast<std::size_t>(checker.m_engine.m_nLinePos);
    const std::size_t whole = at < line.size() ? (line.size() - at) / 2 : 0;
    // A count below 1 reads nothing (a record whose count byte is too small).
    const int available = count <= 0 ? 0 : whole < static_cast<std::size_t>(count) ? static_cast<int>(whole) : count;
    const auto* text = reinterpret_cast<const unsigned char*>(line.data()) + at;
    int total = 0; // apart from `sum`, which `bytes` might alias
    const int decoded = bytes ? DecodePairs<true>(text, available, bytes, total)
                              : DecodePairs<false>(text, available, nullptr, total);
    sum += total;
    checker.m_engine.m_nLinePos = static_cast<int>(at) + 2 * decoded;
    if (decoded < count) {
        checker.ReadHexByte();
        checker.m_bRecordError = 1;
        return false;
    }
    checker.m_bByteError = 0;
    return true;
}

void WriteRomLine(CDataChecker& checker, const std::string& text)
{
    WriteTextLine(checker.m_engine.m_fileTarget, text);
}

void AcceptRomRecord(CDataChecker& checker)
{
    // A line read stops after its LF, so an LF can only be the last
    // character.
    std::string& line = checker.m_engine.m_szLine;
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    WriteRomLine(checker, line);
}

void AcceptRomDataRecord(CDataChecker& checker, std::int64_t dataEnd, RomDataEnd& highest)
{
    AcceptRomRecord(checker);
    // The line moves over rather than being copied: the reader empties the
    // line buffer before each record anyway.
    highest.bLastIsRecord = dataEnd >= highest.end;
    if (highest.bLastIsRecord) {
        highest.end = dataEnd;
        highest.record.swap(checker.m_engine.m_szLine);
    } else {
        highest.other.swap(checker.m_engine.m_szLine);
    }
}

void CDataChecker::ResetRomReader()
{
    m_nLastRecord = REC_NONE;
    m_bByteError = 0;
    m_bRecordError = 0;
}

int CDataChecker::ReadRomRecord()
{
    // The line buffer starts empty for every record: characters past the
    // text read as NUL (CCheckEngine::LineChar).
    m_engine.m_szLine.clear();
    int kind;
    const bool bRead = m_engine.m_fileSource.ReadString(m_engine.m_szLine, kRomLineChars) != 0;
    if (SourceReadFailed(m_engine, m_reporter)) {
        // Not the end of the data: no end record is supplied and nothing
        // of the cut line is taken.
        kind = REC_ERROR;
    } else if (!bRead) {
        m_engine.m_szLine.clear();
        if (m_nLastRecord == REC_S_DATA) {
            m_engine.m_szLine = kSuppliedEndRecord;
            m_engine.m_nLinePos = 2;
            kind = REC_S_END_SUPPLIED;
        } else {
            m_reporter.ReportDataError(IsMotorolaSection(*this) ? HEX_ERROR_NOT_S_RECORD : HEX_ERROR_NOT_INTEL_RECORD);
            kind = REC_ERROR;
        }
    } else {
        kind = IsMotorolaSection(*this) ? ClassifySRecord(*this) : ClassifyIntelRecord(*this);
    }
    m_nLastRecord = kind;
    return kind;
}

int CDataChecker::HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int CDataChecker::ReadHexByte()
{
    m_bByteError = 0;
    const std::size_t at = static_cast<std::size_t>(m_engine.m_nLinePos);
    const int high = HexDigitValue(m_engine.LineChar(at));
    const int low = HexDigitValue(m_engine.LineChar(at + 1));
    m_engine.m_nLinePos += 2;
    if (high < 0 || low < 0) {
        m_reporter.ReportDataError(HEX_ERROR_ILLEGAL_DATA);
        m_bByteError = 1;
        return 0;
    }
    return high * 16 + low;
}
