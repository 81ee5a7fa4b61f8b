// S-record lines shared by the srecconv tests. The checksums were worked out
// by hand from the record rules (ones' complement of the byte sum).
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The lines, each followed by a line feed.
inline std::string text_of(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (const std::string_view line : lines) {
    text += line;
    text += '\n';
  }
  return text;
}

// A record line, without line end, built from the record rules: for inputs
// too long to write out.
inline std::string record_line(int type, std::uint32_t address,
                               const std::vector<std::uint8_t>& bytes) {
  const int width = type == 2 || type == 8 ? 3 : (type == 3 || type == 7 ? 4 : 2);
  std::vector<std::uint8_t> body;
  body.push_back(static_cast<std::uint8_t>(width + bytes.size() + 1));
  for (int i = width - 1; i >= 0; --i) body.push_back(static_cast<std::uint8_t>(address >> (8 * i)));
  body.insert(body.end(), bytes.begin(), bytes.end());
  unsigned sum = 0;
  for (const std::uint8_t b : body) sum += b;
  body.push_back(static_cast<std::uint8_t>(~sum));

  std::string line = "S" + std::to_string(type);
  for (const std::uint8_t b : body) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02X", b);
    line += pair;
  }
  return line;
}

// Header "HDR" at address 0.
inline constexpr std::string_view k_s0 = "S00600004844521B";
inline constexpr std::string_view k_s9 = "S9030000FC";
inline constexpr std::string_view k_s8 = "S804000000FB";

// 16-byte S1 records whose bytes equal the low byte of their address.
inline constexpr std::string_view k_s1_00 = "S1130000000102030405060708090A0B0C0D0E0F74";
inline constexpr std::string_view k_s1_10 = "S1130010101112131415161718191A1B1C1D1E1F64";
inline constexpr std::string_view k_s1_30 = "S1130030303132333435363738393A3B3C3D3E3F44";
// The gap at 0x20 to 0x2F, filled with 0xFF and with 0x00.
inline constexpr std::string_view k_s1_20_ff = "S1130020FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFDC";
inline constexpr std::string_view k_s1_20_00 = "S113002000000000000000000000000000000000CC";

// The input most tests start from: S0, data 0x00 to 0x3F without 0x20 to 0x2F, S9.
inline const std::string k_gap_input = text_of({k_s0, k_s1_00, k_s1_10, k_s1_30, k_s9});
// The same image written back with the default fill 0xFF.
inline const std::string k_gap_output = text_of({k_s0, k_s1_00, k_s1_10, k_s1_20_ff, k_s1_30, k_s9});
