// Hexadecimal digits one at a time, in both sets of letters.

#include "text/hex_digits.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// The value of a digit by its place in the digit string.
int Oracle(char c, text::HexLetters letters)
{
    constexpr std::string_view kUpper = "0123456789ABCDEF";
    constexpr std::string_view kLower = "0123456789abcdef";
    // The place in the string is the value, so 'A' is found at 10. The decimal digits are found
    // here for either set, which leaves only a to f to the second search.
    std::size_t at = kUpper.find(c);
    if (at == std::string_view::npos && letters == text::HexLetters::EitherCase)
        at = kLower.find(c);
    return at == std::string_view::npos || c == '\0' ? -1 : static_cast<int>(at);
}

// An expected value of -1 means that the character is no digit in that set; 0 is a real value, so
// the IsHexDigit checks compare with >= 0.
struct DigitCase {
    char c;
    int upper;  // HexLetters::Upper
    int either; // HexLetters::EitherCase
};

// The edges of every range, and bytes from 0x80 on whose low seven bits
// are digits.
const DigitCase kDigitCases[] = {
    {'0', 0, 0},
    {'9', 9, 9},
    {'A', 10, 10},
    {'F', 15, 15},
    {'a', -1, 10},
    {'f', -1, 15},
    {'G', -1, -1},
    {'g', -1, -1},
    {'/', -1, -1},
    {':', -1, -1},
    {'@', -1, -1},
    {'`', -1, -1},
    {'\0', -1, -1},
    {'\n', -1, -1},
    {' ', -1, -1},
    {'x', -1, -1},
    {static_cast<char>(0xB0), -1, -1},
    {static_cast<char>(0xC1), -1, -1},
    {static_cast<char>(0xE6), -1, -1},
};

TEST(HexDigitValue, TheEdgesOfEveryRange)
{
    for (const DigitCase& c : kDigitCases) {
        EXPECT_EQ(text::HexDigitValue(c.c, text::HexLetters::Upper), c.upper) << static_cast<int>(c.c);
        EXPECT_EQ(text::HexDigitValue(c.c, text::HexLetters::EitherCase), c.either) << static_cast<int>(c.c);
        EXPECT_EQ(text::IsHexDigit(c.c, text::HexLetters::Upper), c.upper >= 0) << static_cast<int>(c.c);
        EXPECT_EQ(text::IsHexDigit(c.c, text::HexLetters::EitherCase), c.either >= 0) << static_cast<int>(c.c);
    }
}

TEST(HexDigitValue, EveryByteAndEveryPair)
{
    for (const text::HexLetters letters : {text::HexLetters::Upper, text::HexLetters::EitherCase}) {
        for (int a = 0; a < 256; ++a) {
            const char high = static_cast<char>(a);
            ASSERT_EQ(text::HexDigitValue(high, letters), Oracle(high, letters)) << a;
            for (int b = 0; b < 256; ++b) {
                const char low = static_cast<char>(b);
                const int h = Oracle(high, letters);
                const int l = Oracle(low, letters);
                // The first character is the high digit: '1' and 'F' give 1 * 16 + 15 = 31. One
                // bad character makes the whole pair -1, which cannot be mistaken for a value from
                // 0 to 255.
                ASSERT_EQ(text::HexPairValue(high, low, letters), h < 0 || l < 0 ? -1 : h * 16 + l) << a << " " << b;
            }
        }
    }
}

TEST(UpperHexDigit, TheLowFourBitsAsTheProgramsWriteThem)
{
    // The range runs past 0xFF, so bits above a byte are seen to be ignored too: 0x11F gives 'F',
    // as 0x0F does.
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    for (unsigned value = 0; value < 0x120; ++value)
        EXPECT_EQ(text::UpperHexDigit(value), kDigits[value % 16]) << value;
    // The low four bits are 0xA, and the set bits above them must not change the digit.
    EXPECT_EQ(text::UpperHexDigit(0xFFFFFFFAu), 'A');
}

// The expected results are the index of the first character that is no digit, or the length of the
// text when all are digits.
struct EndCase {
    std::string_view text;
    std::size_t upper;
    std::size_t either;
};

// "aB" ends at 0 for the upper-case set although a digit follows, because the count stops at the
// first bad character. The NUL case gives its length so that the F after the NUL is part of the
// text. The last literal is split because "\xC11" would be read as one escape.
const EndCase kEndCases[] = {
    {"", 0, 0},
    {"0123456789ABCDEF", 16, 16},
    {"0123456789abcdef", 10, 16},
    {"12G4", 2, 2},
    {"Ab", 1, 2},
    {"aB", 0, 2},
    {"FF\r", 2, 2},
    {std::string_view("F\0F", 3), 1, 1},
    {"\xC1"
     "1",
     0, 0},
};

TEST(HexDigitsEnd, TheFirstCharacterThatIsNoDigit)
{
    for (const EndCase& c : kEndCases) {
        EXPECT_EQ(text::HexDigitsEnd(c.text, text::HexLetters::Upper), c.upper) << c.text;
        EXPECT_EQ(text::HexDigitsEnd(c.text, text::HexLetters::EitherCase), c.either) << c.text;
    }
}

} // namespace
