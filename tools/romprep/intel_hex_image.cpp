// The Intel HEX reader. A record is ":" and pairs of hexadecimal digits:
// the count of data bytes, a 16-bit offset, the type, the data and the
// checksum, which makes the low byte of the sum of all of them 0. Data
// records (00) lie at their offset from the address base that the last
// extended segment (02) or extended linear (04) address record set; start
// address records (03, 05) are checked and passed over. An end-of-file
// record (01) sets the base back to 0, and the records after it are read
// too, so that two files joined into one give both images; each of them
// ends with its own end-of-file record.

#include "image_reader.h"
#include "text/hex_digits.h"
#include "text_lines.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace romprep {

namespace {

enum RecordType : std::uint8_t {
    kData = 0x00,
    kEndOfFile = 0x01,
    kExtendedSegmentAddress = 0x02,
    kStartSegmentAddress = 0x03,
    kExtendedLinearAddress = 0x04,
    kStartLinearAddress = 0x05,
};

// The data bytes each record type holds; data records hold any number.
constexpr int kDataCounts[6] = {-1, 0, 2, 4, 2, 4};

struct HexRecord {
    std::uint8_t type = 0;
    std::uint16_t offset = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataCount = 0;
};

// What can be wrong with one record. The parse of every line returns one
// of these, and only a line that is wrong has its message made.
enum class HexProblem {
    None,
    NotARecord,
    NotAHexDigit,
    TooShort,
    ShorterThanCount,
    AfterChecksum,
    Checksum,
    UnknownType,
    BadLength,
};

// The problem in words; "unknown record type 06", "bad length for record
// type 04": the type as two upper-case digits.
std::string ProblemText(HexProblem problem, std::uint8_t type)
{
    const std::string typeDigits{text::UpperHexDigit(type >> 4u), text::UpperHexDigit(type)};
    switch (problem) {
    case HexProblem::None: break;
    case HexProblem::NotARecord: return "not an Intel HEX record";
    case HexProblem::NotAHexDigit: return "not a hexadecimal digit";
    case HexProblem::TooShort: return "record too short";
    case HexProblem::ShorterThanCount: return "record shorter than its count";
    case HexProblem::AfterChecksum: return "characters after the checksum";
    case HexProblem::Checksum: return "checksum error";
    case HexProblem::UnknownType: return "unknown record type " + typeDigits;
    case HexProblem::BadLength: return "bad length for record type " + typeDigits;
    }
    return "";
}

// Parses a line without its trailing blanks into `record`, whose data then
// lies in `bytes` (and whose type is set for the type problems).
HexProblem ParseHexRecord(std::string_view line, std::array<std::uint8_t, 260>& bytes, HexRecord& record)
{
    if (line.empty() || line[0] != ':')
        return HexProblem::NotARecord;
    // The count, offset, type and checksum take five pairs at least.
    const std::string_view digits = line.substr(1);
    constexpr std::size_t kShortestChars = 10;
    if (digits.size() < kShortestChars)
        return HexDigitsEnd(digits) < digits.size() ? HexProblem::NotAHexDigit : HexProblem::TooShort;
    unsigned sum = 0;
    std::uint8_t count = 0;
    if (!DecodeHexPairs(digits.data(), 1, &count, sum))
        return HexProblem::NotAHexDigit;
    const std::size_t recordChars = kShortestChars + 2 * std::size_t{count};
    if (digits.size() < recordChars)
        return HexDigitsEnd(digits) < digits.size() ? HexProblem::NotAHexDigit : HexProblem::ShorterThanCount;
    if (!DecodeHexPairs(digits.data() + 2, std::size_t{count} + 4, bytes.data(), sum))
        return HexProblem::NotAHexDigit;
    if (digits.size() > recordChars)
        return HexProblem::AfterChecksum;
    if ((sum & 0xFF) != 0)
        return HexProblem::Checksum;
    record.offset = static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
    record.type = bytes[2];
    record.data = bytes.data() + 3;
    record.dataCount = count;
    if (record.type > kStartLinearAddress)
        return HexProblem::UnknownType;
    const int expected = kDataCounts[record.type];
    if (expected >= 0 && record.dataCount != static_cast<std::size_t>(expected))
        return HexProblem::BadLength;
    return HexProblem::None;
}

// The 16-bit value of an address record (02, 04), high byte first.
std::uint64_t AddressValue(const HexRecord& record) { return std::uint64_t{record.data[0]} << 8 | record.data[1]; }

// The address base of the records that follow, as the last address record
// set it. In a segment the offsets of a record's bytes wrap at 64 KiB.
struct AddressBase {
    std::uint64_t base = 0;
    bool bSegment = false;
};

// Hands a data record's bytes to the sink: in a segment, the bytes past
// its end go to the segment's start.
bool HandOver(const HexRecord& record, const AddressBase& base, IDataSink& sink)
{
    const std::size_t untilWrap = base.bSegment ? 0x10000 - record.offset : record.dataCount;
    const std::size_t first = std::min(record.dataCount, untilWrap);
    if (!sink.Data(base.base + record.offset, record.data, first))
        return false;
    return first == record.dataCount || sink.Data(base.base, record.data + first, record.dataCount - first);
}

// What the reading knows between records.
struct HexReading {
    AddressBase base;
    bool bAnyData = false;
    bool bEnded = false; // an end-of-file record follows the last data byte
    std::uint64_t lastRecordLine = 0;
};

// A record that is no data record: the end of a file, or the address base
// of the records after it. Start address records are passed over.
void TakeControlRecord(const HexRecord& record, HexReading& reading)
{
    switch (record.type) {
    case kEndOfFile:
        reading.base = AddressBase{};
        reading.bEnded = true;
        break;
    case kExtendedSegmentAddress: reading.base = AddressBase{AddressValue(record) << 4, true}; break;
    case kExtendedLinearAddress: reading.base = AddressBase{AddressValue(record) << 16, false}; break;
    default: break;
    }
}

// After the last line: the file must have held data, and an end after it.
Status FinishHexRecords(const HexReading& reading, const TextImageOptions& options)
{
    // A file without a single data byte (an empty one, or one of address
    // and end-of-file records only) holds no image to write.
    if (!reading.bAnyData)
        return Status::Failure("no data records");
    if (!reading.bEnded && !options.bMissingEndAccepted)
        return Status::Failure(LineError(reading.lastRecordLine,
                                         "the file ends without an end-of-file record (type 01) after its data: "
                                         "it looks cut short (--allow-missing-end takes it as it is)"));
    return Status::Ok();
}

} // namespace

Status ReadIntelHexImage(IByteSource& source, IDataSink& sink, const TextImageOptions& options)
{
    TextLines lines(source);
    std::array<std::uint8_t, 260> bytes{};
    HexReading reading;
    std::string_view line;
    while (lines.Next(line)) {
        line = TrimTrailingBlanks(line);
        if (line.empty())
            continue;
        HexRecord record;
        if (const HexProblem problem = ParseHexRecord(line, bytes, record); problem != HexProblem::None)
            return Status::Failure(LineError(lines.LineNumber(), ProblemText(problem, record.type)));
        reading.lastRecordLine = lines.LineNumber();
        if (record.type != kData) {
            TakeControlRecord(record, reading);
            continue;
        }
        if (record.dataCount == 0)
            continue;
        // A segment ends below 1 MiB + 64 KiB; only an extended linear
        // address brings a record's last byte past the 32 bits the format
        // counts.
        const AddressBase& base = reading.base;
        if (!base.bSegment && record.dataCount - 1 > kLastTextAddress - (base.base + record.offset))
            return Status::Failure(LineError(lines.LineNumber(), kPastLastTextAddress));
        reading.bAnyData = true;
        reading.bEnded = false;
        if (!HandOver(record, base, sink))
            return sink.Stopped();
    }
    if (Status failure = lines.Failure(); !failure)
        return failure;
    return FinishHexRecords(reading, options);
}

} // namespace romprep
