// The S-record reader. A record is "S" (either case), the type digit and
// pairs of hexadecimal digits: the count of the pairs that follow it, the
// address (2, 3 or 4 bytes by type), the data and the checksum, the ones'
// complement of the low byte of the sum of the count, address and data.
// Data records (S1, S2, S3) are handed over at their address; header (S0),
// count (S5, S6) and termination records (S7, S8, S9) are checked and
// passed over. Records after a termination record are read too, so that
// two files joined into one give both images; each of them ends with its
// own termination record, and its count records count its own data
// records.

#include "image_reader.h"
#include "text_lines.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace romprep {

namespace {

// Address bytes of the record types S0 to S9 (S4 is no record type).
constexpr std::size_t kAddressBytes[10] = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};

struct SRecord {
    int type = 0;
    std::uint64_t address = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataCount = 0;
};

// Parses a line without its trailing blanks into `record`, whose data then
// lies in `bytes`. Returns nullptr, or what is wrong with the line.
const char* ParseSRecord(std::string_view line, std::array<std::uint8_t, 256>& bytes, SRecord& record)
{
    if (line.size() < 2 || (line[0] != 'S' && line[0] != 's') || line[1] < '0' || line[1] > '9')
        return "not an S-record";
    record.type = line[1] - '0';
    if (record.type == 4)
        return "unknown record type S4";

    // The count, then the pairs it counts.
    const std::string_view digits = line.substr(2);
    if (digits.size() < 2)
        return HexDigitsEnd(digits) < digits.size() ? "not a hexadecimal digit" : "record too short";
    unsigned sum = 0;
    std::uint8_t count = 0;
    if (!DecodeHexPairs(digits.data(), 1, &count, sum))
        return "not a hexadecimal digit";
    const std::size_t addressBytes = kAddressBytes[record.type];
    if (count < addressBytes + 1)
        return "count too small for the address";
    const std::size_t recordChars = 2 * (std::size_t{1} + count);
    if (digits.size() < recordChars)
        return HexDigitsEnd(digits) < digits.size() ? "not a hexadecimal digit" : "record shorter than its count";
    if (!DecodeHexPairs(digits.data() + 2, count, bytes.data(), sum))
        return "not a hexadecimal digit";
    if (digits.size() > recordChars)
        return "characters after the checksum";
    if ((sum & 0xFF) != 0xFF)
        return "checksum error";

    record.address = 0;
    for (std::size_t i = 0; i < addressBytes; ++i)
        record.address = record.address << 8 | bytes[i];
    record.data = bytes.data() + addressBytes;
    record.dataCount = count - addressBytes - 1;
    return nullptr;
}

bool IsDataRecord(int type) { return type >= 1 && type <= 3; }
bool IsCountRecord(int type) { return type == 5 || type == 6; }
bool IsTerminationRecord(int type) { return type >= 7; }

// A count record holds the low 16 (S5) or 24 bits (S6) of the count; a
// writer that passes 65535 records with S5 keeps the low bits.
bool CountAgrees(const SRecord& record, std::uint64_t dataRecords)
{
    const std::uint64_t mask = record.type == 5 ? 0xFFFF : 0xFFFFFF;
    return (dataRecords & mask) == record.address;
}

std::string CountProblem(const SRecord& record, std::uint64_t dataRecords)
{
    return "the S" + std::to_string(record.type) + " record counts " + std::to_string(record.address)
        + " data records, but " + std::to_string(dataRecords) + " stand before it: the file looks cut short or damaged";
}

// What the reading knows between records.
struct SRecordReading {
    bool bAnyData = false;
    bool bEnded = false;           // a termination or count record follows the last data byte
    std::uint64_t dataRecords = 0; // since the start or the last termination record
    std::uint64_t lastRecordLine = 0;
};

// A header, count or termination record: checked, and whether it ends the
// data before it.
Status TakeControlRecord(const SRecord& record, std::uint64_t line, SRecordReading& reading)
{
    if (IsTerminationRecord(record.type)) {
        reading.bEnded = true;
        reading.dataRecords = 0;
    } else if (IsCountRecord(record.type)) {
        if (!CountAgrees(record, reading.dataRecords))
            return Status::Failure(LineError(line, CountProblem(record, reading.dataRecords)));
        // Every data record before it is there: a writer that knows no
        // start address may end the file with the count (srec_cat does).
        reading.bEnded = true;
    }
    return Status::Ok();
}

// After the last line: the file must have held data, and an end after it.
Status FinishSRecords(const SRecordReading& reading, const TextImageOptions& options)
{
    // A file without a single data byte (an empty one, or one of header and
    // termination records only) holds no image to write.
    if (!reading.bAnyData)
        return Status::Failure("no data records");
    if (!reading.bEnded && !options.bMissingEndAccepted)
        return Status::Failure(LineError(reading.lastRecordLine,
                                         "the file ends without a termination record (S7, S8 or S9) or a count "
                                         "record (S5, S6) after its data: it looks cut short (--allow-missing-end "
                                         "takes it as it is)"));
    return Status::Ok();
}

} // namespace

Status ReadSRecordImage(IByteSource& source, IDataSink& sink, const TextImageOptions& options)
{
    TextLines lines(source);
    std::array<std::uint8_t, 256> bytes{};
    SRecordReading reading;
    std::string_view line;
    while (lines.Next(line)) {
        line = TrimTrailingBlanks(line);
        if (line.empty())
            continue;
        SRecord record;
        if (const char* problem = ParseSRecord(line, bytes, record))
            return Status::Failure(LineError(lines.LineNumber(), problem));
        reading.lastRecordLine = lines.LineNumber();
        if (!IsDataRecord(record.type)) {
            if (Status taken = TakeControlRecord(record, lines.LineNumber(), reading); !taken)
                return taken;
            continue;
        }
        ++reading.dataRecords;
        if (record.dataCount == 0)
            continue;
        reading.bEnded = false;
        // Only an S3 record reaches that far: its address is 32 bits wide.
        if (record.dataCount - 1 > kLastTextAddress - record.address)
            return Status::Failure(LineError(lines.LineNumber(), kPastLastTextAddress));
        reading.bAnyData = true;
        if (!sink.Data(record.address, record.data, record.dataCount))
            return sink.Stopped();
    }
    if (Status failure = lines.Failure(); !failure)
        return failure;
    return FinishSRecords(reading, options);
}

} // namespace romprep
