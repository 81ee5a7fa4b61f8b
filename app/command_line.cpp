/*
 * Turns the argument words into g_runOptions in one pass. ParseWord handles one word and may take
 * the next one as its parameter through the shared m_nIndex; m_bStop ends the pass early. Run then
 * tests what needs the whole line: -s2 without -s1, and -p together with -u. Errors are stored and
 * not returned, so the caller has to look at m_strError afterwards.
 */
#include "app/command_line.h"

#include "state/run_state.h"

#include <string>

namespace {

// The version and the password each stand on a line of the packed file's
// security block. A line end would split that line, and 0x1A ends a file
// read in text mode: either would give the reader another password than
// the one given.
bool BreaksSecurityLine(const std::string& value)
{
    return value.find_first_of("\r\n\x1a") != std::string::npos;
}

class CCommandLineParser {
public:
    CCommandLineParser(int argc, const char* const* argv) : m_argc(argc), m_argv(argv) {}

    void Run()
    {
        CRunOptions& o = g_runOptions;
        // Only the error text is reset. Options set by an earlier parse would stay, so the parser
        // counts on g_runOptions being in its initial state.
        o.m_strError.clear();
        m_bStop = false;
        // The index is a member because FetchParameter moves it too: in "-d out a.ini" the option
        // is word 1, its parameter word 2, and the loop resumes at word 3.
        for (m_nIndex = 1; m_nIndex < m_argc && !m_bStop; ++m_nIndex)
            ParseWord(m_argv[m_nIndex] ? m_argv[m_nIndex] : "");
        // Tested after the loop so that -s1 and -s2 may come in either order. Setting m_bStop
        // keeps the test of -p and -u below from replacing this error.
        if (!m_bStop && o.m_bSecurityPassword && !o.m_bSecurityVersion) {
            o.m_strError = "Can't omit -s1 option";
            m_bStop = true;
        }
        // Worked out even when the pass stopped on an error, from the flags set up to that point.
        o.m_bBatch = (o.m_bPack || o.m_bUnpack) ? 1 : 0;
        if (!m_bStop && o.m_bPack && o.m_bUnpack)
            o.m_strError = "Specify one of -p and -u options";
    }

private:
    void Unrecognized(const std::string& word)
    {
        g_runOptions.m_strError = "Unrecognized option -" + word.substr(1);
    }

    // Consumes the next argument as the parameter of the current option.
    bool FetchParameter(std::string& value)
    {
        // Moved on before the test, so a refused word is not parsed as an option of its own; both
        // callers stop the pass on false. A parameter can't begin with "-".
        ++m_nIndex;
        if (m_nIndex >= m_argc || !m_argv[m_nIndex] || m_argv[m_nIndex][0] == '\0'
            || m_argv[m_nIndex][0] == '-') {
            g_runOptions.m_strError = "Argument is missing";
            return false;
        }
        value = m_argv[m_nIndex];
        return true;
    }

    void ParseWord(const std::string& word)
    {
        CRunOptions& o = g_runOptions;
        if (word.empty() || word[0] != '-') {
            // When several words lack the "-", the last one stands as the INI file.
            o.m_strIniFile = word;
            return;
        }
        const char letter = word.size() > 1 ? word[1] : '\0';
        switch (letter) {
        case 'p':
        case 'u':
            // A word such as -px stops the pass, yet the flag below is still set, so the run
            // counts as a batch run.
            if (word.size() > 2) {
                Unrecognized(word);
                m_bStop = true;
            }
            (letter == 'p' ? o.m_bPack : o.m_bUnpack) = 1;
            break;
        case 'd':
        case 'n': {
            // A longer word stores the error but does not stop the pass: the parameter is still
            // consumed and kept.
            if (word.size() > 2)
                Unrecognized(word);
            std::string value;
            if (!FetchParameter(value)) {
                m_bStop = true;
            } else if (letter == 'd') {
                o.m_strFolder = value;
                o.m_bFolder = 1;
            } else {
                o.m_strBaseName = value;
                o.m_bBaseName = 1;
            }
            break;
        }
        case 's':
            ParseSecurityWord(word);
            break;
        default:
            Unrecognized(word);
            m_bStop = true;
            break;
        }
    }

    void ParseSecurityWord(const std::string& word)
    {
        CRunOptions& o = g_runOptions;
        // A word such as -s12 gets the error and is still handled as -s1, while -s alone or -s3
        // ends the pass below.
        if (word.size() != 3)
            Unrecognized(word);
        const char which = word.size() > 2 ? word[2] : '\0';
        if (which != '1' && which != '2') {
            Unrecognized(word);
            m_bStop = true;
            return;
        }
        std::string value;
        if (!FetchParameter(value)) {
            // Replaces the general "Argument is missing" that FetchParameter has just stored.
            o.m_strError = which == '1' ? "Can't omit parameter of -s1 option"
                                        : "Can't omit parameter of -s2 option";
            m_bStop = true;
        } else if (BreaksSecurityLine(value)) {
            o.m_strError = which == '1' ? "Illegal character in parameter of -s1 option"
                                        : "Illegal character in parameter of -s2 option";
            m_bStop = true;
        } else if (which == '1') {
            o.m_strSecurityVersion = value;
            o.m_bSecurityVersion = 1;
        } else {
            o.m_strSecurityPassword = value;
            o.m_bSecurityPassword = 1;
        }
    }

    int m_argc;
    const char* const* m_argv;
    int m_nIndex = 1;
    bool m_bStop = false;
};

} // namespace

void ParseCommandLine(int argc, const char* const* argv)
{
    CCommandLineParser(argc, argv).Run();
}
