// ravelist: packs and unpacks the data files of a mask-ROM order.

#include "app/startup.h"
#ifdef RAVELIST_WITH_GUI
#include "app/window_loader.h"
#endif
#include "platform/command_line_words.h"

int main(int argc, char** argv)
{
    // On Windows each word as the wide command line gives it, checked
    // against the ANSI code page: a word the code page cannot hold exactly
    // is refused, where the C runtime's own would be a look-alike.
    const platform::CCommandLineWords words = platform::HostCommandLine(argc, argv);
#ifdef RAVELIST_WITH_GUI
    PrepareStandardStreams();
    return RunStartup(words, OpenWindow);
#else
    return RunStartup(words);
#endif
}
