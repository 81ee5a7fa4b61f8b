#pragma once
// Text input file that reads like the Windows C runtime's text mode on every
// host: CR LF reads as LF, a byte 0x1A ends the file, and a read takes at most
// N characters, keeping the LF when it fits (like fgets with a buffer of N+1).
// The logical position can be read and restored, so a reader can look ahead
// and go back. Reads are served from a large block buffer, filled from the
// file system selected when the file was opened (file_system_seam.h; a file
// of the memory volume comes whole, as one block).

#include "platform/file_streams.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CTextInputFile {
public:
    CTextInputFile() = default;
    ~CTextInputFile();
    CTextInputFile(const CTextInputFile&) = delete;
    CTextInputFile& operator=(const CTextInputFile&) = delete;

    // Opens a file for reading. The path is given as the user or the device
    // INI file wrote it; the platform layer converts it for the file system.
    // bTextMode false reads raw bytes (no CR LF folding, no 0x1A end).
    // Returns 1 on success, 0 on failure.
    int Open(const std::string& path, bool bTextMode = true);
    void Close();
    bool IsOpen() const { return m_stream != nullptr; }

    // Reads the next line: at most maxChars characters, stopping after an LF
    // (which is kept). Returns 0 (and an empty line) at end of file before
    // the first character, else 1.
    int ReadString(std::string& line, std::size_t maxChars);

    // Reads one character; returns -1 at end of file.
    int ReadChar();

    // Reads the next bytes raw, whatever the mode: up to and including the
    // first byte `stop`, at most maxChars of them. Neither CR LF nor 0x1A is
    // special, so in text mode it reads on past the 0x1A that ended the
    // text. Returns 0 (and an empty line) at end of file before the first
    // byte, else 1.
    int ReadRawUntil(std::string& line, std::size_t maxChars, char stop);

    // Reads up to `count` bytes raw, whatever the mode, into buffer.
    // Returns how many it read: fewer only at the end of the file.
    std::size_t ReadRaw(char* buffer, std::size_t count);

    // Whether a read of the file failed (an I/O error, not its end); the
    // reads return what came before it as if the file ended there, so a
    // reader that asks after each read knows that its last piece may be
    // cut short and that the file did not end.
    bool HasReadError() const { return m_bReadError; }
    // The path the open file was opened by, as given to Open; empty while
    // closed.
    const std::string& GetPath() const { return m_strPath; }

    // Logical position: the byte offset in the file of the next character.
    std::uint64_t GetPosition() const;
    // Restores a position returned by GetPosition. Returns 1 or 0.
    int Seek(std::uint64_t position);

private:
    int FillBuffer();
    int NextRawByte();
    int PeekRawByte();
    // A search of the block for one character: there is none from index
    // `from` up to index `at` (the character's index, or the block's size).
    struct BlockSearch {
        std::size_t from = static_cast<std::size_t>(-1);
        std::size_t at = 0;
    };
    // The index in the block of the next byte c at or after the position,
    // or the block's size when there is none. A search is reused while the
    // position lies within it, so each byte of a block is looked at once
    // for each of the characters a line read stops at.
    std::size_t NextInBlock(BlockSearch& search, char c);
    void ForgetSearches();

    std::unique_ptr<platform::IInputStream> m_stream; // null while closed
    std::string m_strPath;        // as given to Open
    bool m_bTextMode = true;
    bool m_bEof = false;          // 0x1A seen or end of file reached
    bool m_bReadError = false;    // a read failed
    std::string m_buffer;         // current block
    std::size_t m_nBufPos = 0;    // next byte in m_buffer
    std::uint64_t m_nBufStart = 0; // file offset of m_buffer[0]
    BlockSearch m_nextLf;         // searches of NextInBlock
    BlockSearch m_nextCr;
    BlockSearch m_nextCtrlZ;
};
