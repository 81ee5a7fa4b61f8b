// ResetRunState: every process-wide record of the core back as a fresh
// process has it, and the test programs' reset around every test.

#include "app/file_names.h"
#include "app/run_state_reset.h"
#include "app/security_properties.h"
#include "app/startup.h"
#include "model/device_info.h"
#include "model/device_ini.h"
#include "platform/raw_output_file.h"
#include "state/run_state.h"
#include "support/checker_harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using test_support::ReadFileBytes;
using test_support::TempFolder;
using test_support::WriteFileBytes;

// Gives every process-wide record a value other than its value at program
// start: the run state, a model with one file of each side, a simulated
// full disk, the records of start-up and the file names. (A run's own
// records live and die with the run.)
void SetEveryRecord()
{
    g_runOptions.m_bBatch = 1;
    g_runOptions.m_bPack = 1;
    g_runOptions.m_bUnpack = 1;
    g_runOptions.m_bFolder = 1;
    g_runOptions.m_strFolder = "folder";
    g_runOptions.m_bBaseName = 1;
    g_runOptions.m_strBaseName = "base";
    g_runOptions.m_strIniFile = "dev.ini";
    g_runOptions.m_strError = "an error";
    g_runOptions.m_bSecurityVersion = 1;
    g_runOptions.m_strSecurityVersion = "M03";
    g_runOptions.m_bSecurityPassword = 1;
    g_runOptions.m_strSecurityPassword = "secret";
    g_strIniPath = "dev.ini";
    g_bIniLoaded = 1;
    g_nExitCode = 1;
    g_nRunMode = RUN_MODE_UNPACK;

    auto input = std::make_unique<CInputFile>();
    input->m_strPath = "rom.s";
    input->m_aSections.push_back(std::make_unique<CInputSection>());
    input->m_aSections.front()->m_aOptions.push_back(std::make_unique<COptionDef>());
    auto output = std::make_unique<COutputFile>();
    output->m_strPath = "out.s";
    output->m_aSections.push_back(std::make_unique<COutputSection>());
    g_deviceInfo.m_aInputFiles.push_back(std::move(input));
    g_deviceInfo.m_aOutputFiles.push_back(std::move(output));
    g_deviceInfo.m_strModelName = "MODEL";
    g_deviceInfo.m_strOptionVersion = "1.0";
    g_deviceInfo.m_strSegmentVersion = "2.0";
    g_deviceInfo.m_strPackedFile = "dev.pa0";
    g_deviceInfo.m_strUnpackSource = "dev.pa0";
    g_deviceInfo.m_bNonSequentialData = 1;
    CRawOutputFile::SetFailAfterBytes(0);

    g_strSettingsPath = "settings.ini";
    g_bDefaultFolderUsed = 1;
}

// Every record as the declarations give it at program start.
void ExpectFreshRunState()
{
    EXPECT_EQ(g_runOptions.m_bBatch, 0);
    EXPECT_EQ(g_runOptions.m_bPack, 0);
    EXPECT_EQ(g_runOptions.m_bUnpack, 0);
    EXPECT_EQ(g_runOptions.m_bFolder, 0);
    EXPECT_EQ(g_runOptions.m_strFolder, "");
    EXPECT_EQ(g_runOptions.m_bBaseName, 0);
    EXPECT_EQ(g_runOptions.m_strBaseName, "");
    EXPECT_EQ(g_runOptions.m_strIniFile, "");
    EXPECT_EQ(g_runOptions.m_strError, "");
    EXPECT_EQ(g_runOptions.m_bSecurityVersion, 0);
    EXPECT_EQ(g_runOptions.m_strSecurityVersion, "");
    EXPECT_EQ(g_runOptions.m_bSecurityPassword, 0);
    EXPECT_EQ(g_runOptions.m_strSecurityPassword, "");
    EXPECT_EQ(g_strIniPath, "");
    EXPECT_EQ(g_bIniLoaded, 0);
    EXPECT_EQ(g_nExitCode, 0);
    EXPECT_EQ(g_nRunMode, 0);

    EXPECT_EQ(g_deviceInfo.m_strModelName, "");
    EXPECT_EQ(g_deviceInfo.m_strOptionVersion, "");
    EXPECT_EQ(g_deviceInfo.m_strSegmentVersion, "");
    EXPECT_TRUE(g_deviceInfo.m_aInputFiles.empty());
    EXPECT_EQ(g_deviceInfo.m_strPackedFile, "");
    EXPECT_EQ(g_deviceInfo.m_strUnpackSource, "");
    EXPECT_TRUE(g_deviceInfo.m_aOutputFiles.empty());
    EXPECT_EQ(g_deviceInfo.m_bNonSequentialData, 0);

    EXPECT_EQ(g_strSettingsPath, "");
    EXPECT_EQ(g_bDefaultFolderUsed, 0);

    // No simulated full disk: a new file takes its bytes.
    TempFolder folder;
    CRawOutputFile file;
    ASSERT_EQ(file.Create(folder.File("probe.txt")), 1);
    EXPECT_EQ(file.Write("probe"), 1);
    EXPECT_EQ(file.Close(), 1);
    EXPECT_EQ(ReadFileBytes(folder.File("probe.txt")), "probe");
}

TEST(ResetRunState, PutsEveryRecordBackAsTheProgramStarts)
{
    SetEveryRecord();
    ResetRunState();
    ExpectFreshRunState();
}

// The first test leaves every record set and resets nothing; the second,
// run after it in the order of the file (and in any shuffled order), finds
// them fresh.
TEST(ResetAroundEveryTest, ATestLeavesEveryRecordSet)
{
    SetEveryRecord();
    EXPECT_EQ(g_bIniLoaded, 1);
}

TEST(ResetAroundEveryTest, TheNextTestStartsFresh)
{
    ExpectFreshRunState();
}

} // namespace
