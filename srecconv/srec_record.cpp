#include "srec_record.h"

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

  // Decode the pairs; a character that is no hex digit makes bad negative.
  int bad = 0;
  const char* text = line.data();
  auto pair_at = [&bad, text](std::size_t at) {
    const int high = hex_value(text[at]);
    const int low = hex_value(text[at + 1]);
    bad |= high | low;
    return static_cast<std::uint8_t>((high << 4) | (low & 0x0F));
  };
  std::uint32_t addr = 0;
  std::uint8_t sum = count;
  for (std::size_t i = 0; i < width; ++i) {
    const std::uint8_t byte = pair_at(4 + 2 * i);
    addr = (addr << 8) | byte;
    sum = static_cast<std::uint8_t>(sum + byte);
  }
  const std::size_t data_at = 4 + 2 * width;
  for (std::size_t i = 0; i <= len; ++i) rec.data[i] = pair_at(data_at + 2 * i);
  for (std::size_t i = record_end; i < checked_end; ++i) bad |= hex_value(text[i]);
  if (bad < 0) return SREC_NOT_RECORD;

  rec.len = len;
  rec.addr = addr;
  if (byte_sum(rec.data.data(), len + 1u, sum) != 0xFF) {
    rec.type = SREC_BAD_CHECKSUM;
    return SREC_BAD_CHECKSUM;
  }
  rec.type = static_cast<std::uint8_t>(type);
  return type;
}

void srec_format(const srec_record& rec, std::string& line) {
  const int type = rec.type <= 9 ? rec.type : 0;
  const std::size_t width = static_cast<std::size_t>(addr_width[type]);
  std::array<std::uint8_t, 5> head{};
  head[0] = static_cast<std::uint8_t>(width + rec.len + 1);
  for (std::size_t i = 0; i < width; ++i) {
    head[width - i] = static_cast<std::uint8_t>(rec.addr >> (8 * i));
  }
  const std::uint8_t checksum = static_cast<std::uint8_t>(
      ~byte_sum(rec.data.data(), rec.len, byte_sum(head.data(), width + 1, 0)));

  line.resize(6 + 2 * (width + rec.len));
  char* out = line.data();
  *out++ = 'S';
  *out++ = static_cast<char>('0' + type);
  auto put = [&out](std::uint8_t byte) {
    *out++ = k_hex_digits[byte >> 4];
    *out++ = k_hex_digits[byte & 0x0F];
  };
  for (std::size_t i = 0; i <= width; ++i) put(head[i]);
  for (std::size_t i = 0; i < rec.len; ++i) put(rec.data[i]);
  put(checksum);
}
