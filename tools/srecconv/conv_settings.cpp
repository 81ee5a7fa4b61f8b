#include "conv_settings.h"

#include <cctype>
#include <string_view>

#include "mem_image.h"
#include "pad_cut.h"
#include "record_overlap.h"

conv_settings g_conv;

namespace {

// The program's own file name: after a leading drive letter and colon, and
// after the last slash or backslash.
std::string program_file_name(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':' &&
      std::isalpha(static_cast<unsigned char>(path[0]))) {
    path.remove_prefix(2);
  }
  const std::size_t last_separator = path.find_last_of("\\/");
  if (last_separator != std::string_view::npos) {
    path.remove_prefix(last_separator + 1);
  }
  return std::string(path);
}

}  // namespace

void conv_start(const char* argv0) {
  g_conv = conv_settings{};
  image_clear();
  pad_cut_clear();
  overlap_clear();

  g_conv.prog_name = program_file_name(argv0 != nullptr ? argv0 : "");
  const std::size_t dot = g_conv.prog_name.rfind('.');
  g_conv.prog_stem_len = static_cast<int>(
      dot == std::string::npos ? g_conv.prog_name.size() : dot);

  g_conv.max_data_type = 1;
  g_conv.remove_mask = DEFAULT_REMOVE_MASK;
  image_set_fill(0xFF);
  g_conv.work_requested = false;
}
