#pragma once
// What `ravelist --help` and `ravelist --version` print: the usage and the
// version line, each ending in a line end.

#include "platform/file_system.h"

#include <string>

// The usage of the program of a host: a Windows build has its window
// linked in, as a windowed program, and says so. A build without a window
// (bWindow false, the batch-only program) says that a run needs -p or -u.
std::string RavelistUsage(platform::PathStyle host, bool bWindow = true);
std::string RavelistUsage(bool bWindow = true); // of this host
std::string RavelistVersion();

// When the command line is exactly one of those two words, prints its text
// on the standard output stream and returns true with the exit code set (0,
// or 1 when the text could not be written). Any other command line is left
// to the ordinary parsing. A text that cannot be written is said on the
// standard error stream ("Can't write the help text to ...").
bool RunInfoCommand(int argc, const char* const* argv, int& exitCode, bool bWindow = true);
