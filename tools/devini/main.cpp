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
        const devini::Outcome refused =
            Status::Failure(words.Word(word) + ": holds a character outside the ANSI code page (shown as ?)");
        std::fputs(devini::ProgramMessages(refused).c_str(), stderr);
        return devini::ExitStatus(refused);
    }
    std::vector<std::string> args;
    for (int i = 1; i < words.Count(); ++i)
        args.push_back(words.Word(i));
    // Every failure of the run comes back here and is printed once.
    const devini::Outcome outcome = devini::RunDevini(args, stdout);
    std::fputs(devini::ProgramMessages(outcome).c_str(), stderr);
    return devini::ExitStatus(outcome);
}
