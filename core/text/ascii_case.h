#pragma once
// Letter case and character classes of ASCII, byte by byte. These never
// follow the C locale: the window's toolkit sets it from the environment,
// and under a Turkish locale "i" would become a byte that is no "I", under
// a Latin-1 one a byte from 0x80 on would change case. Names, extensions
// and keywords of this system are ASCII, and every other byte is kept as
// it is.

#include <string>
#include <string_view>

namespace text {

constexpr bool IsUpperAscii(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsLowerAscii(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsAsciiLetter(char c) { return IsUpperAscii(c) || IsLowerAscii(c); }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsLetterOrDigit(char c) { return IsAsciiLetter(c) || IsDigit(c); }

// A blank between words: a space or a tab.
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }
// White space as the C library's "C" locale has it: space, tab, LF, VT, FF
// and CR.
constexpr bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// "A" to "Z" become "a" to "z" and back; every other character stays.
constexpr char LowerAscii(char c) { return IsUpperAscii(c) ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char UpperAscii(char c) { return IsLowerAscii(c) ? static_cast<char>(c - 'a' + 'A') : c; }
// The same for the wide characters of Windows file names.
constexpr wchar_t UpperAscii(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

constexpr bool SameIgnoringAsciiCase(char a, char b) { return LowerAscii(a) == LowerAscii(b); }

std::string LowerAscii(std::string text);
std::string UpperAscii(std::string text);

// Whether two texts are the same but for the letter case of ASCII letters.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

} // namespace text
