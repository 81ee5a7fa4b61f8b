// Everything srecconv prints: error messages on the standard error stream,
// the version line, the usage text and the completion line on the standard
// output stream.
#pragma once

#include <string_view>

// Prints the message of `code` with `text` as its argument (code 3 takes none).
// No line end follows: messages printed one after another run together.
void report_error(int code, std::string_view text);

// As report_error, for option values: a text of 12 or more characters is
// shown as its first 12 characters followed by "...".
void report_value_error(int code, std::string_view text);

void print_version();
void print_usage();
void print_completion();
