#pragma once
// The files of one pack or unpack as the output rule sees them: what the run
// reads and what it writes. Nothing is written over a file the run reads,
// nor one output over another: an output that is such a file (the same file
// by identity, through links or another letter case too) stops the run
// before anything is written.

#include <string>
#include <vector>

class OrderRun;

// The files the run reads: the device INI file, its properties file, and
// the input files (pack) or the packed file (unpack).
std::vector<std::string> RunReadFiles(const OrderRun& run);

// The files it writes: the packed file (pack) or the output files
// (unpack), in the order they are written.
std::vector<std::string> RunOutputFiles(const OrderRun& run);

// Holds every output against the files read and the outputs before it.
// Returns 1 when there is no clash; else reports the first one
// ("Packed file is an input file : %s", ...) with the output's path and
// returns 0.
int CheckRunOutputs(OrderRun& run);

// Whether a path is one of the files of the order the model describes
// (the device INI file, its properties file, every input and output file
// and the packed file of both directions), by identity: the settings file
// is never written over one of them.
bool IsFileOfTheOrder(const std::string& path);
