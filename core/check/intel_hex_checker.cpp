// Intel HEX ROM data: type 00 data records with 16-bit addresses covering
// the ROM exactly from address 0, then one type 01 end-of-file record.
// Nothing is generated: the records are copied as they stand.

#include "check/messages.h"
#include "check/reporter.h"
#include "check/rom_record.h"
#include "check/check_engine.h"

#include <string>

namespace {

// 16-bit addresses reach 64 KiB at most.
constexpr long kMaxRomSize = 0x10000;

int Fail(CDataChecker& checker, HexErrorCode code)
{
    checker.m_reporter.ReportDataError(code);
    return 0;
}

} // namespace

std::uint16_t CDataChecker::ParseIntelRecord(int kind)
{
    m_bRecordError = 0;
    int fields[4]; // count, address high, address low, record type
    int unused = 0;
    if (!ReadRecordBytes(*this, 4, fields, unused))
        return 0;
    const int count = fields[0];
    m_nRecordBytes = count;
    int sum = 0;
    if (!ReadRecordBytes(*this, count, nullptr, sum))
        return 0;
    int checksum = 0;
    if (!ReadRecordBytes(*this, 1, &checksum, unused))
        return 0;
    // The end-of-file record's sum leaves out its data bytes, if any.
    const int covered = kind == REC_HEX_END ? fields[3] : sum;
    const int expected = (0 - (count + fields[1] + fields[2] + covered)) & 0xFF;
    if (checksum != expected) {
        m_bRecordError = 1;
        return static_cast<std::uint16_t>(Fail(*this, HEX_ERROR_CHECK_SUM));
    }
    if (m_engine.LineChar(static_cast<std::size_t>(m_engine.m_nLinePos)) != '\n') {
        m_bRecordError = 1;
        return static_cast<std::uint16_t>(Fail(*this, HEX_ERROR_TOO_MANY_DATA));
    }
    return static_cast<std::uint16_t>(fields[1] * 256 + fields[2]);
}

int CDataChecker::CheckIntelHexData(std::uint32_t romSize)
{
    ResetRomReader();
    const long size = romSize > kMaxRomSize ? kMaxRomSize : static_cast<long>(romSize);

    int kind = ReadRomRecord();
    if (kind == REC_ERROR)
        return 0;
    if (kind == REC_HEX_END) {
        // No data record at all: shown with an empty line.
        m_engine.m_szLine.clear();
        return Fail(*this, HEX_ERROR_NOT_ENOUGH_DATA);
    }
    if (kind != REC_HEX_DATA)
        return Fail(*this, HEX_ERROR_NOT_INTEL_RECORD);

    std::uint16_t address = ParseIntelRecord(REC_HEX_DATA);
    if (m_bRecordError)
        return 0;
    if (address != 0 && !m_model.m_bNonSequentialData)
        return Fail(*this, HEX_ERROR_NOT_SEQUENTIAL); // the image begins at address 0
    RomDataEnd highest;
    AcceptRomDataRecord(*this, static_cast<long>(address) + m_nRecordBytes, highest);

    kind = ReadRomRecord();
    while (kind == REC_HEX_DATA) {
        const std::uint16_t previous = address;
        address = ParseIntelRecord(REC_HEX_DATA);
        if (m_bRecordError)
            return 0;
        // The count of the record being checked, not of the previous one.
        if (!m_model.m_bNonSequentialData && static_cast<long>(address) != previous + m_nRecordBytes)
            return Fail(*this, HEX_ERROR_NOT_SEQUENTIAL);
        AcceptRomDataRecord(*this, static_cast<long>(address) + m_nRecordBytes, highest);
        kind = ReadRomRecord();
    }
    if (kind == REC_ERROR)
        return 0;
    if (kind != REC_HEX_END)
        return Fail(*this, HEX_ERROR_NOT_INTEL_RECORD);

    const long dataEnd = static_cast<long>(address) + m_nRecordBytes;
    // No data may end beyond the ROM, whichever record holds it; in an
    // ordinary file that is the last one, and it is the line shown.
    if (highest.end > size) {
        m_engine.m_szLine = highest.record;
        return Fail(*this, HEX_ERROR_CAPACITY_OVER);
    }
    if (dataEnd < size) {
        m_engine.m_szLine.clear();
        return Fail(*this, HEX_ERROR_NOT_ENOUGH_DATA);
    }

    ParseIntelRecord(REC_HEX_END);
    if (m_bRecordError)
        return 0;
    AcceptRomRecord(*this);
    return 1;
}
