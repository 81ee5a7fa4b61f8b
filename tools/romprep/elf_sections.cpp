// The sections of an ELF file, read as the toolchain's own objcopy reads
// them for its S-records and Intel HEX: every allocated section with
// contents (SHF_ALLOC, not SHT_NOBITS, not empty), at its load address.
// So the bytes a segment holds besides its sections (the alignment between
// two sections, the ELF headers that a linker script loads with
// SIZEOF_HEADERS) are none of the image, and a .bss is none either: its
// run address is told to the sink, which warns where it lies in the ROM.
//
// The load address comes from the first program header that holds the
// section whole, in its file bytes and in its memory: a PT_LOAD one, or a
// PT_TLS one for a thread-local section. It is the segment's load address
// plus the section's place in the segment's file bytes,
// p_paddr + (sh_offset - p_offset). A section that no segment holds is
// loaded at its run address; so is every section of a file whose program
// headers all give load address 0 while more than one loadable segment
// takes memory (a linker that leaves p_paddr empty).

#include "elf_file.h"

#include <algorithm>
#include <string>
#include <vector>

namespace romprep::elf {

namespace {

// Bounds no real file reaches: a linked program has a few loadable
// segments and short section names.
constexpr std::size_t kMaxHoldingSegments = 4096;
constexpr std::size_t kMaxNameLength = 4096;
constexpr std::size_t kNameBlock = 256;

struct SectionReading {
    SectionReading(ElfFile& elfFile, const ElfImageOptions& imageOptions) : file(elfFile), options(imageOptions) {}
    ElfFile& file;
    const ElfImageOptions& options;
    std::vector<Segment> segments; // PT_LOAD and PT_TLS, in the order of the table
    bool bRunAddresses = false;    // every section is loaded at its run address
    bool bNames = false;           // the file has a section name table
    std::uint64_t namesOffset = 0;
    std::uint64_t namesSize = 0;
};

std::string Label(std::uint64_t index, const std::string& name)
{
    return "section " + (name.empty() ? std::to_string(index) : name);
}

// Checks every program header and keeps those that can hold sections.
Status ReadSegments(SectionReading& reading)
{
    bool bLoadAddressGiven = false;
    std::uint64_t takingMemory = 0; // loadable segments before the first load address
    for (std::uint64_t index = 0; index < reading.file.programCount; ++index) {
        const Expected<Segment> read = ReadSegment(reading.file, index);
        if (!read)
            return read.Failure();
        const Segment& segment = read.Value();
        if (segment.paddr != 0)
            bLoadAddressGiven = true;
        else if (!bLoadAddressGiven && segment.type == kLoadSegment && segment.memsz != 0)
            ++takingMemory;
        if (segment.type != kLoadSegment && segment.type != kTlsSegment)
            continue;
        if (reading.segments.size() == kMaxHoldingSegments)
            return Status::Failure("more than " + std::to_string(kMaxHoldingSegments) + " loadable segments");
        reading.segments.push_back(segment);
    }
    reading.bRunAddresses = !bLoadAddressGiven && takingMemory > 1;
    return Status::Ok();
}

Status ReadNameTable(SectionReading& reading)
{
    const std::uint64_t index = reading.file.nameSection;
    if (index == 0)
        return Status::Ok(); // the sections have no names
    if (index >= reading.file.sectionCount)
        return Status::Failure("section name table " + std::to_string(index) + " beyond the last section header");
    const Expected<Section> read = ReadSection(reading.file, index);
    if (!read)
        return read.Failure();
    const Section& table = read.Value();
    if (table.type == kNoBitsSection || table.type == kNullSection)
        return Status::Failure("section name table " + std::to_string(index) + " holds no names");
    if (Status inFile =
            Check(RangeInFile(reading.file.source, table.offset, table.size), CutShort("section name table"));
        !inFile)
        return inFile;
    reading.bNames = true;
    reading.namesOffset = table.offset;
    reading.namesSize = table.size;
    return Status::Ok();
}

// The section's name: the bytes of the name table from sh_name on, up to
// the first zero byte, which the table must hold.
Status ReadName(SectionReading& reading, std::uint64_t index, const Section& section, std::string& name)
{
    name.clear();
    if (!reading.bNames)
        return Status::Ok();
    const std::string noName = "section " + std::to_string(index) + " has no name in the section name table";
    if (section.name >= reading.namesSize)
        return Status::Failure(noName);
    std::uint64_t at = reading.namesOffset + section.name;
    std::uint64_t left = reading.namesSize - section.name;
    std::uint8_t block[kNameBlock];
    for (;;) {
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(kNameBlock, left));
        if (count == 0)
            return Status::Failure(noName);
        if (Status read = Check(ReadExactly(reading.file.source, at, block, count), CutShort("section name table"));
            !read)
            return read;
        const std::uint8_t* end = std::find(block, block + count, std::uint8_t{0});
        name.append(reinterpret_cast<const char*>(block), static_cast<std::size_t>(end - block));
        if (name.size() > kMaxNameLength)
            return Status::Failure("section " + std::to_string(index) + " has a name longer than "
                                   + std::to_string(kMaxNameLength) + " bytes");
        if (end != block + count)
            return Status::Ok();
        at += count;
        left -= count;
    }
}

// Whether the segment holds the whole section, in its file bytes and in
// its memory.
bool Holds(const Segment& segment, const Section& section)
{
    const bool bThreadLocal = (section.flags & kTlsFlag) != 0;
    if (segment.type != (bThreadLocal ? kTlsSegment : kLoadSegment))
        return false;
    if (section.offset < segment.offset || section.offset - segment.offset > segment.filesz
        || section.size > segment.filesz - (section.offset - segment.offset))
        return false;
    return section.addr >= segment.vaddr && section.addr - segment.vaddr <= segment.memsz
        && section.size <= segment.memsz - (section.addr - segment.vaddr);
}

// The section's load address; false when it would lie past 64 bits.
bool LoadAddress(const SectionReading& reading, const Section& section, std::uint64_t& address)
{
    if (!reading.bRunAddresses) {
        for (const Segment& segment : reading.segments) {
            if (!Holds(segment, section))
                continue;
            const std::uint64_t into = section.offset - segment.offset;
            if (into > ~std::uint64_t{0} - segment.paddr)
                return false;
            address = segment.paddr + into;
            return true;
        }
    }
    address = section.addr;
    return true;
}

// What one section is to the image.
enum class Role {
    None,     // not allocated, empty, or no section at all
    LeftOut,  // named by the options
    Zeros,    // allocated without contents: .bss
    Contents, // bytes of the image, at `address`
};

struct Examined {
    Section section;
    std::string name;
    Role role = Role::None;
    std::uint64_t address = 0;
};

// Reads section header `index` and what the image takes of it; a section
// with contents must lie inside the file and its load addresses inside the
// address space of the class.
Status Examine(SectionReading& reading, std::uint64_t index, Examined& examined)
{
    examined.role = Role::None;
    examined.name.clear();
    const Expected<Section> read = ReadSection(reading.file, index);
    if (!read)
        return read.Failure();
    examined.section = read.Value();
    const Section& section = examined.section;
    if ((section.flags & kAllocFlag) == 0 || section.type == kNullSection)
        return Status::Ok();
    if (Status named = ReadName(reading, index, section, examined.name); !named)
        return named;
    const std::vector<std::string>& removed = reading.options.removedSections;
    if (!examined.name.empty() && std::find(removed.begin(), removed.end(), examined.name) != removed.end()) {
        examined.role = Role::LeftOut;
        return Status::Ok();
    }
    if (section.size == 0)
        return Status::Ok();
    const std::uint64_t last = reading.file.LastAddress();
    if (section.type == kNoBitsSection) {
        // A thread-local .tbss takes no memory of its own.
        if ((section.flags & kTlsFlag) == 0 && section.addr <= last)
            examined.role = Role::Zeros;
        return Status::Ok();
    }
    const std::string label = Label(index, examined.name);
    if (Status inFile = Check(RangeInFile(reading.file.source, section.offset, section.size), CutShort(label)); !inFile)
        return inFile;
    std::uint64_t& address = examined.address;
    if (!LoadAddress(reading, section, address) || address > last || section.size - 1 > last - address)
        return Status::Failure(label + " addresses overflow " + reading.file.Bits() + " bits");
    examined.role = Role::Contents;
    return Status::Ok();
}

// The first pass: every section header checked, so that a file with a bad
// one hands nothing over, and some section with contents in the image.
Status CheckSections(SectionReading& reading)
{
    Examined examined;
    std::uint64_t withContents = 0;
    std::uint64_t leftOutWithContents = 0;
    for (std::uint64_t index = 1; index < reading.file.sectionCount; ++index) {
        if (Status examinedOk = Examine(reading, index, examined); !examinedOk)
            return examinedOk;
        if (examined.role == Role::Contents)
            ++withContents;
        else if (examined.role == Role::LeftOut && examined.section.type != kNoBitsSection && examined.section.size > 0)
            ++leftOutWithContents;
    }
    if (withContents == 0)
        return Status::Failure(leftOutWithContents > 0 ? "every allocated section with contents is left out"
                                                       : "no allocated section holds data");
    return Status::Ok();
}

} // namespace

Status ReadSectionImage(ElfFile& file, IDataSink& sink, const ElfImageOptions& options)
{
    SectionReading reading{file, options};
    if (Status segments = ReadSegments(reading); !segments)
        return segments;
    if (Status names = ReadNameTable(reading); !names)
        return names;
    if (Status checked = CheckSections(reading); !checked)
        return checked;

    Examined examined;
    std::vector<std::uint8_t> buffer;
    for (std::uint64_t index = 1; index < file.sectionCount; ++index) {
        if (Status examinedOk = Examine(reading, index, examined); !examinedOk)
            return examinedOk;
        const Section& section = examined.section;
        switch (examined.role) {
        case Role::None: break;
        case Role::LeftOut: sink.LeftOut(examined.name); break;
        case Role::Zeros:
            sink.Zeros(Label(index, examined.name), section.addr,
                       ClippedSize(section.addr, section.size, file.LastAddress()));
            break;
        case Role::Contents:
            sink.Section(examined.name);
            if (Status copied = CopyToSink(file, section.offset, section.size, examined.address,
                                           Label(index, examined.name), sink, buffer);
                !copied)
                return copied;
            break;
        }
    }
    return Status::Ok();
}

} // namespace romprep::elf
