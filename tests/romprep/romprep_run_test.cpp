// Where a run without -o writes: the data file that the device INI file
// names, beside the INI file when the name has no folder of its own.

#include "romprep_run.h"

#include <gtest/gtest.h>

namespace {

TEST(RomprepOutput, TheInisDataFileBesideTheIniFile)
{
    struct Case {
        const char* ini;
        const char* data;
        const char* expected;
    };
    const Case cases[] = {
        {"orders/ord 1.v2/device.ini", "rom.s", "orders/ord 1.v2/rom.s"},
        {"device.ini", "ROM.HEX", "ROM.HEX"},
        {"/srv/orders/device.ini", "rom.s", "/srv/orders/rom.s"},
        // A name with a folder is taken as written, as ravelist -p takes it.
        {"/srv/orders/device.ini", "C:\\orders\\rom.s", "C:\\orders\\rom.s"},
        {"/srv/orders/device.ini", "data/rom.s", "data/rom.s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(romprep::DefaultOutputPath(c.ini, c.data), c.expected) << c.ini << " + " << c.data;
}

} // namespace
