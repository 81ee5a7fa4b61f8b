// Letter case and character classes: each rule against every byte.

#include "text/ascii_case.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// Holds the functions of text/ascii_case.h against answers worked out from the spelled-out
// alphabets below. Single characters go through loops over all 256 byte values, with Expected
// giving the converted letter and In the class membership; whole texts and comparisons come from
// tables that state their results. The upper and lower alphabets must keep the same order and
// length, since a letter is converted by its position.
constexpr std::string_view kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kLower = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kDigits = "0123456789";

// The sets are made from literals without their terminating NUL, so a NUL byte is found in none of
// them.
bool In(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

// The letter of the other case, or the byte itself when it is no ASCII
// letter.
char Expected(char c, std::string_view from, std::string_view to)
{
    // For 'C' with from = kUpper and to = kLower, at is 2 and the result is kLower[2], 'c'; '[' is
    // not found and comes back as it is.
    const std::size_t at = from.find(c);
    return at == std::string_view::npos ? c : to[at];
}

TEST(AsciiCase, EveryByteOfOneCharacter)
{
    // The counter is an int because a char could not reach 256 to end the loop.
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        EXPECT_EQ(text::LowerAscii(c), Expected(c, kUpper, kLower)) << b;
        EXPECT_EQ(text::UpperAscii(c), Expected(c, kLower, kUpper)) << b;
        // The step through unsigned char keeps a high byte positive where char is signed: 0xE4
        // must become the wide character 0xE4, not a sign-extended value.
        const auto wideUpper = static_cast<wchar_t>(static_cast<unsigned char>(Expected(c, kLower, kUpper)));
        EXPECT_EQ(text::UpperAscii(static_cast<wchar_t>(b)), wideUpper) << b;
        if (b >= 0x80) {
            EXPECT_EQ(text::LowerAscii(c), c) << "a byte from 0x80 on never changes: " << b;
            EXPECT_EQ(text::UpperAscii(c), c) << "a byte from 0x80 on never changes: " << b;
        }
    }
    // Wide characters beyond ASCII (the letters of Latin-1 and above) stay.
    for (const wchar_t c : {L'\u00E4', L'\u00FF', L'\u0131', L'\u0430', L'\uFF41'})
        EXPECT_EQ(text::UpperAscii(c), c) << static_cast<unsigned>(c);
}

TEST(AsciiCase, EveryByteOfTheClasses)
{
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const bool letter = In(kUpper, c) || In(kLower, c);
        EXPECT_EQ(text::IsUpperAscii(c), In(kUpper, c)) << b;
        EXPECT_EQ(text::IsLowerAscii(c), In(kLower, c)) << b;
        EXPECT_EQ(text::IsAsciiLetter(c), letter) << b;
        EXPECT_EQ(text::IsDigit(c), In(kDigits, c)) << b;
        EXPECT_EQ(text::IsLetterOrDigit(c), letter || In(kDigits, c)) << b;
        EXPECT_EQ(text::IsBlank(c), c == ' ' || c == '\t') << b;
        EXPECT_EQ(text::IsCSpace(c), In(std::string_view(" \t\n\v\f\r"), c) && c != '\0') << b;
    }
}

struct TextCase {
    const char* text;
    const char* lower;
    const char* upper;
};

const TextCase kTexts[] = {
    {"", "", ""},
    {"Pack.TMP", "pack.tmp", "PACK.TMP"},
    {"rom.s19", "rom.s19", "ROM.S19"},
    {"i.I", "i.i", "I.I"}, // the letters a Turkish locale changes
    {"\xE4\xC4\xDF\xFD\xDD\xFF", "\xE4\xC4\xDF\xFD\xDD\xFF", "\xE4\xC4\xDF\xFD\xDD\xFF"},
    {"@[`{", "@[`{", "@[`{"}, // the neighbours of the letters
};

TEST(AsciiCase, WholeTexts)
{
    for (const TextCase& c : kTexts) {
        EXPECT_EQ(text::LowerAscii(std::string(c.text)), c.lower) << c.text;
        EXPECT_EQ(text::UpperAscii(std::string(c.text)), c.upper) << c.text;
    }
    // A NUL inside a text is a character like another.
    const std::string withNul("a\0Z", 3);
    // The length 3 given above keeps the NUL and the Z; built from the bare literal, the string
    // would end after the a.
    EXPECT_EQ(text::LowerAscii(withNul), std::string("a\0z", 3));
    EXPECT_EQ(text::UpperAscii(withNul), std::string("A\0Z", 3));
}

struct EqualCase {
    std::string_view a;
    std::string_view b;
    bool equal;
};

const EqualCase kEqualCases[] = {
    {"", "", true},
    {"DEVICE.INI", "device.ini", true},
    {"Rom.S", "rOM.s", true},
    {"rom.s", "rom.s ", false},
    {"rom", "ro", false},
    {"i", "I", true},
    {"\xE4", "\xC4", false}, // Latin-1 letters are not ASCII
    {"@", "`", false},       // 0x40 and 0x60 differ by the case bit but are no letters
    {"[", "{", false},
    {std::string_view("a\0", 2), std::string_view("A\0", 2), true},
    {std::string_view("a\0b", 3), std::string_view("A\0c", 3), false},
};

TEST(AsciiCase, EqualIgnoringCase)
{
    for (const EqualCase& c : kEqualCases) {
        EXPECT_EQ(text::EqualIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        // The swapped call holds the comparison to the same answer in either order, which matters
        // most where the lengths differ, as with "rom" and "ro".
        EXPECT_EQ(text::EqualIgnoringAsciiCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            const char x = static_cast<char>(a);
            const char y = static_cast<char>(b);
            // Both sides are folded to lower case first: 'A' and 'a' both give 'a' and match,
            // while '@' and '`' stay as they are and differ.
            const bool same = x == y || Expected(x, kUpper, kLower) == Expected(y, kUpper, kLower);
            ASSERT_EQ(text::SameIgnoringAsciiCase(x, y), same) << a << " " << b;
        }
}

} // namespace
