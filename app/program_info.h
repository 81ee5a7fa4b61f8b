#pragma once
// What `ravelist --help` and `ravelist --version` print: the usage and the
// version line, each ending in a line end.

#include <string>

std::string RavelistUsage();
std::string RavelistVersion();

// When the command line is exactly one of those two words, prints its text
// on the standard output stream and returns true with the exit code set (0,
// or 1 when the text could not be written). Any other command line is left
// to the ordinary parsing.
bool RunInfoCommand(int argc, const char* const* argv, int& exitCode);
