// The header check of the option and segment documents. It reads ahead in
// the data: the version on the first line must be the one the device
// expects, and every option the device requires must occur somewhere in the
// rest of the file. On success the input goes back to where it was, so the
// checker that follows reads the data from its first line. Nothing is
// written.

#include "check/check_engine.h"
#include "check/document_reader.h"
#include "check/messages.h"
#include "check/reporter.h"
#include "model/decimal_text.h"
#include "text/ascii_case.h"
#include "text/line_cut.h"

#include <cstdint>
#include <string>

namespace {

// Finds the version text of a line: from the first digit of the digits right
// before the first ".", or, when no digit stands there, from the first digit
// after it; to the end of the line without its LF. Returns false when the
// line holds no "." at all; the version is empty when no digit is found.
bool FindVersionText(const std::string& line, std::string& version)
{
    std::string text = line;
    text::CutAtLineEnd(text);
    const std::size_t dot = text.find('.');
    if (dot == std::string::npos)
        return false;
    std::size_t start = dot;
    while (start > 0 && text::IsDigit(text[start - 1]))
        --start;
    if (start == dot) {
        start = text.find_first_of("0123456789", dot + 1);
        if (start == std::string::npos) {
            version.clear();
            return true;
        }
    }
    version = text.substr(start);
    return true;
}

bool IsCommentOrBackslash(const std::string& line)
{
    return !line.empty() && (line[0] == '*' || line[0] == '\\');
}

class CHeaderCheck {
public:
    explicit CHeaderCheck(CDataChecker& checker)
        : m_checker(checker), m_nStart(checker.m_engine.m_fileSource.GetPosition())
    {
    }

    int CheckOptionDocument();
    int CheckSegmentDocument();

private:
    // The header is acceptable: back to the position on entry.
    int Accept()
    {
        m_checker.m_engine.m_fileSource.Seek(m_nStart);
        return 1;
    }
    template <class Code>
    int Reject(Code code)
    {
        m_checker.m_reporter.ReportDataError(code);
        return 0;
    }
    template <class Code>
    int RejectWithLine(Code code, const std::string& shown)
    {
        m_checker.m_engine.m_szLine = shown;
        return Reject(code);
    }

    enum ScanResult { SCAN_FOUND, SCAN_NOT_FOUND, SCAN_ACCEPT, SCAN_FAILED };
    ScanResult ScanForOption(const COptionDef& def);

    CDataChecker& m_checker;
    std::uint64_t m_nStart;
    bool m_bFirstLineRead = false;
};

// Scans from the entry position for the line of one option definition; the
// first line this check reads is the version line.
CHeaderCheck::ScanResult CHeaderCheck::ScanForOption(const COptionDef& def)
{
    std::string& line = m_checker.m_engine.m_szLine;
    for (;;) {
        const int cls = m_checker.ReadDocumentLine();
        if (cls == DOC_READ_ERROR)
            return SCAN_FAILED;
        if (cls == DOC_EOF) {
            if (m_checker.IsUnpack())
                return SCAN_NOT_FOUND;
            RejectWithLine(OPTION_ERROR_MASK_NOT_ENOUGH, "");
            return SCAN_FAILED;
        }
        const bool versionLine = !m_bFirstLineRead;
        m_bFirstLineRead = true;

        if (IsCommentOrBackslash(line)) {
            if (!versionLine)
                continue;
            std::string version;
            if (!FindVersionText(line, version))
                return SCAN_ACCEPT;
            if (version != m_checker.m_model.m_strOptionVersion) {
                RejectWithLine(OPTION_ERROR_VERSION, document::DocumentFileName(m_checker));
                return SCAN_FAILED;
            }
            continue;
        }

        if (def.m_wOptional != 0)
            return SCAN_NOT_FOUND;
        const std::size_t start = line.find_first_not_of(' ');
        const std::size_t blank = start == std::string::npos ? start : line.find(' ', start);
        // The first token needs a blank after it, and three letters in front
        // of its number.
        if (blank == std::string::npos || blank - start < 3) {
            Reject(OPTION_ERROR_OPTION_NUMBER);
            return SCAN_FAILED;
        }
        const std::string token = line.substr(start, blank - start);
        if (static_cast<std::uint16_t>(DecimalTextValue(token, 3)) == def.m_wNumber)
            return SCAN_FOUND;
    }
}

int CHeaderCheck::CheckOptionDocument()
{
    if (m_checker.IsUnpack())
        m_checker.FindInputSection();
    const CInputSection& section = document::CurrentSection(m_checker);

    for (const auto& def : section.m_aOptions) {
        m_checker.m_engine.m_cursor.m_pOption = def.get();
        const ScanResult result = ScanForOption(*def);
        if (result == SCAN_FAILED)
            return 0;
        if (result == SCAN_ACCEPT)
            return Accept();
        if (def->m_wOptional == 0 && result != SCAN_FOUND)
            return RejectWithLine(OPTION_ERROR_MASK_NOT_ENOUGH, "");
        m_checker.m_engine.m_fileSource.Seek(m_nStart);
    }

    const int cls = m_checker.ReadDocumentLine();
    if (cls == DOC_READ_ERROR)
        return 0;
    if (cls == DOC_EOF)
        return RejectWithLine(OPTION_ERROR_OPTION_NUMBER, "");
    return Accept();
}

int CHeaderCheck::CheckSegmentDocument()
{
    // A document that ends during this check has no end mark; the message
    // shows the line read last, or an empty line when there was none.
    const int cls = m_checker.ReadDocumentLine();
    if (cls == DOC_READ_ERROR)
        return 0;
    if (cls == DOC_EOF)
        return RejectWithLine(SEGMENT_ERROR_END_MARK, "");
    const std::string& line = m_checker.m_engine.m_szLine;
    if (line[0] != '*')
        return Accept();
    std::string version;
    if (!FindVersionText(line, version))
        return Accept();
    if (version != m_checker.m_model.m_strSegmentVersion)
        return RejectWithLine(SEGMENT_ERROR_VERSION, document::DocumentFileName(m_checker));
    const int next = m_checker.ReadDocumentLine();
    if (next == DOC_READ_ERROR)
        return 0;
    if (next == DOC_EOF)
        return Reject(SEGMENT_ERROR_END_MARK);
    return Accept();
}

} // namespace

int CDataChecker::CheckDocumentHeader()
{
    std::uint16_t kind = KIND_NOT_PACKED;
    if (IsUnpack()) {
        if (m_engine.m_cursor.m_pOutputSection)
            kind = m_engine.m_cursor.m_pOutputSection->m_nKind;
    } else if (m_engine.m_cursor.m_pSection) {
        kind = m_engine.m_cursor.m_pSection->m_nKind;
    }

    CHeaderCheck check(*this);
    if (kind == KIND_FUNCTION_OPTION)
        return check.CheckOptionDocument();
    if (kind == KIND_LCD_SEGMENT)
        return check.CheckSegmentDocument();
    return 1;
}
