#include "text/line_cut.h"

namespace text {

std::string_view BeforeLineEnd(std::string_view line)
{
    const std::size_t at = line.find('\n');
    return at == std::string_view::npos ? line : line.substr(0, at);
}

void CutAtLineEnd(std::string& line)
{
    const std::size_t at = line.find('\n');
    if (at != std::string::npos)
        line.erase(at);
}

bool AppendLinePiece(std::string& line, std::string_view piece)
{
    const bool bEnded = !piece.empty() && piece.back() == '\n';
    if (bEnded)
        piece.remove_suffix(1);
    line.append(piece);
    return bEnded;
}

} // namespace text
