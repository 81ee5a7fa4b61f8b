// The generator itself: orders whose permitted display memory addresses hold
// fewer area codes than the segment lines would need. The generator used to
// search for an unused code forever on these seeds; now it asks for no more
// lines than the addresses hold.

#include "property/order_generator.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Distinct area codes (two address digits and a bit digit, told apart as
// text) that the section's permitted addresses offer.
std::size_t CodesOffered(const property::GeneratedSection& s)
{
    std::set<unsigned> addresses;
    for (std::size_t i = 0; i < s.addrLow.size(); ++i)
        for (unsigned a = s.addrLow[i]; a <= s.addrHigh[i]; ++a)
            addresses.insert(a);
    const std::size_t count = s.addrLow.empty() ? 256 : addresses.size();
    return count * (10 + 6 * 2); // digits 0-9, letters A-F in both cases
}

TEST(OrderGenerator, AsksForNoMoreAreaCodesThanTheRangesHold)
{
    // Both seeds draw a single permitted address for a segment section.
    for (const std::uint64_t seed : {15984u, 44504u}) {
        const property::GeneratedOrder order = property::GenerateOrder(seed);
        bool narrow = false;
        for (const property::GeneratedFile& file : order.files)
            for (const property::GeneratedSection& s : file.sections) {
                if (s.kind != KIND_LCD_SEGMENT)
                    continue;
                const std::size_t lines = (s.lastSegment - s.firstSegment + 1u) * (s.lastArea + 1u);
                EXPECT_LE(lines, CodesOffered(s)) << "seed " << seed;
                narrow = narrow || CodesOffered(s) < 7u * 4u;
            }
        EXPECT_TRUE(narrow) << "seed " << seed << " no longer draws a narrow range";
    }
}

} // namespace
