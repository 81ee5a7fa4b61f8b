#pragma once
// Lines cut at their end. The readers of this system take a line in pieces
// of at most N characters, each ending after an LF or where N was reached
// (the text-mode reading of platform/text_input_file.h); the LF ends the
// line and is no part of it.

#include <string>
#include <string_view>

namespace text {

// The text before the first LF, all of it when there is none.
std::string_view BeforeLineEnd(std::string_view line);

// Cuts the line before its first LF.
void CutAtLineEnd(std::string& line);

// Adds a piece read of a line to `line`, without the LF that ends it.
// Returns true when the piece ended the line (its last character was an
// LF), false when the line goes on in the next piece.
bool AppendLinePiece(std::string& line, std::string_view piece);

} // namespace text
