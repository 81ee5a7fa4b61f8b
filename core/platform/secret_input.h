#pragma once
// Reading a password that is given on a line of its own: the first line of
// the standard input or of a file. The line is read without a buffer of
// its own besides `line` (which the caller wipes, secret_memory.h), so that
// no other copy of it stays in memory.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

namespace platform {

enum class SecretLineResult {
    Read,       // `line` holds the line (empty for an empty input or line)
    CannotOpen, // the file cannot be opened (missing, no permission, a folder)
    ReadError,  // a read failed before the line ended
    TooLong,    // the line holds more than maxLength bytes
};

// Reads the first line of the stream, byte by byte and unbuffered (so the
// stream must not have been read before): the bytes up to the first LF or
// the end of the stream. Its LF and a CR right before the LF are removed;
// nothing else is changed, a CR elsewhere is kept. On Windows the stream is
// read in binary mode, so that CR LF and the byte 0x1A are seen as they
// are. At a terminal what is typed is not shown while the line is read
// (only its line end is).
SecretLineResult ReadSecretLine(std::FILE* stream, std::string& line, std::size_t maxLength);

// The same for the first line of a file, opened on the selected file system
// (file_system_seam.h) by the path as the user gave it.
SecretLineResult ReadSecretFileLine(const std::string& path, std::string& line, std::size_t maxLength);

// Switches a terminal's echo off for the lifetime of the object, and back
// as it was. Does nothing for a stream that is no terminal.
class CTerminalEchoOff {
public:
    explicit CTerminalEchoOff(std::FILE* stream);
    ~CTerminalEchoOff();
    CTerminalEchoOff(const CTerminalEchoOff&) = delete;
    CTerminalEchoOff& operator=(const CTerminalEchoOff&) = delete;

private:
    struct CSaved;                   // the terminal's settings as they were
    std::unique_ptr<CSaved> m_pSaved; // null when nothing was changed
};

} // namespace platform
