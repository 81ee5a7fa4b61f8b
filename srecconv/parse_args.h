// The srecconv command line: options and the input name, into g_conv.
#pragma once

#include <optional>
#include <string_view>

// Index of the option with this letter in the lookup order
// e, w, o, f, t, r, s, l, h, v; -1 for any other letter.
int find_option(char letter);

// The value of the option at argv[index]: the text after the option letter
// with leading separators skipped; when nothing remains, the next argument
// (separators skipped) if it exists and does not begin with "-", in which case
// index moves on to it. None when there is still no value.
std::optional<std::string_view> option_value(int argc, const char* const* argv,
                                             int& index);

// Walks the arguments. Returns RESULT_USAGE, RESULT_VERSION, RESULT_OK (go on
// and convert) or 0 (stop: an error was printed, or no change was requested).
int parse_args(int argc, const char* const* argv);

// Output name from the input name: prog.mot run as srecconv.exe gives
// prog_srecconv.mot; a name without "." gets "_srecconv" appended.
void make_output_name();
