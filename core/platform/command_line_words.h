#pragma once
// The words of the process's command line as the programs take them.
//
// On Windows the C runtime builds the 8-bit argument vector from the wide
// command line through the ANSI code page, with a look-alike or a "?" where
// the code page lacks a character: such a word names another file than the
// one the user wrote. Each word is therefore checked against the wide
// command line; one that the code page cannot hold exactly stands with a
// "?" for each such character (ansi_text.h) and is marked as not held, so
// that the program refuses it. On a POSIX host a word is the bytes that the
// file system takes, held as it is.

#include "platform/ansi_text.h"

#include <string>
#include <vector>

namespace platform {

class CCommandLineWords {
public:
    // Every word as it stands, held exactly.
    CCommandLineWords(int argc, const char* const* argv);
    // The C runtime's words checked against `wideWords`, the words of the
    // wide command line (the program's name first), in `codePage`. When
    // every wide word converts exactly, the runtime's words stand: they are
    // the user's. Otherwise the conversions of the wide words stand, each
    // held as its conversion says; the runtime's words cannot be trusted
    // then, and a look-alike among them may even split another way. The
    // program's name (word 0) is always the runtime's, and held.
    CCommandLineWords(int argc, const char* const* argv, const std::vector<std::wstring>& wideWords,
                      const IAnsiCodePage& codePage);

    CCommandLineWords(const CCommandLineWords& other);
    CCommandLineWords& operator=(const CCommandLineWords& other);

    int Count() const { return static_cast<int>(m_words.size()); }
    // The words as an argument vector: Count() words and a null pointer,
    // valid while this object lives unchanged.
    const char* const* Argv() const { return m_argv.data(); }
    const std::string& Word(int index) const { return m_words[static_cast<std::size_t>(index)]; }
    // Whether the word stands exactly as the user wrote it (true for an
    // index out of range).
    bool Held(int index) const;
    // The index of the first word after the program's name that is not
    // held, or 0 when every word is.
    int FirstNotHeld() const;

private:
    void PointArgv();

    std::vector<std::string> m_words;
    std::vector<bool> m_held;
    std::vector<const char*> m_argv;
};

// The process's command line: on Windows `argv` checked against the wide
// command line (GetCommandLineW split by CommandLineToArgvW) in the host's
// ANSI code page; elsewhere `argv` as it stands.
CCommandLineWords HostCommandLine(int argc, const char* const* argv);

#ifdef _WIN32
// The same against a wide command line given as text.
CCommandLineWords CommandLineFromWide(int argc, const char* const* argv, const wchar_t* commandLine);
#endif

} // namespace platform
