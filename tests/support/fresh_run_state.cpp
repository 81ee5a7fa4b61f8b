// Every test of a program that links the core starts and ends with the run
// state of a fresh process (ResetRunState): a model left loaded, a file left
// open or a sink left installed by one test cannot reach the next, in
// whatever order the tests run (--gtest_shuffle). Each test program is
// built with this file. The reset comes before the test's fixture is made,
// so the fixture's members see the fresh state too, and after the fixture
// is gone.

#include "app/run_state_reset.h"

#include <gtest/gtest.h>

namespace {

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
