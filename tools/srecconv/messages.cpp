#include "messages.h"

#include <cstdarg>
#include <cstdio>
#include <iterator>
#include <string>

#include "conv_settings.h"

namespace {

constexpr const char* k_version = "1.0.2";
constexpr const char* k_build_date = "Jun 14 2016";

// Each message is the text before its argument and the text after it.
struct message_format {
  const char* before;
  const char* after;
  bool takes_text;
};

constexpr message_format k_messages[] = {
    {"", "", false},  // code 0 is unused
    {"Cannot open input file \"", "\"", true},
    {"Cannot open output file \"", "\"", true},
    {"S-format checksum error", "", false},
    {"Unknown address format \"", "\"", true},
    {"Unknown data format \"", "\"", true},
    {"Address \"", "\" is out of range", true},
    {"Data address \"", "\" is above 0xFFFFFF", true},
    {"Data address \"", "\" does not fit S1 records", true},
    {"Record after the end-of-file byte 0x1A at address \"", "\"", true},
    {"Output file \"", "\" is the input file", true},
    {"Cannot read input file \"", "\"", true},
    {"Cannot write the usage to the standard output stream", "", false},
    {"Cannot write the version to the standard output stream", "", false},
    {"Cannot write the completion line to the standard output stream", "", false},
    {"Argument \"", "\" holds a character outside the ANSI code page (shown as ?)", true},
};

constexpr std::size_t k_shown_value_chars = 12;

// Option lines of the usage text: the option column is 36 characters wide.
struct usage_line {
  const char* option;
  const char* description;
};

constexpr usage_line k_usage_lines[] = {
    {"-w ADDRESS=WORD[,WORD...]", "Overwrite ADDRESS by 16-bits WORD"},
    {"-e", "Same as -w"},
    {"-o NAME", "Specify the output file NAME"},
    {"-f VALUE", "Fill memory gaps with VALUE"},
    {"", "Default VALUE is 0xff"},
    {"-t ADDRESS", "Pad memory up to ADDRESS"},
    {"-r TYPE", "Remove S-records specified by TYPEs"},
    {"-s TYPE", "Convert to S-record data TYPE(1/2/3)"},
    {"-l LENGTH", "Specify LENGTH of the output data record"},
    {"-h", "Display this output"},
    {"-v", "Display version number"},
};

// What the run printed on the standard output stream: the message code that
// says it was lost, 0 for nothing.
int g_printed_loss_code = 0;

void write_text(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

// A warning line: the program name, then the format (which begins with
// ": warning: " and ends with the line end) filled in. The program name may
// be of any length; what follows it is at most 120 characters.
[[gnu::format(printf, 1, 2)]] void print_warning(const char* format, ...) {
  char rest[128];
  std::va_list args;
  va_start(args, format);
  std::vsnprintf(rest, sizeof rest, format, args);
  va_end(args);
  write_text(stderr, g_conv.prog_name + rest);
  std::fflush(stderr);
}

}  // namespace

void report_error(int code, std::string_view text) {
  if (code < 1 || code >= static_cast<int>(std::size(k_messages))) return;
  const message_format& format = k_messages[code];
  std::string message = format.before;
  if (format.takes_text) message.append(text);
  message += format.after;
  write_text(stderr, message);
  std::fflush(stderr);
  g_conv.error_printed = true;
}

void report_value_error(int code, std::string_view text) {
  if (text.size() >= k_shown_value_chars) {
    std::string shown(text.substr(0, k_shown_value_chars));
    shown += "...";
    report_error(code, shown);
  } else {
    report_error(code, text);
  }
}

std::string address_text(std::uint32_t address, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, static_cast<unsigned>(address));
  return text;
}

void print_cut_warning(std::uint32_t pad_to, std::uint32_t count, std::uint32_t low,
                       std::uint32_t high) {
  print_warning(": warning: -t 0x%06X cut off %u bytes of data at 0x%06X-0x%06X\n",
                static_cast<unsigned>(pad_to), static_cast<unsigned>(count), static_cast<unsigned>(low),
                static_cast<unsigned>(high));
}

void print_overlap_warning(std::uint32_t count, std::uint32_t low, std::uint32_t high) {
  print_warning(": warning: overlapping records differ in %u bytes of data at 0x%06X-0x%06X, the later kept\n",
                static_cast<unsigned>(count), static_cast<unsigned>(low), static_cast<unsigned>(high));
}

void print_pad_to_ignored_warning(std::uint32_t address) {
  print_warning(": warning: -t 0x%06X is above 0xFFFFFF, ignored\n", static_cast<unsigned>(address));
}

void print_length_warning(std::uint32_t length, std::uint32_t taken) {
  // A length of 0 is no length: the records get the default length.
  if (taken == 0) {
    print_warning(": warning: -l %u is above 255, taken as 0 (as if not given)\n",
                  static_cast<unsigned>(length));
  } else {
    print_warning(": warning: -l %u is above 255, taken as %u\n", static_cast<unsigned>(length),
                  static_cast<unsigned>(taken));
  }
}

void print_word_past_pad_to_warning(std::uint32_t address, std::uint32_t pad_to) {
  print_warning(": warning: -w word at 0x%06X lost its high byte past -t 0x%06X\n",
                static_cast<unsigned>(address), static_cast<unsigned>(pad_to));
}

void print_word_above_image_warning(std::uint32_t address) {
  print_warning(": warning: -w word at 0x%06X lost its high byte above 0xFFFFFF\n",
                static_cast<unsigned>(address));
}

void print_version() {
  std::string line = g_conv.prog_name;
  line += ' ';
  line += k_version;
  line += " (build ";
  line += k_build_date;
  line += ")\n";
  write_text(stdout, line);
  g_printed_loss_code = ERR_VERSION_LOST;
}

void print_usage() {
  print_version();
  std::string text = "Usage: " + g_conv.prog_name + " [OPTION] input_file\n";
  for (const usage_line& line : k_usage_lines) {
    std::string column = std::string("  ") + line.option;
    column.resize(36, ' ');
    text += column;
    text += line.description;
    text += '\n';
  }
  write_text(stdout, text);
  g_printed_loss_code = ERR_USAGE_LOST;
}

void print_completion() {
  write_text(stdout, g_conv.prog_name + ":Convert Completed\n");
  g_printed_loss_code = ERR_COMPLETION_LOST;
}

void finish_standard_output() {
  const bool lost = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
  const int code = g_printed_loss_code;
  g_printed_loss_code = 0;
  if (!lost || code == 0) return;
  std::clearerr(stdout);
  report_error(code, {});
}
