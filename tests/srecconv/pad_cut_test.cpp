// The account of the input data that the pad-to address cuts off: distinct
// addresses, the lowest and the highest, and bitmaps only where cut bytes
// land.
#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "mem_image.h"
#include "pad_cut.h"

namespace {

class SrecconvPadCut : public testing::Test {
 protected:
  void SetUp() override {
    image_clear();
    pad_cut_clear();
  }
  void TearDown() override {
    image_clear();
    pad_cut_clear();
  }

  static std::vector<int> marked_pages() {
    std::vector<int> pages;
    for (int i = 0; i < IMAGE_PAGE_COUNT; ++i) {
      if (g_pad_cut.marks[static_cast<std::size_t>(i)]) pages.push_back(i);
    }
    return pages;
  }
};

TEST_F(SrecconvPadCut, NothingCutWithoutPadTo) {
  pad_cut_note(0x100, 200);
  pad_cut_note(0xFFFF00, 255);
  EXPECT_EQ(g_pad_cut.count, 0u);
  EXPECT_EQ(marked_pages(), std::vector<int>{});
}

TEST_F(SrecconvPadCut, BytesUpToPadToNotCounted) {
  image_set_pad_to(0x7FFF);
  pad_cut_note(0x7F00, 0x100);  // ends at the pad-to address
  EXPECT_EQ(g_pad_cut.count, 0u);
  pad_cut_note(0x7FF8, 16);  // 0x8000 to 0x8007 cut
  EXPECT_EQ(g_pad_cut.count, 8u);
  EXPECT_EQ(g_pad_cut.low, 0x8000u);
  EXPECT_EQ(g_pad_cut.high, 0x8007u);
}

// Only the pages that cut bytes land in get a bitmap: a record across the
// boundary at 0x20000 marks pages 0 and 1, one at the top page 127.
TEST_F(SrecconvPadCut, BitmapsOnlyWhereBytesAreCut) {
  image_set_pad_to(0x0F);
  pad_cut_note(0x00, 16);
  EXPECT_EQ(marked_pages(), std::vector<int>{});
  pad_cut_note(0x1FFFE, 4);
  pad_cut_note(0xFFFFFE, 2);
  EXPECT_EQ(marked_pages(), (std::vector<int>{0, 1, 127}));
  EXPECT_EQ(g_pad_cut.count, 6u);
  EXPECT_EQ(g_pad_cut.low, 0x1FFFEu);
  EXPECT_EQ(g_pad_cut.high, 0xFFFFFFu);

  pad_cut_clear();
  EXPECT_EQ(marked_pages(), std::vector<int>{});
  EXPECT_EQ(g_pad_cut.count, 0u);
}

// Overlapping records in any order, across 64-bit words and pages: the
// count is that of a set of every address noted above the pad-to address.
TEST_F(SrecconvPadCut, CountsEveryAddressOnce) {
  constexpr std::uint32_t k_pad_to = 0x1FFC3;  // inside a word, below a page boundary
  image_set_pad_to(k_pad_to);
  std::mt19937 random(20240611);
  // Records cluster around a few places so that they overlap often.
  const std::uint32_t centres[] = {0x1FF80, 0x20000, 0x3FFC0, 0xFFFF00};
  std::set<std::uint32_t> expected;
  for (int i = 0; i < 2000; ++i) {
    const std::uint32_t address = centres[random() % 4] + random() % 0x100;
    // Records reaching above 0xFFFFFF never get here: read_input refuses
    // them first.
    const std::uint32_t room = IMAGE_LAST - address + 1;
    const int count = static_cast<int>(std::min<std::uint32_t>(1 + random() % 255, room));
    for (int j = 0; j < count; ++j) {
      const std::uint32_t at = address + static_cast<std::uint32_t>(j);
      if (at > k_pad_to) expected.insert(at);
    }
    pad_cut_note(address, count);
  }
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(g_pad_cut.count, expected.size());
  EXPECT_EQ(g_pad_cut.low, *expected.begin());
  EXPECT_EQ(g_pad_cut.high, *expected.rbegin());
}

}  // namespace
