// The input data that the pad-to address cuts off, for the warning that
// names the cut: the distinct addresses above the pad-to address that data
// records gave bytes for. Two records with bytes at one address count it
// once, so every address is marked in a bitmap; a bitmap (16 KiB) exists
// only for an image page that such a byte lands in, which keeps sparse data
// spread over the 16 MiB space cheap.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "mem_image.h"

inline constexpr std::uint32_t PAD_CUT_WORDS_PER_PAGE = IMAGE_PAGE_SIZE / 64;

struct pad_cut {
  std::uint32_t count = 0;  // distinct addresses cut off
  std::uint32_t low = 0;    // lowest address cut off (when count is not 0)
  std::uint32_t high = 0;   // highest address cut off (when count is not 0)
  // Per image page, one bit per address cut off; none until one is.
  std::array<std::unique_ptr<std::uint64_t[]>, IMAGE_PAGE_COUNT> marks;
};

extern pad_cut g_pad_cut;

// Nothing cut off, no bitmap.
void pad_cut_clear();

// Notes the bytes of a data record, count bytes from address, that lie above
// the pad-to address in force; without one nothing is cut. Bytes above
// 0xFFFFFF are not counted: such a record is an error of its own.
void pad_cut_note(std::uint32_t address, int count);

// Prints the warning when the pad-to address cut off any input data.
void report_pad_cut();
