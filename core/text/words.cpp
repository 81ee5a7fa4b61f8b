/*
 * Copies the words out of a line in one pass, left to right.
 */
#include "text/words.h"

namespace text {

std::vector<std::string> SplitAtBlanks(std::string_view line)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        // False only after trailing spaces, where both loops stop at the end.
        if (i > start)
            words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

} // namespace text
