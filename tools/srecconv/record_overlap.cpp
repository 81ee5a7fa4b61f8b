#include "record_overlap.h"

#include <algorithm>
#include <bit>

#include "messages.h"

record_overlap g_overlap;

namespace {

std::uint64_t* page_bits(std::unique_ptr<std::uint64_t[]>& page) {
  if (!page) page = std::make_unique<std::uint64_t[]>(OVERLAP_WORDS_PER_PAGE);
  return page.get();
}

// The byte the image holds at an address input data was stored at.
std::uint8_t stored_byte(std::uint32_t address) {
  const page_ptr& page = g_image.pages[address >> IMAGE_PAGE_SHIFT];
  return page ? page[address & (IMAGE_PAGE_SIZE - 1)] : g_image.fill;
}

void note_changed(std::uint32_t address) {
  std::uint64_t* page = page_bits(g_overlap.changed[address >> IMAGE_PAGE_SHIFT]);
  const std::uint32_t offset = address & (IMAGE_PAGE_SIZE - 1);
  std::uint64_t& word = page[offset >> 6];
  const std::uint64_t bit = std::uint64_t{1} << (offset & 63);
  if (word & bit) return;
  word |= bit;
  if (g_overlap.count == 0) {
    g_overlap.low = address;
    g_overlap.high = address;
  } else {
    g_overlap.low = std::min(g_overlap.low, address);
    g_overlap.high = std::max(g_overlap.high, address);
  }
  ++g_overlap.count;
}

// Marks the addresses first to last as stored, a 64-bit word at a time (a
// word never spans two pages). With bytes, the addresses already marked are
// first compared with them: bytes[0] is the byte at first.
void mark_stored(std::uint32_t first, std::uint32_t last, const std::uint8_t* bytes) {
  std::uint32_t at = first;
  while (true) {
    std::uint64_t* page = page_bits(g_overlap.stored[at >> IMAGE_PAGE_SHIFT]);
    const std::uint32_t offset = at & (IMAGE_PAGE_SIZE - 1);
    const unsigned bit = offset & 63;
    const std::uint32_t taken = std::min<std::uint32_t>(64 - bit, last - at + 1);
    const std::uint64_t mask = (taken == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << taken) - 1) << bit;
    std::uint64_t& word = page[offset >> 6];
    if (bytes != nullptr) {
      for (std::uint64_t earlier = word & mask; earlier != 0; earlier &= earlier - 1) {
        const std::uint32_t again = at - bit + static_cast<std::uint32_t>(std::countr_zero(earlier));
        if (stored_byte(again) != bytes[again - first]) note_changed(again);
      }
    }
    word |= mask;
    if (last - at < taken) break;
    at += taken;
  }
}

void flush_run() {
  if (!g_overlap.run_set) return;
  mark_stored(g_overlap.run_first, g_overlap.run_last, nullptr);
  g_overlap.run_set = false;
}

}  // namespace

void overlap_clear() {
  for (std::unique_ptr<std::uint64_t[]>& page : g_overlap.stored) page.reset();
  for (std::unique_ptr<std::uint64_t[]>& page : g_overlap.changed) page.reset();
  g_overlap.count = 0;
  g_overlap.low = 0;
  g_overlap.high = 0;
  g_overlap.run_set = false;
  g_overlap.run_first = 0;
  g_overlap.run_last = 0;
}

void overlap_note(std::uint32_t first, std::uint32_t last, const std::uint8_t* bytes) {
  if (!g_image.has_data || first > g_image.high) {
    // Above every byte stored so far: nothing to compare.
    if (g_overlap.run_set && first == g_overlap.run_last + 1) {
      g_overlap.run_last = last;
    } else {
      flush_run();
      g_overlap.run_set = true;
      g_overlap.run_first = first;
      g_overlap.run_last = last;
    }
  } else {
    flush_run();
    mark_stored(first, last, bytes);
  }
}

void report_overlap() {
  if (g_overlap.count == 0) return;
  print_overlap_warning(g_overlap.count, g_overlap.low, g_overlap.high);
}
