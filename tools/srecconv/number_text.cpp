#include "number_text.h"

#include <cctype>

namespace {

constexpr std::string_view k_separators = "=:;,@(){} \t\r\n";

int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

}  // namespace

bool is_separator(char c) {
  return k_separators.find(c) != std::string_view::npos;
}

std::optional<std::string_view> skip_separators(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && is_separator(text[i])) ++i;
  if (i == text.size()) return std::nullopt;
  return text.substr(i);
}

int read_number(std::string_view text, std::uint32_t& value, std::size_t& used) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;

  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }

  int base = 10;
  if (i < text.size() && text[i] == '0') {
    base = 8;
    // "0x" counts as a prefix only when a hex digit follows; otherwise the
    // 0 alone is the number and the x ends it.
    if (i + 2 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        digit_value(text[i + 2]) < 16) {
      base = 16;
      i += 2;
    }
  }

  const std::size_t first_digit = i;
  std::uint64_t number = 0;
  bool too_large = false;
  while (i < text.size()) {
    const int digit = digit_value(text[i]);
    if (digit >= base) break;
    if (!too_large) {
      number = number * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
      too_large = number > 0xFFFFFFFFu;
    }
    ++i;
  }
  if (i == first_digit) return 0;

  if (too_large) {
    value = 0xFFFFFFFFu;
  } else {
    value = static_cast<std::uint32_t>(number);
    if (negative) value = static_cast<std::uint32_t>(0u - value);
  }
  used = i;
  return 1;
}
