// The ELF reader: the bytes the file holds for every loadable segment, at
// the segment's load address. Only the program headers count; sections are
// not looked at, except section header 0 when it holds the count of program
// headers. Every value taken from the file is checked before it is used,
// and the program headers are read one at a time, so memory and time grow
// with what the file holds, never with what a header claims.

#include "image_reader.h"

#include "elf_format.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace romprep {

namespace {

// The most bytes of a segment read and handed to the sink at once.
constexpr std::size_t kChunkSize = 64 * 1024;
constexpr std::uint64_t kLastOffset = std::numeric_limits<std::uint64_t>::max();

constexpr const char* kReadError = "read error";
constexpr const char* kTruncatedHeader = "truncated ELF header";
constexpr const char* kTableOutside = "program header table outside the file";

enum class ReadResult { Complete, Short, Failed };

bool Fail(std::string& error, std::string text)
{
    error = std::move(text);
    return false;
}

// Reads `count` bytes at `offset`: Short when the file ends before them
// (or they would end beyond the largest offset), Failed on a read error.
ReadResult ReadExactly(IByteSource& source, std::uint64_t offset, std::uint8_t* buffer, std::size_t count)
{
    if (count == 0)
        return ReadResult::Complete;
    if (count - 1 > kLastOffset - offset)
        return ReadResult::Short;
    if (source.ReadAt(offset, buffer, count) == count)
        return ReadResult::Complete;
    return source.Failed() ? ReadResult::Failed : ReadResult::Short;
}

// Whether the file holds all `size` bytes at `offset`, told by reading the
// last of them.
ReadResult RangeInFile(IByteSource& source, std::uint64_t offset, std::uint64_t size)
{
    if (size == 0)
        return ReadResult::Complete;
    if (size - 1 > kLastOffset - offset)
        return ReadResult::Short;
    std::uint8_t last = 0;
    return ReadExactly(source, offset + size - 1, &last, 1);
}

// True when the read was complete; otherwise sets `error` to `outside` for
// a file that ends too early, to the read error for a failed read.
bool Check(ReadResult result, const std::string& outside, std::string& error)
{
    switch (result) {
    case ReadResult::Complete: return true;
    case ReadResult::Short: return Fail(error, outside);
    case ReadResult::Failed: return Fail(error, kReadError);
    }
    return Fail(error, kReadError);
}

// What the file header says about the program header table.
struct ElfFile {
    IByteSource& source;
    const elf::ClassLayout* layout = nullptr;
    bool bBigEndian = false;
    std::uint64_t tableOffset = 0;
    std::uint64_t entrySize = 0;
    std::uint64_t count = 0;
};

// One program header, as far as the reader needs it.
struct Segment {
    std::uint64_t type = 0;
    std::uint64_t offset = 0;
    std::uint64_t address = 0;
    std::uint64_t size = 0;
};

bool HoldsData(const Segment& segment)
{
    return segment.type == elf::kLoadSegment && segment.size > 0;
}

std::string SegmentOutside(std::uint64_t index)
{
    return "segment " + std::to_string(index) + " outside the file";
}

// e_phnum is PN_XNUM: the count of program headers is sh_info of section
// header 0.
bool ReadExtendedCount(ElfFile& file, const std::uint8_t* header, std::string& error)
{
    const elf::ClassLayout& layout = *file.layout;
    const std::uint64_t sectionOffset = elf::FieldValue(header, layout.shoff, file.bBigEndian);
    if (sectionOffset == 0)
        return Fail(error, "extended program header count without section headers");
    const std::uint64_t sectionEntrySize = elf::FieldValue(header, layout.shentsize, file.bBigEndian);
    if (sectionEntrySize < layout.sectionHeaderSize)
        return Fail(error, "section header entry size " + std::to_string(sectionEntrySize) + " too small");
    std::uint8_t section[elf::kLargestHeader] = {};
    if (!Check(ReadExactly(file.source, sectionOffset, section, layout.sectionHeaderSize),
               "section header 0 outside the file", error))
        return false;
    file.count = elf::FieldValue(section, layout.shInfo, file.bBigEndian);
    return true;
}

// Reads and checks the file header, and checks that the file holds the
// whole program header table.
bool ReadFileHeader(ElfFile& file, std::string& error)
{
    std::uint8_t header[elf::kLargestHeader] = {};
    const std::size_t got = file.source.ReadAt(0, header, sizeof header);
    if (got < sizeof header && file.source.Failed())
        return Fail(error, kReadError);
    if (got < sizeof elf::kMagic || !std::equal(std::begin(elf::kMagic), std::end(elf::kMagic), header))
        return Fail(error, "not an ELF file");
    if (got <= elf::kClassIndex)
        return Fail(error, kTruncatedHeader);
    const unsigned elfClass = header[elf::kClassIndex];
    if (elfClass != elf::kClass32 && elfClass != elf::kClass64)
        return Fail(error, "unknown ELF class " + std::to_string(elfClass));
    if (got <= elf::kDataIndex)
        return Fail(error, kTruncatedHeader);
    const unsigned byteOrder = header[elf::kDataIndex];
    if (byteOrder != elf::kLittleEndian && byteOrder != elf::kBigEndian)
        return Fail(error, "unknown ELF byte order " + std::to_string(byteOrder));
    file.layout = elfClass == elf::kClass32 ? &elf::kLayout32 : &elf::kLayout64;
    file.bBigEndian = byteOrder == elf::kBigEndian;
    const elf::ClassLayout& layout = *file.layout;
    if (got < layout.fileHeaderSize)
        return Fail(error, kTruncatedHeader);

    file.tableOffset = elf::FieldValue(header, layout.phoff, file.bBigEndian);
    file.entrySize = elf::FieldValue(header, layout.phentsize, file.bBigEndian);
    file.count = elf::FieldValue(header, layout.phnum, file.bBigEndian);
    if (file.count == elf::kExtendedCount && !ReadExtendedCount(file, header, error))
        return false;
    if (file.count == 0)
        return true;
    if (file.entrySize < layout.programHeaderSize)
        return Fail(error, "program header entry size " + std::to_string(file.entrySize) + " too small");
    // At most 2^32 - 1 entries of at most 65535 bytes: the product fits.
    return Check(RangeInFile(file.source, file.tableOffset, file.count * file.entrySize), kTableOutside, error);
}

// Reads program header `index`; a loadable one with data must lie inside
// the file and inside the address space of its class (32 or 64 bits).
bool ReadSegment(ElfFile& file, std::uint64_t index, Segment& segment, std::string& error)
{
    const elf::ClassLayout& layout = *file.layout;
    std::uint8_t header[elf::kLargestHeader] = {};
    if (!Check(ReadExactly(file.source, file.tableOffset + index * file.entrySize, header, layout.programHeaderSize),
               kTableOutside, error))
        return false;
    segment.type = elf::FieldValue(header, layout.type, file.bBigEndian);
    segment.offset = elf::FieldValue(header, layout.offset, file.bBigEndian);
    segment.address = elf::FieldValue(header, layout.paddr, file.bBigEndian);
    segment.size = elf::FieldValue(header, layout.filesz, file.bBigEndian);
    if (!HoldsData(segment))
        return true;
    if (!Check(RangeInFile(file.source, segment.offset, segment.size), SegmentOutside(index), error))
        return false;
    // The last byte must have an address of the class: a 32-bit file holds
    // none past 0xFFFFFFFF (its fields are 32 bits wide, their sum is not).
    const bool b32 = file.layout == &elf::kLayout32;
    const std::uint64_t lastAddress = b32 ? 0xFFFF'FFFFu : kLastOffset;
    if (segment.size - 1 > lastAddress - segment.address)
        return Fail(error, "segment " + std::to_string(index) + " addresses overflow " + (b32 ? "32" : "64") + " bits");
    return true;
}

// Hands the segment's bytes to the sink, one chunk at a time.
bool CopySegment(ElfFile& file, std::uint64_t index, const Segment& segment, IDataSink& sink,
                 std::vector<std::uint8_t>& buffer, std::string& error)
{
    for (std::uint64_t done = 0; done < segment.size;) {
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(kChunkSize, segment.size - done));
        if (buffer.size() < count)
            buffer.resize(count);
        if (!Check(ReadExactly(file.source, segment.offset + done, buffer.data(), count), SegmentOutside(index), error))
            return false;
        if (!sink.Data(segment.address + done, buffer.data(), count)) {
            error.clear();
            return false;
        }
        done += count;
    }
    return true;
}

} // namespace

bool ReadElfImage(IByteSource& source, IDataSink& sink, std::string& error)
{
    ElfFile file{source};
    if (!ReadFileHeader(file, error))
        return false;

    // A first pass checks every program header, so that a file with a bad
    // one hands nothing over.
    Segment segment;
    std::uint64_t dataSegments = 0;
    for (std::uint64_t index = 0; index < file.count; ++index) {
        if (!ReadSegment(file, index, segment, error))
            return false;
        if (HoldsData(segment))
            ++dataSegments;
    }
    if (dataSegments == 0)
        return Fail(error, "no loadable segment holds data");

    std::vector<std::uint8_t> buffer;
    for (std::uint64_t index = 0; index < file.count; ++index) {
        if (!ReadSegment(file, index, segment, error))
            return false;
        if (HoldsData(segment) && !CopySegment(file, index, segment, sink, buffer, error))
            return false;
    }
    return true;
}

} // namespace romprep
