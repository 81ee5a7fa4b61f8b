#include "romprep_options.h"

namespace romprep {

bool ParseNumber(const std::string& text, std::uint64_t max, std::uint64_t& value)
{
    std::size_t at = 0;
    unsigned base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        at = 2;
    }
    if (at == text.size())
        return false;
    std::uint64_t result = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return false;
        if (result > (max - digit) / base)
            return false;
        result = result * base + digit;
    }
    value = result;
    return true;
}

std::string RomprepVersion() { return std::string("romprep ") + RAVELIST_VERSION + "\n"; }

} // namespace romprep
