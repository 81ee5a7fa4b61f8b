// Reading option values: the separator set and numbers in C notation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The 13 characters that may separate an option from its value and one word
// of a -w value from the next: = : ; , @ ( ) { } blank tab CR LF.
bool is_separator(char c);

// The text after a leading run of separators; none when nothing else remains.
std::optional<std::string_view> skip_separators(std::string_view text);

// Reads a number as strtoul with base 0 reads it, into 32 bits: leading white
// space and a sign are accepted, 0x/0X means hexadecimal, a leading 0 octal,
// else decimal; reading stops at the first character that does not fit and a
// value too large gives 0xFFFFFFFF. Returns 1 with the value and the number
// of characters used, or 0 when not even one digit could be read.
int read_number(std::string_view text, std::uint32_t& value, std::size_t& used);
