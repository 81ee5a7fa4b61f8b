// srecconv.exe's arguments against the wide command line. The C runtime
// makes the 8-bit arguments (and expands their wildcards) through the ANSI
// code page, with a look-alike or a "?" where the code page lacks a
// character: such an argument names another file than the one the user
// wrote. Linked into srecconv.exe only.
#pragma once

#include <string>

// `wide` (of `length` characters) in the ANSI code page when the code page
// holds it exactly; else false, with a "?" in `ansi` for each character it
// cannot hold.
bool ansi_exactly(const wchar_t* wide, int length, std::string& ansi);

// Checks every argument of the wide command line, and every name that an
// argument with a wildcard matches in its folder. Returns false after the
// message of the first that the code page cannot hold exactly.
bool arguments_fit_ansi();
