#include "apply_overwrites.h"

#include <cstdint>
#include <cstdio>

#include "conv_settings.h"
#include "mem_image.h"
#include "messages.h"

namespace {

// The high byte of the word at address lies past the pad-to address or
// above 0xFFFFFF, where the image takes no byte.
void report_lost_high_byte(std::uint32_t address) {
  if (g_image.pad_set && address + 1ull > g_image.pad_to) {
    print_word_past_pad_to_warning(address, g_image.pad_to);
  } else {
    print_word_above_image_warning(address);
  }
}

}  // namespace

int apply_overwrites() {
  const std::uint64_t start = image_start();
  const std::uint64_t end = start + image_length();

  bool failed = false;
  for (const overwrite_item& item : g_conv.overwrites) {
    std::uint64_t address = item.addr;
    for (const std::uint16_t word : item.words) {
      if (address < start || address >= end) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(address));
        report_error(ERR_ADDRESS_RANGE, text);
        failed = true;
        break;
      }
      const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(word & 0xFF),
                                     static_cast<std::uint8_t>(word >> 8)};
      const std::uint32_t at = static_cast<std::uint32_t>(address);
      // The low byte lies in the image; the high byte may not be stored.
      if (image_stored_count(at, 2) < 2) report_lost_high_byte(at);
      image_write(at, bytes, 2);
      address += 2;
    }
  }
  return failed ? RESULT_FAILED : RESULT_OK;
}
