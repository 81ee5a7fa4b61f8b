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
#include "text_lines.h"
#include "text/hex_digits.h"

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

// "unknown record type 06", "bad length for record type 04": the type as
// two upper-case digits.
std::string TypeProblem(const char* what, std::uint8_t type)
{
    std::string problem = what;
    problem += text::UpperHexDigit(type >> 4u);
    problem += text::UpperHexDigit(type);
    return problem;
}

// Parses a line without its trailing blanks into `record`, whose data then
// lies in `bytes`. Returns false with `problem` set to what is wrong.
bool ParseHexRecord(std::string_view line, std::array<std::uint8_t, 260>& bytes, HexRecord& record,
                    std::string& problem)
{
    if (line.empty() || line[0] != ':') {
        problem = "not an Intel HEX record";
        return false;
    }
    // The count, offset, type and checksum take five pairs at least.
    const std::string_view digits = line.substr(1);
    constexpr std::size_t kShortestChars = 10;
    if (digits.size() < kShortestChars) {
        problem = HexDigitsEnd(digits) < digits.size() ? "not a hexadecimal digit" : "record too short";
        return false;
    }
    unsigned sum = 0;
    std::uint8_t count = 0;
    if (!DecodeHexPairs(digits.data(), 1, &count, sum)) {
        problem = "not a hexadecimal digit";
        return false;
    }
    const std::size_t recordChars = kShortestChars + 2 * std::size_t{count};
    if (digits.size() < recordChars) {
        problem = HexDigitsEnd(digits) < digits.size() ? "not a hexadecimal digit" : "record shorter than its count";
        return false;
    }
    if (!DecodeHexPairs(digits.data() + 2, std::size_t{count} + 4, bytes.data(), sum)) {
        problem = "not a hexadecimal digit";
        return false;
    }
    if (digits.size() > recordChars) {
        problem = "characters after the checksum";
        return false;
    }
    if ((sum & 0xFF) != 0) {
        problem = "checksum error";
        return false;
    }
    record.offset = static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
    record.type = bytes[2];
    record.data = bytes.data() + 3;
    record.dataCount = count;
    if (record.type > kStartLinearAddress) {
        problem = TypeProblem("unknown record type ", record.type);
        return false;
    }
    const int expected = kDataCounts[record.type];
    if (expected >= 0 && record.dataCount != static_cast<std::size_t>(expected)) {
        problem = TypeProblem("bad length for record type ", record.type);
        return false;
    }
    return true;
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

} // namespace

bool ReadIntelHexImage(IByteSource& source, IDataSink& sink, std::string& error, const TextImageOptions& options)
{
    error.clear();
    TextLines lines(source);
    std::array<std::uint8_t, 260> bytes{};
    std::string problem;
    AddressBase base;
    bool bAnyData = false;
    bool bEnded = false; // an end-of-file record follows the last data byte
    std::uint64_t lastRecordLine = 0;
    std::string_view line;
    while (lines.Next(line, error)) {
        line = TrimTrailingBlanks(line);
        if (line.empty())
            continue;
        HexRecord record;
        if (!ParseHexRecord(line, bytes, record, problem)) {
            error = LineError(lines.LineNumber(), problem);
            return false;
        }
        lastRecordLine = lines.LineNumber();
        switch (record.type) {
        case kData:
            if (record.dataCount == 0)
                break;
            // A segment ends below 1 MiB + 64 KiB; only an extended linear
            // address brings a record's last byte past the 32 bits the
            // format counts.
            if (!base.bSegment && record.dataCount - 1 > kLastTextAddress - (base.base + record.offset)) {
                error = LineError(lines.LineNumber(), kPastLastTextAddress);
                return false;
            }
            bAnyData = true;
            bEnded = false;
            // A sink that stops the reading holds the reason; `error`
            // stays empty.
            if (!HandOver(record, base, sink))
                return false;
            break;
        case kEndOfFile:
            base = AddressBase{};
            bEnded = true;
            break;
        case kExtendedSegmentAddress:
            base = AddressBase{AddressValue(record) << 4, true};
            break;
        case kExtendedLinearAddress:
            base = AddressBase{AddressValue(record) << 16, false};
            break;
        default:
            break;
        }
    }
    if (!error.empty())
        return false;
    // A file without a single data byte (an empty one, or one of address
    // and end-of-file records only) holds no image to write.
    if (!bAnyData) {
        error = "no data records";
        return false;
    }
    if (!bEnded && !options.bMissingEndAccepted) {
        error = LineError(lastRecordLine, "the file ends without an end-of-file record (type 01) after its data: "
                                          "it looks cut short (--allow-missing-end takes it as it is)");
        return false;
    }
    return true;
}

} // namespace romprep
