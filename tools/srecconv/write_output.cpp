#include "write_output.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "conv_settings.h"
#include "mem_image.h"
#include "messages.h"
#include "output_file.h"
#include "srec_record.h"

namespace {

// Writes the line and its line end in one piece.
void write_line(output_file& out, std::string& line) {
  line.append(k_line_end);
  output_write(out, line);
  line.resize(line.size() - k_line_end.size());
}

// A saved header or termination line as it was read, when it fits the
// longest line written. A longer one (a record followed by characters the
// reader ignores, up to a whole read) would not read back with its line end:
// it is written as its record alone, formatted anew from the parsed fields.
void write_saved_line(output_file& out, const std::string& saved) {
  srec_record rec;
  if (saved.size() <= SREC_MAX_LINE || srec_parse(rec, saved) >= SREC_NOT_RECORD) {
    output_write(out, saved);
    output_write(out, k_line_end);
    return;
  }
  std::string line;
  srec_format(rec, line);
  write_line(out, line);
}

void write_data_records(output_file& out, int type) {
  const int length = output_record_length(type);
  std::array<std::uint8_t, 256> scratch;
  std::uint32_t address = image_start();
  std::uint32_t remaining = image_length();
  while (remaining != 0) {
    const std::uint32_t taken = std::min<std::uint32_t>(static_cast<std::uint32_t>(length), remaining);
    const int bytes = static_cast<int>(taken);
    const std::uint8_t* data = image_view(address, bytes, scratch.data());
    // Each record is formatted in place in the output, its line end after it.
    const std::size_t chars = static_cast<std::size_t>(srec_line_length(type, bytes));
    char* line = output_room(out, chars + k_line_end.size());
    srec_format_into(line, type, address, data, bytes);
    k_line_end.copy(line + chars, k_line_end.size());
    remaining -= taken;
    address += taken;
  }
}

// The termination record for data records converted to out_type: the saved
// line of the matching type, else the termination record read, given the
// matching type (its address cut to the new width). A wider type needs more
// address characters, so data bytes that the termination record carries are
// cut like those of data records: every line written must stay readable.
void write_converted_termination(output_file& out) {
  const int matching = 10 - g_conv.out_type;
  if (const auto& saved = g_conv.saved_lines[static_cast<std::size_t>(matching)]) {
    write_saved_line(out, *saved);
    return;
  }
  if (g_conv.term_type == 0) return;
  const auto& term_line = g_conv.saved_lines[static_cast<std::size_t>(g_conv.term_type)];
  srec_record rec;
  if (!term_line || srec_parse(rec, *term_line) != g_conv.term_type) return;
  rec.type = static_cast<std::uint8_t>(matching);
  rec.len = static_cast<std::uint8_t>(std::min<int>(rec.len, srec_max_data_len(matching)));
  std::string line;
  srec_format(rec, line);
  write_line(out, line);
}

}  // namespace

int output_data_type() { return g_conv.out_type != 0 ? g_conv.out_type : g_conv.max_data_type; }

int check_output_addresses() {
  constexpr std::uint64_t k_s1_end = 0x10000;  // first address an S1 record cannot hold
  const std::uint64_t start = image_start();
  const std::uint64_t end = start + image_length();  // the range written ends before it
  if (output_data_type() != 1 || end <= k_s1_end) return RESULT_OK;
  report_error(ERR_S1_ADDRESS_RANGE,
               address_text(static_cast<std::uint32_t>(std::max(start, k_s1_end)), 6));
  return RESULT_FAILED;
}

int check_output_is_not_input() {
  const std::string& output = g_conv.output_name.value_or(std::string{});
  if (!output_is_file(output, g_conv.input_name.value_or(std::string{}))) return RESULT_OK;
  report_error(ERR_OUTPUT_IS_INPUT, output);
  return RESULT_FAILED;
}

int output_record_length(int type) {
  int length = 16;
  if (g_conv.rec_len_opt != 0) {
    length = g_conv.rec_len_opt;
  } else if (g_conv.max_data_len != 0) {
    length = g_conv.max_data_len;
  }
  return std::min(length, srec_max_data_len(type));
}

int write_output() {
  const std::string& name = g_conv.output_name.value_or(std::string{});
  output_file out;
  if (!output_open(out, name)) {
    report_error(ERR_OPEN_OUTPUT, name);
    return RESULT_FAILED;
  }

  if (const auto& header = g_conv.saved_lines[0]) write_saved_line(out, *header);

  write_data_records(out, output_data_type());

  if (g_conv.out_type != 0) {
    write_converted_termination(out);
  } else if (g_conv.term_type != 0) {
    if (const auto& saved = g_conv.saved_lines[static_cast<std::size_t>(g_conv.term_type)]) {
      write_saved_line(out, *saved);
    }
  }

  if (!output_commit(out)) {
    report_error(ERR_OPEN_OUTPUT, name);
    return RESULT_FAILED;
  }
  return RESULT_OK;
}
