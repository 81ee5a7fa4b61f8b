#include "driver.h"

#include <cstdio>

#include "apply_overwrites.h"
#include "conv_settings.h"
#include "messages.h"
#include "pad_cut.h"
#include "parse_args.h"
#include "read_input.h"
#include "record_overlap.h"
#include "write_output.h"

namespace {

void convert() {
  if (!g_conv.input_name) {
    print_usage();
    return;
  }
  report_option_changes();
  if (!g_conv.output_name) make_output_name();
  if (check_output_is_not_input() == RESULT_FAILED) return;
  if (read_input() == RESULT_FAILED) return;
  report_overlap();
  report_pad_cut();
  if (apply_overwrites() == RESULT_FAILED) return;
  if (check_output_addresses() == RESULT_FAILED) return;
  if (write_output() == RESULT_FAILED) return;
  print_completion();
}

}  // namespace

int srecconv_main(int argc, const char* const* argv) {
  conv_start(argc > 0 ? argv[0] : nullptr);
  switch (parse_args(argc, argv)) {
    case RESULT_USAGE:
      print_usage();
      break;
    case RESULT_VERSION:
      print_version();
      break;
    case RESULT_OK:
      convert();
      break;
    default:
      break;
  }
  finish_standard_output();
  return g_conv.error_printed ? 1 : 0;
}
