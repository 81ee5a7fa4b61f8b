// The srecconv command line: options and the input name, into g_conv.
#pragma once

#include <optional>
#include <string>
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

// Warns of what the options changed from what they said: a -t address
// above 0xFFFFFF that was ignored, a -l length above 255 taken as its low
// 8 bits. The conversion calls it as it starts.
void report_option_changes();

// Output name from the input name: the program stem goes before the last "."
// of the file-name part, so prog.mot run as srecconv.exe gives
// prog_srecconv.mot; a file name without "." gets "_srecconv" appended
// (fw.v2/rom gives fw.v2/rom_srecconv). A "." in a folder name never counts.
void make_output_name();

// The rule of make_output_name for any host: a slash always ends a folder, a
// backslash only when backslash_ends_folder (it does on Windows).
std::string output_name_for(std::string_view input, std::string_view stem,
                            bool backslash_ends_folder);
