#include "read_input.h"

#include <string>

#include "conv_settings.h"
#include "mem_image.h"
#include "messages.h"
#include "srec_record.h"
#include "text_input.h"

namespace {

// The line up to its first character that is not printable (so without its
// line end).
std::string_view printable_part(const std::string& line) {
  std::size_t i = 0;
  while (i < line.size()) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c < 0x20 || c > 0x7E) break;
    ++i;
  }
  return std::string_view(line).substr(0, i);
}

void save_line(int type, const std::string& line) {
  std::optional<std::string>& saved = g_conv.saved_lines[static_cast<std::size_t>(type)];
  if (saved) {
    saved->assign(printable_part(line));
  } else {
    saved.emplace(printable_part(line));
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

    save_line(type, line);
    if (type >= 1 && type <= 3) {
      if (type > g_conv.max_data_type) g_conv.max_data_type = type;
      if (rec.len > g_conv.max_data_len) g_conv.max_data_len = rec.len;
      image_write(rec.addr, rec.data.data(), rec.len);
    } else if (type >= 7) {
      g_conv.term_type = type;
    }
  }

  // A file that cannot be read to its end is as unusable as one that cannot
  // be opened: converting the part read so far would lose data silently.
  if (in.failed) {
    report_error(ERR_OPEN_INPUT, name);
    return RESULT_FAILED;
  }
  return RESULT_OK;
}
