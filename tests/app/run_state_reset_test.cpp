// ResetRunState: every process-wide record of the core back as a fresh
// process has it, and the test programs' reset around every test.

#include "app/file_names.h"
#include "app/run_state_reset.h"
#include "app/security_properties.h"
#include "app/startup.h"
#include "check/check_engine.h"
#include "check/document_reader.h"
#include "check/reporter.h"
#include "check/rom_record.h"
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

class SilentSink : public IReportSink {
public:
    void ShowMessageBox(const std::string&) override {}
    void ClearMessages(int) override {}
    void AppendMessage(int, const std::string&) override {}
    void SetHorizontalExtent(int, const std::string&) override {}
};

SilentSink g_silentSink; // lives as long as the program: no test can leave it dangling

// Gives every record a value other than its value at program start: a
// model with one file of each side and the cursors in it, both engine files
// open in the folder (the target with bytes still buffered), a sink and a
// simulated full disk.
void SetEveryRecord(const TempFolder& folder)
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
    g_engine.m_cursor.m_pInputFile = input.get();
    g_engine.m_cursor.m_pSection = input->m_aSections.front().get();
    g_engine.m_cursor.m_pOption = g_engine.m_cursor.m_pSection->m_aOptions.front().get();
    g_engine.m_cursor.m_pOutputFile = output.get();
    g_engine.m_cursor.m_pOutputSection = output->m_aSections.front().get();
    g_deviceInfo.m_aInputFiles.push_back(std::move(input));
    g_deviceInfo.m_aOutputFiles.push_back(std::move(output));
    g_deviceInfo.m_strModelName = "MODEL";
    g_deviceInfo.m_strOptionVersion = "1.0";
    g_deviceInfo.m_strSegmentVersion = "2.0";
    g_deviceInfo.m_strPackedFile = "dev.pa0";
    g_deviceInfo.m_strUnpackSource = "dev.pa0";
    g_engine.m_cursor.m_bNonSequentialData = 1;

    WriteFileBytes(folder.File("source.txt"), "line\n");
    ASSERT_EQ(g_engine.m_fileSource.Open(folder.File("source.txt")), 1);
    ASSERT_EQ(g_engine.m_fileTarget.Create(folder.File("target.txt")), 1);
    ASSERT_EQ(g_engine.m_fileTarget.Write("buffered"), 1);
    g_engine.m_szLine = "S1";
    g_engine.m_szOutputPath = "out";
    g_engine.m_szPackedPath = "packed";
    g_engine.m_nLinePos = 5;
    g_engine.m_apszCleanup = {"UnPack.tmp"};
    SetReportSink(&g_silentSink);
    CRawOutputFile::SetFailAfterBytes(0);

    g_strSettingsPath = "settings.ini";
    g_bDefaultFolderUsed = 1;
    g_nPasswordMinLen = 4;
    g_nPasswordMaxLen = 8;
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
    EXPECT_EQ(g_engine.m_cursor.m_bNonSequentialData, 0);
    EXPECT_EQ(g_engine.m_cursor.m_pInputFile, nullptr);
    EXPECT_EQ(g_engine.m_cursor.m_pSection, nullptr);
    EXPECT_EQ(g_engine.m_cursor.m_pOption, nullptr);
    EXPECT_EQ(g_engine.m_cursor.m_pOutputFile, nullptr);
    EXPECT_EQ(g_engine.m_cursor.m_pOutputSection, nullptr);

    EXPECT_FALSE(g_engine.m_fileSource.IsOpen());
    EXPECT_FALSE(g_engine.m_fileTarget.IsOpen());
    EXPECT_EQ(g_engine.m_szLine, "");
    EXPECT_EQ(g_engine.m_szOutputPath, "");
    EXPECT_EQ(g_engine.m_szPackedPath, "");
    EXPECT_EQ(g_engine.m_nLinePos, 0);
    EXPECT_TRUE(g_engine.m_apszCleanup.empty());
    EXPECT_EQ(GetReportSink(), nullptr);

    EXPECT_EQ(g_strSettingsPath, "");
    EXPECT_EQ(g_bDefaultFolderUsed, 0);
    EXPECT_EQ(g_nPasswordMinLen, 0);
    EXPECT_EQ(g_nPasswordMaxLen, 0);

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
    TempFolder folder;
    SetEveryRecord(folder);
    ResetRunState();
    ExpectFreshRunState();
}

TEST(ResetRunState, WritesWhatTheTargetStillBuffered)
{
    TempFolder folder;
    SetEveryRecord(folder);
    CRawOutputFile::ClearFailure(); // the disk has room
    ResetRunState();
    EXPECT_EQ(ReadFileBytes(folder.File("target.txt")), "buffered");
}

// The first test leaves every record set and resets nothing; the second,
// run after it in the order of the file (and in any shuffled order), finds
// them fresh.
TEST(ResetAroundEveryTest, ATestLeavesEveryRecordSet)
{
    TempFolder folder;
    SetEveryRecord(folder);
    EXPECT_EQ(g_bIniLoaded, 1);
}

TEST(ResetAroundEveryTest, TheNextTestStartsFresh)
{
    ExpectFreshRunState();
}

} // namespace
