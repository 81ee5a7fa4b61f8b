// Every test of a program that links the core starts and ends with the
// process-wide records of a fresh process: a model left loaded, a run
// state or a simulated write failure left by one test cannot reach the
// next, in whatever order the tests run (--gtest_shuffle). Each test
// program is built with this file and resets the records of the layers it
// links (RAVELIST_TEST_LAYER, set by ravelist_add_test: 1 platform, 2
// model, 3 check and pack, 4 app, which resets them all by ResetRunState).
// The reset comes before the test's fixture is made, so the fixture's
// members see the fresh state too, and after the fixture is gone.

#if RAVELIST_TEST_LAYER >= 4
#include "app/run_state_reset.h"
#else
#include "platform/raw_output_file.h"
#if RAVELIST_TEST_LAYER >= 2
#include "model/device_info.h"
#endif
#if RAVELIST_TEST_LAYER >= 3
#include "state/run_state.h"
#endif
#endif

#include <gtest/gtest.h>

namespace {

void ResetRunState()
{
#if RAVELIST_TEST_LAYER >= 4
    ::ResetRunState();
#else
#if RAVELIST_TEST_LAYER >= 2
    g_deviceInfo.Clear();
#endif
    CRawOutputFile::ClearFailure();
#if RAVELIST_TEST_LAYER >= 3
    ResetRunStateRecords();
#endif
#endif
}

class FreshRunState : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { ResetRunState(); }
    void OnTestEnd(const ::testing::TestInfo&) override { ResetRunState(); }
};

// Installed while the program starts, before main runs any test; the list
// of listeners owns it.
const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRunState);
    return true;
}();

} // namespace
