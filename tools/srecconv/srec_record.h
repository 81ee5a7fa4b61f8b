// One Motorola S-record: parsing a line into a record and formatting a
// record as a line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// srec_parse results besides the record types 0 to 9.
inline constexpr int SREC_NOT_RECORD = 10;
inline constexpr int SREC_BAD_CHECKSUM = 11;

// Address bytes per record type S0 to S9.
inline constexpr int addr_width[10] = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};

// Longest line srecconv writes: with its line end it still fits one
// 255-character read, so every line written can be read back.
inline constexpr int SREC_MAX_LINE = 254;

struct srec_record {
  std::uint8_t type = 0;  // 0 to 9; SREC_NOT_RECORD or SREC_BAD_CHECKSUM after a failed parse
  std::uint8_t len = 0;   // data bytes: count byte - address width - 1, modulo 256
  std::uint32_t addr = 0;
  std::array<std::uint8_t, 256> data{};  // the data bytes, then the checksum
};

// Parses a line (upper or lower case; characters after the checksum are
// ignored). Returns the record type, SREC_NOT_RECORD or SREC_BAD_CHECKSUM.
int srec_parse(srec_record& rec, std::string_view line);

// Value of two hex digits of either case, the first being the high half.
std::uint8_t hex_pair_to_byte(char high, char low);

// 8-bit wrapping sum of count bytes added to start.
std::uint8_t byte_sum(const std::uint8_t* bytes, std::size_t count, std::uint8_t start);

// The line of a record, without line end, in upper-case hex: the address is
// cut to the type's width and the checksum computed anew.
void srec_format(const srec_record& rec, std::string& line);
// The same for a record given by its fields, its data bytes read from data:
// the length of its line, and the line written at out, which must have room
// for that many characters.
int srec_line_length(int type, int len);
void srec_format_into(char* out, int type, std::uint32_t addr, const std::uint8_t* data, int len);

// Two upper-case hex digits, high half first.
std::array<char, 2> byte_to_hex_pair(std::uint8_t byte);

// Most data bytes a record of this type may hold within SREC_MAX_LINE.
int srec_max_data_len(int type);
