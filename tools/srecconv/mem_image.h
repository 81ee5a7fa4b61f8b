// The sparse memory image of the 24-bit address space that srecconv reads
// records into and writes records from. It is held in pages of 128 KiB that
// exist only once data is stored in them; gaps read back as the fill byte.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

inline constexpr std::uint32_t IMAGE_PAGE_SIZE = 0x20000;
inline constexpr int IMAGE_PAGE_SHIFT = 17;
inline constexpr int IMAGE_PAGE_COUNT = 128;
inline constexpr std::uint32_t IMAGE_END = 0x1000000;  // first address outside
inline constexpr std::uint32_t IMAGE_LAST = IMAGE_END - 1;

// The memory of one page. On Linux it is mapped with its memory provided at
// once: touching a fresh page a small piece at a time would take one page
// fault per 4 KiB, which costs as much as the whole conversion of a dense
// image.
struct page_memory_release {
  void operator()(std::uint8_t* page) const;
};
using page_ptr = std::unique_ptr<std::uint8_t[], page_memory_release>;

struct mem_image {
  bool has_data = false;        // a byte has been stored
  bool pad_set = false;         // a pad-to address is in force
  std::uint8_t fill = 0;        // byte for addresses never written
  std::uint32_t pad_to = 0;     // pad-to address, inclusive
  std::uint32_t low = 0;        // lowest address stored
  std::uint32_t high = 0;       // highest address stored, inclusive
  // Page i covers i * IMAGE_PAGE_SIZE to (i + 1) * IMAGE_PAGE_SIZE - 1.
  std::array<page_ptr, IMAGE_PAGE_COUNT> pages;
};

extern mem_image g_image;

// Back to the empty image of program start: no pages, everything zero. The
// memory of the pages is kept for the pages of later images, so a process
// that converts one image after another (the tests, the fuzz target) does
// not map fresh memory each time.
void image_clear();

void image_set_fill(std::uint8_t fill);

// Sets the pad-to address; an address above 0xFFFFFF is ignored.
void image_set_pad_to(std::uint32_t address);

// Stores count bytes at address. Bytes above the pad-to address or above
// 0xFFFFFF are dropped; later bytes replace earlier ones.
void image_write(std::uint32_t address, const std::uint8_t* bytes, int count);

// How many of count bytes from address image_write stores: those up to the
// pad-to address in force and up to 0xFFFFFF. Inline: every data record of
// the input passes here.
inline int image_stored_count(std::uint32_t address, int count) {
  if (count <= 0) return 0;
  std::uint64_t stored = static_cast<std::uint64_t>(count);
  if (g_image.pad_set) {
    if (address > g_image.pad_to) return 0;
    stored = std::min<std::uint64_t>(stored, g_image.pad_to - address + 1ull);
  }
  if (address > IMAGE_LAST) return 0;
  stored = std::min<std::uint64_t>(stored, IMAGE_END - address);
  return static_cast<int>(stored);
}

// Fetches count bytes from address; addresses never written give the fill
// byte. Nothing is fetched at or above 0x1000000.
void image_read(std::uint32_t address, std::uint8_t* buffer, int count);

// The count bytes from address, as image_read fetches them: a pointer into
// the page when one page holds them all, else into scratch, where they are
// fetched (scratch must hold count bytes). So the writer reads records
// straight out of the pages.
const std::uint8_t* image_view(std::uint32_t address, int count, std::uint8_t* scratch);

// First address of the image (0 while it is empty).
std::uint32_t image_start();

// Bytes from image_start to the highest address stored, or to the pad-to
// address when that is higher; 0 while nothing is stored.
std::uint32_t image_length();
