#include "devini_commands.h"

#include "platform/command_line_words.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // On Windows a word that the ANSI code page cannot hold exactly would
    // name another file (the C runtime puts a look-alike or a "?" in it).
    const platform::CCommandLineWords words = platform::HostCommandLine(argc, argv);
    if (const int word = words.FirstNotHeld()) {
        std::fprintf(stderr, "devini: %s: holds a character outside the ANSI code page (shown as ?)\n",
                     words.Word(word).c_str());
        return 1;
    }
    std::vector<std::string> args;
    for (int i = 1; i < words.Count(); ++i)
        args.push_back(words.Word(i));
    return RunDevini(args, stdout, stderr);
}
