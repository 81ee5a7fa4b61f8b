#pragma once
// The layout of the packed file, shared by the writer (pack) and the reader
// (unpack): header, framing lines, the ROM comment with its suffix, and the
// flash-security block. Every line here ends in CR LF.

#include "state/run_state.h"
#include "model/device_info.h"
#include "check/messages.h"

class Reporter;

#include <string>
#include <vector>

constexpr const char* kLineEnd = "\r\n";

// The three header lines.
std::vector<std::string> PackedHeaderLines(const std::string& modelName);

// A framing field that stands for a line ("NONE" and empty do not).
inline bool HasFramingLine(const std::string& text) { return !IsNoLine(text); }

// Sections of these kinds are packed and unpacked; all others are skipped.
inline bool IsPackedKind(std::uint16_t kind) { return kind <= KIND_LCD_SEGMENT; }

// The three characters before the last "." of the packed file's name (its
// folder never counts), each blank or control character written as "_",
// and "_" for every place that the name does not have.
std::string RomCommentSuffix(const std::string& packedPath);

// The comment line of a section as the writer puts it: ROM kinds get the
// suffix on their first word and single blanks between words; other kinds
// are written verbatim.
std::string PackedCommentLine(const CInputSection& section, const std::string& packedPath);

// Whether a comment line read from a packed file matches the model's
// comment of a section of this kind: the line's first word loses its last
// three characters, then each word of the model's comment must equal the
// word at the same place. Option and segment comment lines match without
// losing anything as well.
bool PackedCommentMatches(const std::string& line, const std::string& modelComment, std::uint16_t kind);

// The security block, when the run options carry a security version.
std::vector<std::string> SecurityBlockLines(const CRunOptions& options);

// Which framing line of a section differs from the model's.
enum class FramingLine { Start, End };

// Reports the data error of a framing line that differs, in the category of
// the section's kind: the ROM kinds' "Hex data error", the option kind's
// "Option data error", the segment kind's "LCD segment data error" (a
// differing comment line is always HEX_ERROR_COMMENT).
void ReportFramingError(Reporter& reporter, std::uint16_t kind, FramingLine line);
