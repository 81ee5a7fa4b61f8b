#pragma once
// The devini tool: scrambles and unscrambles device INI files, shows the
// model that the loader builds from one, and builds one from its readable
// description.

#include <cstdio>
#include <string>
#include <vector>

// Runs one devini command line (the arguments after the program name).
// Results go to out, messages to err. Returns the exit status, 0 or 1.
int RunDevini(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
