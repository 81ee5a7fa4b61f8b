// Input data records that overlap: where a later record gives an address a
// byte other than the one an earlier record stored there, the later byte is
// kept, and the warning that says so counts those addresses and names the
// lowest and the highest of them. Records that repeat the bytes already
// there change nothing and are not counted.
//
// Every address input data is stored at is marked in a bitmap (16 KiB for an
// image page of 128 KiB, only for the pages that hold data); the addresses a
// later record changed are marked in a second one, made only for the pages
// where that happens, so that an address changed twice counts once. A record
// above every byte stored so far has nothing to be compared with: records
// in address order, one after the other, only extend a run of addresses,
// which goes into the bitmap when a record comes that needs it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "mem_image.h"

inline constexpr std::uint32_t OVERLAP_WORDS_PER_PAGE = IMAGE_PAGE_SIZE / 64;

struct record_overlap {
  std::uint32_t count = 0;  // distinct addresses a later record changed
  std::uint32_t low = 0;    // lowest of them (when count is not 0)
  std::uint32_t high = 0;   // highest of them (when count is not 0)
  // The last addresses stored, not yet marked in `stored`. A run is set
  // only by records above every byte stored before them, and every other
  // record marks it first and clears it, so a run ends at the image's
  // highest address.
  bool run_set = false;
  std::uint32_t run_first = 0;
  std::uint32_t run_last = 0;
  // Per image page, one bit per address input data was stored at.
  std::array<std::unique_ptr<std::uint64_t[]>, IMAGE_PAGE_COUNT> stored;
  // Per image page, one bit per address counted in count; none until one is.
  std::array<std::unique_ptr<std::uint64_t[]>, IMAGE_PAGE_COUNT> changed;
};

extern record_overlap g_overlap;

// Nothing stored, nothing changed, no bitmap.
void overlap_clear();

// Notes the bytes of a record, first to last, that the image is about to
// store: every case but a record that goes on the run in order.
void overlap_note(std::uint32_t first, std::uint32_t last, const std::uint8_t* bytes);

// Stores the data bytes of an input record, count bytes from address, in
// the image as image_write does, and notes the addresses where they replace
// a different byte of an earlier record. Only the bytes the image takes
// count: those above the pad-to address are the cut's concern. Inline:
// every data record of the input passes here, and most only extend the run.
inline void store_record_data(std::uint32_t address, const std::uint8_t* bytes, int count) {
  const int stored = image_stored_count(address, count);
  if (stored == 0) return;
  const std::uint32_t last = address + static_cast<std::uint32_t>(stored) - 1;
  // While a run is set it ends at the highest address stored: a record
  // right after it lies above every byte stored so far.
  if (g_overlap.run_set && address == g_overlap.run_last + 1) {
    g_overlap.run_last = last;
  } else {
    overlap_note(address, last, bytes);
  }
  image_write(address, bytes, stored);
}

// Prints the warning when later records changed bytes of earlier ones.
void report_overlap();
