// A successful load replaces the whole model; a failed one leaves it alone.

#include "ini_test_support.h"
#include "model/device_description.h"
#include "model/device_info.h"
#include "model/device_ini.h"
#include "model/model_cursor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ini_test::WriteIni;
using test_support::TempFolder;

// Values are taken by position, not by key: Start stands once for a line of text and once for a
// number, and S is first a version and later a flag. Each count (Inputs, Sections, Options,
// Ranges) comes right before the records it announces, so an added or dropped line shifts the
// meaning of what follows.
const std::string kFirstIni =
    "[VERSION]\n[ZKV PASSWORD]\na=\nb=\nModel=FIRST ONE\nO=1.0\nS=2.0\nc=\n"
    "Inputs=2\n"
    "Path=C:\\a.s\nSections=1\nStart=*A\nEnd=*E\nKind=1\nComment=C\nSize=100\nStart=0\n"
    "Options=1\nN=1\nMin=1\nMax=2\nCount=1\nOpt=0\nFirst=0\nLast=0\nArea=0\n"
    "Ranges=1\nLow=0\nHigh=1F\nS=0\nC=0\nP=0\nN=0\nM=0\n"
    "Path=C:\\b.fdc\nSections=0\n"
    "Packed=C:\\first.pa0\nskip=\nOutputs=1\nPath=C:\\out.s\nSections=1\n"
    "Start=*A\nEnd=*E\nKind=1\nComment=C\nUnpack=C:\\first.pa0\nNonSeq=1\n";

// Size and High are hexadecimal in the INI text: Size=100 comes out as 0x00000100 and High=1F as
// 0x001F. The second input has Sections=0 and so adds nothing but its path line.
const std::string kFirstModel =
    "model_name=FIRST ONE\noption_version=1.0\nsegment_version=2.0\n"
    "input[0].path=C:\\a.s\n"
    "input[0].section[0].start_line=*A\n"
    "input[0].section[0].end_line=*E\n"
    "input[0].section[0].kind=1\n"
    "input[0].section[0].comment=C\n"
    "input[0].section[0].rom_size=0x00000100\n"
    "input[0].section[0].rom_start=0x00000000\n"
    "input[0].section[0].option[0].number=1\n"
    "input[0].section[0].option[0].min_select=1\n"
    "input[0].section[0].option[0].max_select=2\n"
    "input[0].section[0].option[0].max_count=1\n"
    "input[0].section[0].option[0].optional=0\n"
    "input[0].section[0].first_segment=0\n"
    "input[0].section[0].last_segment=0\n"
    "input[0].section[0].last_area=0\n"
    "input[0].section[0].range[0]=0x0000-0x001F\n"
    "input[0].section[0].allow_s=0\n"
    "input[0].section[0].allow_c=0\n"
    "input[0].section[0].allow_p=0\n"
    "input[0].section[0].allow_n=0\n"
    "input[0].section[0].allow_m=0\n"
    "input[1].path=C:\\b.fdc\n"
    "packed_file=C:\\first.pa0\n"
    "output[0].path=C:\\out.s\n"
    "output[0].section[0].start_line=*A\n"
    "output[0].section[0].end_line=*E\n"
    "output[0].section[0].kind=1\n"
    "output[0].section[0].comment=C\n"
    "unpack_source=C:\\first.pa0\n"
    "non_sequential=1\n";

TEST(LoadDeviceIni, ASecondLoadLeavesNothingOfTheFirst)
{
    ModelCursor cursor;
    TempFolder folder;
    ASSERT_EQ(LoadDeviceIni(WriteIni(folder, "first.ini", kFirstIni), cursor), 1);
    ASSERT_EQ(DescribeDeviceInfo(g_deviceInfo, g_deviceInfo.m_bNonSequentialData), kFirstModel);
    // A run left its cursors on the first model's records.
    cursor.m_pInputFile = g_deviceInfo.m_aInputFiles[0].get();
    cursor.m_pSection = cursor.m_pInputFile->m_aSections[0].get();
    cursor.m_pOutputFile = g_deviceInfo.m_aOutputFiles[0].get();
    cursor.m_pOutputSection = cursor.m_pOutputFile->m_aSections[0].get();

    ASSERT_EQ(LoadDeviceIni(WriteIni(folder, "second.ini", "[VERSION]\n[ZKV PASSWORD]\n"), cursor), 1);
    // None of them may point into the freed records.
    EXPECT_EQ(cursor.m_pInputFile, nullptr);
    EXPECT_EQ(cursor.m_pSection, nullptr);
    EXPECT_EQ(cursor.m_pOption, nullptr);
    EXPECT_EQ(cursor.m_pOutputFile, nullptr);
    EXPECT_EQ(cursor.m_pOutputSection, nullptr);
    EXPECT_TRUE(g_deviceInfo.m_aInputFiles.empty());
    EXPECT_TRUE(g_deviceInfo.m_aOutputFiles.empty());
    EXPECT_EQ(DescribeDeviceInfo(g_deviceInfo, g_deviceInfo.m_bNonSequentialData),
              "model_name=\noption_version=\nsegment_version=\npacked_file=\n"
              "unpack_source=\nnon_sequential=0\n");
}

TEST(LoadDeviceIni, AFailedLoadKeepsThePreviousModel)
{
    ModelCursor cursor;
    TempFolder folder;
    const char* const rejected[] = {
        "[ZKV PASSWORD]\na=\nb=\nModel=NO VERSION\n",
        "[VERSION]\na=\nb=\nModel=NO MARKER\n",
        "[VERSION]\r\n[ZKV PASSWORD]\r\na=\r\nb=\r\nModel=CR LF\r\n",
    };
    for (const char* plain : rejected) {
        ASSERT_EQ(LoadDeviceIni(WriteIni(folder, "first.ini", kFirstIni), cursor), 1);
        const CInputFile* firstFile = g_deviceInfo.m_aInputFiles[0].get();
        EXPECT_EQ(LoadDeviceIni(WriteIni(folder, "bad.ini", plain), cursor), 0) << plain;
        EXPECT_EQ(DescribeDeviceInfo(g_deviceInfo, g_deviceInfo.m_bNonSequentialData), kFirstModel) << plain;
        // The records themselves are still the same ones.
        EXPECT_EQ(g_deviceInfo.m_aInputFiles[0].get(), firstFile);
    }
    EXPECT_EQ(LoadDeviceIni(folder.File("missing.ini"), cursor), 0);
    EXPECT_EQ(DescribeDeviceInfo(g_deviceInfo, g_deviceInfo.m_bNonSequentialData), kFirstModel);
}

} // namespace
