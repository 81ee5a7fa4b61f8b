/*
 * Reads ELF headers and ranges of the file through an IByteSource and turns failed reads into
 * Status messages. ReadFileHeader has to run first: it fills in the ElfFile's class, byte order,
 * layout and table places, which ReadSegment and ReadSection then depend on. Those two take an
 * index without checking it, so the caller keeps it below the matching count. Range checks
 * subtract before they add, because an unsigned 64-bit sum would wrap round to a small offset that
 * looks valid.
 */
#include "elf_file.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

namespace romprep::elf {

namespace {

// The most bytes read and handed to the sink at once.
constexpr std::size_t kChunkSize = 64 * 1024;
constexpr std::uint64_t kLastOffset = std::numeric_limits<std::uint64_t>::max();

constexpr const char* kReadError = "read error";
constexpr const char* kTruncatedHeader = "truncated ELF header";

// Section header 0, where the counts and the index that do not fit the
// file header's fields are kept.
Status ReadSectionZero(ElfFile& file, std::uint8_t* section)
{
    // Reads the layout's header size, not the entry size of the file, so the result fits a buffer
    // of kLargestHeader bytes. The caller must have set sectionTable already.
    return Check(ReadExactly(file.source, file.sectionTable, section, file.layout->sectionHeaderSize),
                 CutShort("section header 0"));
}

// The identification at the start of the file header: the magic number,
// the class and the byte order, which say how to read the rest.
Status ReadIdentification(ElfFile& file, const std::uint8_t* header, std::size_t got)
{
    // Each length test stands before the byte it guards, because a short file leaves the rest of
    // the header buffer zero. A 5-byte file passes the class test and is then reported as
    // truncated at the byte order.
    if (got < sizeof kMagic || !std::equal(std::begin(kMagic), std::end(kMagic), header))
        return Status::Failure("not an ELF file");
    if (got <= kClassIndex)
        return Status::Failure(kTruncatedHeader);
    const unsigned elfClass = header[kClassIndex];
    if (elfClass != kClass32 && elfClass != kClass64)
        return Status::Failure("unknown ELF class " + std::to_string(elfClass));
    if (got <= kDataIndex)
        return Status::Failure(kTruncatedHeader);
    const unsigned byteOrder = header[kDataIndex];
    if (byteOrder != kLittleEndian && byteOrder != kBigEndian)
        return Status::Failure("unknown ELF byte order " + std::to_string(byteOrder));
    file.b32 = elfClass == kClass32;
    file.layout = file.b32 ? &kLayout32 : &kLayout64;
    file.bBigEndian = byteOrder == kBigEndian;
    // The limit depends on the class: a 32-bit file of 60 bytes passes, though the read asked for
    // 64, while a 64-bit one fails.
    if (got < file.layout->fileHeaderSize)
        return Status::Failure(kTruncatedHeader);
    return Status::Ok();
}

// The place and count of both header tables, taken from section header 0
// where they do not fit the file header's fields.
Status ReadTablePlaces(ElfFile& file, const std::uint8_t* header)
{
    const ClassLayout& layout = *file.layout;
    auto field = [&](Field f) { return FieldValue(header, f, file.bBigEndian); };
    file.programTable = field(layout.phoff);
    file.programEntrySize = field(layout.phentsize);
    file.programCount = field(layout.phnum);
    // Kept in a flag because programCount is overwritten below, once the real count is known.
    const bool bExtendedPrograms = file.programCount == kExtendedCount;
    const std::uint64_t sectionTable = field(layout.shoff);
    if (bExtendedPrograms && sectionTable == 0)
        return Status::Failure("extended program header count without section headers");
    // The section fields keep their zeros, so sectionCount 0 sends ReadElfImage to the segments.
    if (sectionTable == 0)
        return Status::Ok();
    const std::uint64_t entrySize = field(layout.shentsize);
    // Larger entries are accepted, since the index steps by the entry size and only the known part
    // is read. This test also keeps the entry size above zero for the division in
    // CheckTablesInFile.
    if (entrySize < layout.sectionHeaderSize)
        return Status::Failure("section header entry size " + std::to_string(entrySize) + " too small");
    file.sectionTable = sectionTable;
    file.sectionEntrySize = entrySize;
    file.sectionCount = field(layout.shnum);
    file.nameSection = field(layout.shstrndx);
    // Section header 0 is read only when at least one of the three values has to come from it.
    if (!bExtendedPrograms && file.sectionCount != 0 && file.nameSection != kIndexInSection0)
        return Status::Ok();
    std::uint8_t section[kLargestHeader] = {};
    if (Status read = ReadSectionZero(file, section); !read)
        return read;
    // sh_info is 4 bytes wide in both classes, which gives the bound of 2^32 - 1 entries that
    // CheckTablesInFile relies on.
    if (bExtendedPrograms)
        file.programCount = FieldValue(section, layout.shInfo, file.bBigEndian);
    // In a 64-bit file this field is 8 bytes wide, so the count can be any 64-bit value. If it is
    // 0 too, the file counts as having no sections.
    if (file.sectionCount == 0)
        file.sectionCount = FieldValue(section, layout.shSize, file.bBigEndian);
    if (file.nameSection == kIndexInSection0)
        file.nameSection = FieldValue(section, layout.shLink, file.bBigEndian);
    return Status::Ok();
}

// Whether the file holds both header tables whole.
Status CheckTablesInFile(ElfFile& file)
{
    if (file.programCount != 0) {
        if (file.programEntrySize < file.layout->programHeaderSize)
            return Status::Failure("program header entry size " + std::to_string(file.programEntrySize) + " too small");
        // At most 2^32 - 1 entries of at most 65535 bytes: the product fits.
        if (Status inFile =
                Check(RangeInFile(file.source, file.programTable, file.programCount * file.programEntrySize),
                      CutShort("program header table"));
            !inFile)
            return inFile;
    }
    // Section header 0 alone describes no section.
    if (file.sectionCount > 1) {
        const std::string outside = CutShort("section header table");
        // With 64-byte entries the largest count allowed is 2^58 - 1. A count of 2^58 would make
        // the product wrap to 0, which RangeInFile takes for an empty range and reports as
        // complete.
        if (file.sectionCount > kLastOffset / file.sectionEntrySize)
            return Status::Failure(outside);
        return Check(RangeInFile(file.source, file.sectionTable, file.sectionCount * file.sectionEntrySize), outside);
    }
    return Status::Ok();
}

} // namespace

ReadResult ReadExactly(IByteSource& source, std::uint64_t offset, std::uint8_t* buffer, std::size_t count)
{
    if (count == 0)
        return ReadResult::Complete;
    // Compares the last byte, not the end: one byte at the largest offset is allowed, two are
    // Short. The count - 1 cannot wrap, as 0 has returned above.
    if (count - 1 > kLastOffset - offset)
        return ReadResult::Short;
    if (source.ReadAt(offset, buffer, count) == count)
        return ReadResult::Complete;
    // A short count alone does not tell the end of the file from a read error, so the source is
    // asked.
    return source.Failed() ? ReadResult::Failed : ReadResult::Short;
}

ReadResult RangeInFile(IByteSource& source, std::uint64_t offset, std::uint64_t size)
{
    if (size == 0)
        return ReadResult::Complete;
    if (size - 1 > kLastOffset - offset)
        return ReadResult::Short;
    std::uint8_t last = 0;
    // For offset 100 and size 20 this reads byte 119 alone, so the cost does not grow with the
    // size claimed.
    return ReadExactly(source, offset + size - 1, &last, 1);
}

Status Check(ReadResult result, const std::string& outside)
{
    switch (result) {
    case ReadResult::Complete: return Status::Ok();
    case ReadResult::Short: return Status::Failure(outside);
    case ReadResult::Failed: break;
    }
    return Status::Failure(kReadError);
}

std::string CutShort(const std::string& what) { return what + " outside the file: the file looks cut short"; }

Status ReadFileHeader(ElfFile& file)
{
    std::uint8_t header[kLargestHeader] = {};
    const std::size_t got = file.source.ReadAt(0, header, sizeof header);
    // ReadExactly would not do here, since a whole 32-bit file may be shorter than the buffer. A
    // read error is told first, or it would pass for a file that is not ELF.
    if (got < sizeof header && file.source.Failed())
        return Status::Failure(kReadError);
    if (Status read = ReadIdentification(file, header, got); !read)
        return read;
    if (Status read = ReadTablePlaces(file, header); !read)
        return read;
    return CheckTablesInFile(file);
}

// ReadSegment checks the file range and addresses only where this holds, so callers must check the
// fields of other segments themselves.
bool HoldsData(const Segment& segment) { return segment.type == kLoadSegment && segment.filesz > 0; }

Expected<Segment> ReadSegment(ElfFile& file, std::uint64_t index)
{
    const ClassLayout& layout = *file.layout;
    std::uint8_t header[kLargestHeader] = {};
    // The product and sum cannot wrap for an index below programCount, because CheckTablesInFile
    // found the whole table in the file.
    if (Status read = Check(ReadExactly(file.source, file.programTable + index * file.programEntrySize, header,
                                        layout.programHeaderSize),
                            CutShort("program header table"));
        !read)
        return read;
    Segment segment;
    auto field = [&](Field f) { return FieldValue(header, f, file.bBigEndian); };
    segment.type = field(layout.type);
    segment.offset = field(layout.offset);
    segment.vaddr = field(layout.vaddr);
    segment.paddr = field(layout.paddr);
    segment.filesz = field(layout.filesz);
    segment.memsz = field(layout.memsz);
    if (!HoldsData(segment))
        return segment;
    const std::string name = "segment " + std::to_string(index);
    if (Status inFile = Check(RangeInFile(file.source, segment.offset, segment.filesz), CutShort(name)); !inFile)
        return inFile;
    // The last byte must have an address of the class: a 32-bit file holds
    // none past 0xFFFFFFFF (its fields are 32 bits wide, their sum is not).
    if (segment.filesz - 1 > file.LastAddress() - segment.paddr)
        return Status::Failure(name + " addresses overflow " + file.Bits() + " bits");
    // In a 32-bit file, 16 bytes at 0xFFFFFFF0 get here (15 is not above 15), but 17 fail.
    // CopyToSink can therefore add its progress to paddr without wrapping.
    return segment;
}

Expected<Section> ReadSection(ElfFile& file, std::uint64_t index)
{
    const ClassLayout& layout = *file.layout;
    std::uint8_t header[kLargestHeader] = {};
    // The table lies in the file (ReadFileHeader), so only a read error
    // or a file that shrank ends this early.
    if (Status read = Check(ReadExactly(file.source, file.sectionTable + index * file.sectionEntrySize, header,
                                        layout.sectionHeaderSize),
                            CutShort("section header table"));
        !read)
        return read;
    Section section;
    auto field = [&](Field f) { return FieldValue(header, f, file.bBigEndian); };
    section.name = field(layout.shName);
    section.type = field(layout.shType);
    section.flags = field(layout.shFlags);
    section.addr = field(layout.shAddr);
    section.offset = field(layout.shOffset);
    section.size = field(layout.shSize);
    // Offset, size and address go back unchecked, since what they must satisfy depends on the
    // section's type and flags; Examine checks them.
    return section;
}

// The caller must have checked both the file range and the address range, as the sums below are
// not tested. Pieces handed over before a failure are not taken back.
Status CopyToSink(ElfFile& file, std::uint64_t offset, std::uint64_t size, std::uint64_t address,
                  const std::string& what, IDataSink& sink, std::vector<std::uint8_t>& buffer)
{
    // A size of 150000 goes out as pieces of 65536, 65536 and 18928 bytes; a size of 0 never calls
    // the sink.
    for (std::uint64_t done = 0; done < size;) {
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(kChunkSize, size - done));
        // The buffer is the caller's and only grows, so it is reused between calls. It may be
        // longer than this piece, which is why count is passed on and not its size.
        if (buffer.size() < count)
            buffer.resize(count);
        if (Status read = Check(ReadExactly(file.source, offset + done, buffer.data(), count), CutShort(what)); !read)
            return read;
        if (!sink.Data(address + done, buffer.data(), count))
            return sink.Stopped();
        done += count;
    }
    return Status::Ok();
}

} // namespace romprep::elf
