#pragma once
// Hexadecimal digits, one character at a time. Some texts of this system
// take the letters of either case, some upper case only (the ROM records a
// checker reads, the readable description); each caller says which.

#include <cstddef>
#include <string_view>

namespace text {

// The letters that spell the digits ten to fifteen.
enum class HexLetters {
    Upper,      // "A" to "F"
    EitherCase, // "A" to "F" and "a" to "f"
};

// 0 to 15 for a digit, -1 for every other character.
constexpr int HexDigitValue(char c, HexLetters letters)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (letters == HexLetters::EitherCase && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

constexpr bool IsHexDigit(char c, HexLetters letters) { return HexDigitValue(c, letters) >= 0; }

// The byte that two digits spell, the first the high one; -1 when either
// is no digit.
constexpr int HexPairValue(char high, char low, HexLetters letters)
{
    const int h = HexDigitValue(high, letters);
    const int l = HexDigitValue(low, letters);
    return h < 0 || l < 0 ? -1 : h * 16 + l;
}

// The index of the first character of `text` that is no digit, or its
// length when all are.
std::size_t HexDigitsEnd(std::string_view text, HexLetters letters);

} // namespace text
