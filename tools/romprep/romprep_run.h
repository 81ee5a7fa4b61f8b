#pragma once
// One run of romprep: the device INI file's ROM section, the images read
// into its ROM one after another, the ROM data file written, and the
// summary a customer compares with the maker's verification listing.

#include "romprep_options.h"

#include <string>

namespace romprep {

// Runs the options' action. The summary (or the help or version text) goes
// into `out`, an error into `err` as whole lines beginning with "romprep: ".
// Returns the exit status: 0, or 1 after an error.
int RunRomprep(const RomprepOptions& options, std::string& out, std::string& err);

// The file that a run without -o writes: the data file the INI file names,
// in the INI file's folder when the name has none.
std::string DefaultOutputPath(const std::string& iniPath, const std::string& dataFilePath);

} // namespace romprep
