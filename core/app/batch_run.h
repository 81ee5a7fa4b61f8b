#pragma once
// The batch run: packs or unpacks without any window once start-up has
// loaded the device INI file named on the command line. The success report
// goes to the standard output stream; an error stays in
// g_runOptions.m_strError for start-up to print.

#include <cstdio>
#include <string>

class OrderRun;

// Checks the names, runs the operation of g_nRunMode and reports the
// result. Returns 1 on success, 0 after a failure that has been reported
// (a report that could not be written is a failure too).
int RunBatch();

// Checks the device model's names for the run's operation and puts the
// packed file's path into its engine. Returns 1 when every name passes, 0
// after reporting the first failure.
int CheckBatchNames(OrderRun& run);

// The success report of the operation of g_nRunMode, without the final line
// end that ReportBatchResult adds.
std::string FormatBatchResult();

// Writes the success report followed by a line end and flushes the stream.
// Returns 1, or 0 when the stream did not take the whole report.
int ReportBatchResult(std::FILE* out);
int ReportBatchResult(); // to the standard output stream

// Rewrite every path of the device model for -d (the folder) and -n (the
// base name).
void ApplyFolderOption(const std::string& folder);
void ApplyBaseNameOption(const std::string& baseName);
