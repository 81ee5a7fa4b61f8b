/*
 * Turns the text of numeric options into range-checked integers, which lets the option handlers
 * narrow the result without loss, and builds the --version line.
 */
#include "romprep_options.h"

#include "text/ascii_case.h"
#include "text/hex_digits.h"

namespace romprep {

bool ParseNumber(const std::string& text, std::uint64_t max, std::uint64_t& value)
{
    std::size_t at = 0;
    unsigned base = 10;
    // A bare "0x" is too short for this and fails below at the 'x'; "010" is decimal ten.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        at = 2;
    }
    if (at == text.size())
        return false;
    std::uint64_t result = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        const int value = base == 16 ? text::HexDigitValue(c, text::HexLetters::EitherCase)
            : text::IsDigit(c)       ? c - '0'
                                     : -1;
        if (value < 0)
            return false;
        const auto digit = static_cast<unsigned>(value);
        // Tested before multiplying, so nothing wraps even at a 64-bit max: for 256 with max 255,
        // 25 > (255 - 6) / 10 = 24 refuses it.
        if (result > (max - digit) / base)
            return false;
        result = result * base + digit;
    }
    value = result;
    return true;
}

std::string RomprepVersion() { return std::string("romprep ") + RAVELIST_VERSION + "\n"; }

} // namespace romprep
