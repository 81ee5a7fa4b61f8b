#include "app/command_line.h"

#include "app/app_messages.h"
#include "app/run_password.h"
#include "platform/secret_input.h"
#include "platform/secret_memory.h"
#include "state/run_state.h"

#include <string>

namespace {

constexpr const char* kPasswordFileOption = "--password-file";

// The version and the password each stand on a line of the packed file's
// security block. A line end would split that line, and 0x1A ends a file
// read in text mode: either would give the reader another password than
// the one given.
bool BreaksSecurityLine(const std::string& value)
{
    return value.find_first_of("\r\n\x1a") != std::string::npos;
}

// A password read from a line may hold what no word of a command line can:
// a NUL byte, or the byte-order mark that an editor or a shell writes at
// the start of a UTF-8 text. Neither is meant as part of a password, and
// either would stand in the packed file unseen.
bool BreaksReadPassword(const std::string& value)
{
    return BreaksSecurityLine(value) || value.find('\0') != std::string::npos || value.starts_with("\xEF\xBB\xBF");
}

// Where the password of the run comes from.
enum PasswordSource {
    PASSWORD_NONE,
    PASSWORD_ARGUMENT,       // -s2 PASSWORD: already stored
    PASSWORD_STANDARD_INPUT, // -s2 -
    PASSWORD_FILE,           // --password-file FILE
};

class CCommandLineParser {
public:
    CCommandLineParser(const platform::CCommandLineWords& words, std::FILE* standardInput)
        : m_words(words), m_argc(words.Count()), m_argv(words.Argv()), m_pStandardInput(standardInput)
    {
    }

    void Run()
    {
        CRunOptions& o = g_runOptions;
        o.m_strError.clear();
        m_bStop = false;
        for (m_nIndex = 1; m_nIndex < m_argc && !m_bStop; ++m_nIndex)
            ParseWord(m_argv[m_nIndex] ? m_argv[m_nIndex] : "");
        if (!m_bStop && m_bPasswordWord && m_bPasswordFileWord) {
            // Neither is used, not even by a window.
            ForgetPassword();
            o.m_strError = AppMessageText(AppMessage::PasswordOrPasswordFile);
            m_bStop = true;
        }
        const bool bPassword = o.m_bSecurityPassword || m_source != PASSWORD_NONE;
        if (!m_bStop && bPassword && !o.m_bSecurityVersion) {
            o.m_strError = AppMessageText(AppMessage::VersionOptionOmitted);
            m_bStop = true;
        }
        o.m_bBatch = (o.m_bPack || o.m_bUnpack) ? 1 : 0;
        if (!m_bStop && o.m_bPack && o.m_bUnpack)
            o.m_strError = AppMessageText(AppMessage::PackOrUnpack);
        // Read only for a command line that stands: a run that fails anyway
        // takes nothing from the standard input or a file.
        if (!m_bStop && o.m_strError.empty())
            ReadPassword();
    }

private:
    void Unrecognized(const std::string& word)
    {
        g_runOptions.m_strError = FormatAppMessage(AppMessageWithText::UnrecognizedOption, word.substr(1));
    }

    // Consumes the next argument as the parameter of the current option.
    bool FetchParameter(std::string& value)
    {
        ++m_nIndex;
        if (m_nIndex >= m_argc || !m_argv[m_nIndex] || m_argv[m_nIndex][0] == '\0'
            || m_argv[m_nIndex][0] == '-') {
            g_runOptions.m_strError = AppMessageText(AppMessage::ArgumentMissing);
            return false;
        }
        value = m_argv[m_nIndex];
        return true;
    }

    // Whether the next argument is the lone "-" that stands for the
    // standard input.
    bool NextIsStandardInput() const
    {
        const int next = m_nIndex + 1;
        return next < m_argc && m_argv[next] && std::string(m_argv[next]) == "-";
    }

    void ParseWord(const std::string& word)
    {
        CRunOptions& o = g_runOptions;
        if (word.empty() || word[0] != '-') {
            o.m_strIniFile = word;
            o.m_bIniFileNotHeld = m_words.Held(m_nIndex) ? 0 : 1;
            return;
        }
        if (word == kPasswordFileOption) {
            ParsePasswordFileWord();
            return;
        }
        const char letter = word.size() > 1 ? word[1] : '\0';
        switch (letter) {
        case 'p':
        case 'u':
            if (word.size() > 2) {
                Unrecognized(word);
                m_bStop = true;
            }
            (letter == 'p' ? o.m_bPack : o.m_bUnpack) = 1;
            break;
        case 'd':
        case 'n': {
            if (word.size() > 2)
                Unrecognized(word);
            std::string value;
            if (!FetchParameter(value)) {
                m_bStop = true;
            } else if (letter == 'd') {
                o.m_strFolder = value;
                o.m_bFolder = 1;
                o.m_bFolderNotHeld = m_words.Held(m_nIndex) ? 0 : 1;
            } else {
                o.m_strBaseName = value;
                o.m_bBaseName = 1;
                o.m_bBaseNameNotHeld = m_words.Held(m_nIndex) ? 0 : 1;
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
        if (word.size() != 3)
            Unrecognized(word);
        const char which = word.size() > 2 ? word[2] : '\0';
        if (which != '1' && which != '2') {
            Unrecognized(word);
            m_bStop = true;
            return;
        }
        if (which == '2') {
            m_bPasswordWord = true;
            if (NextIsStandardInput()) {
                ++m_nIndex; // the "-" is this option's parameter
                ForgetPassword();
                m_source = PASSWORD_STANDARD_INPUT;
                return;
            }
        }
        std::string value;
        const platform::CWipeOnExit wipeValue(value);
        if (!FetchParameter(value)) {
            o.m_strError = AppMessageText(which == '1' ? AppMessage::VersionParameterOmitted
                                                       : AppMessage::PasswordParameterOmitted);
            m_bStop = true;
        } else if (BreaksSecurityLine(value) || !m_words.Held(m_nIndex)) {
            // A version or password that the code page cannot hold would
            // go into the packed file as another one.
            o.m_strError = AppMessageText(which == '1' ? AppMessage::VersionIllegalCharacter
                                                       : AppMessage::PasswordIllegalCharacter);
            m_bStop = true;
        } else if (which == '1') {
            o.m_strSecurityVersion = value;
            o.m_bSecurityVersion = 1;
        } else {
            StoreRunPassword(value);
            m_source = PASSWORD_ARGUMENT;
        }
    }

    void ParsePasswordFileWord()
    {
        m_bPasswordFileWord = true;
        std::string path;
        if (!FetchParameter(path)) {
            g_runOptions.m_strError = AppMessageText(AppMessage::PasswordFileParameterOmitted);
            m_bStop = true;
            return;
        }
        if (!m_words.Held(m_nIndex)) {
            // It would name another file than the one the user wrote.
            g_runOptions.m_strError = AppMessageText(AppMessage::PasswordFilePathNotHeld);
            m_bStop = true;
            return;
        }
        ForgetPassword();
        m_strPasswordFile = path;
        m_source = PASSWORD_FILE;
    }

    // A later password option replaces an earlier one.
    void ForgetPassword()
    {
        WipeRunPassword();
        m_source = PASSWORD_NONE;
    }

    void ReadPassword()
    {
        if (m_source == PASSWORD_STANDARD_INPUT)
            ReadPasswordFromStandardInput();
        else if (m_source == PASSWORD_FILE)
            ReadPasswordFromFile();
    }

    void ReadPasswordFromStandardInput()
    {
        CRunOptions& o = g_runOptions;
        std::string line;
        const platform::CWipeOnExit wipeLine(line);
        // Not dumpable before the first byte comes in.
        platform::MakeProcessNotDumpable();
        switch (platform::ReadSecretLine(m_pStandardInput, line, kPasswordLineMax)) {
        case platform::SecretLineResult::Read:
            break;
        case platform::SecretLineResult::TooLong:
            o.m_strError = AppMessageText(AppMessage::PasswordInputTooLong);
            return;
        default: o.m_strError = AppMessageText(AppMessage::PasswordInputUnreadable); return;
        }
        if (line.empty())
            o.m_strError = AppMessageText(AppMessage::PasswordParameterOmitted);
        else if (BreaksReadPassword(line))
            o.m_strError = AppMessageText(AppMessage::PasswordIllegalCharacter);
        else
            StoreRunPassword(line);
    }

    void ReadPasswordFromFile()
    {
        CRunOptions& o = g_runOptions;
        const std::string& path = m_strPasswordFile;
        std::string line;
        const platform::CWipeOnExit wipeLine(line);
        platform::MakeProcessNotDumpable();
        switch (platform::ReadSecretFileLine(path, line, kPasswordLineMax)) {
        case platform::SecretLineResult::Read:
            break;
        case platform::SecretLineResult::CannotOpen:
            o.m_strError = FormatAppMessage(AppMessageWithText::PasswordFileCantOpen, path);
            return;
        case platform::SecretLineResult::TooLong:
            o.m_strError = FormatAppMessage(AppMessageWithText::PasswordFileTooLong, path);
            return;
        default: o.m_strError = FormatAppMessage(AppMessageWithText::PasswordFileCantRead, path); return;
        }
        if (line.empty())
            o.m_strError = FormatAppMessage(AppMessageWithText::PasswordFileEmpty, path);
        else if (BreaksReadPassword(line))
            o.m_strError = FormatAppMessage(AppMessageWithText::PasswordFileIllegalLine, path);
        else
            StoreRunPassword(line);
    }

    const platform::CCommandLineWords& m_words;
    int m_argc;
    const char* const* m_argv;
    std::FILE* m_pStandardInput;
    int m_nIndex = 1;
    bool m_bStop = false;
    PasswordSource m_source = PASSWORD_NONE;
    bool m_bPasswordWord = false;     // -s2 given
    bool m_bPasswordFileWord = false; // --password-file given
    std::string m_strPasswordFile;
};

} // namespace

void ParseCommandLine(const platform::CCommandLineWords& words, std::FILE* standardInput)
{
    CCommandLineParser(words, standardInput).Run();
}

void ParseCommandLine(int argc, const char* const* argv, std::FILE* standardInput)
{
    ParseCommandLine(platform::CCommandLineWords(argc, argv), standardInput);
}

void ParseCommandLine(int argc, const char* const* argv)
{
    ParseCommandLine(argc, argv, stdin);
}
