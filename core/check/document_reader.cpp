#include "check/document_reader.h"

#include "check/check_engine.h"
#include "check/reporter.h"
#include "check/source_read.h"
#include "model/decimal_text.h"
#include "platform/file_system.h"
#include "text/ascii_case.h"
#include "text/line_cut.h"

namespace document {

const CInputSection& CurrentSection(const CDataChecker& checker)
{
    static const CInputSection kNoSection;
    return checker.m_engine.m_cursor.m_pSection ? *checker.m_engine.m_cursor.m_pSection : kNoSection;
}

std::string FirstWord(const std::string& text, std::size_t from)
{
    std::size_t begin = from;
    while (begin < text.size() && text[begin] == ' ')
        ++begin;
    std::size_t end = begin;
    while (end < text.size() && text[end] != ' ')
        ++end;
    return begin < text.size() ? text.substr(begin, end - begin) : std::string();
}

std::string DocumentFileName(const CDataChecker& checker)
{
    std::string path;
    if (checker.IsUnpack()) {
        if (checker.m_engine.m_cursor.m_pOutputFile)
            path = checker.m_engine.m_cursor.m_pOutputFile->m_strPath;
    } else if (checker.m_engine.m_cursor.m_pInputFile) {
        path = checker.m_engine.m_cursor.m_pInputFile->m_strPath;
    }
    const platform::PathParts parts = platform::SplitPath(path, platform::HostPathStyle());
    return parts.fname + parts.ext;
}

void WriteDocumentLine(const CDataChecker& checker, const std::string& text)
{
    WriteText(checker.m_engine.m_fileTarget, text + "\r\n");
}

namespace {

template <class Code>
bool AcceptCommentLineOf(const CDataChecker& checker, std::string& line, bool& bModelLineSeen,
                         const std::string& modelWord, Code code)
{
    text::CutAtLineEnd(line);
    if (!bModelLineSeen) {
        const std::string word = FirstWord(line, 1);
        if (!word.empty()) {
            bModelLineSeen = true;
            if (word != modelWord) {
                line = DocumentFileName(checker);
                checker.m_reporter.ReportDataError(code);
                return false;
            }
        }
    }
    WriteDocumentLine(checker, line);
    return true;
}

} // namespace

bool AcceptCommentLine(const CDataChecker& checker, std::string& line, bool& bModelLineSeen,
                       const std::string& modelWord, OptionErrorCode code)
{
    return AcceptCommentLineOf(checker, line, bModelLineSeen, modelWord, code);
}

bool AcceptCommentLine(const CDataChecker& checker, std::string& line, bool& bModelLineSeen,
                       const std::string& modelWord, SegmentErrorCode code)
{
    return AcceptCommentLineOf(checker, line, bModelLineSeen, modelWord, code);
}

} // namespace document

int CDataChecker::ReadDocumentLine()
{
    // A read at the end of the file leaves the line buffer as it was, so a
    // later report still shows the last line read.
    std::string line;
    const bool bRead = m_engine.m_fileSource.ReadString(line, kDocumentLineChars) != 0;
    if (SourceReadFailed(m_engine, m_reporter))
        return DOC_READ_ERROR;
    if (!bRead)
        return DOC_EOF;
    m_engine.m_szLine = line;
    if (line == "*EOF\n")
        return DOC_END_MARK;
    if (line[0] == '*')
        return DOC_COMMENT;
    if (line[0] == '\\')
        return DOC_BACKSLASH;
    return DOC_DATA;
}

int CDataChecker::ScanWord(const std::string& text, int position)
{
    auto at = [&text](int i) { return i >= 0 && static_cast<std::size_t>(i) < text.size() ? text[static_cast<std::size_t>(i)] : '\0'; };
    int i = position < 0 ? 0 : position;
    while (at(i) == ' ')
        ++i;
    const int first = i;
    while (text::IsLetterOrDigit(at(i)))
        ++i;
    m_engine.m_nLinePos = i;
    return first;
}

void CDataChecker::FindInputSection()
{
    if (!m_engine.m_cursor.m_pOutputSection)
        return;
    const std::string& wanted = m_engine.m_cursor.m_pOutputSection->m_strStartLine;
    for (const auto& file : m_model.m_aInputFiles) {
        m_engine.m_cursor.m_pInputFile = file.get();
        for (const auto& section : file->m_aSections) {
            m_engine.m_cursor.m_pSection = section.get();
            if (section->m_strStartLine == wanted)
                return;
        }
    }
}
