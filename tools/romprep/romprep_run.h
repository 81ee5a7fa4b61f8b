#pragma once
// One run of romprep: the device INI file's ROM section, the images read
// into its ROM one after another, the ROM data file written, and the
// summary a customer compares with the maker's verification listing.

#include "romprep_options.h"

#include "platform/status.h"

#include <string>
#include <vector>

namespace romprep {

// What a run that succeeded tells: the summary (or the help or version
// text) for the standard output stream, and the warnings.
struct RomprepReport {
    std::string out;
    std::vector<std::string> warnings; // without "romprep: warning: "
};

// Runs the options' action: its report, or the failure that stopped it.
Expected<RomprepReport> RunRomprep(const RomprepOptions& options);

// The lines romprep prints on the standard error stream: for a failure's
// message ("romprep: MESSAGE"), or for a report's warnings.
std::string ProgramMessages(const std::string& message);
std::string ProgramMessages(const RomprepReport& report);

// The file that a run without -o writes: the data file the INI file names,
// in the INI file's folder when the name has none.
std::string DefaultOutputPath(const std::string& iniPath, const std::string& dataFilePath);

} // namespace romprep
