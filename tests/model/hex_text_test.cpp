#include "model/hex_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct HexCase {
    const char* text;
    std::uint32_t dword;
    std::uint16_t word;
};

// Each value is the sum of digit * 16^place over the last eight (std::uint32_t) or
// four (std::uint16_t) digits.
const HexCase kHexCases[] = {
    {"8000", 32768u, 32768u},
    {"abcd", 0xABCDu, 0xABCDu},
    {"ABCD", 0xABCDu, 0xABCDu},
    {"aBcD", 0xABCDu, 0xABCDu},
    {"123456789", 0x23456789u, 0x6789u},
    {"23456789", 0x23456789u, 0x6789u},
    {"", 0u, 0u},
    {"0", 0u, 0u},
    {"12345", 0x12345u, 0x2345u},
    {"FFFFFFFF", 0xFFFFFFFFu, 0xFFFFu},
    {"1FFFFFFFF", 0xFFFFFFFFu, 0xFFFFu},
    {"00002000", 0x2000u, 0x2000u},
};

TEST(HexText, ConvertsDigitsOfEitherCaseAndKeepsTheLastPlaces)
{
    for (const HexCase& c : kHexCases) {
        EXPECT_EQ(HexToDword(c.text), c.dword) << "HexToDword(\"" << c.text << "\")";
        EXPECT_EQ(HexToWord(c.text), c.word) << "HexToWord(\"" << c.text << "\")";
    }
}

TEST(HexText, AnyBytesAreSafe)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    // No defined value for other characters; the conversion must simply
    // terminate without touching anything outside the text.
    const std::uint32_t value = HexToDword(all);
    EXPECT_EQ(HexToWord(all), static_cast<std::uint16_t>(value & 0xFFFFu));
}

} // namespace
