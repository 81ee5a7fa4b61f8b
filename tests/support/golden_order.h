#pragma once
// The golden test order (tests/e2e/fixtures/golden): its folder and the data
// files it packs, for every test program that works on it.

#include "state/run_state.h"

#include <string>
#include <vector>

namespace test_support {

inline const std::string kGolden = std::string(RAVELIST_SOURCE_DIR) + "/tests/e2e/fixtures/golden/";
inline const std::vector<std::string> kGoldenInputs{"rom.s", "rom.hex", "option.fdc", "segment.sdc"};

// The options of a batch run of the golden order: its packed file carries
// flash-security version M03 and password Secret#1.
inline CRunOptions GoldenBatchOptions()
{
    CRunOptions options;
    options.m_bBatch = 1;
    options.m_bSecurityVersion = 1;
    options.m_strSecurityVersion = "M03";
    options.m_bSecurityPassword = 1;
    options.m_strSecurityPassword = "Secret#1";
    return options;
}

} // namespace test_support
