#include "model/hex_text.h"

#include "text/hex_digits.h"

std::uint32_t HexToDword(const std::string& text)
{
    std::uint32_t result = 0;
    std::uint32_t weight = 1;
    for (std::size_t i = text.size(); i-- > 0;) {
        const int digit = text::HexDigitValue(text[i], text::HexLetters::EitherCase);
        if (digit >= 0)
            result += static_cast<std::uint32_t>(digit) * weight;
        weight *= 16u;
    }
    return result;
}

std::uint16_t HexToWord(const std::string& text)
{
    return static_cast<std::uint16_t>(HexToDword(text) & 0xFFFFu);
}
