#pragma once
// The words of a line of this system's documents and packed files: split at
// spaces, a run of them counting as one.

#include <string>
#include <string_view>
#include <vector>

namespace text {

// The words of `line`, split at spaces (only spaces: a tab is part of a
// word); spaces at either end and runs of them give no empty word.
std::vector<std::string> SplitAtBlanks(std::string_view line);

} // namespace text
