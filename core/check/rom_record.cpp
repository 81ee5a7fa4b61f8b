#include "check/rom_record.h"

#include "check/check_engine.h"
#include "check/messages.h"
#include "check/reporter.h"
#include "check/source_read.h"
#include "text/hex_digits.h"
#include "text/hex_pairs.h"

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

// Decodes up to `count` pairs from text on, storing the bytes when `bytes`
// is given and adding them to `total`. Returns the number of pairs decoded
// before the first one that is not two digits. Bytes that are only summed
// (a record's data) go many at a time; the few that are stored (a record's
// count, address and type) one by one.
int DecodePairs(const unsigned char* digits, int count, int* bytes, int& total)
{
    const auto* chars = reinterpret_cast<const char*>(digits);
    if (!bytes) {
        unsigned sum = 0;
        const std::size_t decoded =
            text::DecodeHexPairs(chars, static_cast<std::size_t>(count), nullptr, sum, text::HexLetters::Upper);
        total += static_cast<int>(sum);
        return static_cast<int>(decoded);
    }
    int i = 0;
    for (; i < count; ++i) {
        const int byte = text::HexPairValue(chars[2 * i], chars[2 * i + 1], text::HexLetters::Upper);
        if (byte < 0)
            break;
        bytes[i] = byte;
        total += byte;
    }
    return i;
}

} // namespace

bool ReadRecordBytes(CDataChecker& checker, int count, int* bytes, int& sum)
{
    // The pairs are decoded from the line buffer, many at a time.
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
    const int decoded = DecodePairs(text, available, bytes, total);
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

int CDataChecker::HexDigitValue(char c) { return text::HexDigitValue(c, text::HexLetters::Upper); }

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
