/*
 * Holds what the readers share and the simplest of them: a source over memory, the raw binary
 * reader and the detection of formats. ReadBinaryImage hands on each block as it is read, so a
 * sink may already hold data when a failure is returned.
 */
#include "image_reader.h"

#include "rom_limits.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace romprep {

std::size_t MemoryByteSource::ReadAt(std::uint64_t offset, void* buffer, std::size_t count)
{
    if (offset >= m_bytes.size())
        return 0;
    const std::size_t n = std::min<std::uint64_t>(count, m_bytes.size() - offset);
    std::memcpy(buffer, m_bytes.data() + offset, n);
    return n;
}

Status ReadBinaryImage(IByteSource& source, std::uint64_t address, IDataSink& sink)
{
    std::array<std::uint8_t, 1u << 16> chunk;
    std::uint64_t offset = 0;
    for (;;) {
        const std::size_t n = source.ReadAt(offset, chunk.data(), chunk.size());
        // Tested before n, since a read error can also return 0 bytes and would pass for the end
        // of the file.
        if (source.Failed())
            return Status::Failure("read error");
        if (n == 0)
            break;
        // This test keeps offset at or below kMaxRomBytes, so the subtraction cannot wrap; a file
        // of exactly that size passes.
        if (n > kMaxRomBytes - offset)
            return Status::Failure("the image is larger than 16 MiB, larger than any ROM");
        // Every byte must have an address: the last one of the piece too.
        if (offset > ~0ull - address || n - 1 > ~0ull - (address + offset))
            return Status::Failure("the image runs past the end of the 64-bit address space");
        if (!sink.Data(address + offset, chunk.data(), n))
            return sink.Stopped();
        offset += n;
    }
    if (offset == 0)
        return Status::Failure("empty file");
    return Status::Ok();
}

ImageFormat DetectImageFormat(IByteSource& source)
{
    // Enough of the start to pass over a few blank lines or a DOS mark.
    std::array<char, 4096> head{};
    const std::size_t n = source.ReadAt(0, head.data(), head.size());
    // The literal is in two parts because E is a hexadecimal digit and would otherwise be read as
    // part of the \x escape.
    if (n >= 4 && std::memcmp(head.data(), "\x7F" "ELF", 4) == 0)
        return ImageFormat::Elf;
    std::size_t at = 0;
    // If blanks fill the whole block, at reaches n and the format stays Unknown.
    while (at < n && (head[at] == ' ' || head[at] == '\t' || head[at] == '\r' || head[at] == '\n' || head[at] == '\x1A'))
        ++at;
    if (at < n && head[at] == ':')
        return ImageFormat::IntelHex;
    if (at + 1 < n && (head[at] == 'S' || head[at] == 's') && head[at + 1] >= '0' && head[at + 1] <= '9')
        return ImageFormat::SRecord;
    return ImageFormat::Unknown;
}

const char* ImageFormatName(ImageFormat format)
{
    switch (format) {
    case ImageFormat::SRecord: return "Motorola S-record";
    case ImageFormat::IntelHex: return "Intel HEX";
    case ImageFormat::Elf: return "ELF";
    default: return "unknown";
    }
}

} // namespace romprep
