#pragma once
// The parts of an ELF file that the ELF reader looks at: the file header,
// the program headers and the section headers, as the offset and width of
// each field for either class. Fields are decoded byte by byte in the file's
// byte order, so the host's byte order and alignment play no part.

#include <cstddef>
#include <cstdint>

namespace romprep::elf {

// e_ident: the magic number, then the class and the byte order.
inline constexpr std::uint8_t kMagic[4] = {0x7F, 'E', 'L', 'F'};
inline constexpr std::size_t kClassIndex = 4; // EI_CLASS
inline constexpr std::size_t kDataIndex = 5;  // EI_DATA
inline constexpr unsigned kClass32 = 1;       // ELFCLASS32
inline constexpr unsigned kClass64 = 2;       // ELFCLASS64
inline constexpr unsigned kLittleEndian = 1;  // ELFDATA2LSB
inline constexpr unsigned kBigEndian = 2;     // ELFDATA2MSB

inline constexpr std::uint32_t kLoadSegment = 1; // PT_LOAD
inline constexpr std::uint32_t kTlsSegment = 7;  // PT_TLS
// An e_phnum of PN_XNUM says the count of program headers is too large for
// the field; section header 0 holds it in sh_info.
inline constexpr std::uint64_t kExtendedCount = 0xFFFF;
// An e_shnum of 0 with section headers says the same of the count of
// sections (section header 0 holds it in sh_size), an e_shstrndx of
// SHN_XINDEX of the index of the section name table (in sh_link). Indexes
// from SHN_LORESERVE on name no section.
inline constexpr std::uint64_t kIndexInSection0 = 0xFFFF; // SHN_XINDEX
inline constexpr std::uint64_t kReservedIndexes = 0xFF00; // SHN_LORESERVE

inline constexpr std::uint32_t kNullSection = 0;   // SHT_NULL: no section
inline constexpr std::uint32_t kNoBitsSection = 8; // SHT_NOBITS: no contents in the file
inline constexpr std::uint64_t kAllocFlag = 0x2;   // SHF_ALLOC: in the program's memory
inline constexpr std::uint64_t kTlsFlag = 0x400;   // SHF_TLS: thread-local

// The largest of the headers below: the 64-bit file header and section
// header.
inline constexpr std::size_t kLargestHeader = 64;

struct Field {
    std::size_t offset;
    std::size_t width;
};

// Where one class keeps the fields the reader needs.
struct ClassLayout {
    std::size_t fileHeaderSize;
    Field phoff;     // e_phoff: where the program header table begins
    Field shoff;     // e_shoff: where the section header table begins
    Field phentsize; // e_phentsize: the size of one program header
    Field phnum;     // e_phnum: the count of program headers
    Field shentsize; // e_shentsize: the size of one section header
    Field shnum;     // e_shnum: the count of section headers
    Field shstrndx;  // e_shstrndx: the section that holds the sections' names

    std::size_t programHeaderSize;
    Field type;   // p_type
    Field offset; // p_offset: where the segment's bytes are in the file
    Field vaddr;  // p_vaddr: the run (virtual) address
    Field paddr;  // p_paddr: the load (physical) address
    Field filesz; // p_filesz: how many bytes the file holds
    Field memsz;  // p_memsz: how many bytes the segment takes in memory

    std::size_t sectionHeaderSize;
    Field shName;   // sh_name: where the name begins in the name table
    Field shType;   // sh_type
    Field shFlags;  // sh_flags
    Field shAddr;   // sh_addr: the run address
    Field shOffset; // sh_offset: where the contents are in the file
    Field shSize;   // sh_size: their size (section header 0: the extended count of sections)
    Field shLink;   // sh_link (section header 0: the extended name table index)
    Field shInfo;   // sh_info of section header 0: the extended count of program headers
};

inline constexpr ClassLayout kLayout32{
    .fileHeaderSize = 52,
    .phoff = {28, 4},
    .shoff = {32, 4},
    .phentsize = {42, 2},
    .phnum = {44, 2},
    .shentsize = {46, 2},
    .shnum = {48, 2},
    .shstrndx = {50, 2},
    .programHeaderSize = 32,
    .type = {0, 4},
    .offset = {4, 4},
    .vaddr = {8, 4},
    .paddr = {12, 4},
    .filesz = {16, 4},
    .memsz = {20, 4},
    .sectionHeaderSize = 40,
    .shName = {0, 4},
    .shType = {4, 4},
    .shFlags = {8, 4},
    .shAddr = {12, 4},
    .shOffset = {16, 4},
    .shSize = {20, 4},
    .shLink = {24, 4},
    .shInfo = {28, 4},
};

inline constexpr ClassLayout kLayout64{
    .fileHeaderSize = 64,
    .phoff = {32, 8},
    .shoff = {40, 8},
    .phentsize = {54, 2},
    .phnum = {56, 2},
    .shentsize = {58, 2},
    .shnum = {60, 2},
    .shstrndx = {62, 2},
    .programHeaderSize = 56,
    .type = {0, 4},
    .offset = {8, 8},
    .vaddr = {16, 8},
    .paddr = {24, 8},
    .filesz = {32, 8},
    .memsz = {40, 8},
    .sectionHeaderSize = 64,
    .shName = {0, 4},
    .shType = {4, 4},
    .shFlags = {8, 8},
    .shAddr = {16, 8},
    .shOffset = {24, 8},
    .shSize = {32, 8},
    .shLink = {40, 4},
    .shInfo = {44, 4},
};

// The value of a field of the header in `bytes`, in the file's byte order.
inline std::uint64_t FieldValue(const std::uint8_t* bytes, Field field, bool bBigEndian)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < field.width; ++i) {
        const std::size_t at = bBigEndian ? field.offset + i : field.offset + field.width - 1 - i;
        value = (value << 8) | bytes[at];
    }
    return value;
}

} // namespace romprep::elf
