// The paged memory image: which bytes are kept, what gaps read as, and that
// only pages receiving data cost memory.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "mem_image.h"

namespace {

// Exercises the paged image through its free functions and looks into g_image where a result alone
// would not show the page table. The image is one global object, so every test starts from a
// cleared image with fill 0xFF and clears it again afterwards; otherwise data or settings could
// pass from one test to the next. Writes create pages and widen the used range, while reads take
// bytes from existing pages and the current fill elsewhere.
class SrecconvImage : public testing::Test {
 protected:
  void SetUp() override {
    image_clear();
    image_set_fill(0xFF);
  }
  void TearDown() override { image_clear(); }

  static std::vector<std::uint8_t> read(std::uint32_t address, int count) {
    // 0xEE differs from each fill byte used here, so a byte that image_read leaves untouched stays
    // visible in the result.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count), 0xEE);
    image_read(address, bytes.data(), count);
    return bytes;
  }
  static void write(std::uint32_t address, const std::vector<std::uint8_t>& bytes) {
    image_write(address, bytes.data(), static_cast<int>(bytes.size()));
  }
  static std::vector<int> allocated_pages() {
    std::vector<int> pages;
    for (int i = 0; i < IMAGE_PAGE_COUNT; ++i) {
      if (g_image.pages[static_cast<std::size_t>(i)]) pages.push_back(i);
    }
    return pages;
  }
};

TEST_F(SrecconvImage, EmptyImageHasNoRangeAndReadsFill) {
  EXPECT_EQ(image_start(), 0u);
  EXPECT_EQ(image_length(), 0u);
  EXPECT_EQ(read(0x123456, 3), (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(allocated_pages(), std::vector<int>{});
}

TEST_F(SrecconvImage, HighImageAllocatesOnlyItsPage) {
  const std::vector<std::uint8_t> block(0x10000, 0x5A);
  // Pages hold 0x20000 bytes, so 0xFF0000 lies halfway into page 127, the last one, and the block
  // fills its upper half.
  write(0xFF0000, block);
  EXPECT_EQ(allocated_pages(), std::vector<int>{127});
  EXPECT_EQ(image_start(), 0xFF0000u);
  EXPECT_EQ(image_length(), 0x10000u);
  EXPECT_EQ(read(0xFF0000, 0x10000), block);
}

TEST_F(SrecconvImage, WriteAcrossPageBoundary) {
  // 0x1FFFE and 0x1FFFF end page 0, 0x20000 and 0x20001 begin page 1.
  write(0x1FFFE, {1, 2, 3, 4});
  EXPECT_EQ(allocated_pages(), (std::vector<int>{0, 1}));
  EXPECT_EQ(read(0x1FFFD, 6), (std::vector<std::uint8_t>{0xFF, 1, 2, 3, 4, 0xFF}));
  EXPECT_EQ(image_start(), 0x1FFFEu);
  EXPECT_EQ(image_length(), 4u);
}

// A page is pre-filled with the fill byte in force when it is created.
TEST_F(SrecconvImage, PageKeepsFillOfItsCreation) {
  image_set_fill(0x00);
  write(0x10, {0xAB});
  // Page 0 exists by now, so 0x0F and 0x11 keep 0x00; 0x40000 is in a page never created and reads
  // the new fill.
  image_set_fill(0x55);
  EXPECT_EQ(read(0x0F, 3), (std::vector<std::uint8_t>{0x00, 0xAB, 0x00}));
  EXPECT_EQ(read(0x40000, 1), std::vector<std::uint8_t>{0x55});
}

// A cleared image is empty again, and the pages of the next image hold only
// its own fill byte and data, whatever the memory held before.
TEST_F(SrecconvImage, ClearedImageStartsAfresh) {
  write(0x00, std::vector<std::uint8_t>(IMAGE_PAGE_SIZE, 0xAA));
  write(0x20010, {0xBB});
  image_clear();
  EXPECT_FALSE(g_image.has_data);
  EXPECT_EQ(allocated_pages(), std::vector<int>{});
  EXPECT_EQ(image_length(), 0u);

  image_set_fill(0x00);
  write(0x20, {0x01});
  // This creates page 2 and skips page 1, so 0x20010 below must read the fill, not the 0xBB of the
  // cleared image.
  write(0x40000, {0x02});
  EXPECT_EQ(allocated_pages(), (std::vector<int>{0, 2}));
  EXPECT_EQ(read(0x00, 0x40), [] {
    std::vector<std::uint8_t> expected(0x40, 0x00);
    expected[0x20] = 0x01;
    return expected;
  }());
  EXPECT_EQ(read(IMAGE_PAGE_SIZE - 1, 1), std::vector<std::uint8_t>{0x00});
  EXPECT_EQ(read(0x20010, 1), std::vector<std::uint8_t>{0x00});
  EXPECT_EQ(read(0x3FFFF, 3), (std::vector<std::uint8_t>{0x00, 0x02, 0x00}));
}

TEST_F(SrecconvImage, RangeGrowsBothWaysAndLaterBytesWin) {
  write(0x100, {1, 2, 3, 4});
  write(0x80, {9});
  // The range now ends at 0x102 + 3 = 0x105; its length counts the unwritten gap after 0x80 too.
  write(0x102, {7, 8, 9});
  EXPECT_EQ(image_start(), 0x80u);
  EXPECT_EQ(image_length(), 0x105u - 0x80u);
  EXPECT_EQ(read(0x100, 5), (std::vector<std::uint8_t>{1, 2, 7, 8, 9}));
}

TEST_F(SrecconvImage, PadToCutsDataAndExtendsRange) {
  // The pad address is the last one kept: of 16 bytes from 0x7FF8 only the 8 up to 0x7FFF remain,
  // and the write at 0x8000 is dropped whole.
  image_set_pad_to(0x7FFF);
  write(0x7FF8, std::vector<std::uint8_t>(16, 0x11));
  write(0x8000, {0x22});
  EXPECT_EQ(image_start(), 0x7FF8u);
  EXPECT_EQ(image_length(), 8u);

  image_clear();
  image_set_fill(0xFF);
  image_set_pad_to(0x4F);
  // The data ends at 0x3F, yet the range runs to 0x4F inclusive, hence 0x50 bytes.
  write(0x00, std::vector<std::uint8_t>(0x40, 0x33));
  EXPECT_EQ(image_length(), 0x50u);
  EXPECT_EQ(read(0x4F, 1), std::vector<std::uint8_t>{0xFF});
}

TEST_F(SrecconvImage, PadToAboveAddressSpaceIgnored) {
  image_set_pad_to(0x1000000);
  EXPECT_FALSE(g_image.pad_set);
  image_set_pad_to(0xFFFFFF);
  EXPECT_TRUE(g_image.pad_set);
  EXPECT_EQ(g_image.pad_to, 0xFFFFFFu);
}

TEST_F(SrecconvImage, NothingStoredAboveAddressSpace) {
  write(0x1000000, {1, 2});
  // Address plus count wraps round to 1 in 32 bits here; the second byte must not land at address
  // 0.
  write(0xFFFFFFFF, {1, 2});
  EXPECT_EQ(image_length(), 0u);
  write(0xFFFFFE, {1, 2, 3, 4});
  EXPECT_EQ(image_start(), 0xFFFFFEu);
  EXPECT_EQ(image_length(), 2u);
  // Fetching stops at 0x1000000: the rest of the buffer is left alone.
  EXPECT_EQ(read(0xFFFFFE, 4), (std::vector<std::uint8_t>{1, 2, 0xEE, 0xEE}));
}

TEST_F(SrecconvImage, EmptyOrNegativeCountStoresNothing) {
  const std::uint8_t byte = 1;
  image_write(0x10, &byte, 0);
  image_write(0x10, &byte, -5);
  EXPECT_FALSE(g_image.has_data);
  EXPECT_EQ(allocated_pages(), std::vector<int>{});
}

}  // namespace
