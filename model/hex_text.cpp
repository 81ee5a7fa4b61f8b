/*
 * Walks hex text from its last character to its first with a growing place weight; the 16-bit form
 * masks the 32-bit result.
 */
#include "model/hex_text.h"

#include <cstring>

std::uint32_t HexToDword(const std::string& text)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::uint32_t result = 0;
    std::uint32_t weight = 1;
    for (std::size_t i = text.size(); i-- > 0;) {
        char c = text[i];
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
        // strchr also finds the terminating NUL, which would count as digit 16, so NUL is excluded
        // first.
        const char* at = c ? std::strchr(kDigits, c) : nullptr;
        if (at)
            result += static_cast<std::uint32_t>(at - kDigits) * weight;
        weight *= 16u;
    }
    return result;
}

std::uint16_t HexToWord(const std::string& text)
{
    return static_cast<std::uint16_t>(HexToDword(text) & 0xFFFFu);
}
