#pragma once
// The two checksums a customer compares with the maker's verification
// listing: the 16-bit sum of all bytes of the ROM image and its CRC-32 (the
// common one of zip and Ethernet: polynomial 0x04C11DB7, reflected, start
// and final value 0xFFFFFFFF).

#include <cstddef>
#include <cstdint>

namespace romprep {

std::uint16_t Sum16(const std::uint8_t* bytes, std::size_t count);
std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t count);

} // namespace romprep
