// Everything srecconv prints: error messages and warnings on the standard
// error stream, the version line, the usage text and the completion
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

// The warnings: what the conversion changed on purpose, where the result
// may not be what the user meant. Unlike the error messages each is a line
// of its own, ended by a line end, and the run goes on.

// The pad-to address cut off `count` bytes of input data, the lowest at
// `low` and the highest at `high`.
void print_cut_warning(std::uint32_t pad_to, std::uint32_t count, std::uint32_t low,
                       std::uint32_t high);

// Later input records replaced the bytes of earlier ones at `count`
// addresses, the lowest `low` and the highest `high`, with other bytes.
void print_overlap_warning(std::uint32_t count, std::uint32_t low, std::uint32_t high);

// A -t address above 0xFFFFFF was ignored.
void print_pad_to_ignored_warning(std::uint32_t address);

// A -l length above 255 was taken as its low 8 bits, `taken`.
void print_length_warning(std::uint32_t length, std::uint32_t taken);

// The high byte of the -w word at `address` was not stored: it lies past the
// pad-to address, or above 0xFFFFFF.
void print_word_past_pad_to_warning(std::uint32_t address, std::uint32_t pad_to);
void print_word_above_image_warning(std::uint32_t address);

void print_version();
void print_usage();
void print_completion();

// Flushes the standard output stream. When what was printed there (the
// usage, the version line or the completion line) did not get out, as on a
// full disk, says so with its message, which makes the exit status 1.
void finish_standard_output();
