#pragma once
// Small ELF executables with sections, written field by field in either
// class and byte order, for the tests of romprep's ELF reader and of the
// program: the file header at 0, the program header table right after it,
// the bytes the test places from offset 0x200 on, then the section name
// table and the section header table at the end (where linkers put it).
// A segment or section names its file offset itself, so that a segment can
// hold the ELF header, gaps between sections, or bytes of no section.
// After Build, Set changes any field of the built file in its byte order.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

struct ElfWriterSegment {
    std::uint32_t type = 1; // PT_LOAD
    std::uint64_t offset = 0;
    std::uint64_t vaddr = 0;
    std::uint64_t paddr = 0;
    std::uint64_t filesz = 0;
    std::uint64_t memsz = 0; // less than filesz: filesz
};

struct ElfWriterSection {
    std::string name;
    std::uint32_t type = 1;  // SHT_PROGBITS
    std::uint64_t flags = 2; // SHF_ALLOC
    std::uint64_t addr = 0;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

// Section types and flags the tests use.
inline constexpr std::uint32_t kProgBits = 1;
inline constexpr std::uint32_t kNoBits = 8;
inline constexpr std::uint32_t kNoteSection = 7;
inline constexpr std::uint64_t kWrite = 1;
inline constexpr std::uint64_t kAlloc = 2;
inline constexpr std::uint64_t kExec = 4;
inline constexpr std::uint64_t kTls = 0x400;

enum class ElfHeaderField { Phoff, Shoff, Phnum, Shentsize, Shnum, Shstrndx };
enum class ElfSectionField { Name, Type, Flags, Addr, Offset, Size, Link };
enum class ElfSegmentField { Type, Offset, Paddr, Filesz };

class ElfWriter {
public:
    static constexpr std::uint64_t kBodyStart = 0x200;

    ElfWriter(int bits, bool bBigEndian, std::uint16_t machine = 0)
        : m_b64(bits == 64), m_bBigEndian(bBigEndian), m_machine(machine)
    {
    }

    // Puts `bytes` at `offset` (from kBodyStart on) of the file; what no
    // call puts there is 0x00, as a linker pads.
    ElfWriter& Put(std::uint64_t offset, const std::vector<std::uint8_t>& bytes)
    {
        if (m_body.size() < offset + bytes.size())
            m_body.resize(offset + bytes.size(), 0);
        std::copy(bytes.begin(), bytes.end(), m_body.begin() + static_cast<std::ptrdiff_t>(offset));
        return *this;
    }
    ElfWriter& Segment(ElfWriterSegment segment)
    {
        m_segments.push_back(segment);
        return *this;
    }
    // A section and, where it has contents, its bytes at its offset.
    ElfWriter& Section(ElfWriterSection section, const std::vector<std::uint8_t>& contents = {})
    {
        if (!contents.empty())
            Put(section.offset, contents);
        m_sections.push_back(std::move(section));
        return *this;
    }
    // e_shnum = 0 and e_shstrndx = SHN_XINDEX, the values in section
    // header 0, as for a file of more than 0xFF00 sections.
    ElfWriter& ExtendedSectionCount()
    {
        m_bExtended = true;
        return *this;
    }
    // No section name table: e_shstrndx = 0.
    ElfWriter& WithoutNames()
    {
        m_bNames = false;
        return *this;
    }

    std::string Build()
    {
        const std::size_t word = m_b64 ? 8 : 4;
        const std::size_t headerSize = m_b64 ? 64 : 52;
        const std::size_t entrySize = m_b64 ? 56 : 32;
        const std::size_t sectionEntrySize = m_b64 ? 64 : 40;
        std::string out(std::max<std::size_t>(kBodyStart, m_body.size()), '\0');
        std::copy(m_body.begin(), m_body.end(), out.begin());

        // The name table after the body, then the section headers.
        std::vector<std::uint64_t> nameOffsets;
        std::string names(1, '\0');
        for (const ElfWriterSection& section : m_sections) {
            nameOffsets.push_back(names.size());
            names += section.name + '\0';
        }
        const std::uint64_t tableName = names.size();
        names += ".shstrtab";
        names += '\0';
        const std::uint64_t namesOffset = out.size();
        out += names;
        while (out.size() % 8)
            out += '\0';
        m_nSectionTable = out.size();
        const std::size_t sectionCount = m_sections.size() + (m_bNames ? 2 : 1);
        const std::size_t nameIndex = m_bNames ? sectionCount - 1 : 0;
        out.append(sectionCount * sectionEntrySize, '\0');

        std::string head;
        head += "\x7F" "ELF";
        head += static_cast<char>(m_b64 ? 2 : 1);
        head += static_cast<char>(m_bBigEndian ? 2 : 1);
        head += '\1';
        head.append(9, '\0');
        out.replace(0, head.size(), head);
        std::size_t at = 16;
        auto put = [&](std::size_t width, std::uint64_t value) {
            Write(out, at, width, value);
            at += width;
        };
        put(2, 2); // e_type: ET_EXEC
        put(2, m_machine);
        put(4, 1);
        put(word, 0); // e_entry
        m_header[ElfHeaderField::Phoff] = {at, word};
        put(word, m_segments.empty() ? 0 : headerSize);
        m_header[ElfHeaderField::Shoff] = {at, word};
        put(word, m_nSectionTable);
        put(4, 0); // e_flags
        put(2, headerSize);
        put(2, entrySize);
        m_header[ElfHeaderField::Phnum] = {at, 2};
        put(2, m_segments.size());
        m_header[ElfHeaderField::Shentsize] = {at, 2};
        put(2, sectionEntrySize);
        m_header[ElfHeaderField::Shnum] = {at, 2};
        put(2, m_bExtended ? 0 : sectionCount);
        m_header[ElfHeaderField::Shstrndx] = {at, 2};
        put(2, m_bExtended ? 0xFFFF : nameIndex);

        at = headerSize;
        m_segmentFields.clear();
        for (const ElfWriterSegment& segment : m_segments) {
            std::map<ElfSegmentField, Place>& fields = m_segmentFields.emplace_back();
            fields[ElfSegmentField::Type] = {at, 4};
            put(4, segment.type);
            if (m_b64)
                put(4, 7); // p_flags
            fields[ElfSegmentField::Offset] = {at, word};
            put(word, segment.offset);
            put(word, segment.vaddr);
            fields[ElfSegmentField::Paddr] = {at, word};
            put(word, segment.paddr);
            fields[ElfSegmentField::Filesz] = {at, word};
            put(word, segment.filesz);
            put(word, std::max(segment.memsz, segment.filesz));
            if (!m_b64)
                put(4, 7);
            put(word, 1); // p_align
        }
        if (at > kBodyStart)
            return "the program headers do not fit before the body";

        m_sectionFields.clear();
        auto section = [&](std::size_t index, std::uint64_t name, std::uint64_t type, std::uint64_t flags,
                           std::uint64_t addr, std::uint64_t offset, std::uint64_t size, std::uint64_t link) {
            at = m_nSectionTable + index * sectionEntrySize;
            std::map<ElfSectionField, Place>& fields = m_sectionFields[index];
            fields[ElfSectionField::Name] = {at, 4};
            put(4, name);
            fields[ElfSectionField::Type] = {at, 4};
            put(4, type);
            fields[ElfSectionField::Flags] = {at, word};
            put(word, flags);
            fields[ElfSectionField::Addr] = {at, word};
            put(word, addr);
            fields[ElfSectionField::Offset] = {at, word};
            put(word, offset);
            fields[ElfSectionField::Size] = {at, word};
            put(word, size);
            fields[ElfSectionField::Link] = {at, 4};
            put(4, link);
            put(4, 0);    // sh_info
            put(word, 1); // sh_addralign
            put(word, 0); // sh_entsize
        };
        section(0, 0, 0, 0, 0, 0, m_bExtended ? sectionCount : 0, m_bExtended ? nameIndex : 0);
        for (std::size_t i = 0; i < m_sections.size(); ++i) {
            const ElfWriterSection& s = m_sections[i];
            section(i + 1, m_bNames ? nameOffsets[i] : 0, s.type, s.flags, s.addr, s.offset, s.size, 0);
        }
        if (m_bNames)
            section(nameIndex, tableName, 3 /* SHT_STRTAB */, 0, 0, namesOffset, names.size(), 0);
        return out;
    }

    void Set(std::string& file, ElfHeaderField field, std::uint64_t value) const
    {
        const Place place = m_header.at(field);
        Write(file, place.offset, place.width, value);
    }
    // Section `index` counts section header 0, so the first added is 1.
    void Set(std::string& file, std::size_t index, ElfSectionField field, std::uint64_t value) const
    {
        const Place place = m_sectionFields.at(index).at(field);
        Write(file, place.offset, place.width, value);
    }
    void Set(std::string& file, std::size_t segment, ElfSegmentField field, std::uint64_t value) const
    {
        const Place place = m_segmentFields.at(segment).at(field);
        Write(file, place.offset, place.width, value);
    }
    std::uint64_t SectionTable() const { return m_nSectionTable; }

private:
    struct Place {
        std::size_t offset = 0;
        std::size_t width = 0;
    };

    void Write(std::string& file, std::size_t offset, std::size_t width, std::uint64_t value) const
    {
        for (std::size_t i = 0; i < width; ++i) {
            const std::size_t at = m_bBigEndian ? offset + width - 1 - i : offset + i;
            file[at] = static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    }

    bool m_b64;
    bool m_bBigEndian;
    std::uint16_t m_machine;
    bool m_bExtended = false;
    bool m_bNames = true;
    std::vector<std::uint8_t> m_body;
    std::vector<ElfWriterSegment> m_segments;
    std::vector<ElfWriterSection> m_sections;
    std::uint64_t m_nSectionTable = 0;
    std::map<ElfHeaderField, Place> m_header;
    std::map<std::size_t, std::map<ElfSectionField, Place>> m_sectionFields;
    std::vector<std::map<ElfSegmentField, Place>> m_segmentFields;
};

} // namespace test_support
