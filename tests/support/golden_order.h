#pragma once
// The golden test order (tests/e2e/fixtures/golden): its folder and the data
// files it packs, for every test program that works on it.

#include <string>
#include <vector>

namespace test_support {

inline const std::string kGolden = std::string(RAVELIST_SOURCE_DIR) + "/tests/e2e/fixtures/golden/";
inline const std::vector<std::string> kGoldenInputs{"rom.s", "rom.hex", "option.fdc", "segment.sdc"};

} // namespace test_support
