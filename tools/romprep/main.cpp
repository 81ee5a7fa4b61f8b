// romprep: a toolchain's image into the order's ROM data file.

#include "romprep_options.h"
#include "romprep_run.h"

#include "platform/command_line_words.h"

#include <cstdio>
#include <string>

namespace {

bool Print(std::FILE* stream, const std::string& text)
{
    // The flush brings out errors that buffering holds back: fwrite can accept every byte before
    // any reaches its destination.
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    // On Windows a word that the ANSI code page cannot hold exactly would
    // name another file (the C runtime puts a look-alike or a "?" in it).
    const platform::CCommandLineWords words = platform::HostCommandLine(argc, argv);
    if (const int word = words.FirstNotHeld()) {
        Print(stderr, "romprep: '" + words.Word(word) + "' holds a character outside the ANSI code page (shown as ?)\n");
        return 1;
    }
    const Expected<romprep::RomprepOptions> options = romprep::ParseRomprepArgs(words.Count(), words.Argv());
    if (!options) {
        Print(stderr, romprep::ProgramMessages(options.Message()) + "Try 'romprep --help' for more information.\n");
        return 1;
    }
    // Every failure of the run comes back here with its message, printed
    // once; a run that succeeded prints its warnings, then its summary.
    const Expected<romprep::RomprepReport> report = romprep::RunRomprep(options.Value());
    if (!report) {
        Print(stderr, romprep::ProgramMessages(report.Message()));
        return 1;
    }
    Print(stderr, romprep::ProgramMessages(report.Value()));
    if (!Print(stdout, report.Value().out)) {
        Print(stderr, romprep::ProgramMessages("cannot write to the standard output stream"));
        return 1;
    }
    return 0;
}
