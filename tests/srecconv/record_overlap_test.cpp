// The account of overlapping input records: the addresses where a later
// record stored another byte than an earlier one, each counted once, the
// lowest and the highest; the bytes stored as the image stores them; and
// bitmaps only where data lands.
#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mem_image.h"
#include "record_overlap.h"

namespace {

class SrecconvRecordOverlap : public testing::Test {
 protected:
  void SetUp() override {
    image_clear();
    overlap_clear();
    image_set_fill(0xFF);
  }
  void TearDown() override {
    image_clear();
    overlap_clear();
  }

  static void store(std::uint32_t address, const std::vector<std::uint8_t>& data) {
    store_record_data(address, data.data(), static_cast<int>(data.size()));
  }

  static std::vector<int> pages_of(
      const std::array<std::unique_ptr<std::uint64_t[]>, IMAGE_PAGE_COUNT>& bitmaps) {
    std::vector<int> pages;
    for (int i = 0; i < IMAGE_PAGE_COUNT; ++i) {
      if (bitmaps[static_cast<std::size_t>(i)]) pages.push_back(i);
    }
    return pages;
  }

  static std::uint8_t image_byte(std::uint32_t address) {
    std::uint8_t byte = 0;
    image_read(address, &byte, 1);
    return byte;
  }
};

// Earlier bytes equal to the fill byte are bytes of a record all the same:
// a later record's other byte there is a change.
TEST_F(SrecconvRecordOverlap, FillByteStoredCountsAsData) {
  store(0x100, std::vector<std::uint8_t>(4, 0xFF));
  store(0x100, {0xFF, 0x00, 0xFF, 0xFF});
  EXPECT_EQ(g_overlap.count, 1u);
  EXPECT_EQ(g_overlap.low, 0x101u);
  EXPECT_EQ(g_overlap.high, 0x101u);
  EXPECT_EQ(image_byte(0x101), 0x00);
}

// A gap that reads as the fill byte is no earlier data.
TEST_F(SrecconvRecordOverlap, GapIsNoEarlierData) {
  store(0x100, {0x01, 0x02});
  store(0x104, {0x05, 0x06});
  store(0x100, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06});
  EXPECT_EQ(g_overlap.count, 0u);
  EXPECT_EQ(image_byte(0x102), 0x03);
}

// Above the pad-to address nothing is stored or marked, so a later record
// there is compared with nothing.
TEST_F(SrecconvRecordOverlap, BytesAbovePadToNotMarked) {
  image_set_pad_to(0x0F);
  store(0x08, std::vector<std::uint8_t>(16, 0xAA));  // 0x10 to 0x17 cut
  store(0x0C, std::vector<std::uint8_t>(8, 0xBB));   // 0x0C to 0x0F change
  EXPECT_EQ(g_overlap.count, 4u);
  EXPECT_EQ(g_overlap.low, 0x0Cu);
  EXPECT_EQ(g_overlap.high, 0x0Fu);
  EXPECT_EQ(image_length(), 8u);
}

// Records in address order, one after the other, as toolchains write them,
// need no bitmap: there is nothing below them to compare with.
TEST_F(SrecconvRecordOverlap, RecordsInOrderNeedNoBitmap) {
  for (std::uint32_t at = 0x1FF00; at < 0x20100; at += 16) store(at, std::vector<std::uint8_t>(16, 0x11));
  EXPECT_EQ(pages_of(g_overlap.stored), std::vector<int>{});
  // A record below them marks them all, and is compared with them.
  store(0x1FF08, std::vector<std::uint8_t>(0x200, 0x22));
  EXPECT_EQ(g_overlap.count, 0x1F8u);
  EXPECT_EQ(g_overlap.low, 0x1FF08u);
  EXPECT_EQ(g_overlap.high, 0x200FFu);
  EXPECT_EQ(pages_of(g_overlap.stored), (std::vector<int>{0, 1}));
}

// Only the pages data lands in get a bitmap of stored addresses, and only
// those where bytes change one of changed addresses.
TEST_F(SrecconvRecordOverlap, BitmapsOnlyWhereDataLands) {
  store(0x00, {0x01});
  store(0x1FFFE, {0x01, 0x02, 0x03, 0x04});
  store(0xFFFFFE, {0x01, 0x02});
  store(0x20000, {0x03, 0x00});  // 0x20001 changes
  EXPECT_EQ(pages_of(g_overlap.stored), (std::vector<int>{0, 1, 127}));
  EXPECT_EQ(pages_of(g_overlap.changed), std::vector<int>{1});
  EXPECT_EQ(g_overlap.count, 1u);

  overlap_clear();
  EXPECT_EQ(pages_of(g_overlap.stored), std::vector<int>{});
  EXPECT_EQ(pages_of(g_overlap.changed), std::vector<int>{});
  EXPECT_EQ(g_overlap.count, 0u);
}

struct model_case {
  bool padded;
  bool in_order;  // mostly in address order, with gaps and steps back
};

std::string model_case_name(const model_case& c) {
  return std::string(c.padded ? "Padded" : "NotPadded") + (c.in_order ? "InOrder" : "AnyOrder");
}

class SrecconvRecordOverlapModel : public testing::TestWithParam<model_case> {
 protected:
  void TearDown() override {
    image_clear();
    overlap_clear();
  }
};

// Records across 64-bit words and pages, with bytes from two values so that
// many are equal: the count is that of a model that remembers the last byte
// of every address, and the image holds those bytes.
TEST_P(SrecconvRecordOverlapModel, MatchesModelOfEveryAddress) {
  const model_case& c = GetParam();
  image_clear();
  overlap_clear();
  image_set_fill(0xFF);
  constexpr std::uint32_t k_pad_to = 0x3FFC3;  // inside a word
  if (c.padded) image_set_pad_to(k_pad_to);

  std::mt19937 random(20240612u + (c.padded ? 1u : 0u) + (c.in_order ? 2u : 0u));
  // Records cluster around a few places so that they overlap often.
  const std::uint32_t centres[] = {0x1FF80, 0x20000, 0x3FFC0, 0xFFFF00};
  std::map<std::uint32_t, std::uint8_t> model;
  std::set<std::uint32_t> changed;
  std::uint32_t next = 0x1FF00;  // where a record in order starts
  for (int i = 0; i < 3000; ++i) {
    std::uint32_t address = centres[random() % 4] + random() % 0x100;
    if (c.in_order) {
      const unsigned pick = random() % 16;
      address = pick == 0   ? next + random() % 40
                : pick == 1 ? next - std::min<std::uint32_t>(next, 1 + random() % 100)
                            : next;
      if (address > 0x3FFFF) address = 0x1FF00 + random() % 0x100;
    }
    // Records reaching above 0xFFFFFF never get here: read_input refuses
    // them first.
    const std::uint32_t room = IMAGE_LAST - address + 1;
    const int count = static_cast<int>(std::min<std::uint32_t>(1 + random() % 80, room));
    std::vector<std::uint8_t> data;
    for (int j = 0; j < count; ++j) data.push_back(static_cast<std::uint8_t>(0x40 + random() % 2));
    for (int j = 0; j < count; ++j) {
      const std::uint32_t at = address + static_cast<std::uint32_t>(j);
      if (c.padded && at > k_pad_to) continue;
      const auto earlier = model.find(at);
      if (earlier != model.end() && earlier->second != data[static_cast<std::size_t>(j)]) changed.insert(at);
      model[at] = data[static_cast<std::size_t>(j)];
    }
    store_record_data(address, data.data(), count);
    next = address + static_cast<std::uint32_t>(count);
  }
  ASSERT_FALSE(changed.empty());
  EXPECT_EQ(g_overlap.count, changed.size());
  EXPECT_EQ(g_overlap.low, *changed.begin());
  EXPECT_EQ(g_overlap.high, *changed.rbegin());
  for (const auto& [at, byte] : model) {
    std::uint8_t held = 0;
    image_read(at, &held, 1);
    ASSERT_EQ(held, byte) << std::hex << at;
  }
  EXPECT_EQ(image_start(), model.begin()->first);
}

INSTANTIATE_TEST_SUITE_P(Srecconv, SrecconvRecordOverlapModel,
                         testing::Values(model_case{false, false}, model_case{true, false},
                                         model_case{false, true}, model_case{true, true}),
                         [](const auto& info) { return model_case_name(info.param); });

}  // namespace
