// A disk that fills up during a run: the run fails with the write message,
// leaves no temporary file, and the earlier output survives.

#include "check/check_engine.h"
#include "pack/packer.h"
#include "pack/unpacker.h"
#include "state/run_state.h"
#include "support/checker_harness.h"
#include "support/stack_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace {

using test_support::FolderEntries;
using test_support::ReadFileBytes;
using test_support::TempFolder;
using test_support::WriteFileBytes;

// Drives whole pack and unpack runs in a temporary folder while their output cannot be written,
// and checks what they leave behind. The first two tests limit how many bytes CRawOutputFile may
// write, then lift the limit and repeat the run on the same objects; the third makes the final
// rename fail instead. Input and output lists go in through the global g_deviceInfo, and the error
// text comes back through the global g_runOptions.
class WriteFailureTest : public ::testing::Test {
protected:
    void SetUp() override { g_runOptions.m_bBatch = 1; }
    TempFolder folder;
};

TEST_F(WriteFailureTest, PackKeepsThePreviousPackedFile)
{
    // One input file whose only section is not packed: the packed file is
    // the header alone.
    auto input = std::make_unique<CInputFile>();
    input->m_strPath = folder.File("notes.txt");
    auto section = std::make_unique<CInputSection>();
    section->m_nKind = KIND_NOT_PACKED;
    input->m_aSections.push_back(std::move(section));
    g_deviceInfo.m_aInputFiles.push_back(std::move(input));
    g_deviceInfo.m_strModelName = "ALPHA 100";
    WriteFileBytes(folder.File("notes.txt"), "anything\n");
    WriteFileBytes(folder.File("order.pa0"), "previous");

    test_support::StackRun run(CheckDirection::Pack);
    run.engine.m_szOutputPath = folder.File("order.pa0");
    // The complete packed file is 19 bytes (3 + 13 + 3 for its three lines), so a limit of 5 falls
    // inside the second line: the failure comes after output has begun, not at the start.
    CRawOutputFile::SetFailAfterBytes(5);
    Packer packer = run.MakePacker();
    EXPECT_EQ(packer.PackDataFiles(), 0);
    EXPECT_EQ(g_runOptions.m_strError, "Can't write file : " + folder.File("order.pa0"));
    EXPECT_EQ(ReadFileBytes(folder.File("order.pa0")), "previous");
    // Comparing the whole listing catches a leftover temporary file whatever its name is.
    EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"notes.txt", "order.pa0"}));

    // With room on the disk the same run succeeds.
    CRawOutputFile::ClearFailure();
    // The failed run left its message in the global, so it is emptied before the same packer runs
    // again.
    g_runOptions.m_strError.clear();
    EXPECT_EQ(packer.PackDataFiles(), 1);
    EXPECT_EQ(ReadFileBytes(folder.File("order.pa0")), "*\r\n* ALPHA 100\r\n*\r\n");
    EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"notes.txt", "order.pa0"}));
}

TEST_F(WriteFailureTest, UnpackReportsTheOutputPath)
{
    auto output = std::make_unique<COutputFile>();
    output->m_strPath = folder.File("rom.s");
    g_deviceInfo.m_aOutputFiles.push_back(std::move(output));
    WriteFileBytes(folder.File("order.pa0"), "*\r\n* ALPHA 100\r\n*\r\n");
    WriteFileBytes(folder.File("rom.s"), "previous");

    test_support::StackRun run(CheckDirection::Unpack);
    run.engine.m_szPackedPath = folder.File("order.pa0");
    // The complete output is the single byte 0x1A, so a limit of 1 would already let it through;
    // only 0 makes this run fail.
    CRawOutputFile::SetFailAfterBytes(0);
    EXPECT_EQ(run.Unpack(), 0);
    EXPECT_EQ(g_runOptions.m_strError, "Can't write file : " + folder.File("rom.s"));
    EXPECT_EQ(ReadFileBytes(folder.File("rom.s")), "previous");
    // The failing path must also close the packed file it was reading from.
    EXPECT_FALSE(run.engine.m_fileSource.IsOpen());
    EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"order.pa0", "rom.s"}));

    CRawOutputFile::ClearFailure();
    g_runOptions.m_strError.clear();
    EXPECT_EQ(run.Unpack(), 1);
    EXPECT_EQ(ReadFileBytes(folder.File("rom.s")), "\x1A");
}

TEST_F(WriteFailureTest, RenameFailureKeepsNoTemporaryFile)
{
    // The output path names a folder: the rename cannot replace it.
    auto output = std::make_unique<COutputFile>();
    output->m_strPath = folder.File("taken.usa");
    g_deviceInfo.m_aOutputFiles.push_back(std::move(output));
    ASSERT_EQ(::mkdir(folder.File("taken.usa").c_str(), 0777), 0);
    // The entry inside makes the folder non-empty, so it cannot give way to the renamed file.
    WriteFileBytes(folder.File("taken.usa/keep"), "x");
    WriteFileBytes(folder.File("order.pa0"), "*\r\n*\r\n*\r\n");

    test_support::StackRun run(CheckDirection::Unpack);
    run.engine.m_szPackedPath = folder.File("order.pa0");
    EXPECT_EQ(run.Unpack(), 0);
    EXPECT_EQ(g_runOptions.m_strError, "Can't write file : " + folder.File("taken.usa"));
    EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"order.pa0", "taken.usa"}));
}

} // namespace
