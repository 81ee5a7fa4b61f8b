#include "pad_cut.h"

#include <algorithm>
#include <bit>

#include "messages.h"

pad_cut g_pad_cut;

void pad_cut_clear() {
  for (std::unique_ptr<std::uint64_t[]>& page : g_pad_cut.marks) page.reset();
  g_pad_cut.count = 0;
  g_pad_cut.low = 0;
  g_pad_cut.high = 0;
}

void pad_cut_note(std::uint32_t address, int count) {
  if (!g_image.pad_set || count <= 0) return;
  const std::uint64_t first = std::max<std::uint64_t>(address, g_image.pad_to + 1ull);
  const std::uint64_t last =
      std::min<std::uint64_t>(address + static_cast<std::uint64_t>(count) - 1, IMAGE_LAST);
  if (first > last) return;

  if (g_pad_cut.count == 0) {
    g_pad_cut.low = static_cast<std::uint32_t>(first);
    g_pad_cut.high = static_cast<std::uint32_t>(last);
  } else {
    g_pad_cut.low = std::min(g_pad_cut.low, static_cast<std::uint32_t>(first));
    g_pad_cut.high = std::max(g_pad_cut.high, static_cast<std::uint32_t>(last));
  }

  // Mark the addresses a 64-bit word at a time; a word never spans two
  // pages, and only the bits not yet set are new addresses.
  std::uint64_t at = first;
  while (at <= last) {
    std::unique_ptr<std::uint64_t[]>& page = g_pad_cut.marks[at >> IMAGE_PAGE_SHIFT];
    if (!page) page = std::make_unique<std::uint64_t[]>(PAD_CUT_WORDS_PER_PAGE);
    const std::uint64_t offset = at & (IMAGE_PAGE_SIZE - 1);
    const unsigned bit = static_cast<unsigned>(offset & 63);
    const std::uint64_t taken = std::min<std::uint64_t>(64 - bit, last - at + 1);
    const std::uint64_t mask = (taken == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << taken) - 1) << bit;
    std::uint64_t& word = page[offset >> 6];
    g_pad_cut.count += static_cast<std::uint32_t>(std::popcount(mask & ~word));
    word |= mask;
    at += taken;
  }
}

void report_pad_cut() {
  if (g_pad_cut.count == 0) return;
  print_cut_warning(g_image.pad_to, g_pad_cut.count, g_pad_cut.low, g_pad_cut.high);
}
