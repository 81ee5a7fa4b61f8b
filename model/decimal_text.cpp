/*
 * Reads a signed decimal number out of a text in one pass: space, sign, digits, with the sign
 * applied last.
 */
#include "model/decimal_text.h"

#include <climits>

namespace {
bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
} // namespace

int DecimalTextValue(const std::string& text, std::size_t from)
{
    std::size_t i = from;
    while (i < text.size() && IsCSpace(text[i]))
        ++i;
    bool bNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        bNegative = text[i] == '-';
        ++i;
    }
    // The size of INT_MIN, so "-2147483648" comes out exact while "2147483648" gives INT_MAX.
    constexpr long long kLimit = static_cast<long long>(INT_MAX) + 1;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Capped after each digit, so the product stays far inside long long.
        value = value * 10 + (text[i] - '0');
        if (value > kLimit)
            value = kLimit;
    }
    if (bNegative)
        return static_cast<int>(-value);
    return value >= kLimit ? INT_MAX : static_cast<int>(value);
}
