// The function option checker: every option line names a defined option,
// the lines follow the order of the definitions, each definition has its
// line, and every selection lies within the definition's bounds.

#include "check/check_engine.h"
#include "check/document_reader.h"
#include "check/messages.h"
#include "check/reporter.h"
#include "model/decimal_text.h"
#include "text/ascii_case.h"
#include "text/line_cut.h"
#include "text/words.h"

#include <cstdio>
#include <vector>

namespace {

// The type OptionErrorCode selects the reporter's DATA_ERROR_OPTION overload. A report closes the
// source and target files, so callers return at once instead of reading on.
void ReportOptionError(CDataChecker& checker, OptionErrorCode code) { checker.m_reporter.ReportDataError(code); }

// A selection bound as text: at least two digits, and the line end after it
// when the token compared with it is the last of the line.
std::string BoundText(std::uint16_t value, bool withLineEnd)
{
    std::string text = (value < 10 ? "0" : "") + std::to_string(value);
    // The last token keeps its LF, and "12" with an LF sorts after a plain "12": without this the
    // highest selection would be refused at the end of a line.
    if (withLineEnd)
        text += '\n';
    return text;
}

std::string TrimmedUpper(const std::string& line)
{
    std::size_t begin = 0;
    std::size_t end = line.size();
    while (begin < end && text::IsCSpace(line[begin]))
        ++begin;
    while (end > begin && text::IsCSpace(line[end - 1]))
        --end;
    return text::UpperAscii(line.substr(begin, end - begin));
}

// Gives the seven characters that a line for this option must begin with: 12 becomes OPT0012. A
// five-digit number is cut to that width, 12345 to OPT1234, since CheckOptionData compares seven
// characters.
std::string OptionPrefix(std::uint16_t number)
{
    char text[16];
    std::snprintf(text, sizeof text, "OPT%04d", static_cast<int>(number));
    return std::string(text).substr(0, 7);
}

} // namespace

// Looks up the option that the current line names and leaves m_pOption on its definition for
// CheckSelections. The result 0 stands for the first option as well as for a failure, so callers
// have to test m_bOptionError.
int CDataChecker::FindOptionIndex()
{
    m_bOptionError = 0;
    const std::string& line = m_engine.m_szLine;
    const std::size_t start = static_cast<std::size_t>(ScanWord(line, 0));
    std::string name = start < line.size() ? line.substr(start) : std::string();
    const std::size_t blank = name.find(' ');
    // The name must be followed by a blank, and it needs the three letters
    // in front of the number.
    if (blank == std::string::npos || blank < 3) {
        ReportOptionError(*this, OPTION_ERROR_OPTION_NUMBER);
        m_bOptionError = 1;
        return 0;
    }
    name.erase(blank);

    if (IsUnpack())
        FindInputSection();

    // The three letters are skipped, not checked: the prefix comparison in CheckOptionData judges
    // them later.
    const std::uint16_t number = static_cast<std::uint16_t>(DecimalTextValue(name, 3));
    const CInputSection& section = document::CurrentSection(*this);
    for (std::size_t i = 0; i < section.m_aOptions.size(); ++i) {
        m_engine.m_cursor.m_pOption = section.m_aOptions[i].get();
        if (m_engine.m_cursor.m_pOption->m_wNumber == number)
            return static_cast<int>(i);
    }
    ReportOptionError(*this, OPTION_ERROR_OPTION_NUMBER);
    m_bOptionError = 1;
    return 0;
}

int CDataChecker::CheckSelections()
{
    static const COptionDef kNoOption;
    const COptionDef& def = m_engine.m_cursor.m_pOption ? *m_engine.m_cursor.m_pOption : kNoOption;
    const std::vector<std::string> tokens = text::SplitAtBlanks(m_engine.m_szLine);

    // Number of the selection being checked: with m_wMaxCount 2, a third one arrives with k = 3
    // and is refused.
    unsigned k = 1;
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        const std::string& token = tokens[i];
        if (token[0] == '\n')
            break;
        if (k > def.m_wMaxCount) {
            ReportOptionError(*this, OPTION_ERROR_SELECT_NUMBER);
            return 0;
        }
        const bool last = token.find('\n') != std::string::npos;
        // Texts are compared, not numbers: with bounds 1 and 12, the token 03 lies between 01 and
        // 12, while a bare 3 sorts above 12 and is refused.
        if (token < BoundText(def.m_wMinSelect, last) || token > BoundText(def.m_wMaxSelect, last)) {
            ReportOptionError(*this, OPTION_ERROR_SELECT_NUMBER);
            return 0;
        }
        ++k;
    }
    return 1;
}

int CDataChecker::CheckOptionData()
{
    const std::string modelWord = document::FirstWord(m_model.m_strModelName, 0);
    const CInputSection* section = &document::CurrentSection(*this);
    // The accepted option lines, trimmed and in upper case. The size is also the index of the
    // definition that the next line must match.
    std::vector<std::string> accepted;
    bool modelLineSeen = false;

    for (;;) {
        std::string& line = m_engine.m_szLine;
        switch (ReadDocumentLine()) {
        case DOC_COMMENT:
            if (!document::AcceptCommentLine(*this, line, modelLineSeen, modelWord, OPTION_ERROR_MODEL_NAME))
                return 0;
            break;

        case DOC_DATA: {
            FindOptionIndex();
            if (m_bOptionError)
                return 0;
            // In an unpack run the lookup above has chosen the section.
            section = &document::CurrentSection(*this);
            if (!CheckSelections())
                return 0;
            text::CutAtLineEnd(line);
            const std::string upper = TrimmedUpper(line);
            const std::size_t n = accepted.size();
            // Guards the access to m_aOptions[n] below: with three definitions, a fourth option
            // line has none at index 3.
            if (n >= section->m_aOptions.size()) {
                ReportOptionError(*this, OPTION_ERROR_OPTION_NUMBER);
                return 0;
            }
            const std::string prefix = upper.substr(0, 7);
            // The lookup takes any defined option; this enforces the order. With definitions 1, 2
            // and 3, a line for OPT0003 right after OPT0001 is refused, because OPT0002 is due.
            if (prefix != OptionPrefix(section->m_aOptions[n]->m_wNumber)) {
                ReportOptionError(*this, OPTION_ERROR_OPTION_NUMBER);
                return 0;
            }
            // Within one section a repeat gets past the order check only when two definitions
            // share their seven characters, as 12340 and 12345 do with OPT1234.
            for (const std::string& earlier : accepted) {
                if (earlier.substr(0, 7) == prefix) {
                    ReportOptionError(*this, OPTION_ERROR_OPTION_NUMBER);
                    return 0;
                }
            }
            accepted.push_back(upper);
            document::WriteDocumentLine(*this, line);
            break;
        }

        case DOC_END_MARK:
            text::CutAtLineEnd(line);
            if (accepted.size() < section->m_aOptions.size()) {
                // The report shows m_szLine, and a missing option has no line to show.
                line.clear();
                ReportOptionError(*this, OPTION_ERROR_MASK_NOT_ENOUGH);
                return 0;
            }
            document::WriteDocumentLine(*this, "*EOF");
            return 1;

        case DOC_READ_ERROR:
            return 0;

        default: // DOC_BACKSLASH, DOC_EOF
            ReportOptionError(*this, OPTION_ERROR_END_MARK);
            return 0;
        }
    }
}
