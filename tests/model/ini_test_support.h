#pragma once
// Helpers for the device INI tests: scramble a plain text with the build's
// mask (computed here, independently of the loader) and write it to a file.

#include "support/temp_folder.h"

#include <string>

namespace ini_test {

inline constexpr unsigned char kBuildMask = static_cast<unsigned char>(RAVELIST_INI_MASK);

inline std::string Xor(const std::string& text, unsigned char mask)
{
    std::string out = text;
    for (char& c : out)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ mask);
    return out;
}

// Writes the plain text scrambled with the mask and returns the path.
inline std::string WriteIni(const test_support::TempFolder& folder, const std::string& name,
                            const std::string& plain, unsigned char mask = kBuildMask)
{
    const std::string path = folder.File(name);
    test_support::WriteFileBytes(path, Xor(plain, mask));
    return path;
}

} // namespace ini_test
