#pragma once
// An ELF file as avr-gcc links a small program, made field by field: 32-bit
// little-endian, machine AVR. Its code and the load image of .data lie in
// the flash from 0; .data and .bss run in RAM from 0x800100; .eeprom (the
// EEPROM's data) lies at 0x810000, another memory than the ROM. objcopy
// reads it through its generic ELF target.

#include "support/elf_writer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

// The file: 0x20 bytes of code from 0x10 on, then 8 of .data from 0x30 on
// (so the flash holds 0x10 to 0x37 at 0 to 0x27), 0x40 bytes of .bss and 8
// bytes of .eeprom from 0x38 on.
inline std::string AvrLikeElf()
{
    constexpr std::uint64_t body = ElfWriter::kBodyStart;
    std::vector<std::uint8_t> bytes(0x30);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(0x10 + i);
    ElfWriter writer(32, false, 83);
    writer.Put(body, bytes);
    writer.Segment({.offset = body, .vaddr = 0, .paddr = 0, .filesz = 0x20});
    writer.Segment({.offset = body + 0x20, .vaddr = 0x800100, .paddr = 0x20, .filesz = 8, .memsz = 0x48});
    writer.Segment({.offset = body + 0x28, .vaddr = 0x810000, .paddr = 0x810000, .filesz = 8});
    writer.Section({.name = ".text", .flags = kAlloc | kExec, .addr = 0, .offset = body, .size = 0x20});
    writer.Section({.name = ".data", .flags = kAlloc | kWrite, .addr = 0x800100, .offset = body + 0x20, .size = 8});
    writer.Section({.name = ".bss", .type = kNoBits, .flags = kAlloc | kWrite, .addr = 0x800108,
                    .offset = body + 0x28, .size = 0x40});
    writer.Section({.name = ".eeprom", .flags = kAlloc | kWrite, .addr = 0x810000, .offset = body + 0x28, .size = 8});
    return writer.Build();
}

} // namespace test_support
