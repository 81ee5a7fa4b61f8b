// The bundled example order: its description builds into a device INI file
// that describes a plausible order, and its ROM image is well formed.

#include "ini_test_support.h"
#include "model/device_description.h"
#include "model/device_info.h"
#include "model/device_ini.h"
#include "model/model_cursor.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Two checks on the files in the example order folder. The first takes device.desc through the
// parser, the INI formatter, a scrambled file in a temporary folder and the loader, which fills
// the global g_deviceInfo, and then compares the result with the text it began with. The second
// reads rom.s by itself and works out record lengths, checksums and addresses with its own
// arithmetic, so it does not lean on the code that packs the file.
const std::string kExample = RAVELIST_EXAMPLES_DIR "/order/";

TEST(ExampleOrder, TheDescriptionBuildsAndLoadsBack)
{
    ModelCursor cursor;
    const std::string text = test_support::ReadFileBytes(kExample + "device.desc");
    CDeviceInfo info;
    int bNonSequential = 0;
    CDescriptionError error;
    ASSERT_EQ(ParseDeviceDescription(text, info, bNonSequential, error), 1)
        << error.m_nLine << ": " << error.m_strMessage;
    test_support::TempFolder folder;
    const std::string ini =
        ini_test::WriteIni(folder, "device.ini", FormatDeviceIni(info, bNonSequential));
    ASSERT_EQ(LoadDeviceIni(ini, cursor), 1);
    // The comparison is byte for byte, so device.desc must keep the exact layout that
    // DescribeDeviceInfo prints, not just the same values.
    EXPECT_EQ(DescribeDeviceInfo(g_deviceInfo, g_deviceInfo.m_bNonSequentialData), text);

    EXPECT_EQ(g_deviceInfo.m_strModelName, "TANVIK 8C52");
    EXPECT_EQ(g_deviceInfo.m_strPackedFile, "ord001.pa0");
    ASSERT_EQ(g_deviceInfo.m_aInputFiles.size(), 3u);
    ASSERT_EQ(g_deviceInfo.m_aOutputFiles.size(), 3u);
    const char* const paths[] = {"rom.s", "option.fdc", "segment.sdc"};
    for (std::size_t i = 0; i < 3; ++i) {
        const CInputFile& in = *g_deviceInfo.m_aInputFiles[i];
        EXPECT_EQ(in.m_strPath, paths[i]);
        ASSERT_EQ(in.m_aSections.size(), 1u);
        EXPECT_EQ(in.m_aSections[0]->m_nKind, i + 1); // S-records, options, segments
        EXPECT_FALSE(test_support::ReadFileBytes(kExample + paths[i]).empty()) << paths[i];
    }
}

int HexByte(const std::string& line, std::size_t at)
{
    int value = 0;
    for (std::size_t i = at; i < at + 2 && i < line.size(); ++i) {
        const char c = line[i];
        // Only upper-case digits count. "1A" gives 1 * 16 + 10 = 26, while "1a" gives 16 - 100 =
        // -84.
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -100;
        value = value * 16 + d;
    }
    return value;
}

TEST(ExampleOrder, TheRomImageIsSequentialAndBelowTheRomEnd)
{
    // ROM start 0x4000 and size 0x2000, as the description gives them.
    const unsigned romStart = 0x4000, romEnd = 0x6000;
    std::istringstream rom(test_support::ReadFileBytes(kExample + "rom.s"));
    std::string line;
    unsigned next = romStart;
    int nHeaders = 0, nData = 0, nEnd = 0;
    while (std::getline(rom, line)) {
        ASSERT_GE(line.size(), 10u) << line;
        ASSERT_EQ(line[0], 'S') << line;
        const int count = HexByte(line, 2);
        // Four characters for the type and the count, then two per counted byte: 0x24 = 36 bytes
        // need 4 + 72 = 76. A carriage return left by getline would fail here.
        ASSERT_EQ(line.size(), 4u + 2u * static_cast<unsigned>(count)) << line;
        int sum = 0;
        for (int i = 0; i < count; ++i) // count, address, data; the checksum last
            sum += HexByte(line, 2 + 2 * static_cast<std::size_t>(i));
        EXPECT_EQ((~sum) & 0xFF, HexByte(line, line.size() - 2)) << line;
        if (line[1] == '0') {
            EXPECT_EQ(nData, 0) << "header records come first";
            ++nHeaders;
        } else if (line[1] == '2') {
            // 0x24 = 36 is 3 address bytes, 32 data bytes and 1 checksum.
            EXPECT_EQ(count, 0x24) << "32 data bytes per record";
            const unsigned address = static_cast<unsigned>(
                HexByte(line, 4) * 65536 + HexByte(line, 6) * 256 + HexByte(line, 8));
            EXPECT_EQ(address, next) << line;
            // Continues from the address read, so one gap is reported once and not again for each
            // later record.
            next = address + 32;
            ++nData;
        } else {
            EXPECT_EQ(line[1], '8') << line;
            ++nEnd;
        }
    }
    EXPECT_EQ(nHeaders, 1);
    EXPECT_GT(nData, 0);
    EXPECT_EQ(nEnd, 1);
    EXPECT_LT(next, romEnd) << "the pack fills the rest of the ROM";
}

} // namespace
