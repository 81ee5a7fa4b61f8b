// The settings of one srecconv run: what the command line asked for and what
// reading the input found out. One global instance, g_conv.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Results passed between the driver and its steps. The argument parser may
// also return 0: stop without a further message.
enum step_result : int {
  RESULT_USAGE = -1,
  RESULT_OK = -2,
  RESULT_VERSION = -3,
  RESULT_FAILED = -4,
};

// Error codes; report_error prints the matching message.
enum error_code : int {
  ERR_OPEN_INPUT = 1,
  ERR_OPEN_OUTPUT = 2,
  ERR_CHECKSUM = 3,
  ERR_ADDRESS_FORMAT = 4,
  ERR_DATA_FORMAT = 5,
  ERR_ADDRESS_RANGE = 6,
  ERR_DATA_ABOVE_IMAGE = 7,   // a data record reaches above 0xFFFFFF
  ERR_S1_ADDRESS_RANGE = 8,   // data at 0x10000 or above to be written as S1
  ERR_RECORD_AFTER_MARK = 9,  // a record follows an end-of-file byte 0x1A
  ERR_OUTPUT_IS_INPUT = 10,   // the output file is the input file
  ERR_READ_INPUT = 11,        // a read of the input file failed part-way
  ERR_USAGE_LOST = 12,        // the standard output did not take the usage
  ERR_VERSION_LOST = 13,      // ... the version line
  ERR_COMPLETION_LOST = 14,   // ... the completion line
  ERR_ARGUMENT_NOT_ANSI = 15, // srecconv.exe: the ANSI code page cannot hold an argument
};

// One -w/-e request: words stored at addr, addr + 2, addr + 4, ...
struct overwrite_item {
  std::uint32_t addr = 0;
  std::vector<std::uint16_t> words;  // at least one word

  std::size_t count() const { return words.size(); }
};

inline constexpr std::uint16_t DEFAULT_REMOVE_MASK = 0x70;  // S4, S5, S6

struct conv_settings {
  std::string prog_name;  // last component of argv[0], extension included
  int prog_stem_len = 0;  // characters of prog_name before its last "."
  std::optional<std::string> input_name;
  std::optional<std::string> output_name;
  bool work_requested = false;  // some option asked for a change
  int out_type = 0;             // data record type to write; 0 = as read
  int max_data_type = 0;        // highest data record type read
  int term_type = 0;            // last termination record type read; 0 = none
  std::uint8_t max_data_len = 0;  // longest data record read
  std::uint8_t rec_len_opt = 0;   // -l value; 0 = not given
  // The -l number in force when it was above 255 (rec_len_opt holds its low
  // 8 bits), for the warning.
  std::optional<std::uint32_t> wide_length;
  // The last -t address that was ignored, being above 0xFFFFFF.
  std::optional<std::uint32_t> ignored_pad_to;
  std::uint16_t remove_mask = 0;  // bit n set: records of type Sn are dropped
  std::array<std::optional<std::string>, 10> saved_lines;  // last line per type
  std::vector<overwrite_item> overwrites;  // in command-line order
  bool error_printed = false;  // an error message was printed: exit status 1
};

extern conv_settings g_conv;

// Start of a run: clears g_conv, the memory image and the accounts of the
// data the pad-to address cut off and of overlapping records, takes the
// program name from argv[0] and sets the defaults (fill 0xFF, S4 to S6
// removed).
void conv_start(const char* argv0);
