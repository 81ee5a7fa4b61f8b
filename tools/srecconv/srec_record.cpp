#include "srec_record.h"

#include <cstring>

namespace {

// Value of every character as a hex digit, -1 for the others.
constexpr std::array<std::int8_t, 256> k_hex_values = [] {
  std::array<std::int8_t, 256> values{};
  for (int c = 0; c < 256; ++c) {
    values[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(
        c >= '0' && c <= '9'   ? c - '0'
        : c >= 'a' && c <= 'f' ? c - 'a' + 10
        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                               : -1);
  }
  return values;
}();

int hex_value(char c) { return k_hex_values[static_cast<unsigned char>(c)]; }

constexpr char k_hex_digits[] = "0123456789ABCDEF";

// Two characters as one 16-bit number in the host's byte order, so that a
// pair is read from the line, or written into it, in one move.
std::uint16_t pair_key(const char* pair) {
  std::uint16_t key;
  std::memcpy(&key, pair, sizeof key);
  return key;
}

// The value of every pair of characters, indexed by pair_key: 0 to 255 when
// both are hex digits, else -1.
const std::array<std::int16_t, 65536>& pair_values() {
  static const std::array<std::int16_t, 65536> values = [] {
    std::array<std::int16_t, 65536> table{};
    for (int first = 0; first < 256; ++first) {
      for (int second = 0; second < 256; ++second) {
        const char pair[2] = {static_cast<char>(first), static_cast<char>(second)};
        const int high = hex_value(pair[0]);
        const int low = hex_value(pair[1]);
        table[pair_key(pair)] = static_cast<std::int16_t>(high < 0 || low < 0 ? -1 : (high << 4) | low);
      }
    }
    return table;
  }();
  return values;
}

// The two upper-case digits of every byte, as pair_key reads them.
const std::array<std::uint16_t, 256>& byte_digits() {
  static const std::array<std::uint16_t, 256> digits = [] {
    std::array<std::uint16_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
      const char pair[2] = {k_hex_digits[byte >> 4], k_hex_digits[byte & 0x0F]};
      table[static_cast<std::size_t>(byte)] = pair_key(pair);
    }
    return table;
  }();
  return digits;
}

}  // namespace

std::uint8_t hex_pair_to_byte(char high, char low) {
  const int h = hex_value(high);
  const int l = hex_value(low);
  return static_cast<std::uint8_t>(((h < 0 ? 0 : h) << 4) | (l < 0 ? 0 : l));
}

std::uint8_t byte_sum(const std::uint8_t* bytes, std::size_t count, std::uint8_t start) {
  unsigned sum = start;
  for (std::size_t i = 0; i < count; ++i) sum += bytes[i];
  return static_cast<std::uint8_t>(sum);
}

std::array<char, 2> byte_to_hex_pair(std::uint8_t byte) {
  return {k_hex_digits[byte >> 4], k_hex_digits[byte & 0x0F]};
}

int srec_max_data_len(int type) {
  const int width = type >= 0 && type <= 9 ? addr_width[type] : 4;
  // "S", type, count, address, data and checksum.
  return (SREC_MAX_LINE - 6 - 2 * width) / 2;
}

int srec_parse(srec_record& rec, std::string_view line) {
  // A record is "S" (either case), the type digit and hex digit pairs: the
  // count byte, the address, the data and the checksum. Everything from the
  // type digit to the checksum, and at least the first nine characters after
  // the "S", must be hex digits; what follows the checksum is ignored.
  rec.type = SREC_NOT_RECORD;
  constexpr std::size_t k_shortest = 10;
  if (line.size() < k_shortest || (line[0] != 'S' && line[0] != 's')) return SREC_NOT_RECORD;
  if (line[1] < '0' || line[1] > '9') return SREC_NOT_RECORD;

  const int type = line[1] - '0';
  const std::size_t width = static_cast<std::size_t>(addr_width[type]);
  const int count_high = hex_value(line[2]);
  const int count_low = hex_value(line[3]);
  if ((count_high | count_low) < 0) return SREC_NOT_RECORD;
  const std::uint8_t count = static_cast<std::uint8_t>((count_high << 4) | count_low);
  const std::uint8_t len = static_cast<std::uint8_t>(count - width - 1);

  const std::size_t record_end = 2 * (width + len) + 6;
  const std::size_t checked_end = record_end > k_shortest ? record_end : k_shortest;
  if (line.size() < checked_end) return SREC_NOT_RECORD;

  // Decode the pairs, one table look-up each; a pair that is not two hex
  // digits makes bad negative.
  const std::array<std::int16_t, 65536>& pairs = pair_values();
  const char* text = line.data();
  int bad = 0;
  std::uint32_t addr = 0;
  unsigned sum = count;
  for (std::size_t i = 0; i < width; ++i) {
    const int byte = pairs[pair_key(text + 4 + 2 * i)];
    bad |= byte;
    addr = (addr << 8) | static_cast<std::uint8_t>(byte);
    sum += static_cast<std::uint8_t>(byte);
  }
  // The data bytes and the checksum. A bad pair leaves the sum meaningless,
  // and `bad` says so.
  const char* data = text + 4 + 2 * width;
  std::uint8_t* stored = rec.data.data();
#pragma GCC unroll 4
  for (std::size_t i = 0; i <= len; ++i) {
    const int byte = pairs[pair_key(data + 2 * i)];
    bad |= byte;
    stored[i] = static_cast<std::uint8_t>(byte);
    sum += static_cast<unsigned>(byte);
  }
  for (std::size_t i = record_end; i < checked_end; ++i) bad |= hex_value(text[i]);
  if (bad < 0) return SREC_NOT_RECORD;

  rec.len = len;
  rec.addr = addr;
  if ((sum & 0xFF) != 0xFF) {
    rec.type = SREC_BAD_CHECKSUM;
    return SREC_BAD_CHECKSUM;
  }
  rec.type = static_cast<std::uint8_t>(type);
  return type;
}

void srec_format(const srec_record& rec, std::string& line) {
  line.resize(static_cast<std::size_t>(srec_line_length(rec.type, rec.len)));
  srec_format_into(line.data(), rec.type, rec.addr, rec.data.data(), rec.len);
}

int srec_line_length(int type, int len) {
  if (type < 0 || type > 9) type = 0;
  return 6 + 2 * (addr_width[type] + len);
}

void srec_format_into(char* out, int type, std::uint32_t addr, const std::uint8_t* data, int len) {
  if (type < 0 || type > 9) type = 0;
  const int width = addr_width[type];
  const std::array<std::uint16_t, 256>& digits = byte_digits();
  auto put = [&out, &digits](unsigned byte) {
    std::memcpy(out, &digits[byte & 0xFF], 2);
    out += 2;
  };
  *out++ = 'S';
  *out++ = static_cast<char>('0' + type);
  unsigned sum = static_cast<unsigned>(width + len + 1);
  put(sum);
  for (int i = width - 1; i >= 0; --i) {
    const unsigned byte = (addr >> (8 * i)) & 0xFF;
    sum += byte;
    put(byte);
  }
#pragma GCC unroll 4
  for (int i = 0; i < len; ++i) {
    sum += data[i];
    put(data[i]);
  }
  put(~sum);
}
