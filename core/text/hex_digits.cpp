#include "text/hex_digits.h"

namespace text {

std::size_t HexDigitsEnd(std::string_view text, HexLetters letters)
{
    std::size_t i = 0;
    while (i < text.size() && IsHexDigit(text[i], letters))
        ++i;
    return i;
}

} // namespace text
