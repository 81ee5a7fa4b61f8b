#include "model/decimal_text.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(DecimalText, ReadsLikeTheTextToIntegerConversion)
{
    const struct {
        const char* text;
        std::size_t from;
        int value;
    } cases[] = {
        {"42", 0, 42},
        {"  \t-17x", 0, -17},
        {"+8", 0, 8},
        {"abc", 0, 0},
        {"", 0, 0},
        {"-", 0, 0},
        {"1 2", 0, 1},
        {"OPT12 3", 3, 12},       // read from a later place of the text
        {"OPT", 3, 0},            // nothing left at that place
        {"OPT", 7, 0},            // a place past the end
        {"2147483647", 0, INT_MAX},
        {"99999999999", 0, INT_MAX}, // held at the end of the range
        {"-2147483648", 0, INT_MIN},
        {"-99999999999", 0, INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecimalTextValue(c.text, c.from), c.value) << '"' << c.text << "\" from " << c.from;
}

} // namespace
