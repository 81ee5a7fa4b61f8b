#pragma once
// The command line of ravelist:
//   ravelist [-p | -u] [-d FOLDER] [-n NAME]
//            [-s1 VERSION [-s2 PASSWORD | -s2 - | --password-file FILE]] INIFILE
// ParseCommandLine fills g_runOptions; errors are left in m_strError (the
// last one stored stands).
//
// The password comes from the word after -s2, or, with "-s2 -", from the
// first line of the standard input, or from the first line of the file of
// --password-file. It is read only once the rest of the command line is
// sound (no error text stored), after every word was parsed.
//
// A word that the ANSI code page of a Windows host cannot hold exactly is
// never taken for a look-alike of itself (see the overload over
// platform::CCommandLineWords).

#include "platform/command_line_words.h"

#include <cstddef>
#include <cstdio>

// The longest password read from the standard input or a password file.
constexpr std::size_t kPasswordLineMax = 4096;

void ParseCommandLine(int argc, const char* const* argv);
// The same, with "-s2 -" reading `standardInput` in place of the process's
// standard input.
void ParseCommandLine(int argc, const char* const* argv, std::FILE* standardInput);
// The same over the words of a Windows command line, some of which the ANSI
// code page may not hold exactly (platform::CCommandLineWords). Such a word
// is not taken for what it would name: as the INI file, the folder of -d or
// the name of -n it is stored and marked (m_bIniFileNotHeld,
// m_bFolderNotHeld, m_bBaseNameNotHeld), and start-up and the batch run
// refuse it with "Illegal character"; as the parameter of -s1, -s2 or
// --password-file it is an error at once.
void ParseCommandLine(const platform::CCommandLineWords& words, std::FILE* standardInput);
