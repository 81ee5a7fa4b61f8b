// Orders made with the tools users have: a ROM image written by GNU objcopy
// (16 data bytes per record, an S0 header, an S8 end record) packed as it
// is, since the pack fills the ROM with records of the last record's
// length; the unpacked image read back by srecconv, whose 32-byte records
// pack too. Skipped where objcopy is not installed.

#include "toolchain_images.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace e2e {
namespace {

constexpr std::uint32_t kRomStart = 0x4000;
constexpr std::uint32_t kRomSize = 0x20000;
const std::string kRomFile = "my prog.v2.s19";

TEST_F(ToolchainOrder, LinkerImagePacksAndUnpacksToTheWholeRom)
{
    MadeImages made;
    Objcopy(made, kRomFile, kRomStart, 0x10000, {"-O", "srec"}, 12345);
    BuildIni(OneRomDescription(KIND_MOTOROLA_S, kRomStart, kRomSize, kRomFile), Ini());
    ExpectPackedRom(Ini(), Dir(), "ORD 1.pa0", kRomFile, KIND_MOTOROLA_S, kRomStart, kRomSize, made.bytes);

    const std::string back = Sub("back.d");
    const ProgramRun convert =
        RunProgram(SRECCONV_EXE, {"-s", "2", "-l", "32", "-o", In(kRomFile), back + "/" + kRomFile}, {});
    ASSERT_EQ(convert.exitCode, 0) << convert.err;
    const ProgramRun again = Ravelist({"-p", "-d", Dir(), Ini()});
    EXPECT_EQ(again.exitCode, 0) << again.err;
}

} // namespace
} // namespace e2e
