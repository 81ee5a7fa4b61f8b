// Everything srecconv prints: error messages and the warning of a cut on the
// standard error stream, the version line, the usage text and the completion
// line on the standard output stream.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Prints the message of `code` with `text` as its argument (code 3 takes none).
// No line end follows: messages printed one after another run together.
void report_error(int code, std::string_view text);

// As report_error, for option values: a text of 12 or more characters is
// shown as its first 12 characters followed by "...".
void report_value_error(int code, std::string_view text);

// An address as the messages show it: "0x" and at least `digits` upper-case
// hex digits.
std::string address_text(std::uint32_t address, int digits);

// The warning that the pad-to address cut off `count` bytes of input data,
// the lowest at `low` and the highest at `high`. Unlike the error messages
// it is a line of its own, ended by a line end, and the run goes on.
void print_cut_warning(std::uint32_t pad_to, std::uint32_t count, std::uint32_t low,
                       std::uint32_t high);

void print_version();
void print_usage();
void print_completion();

// Flushes the standard output stream. When what was printed there (the
// usage, the version line or the completion line) did not get out, as on a
// full disk, says so with its message, which makes the exit status 1.
void finish_standard_output();
