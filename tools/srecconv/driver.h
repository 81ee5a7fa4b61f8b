// The srecconv run, from the command line to the exit status.
#pragma once

// Runs the tool. Returns the exit status: 1 when an error message was
// printed, else 0.
int srecconv_main(int argc, const char* const* argv);
