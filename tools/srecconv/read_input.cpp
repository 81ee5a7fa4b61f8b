#include "read_input.h"

#include <cstdint>
#include <optional>
#include <string>

#include "conv_settings.h"
#include "mem_image.h"
#include "messages.h"
#include "pad_cut.h"
#include "record_overlap.h"
#include "srec_record.h"
#include "text_input.h"

namespace {

// Cuts a saved line at its first character that is not printable (so
// before its line end).
void cut_to_printable(std::string& line) {
  std::size_t i = 0;
  while (i < line.size()) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c < 0x20 || c > 0x7E) break;
    ++i;
  }
  line.resize(i);
}

// Keeps the line as the last one of its type. It is cut to its printable
// part once reading is over: only the last line of each type stays, and
// most lines are replaced by the next of their type. The line's text moves
// over, and the line buffer gets the earlier text, which the next read
// replaces.
void save_line(int type, std::string& line) {
  std::optional<std::string>& saved = g_conv.saved_lines[static_cast<std::size_t>(type)];
  if (!saved) saved.emplace();
  saved->swap(line);
}

void cut_saved_lines() {
  for (std::optional<std::string>& saved : g_conv.saved_lines) {
    if (saved) cut_to_printable(*saved);
  }
}

// A data record at an address above 0xFFFFFF, or whose bytes run past it,
// cannot be placed in the image.
bool reaches_above_image(const srec_record& rec) {
  const std::uint64_t last = std::uint64_t{rec.addr} + (rec.len != 0 ? rec.len - 1u : 0u);
  return last > IMAGE_LAST;
}

// The longest record text: "S", type, count, a 4-byte address, 255 data
// bytes and the checksum. Whether a piece is a record shows within it.
constexpr std::size_t k_longest_record = 6 + 2 * (4 + 255);

// The address of the first record among the bytes after the 0x1A that ended
// the reading of lines, if any: a record there would be lost unread. Its
// checksum does not matter; other text there is no record and is ignored.
std::optional<std::uint32_t> record_after_mark(text_input& in) {
  std::string piece;
  srec_record rec;
  while (text_read_after_mark(in, piece, k_longest_record)) {
    if (srec_parse(rec, piece) != SREC_NOT_RECORD) return rec.addr;
  }
  return std::nullopt;
}

}  // namespace

int read_input() {
  const std::string& name = g_conv.input_name.value_or(std::string{});
  text_input in;
  if (!text_open(in, name)) {
    report_error(ERR_OPEN_INPUT, name);
    return RESULT_FAILED;
  }

  std::string line;
  srec_record rec;
  while (text_read_line(in, line, INPUT_READ_CHARS)) {
    const int type = srec_parse(rec, line);
    if (type == SREC_NOT_RECORD || type == SREC_BAD_CHECKSUM) {
      report_error(ERR_CHECKSUM, {});
      return RESULT_FAILED;
    }
    if (g_conv.remove_mask & (1u << type)) continue;

    if (type >= 1 && type <= 3) {
      // Before the pad-to address cuts anything: data above the address
      // space is an error even where the pad-to address would drop it.
      if (reaches_above_image(rec)) {
        report_error(ERR_DATA_ABOVE_IMAGE, address_text(rec.addr, 8));
        return RESULT_FAILED;
      }
      if (type > g_conv.max_data_type) g_conv.max_data_type = type;
      if (rec.len > g_conv.max_data_len) g_conv.max_data_len = rec.len;
      pad_cut_note(rec.addr, rec.len);
      store_record_data(rec.addr, rec.data.data(), rec.len);
    } else if (type >= 7) {
      g_conv.term_type = type;
    }
    save_line(type, line);
  }
  cut_saved_lines();
  const std::optional<std::uint32_t> hidden_record = record_after_mark(in);

  // A file that cannot be read to its end is unusable: converting the part
  // read so far would lose the rest silently.
  if (in.failed) {
    report_error(ERR_READ_INPUT, name);
    return RESULT_FAILED;
  }
  if (hidden_record) {
    report_error(ERR_RECORD_AFTER_MARK, address_text(*hidden_record, 6));
    return RESULT_FAILED;
  }
  return RESULT_OK;
}
