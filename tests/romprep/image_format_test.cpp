// The format of an image told from its content, and raw binary read at an
// address.

#include "image_test_support.h"
#include "rom_limits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using romprep::DetectImageFormat;
using romprep::ImageFormat;
using romprep_test::ReadOutcome;

// Checks how an image's format is told from its first bytes and how a raw binary is placed at an
// address. Both parts put a string behind a MemoryByteSource and call the library on it: detection
// gives back just a format, while the binary reading fills a ReadOutcome whose sink has recorded
// the bytes by address. A refused reading is judged by its message as well as by its result.
ImageFormat Detect(const std::string& bytes)
{
    romprep::MemoryByteSource source(bytes);
    return DetectImageFormat(source);
}

TEST(ImageFormat, ToldFromTheContentAlone)
{
    struct Case {
        std::string bytes;
        ImageFormat format;
    };
    // The ELF literals are split after \x7F because a hex escape takes in as many hex digits as
    // follow it, and the E of ELF is one.
    const Case cases[] = {
        {std::string("\x7F" "ELF\x01\x01\x01", 7), ImageFormat::Elf},
        {"S00F000068656C6C6F202020202000003C\r\n", ImageFormat::SRecord},
        {"s1130000000102030405060708090a0b0c0d0e0f74\n", ImageFormat::SRecord},
        {"\r\n\n  \tS9030000FC\n", ImageFormat::SRecord},
        {"\x1A\r\n:020000040000FA\r\n", ImageFormat::IntelHex},
        {":00000001FF", ImageFormat::IntelHex},
        {"", ImageFormat::Unknown},
        {"Sx", ImageFormat::Unknown},
        {"SUMMARY of the build\n", ImageFormat::Unknown},
        {"\x7F" "EL", ImageFormat::Unknown},
        {std::string(5000, ' ') + "S1", ImageFormat::Unknown}, // past the look at the start
        {"#!/bin/sh\n", ImageFormat::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Detect(c.bytes), c.format) << c.bytes.substr(0, 20);
}

ReadOutcome ReadBinary(const std::string& bytes, std::uint64_t address)
{
    ReadOutcome outcome;
    romprep::MemoryByteSource source(bytes);
    outcome.ok = romprep_test::Took(romprep::ReadBinaryImage(source, address, outcome.sink), outcome.error);
    return outcome;
}

TEST(BinaryImage, EveryByteAtItsAddress)
{
    std::string bytes(200000, '\0');
    // 13 is odd, so the pattern goes through 256 different values before it repeats: bytes shifted
    // by anything but a multiple of 256 show up.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 13);
    const ReadOutcome outcome = ReadBinary(bytes, 0x4000);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    // The map holds one entry for an address however often it is written, so equal sizes mean that
    // 200000 different addresses were filled.
    ASSERT_EQ(outcome.sink.Image().size(), bytes.size());
    EXPECT_EQ(outcome.sink.Image().begin()->first, 0x4000u);
    for (const auto& [address, value] : outcome.sink.Image())
        ASSERT_EQ(value, static_cast<std::uint8_t>(bytes[address - 0x4000])) << address;
}

TEST(BinaryImage, RefusesAnEmptyFileAndAddressesBeyond64Bits)
{
    ReadOutcome outcome = ReadBinary("", 0);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, "empty file");

    // The last of 32 bytes would lie past 2^64 - 1: nothing is handed over.
    outcome = ReadBinary(std::string(32, 'x'), ~0ull - 30);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, "the image runs past the end of the 64-bit address space");
    EXPECT_TRUE(outcome.sink.Pieces().empty());

    // Ending exactly at the last address is fine.
    outcome = ReadBinary(std::string(32, 'x'), ~0ull - 31);
    EXPECT_TRUE(outcome.ok) << outcome.error;
}

// Zero bytes, as /dev/zero gives them, up to `limit`.
class ZeroSource : public romprep::IByteSource {
public:
    explicit ZeroSource(std::uint64_t limit) : m_limit(limit) {}
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override
    {
        const std::size_t n =
            offset >= m_limit ? 0 : static_cast<std::size_t>(std::min<std::uint64_t>(count, m_limit - offset));
        std::memset(buffer, 0, n);
        m_read = std::max(m_read, offset + n);
        return n;
    }
    std::uint64_t Read() const { return m_read; }

private:
    std::uint64_t m_limit;
    std::uint64_t m_read = 0;
};

// Counts the bytes handed over, and keeps none.
class CountingSink : public romprep::IDataSink {
public:
    bool Data(std::uint64_t, const std::uint8_t*, std::size_t count) override
    {
        m_bytes += count;
        return true;
    }
    // It never stops the reading.
    Status Stopped() const override { return Status::Failure("the counting sink never stops"); }
    std::uint64_t Bytes() const { return m_bytes; }

private:
    std::uint64_t m_bytes = 0;
};

// A raw binary is ROM bytes one for one: more than the largest ROM is
// refused, and an endless file ends the reading there.
TEST(BinaryImage, StopsAtTheLargestRom)
{
    struct Case {
        std::uint64_t fileBytes;
        bool bTaken;
    };
    const Case cases[] = {
        {romprep::kMaxRomBytes, true},
        {romprep::kMaxRomBytes + 1, false},
        {std::uint64_t{1} << 30, false}, // as good as endless: a reader that does not stop reads it all
    };
    for (const Case& c : cases) {
        ZeroSource source(c.fileBytes);
        CountingSink sink;
        std::string error;
        const bool bTaken = romprep_test::Took(romprep::ReadBinaryImage(source, 0, sink), error);
        EXPECT_EQ(bTaken, c.bTaken) << c.fileBytes;
        EXPECT_EQ(error, c.bTaken ? "" : "the image is larger than 16 MiB, larger than any ROM") << c.fileBytes;
        EXPECT_LE(source.Read(), romprep::kMaxRomBytes + (1u << 16)) << c.fileBytes;
        if (c.bTaken)
            EXPECT_EQ(sink.Bytes(), c.fileBytes);
        else
            EXPECT_LE(sink.Bytes(), romprep::kMaxRomBytes) << c.fileBytes;
    }
}

} // namespace
