// The output rule in the platform layer: the names of temporary files, the
// identity that tells an output from the files a run reads, and an output
// that replaces the earlier file only when its commit succeeds (on the disk
// and on the memory volume). How each program meets it is tested end to
// end (tests/e2e/output_rule_test.cpp).

#include "platform/file_system_seam.h"
#include "platform/memory_volume.h"
#include "platform/output_files.h"
#include "platform/raw_output_file.h"
#include "platform/temporary_names.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using test_support::FolderEntries;
using test_support::ReadFileBytes;
using test_support::TempFolder;
using test_support::WriteFileBytes;

namespace {

TEST(TemporaryNames, OnlyOurNamesWithAProcessIdAreOurs)
{
    struct Case {
        const char* name;
        bool bOurs;
        unsigned long pid;
    };
    const Case cases[] = {
        {"Pack.tmp.1234.0", true, 1234},
        {"UnPack.tmp.7.12", true, 7},
        {"RomPrep.tmp.99.1", true, 99},
        {"DevIni.tmp.5.0", true, 5},
        {"SrecConv.tmp.5.0", true, 5},
        {"ravelist.ini.tmp.42.3", true, 42},
        {"Pack.tmp", false, 0},
        {"Pack.tmp.1234", false, 0},
        {"Pack.tmp.1234.", false, 0},
        {"Pack.tmp..0", false, 0},
        {"Pack.tmp.12a4.0", false, 0},
        {"Pack.tmp.1234.0.bak", false, 0},
        {"pack.tmp.1234.0", false, 0}, // another program's, or the user's
        {"Pack.tmp.1234567890.0", false, 0}, // no process id has ten digits
        {"rom.s", false, 0},
    };
    for (const Case& c : cases) {
        unsigned long pid = 0;
        EXPECT_EQ(platform::ParseTemporaryName(c.name, pid), c.bOurs) << c.name;
        if (c.bOurs) {
            EXPECT_EQ(pid, c.pid) << c.name;
        }
    }
    EXPECT_EQ(platform::TemporaryName("Pack.tmp", 31, 2), "Pack.tmp.31.2");
    EXPECT_TRUE(platform::ProcessIsRunning(platform::CurrentProcessId()));
    EXPECT_FALSE(platform::ProcessIsRunning(999999999));
}

class OutputRule : public ::testing::Test {
protected:
    std::string In(const std::string& name) const { return m_folder.File(name); }
    TempFolder m_folder;
};

// The outputs held against the files read: the first clash found, the
// outputs in order, each against the files read, then the outputs before it.
TEST_F(OutputRule, AnOutputClashesWithTheSameFileUnderAnyName)
{
    WriteFileBytes(In("rom.s"), "S0030000FC\r\n");
    WriteFileBytes(In("other.s"), "S0030000FC\r\n"); // the same bytes, another file
    ASSERT_EQ(::mkdir(In("sub").c_str(), 0755), 0);
    ASSERT_EQ(::link(In("rom.s").c_str(), In("hard.s").c_str()), 0);
    ASSERT_EQ(::symlink("rom.s", In("soft.s").c_str()), 0);
    ASSERT_EQ(::symlink("sub/new.s", In("dangling.s").c_str()), 0);

    struct Case {
        const char* note;
        std::vector<std::string> reads, outputs;
        bool bClash;
        OutputClash expected;
    };
    const std::string missing = In("missing/x.s");
    const Case cases[] = {
        {"distinct files", {In("rom.s")}, {In("other.s")}, false, {}},
        {"the same path", {In("rom.s")}, {In("rom.s")}, true, {0, false, 0}},
        {"through . and ..", {In("rom.s")}, {In("sub/../rom.s")}, true, {0, false, 0}},
        {"a hard link", {In("rom.s")}, {In("hard.s")}, true, {0, false, 0}},
        {"a symbolic link", {In("rom.s")}, {In("soft.s")}, true, {0, false, 0}},
        {"another letter case", {In("rom.s")}, {In("ROM.S")}, true, {0, false, 0}},
        {"the second file read", {In("other.s"), In("rom.s")}, {In("hard.s")}, true, {0, false, 1}},
        {"a file read that is missing", {In("gone.s")}, {In("gone.s")}, false, {}},
        {"two new outputs of one name", {}, {In("a.s"), In("b.s"), In("a.s")}, true, {2, true, 0}},
        {"two new outputs in other letters", {}, {In("a.s"), In("A.S")}, true, {1, true, 0}},
        {"a dangling link and the file it names", {}, {In("sub/new.s"), In("dangling.s")}, true, {1, true, 0}},
        {"in a folder that is missing", {}, {missing, In("missing/./x.s")}, true, {1, true, 0}},
        {"new outputs of their own", {In("rom.s")}, {In("a.s"), In("b.s")}, false, {}},
    };
    for (const Case& c : cases) {
        OutputClash clash;
        ASSERT_EQ(FindOutputClash(c.reads, c.outputs, clash), c.bClash) << c.note;
        if (!c.bClash)
            continue;
        EXPECT_EQ(clash.output, c.expected.output) << c.note;
        EXPECT_EQ(clash.bWithOutput, c.expected.bWithOutput) << c.note;
        EXPECT_EQ(clash.other, c.expected.other) << c.note;
    }
}

// Until its commit an output changes nothing in its folder: given up by
// Close, by a failed write or by its end, the earlier file stays.
TEST_F(OutputRule, AnOutputGivenUpLeavesTheFolderAsItWas)
{
    WriteFileBytes(In("out.pa0"), "earlier\r\n");
    const std::vector<std::string> before = FolderEntries(m_folder.Path());
    {
        CRawOutputFile file;
        ASSERT_EQ(file.CreateOutput(In("out.pa0"), "Pack.tmp"), 1);
        EXPECT_EQ(file.Write("new text"), 1);
        EXPECT_EQ(FolderEntries(m_folder.Path()), before) << "the unfinished output has a name";
        file.Close();
    }
    {
        CRawOutputFile file;
        ASSERT_EQ(file.CreateOutput(In("out.pa0"), "Pack.tmp"), 1);
        EXPECT_EQ(file.Write("dropped at the end of its scope"), 1);
    }
    {
        CRawOutputFile::SetFailAfterBytes(3);
        CRawOutputFile file;
        ASSERT_EQ(file.CreateOutput(In("out.pa0"), "Pack.tmp"), 1);
        file.Write("more than three bytes");
        EXPECT_EQ(file.CommitOutput(), 0);
        CRawOutputFile::ClearFailure();
    }
    EXPECT_EQ(ReadFileBytes(In("out.pa0")), "earlier\r\n");
    EXPECT_EQ(FolderEntries(m_folder.Path()), before);

    CRawOutputFile file;
    ASSERT_EQ(file.CreateOutput(In("out.pa0"), "Pack.tmp"), 1);
    EXPECT_EQ(file.Write("new text"), 1);
    EXPECT_EQ(file.CommitOutput(), 1);
    EXPECT_EQ(ReadFileBytes(In("out.pa0")), "new text");
    EXPECT_EQ(FolderEntries(m_folder.Path()), before);
}

TEST_F(OutputRule, WhatCannotTakeAnOutputIsRefusedWithItsReason)
{
    ASSERT_EQ(::mkdir(In("folder").c_str(), 0755), 0);
    WriteFileBytes(In("locked.pa0"), "read-only\r\n");
    ASSERT_EQ(::chmod(In("locked.pa0").c_str(), 0444), 0);
    struct Case {
        std::string path;
        platform::OutputRefusal refusal;
    };
    const Case cases[] = {
        {In("folder"), platform::OutputRefusal::Folder},
        {In("locked.pa0"), platform::OutputRefusal::ReadOnly},
        {In("missing/out.pa0"), platform::OutputRefusal::CannotCreate},
    };
    for (const Case& c : cases) {
        CRawOutputFile file;
        EXPECT_EQ(file.CreateOutput(c.path, "Pack.tmp"), 0) << c.path;
        EXPECT_EQ(file.Refusal(), c.refusal) << c.path;
    }
    EXPECT_EQ(ReadFileBytes(In("locked.pa0")), "read-only\r\n");

    // A missing folder is made, level by level.
    CRawOutputFile file;
    bool bFoldersCreated = false;
    ASSERT_EQ(CreateOutputWithFolders(file, In("new/deeper/out.pa0"), "Pack.tmp", bFoldersCreated), 1);
    EXPECT_TRUE(bFoldersCreated);
    EXPECT_EQ(file.Write("x"), 1);
    EXPECT_EQ(file.CommitOutput(), 1);
    EXPECT_EQ(ReadFileBytes(In("new/deeper/out.pa0")), "x");
}

// The memory volume keeps the rule, and can fail the sync of a commit as a
// disk reporting an I/O error does: the earlier file then stays.
TEST(OutputRuleOnTheVolume, ACommitWhoseSyncFailsChangesNothing)
{
    platform::MemoryVolume volume;
    volume.PutFile("/out/packed.pa0", "earlier");
    volume.PutFolder("/out/folder");
    volume.PutFile("/out/locked.pa0", "locked");
    volume.SetReadOnly("/out/locked.pa0", true);
    platform::ScopedFileSystem onVolume(volume);

    CRawOutputFile file;
    EXPECT_EQ(file.CreateOutput("/out/folder", "Pack.tmp"), 0);
    EXPECT_EQ(file.Refusal(), platform::OutputRefusal::Folder);
    EXPECT_EQ(file.CreateOutput("/out/locked.pa0", "Pack.tmp"), 0);
    EXPECT_EQ(file.Refusal(), platform::OutputRefusal::ReadOnly);

    volume.SetSyncFails(true);
    ASSERT_EQ(file.CreateOutput("/out/packed.pa0", "Pack.tmp"), 1);
    EXPECT_EQ(file.Write("new"), 1);
    EXPECT_EQ(file.CommitOutput(), 0);
    EXPECT_EQ(*volume.FileData("/out/packed.pa0"), "earlier");
    EXPECT_EQ(volume.List("/out"), (std::vector<std::string>{"folder", "locked.pa0", "packed.pa0"}));

    volume.SetSyncFails(false);
    ASSERT_EQ(file.CreateOutput("/out/packed.pa0", "Pack.tmp"), 1);
    EXPECT_EQ(file.Write("new"), 1);
    EXPECT_EQ(file.CommitOutput(), 1);
    EXPECT_EQ(*volume.FileData("/out/packed.pa0"), "new");
    EXPECT_EQ(volume.List("/out"), (std::vector<std::string>{"folder", "locked.pa0", "packed.pa0"}));
}

} // namespace
