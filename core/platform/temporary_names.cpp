#include "platform/temporary_names.h"

#include "text/ascii_case.h"

namespace platform {

const char* const kTemporaryBases[6] = {kPackTemporaryBase,   kUnpackTemporaryBase,   kRomprepTemporaryBase,
                                        kDeviniTemporaryBase, kSrecconvTemporaryBase, kSettingsTemporaryBase};

std::string TemporaryName(const std::string& base, unsigned long pid, unsigned long n)
{
    return base + "." + std::to_string(pid) + "." + std::to_string(n);
}

namespace {

// Reads a run of decimal digits at `at`; false when there is none or it
// does not fit.
bool ReadNumber(const std::string& text, std::size_t& at, unsigned long& value)
{
    const std::size_t start = at;
    value = 0;
    while (at < text.size() && text::IsDigit(text[at])) {
        if (at - start >= 9)
            return false; // more digits than a process id has
        value = value * 10 + static_cast<unsigned long>(text[at] - '0');
        ++at;
    }
    return at > start;
}

} // namespace

bool ParseTemporaryName(const std::string& name, unsigned long& pid)
{
    for (const char* base : kTemporaryBases) {
        const std::string prefix = std::string(base) + ".";
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::size_t at = prefix.size();
        unsigned long n = 0;
        if (!ReadNumber(name, at, pid) || at >= name.size() || name[at] != '.')
            return false;
        ++at;
        return ReadNumber(name, at, n) && at == name.size();
    }
    return false;
}

} // namespace platform
