// Motorola S-record ROM data: S0 headers, S2 data records with 24-bit
// addresses and an S8 end record. The checker copies the S2 records, fills
// the rest of the ROM with 0xFF records and closes with the end record.
//
// The fill is read back by this same checker when the packed file is
// unpacked, so it must pass the checks the data passed: it covers exactly
// the bytes from the end of the data to the end of the ROM, and without the
// non-sequential flag it continues the chain of the sequence rule, which
// only records of one length satisfy.

#include "check/check_engine.h"
#include "check/messages.h"
#include "check/reporter.h"
#include "check/rom_record.h"
#include "text/hex_digits.h"

#include <cstdint>
#include <string>

namespace {

// Bytes that every S2 and S8 record holds besides its data: three address
// bytes and the checksum.
constexpr int kMinRecordCount = 4;

// Fill records take the length of the data records; after a last record
// without data bytes they hold 32. Addresses fit six digits.
constexpr std::int64_t kDefaultFillBytes = 0x20;
constexpr std::int64_t kAddressLimit = 0x1000000;

int Fail(CDataChecker& checker, HexErrorCode code)
{
    checker.m_reporter.ReportDataError(code);
    return 0;
}

// Writes S2 records of 0xFF covering [first, end): `length` bytes each, the
// last one shorter when the range is not a multiple of the length. The
// record text is built once per length and only its address and checksum
// digits change from one record to the next.
void WriteFillRecords(CDataChecker& checker, std::int64_t first, std::int64_t end, std::int64_t length)
{
    std::string record;
    std::int64_t recordBytes = 0;
    for (std::int64_t address = first; address < end; address += recordBytes) {
        const std::int64_t bytes = end - address < length ? end - address : length;
        if (bytes != recordBytes) {
            recordBytes = bytes;
            const unsigned count = static_cast<unsigned>(bytes) + 4;
            record = std::string("S2") + text::UpperHexDigit(count >> 4) + text::UpperHexDigit(count) + "000000"
                + std::string(static_cast<std::size_t>(2 * bytes), 'F') + "00";
        }
        const unsigned high = static_cast<unsigned>(address >> 16) & 0xFF;
        const unsigned middle = static_cast<unsigned>(address >> 8) & 0xFF;
        const unsigned low = static_cast<unsigned>(address) & 0xFF;
        const unsigned sum = static_cast<unsigned>(bytes) + 4 + high + middle + low
            + 0xFFu * static_cast<unsigned>(bytes);
        const unsigned checksum = ~sum & 0xFF;
        const unsigned fields[3] = {high, middle, low};
        for (int i = 0; i < 3; ++i) {
            record[4 + 2 * i] = text::UpperHexDigit(fields[i] >> 4);
            record[5 + 2 * i] = text::UpperHexDigit(fields[i]);
        }
        const std::size_t checksumAt = record.size() - 2;
        record[checksumAt] = text::UpperHexDigit(checksum >> 4);
        record[checksumAt + 1] = text::UpperHexDigit(checksum);
        WriteRomLine(checker, record);
    }
}

// Fills the ROM from the end of the data up to romEnd (at most to the end
// of the 24-bit address space). Returns false, having reported, when no
// fill can both end there and pass the checks of the data.
bool FillToRomEnd(CDataChecker& checker, std::uint32_t romStart, std::int64_t romEnd, std::uint32_t lastAddress,
                  int lastBytes, const RomDataEnd& highest)
{
    const std::int64_t end = romEnd < kAddressLimit ? romEnd : kAddressLimit;
    const std::int64_t first = highest.end > romStart ? highest.end : static_cast<std::int64_t>(romStart);
    if (first >= end)
        return true;
    if (checker.m_model.m_bNonSequentialData) {
        // No sequence rule: records of the last record's length, the last
        // fill record cut to end at the ROM end.
        WriteFillRecords(checker, first, end, lastBytes > 0 ? lastBytes : kDefaultFillBytes);
        return true;
    }
    // The sequence rule puts each record at the previous address plus its
    // own length, so the first fill record, which must start where the
    // data ends, has the length from the last record's address to there
    // (the last record's own length, unless an earlier record reaches
    // further), and every later one the same. The rest of the ROM must be
    // a whole number of such records.
    const std::int64_t length = first - lastAddress;
    if (length <= 0 || (end - first) % length != 0) {
        checker.m_engine.m_szLine = highest.record;
        Fail(checker, HEX_ERROR_NOT_ENOUGH_DATA);
        return false;
    }
    WriteFillRecords(checker, first, end, length);
    return true;
}

} // namespace

std::uint32_t CDataChecker::ParseSRecord()
{
    m_bRecordError = 0;
    int fields[4]; // count, then the address bytes, high first
    int unused = 0;
    if (!ReadRecordBytes(*this, 4, fields, unused))
        return 0;
    const int count = fields[0];
    m_nRecordBytes = count - 4;
    // The data bytes and the checksum byte in one read: the checksum is
    // right when the sum of every byte of the record ends in 0xFF.
    int sum = count + fields[1] + fields[2] + fields[3];
    if (!ReadRecordBytes(*this, (m_nRecordBytes > 0 ? m_nRecordBytes : 0) + 1, nullptr, sum))
        return 0;
    if ((sum & 0xFF) != 0xFF) {
        m_bRecordError = 1;
        return Fail(*this, HEX_ERROR_CHECK_SUM);
    }
    // The count covers the three address bytes and the checksum, so it is 4
    // at least: a smaller count says the record holds less than it does, and
    // a negative byte count would move the end of the data (and the fill
    // after it) below the record's own address.
    if (count < kMinRecordCount || m_engine.LineChar(static_cast<std::size_t>(m_engine.m_nLinePos)) != '\n') {
        m_bRecordError = 1;
        return Fail(*this, HEX_ERROR_TOO_MANY_DATA);
    }
    return (static_cast<std::uint32_t>(fields[1]) << 16) | (static_cast<std::uint32_t>(fields[2]) << 8)
        | static_cast<std::uint32_t>(fields[3]);
}

int CDataChecker::CheckSRecordData(std::uint32_t romStart, std::uint32_t romSize)
{
    ResetRomReader();

    int kind = ReadRomRecord();
    while (kind == REC_S_HEADER)
        kind = ReadRomRecord();
    if (kind == REC_ERROR)
        return 0;
    if (kind == REC_S_END)
        return Fail(*this, HEX_ERROR_NOT_ENOUGH_DATA); // no data record at all: shows the S8 line
    if (kind != REC_S_DATA)
        return Fail(*this, HEX_ERROR_NOT_S_RECORD);

    std::uint32_t address = ParseSRecord();
    if (m_bRecordError)
        return 0;
    if (address != romStart && !m_model.m_bNonSequentialData)
        return Fail(*this, HEX_ERROR_ILLEGAL_START_ADDRESS);
    RomDataEnd highest;
    AcceptRomDataRecord(*this, static_cast<std::int64_t>(address) + m_nRecordBytes, highest);

    kind = ReadRomRecord();
    while (kind == REC_S_DATA) {
        const std::uint32_t previous = address;
        address = ParseSRecord();
        if (m_bRecordError)
            return 0;
        // The byte count of the record being checked, not of the previous
        // one: only records of one length follow each other.
        if (!m_model.m_bNonSequentialData
            && static_cast<std::int64_t>(address) != static_cast<std::int64_t>(previous) + m_nRecordBytes)
            return Fail(*this, HEX_ERROR_NOT_SEQUENTIAL);
        AcceptRomDataRecord(*this, static_cast<std::int64_t>(address) + m_nRecordBytes, highest);
        kind = ReadRomRecord();
    }
    if (kind == REC_ERROR)
        return 0;
    if (kind != REC_S_END && kind != REC_S_END_SUPPLIED)
        return Fail(*this, HEX_ERROR_NOT_S_RECORD); // an S0 header after the data

    const std::int64_t romEnd = static_cast<std::int64_t>(romStart) + romSize;
    // No data may end beyond the ROM, whichever record holds it; in an
    // ordinary file that is the last one, and it is the line shown.
    if (highest.end > romEnd) {
        m_engine.m_szLine = highest.record;
        return Fail(*this, HEX_ERROR_CAPACITY_OVER);
    }
    // A packed file holds the end record of every ROM it packed, its own or
    // the one pack supplied: an unpack that finds none has a packed file
    // cut short, which it must not complete with fill as if it were whole.
    // The line shown is the last one the file holds.
    if (kind == REC_S_END_SUPPLIED && IsUnpack()) {
        m_engine.m_szLine = highest.LastRecord();
        return Fail(*this, HEX_ERROR_END_MARK);
    }
    // The end record stays in m_szLine while the fill is written.
    if (!FillToRomEnd(*this, romStart, romEnd, address, m_nRecordBytes, highest))
        return 0;

    if (kind == REC_S_END_SUPPLIED) {
        WriteRomLine(*this, kSuppliedEndRecord);
        // The file holds no end record: a report that follows shows the
        // last line the file holds, the last data record, not the one
        // supplied.
        m_engine.m_szLine = highest.LastRecord();
        return 1;
    }
    ParseSRecord();
    if (m_bRecordError)
        return 0;
    AcceptRomRecord(*this);
    return 1;
}
