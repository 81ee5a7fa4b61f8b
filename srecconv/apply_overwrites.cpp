/*
 * Stores the requested words into the image range measured once, before the first store. A word
 * out of range ends its own request, but words stored before it stay and later requests still run.
 */
#include "apply_overwrites.h"

#include <cstdint>
#include <cstdio>

#include "conv_settings.h"
#include "mem_image.h"
#include "messages.h"

int apply_overwrites() {
  const std::uint64_t start = image_start();
  const std::uint64_t end = start + image_length();

  bool failed = false;
  for (const overwrite_item& item : g_conv.overwrites) {
    // Kept in 64 bits so that stepping past 0xFFFFFFFF cannot wrap round to an address in range.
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
      image_write(static_cast<std::uint32_t>(address), bytes, 2);
      address += 2;
    }
  }
  return failed ? RESULT_FAILED : RESULT_OK;
}
