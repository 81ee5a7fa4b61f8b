// What may follow the last section of a data file. The checkers stop at a
// section's end record or end mark, and the text-mode reading ends a file at
// a 0x1A byte, so whatever lies after either would never reach the packed
// file. Blank lines, line ends, 0x1A bytes and other text may stand there,
// as they always could; a record of the section's kind may not: it is the
// start of a second image or document (files joined with cat, or with
// copy /b after a DOS end-of-file mark) whose data would be lost.

#include "check/check_engine.h"
#include "check/document_reader.h"
#include "check/messages.h"
#include "check/reporter.h"
#include "check/rom_record.h"
#include "check/source_read.h"
#include "text/ascii_case.h"
#include "text/hex_digits.h"

#include <string>
#include <string_view>

namespace {

// Longest piece looked at at once; a longer line is looked at from its start
// only.
constexpr std::size_t kPieceChars = kRomLineChars;

bool IsHexDigitOfEitherCase(char c) { return text::IsHexDigit(c, text::HexLetters::EitherCase); }

std::size_t SkipBlanks(std::string_view text, std::size_t at)
{
    while (at < text.size() && text::IsBlank(text[at]))
        ++at;
    return at;
}

// An S0 to S3 record: the type and the first two digits of its count, in
// either letter case (srecconv and the toolchains write both).
bool IsSRecordLine(std::string_view line)
{
    return line.size() >= 4 && text::UpperAscii(line[0]) == 'S' && line[1] >= '0' && line[1] <= '3'
        && IsHexDigitOfEitherCase(line[2]) && IsHexDigitOfEitherCase(line[3]);
}

// A colon and the two digits of a record's count.
bool IsIntelHexLine(std::string_view line)
{
    return line.size() >= 3 && line[0] == ':' && IsHexDigitOfEitherCase(line[1]) && IsHexDigitOfEitherCase(line[2]);
}

// An option name after the leading blanks: "OPT" in either case and a digit.
bool IsOptionLine(std::string_view line)
{
    const std::size_t at = SkipBlanks(line, 0);
    return line.size() >= at + 4 && text::UpperAscii(line[at]) == 'O' && text::UpperAscii(line[at + 1]) == 'P'
        && text::UpperAscii(line[at + 2]) == 'T' && text::IsDigit(line[at + 3]);
}

// A segment number, blanks and a three-digit area code ending at a blank or
// the end of the line.
bool IsSegmentLine(std::string_view line)
{
    std::size_t at = SkipBlanks(line, 0);
    const std::size_t digits = at;
    while (at < line.size() && text::IsDigit(line[at]))
        ++at;
    if (at == digits || at == line.size() || !text::IsBlank(line[at]))
        return false;
    at = SkipBlanks(line, at);
    if (line.size() < at + 3)
        return false;
    for (std::size_t i = at; i < at + 3; ++i)
        if (!IsHexDigitOfEitherCase(line[i]))
            return false;
    return line.size() == at + 3 || text::IsBlank(line[at + 3]);
}

bool IsRecordOfKind(std::uint16_t kind, std::string_view line)
{
    switch (kind) {
    case KIND_MOTOROLA_S: return IsSRecordLine(line);
    case KIND_INTEL_HEX: return IsIntelHexLine(line);
    case KIND_FUNCTION_OPTION: return IsOptionLine(line);
    case KIND_LCD_SEGMENT: return IsSegmentLine(line);
    default: return false;
    }
}

void ReportRecordAfterEnd(CDataChecker& checker, std::uint16_t kind)
{
    switch (kind) {
    case KIND_FUNCTION_OPTION: checker.m_reporter.ReportDataError(OPTION_ERROR_DATA_AFTER_END); break;
    case KIND_LCD_SEGMENT: checker.m_reporter.ReportDataError(SEGMENT_ERROR_DATA_AFTER_END); break;
    default: checker.m_reporter.ReportDataError(HEX_ERROR_DATA_AFTER_END); break;
    }
}

bool IsLineBreak(char c) { return c == '\n' || c == '\r' || c == '\x1A'; }

} // namespace

int CDataChecker::CheckNothingAfterSections(std::uint16_t kind)
{
    // The rest is read raw, so that a 0x1A is one more line break. A line
    // is looked at from its start: a piece of a long line read after the
    // first one cannot begin a record.
    std::string block;
    bool bLineStart = true;
    for (;;) {
        const bool bRead = m_engine.m_fileSource.ReadRawUntil(block, kPieceChars, '\n') != 0;
        // A failed read is not the end of the rest: what it hides is unknown.
        if (SourceReadFailed(m_engine, m_reporter))
            return 0;
        if (!bRead)
            break;
        std::size_t begin = 0;
        while (begin < block.size()) {
            std::size_t end = begin;
            while (end < block.size() && !IsLineBreak(block[end]))
                ++end;
            const std::string_view line(block.data() + begin, end - begin);
            if (bLineStart && IsRecordOfKind(kind, line)) {
                m_engine.m_szLine.assign(line);
                ReportRecordAfterEnd(*this, kind);
                return 0;
            }
            bLineStart = end < block.size();
            begin = end < block.size() ? end + 1 : end;
        }
    }
    return 1;
}
