// srecconv's reader and writer: the input is an S-record file, converted by
// the steps the driver runs, with the input and the output file in memory.
// A conversion that succeeds must write a file that srecconv reads back, and
// reading it back must give the image that was written.
//
// When the input begins with "S" or "s" it is the whole file. Otherwise its
// first byte chooses options, and the bytes after it hold their values in
// this order (bytes missing at the end read as 0), then the file follows:
//   bits 0-1  -s 1, 2 or 3 (0: none)
//   bit 2     -l: one byte
//   bit 3     -f: one byte
//   bit 4     -t: two bytes, big-endian: a pad address within the first 64 KiB
//   bit 5     -w: three address bytes, big-endian, and a word of two bytes
//   bit 6     unused, so that "S" (0x53) and "s" (0x73) only stand for
//             options that the first bytes 0x13 and 0x33 also choose
//   bit 7     the -w request has a second word: two more bytes
//
// The messages of failed conversions go to the standard error stream; run
// with -close_fd_mask=2 to keep them out of the fuzzer's report.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apply_overwrites.h"
#include "conv_settings.h"
#include "mem_image.h"
#include "output_file.h"
#include "parse_args.h"
#include "read_input.h"
#include "srec_record.h"
#include "text_input.h"
#include "write_output.h"

namespace {

// A conversion that would write more data records than this is read and
// edited but not written: writing and reading back its many lines would take
// most of the time of a run, and they pass through the same code as a
// shorter output's lines do. It also bounds the image read back.
constexpr std::uint32_t k_most_records_written = 64;

constexpr unsigned k_type_bits = 0x03;
constexpr unsigned k_length_bit = 0x04;
constexpr unsigned k_fill_bit = 0x08;
constexpr unsigned k_pad_bit = 0x10;
constexpr unsigned k_overwrite_bit = 0x20;
constexpr unsigned k_second_word_bit = 0x80;

// Takes big-endian values off the front of the input.
struct byte_reader {
  const std::uint8_t* data;
  std::size_t size;

  std::uint32_t take(int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
      value <<= 8;
      if (size > 0) {
        value |= *data++;
        --size;
      }
    }
    return value;
  }
};

std::string hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
  return text;
}

// The arguments the option byte asks for; the reader is left at the file.
std::vector<std::string> arguments_from(byte_reader& input) {
  std::vector<std::string> args = {"srecconv", "-oout.mot"};
  if (input.size == 0 || input.data[0] == 'S' || input.data[0] == 's') {
    args.push_back("in.mot");
    return args;
  }
  const std::uint32_t options = input.take(1);
  if (const std::uint32_t type = options & k_type_bits) args.push_back("-s" + std::to_string(type));
  if (options & k_length_bit) args.push_back("-l" + std::to_string(input.take(1)));
  if (options & k_fill_bit) args.push_back("-f" + hex(input.take(1)));
  if (options & k_pad_bit) args.push_back("-t" + hex(input.take(2)));
  if (options & k_overwrite_bit) {
    std::string request = "-w" + hex(input.take(3)) + "=" + hex(input.take(2));
    if (options & k_second_word_bit) request += "," + hex(input.take(2));
    args.push_back(request);
  }
  args.push_back("in.mot");
  return args;
}

// A run leaves the state of program start behind, whichever way it ends;
// conv_start clears the settings and the image at the start of each step.
struct state_reset {
  ~state_reset() {
    text_set_memory_source(std::nullopt);
    output_set_memory_target(nullptr);
    g_conv = conv_settings{};
    image_clear();
  }
};

std::vector<std::uint8_t> image_bytes() {
  std::vector<std::uint8_t> bytes(image_length());
  image_read(image_start(), bytes.data(), static_cast<int>(bytes.size()));
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const state_reset reset_at_end;
  byte_reader input{data, size};
  const std::vector<std::string> args = arguments_from(input);
  std::vector<const char*> argv;
  argv.reserve(args.size());
  for (const std::string& arg : args) argv.push_back(arg.c_str());

  // The driver's steps; every option made above is valid and -o asks for a
  // change, so the command line always converts.
  conv_start(argv[0]);
  if (parse_args(static_cast<int>(argv.size()), argv.data()) != RESULT_OK) __builtin_trap();
  text_set_memory_source(std::string_view(reinterpret_cast<const char*>(input.data), input.size));
  if (read_input() != RESULT_OK) return 0;
  if (apply_overwrites() != RESULT_OK) return 0;
  if (check_output_addresses() != RESULT_OK) return 0;
  const int type = g_conv.out_type != 0 ? g_conv.out_type : g_conv.max_data_type;
  const std::uint32_t record_length = static_cast<std::uint32_t>(output_record_length(type));
  if (image_length() / record_length >= k_most_records_written) return 0;

  std::string written;
  output_set_memory_target(&written);
  if (write_output() != RESULT_OK) __builtin_trap();  // in memory nothing can fail

  const std::uint32_t start = image_start();
  const std::vector<std::uint8_t> image = image_bytes();

  // Read the output back as a new run would.
  conv_start(argv[0]);
  g_conv.input_name = "out.mot";
  text_set_memory_source(written);
  if (read_input() != RESULT_OK) __builtin_trap();

  // Every address written fits the record type (check_output_addresses),
  // so the image comes back unchanged.
  const std::uint64_t last_address = (std::uint64_t{1} << (8 * addr_width[type])) - 1;
  if (!image.empty() && start + image.size() - 1 > last_address) __builtin_trap();
  if (image_length() != image.size()) __builtin_trap();
  if (!image.empty() && image_start() != start) __builtin_trap();
  if (image_bytes() != image) __builtin_trap();
  return 0;
}
