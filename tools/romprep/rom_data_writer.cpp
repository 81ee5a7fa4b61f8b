#include "rom_data_writer.h"

#include "pack/output_files.h"
#include "platform/file_system.h"
#include "platform/raw_output_file.h"

#include <array>

namespace romprep {

namespace {

constexpr const char* kSRecordHeader = "S0030000FC\r\n";
constexpr const char* kSRecordEnd = "S804000000FB\r\n";
constexpr const char* kIntelHexEnd = ":00000001FF\r\n";
// Text formatted before each write to the file.
constexpr std::size_t kChunkChars = 1u << 20;

const std::array<char, 512>& HexPairs()
{
    static const std::array<char, 512> pairs = [] {
        static const char digits[] = "0123456789ABCDEF";
        std::array<char, 512> p{};
        for (int b = 0; b < 256; ++b) {
            p[static_cast<std::size_t>(2 * b)] = digits[b >> 4];
            p[static_cast<std::size_t>(2 * b + 1)] = digits[b & 0xF];
        }
        return p;
    }();
    return pairs;
}

inline char* PutByte(char* out, unsigned byte)
{
    const char* pair = &HexPairs()[2 * (byte & 0xFF)];
    out[0] = pair[0];
    out[1] = pair[1];
    return out + 2;
}

// One record: the start ("S2" or ":"), the count, the address bytes, the
// record type byte when there is one, the data, the checksum and CR LF.
// S-record checksums are the ones' complement of the sum, Intel HEX ones the
// two's complement.
char* PutRecord(char* out, const RomTarget& target, std::uint64_t address, const std::uint8_t* data, int bytes)
{
    const bool bSRecord = target.kind == KIND_MOTOROLA_S;
    unsigned sum = 0;
    auto put = [&out, &sum](unsigned byte) {
        out = PutByte(out, byte);
        sum += byte & 0xFF;
    };
    if (bSRecord) {
        *out++ = 'S';
        *out++ = '2';
        put(static_cast<unsigned>(bytes) + 4);
        put(static_cast<unsigned>(address >> 16));
    } else {
        *out++ = ':';
        put(static_cast<unsigned>(bytes));
    }
    put(static_cast<unsigned>(address >> 8));
    put(static_cast<unsigned>(address));
    if (!bSRecord)
        put(0);
    for (int i = 0; i < bytes; ++i)
        put(data[i]);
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
    const std::size_t recordChars = 1 + 1 + 2 * (5 + static_cast<std::size_t>(target.recordBytes)) + 2;
    std::string chunk(kChunkChars + recordChars, '\0');
    std::size_t used = 0;
    auto text = [&](const char* line) {
        for (; *line; ++line)
            chunk[used++] = *line;
    };
    if (bSRecord)
        text(kSRecordHeader);
    for (std::uint64_t offset = 0; offset < target.size; offset += static_cast<std::uint64_t>(target.recordBytes)) {
        char* start = chunk.data() + used;
        used += static_cast<std::size_t>(PutRecord(start, target, base + offset, rom + offset, target.recordBytes) - start);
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

bool WriteRomDataFile(const RomTarget& target, const std::uint8_t* rom, const std::string& path, std::string& error)
{
    error = "cannot write " + path;
    if (platform::PathExists(path) && !platform::IsFolder(path) && platform::IsReadOnly(path)) {
        error += ": the file is read-only";
        return false;
    }
    CRawOutputFile file;
    std::string tempPath;
    bool bFoldersCreated = false;
    if (!CreateTemporaryFileWithFolders(file, SplitFolderPrefix(path), "RomPrep.tmp", tempPath, bFoldersCreated))
        return false;
    const bool bWritten = FormatPieces(target, rom, [&file](const char* data, std::size_t size) {
        return file.Write(data, size) != 0;
    });
    if (!bWritten) {
        DiscardTemporaryFile(file, tempPath);
        return false;
    }
    if (!CommitTemporaryFile(file, tempPath, path))
        return false;
    error.clear();
    return true;
}

} // namespace romprep
