// romprep's readers of toolchain images, on an image in memory. The first
// byte, modulo 5, picks the reader; the rest is the image:
//   0  S-records
//   1  Intel HEX
//   2  ELF
//   3  raw binary, at the address in the next 8 bytes (big-endian; bytes
//      missing at the end read as 0), the image after them
//   4  the format told from the content, then that format's reader (an
//      image of no known format is left alone, as romprep rejects it)
//
// Every piece a reader hands over must hold at least one readable byte and
// end within the 64-bit address space. The sink never stops a reader, so a
// reader that fails must say why.

#include "image_reader.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace {

constexpr std::uint8_t kReaders = 5;

class CheckingSink : public romprep::IDataSink {
public:
    bool Data(std::uint64_t address, const std::uint8_t* bytes, std::size_t count) override
    {
        if (count == 0 || bytes == nullptr)
            __builtin_trap();
        if (count - 1 > std::numeric_limits<std::uint64_t>::max() - address)
            __builtin_trap();
        // The first and the last byte, so that the sanitizer sees a piece
        // that reaches outside the reader's buffer.
        m_touched = static_cast<std::uint8_t>(m_touched ^ bytes[0] ^ bytes[count - 1]);
        return true;
    }
    // It never stops the reading.
    Status Stopped() const override { return Status::Failure("the checking sink never stops"); }

private:
    volatile std::uint8_t m_touched = 0;
};

// A reader's result: whether it read the image, and the message of a
// failure into `error`.
bool Took(const Status& result, std::string& error)
{
    error = result.Message();
    return result.IsOk();
}

bool ReadDetected(romprep::IByteSource& source, romprep::IDataSink& sink, std::string& error)
{
    switch (romprep::DetectImageFormat(source)) {
    case romprep::ImageFormat::SRecord: return Took(romprep::ReadSRecordImage(source, sink), error);
    case romprep::ImageFormat::IntelHex: return Took(romprep::ReadIntelHexImage(source, sink), error);
    case romprep::ImageFormat::Elf: return Took(romprep::ReadElfImage(source, sink), error);
    case romprep::ImageFormat::Unknown: break;
    }
    error = "unknown format";
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t reader = data[0] % kReaders;
    std::string_view image(reinterpret_cast<const char*>(data) + 1, size - 1);

    CheckingSink sink;
    std::string error;
    bool bRead = false;
    if (reader == 3) {
        std::uint64_t address = 0;
        for (int i = 0; i < 8; ++i) {
            address <<= 8;
            if (!image.empty()) {
                address |= static_cast<std::uint8_t>(image.front());
                image.remove_prefix(1);
            }
        }
        romprep::MemoryByteSource source(image);
        bRead = Took(romprep::ReadBinaryImage(source, address, sink), error);
    } else {
        romprep::MemoryByteSource source(image);
        switch (reader) {
        case 0: bRead = Took(romprep::ReadSRecordImage(source, sink), error); break;
        case 1: bRead = Took(romprep::ReadIntelHexImage(source, sink), error); break;
        case 2: bRead = Took(romprep::ReadElfImage(source, sink), error); break;
        default: bRead = ReadDetected(source, sink, error); break;
        }
    }
    if (!bRead && error.empty())
        __builtin_trap();
    return 0;
}
