/*
 * Passes the arguments after the program name to RunDevini and returns its status.
 */
#include "devini_commands.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return RunDevini(args, stdout, stderr);
}
