#pragma once
// What the reader tests share: a sink that records every byte handed to it,
// the reading of one image from bytes in memory, a byte source that counts
// its reads and fails on request, and a builder of small ELF files. For the
// text formats: a source that hands over a few bytes at a time, writers of
// S-records and Intel HEX records, random bytes, and the running of the
// real tools (objcopy, srec_cat) in a temporary folder.

#include "image_reader.h"
#include "support/program_on_path.h"
#include "support/checker_harness.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace romprep_test {

// One piece as a reader handed it over.
struct Piece {
    std::uint64_t address = 0;
    std::vector<std::uint8_t> bytes;
};

class RecordingSink : public romprep::IDataSink {
public:
    bool Data(std::uint64_t address, const std::uint8_t* bytes, std::size_t count) override
    {
        m_pieces.push_back(Piece{address, std::vector<std::uint8_t>(bytes, bytes + count)});
        for (std::size_t i = 0; i < count; ++i)
            m_image[address + i] = bytes[i];
        return m_nStopAfter < 0 || static_cast<long>(m_pieces.size()) < m_nStopAfter;
    }
    Status Stopped() const override { return Status::Failure(kStopped); }
    // Its reason for a stop.
    static constexpr const char* kStopped = "stopped by the test";

    // The bytes by address, the later of two at one address.
    const std::map<std::uint64_t, std::uint8_t>& Image() const { return m_image; }
    const std::vector<Piece>& Pieces() const { return m_pieces; }
    // Makes Data return false on the n-th piece.
    void StopAfter(long n) { m_nStopAfter = n; }

private:
    std::vector<Piece> m_pieces;
    std::map<std::uint64_t, std::uint8_t> m_image;
    long m_nStopAfter = -1;
};

// A result as these tests look at it: true for success, and its message
// (empty for success) in `error`.
inline bool Took(const Status& result, std::string& error)
{
    error = result.Message();
    return result.IsOk();
}

// The outcome of reading one image from bytes.
struct ReadOutcome {
    bool ok = false;
    std::string error;
    RecordingSink sink;
};

using ReaderFunction = Status (*)(romprep::IByteSource&, romprep::IDataSink&);

inline ReadOutcome ReadFromBytes(ReaderFunction reader, std::string_view bytes)
{
    ReadOutcome outcome;
    romprep::MemoryByteSource source(bytes);
    outcome.ok = Took(reader(source, outcome.sink), outcome.error);
    return outcome;
}

// A byte source over bytes in memory that keeps account of the reads: how
// many there were and the largest count asked for. After FailFrom(offset),
// a read that reaches that offset copies only the bytes before it and
// fails, as a read error of the disk would.
class CountingByteSource : public romprep::IByteSource {
public:
    explicit CountingByteSource(std::string_view bytes) : m_bytes(bytes) {}

    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override
    {
        ++m_nReads;
        m_nLargestRead = std::max(m_nLargestRead, count);
        std::size_t allowed = count;
        if (count > 0 && (offset >= m_failFrom || count - 1 >= m_failFrom - offset)) {
            m_bFailed = true;
            allowed = offset < m_failFrom ? static_cast<std::size_t>(m_failFrom - offset) : 0;
        }
        return m_bytes.ReadAt(offset, buffer, allowed);
    }
    bool Failed() const override { return m_bFailed; }

    void FailFrom(std::uint64_t offset) { m_failFrom = offset; }
    std::size_t Reads() const { return m_nReads; }
    std::size_t LargestRead() const { return m_nLargestRead; }

private:
    romprep::MemoryByteSource m_bytes;
    std::uint64_t m_failFrom = UINT64_MAX;
    bool m_bFailed = false;
    std::size_t m_nReads = 0;
    std::size_t m_nLargestRead = 0;
};

// One segment of an ElfBuilder's file.
struct ElfSegment {
    std::uint32_t type = 1; // PT_LOAD
    std::uint64_t vaddr = 0;
    std::uint64_t paddr = 0;
    std::vector<std::uint8_t> bytes; // what the file holds of it
    std::uint64_t memsz = 0;         // less than bytes.size(): that size
};

// The fields of a built ELF file that tests change.
enum class ElfField { Class, Data, Phoff, Shoff, Phentsize, Phnum, Shentsize, Shnum, SectionInfo };
enum class SegmentField { Type, Offset, Vaddr, Paddr, Filesz, Memsz };

// A small ELF executable of either class and byte order, written field by
// field in the order of the ELF structures: the file header, the program
// header table right after it, the bytes of every segment in turn and, with
// ExtendedCount, a section header table of one entry at the end. Build
// notes where every field went, so that Set can change it in a built file.
class ElfBuilder {
public:
    ElfBuilder(int bits, bool bBigEndian) : m_b64(bits == 64), m_bBigEndian(bBigEndian) {}

    ElfBuilder& Add(ElfSegment segment)
    {
        m_segments.push_back(std::move(segment));
        return *this;
    }
    // Program header entries `extra` bytes longer than the class's.
    ElfBuilder& PadEntries(std::size_t extra)
    {
        m_nEntryPadding = extra;
        return *this;
    }
    // e_phnum = PN_XNUM (0xFFFF), the count in sh_info of section header 0.
    ElfBuilder& ExtendedCount()
    {
        m_bExtendedCount = true;
        return *this;
    }

    std::string Build()
    {
        const std::size_t headerSize = FileHeaderSize();
        const std::size_t entrySize = (m_b64 ? 56 : 32) + m_nEntryPadding;
        const std::size_t sectionEntrySize = m_b64 ? 64 : 40;
        std::size_t dataSize = 0;
        for (const ElfSegment& segment : m_segments)
            dataSize += segment.bytes.size();
        const std::size_t tableEnd = headerSize + entrySize * m_segments.size();
        const std::size_t sectionTable = m_bExtendedCount ? tableEnd + dataSize : 0;

        std::string out;
        out += "\x7F" "ELF";
        Append(out, 1, m_b64 ? 2 : 1, ElfField::Class);
        Append(out, 1, m_bBigEndian ? 2 : 1, ElfField::Data);
        Append(out, 1, 1);          // EI_VERSION
        out.append(9, '\0');        // EI_OSABI, EI_ABIVERSION, padding
        Append(out, 2, 2);          // e_type: ET_EXEC
        Append(out, 2, 0);          // e_machine
        Append(out, 4, 1);          // e_version
        Append(out, Word(), 0);     // e_entry
        Append(out, Word(), headerSize, ElfField::Phoff);
        Append(out, Word(), sectionTable, ElfField::Shoff);
        Append(out, 4, 0);          // e_flags
        Append(out, 2, headerSize); // e_ehsize
        Append(out, 2, entrySize, ElfField::Phentsize);
        Append(out, 2, m_bExtendedCount ? 0xFFFF : m_segments.size(), ElfField::Phnum);
        Append(out, 2, m_bExtendedCount ? sectionEntrySize : 0, ElfField::Shentsize);
        Append(out, 2, 0, ElfField::Shnum);
        Append(out, 2, 0);          // e_shstrndx

        m_nTableEnd = tableEnd;
        m_segmentPlaces.assign(m_segments.size(), {});
        m_dataOffsets.clear();
        std::size_t dataOffset = tableEnd;
        for (std::size_t i = 0; i < m_segments.size(); ++i) {
            const ElfSegment& segment = m_segments[i];
            m_dataOffsets.push_back(dataOffset);
            const std::uint64_t memsz = std::max<std::uint64_t>(segment.memsz, segment.bytes.size());
            std::map<SegmentField, Place>& places = m_segmentPlaces[i];
            Append(out, 4, segment.type, &places[SegmentField::Type]);
            if (m_b64)
                Append(out, 4, 4); // p_flags
            Append(out, Word(), dataOffset, &places[SegmentField::Offset]);
            Append(out, Word(), segment.vaddr, &places[SegmentField::Vaddr]);
            Append(out, Word(), segment.paddr, &places[SegmentField::Paddr]);
            Append(out, Word(), segment.bytes.size(), &places[SegmentField::Filesz]);
            Append(out, Word(), memsz, &places[SegmentField::Memsz]);
            if (!m_b64)
                Append(out, 4, 4); // p_flags
            Append(out, Word(), 1); // p_align
            out.append(m_nEntryPadding, '\xEE');
            dataOffset += segment.bytes.size();
        }
        for (const ElfSegment& segment : m_segments)
            out.append(segment.bytes.begin(), segment.bytes.end());

        if (m_bExtendedCount) {
            Append(out, 4, 0);           // sh_name
            Append(out, 4, 0);           // sh_type: SHT_NULL
            Append(out, Word(), 0);      // sh_flags
            Append(out, Word(), 0);      // sh_addr
            Append(out, Word(), 0);      // sh_offset
            Append(out, Word(), 1);      // sh_size: the count of sections
            Append(out, 4, 0);           // sh_link
            Append(out, 4, m_segments.size(), ElfField::SectionInfo);
            Append(out, Word(), 0);      // sh_addralign
            Append(out, Word(), 0);      // sh_entsize
        }
        return out;
    }

    // Changes a field of the file Build made, in its byte order.
    void Set(std::string& file, ElfField field, std::uint64_t value) const { Put(file, m_places.at(field), value); }
    void Set(std::string& file, std::size_t segment, SegmentField field, std::uint64_t value) const
    {
        Put(file, m_segmentPlaces.at(segment).at(field), value);
    }
    // Where things are in the file Build made.
    std::size_t FileHeaderSize() const { return m_b64 ? 64 : 52; }
    std::size_t TableEnd() const { return m_nTableEnd; }
    std::size_t DataOffset(std::size_t segment) const { return m_dataOffsets.at(segment); }

private:
    struct Place {
        std::size_t offset = 0;
        std::size_t width = 0;
    };

    std::size_t Word() const { return m_b64 ? 8 : 4; }

    void Append(std::string& out, std::size_t width, std::uint64_t value, Place* place = nullptr) const
    {
        if (place)
            *place = Place{out.size(), width};
        out.append(width, '\0');
        Put(out, Place{out.size() - width, width}, value);
    }
    void Append(std::string& out, std::size_t width, std::uint64_t value, ElfField field)
    {
        Append(out, width, value, &m_places[field]);
    }

    void Put(std::string& file, Place place, std::uint64_t value) const
    {
        for (std::size_t i = 0; i < place.width; ++i) {
            const std::size_t at = m_bBigEndian ? place.offset + place.width - 1 - i : place.offset + i;
            file[at] = static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    }

    bool m_b64;
    bool m_bBigEndian;
    std::size_t m_nEntryPadding = 0;
    bool m_bExtendedCount = false;
    std::vector<ElfSegment> m_segments;
    std::map<ElfField, Place> m_places;
    std::vector<std::map<SegmentField, Place>> m_segmentPlaces;
    std::vector<std::size_t> m_dataOffsets;
    std::size_t m_nTableEnd = 0;
};

inline bool operator==(const Piece& a, const Piece& b) { return a.address == b.address && a.bytes == b.bytes; }

inline void PrintTo(const Piece& piece, std::ostream* out)
{
    *out << "{0x" << std::hex << piece.address << std::dec << ", " << piece.bytes.size() << " bytes:";
    for (std::size_t i = 0; i < piece.bytes.size() && i < 8; ++i)
        *out << ' ' << std::hex << unsigned{piece.bytes[i]} << std::dec;
    *out << (piece.bytes.size() > 8 ? " ...}" : "}");
}

inline ReadOutcome ReadFromSource(ReaderFunction reader, romprep::IByteSource& source)
{
    ReadOutcome outcome;
    outcome.ok = Took(reader(source, outcome.sink), outcome.error);
    return outcome;
}

// Another source's bytes handed over at most `chunk` at a time, however
// many a read asks for, so that lines cross the ends of what one read gives.
class ChunkedByteSource : public romprep::IByteSource {
public:
    ChunkedByteSource(romprep::IByteSource& source, std::size_t chunk) : m_source(source), m_nChunk(chunk) {}
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override
    {
        return m_source.ReadAt(offset, buffer, std::min(count, m_nChunk));
    }
    bool Failed() const override { return m_source.Failed(); }

private:
    romprep::IByteSource& m_source;
    std::size_t m_nChunk;
};

using Bytes = std::vector<std::uint8_t>;

// Two upper-case hexadecimal digits.
inline std::string HexByte(unsigned byte)
{
    constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[(byte >> 4) & 0x0F], kDigits[byte & 0x0F]};
}

// An S-record of the type (0 to 9) with the address and data, its count and
// checksum worked out here, without a line end.
inline std::string MakeSRecord(int type, std::uint64_t address, const Bytes& data)
{
    constexpr int kAddressBytes[10] = {2, 2, 3, 4, 2, 2, 3, 4, 3, 2};
    const int width = kAddressBytes[type];
    const unsigned count = static_cast<unsigned>(width + data.size() + 1);
    std::string line = "S" + std::to_string(type) + HexByte(count);
    unsigned sum = count;
    for (int i = width - 1; i >= 0; --i) {
        const unsigned byte = static_cast<unsigned>(address >> (8 * i)) & 0xFF;
        line += HexByte(byte);
        sum += byte;
    }
    for (std::uint8_t byte : data) {
        line += HexByte(byte);
        sum += byte;
    }
    return line + HexByte(~sum & 0xFF);
}

// An Intel HEX record of the type with the offset and data, its count and
// checksum worked out here, without a line end.
inline std::string MakeHexRecord(unsigned type, unsigned offset, const Bytes& data)
{
    const unsigned count = static_cast<unsigned>(data.size());
    std::string line = ":" + HexByte(count) + HexByte(offset >> 8) + HexByte(offset) + HexByte(type);
    unsigned sum = count + (offset >> 8) + (offset & 0xFF) + type;
    for (std::uint8_t byte : data) {
        line += HexByte(byte);
        sum += byte;
    }
    return line + HexByte((0x100 - (sum & 0xFF)) & 0xFF);
}

// The lines, each followed by `end`.
inline std::string JoinLines(const std::vector<std::string>& lines, const std::string& end = "\n")
{
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

inline std::string LowerCase(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The same pseudo-random bytes for the same seed on every host.
inline Bytes RandomBytes(std::size_t count, std::uint32_t seed)
{
    Bytes bytes(count);
    std::uint32_t x = seed;
    for (std::uint8_t& byte : bytes) {
        x = x * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(x >> 16);
    }
    return bytes;
}

// count bytes from `from` on.
inline Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t count)
{
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                 bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// The image the sink ends with when it receives `bytes` from `address` on.
inline std::map<std::uint64_t, std::uint8_t> ImageAt(std::uint64_t address, const Bytes& bytes)
{
    std::map<std::uint64_t, std::uint8_t> image;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        image[address + i] = bytes[i];
    return image;
}

// The bytes handed over in all, counting twice a byte given twice.
inline std::size_t BytesHandedOver(const RecordingSink& sink)
{
    std::size_t count = 0;
    for (const Piece& piece : sink.Pieces())
        count += piece.bytes.size();
    return count;
}

using test_support::FindHostTool;

// Runs a program (its path first) with the arguments, with no input and
// both output streams going to `output`. Returns the exit code, or -1 when
// it did not end normally.
inline int RunTool(const std::vector<std::string>& args, std::string& output)
{
    test_support::TempFolder capture;
    const std::string outPath = capture.File("output");
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int outFd = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int inFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (outFd < 0 || inFd < 0) {
        output = "cannot open the capture file";
        return -1;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(inFd, 0);
        ::dup2(outFd, 1);
        ::dup2(outFd, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(outFd);
    ::close(inFd);
    int status = 0;
    int exitCode = -1;
    if (pid > 0) {
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status))
            exitCode = WEXITSTATUS(status);
    }
    output = test_support::ReadFileBytes(outPath);
    return exitCode;
}

} // namespace romprep_test
