/*
 * Builds the help and version texts in memory and writes one of them when the command line asks
 * for exactly that. RunInfoCommand picks the text together with the message for a failed write,
 * then leaves through a single write step that settles the exit code. The usage is fixed text with
 * two variable passages, chosen by the host's path style and by whether the build has a window.
 */
#include "app/program_info.h"

#include "app/app_messages.h"

#include <cstdio>
#include <cstring>

// The help text is made here whole, not from the message table: it is one
// document, whose lines change with the host and the build together and
// are held against the manual page and the guide as one.
std::string RavelistUsage(platform::PathStyle host, bool bWindow)
{
    // Empty unless a window build runs on a Windows host. The passage carries its own blank line
    // at the end, so leaving it out leaves no gap before the closing paragraph.
    const std::string windows =
        bWindow && host == platform::PathStyle::Windows
            ? "The window has the menus File, Tool (Pack, Unpack, Device INI Select,\n"
              "Password) and Help, and a toolbar with the same commands; Pack, Unpack and\n"
              "Password need a device INI file loaded. ravelist.exe is a windowed program:\n"
              "started from a console, a batch run prints its report there. The device INI\n"
              "file used last is remembered in ravelist.ini beside ravelist.exe, or in\n"
              "%APPDATA%\\Ravelist\\ravelist.ini where that folder cannot be written.\n"
              "\n"
            : "";
    // Depends on bWindow alone, so a window build on a POSIX host gets the first text without the
    // Windows passage. Both texts finish the sentence that the literal before them leaves open at
    // "unpacks it".
    const char* const modes = bWindow ? "into the order's files again (-u). Without -p or -u the window opens, with\n"
                                        "INIFILE loaded (else the device INI file used last).\n"
                                      : "into the order's files again (-u). This build has no window: every run\n"
                                        "needs -p or -u.\n";
    // The leading std::string makes each + join strings; the literals between two + signs are
    // already one literal by then.
    return std::string("Usage: ravelist [-p | -u] [-d FOLDER] [-n NAME]\n"
           "                [-s1 VERSION [-s2 PASSWORD | --password-file FILE]] [INIFILE]\n"
           "       ravelist --help | --version\n"
           "\n"
           "Checks the data files of a mask-ROM order against its device INI file and\n"
           "packs them into one packed file (-p), or checks a packed file and unpacks it\n")
           + modes +
           "\n"
           "  -p            pack the input files that INIFILE names\n"
           "  -u            unpack the packed file that INIFILE names\n"
           "  -d FOLDER     take every file of the order from FOLDER, and write it there\n"
           "  -n NAME       give every file of the order the base name NAME\n"
           "  -s1 VERSION   close the packed file with a flash-security block of VERSION\n"
           "  -s2 PASSWORD  the password of that block (needs -s1); other users can see it\n"
           "                in the process list, so rather give:\n"
           "  -s2 -         the password on the first line of the standard input\n"
           "  --password-file FILE\n"
           "                the password on the first line of FILE\n"
           "  --help        print this text\n"
           "  --version     print the version\n"
           "\n"
           + windows +
           "A batch run prints its report on the standard output stream and exits with\n"
           "status 0; a failed one prints one error text on the standard error stream and\n"
           "exits with status 1. See ravelist(1).\n";
}

std::string RavelistUsage(bool bWindow) { return RavelistUsage(platform::HostPathStyle(), bWindow); }

std::string RavelistVersion()
{
    return std::string("ravelist ") + RAVELIST_VERSION + "\n";
}

bool RunInfoCommand(int argc, const char* const* argv, int& exitCode, bool bWindow)
{
    // The count includes the program name: "ravelist --help" gives 2 and goes on, while "ravelist
    // --help -p" gives 3 and is declined with exitCode untouched.
    if (argc != 2)
        return false;
    std::string text;
    const char* lost = nullptr;
    if (std::strcmp(argv[1], "--help") == 0) {
        text = RavelistUsage(bWindow);
        lost = AppMessageText(AppMessage::HelpLost);
    } else if (std::strcmp(argv[1], "--version") == 0) {
        text = RavelistVersion();
        lost = AppMessageText(AppMessage::VersionLost);
    } else {
        return false;
    }
    // The stream may only buffer the text, so a full disk or closed pipe can show first in fflush;
    // without it a lost text could still end with status 0.
    const bool bWritten = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
    if (!bWritten) {
        std::fputs(lost, stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    }
    exitCode = bWritten ? 0 : 1;
    // True even after a failed write: the word has been dealt with, and the failure shows in
    // exitCode.
    return true;
}
