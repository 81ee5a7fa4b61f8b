// Motorola S-record ROM data: S0 headers, S2 data records with 24-bit
// addresses and an S8 end record. The checker copies the S2 records, fills
// the rest of the ROM with 0xFF records and closes with the end record.

#include "check/messages.h"
#include "check/reporter.h"
#include "check/rom_record.h"
#include "pack/check_engine.h"

#include <cstdint>
#include <string>

namespace {

// Bytes that every S2 and S8 record holds besides its data: three address
// bytes and the checksum.
constexpr int kMinRecordCount = 4;

// Fill records: 32 bytes of 0xFF each, on addresses that fit six digits.
constexpr std::int64_t kFillBytes = 0x20;
constexpr std::int64_t kAddressLimit = 0x1000000;

int Fail(int code)
{
    ReportDataError(DATA_ERROR_HEX, code);
    return 0;
}

// Writes the S2 fill records for every address from `first` on, in steps of
// 32, below `end`. The record text is built once and only its address and
// checksum digits change from one record to the next.
void WriteFillRecords(std::int64_t first, std::int64_t end)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string record = "S224000000" + std::string(2 * kFillBytes, 'F') + "00";
    const std::size_t checksumAt = record.size() - 2;
    for (std::int64_t address = first; address < end; address += kFillBytes) {
        const unsigned high = static_cast<unsigned>(address >> 16) & 0xFF;
        const unsigned middle = static_cast<unsigned>(address >> 8) & 0xFF;
        const unsigned low = static_cast<unsigned>(address) & 0xFF;
        const unsigned sum = 0x24 + high + middle + low + 0xFFu * static_cast<unsigned>(kFillBytes);
        const unsigned checksum = ~sum & 0xFF;
        const unsigned bytes[3] = {high, middle, low};
        for (int i = 0; i < 3; ++i) {
            record[4 + 2 * i] = kDigits[bytes[i] >> 4];
            record[5 + 2 * i] = kDigits[bytes[i] & 0xF];
        }
        record[checksumAt] = kDigits[checksum >> 4];
        record[checksumAt + 1] = kDigits[checksum & 0xF];
        WriteRomLine(record);
    }
}

} // namespace

DWORD CDataChecker::ParseSRecord()
{
    g_bRecordError = 0;
    int fields[4]; // count, then the address bytes, high first
    int unused = 0;
    if (!ReadRecordBytes(*this, 4, fields, unused))
        return 0;
    const int count = fields[0];
    m_nRecordBytes = count - 4;
    int sum = 0;
    if (!ReadRecordBytes(*this, m_nRecordBytes, nullptr, sum))
        return 0;
    int checksum = 0;
    if (!ReadRecordBytes(*this, 1, &checksum, unused))
        return 0;
    const int expected = ~(count + fields[1] + fields[2] + fields[3] + sum) & 0xFF;
    if (checksum != expected) {
        g_bRecordError = 1;
        return Fail(HEX_ERROR_CHECK_SUM);
    }
    // The count covers the three address bytes and the checksum, so it is 4
    // at least: a smaller count says the record holds less than it does, and
    // a negative byte count would move the end of the data (and the fill
    // after it) below the record's own address.
    if (count < kMinRecordCount
        || g_engine.LineChar(static_cast<std::size_t>(g_engine.m_nLinePos)) != '\n') {
        g_bRecordError = 1;
        return Fail(HEX_ERROR_TOO_MANY_DATA);
    }
    return (static_cast<DWORD>(fields[1]) << 16) | (static_cast<DWORD>(fields[2]) << 8)
        | static_cast<DWORD>(fields[3]);
}

int CDataChecker::CheckSRecordData(DWORD romStart, DWORD romSize)
{
    ResetRomReader();

    int kind = ReadRomRecord();
    while (kind == REC_S_HEADER)
        kind = ReadRomRecord();
    if (kind == REC_ERROR)
        return 0;
    if (kind == REC_S_END)
        return Fail(HEX_ERROR_NOT_ENOUGH_DATA); // no data record at all: shows the S8 line
    if (kind != REC_S_DATA)
        return Fail(HEX_ERROR_NOT_S_RECORD);

    DWORD address = ParseSRecord();
    if (g_bRecordError)
        return 0;
    if (address != romStart && !g_bNonSequentialData)
        return Fail(HEX_ERROR_ILLEGAL_START_ADDRESS);
    RomDataEnd highest;
    AcceptRomDataRecord(static_cast<std::int64_t>(address) + m_nRecordBytes, highest);

    kind = ReadRomRecord();
    while (kind == REC_S_DATA) {
        const DWORD previous = address;
        address = ParseSRecord();
        if (g_bRecordError)
            return 0;
        // The byte count of the record being checked, not of the previous
        // one: only records of one length follow each other.
        if (!g_bNonSequentialData
            && static_cast<std::int64_t>(address) != static_cast<std::int64_t>(previous) + m_nRecordBytes)
            return Fail(HEX_ERROR_NOT_SEQUENTIAL);
        AcceptRomDataRecord(static_cast<std::int64_t>(address) + m_nRecordBytes, highest);
        kind = ReadRomRecord();
    }
    if (kind == REC_ERROR)
        return 0;
    if (kind != REC_S_END && kind != REC_S_END_SUPPLIED)
        return Fail(HEX_ERROR_NOT_S_RECORD); // an S0 header after the data

    const std::int64_t romEnd = static_cast<std::int64_t>(romStart) + romSize;
    const std::int64_t dataEnd = static_cast<std::int64_t>(address) + m_nRecordBytes;
    // No data may end beyond the ROM, whichever record holds it; in an
    // ordinary file that is the last one, and it is the line shown.
    if (highest.end > romEnd) {
        g_engine.m_szLine = highest.record;
        return Fail(HEX_ERROR_CAPACITY_OVER);
    }
    if (dataEnd < romEnd) {
        // The fill continues on the 32-byte grid of the last data record.
        // Grid places below the end of the data are passed over (a last
        // record longer than 32 bytes, or records out of order): a fill
        // record there would overwrite data with 0xFF.
        std::int64_t first = static_cast<std::int64_t>(address) + kFillBytes;
        while (first < highest.end)
            first += kFillBytes;
        WriteFillRecords(first, romEnd < kAddressLimit ? romEnd : kAddressLimit);
    }

    if (kind == REC_S_END_SUPPLIED) {
        WriteRomLine(kSuppliedEndRecord);
        return 1;
    }
    ParseSRecord();
    if (g_bRecordError)
        return 0;
    AcceptRomRecord();
    return 1;
}
