#include "mem_image.h"

#include <algorithm>
#include <new>
#include <cstring>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

mem_image g_image;

namespace {

// Memory of the pages of cleared images, used again before new memory.
std::vector<page_ptr> g_spare_pages;

page_ptr allocate_page() {
#ifdef __linux__
  void* memory = ::mmap(nullptr, IMAGE_PAGE_SIZE, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (memory == MAP_FAILED) throw std::bad_alloc();
  return page_ptr(static_cast<std::uint8_t*>(memory));
#else
  return page_ptr(new std::uint8_t[IMAGE_PAGE_SIZE]);
#endif
}

// A page filled with the fill byte in force.
page_ptr new_page() {
  page_ptr page;
  if (g_spare_pages.empty()) {
    page = allocate_page();
  } else {
    page = std::move(g_spare_pages.back());
    g_spare_pages.pop_back();
  }
  std::memset(page.get(), g_image.fill, IMAGE_PAGE_SIZE);
  return page;
}

}  // namespace

void page_memory_release::operator()(std::uint8_t* page) const {
#ifdef __linux__
  ::munmap(page, IMAGE_PAGE_SIZE);
#else
  delete[] page;
#endif
}

void image_clear() {
  for (page_ptr& page : g_image.pages) {
    if (page) g_spare_pages.push_back(std::move(page));
  }
  // With no page left, the fields go back to their start values one by one:
  // assigning a whole new image would go through all 128 page pointers again.
  g_image.has_data = false;
  g_image.pad_set = false;
  g_image.fill = 0;
  g_image.pad_to = 0;
  g_image.low = 0;
  g_image.high = 0;
}

void image_set_fill(std::uint8_t fill) { g_image.fill = fill; }

void image_set_pad_to(std::uint32_t address) {
  if (address > IMAGE_LAST) return;
  g_image.pad_to = address;
  g_image.pad_set = true;
}

void image_write(std::uint32_t address, const std::uint8_t* bytes, int count) {
  const std::uint64_t stored = static_cast<std::uint64_t>(image_stored_count(address, count));
  if (stored == 0) return;

  const std::uint32_t last = address + static_cast<std::uint32_t>(stored) - 1;
  if (!g_image.has_data) {
    g_image.low = address;
    g_image.high = last;
    g_image.has_data = true;
  } else {
    g_image.low = std::min(g_image.low, address);
    g_image.high = std::max(g_image.high, last);
  }

  std::uint32_t at = address;
  std::uint64_t left = stored;
  while (left > 0) {
    const std::uint32_t offset = at & (IMAGE_PAGE_SIZE - 1);
    const std::uint32_t chunk =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(left, IMAGE_PAGE_SIZE - offset));
    page_ptr& page = g_image.pages[at >> IMAGE_PAGE_SHIFT];
    if (!page) page = new_page();
    std::memcpy(page.get() + offset, bytes, chunk);
    bytes += chunk;
    at += chunk;
    left -= chunk;
  }
}

void image_read(std::uint32_t address, std::uint8_t* buffer, int count) {
  if (count <= 0 || address > IMAGE_LAST) return;
  std::uint64_t left = std::min<std::uint64_t>(static_cast<std::uint64_t>(count),
                                               IMAGE_END - address);
  std::uint32_t at = address;
  while (left > 0) {
    const std::uint32_t offset = at & (IMAGE_PAGE_SIZE - 1);
    const std::uint32_t chunk =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(left, IMAGE_PAGE_SIZE - offset));
    const page_ptr& page = g_image.pages[at >> IMAGE_PAGE_SHIFT];
    if (page) {
      std::memcpy(buffer, page.get() + offset, chunk);
    } else {
      std::memset(buffer, g_image.fill, chunk);
    }
    buffer += chunk;
    at += chunk;
    left -= chunk;
  }
}

const std::uint8_t* image_view(std::uint32_t address, int count, std::uint8_t* scratch) {
  const std::uint32_t offset = address & (IMAGE_PAGE_SIZE - 1);
  if (count > 0 && address <= IMAGE_LAST && offset + static_cast<std::uint32_t>(count) <= IMAGE_PAGE_SIZE) {
    if (const page_ptr& page = g_image.pages[address >> IMAGE_PAGE_SHIFT]) {
      return page.get() + offset;
    }
  }
  image_read(address, scratch, count);
  return scratch;
}

std::uint32_t image_start() { return g_image.has_data ? g_image.low : 0; }

std::uint32_t image_length() {
  if (!g_image.has_data) return 0;
  std::uint32_t end = g_image.high;
  if (g_image.pad_set) end = std::max(end, g_image.pad_to);
  return end - g_image.low + 1;
}
