#pragma once
// Hexadecimal digits, one character at a time. Some texts of this system
// take the letters of either case, some upper case only (the ROM records a
// checker reads, the readable description); each caller says which.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace text {

// The letters that spell the digits ten to fifteen.
enum class HexLetters {
    Upper,      // "A" to "F"
    EitherCase, // "A" to "F" and "a" to "f"
};

// The value of every byte as a digit, -1 for a byte that is none: one look-up
// a character in the readers' inner loops.
template <HexLetters kLetters>
inline constexpr std::array<std::int8_t, 256> kHexDigitValues = [] {
    std::array<std::int8_t, 256> values{};
    for (int c = 0; c < 256; ++c) {
        int value = -1;
        if (c >= '0' && c <= '9')
            value = c - '0';
        else if (c >= 'A' && c <= 'F')
            value = c - 'A' + 10;
        else if (kLetters == HexLetters::EitherCase && c >= 'a' && c <= 'f')
            value = c - 'a' + 10;
        values[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(value);
    }
    return values;
}();

// 0 to 15 for a digit, -1 for every other character.
constexpr int HexDigitValue(char c, HexLetters letters)
{
    const std::array<std::int8_t, 256>& values =
        letters == HexLetters::Upper ? kHexDigitValues<HexLetters::Upper> : kHexDigitValues<HexLetters::EitherCase>;
    return values[static_cast<unsigned char>(c)];
}

constexpr bool IsHexDigit(char c, HexLetters letters) { return HexDigitValue(c, letters) >= 0; }

// The byte that two digits spell, the first the high one; -1 when either
// is no digit.
constexpr int HexPairValue(char high, char low, HexLetters letters)
{
    const int h = HexDigitValue(high, letters);
    const int l = HexDigitValue(low, letters);
    return (h | l) < 0 ? -1 : h * 16 + l;
}

// The upper-case digit of the low four bits of `value`, as the programs
// write their hexadecimal text.
constexpr char UpperHexDigit(unsigned value) { return "0123456789ABCDEF"[value & 0x0Fu]; }

// The index of the first character of `text` that is no digit, or its
// length when all are.
std::size_t HexDigitsEnd(std::string_view text, HexLetters letters);

} // namespace text
