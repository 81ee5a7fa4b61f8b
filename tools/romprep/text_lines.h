#pragma once
// What the readers of the text image formats (S-records, Intel HEX) share:
// the lines of a file read from a byte source in large blocks, and the
// decoding of the hexadecimal digit pairs a record is written in.

#include "image_reader.h"
#include "text/hex_pairs.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace romprep {

// The lines of a text file, one at a time. A line ends at LF or at a byte
// 0x1A (the end-of-file mark of DOS files; text after it is read on, so a
// file made by joining two such files loses nothing); a CR before either
// end is dropped. The last line needs no end. A line is handed out as a
// view into the block read, and only a line that crosses the end of a
// block is assembled in a buffer of its own.
class TextLines {
public:
    // The size of the blocks read, and the longest line accepted, so that
    // memory stays bounded whatever the file holds.
    static constexpr std::size_t kBlockSize = std::size_t{1} << 20;
    static constexpr std::size_t kMaxLineLength = std::size_t{64} << 10;

    explicit TextLines(IByteSource& source);
    TextLines(const TextLines&) = delete;
    TextLines& operator=(const TextLines&) = delete;

    // Sets `line` to the next line, without its end, valid until the next
    // call. Returns false at the end of the file, or when the source failed
    // or a line is too long; every later call then returns false too.
    // (A plain flag: it is asked once a line.)
    bool Next(std::string_view& line);
    // After Next returned false: success at the end of the file, else why
    // the reading stopped ("line 7: line too long").
    Status Failure() const { return m_strError.empty() ? Status::Ok() : Status::Failure(m_strError); }

    // The 1-based number of the line that Next handed out last.
    std::uint64_t LineNumber() const { return m_nLine; }

private:
    bool Refill();
    // At the end of the source: the bytes after the last line end (in
    // m_strJoined when `bJoined`) as the last line, if there are any.
    bool LastLine(std::string_view& line, bool bJoined);
    void FindMark();
    bool Fail(std::string_view reason);

    IByteSource& m_source;
    std::unique_ptr<char[]> m_block;
    std::size_t m_nPos = 0;      // next unread byte of m_block
    std::size_t m_nEnd = 0;      // bytes in m_block
    std::size_t m_nMark = 0;     // the next 0x1A from m_nPos on, else m_nEnd
    std::uint64_t m_nOffset = 0; // file offset of the next block
    std::uint64_t m_nLine = 0;
    bool m_bDone = false;        // end of file or an error reached
    bool m_bReadFailed = false;  // the last read of the source failed
    std::string m_strJoined;     // a line crossing a block end
    std::string m_strError;      // the error that ended the reading
};

// The last address of the text formats: S3 records and Intel HEX extended
// linear addresses count 32 bits. A record whose data would run on past it
// is an error, never wrapped to address 0 nor taken at an address the
// format cannot write.
inline constexpr std::uint64_t kLastTextAddress = 0xFFFF'FFFFu;
inline constexpr const char* kPastLastTextAddress = "data runs past 0xFFFFFFFF, the end of the 32-bit address space";

// "line N: reason", the form of every error of the text formats.
std::string LineError(std::uint64_t line, std::string_view reason);

// The line without the blanks and tabs at its end.
inline std::string_view TrimTrailingBlanks(std::string_view line)
{
    std::size_t length = line.size();
    while (length > 0 && (line[length - 1] == ' ' || line[length - 1] == '\t'))
        --length;
    return line.substr(0, length);
}

// Decodes `count` pairs of hexadecimal digits (either case) from `digits`
// on into `bytes` and adds the bytes to `sum` (text/hex_pairs.h). Returns
// false when any of the characters is not a digit; the bytes and the sum
// are then of no use, and HexDigitsEnd finds the character.
inline bool DecodeHexPairs(const char* digits, std::size_t count, std::uint8_t* bytes, unsigned& sum)
{
    return text::DecodeHexPairs(digits, count, bytes, sum, text::HexLetters::EitherCase) == count;
}

// The index of the first character of `line` that is not a hexadecimal
// digit (either case), or its length when all are.
inline std::size_t HexDigitsEnd(std::string_view line)
{
    return text::HexDigitsEnd(line, text::HexLetters::EitherCase);
}

} // namespace romprep
