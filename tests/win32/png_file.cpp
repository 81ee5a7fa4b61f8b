/*
 * Builds a whole PNG file in memory from RGB pixels and writes it to disk in one go. WritePngFile
 * gathers the header fields and the pixel rows, StoredZlib wraps the rows in a zlib stream without
 * compressing them, and Chunk frames each part with its length and checksum. Numbers in the PNG
 * parts go out with the highest byte first, while the block lengths inside the zlib stream have
 * the lowest byte first.
 */
#include "png_file.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace {

std::uint32_t Crc32(const std::string& bytes)
{
    // Built on the first call and kept for later ones; each entry is the checksum step for one
    // byte value.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes)
        crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void PutBig32(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// The length counts the data alone, but the checksum covers the four type letters as well.
void Chunk(std::string& out, const char* type, const std::string& data)
{
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type) + data;
    out += typed;
    PutBig32(out, Crc32(typed));
}

// The zlib stream of `raw` in stored blocks of at most 65535 bytes.
std::string StoredZlib(const std::string& raw)
{
    std::string out("\x78\x01", 2);
    std::size_t at = 0;
    // Runs once even for empty input, since the stream needs a final block. For 70000 bytes it
    // writes blocks of 65535 and 4465, and only the second is marked as last.
    do {
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
        const bool bLast = at + length == raw.size();
        out += static_cast<char>(bLast ? 1 : 0);
        out += static_cast<char>(length & 0xFF);
        out += static_cast<char>(length >> 8);
        // The length again with its bits inverted, which a reader checks against the first copy.
        out += static_cast<char>(~length & 0xFF);
        out += static_cast<char>((~length >> 8) & 0xFF);
        out.append(raw, at, length);
        at += length;
    } while (at < raw.size());
    // The Adler-32 checksum of the uncompressed bytes, which closes the stream.
    std::uint32_t a = 1, b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBig32(out, (b << 16) | a);
    return out;
}

} // namespace

bool WritePngFile(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb)
{
    std::string header;
    PutBig32(header, static_cast<std::uint32_t>(width));
    PutBig32(header, static_cast<std::uint32_t>(height));
    header += '\x08'; // 8 bits a channel
    header += '\x02'; // RGB
    // Compression, filter method and interlacing, each with its standard value 0.
    header += std::string(3, '\0');
    std::string raw;
    raw.reserve(static_cast<std::size_t>(height) * (width * 3 + 1));
    for (int y = 0; y < height; ++y) {
        raw += '\0'; // no filter
        raw.append(reinterpret_cast<const char*>(rgb.data()) + static_cast<std::size_t>(y) * width * 3,
                   static_cast<std::size_t>(width) * 3);
    }
    std::string file("\x89PNG\r\n\x1A\n", 8);
    Chunk(file, "IHDR", header);
    Chunk(file, "IDAT", StoredZlib(raw));
    Chunk(file, "IEND", "");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}
