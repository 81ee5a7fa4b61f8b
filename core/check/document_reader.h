#pragma once
// Lines of the function option and LCD segment option documents: their
// classes and the helpers that the option checker, the segment checker and
// the header check share. The reader operations themselves
// (ReadDocumentLine, ScanWord, FindInputSection) are operations of
// CDataChecker; the codes of the two document categories (OptionErrorCode,
// SegmentErrorCode) are in check/messages.h.

#include "check/check_engine.h"
#include "check/messages.h"
#include "model/device_info.h"

#include <cstddef>
#include <string>

// Class of a document line as ReadDocumentLine returns it.
enum DocumentLineClass {
    DOC_READ_ERROR = -2, // the read failed (reported); nothing read
    DOC_EOF = -1,        // end of file, nothing read
    DOC_COMMENT = 0,     // begins with "*" and is not exactly the end mark
    DOC_DATA = 1,        // begins with neither "*" nor a backslash
    DOC_END_MARK = 2,    // exactly "*EOF" and LF
    DOC_BACKSLASH = 3,   // begins with a backslash
};

namespace document {

// The section the checkers work on: the cursor's m_pSection, or an empty section
// (no options, no segments, no letters) when no section is current.
const CInputSection& CurrentSection(const CDataChecker& checker);

// The first word of text from index `from`: leading blanks are skipped and
// the word runs up to the next blank or the end.
std::string FirstWord(const std::string& text, std::size_t from);

// File name and extension, without drive and folder, of the document being
// checked: the current input file in a pack, the current output file in an
// unpack.
std::string DocumentFileName(const CDataChecker& checker);

// Writes one line of the copy: the text (without line end) and CR LF.
void WriteDocumentLine(const CDataChecker& checker, const std::string& text);

// A comment line of a checked document, cut at its line end and copied. The
// first comment line that holds a word after its "*" is the model line: its
// first word must be the first word of the device's model name, else the
// data error `code` of the document's category is reported showing the
// document's file name and false is returned.
bool AcceptCommentLine(const CDataChecker& checker, std::string& line, bool& bModelLineSeen,
                       const std::string& modelWord, OptionErrorCode code);
bool AcceptCommentLine(const CDataChecker& checker, std::string& line, bool& bModelLineSeen,
                       const std::string& modelWord, SegmentErrorCode code);

} // namespace document
