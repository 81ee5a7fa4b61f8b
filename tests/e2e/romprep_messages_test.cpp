// romprep's failures as a user sees them: for each way a run can fail, the
// whole text on the standard error stream, exit status 1, nothing on the
// standard output and nothing written. A command line that is wrong adds
// the hint to --help; a run that fails later does not.

#include "toolchain_images.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace e2e {
namespace {

constexpr std::uint32_t kRomStart = 0x4000;
constexpr std::uint32_t kRomSize = 0x20000;
const std::string kHint = "Try 'romprep --help' for more information.\n";

TEST_F(ToolchainOrder, EachFailureHasItsMessageAndExitStatus)
{
    BuildIni(OneRomDescription(KIND_MOTOROLA_S, kRomStart, kRomSize, "rom.s"), Ini());
    // Three bytes at the ROM's first address, and the same with a checksum
    // one off.
    WriteFileBytes(In("app.s19"), "S1064000010203B3\r\nS9030000FC\r\n");
    WriteFileBytes(In("bad.s19"), "S1064000010203B4\r\nS9030000FC\r\n");
    // Three bytes at 0, below the ROM.
    WriteFileBytes(In("low.s19"), "S1060000010203F3\r\nS9030000FC\r\n");
    WriteFileBytes(In("empty.bin"), "");
    const std::vector<std::string> files = FolderEntries(Dir());

    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const std::string app = In("app.s19");
    const Case cases[] = {
        {{}, "romprep: no device INI file given\n" + kHint},
        {{Ini()}, "romprep: no image given\n" + kHint},
        {{"--addresses", "both", Ini(), app},
         "romprep: invalid value 'both' for --addresses (absolute or relative)\n" + kHint},
        {{Ini(), app, "--fill"}, "romprep: option '--fill' needs a value\n" + kHint},
        {{"--section", "2", Ini(), app},
         "romprep: " + Ini() + ": the device INI file has no ROM section 2 (it has 1)\n"},
        {{Ini(), In("missing.s19")}, "romprep: " + In("missing.s19") + ": cannot open file\n"},
        {{Ini(), "--binary-at", "0x4000", In("empty.bin")}, "romprep: " + In("empty.bin") + ": empty file\n"},
        {{Ini(), In("bad.s19")}, "romprep: " + In("bad.s19") + ": line 1: checksum error\n"},
        {{Ini(), In("low.s19")},
         "romprep: " + In("low.s19")
             + ": data at 0x000000-0x000002 lies outside the ROM 0x004000-0x023FFF; if the "
               "image was linked for other addresses, --offset 0x004000 before it moves it into the ROM\n"},
        {{Ini(), "--offset", "-0x5000", app},
         "romprep: " + app + ": --offset -0x005000 moves data at 0x004000 out of the 64-bit address space\n"},
        {{"-o", Ini(), Ini(), app},
         "romprep: " + Ini() + " is the device INI file " + Ini() + "; give another -o OUT\n"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Romprep(c.args);
        EXPECT_EQ(run.exitCode, 1) << c.err;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "") << c.err;
    }
    EXPECT_EQ(FolderEntries(Dir()), files) << "a failed run wrote nothing";
}

} // namespace
} // namespace e2e
