#pragma once
// The readers of toolchain images: Motorola S-records, Intel HEX, ELF
// executables and raw binary. Each reads one image from a byte source and
// hands every data byte it holds, at its address, to a data sink; none
// keeps the image itself. The format is told from the content, never from
// the file's name.

#include "platform/status.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace romprep {

// The bytes of one input file, by offset. Files are read in blocks as the
// readers ask for them and never held whole, so memory stays near the size
// of the ROM image however large the input is.
class IByteSource {
public:
    virtual ~IByteSource() = default;
    // Copies up to `count` bytes from `offset` on into `buffer` and returns
    // how many it copied: fewer only at the end of the file (0 at or past
    // it) or after a read error (then Failed() is true).
    virtual std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) = 0;
    virtual bool Failed() const { return false; }
};

// A byte source over bytes in memory (tests, the fuzz target). The bytes
// must outlive it.
class MemoryByteSource : public IByteSource {
public:
    explicit MemoryByteSource(std::string_view bytes) : m_bytes(bytes) {}
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override;

private:
    std::string_view m_bytes;
};

// Receives the data of one image, piece by piece, in the order the file
// holds it. Addresses are those the image gives (the load address of an
// ELF section or segment, the full address of a record); pieces may overlap, come in
// any order and reach beyond 32 bits.
class IDataSink {
public:
    virtual ~IDataSink() = default;
    // `count` bytes (at least 1) at `address`. Returns false to stop the
    // reading; Stopped() then says why. (A plain flag: every piece of an
    // image passes here, and the reason is made only when there is one.)
    virtual bool Data(std::uint64_t address, const std::uint8_t* bytes, std::size_t count) = 0;
    // Why the sink stopped the reading, once Data returned false; the
    // reader returns it as it stands.
    virtual Status Stopped() const = 0;

    // What the ELF reader tells beside the data, for the messages and the
    // summary; a sink that needs none of it ignores it.
    // The pieces up to the next call hold the contents of the section
    // `name`; the empty name: of no section (a file without sections).
    virtual void Section(std::string_view /*name*/) {}
    // `size` bytes (at least 1) from the run address `address` on that the
    // program expects to hold zeros and the file gives no bytes for: an
    // allocated section without contents (`what` "section .bss"), or the
    // memory of a loadable segment past its bytes in a file without
    // sections (`what` "segment 2").
    virtual void Zeros(std::string_view /*what*/, std::uint64_t /*address*/, std::uint64_t /*size*/) {}
    // The allocated section `name` was left out, as the options asked.
    virtual void LeftOut(std::string_view /*name*/) {}
};

// Every reader returns success when the whole image was read and handed
// over. Otherwise it returns what is wrong with the image, for text formats
// beginning with the line number ("line 12: checksum error"), or, when the
// sink stopped it, the sink's Stopped().
//
// A text image ends with its end record (a termination record S7, S8 or
// S9, or a count record S5 or S6 that agrees; the Intel HEX end-of-file
// record) after its last data record, and an S-record count record counts
// the data records before it since the start or the last termination
// record. A file without the end record looks cut short (a copy or a
// download that stopped at a line end), and one whose count disagrees has
// lost records or gained some:
// both are refused, since a ROM of them would hold the fill byte where the
// program was. A missing end record alone is accepted when the options say
// so; a count that disagrees never is.
struct TextImageOptions {
    bool bMissingEndAccepted = false;
};
Status ReadSRecordImage(IByteSource& source, IDataSink& sink, const TextImageOptions& options);
Status ReadIntelHexImage(IByteSource& source, IDataSink& sink, const TextImageOptions& options);
inline Status ReadSRecordImage(IByteSource& source, IDataSink& sink)
{
    return ReadSRecordImage(source, sink, TextImageOptions{});
}
inline Status ReadIntelHexImage(IByteSource& source, IDataSink& sink)
{
    return ReadIntelHexImage(source, sink, TextImageOptions{});
}
// An ELF image is what the toolchain's own S-records and Intel HEX hold:
// the allocated sections with contents (not .bss), at their load
// addresses; a file without section headers gives the bytes the file holds
// of each loadable segment at its load address. The options name sections
// to leave out (exactly, every section of that name).
struct ElfImageOptions {
    std::vector<std::string> removedSections;
};
Status ReadElfImage(IByteSource& source, IDataSink& sink, const ElfImageOptions& options);
inline Status ReadElfImage(IByteSource& source, IDataSink& sink)
{
    return ReadElfImage(source, sink, ElfImageOptions{});
}
// The whole file as bytes from `address` on. A raw binary is ROM bytes one
// for one, so a file larger than the largest ROM (rom_limits.h) is refused
// once that much is read: an endless file (a device) ends the run too.
Status ReadBinaryImage(IByteSource& source, std::uint64_t address, IDataSink& sink);

enum class ImageFormat { Unknown, SRecord, IntelHex, Elf };

// The format by the content: the ELF magic number at offset 0; otherwise the
// first line that is not blank begins with "S" or "s" and a digit
// (S-records) or with ":" (Intel HEX).
ImageFormat DetectImageFormat(IByteSource& source);

// The format's name as the summary and the messages show it.
const char* ImageFormatName(ImageFormat format);

} // namespace romprep
