/*
 * Converts decimal text to an int in a wider type that is capped after each digit, so no digit
 * string, however long, overflows.
 */
#include "model/decimal_text.h"

#include "text/ascii_case.h"

#include <climits>

int DecimalTextValue(const std::string& text, std::size_t from)
{
    std::size_t i = from;
    while (i < text.size() && text::IsCSpace(text[i]))
        ++i;
    bool bNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        bNegative = text[i] == '-';
        ++i;
    }
    // One above INT_MAX is the magnitude of INT_MIN: a negated value held here gives INT_MIN
    // exactly, a positive one returns INT_MAX.
    constexpr long long kLimit = static_cast<long long>(INT_MAX) + 1;
    long long value = 0;
    for (; i < text.size() && text::IsDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kLimit)
            value = kLimit;
    }
    if (bNegative)
        return static_cast<int>(-value);
    return value >= kLimit ? INT_MAX : static_cast<int>(value);
}
