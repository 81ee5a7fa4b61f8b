#pragma once
// Hexadecimal text of the device INI file and the segment documents: bare
// digits, upper or lower case, no prefix or suffix.

#include <cstdint>
#include <string>

// 32-bit unsigned arithmetic that wraps: only the last eight digits count.
// A character that is not a hex digit adds nothing, but its place still
// weighs; an empty text gives 0.
std::uint32_t HexToDword(const std::string& text);
// The low 16 bits of HexToDword: only the last four digits count.
std::uint16_t HexToWord(const std::string& text);
