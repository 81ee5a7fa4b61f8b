#pragma once
// What the ELF reader's two ways of reading share: checked reads of the
// byte source, the file header with the place and count of both header
// tables, one program header or section header at a time, and the copy of
// a range of the file to the sink. Every value taken from the file is
// checked before it is used, so memory and time grow with what the file
// holds, never with what a header claims.

#include "elf_format.h"
#include "image_reader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace romprep::elf {

enum class ReadResult { Complete, Short, Failed };

// Reads `count` bytes at `offset`: Short when the file ends before them
// (or they would end beyond the largest offset), Failed on a read error.
ReadResult ReadExactly(IByteSource& source, std::uint64_t offset, std::uint8_t* buffer, std::size_t count);
// Whether the file holds all `size` bytes at `offset`, told by reading the
// last of them.
ReadResult RangeInFile(IByteSource& source, std::uint64_t offset, std::uint64_t size);
// Success when the read was complete; otherwise `outside` for a file that
// ends too early, the read error for a failed read.
Status Check(ReadResult result, const std::string& outside);
// The message for a part of the file that lies past its end:
// "`what` outside the file: the file looks cut short".
std::string CutShort(const std::string& what);

// What the file header says about the two header tables.
struct ElfFile {
    IByteSource& source;
    const ClassLayout* layout = nullptr;
    bool bBigEndian = false;
    bool b32 = false;
    std::uint64_t programTable = 0;
    std::uint64_t programEntrySize = 0;
    std::uint64_t programCount = 0;
    // Sections: 0 where the file has no section header table.
    std::uint64_t sectionTable = 0;
    std::uint64_t sectionEntrySize = 0;
    std::uint64_t sectionCount = 0;
    std::uint64_t nameSection = 0; // the index of the section name table; 0: none

    // The last address of the class: a 32-bit file has none past 0xFFFFFFFF.
    std::uint64_t LastAddress() const { return b32 ? 0xFFFF'FFFFu : ~std::uint64_t{0}; }
    const char* Bits() const { return b32 ? "32" : "64"; }
};

// Reads and checks the file header and the counts it gives (in section
// header 0 where they do not fit its fields), and checks that the file
// holds the whole program header table and section header table.
Status ReadFileHeader(ElfFile& file);

// One program header, as far as the reader needs it.
struct Segment {
    std::uint64_t type = 0;
    std::uint64_t offset = 0;
    std::uint64_t vaddr = 0;
    std::uint64_t paddr = 0;
    std::uint64_t filesz = 0;
    std::uint64_t memsz = 0;
};

// A loadable segment of which the file holds bytes.
bool HoldsData(const Segment& segment);

// Reads program header `index`; a loadable one with data must lie inside
// the file and inside the address space of its class.
Expected<Segment> ReadSegment(ElfFile& file, std::uint64_t index);

// One section header, as far as the reader needs it.
struct Section {
    std::uint64_t name = 0; // offset into the section name table
    std::uint64_t type = 0;
    std::uint64_t flags = 0;
    std::uint64_t addr = 0;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

Expected<Section> ReadSection(ElfFile& file, std::uint64_t index);

// `size` (at least 1), or less where the bytes from `address` on would pass
// `last`: the count of them that have an address.
inline std::uint64_t ClippedSize(std::uint64_t address, std::uint64_t size, std::uint64_t last)
{
    return size - 1 > last - address ? last - address + 1 : size;
}

// Hands `size` bytes of the file from `offset` on to the sink at `address`
// on, at most 64 KiB at a time; `what` names them when the file ends early.
Status CopyToSink(ElfFile& file, std::uint64_t offset, std::uint64_t size, std::uint64_t address,
                  const std::string& what, IDataSink& sink, std::vector<std::uint8_t>& buffer);

// The two ways of reading: the allocated sections with contents, at their
// load addresses; the loadable segments, where the file has no sections.
Status ReadSectionImage(ElfFile& file, IDataSink& sink, const ElfImageOptions& options);
Status ReadSegmentImage(ElfFile& file, IDataSink& sink);

} // namespace romprep::elf
