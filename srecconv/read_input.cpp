#include "read_input.h"

#include <string>

#include "conv_settings.h"
#include "mem_image.h"
#include "messages.h"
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
      if (type > g_conv.max_data_type) g_conv.max_data_type = type;
      if (rec.len > g_conv.max_data_len) g_conv.max_data_len = rec.len;
      image_write(rec.addr, rec.data.data(), rec.len);
    } else if (type >= 7) {
      g_conv.term_type = type;
    }
    save_line(type, line);
  }
  cut_saved_lines();

  // A file that cannot be read to its end is as unusable as one that cannot
  // be opened: converting the part read so far would lose data silently.
  if (in.failed) {
    report_error(ERR_OPEN_INPUT, name);
    return RESULT_FAILED;
  }
  return RESULT_OK;
}
