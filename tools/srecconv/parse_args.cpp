#include "parse_args.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

#include "conv_settings.h"
#include "mem_image.h"
#include "messages.h"
#include "number_text.h"

namespace {

using option_text = std::optional<std::string_view>;

// -w ADDRESS=WORD[,WORD...] and -e: a request with no word is dropped; the
// first word that is no number cancels the whole request.
int take_overwrite(option_text value) {
  if (!value) return RESULT_OK;
  overwrite_item item;
  std::size_t used = 0;
  if (!read_number(*value, item.addr, used)) {
    report_value_error(ERR_ADDRESS_FORMAT, *value);
    return 0;
  }
  std::string_view rest = value->substr(used);
  while (const option_text word = skip_separators(rest)) {
    std::uint32_t number = 0;
    if (!read_number(*word, number, used)) {
      report_value_error(ERR_DATA_FORMAT, *word);
      return 0;
    }
    item.words.push_back(static_cast<std::uint16_t>(number));
    rest = word->substr(used);
  }
  if (!item.words.empty()) {
    g_conv.overwrites.push_back(std::move(item));
    g_conv.work_requested = true;
  }
  return RESULT_OK;
}

int take_output(option_text value) {
  if (value) {
    g_conv.output_name = std::string(*value);
    g_conv.work_requested = true;
  }
  return RESULT_OK;
}

int take_fill(option_text value) {
  if (!value) return RESULT_OK;
  std::uint32_t number = 0;
  std::size_t used = 0;
  if (!read_number(*value, number, used)) {
    report_value_error(ERR_DATA_FORMAT, *value);
    return 0;
  }
  image_set_fill(static_cast<std::uint8_t>(number));
  g_conv.work_requested = true;
  return RESULT_OK;
}

// -t: an address above 0xFFFFFF is ignored by the image but still counts as
// a requested change; the conversion warns of it.
int take_pad_to(option_text value) {
  if (!value) return RESULT_OK;
  std::uint32_t number = 0;
  std::size_t used = 0;
  if (!read_number(*value, number, used)) {
    report_value_error(ERR_ADDRESS_FORMAT, *value);
    return 0;
  }
  if (number > IMAGE_LAST) g_conv.ignored_pad_to = number;
  image_set_pad_to(number);
  g_conv.work_requested = true;
  return RESULT_OK;
}

// -r: every decimal digit of the value names a record type to drop.
int take_remove(option_text value) {
  if (!value) return RESULT_OK;
  for (const char c : *value) {
    if (c >= '0' && c <= '9') {
      g_conv.remove_mask = static_cast<std::uint16_t>(g_conv.remove_mask | (1u << (c - '0')));
      g_conv.work_requested = true;
    }
  }
  return RESULT_OK;
}

// -s: only 1, 2 and 3 are data record types; anything else is ignored.
int take_type(option_text value) {
  if (!value) return RESULT_OK;
  std::uint32_t number = 0;
  std::size_t used = 0;
  if (read_number(*value, number, used) && number >= 1 && number <= 3) {
    g_conv.out_type = static_cast<int>(number);
    g_conv.work_requested = true;
  }
  return RESULT_OK;
}

// -l: the length is taken as its low 8 bits; when that changes it, the
// conversion warns of it. A later -l replaces an earlier one, warning and
// all.
int take_length(option_text value) {
  if (!value) return RESULT_OK;
  std::uint32_t number = 0;
  std::size_t used = 0;
  if (read_number(*value, number, used)) {
    g_conv.rec_len_opt = static_cast<std::uint8_t>(number);
    g_conv.wide_length.reset();
    if (number > 0xFF) g_conv.wide_length = number;
    g_conv.work_requested = true;
  }
  return RESULT_OK;
}

int take_help(option_text) { return RESULT_USAGE; }
int take_version(option_text) { return RESULT_VERSION; }

struct option_entry {
  char letter;
  bool takes_value;
  int (*apply)(option_text value);
};

constexpr option_entry k_options[] = {
    {'e', true, take_overwrite}, {'w', true, take_overwrite},
    {'o', true, take_output},    {'f', true, take_fill},
    {'t', true, take_pad_to},    {'r', true, take_remove},
    {'s', true, take_type},      {'l', true, take_length},
    {'h', false, take_help},     {'v', false, take_version},
};

}  // namespace

int find_option(char letter) {
  for (int i = 0; i < static_cast<int>(std::size(k_options)); ++i) {
    if (k_options[i].letter == letter) return i;
  }
  return -1;
}

std::optional<std::string_view> option_value(int argc, const char* const* argv,
                                             int& index) {
  const std::string_view word = argv[index];
  option_text value = skip_separators(word.size() > 2 ? word.substr(2) : std::string_view{});
  if (!value && index + 1 < argc && argv[index + 1][0] != '-') {
    ++index;
    value = skip_separators(argv[index]);
  }
  return value;
}

int parse_args(int argc, const char* const* argv) {
  if (argc <= 1) return RESULT_USAGE;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.empty()) continue;
    if (arg[0] == '-') {
      const int option = find_option(arg.size() > 1 ? arg[1] : '\0');
      if (option < 0) return RESULT_USAGE;
      const option_entry& entry = k_options[option];
      const option_text value =
          entry.takes_value ? option_value(argc, argv, i) : std::nullopt;
      const int result = entry.apply(value);
      if (result != RESULT_OK) return result;
    } else if (const option_text name = skip_separators(arg)) {
      g_conv.input_name = std::string(*name);
    } else {
      g_conv.input_name.reset();
    }
  }
  return g_conv.work_requested ? RESULT_OK : 0;
}

void report_option_changes() {
  if (g_conv.ignored_pad_to) print_pad_to_ignored_warning(*g_conv.ignored_pad_to);
  if (g_conv.wide_length) print_length_warning(*g_conv.wide_length, g_conv.rec_len_opt);
}

std::string output_name_for(std::string_view input, std::string_view stem,
                            bool backslash_ends_folder) {
  const std::size_t folder_end = input.find_last_of(backslash_ends_folder ? "/\\" : "/");
  const std::size_t file_start = folder_end == std::string_view::npos ? 0 : folder_end + 1;
  // The stem goes before the last "." of the file name, or at its end.
  std::size_t cut = input.rfind('.');
  if (cut == std::string_view::npos || cut < file_start) cut = input.size();

  std::string name(input.substr(0, cut));
  name += '_';
  name += stem;
  name += input.substr(cut);
  return name;
}

void make_output_name() {
#ifdef _WIN32
  constexpr bool backslash_ends_folder = true;
#else
  constexpr bool backslash_ends_folder = false;
#endif
  const std::string_view stem = std::string_view(g_conv.prog_name)
                                    .substr(0, static_cast<std::size_t>(g_conv.prog_stem_len));
  g_conv.output_name =
      output_name_for(g_conv.input_name.value_or(std::string{}), stem, backslash_ends_folder);
}
