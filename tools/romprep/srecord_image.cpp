// The S-record reader. A record is "S" (either case), the type digit and
// pairs of hexadecimal digits: the count of the pairs that follow it, the
// address (2, 3 or 4 bytes by type), the data and the checksum, the ones'
// complement of the low byte of the sum of the count, address and data.
// Data records (S1, S2, S3) are handed over at their address; header (S0),
// count (S5, S6) and termination records (S7, S8, S9) are checked and
// passed over. Records after a termination record are read too, so that
// two files joined into one give both images.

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

} // namespace

bool ReadSRecordImage(IByteSource& source, IDataSink& sink, std::string& error)
{
    error.clear();
    TextLines lines(source);
    std::array<std::uint8_t, 256> bytes{};
    bool bAnyData = false;
    std::string_view line;
    while (lines.Next(line, error)) {
        line = TrimTrailingBlanks(line);
        if (line.empty())
            continue;
        SRecord record;
        if (const char* problem = ParseSRecord(line, bytes, record)) {
            error = LineError(lines.LineNumber(), problem);
            return false;
        }
        if (!IsDataRecord(record.type) || record.dataCount == 0)
            continue;
        // Only an S3 record reaches that far: its address is 32 bits wide.
        if (record.dataCount - 1 > kLastTextAddress - record.address) {
            error = LineError(lines.LineNumber(), kPastLastTextAddress);
            return false;
        }
        bAnyData = true;
        // A sink that stops the reading holds the reason; `error` stays empty.
        if (!sink.Data(record.address, record.data, record.dataCount))
            return false;
    }
    if (!error.empty())
        return false;
    // A file without a single data byte (an empty one, or one of header and
    // termination records only) holds no image to write.
    if (!bAnyData) {
        error = "no data records";
        return false;
    }
    return true;
}

} // namespace romprep
