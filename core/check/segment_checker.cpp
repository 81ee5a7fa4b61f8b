// The LCD segment option checker: one line per segment number, in order
// and without gaps; each line gives one display memory bit per area, none
// used twice and each inside a permitted address range, and one permitted
// output specification letter right before the line end.

#include "check/check_engine.h"
#include "check/document_reader.h"
#include "check/messages.h"
#include "check/reporter.h"
#include "model/decimal_text.h"
#include "model/hex_text.h"
#include "text/hex_digits.h"
#include "text/line_cut.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

// As with the other data errors, the report closes both files, so a caller has to stop the check
// afterwards.
void ReportSegmentError(CDataChecker& checker, SegmentErrorCode code) { checker.m_reporter.ReportDataError(code); }

// What one run of the checker has accepted so far.
struct SegmentState {
    long count = 0;           // segment lines accepted
    long lastNumber = -1;     // number of the last segment line accepted
    std::set<std::string> areaCodes; // area codes accepted, compared as text
};

// Low and high bounds pair up by index, and a bound without a partner is ignored. No pairs at all
// means no restriction. Both ends are inclusive, and just the low byte of a bound counts: 0x0140
// acts as 0x40.
bool AddressPermitted(const CInputSection& section, unsigned address)
{
    const std::size_t ranges = std::min(section.m_awAddrLow.size(), section.m_awAddrHigh.size());
    if (ranges == 0)
        return true;
    for (std::size_t i = 0; i < ranges; ++i) {
        const unsigned low = section.m_awAddrLow[i] & 0xFFu;
        const unsigned high = section.m_awAddrHigh[i] & 0xFFu;
        if (address >= low && address <= high)
            return true;
    }
    return false;
}

// A letter is permitted only when its flag is exactly 1; any other value forbids it. The
// comparison is case-sensitive, so a lower-case s never matches.
bool LetterPermitted(const CInputSection& section, char letter)
{
    const struct {
        char letter;
        std::uint16_t flag;
    } letters[] = {
        {'S', section.m_wAllowS}, {'C', section.m_wAllowC}, {'P', section.m_wAllowP},
        {'N', section.m_wAllowN}, {'M', section.m_wAllowM},
    };
    for (const auto& entry : letters)
        if (entry.flag == 1 && entry.letter == letter)
            return true;
    return false;
}

// Checks the segment line in the engine's m_szLine; reports and returns 0 on
// the first failure.
int CheckSegmentLine(CDataChecker& checker, const CInputSection& section, SegmentState& state)
{
    const std::string& line = checker.m_engine.m_szLine;

    // Nothing in this function moves m_nLinePos itself: the later scans start there and rely on
    // ScanWord having left it behind the previous word.
    const int start = checker.ScanWord(line, 0);
    const std::size_t tokenEnd = line.find(' ', static_cast<std::size_t>(start));
    const std::string token = line.substr(static_cast<std::size_t>(start),
        tokenEnd == std::string::npos ? std::string::npos : tokenEnd - static_cast<std::size_t>(start));
    const long number = DecimalTextValue(token, 0);
    // The accepted count gives the one number that may come next. With first segment 1 and two
    // lines accepted, only 3 passes: 2 would be a repeat and 4 a gap. The upper bound stops a line
    // that follows the last segment.
    if (number < section.m_wFirstSegment || number > section.m_wLastSegment
        || number != section.m_wFirstSegment + state.count) {
        ReportSegmentError(checker, SEGMENT_ERROR_SEGMENT_NO);
        return 0;
    }
    state.lastNumber = number;

    // m_wLastArea is inclusive: a value of 3 asks for four codes on the line, areas 0 to 3.
    for (unsigned area = 0; area <= section.m_wLastArea; ++area) {
        const int at = checker.ScanWord(line, checker.m_engine.m_nLinePos);
        std::string code;
        for (int i = 0; i < 3; ++i)
            code += checker.m_engine.LineChar(static_cast<std::size_t>(at + i));
        // LineChar gives NUL past the end of the text, so a code cut short by the line end still
        // has three characters here and fails as a non-digit.
        if (text::HexDigitsEnd(code, text::HexLetters::EitherCase) < code.size()) {
            ReportSegmentError(checker, SEGMENT_ERROR_AREA);
            return 0;
        }
        // The set lives as long as the whole check, so a code may not return on a later line
        // either.
        if (!state.areaCodes.insert(code).second) {
            ReportSegmentError(checker, SEGMENT_ERROR_AREA);
            return 0;
        }
        // The upper two of the three digits are the address: 2A3 gives 0x2A3, and the shift by 4
        // leaves 0x2A. The duplicate test above uses all three digits, so 2A3 and 2A4 may both
        // occur.
        const unsigned address = (HexToWord(code) >> 4) & 0xFFu;
        if (!AddressPermitted(section, address)) {
            ReportSegmentError(checker, SEGMENT_ERROR_AREA);
            return 0;
        }
    }

    const int at = checker.ScanWord(line, checker.m_engine.m_nLinePos);
    if (!LetterPermitted(section, checker.m_engine.LineChar(static_cast<std::size_t>(at)))) {
        ReportSegmentError(checker, SEGMENT_ERROR_OUTPUT);
        return 0;
    }
    // The letter has to be followed directly by the LF; even a blank between them is refused.
    if (checker.m_engine.LineChar(static_cast<std::size_t>(at) + 1) != '\n') {
        ReportSegmentError(checker, SEGMENT_ERROR_DATA_IN_LINE);
        return 0;
    }
    return 1;
}

} // namespace

int CDataChecker::CheckSegmentData()
{
    const std::string modelWord = document::FirstWord(m_model.m_strModelName, 0);
    if (IsUnpack())
        FindInputSection();
    // The reference is bound once for the whole check, so in an unpack the section must have been
    // looked up before this line.
    const CInputSection& section = document::CurrentSection(*this);
    SegmentState state;
    bool modelLineSeen = false;

    for (;;) {
        std::string& line = m_engine.m_szLine;
        switch (ReadDocumentLine()) {
        case DOC_COMMENT:
            if (!document::AcceptCommentLine(*this, line, modelLineSeen, modelWord, SEGMENT_ERROR_MODEL_NAME))
                return 0;
            break;

        case DOC_DATA:
            if (!CheckSegmentLine(*this, section, state))
                return 0;
            text::CutAtLineEnd(line);
            document::WriteDocumentLine(*this, line);
            // Counted only after the line has passed, since CheckSegmentLine derives the next
            // expected number from it.
            ++state.count;
            break;

        case DOC_END_MARK:
            text::CutAtLineEnd(line);
            // Numbers run without gaps from the first segment, so reaching the last one proves
            // that none is missing. With last segment 39, an end mark after 38 is an error.
            if (state.count == 0 || state.lastNumber != section.m_wLastSegment) {
                // The missing segment has no line, so the report gets an empty one instead of the
                // end mark.
                line.clear();
                ReportSegmentError(*this, SEGMENT_ERROR_SEGMENT_NO);
                return 0;
            }
            document::WriteDocumentLine(*this, "*EOF");
            return 1;

        case DOC_READ_ERROR:
            return 0;

        // Running out of input does not complete the data: without the end mark the check fails
        // even if the last segment was read.
        default: // DOC_BACKSLASH, DOC_EOF
            ReportSegmentError(*this, SEGMENT_ERROR_END_MARK);
            return 0;
        }
    }
}
