#include "rom_data_writer.h"

#include "platform/file_system.h"
#include "platform/output_files.h"
#include "platform/raw_output_file.h"
#include "platform/temporary_names.h"
#include "text/hex_digits.h"

#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace romprep {

namespace {

constexpr const char* kSRecordHeader = "S0030000FC\r\n";
// The count 04 and three zero address bytes sum to 4, whose ones' complement ends in FB.
constexpr const char* kSRecordEnd = "S804000000FB\r\n";
constexpr const char* kIntelHexEnd = ":00000001FF\r\n";
// Text formatted before each write to the file.
constexpr std::size_t kChunkChars = 1u << 20;

// The two digits of every byte, high one first.
struct HexPairTable {
    char pairs[512];
    HexPairTable()
    {
        for (unsigned b = 0; b < 256; ++b) {
            pairs[2 * b] = text::UpperHexDigit(b >> 4);
            pairs[2 * b + 1] = text::UpperHexDigit(b);
        }
    }
};
const HexPairTable kHexPairs;

inline char* PutByte(char* out, unsigned byte)
{
    // The mask lets PutRecord pass a whole complemented sum, of which only the low byte is the
    // checksum.
    std::memcpy(out, &kHexPairs.pairs[2 * (byte & 0xFF)], 2);
    return out + 2;
}

#if defined(__SSE2__)
// The digits of sixteen bytes at once, and their sum added to `sum`.
char* PutSixteenBytes(char* out, const std::uint8_t* data, unsigned& sum)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
    const __m128i nibble = _mm_set1_epi8(0x0F);
    // SSE2 has no shift on single bytes. The 16-bit shift drags in bits of the neighbouring byte,
    // and the mask clears them.
    const __m128i high = _mm_and_si128(_mm_srli_epi16(bytes, 4), nibble);
    const __m128i low = _mm_and_si128(bytes, nibble);
    // A digit is the nibble plus '0', and 7 more for "A" to "F".
    auto digits = [](__m128i values) {
        // The signed compare is right here because the values are only 0 to 15. For 10 the result
        // is 48 + 10 + 7 = 65, "A".
        const __m128i letters = _mm_and_si128(_mm_cmpgt_epi8(values, _mm_set1_epi8(9)), _mm_set1_epi8(7));
        return _mm_add_epi8(_mm_add_epi8(values, _mm_set1_epi8('0')), letters);
    };
    // Interleaving puts each byte's high digit before its low one: the first eight bytes fill 16
    // characters, the other eight the next 16.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), digits(_mm_unpacklo_epi8(high, low)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), digits(_mm_unpackhi_epi8(high, low)));
    // This adds up each half of eight bytes separately, at most 8 * 255 = 2040, so the low 32 bits
    // of each half hold its whole sum.
    const __m128i sums = _mm_sad_epu8(bytes, _mm_setzero_si128());
    sum += static_cast<unsigned>(_mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    return out + 32;
}
#endif

// One record: the start ("S2" or ":"), the count, the address bytes, the
// record type byte when there is one, the data, the checksum and CR LF.
// S-record checksums are the ones' complement of the sum, Intel HEX ones the
// two's complement.
char* PutRecord(char* out, bool bSRecord, std::uint64_t address, const std::uint8_t* data, int bytes)
{
    unsigned sum;
    if (bSRecord) {
        // An S2 count also covers the three address bytes and the checksum: 16 data bytes give 20,
        // written 14.
        const unsigned count = static_cast<unsigned>(bytes) + 4;
        const unsigned high = static_cast<unsigned>(address >> 16) & 0xFF;
        const unsigned middle = static_cast<unsigned>(address >> 8) & 0xFF;
        const unsigned low = static_cast<unsigned>(address) & 0xFF;
        *out++ = 'S';
        *out++ = '2';
        out = PutByte(PutByte(PutByte(PutByte(out, count), high), middle), low);
        sum = count + high + middle + low;
    } else {
        const unsigned count = static_cast<unsigned>(bytes);
        const unsigned high = static_cast<unsigned>(address >> 8) & 0xFF;
        const unsigned low = static_cast<unsigned>(address) & 0xFF;
        *out++ = ':';
        // The closing 0 is the record type for data; being zero, it can stay out of the sum.
        out = PutByte(PutByte(PutByte(PutByte(out, count), high), low), 0);
        sum = count + high + low;
    }
    int i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= bytes; i += 16) {
        out = PutSixteenBytes(out, data + i, sum);
    }
#endif
    for (; i < bytes; ++i) {
        out = PutByte(out, data[i]);
        sum += data[i];
    }
    // One data byte 01 at address 0 sums to 5 + 1 = 6 as an S-record, giving F9, and to 1 + 1 = 2
    // in Intel HEX, giving FE.
    out = PutByte(out, bSRecord ? ~sum : 0u - sum);
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

// Formats the file piece by piece and hands each piece to `emit`.
template <typename Emit>
bool FormatPieces(const RomTarget& target, const std::uint8_t* rom, Emit emit)
{
    const bool bSRecord = target.kind == KIND_MOTOROLA_S;
    const std::uint64_t base = bSRecord ? target.first : 0;
    // Two characters of start, five bytes besides the data, and CR LF: 46 characters for 16 data
    // bytes. An Intel HEX record is one shorter, as its start is a single character.
    const std::size_t recordChars = 1 + 1 + 2 * (5 + static_cast<std::size_t>(target.recordBytes)) + 2;
    // A chunk is emitted as soon as it reaches kChunkChars, so before each record less than that
    // is used and the extra room always takes one whole record, or the end record.
    std::string chunk(kChunkChars + recordChars, '\0');
    std::size_t used = 0;
    auto text = [&](const char* line) {
        for (; *line; ++line)
            chunk[used++] = *line;
    };
    if (bSRecord)
        text(kSRecordHeader);
    // Each record reads a full recordBytes from the ROM, so recordBytes must be positive and
    // target.size a multiple of it; otherwise the last record would read past the end.
    for (std::uint64_t offset = 0; offset < target.size; offset += static_cast<std::uint64_t>(target.recordBytes)) {
        char* start = chunk.data() + used;
        used += static_cast<std::size_t>(PutRecord(start, bSRecord, base + offset, rom + offset, target.recordBytes) - start);
        if (used >= kChunkChars) {
            if (!emit(chunk.data(), used))
                return false;
            used = 0;
        }
    }
    text(bSRecord ? kSRecordEnd : kIntelHexEnd);
    return emit(chunk.data(), used);
}

} // namespace

std::string FormatRomDataFile(const RomTarget& target, const std::uint8_t* rom)
{
    std::string text;
    FormatPieces(target, rom, [&text](const char* data, std::size_t size) {
        text.append(data, size);
        return true;
    });
    return text;
}

Status WriteRomDataFile(const RomTarget& target, const std::uint8_t* rom, const std::string& path)
{
    CRawOutputFile file;
    std::vector<std::string> createdFolders;
    const bool bOpened = CreateOutputWithFolders(file, path, platform::kRomprepTemporaryBase, createdFolders) != 0;
    // An output given up leaves the earlier file as it was.
    const bool bWritten = bOpened && FormatPieces(target, rom, [&file](const char* data, std::size_t size) {
        return file.Write(data, size) != 0;
    }) && file.CommitOutput();
    if (bWritten)
        return Status::Ok();
    // A run that fails leaves no folder it made.
    file.Close();
    RemoveFolderLevels(createdFolders);
    std::string error = "cannot write " + path;
    if (file.Refusal() == platform::OutputRefusal::ReadOnly)
        error += ": the file is read-only";
    else if (file.Refusal() == platform::OutputRefusal::Folder)
        error += ": it is a folder";
    else if (!file.ErrorText().empty())
        error += ": " + file.ErrorText();
    return Status::Failure(error);
}

} // namespace romprep
