#include "check/rom_record.h"

#include "check/messages.h"
#include "check/reporter.h"
#include "check/check_engine.h"

#include <array>
#include <cstddef>
#include <cstdint>

int g_nLastRecord = REC_NONE;
int g_bByteError = 0;
int g_bRecordError = 0;

namespace {

// Data-error codes of the ROM reader (category DATA_ERROR_HEX).

bool IsMotorolaSection()
{
    return g_pCurSection != nullptr && g_pCurSection->m_nKind == KIND_MOTOROLA_S;
}

int ClassifySRecord()
{
    g_engine.m_nLinePos = 2;
    if (g_engine.LineChar(0) != 'S') {
        ReportDataError(DATA_ERROR_HEX, HEX_ERROR_NOT_S_RECORD);
        return REC_ERROR;
    }
    switch (g_engine.LineChar(1)) {
    case '0': return REC_S_HEADER;
    case '2': return REC_S_DATA;
    case '8': return REC_S_END;
    default:
        ReportDataError(DATA_ERROR_HEX, HEX_ERROR_NOT_S_RECORD);
        return REC_ERROR;
    }
}

int ClassifyIntelRecord()
{
    g_engine.m_nLinePos = 1;
    if (g_engine.LineChar(0) == ':' && g_engine.LineChar(7) == '0') {
        if (g_engine.LineChar(8) == '0')
            return REC_HEX_DATA;
        if (g_engine.LineChar(8) == '1')
            return REC_HEX_END;
    }
    ReportDataError(DATA_ERROR_HEX, HEX_ERROR_NOT_INTEL_RECORD);
    return REC_ERROR;
}

} // namespace

namespace {

// The value of every pair of characters as one byte, indexed by the first
// character times 256 plus the second: 0 to 255 when both are digits by
// HexDigitValue, else -1.
const std::array<std::int16_t, 65536>& PairValues()
{
    static const std::array<std::int16_t, 65536> table = [] {
        std::array<std::int16_t, 65536> values{};
        for (int high = 0; high < 256; ++high) {
            for (int low = 0; low < 256; ++low) {
                const int h = CDataChecker::HexDigitValue(static_cast<char>(high));
                const int l = CDataChecker::HexDigitValue(static_cast<char>(low));
                values[static_cast<std::size_t>(high * 256 + low)] =
                    static_cast<std::int16_t>(h < 0 || l < 0 ? -1 : h * 16 + l);
            }
        }
        return values;
    }();
    return table;
}

} // namespace

bool ReadRecordBytes(CDataChecker& checker, int count, int* bytes, int& sum)
{
    // Each pair is decoded from the line buffer in one table look-up. A pair
    // that is not two digits, or that the line ends in, goes through
    // ReadHexByte, which reports it and moves past it as reading byte by
    // byte would.
    const std::array<std::int16_t, 65536>& pairs = PairValues();
    const std::string& line = g_engine.m_szLine;
    const auto* text = reinterpret_cast<const unsigned char*>(line.data());
    const std::size_t size = line.size();
    std::size_t at = static_cast<std::size_t>(g_engine.m_nLinePos);
    int total = 0; // kept apart from `sum`, which `bytes` might alias
    for (int i = 0; i < count; ++i, at += 2) {
        const int byte = at + 2 <= size ? pairs[(std::size_t{text[at]} << 8) | text[at + 1]] : -1;
        if (byte < 0) {
            sum += total;
            g_engine.m_nLinePos = static_cast<int>(at);
            checker.ReadHexByte();
            g_bRecordError = 1;
            return false;
        }
        if (bytes)
            bytes[i] = byte;
        total += byte;
    }
    sum += total;
    g_engine.m_nLinePos = static_cast<int>(at);
    g_bByteError = 0;
    return true;
}

void WriteRomLine(const std::string& text)
{
    WriteTextLine(g_engine.m_fileTarget, text);
}

void AcceptRomRecord()
{
    std::string& line = g_engine.m_szLine;
    const std::size_t end = line.find('\n');
    if (end != std::string::npos)
        line.erase(end);
    WriteRomLine(line);
}

void AcceptRomDataRecord(std::int64_t dataEnd, RomDataEnd& highest)
{
    AcceptRomRecord();
    if (dataEnd >= highest.end) {
        highest.end = dataEnd;
        highest.record.assign(g_engine.m_szLine);
    }
}

void ResetRomReader()
{
    g_nLastRecord = REC_NONE;
    g_bByteError = 0;
    g_bRecordError = 0;
}

int CDataChecker::ReadRomRecord()
{
    // The line buffer starts empty for every record: characters past the
    // text read as NUL (CCheckEngine::LineChar).
    g_engine.m_szLine.clear();
    int kind;
    if (!g_engine.m_fileSource.ReadString(g_engine.m_szLine, kRomLineChars)) {
        g_engine.m_szLine.clear();
        if (g_nLastRecord == REC_S_DATA) {
            g_engine.m_szLine = kSuppliedEndRecord;
            g_engine.m_nLinePos = 2;
            kind = REC_S_END_SUPPLIED;
        } else {
            ReportDataError(DATA_ERROR_HEX, IsMotorolaSection() ? HEX_ERROR_NOT_S_RECORD : HEX_ERROR_NOT_INTEL_RECORD);
            kind = REC_ERROR;
        }
    } else {
        kind = IsMotorolaSection() ? ClassifySRecord() : ClassifyIntelRecord();
    }
    g_nLastRecord = kind;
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
    g_bByteError = 0;
    const std::size_t at = static_cast<std::size_t>(g_engine.m_nLinePos);
    const int high = HexDigitValue(g_engine.LineChar(at));
    const int low = HexDigitValue(g_engine.LineChar(at + 1));
    g_engine.m_nLinePos += 2;
    if (high < 0 || low < 0) {
        ReportDataError(DATA_ERROR_HEX, HEX_ERROR_ILLEGAL_DATA);
        g_bByteError = 1;
        return 0;
    }
    return high * 16 + low;
}
