/*
 * Computes a 16-bit byte sum and a CRC-32 over one block of memory. The CRC runs on lookup tables,
 * built at its first call and shared by later ones, and takes eight bytes a step, then the tail
 * singly. No running value is kept between calls, so the whole image must come in one call.
 */
#include "rom_checksums.h"

#include <array>

namespace romprep {

std::uint16_t Sum16(const std::uint8_t* bytes, std::size_t count)
{
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += bytes[i];
    // The cast keeps the sum modulo 65536: 257 bytes of 0xFF give 0xFFFF, and one more gives
    // 0x00FE.
    return static_cast<std::uint16_t>(sum);
}

namespace {

// Eight tables: eight bytes go through the CRC at a time.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

const CrcTables& Tables()
{
    static const CrcTables tables = [] {
        CrcTables t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][i] = c;
        }
        // t[k][i] carries byte i past k further zero bytes, so each entry needs the one in table k
        // - 1 first.
        for (std::uint32_t i = 0; i < 256; ++i)
            for (std::size_t k = 1; k < 8; ++k)
                t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
        return t;
    }();
    return tables;
}

} // namespace

std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t count)
{
    const CrcTables& t = Tables();
    std::uint32_t crc = 0xFFFFFFFFu;
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        // The shifts put the first byte lowest on any host. It has seven bytes after it in the
        // step, hence table 7.
        const std::uint32_t low = crc ^ (static_cast<std::uint32_t>(bytes[i]) | static_cast<std::uint32_t>(bytes[i + 1]) << 8
                                         | static_cast<std::uint32_t>(bytes[i + 2]) << 16
                                         | static_cast<std::uint32_t>(bytes[i + 3]) << 24);
        crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24]
            ^ t[3][bytes[i + 4]] ^ t[2][bytes[i + 5]] ^ t[1][bytes[i + 6]] ^ t[0][bytes[i + 7]];
    }
    for (; i < count; ++i)
        crc = t[0][(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

} // namespace romprep
