// While a memory volume is selected, nothing reaches the disk: every file
// operation of the platform works on paths inside a real folder of the
// disk, and the folder is left exactly as it was (a whole pack and unpack:
// tests/app/memory_volume_run_test.cpp). Each operation would give another result on the
// disk (the disk and the volume hold different entries under one folder),
// so an operation that went to the host's file system shows up twice: in
// its result and in the folder.

#include "platform/file_system.h"
#include "platform/file_system_seam.h"
#include "platform/memory_volume.h"
#include "platform/output_files.h"
#include "platform/raw_output_file.h"
#include "platform/text_input_file.h"
#include "support/disk_snapshot.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using platform::MemoryVolume;
using platform::ScopedFileSystem;
using test_support::ReadFileBytes;
using test_support::Snapshot;
using test_support::TempFolder;
using test_support::WriteFileBytes;

std::string ReadAll(CTextInputFile& file)
{
    std::string text;
    for (std::string line; file.ReadString(line, 1000);)
        text += line;
    return text;
}

// On the disk: disk.txt, same.txt ("disk"), locked.txt (read-only) and the
// folder disk-sub. On the volume, under the same folder: mem.txt, same.txt
// ("memory"), locked.txt (writable) and the folder mem-sub.
class MemorySelection : public ::testing::Test {
public:
    void SetUp() override
    {
        WriteFileBytes(m_disk.File("disk.txt"), "disk only\n");
        WriteFileBytes(m_disk.File("same.txt"), "disk\n");
        WriteFileBytes(m_disk.File("locked.txt"), "disk\n");
        ASSERT_EQ(::chmod(m_disk.File("locked.txt").c_str(), 0444), 0);
        ASSERT_EQ(::mkdir(m_disk.File("disk-sub").c_str(), 0777), 0);
        m_before = Snapshot(m_disk.Path());
        ASSERT_EQ(m_before.size(), 4u);
        FillVolume();
    }

    void FillVolume()
    {
        m_volume.Clear();
        m_volume.PutFile(In("mem.txt"), "memory only\n");
        m_volume.PutFile(In("same.txt"), "memory\n");
        m_volume.PutFile(In("locked.txt"), "memory\n");
        m_volume.PutFolder(In("mem-sub"));
    }

    std::string In(const std::string& name) const { return m_disk.File(name); }
    std::string OnVolume(const std::string& name) const
    {
        std::string bytes;
        return m_volume.GetFile(In(name), bytes) ? bytes : "(none)";
    }

    TempFolder m_disk;
    std::map<std::string, std::string> m_before;
    MemoryVolume m_volume;
};

struct OperationCase {
    const char* name;
    // Runs the operation with the volume selected and checks its result.
    std::function<void(MemorySelection&)> run;
};

TEST_F(MemorySelection, EveryOperationWorksOnTheVolumeAndLeavesTheDiskAlone)
{
    const std::vector<OperationCase> cases{
        {"PathExists",
         [](MemorySelection& t) {
             EXPECT_TRUE(platform::PathExists(t.In("mem.txt")));
             EXPECT_FALSE(platform::PathExists(t.In("disk.txt")));
         }},
        {"IsFolder",
         [](MemorySelection& t) {
             EXPECT_TRUE(platform::IsFolder(t.In("mem-sub")));
             EXPECT_FALSE(platform::IsFolder(t.In("disk-sub")));
         }},
        {"IsReadOnly", [](MemorySelection& t) { EXPECT_FALSE(platform::IsReadOnly(t.In("locked.txt"))); }},
        // The disk would give its own entry, or disk.txt by the letter-case
        // fallback; the volume looks names up as written.
        {"ToExistingHostPath",
         [](MemorySelection& t) { EXPECT_EQ(platform::ToExistingHostPath(t.In("DISK.TXT")), t.In("DISK.TXT")); }},
        {"FindFirstEntry",
         [](MemorySelection& t) {
             platform::FoundEntry entry;
             ASSERT_EQ(platform::FindFirstEntry(t.In("*.txt"), entry), 1);
             EXPECT_EQ(entry.name, "locked.txt"); // first by name on the volume; disk.txt on the disk
             ASSERT_EQ(platform::FindFirstEntry(t.In("*-sub"), entry), 1);
             EXPECT_EQ(entry.name, "mem-sub");
             EXPECT_TRUE(entry.bFolder);
             EXPECT_EQ(platform::FindFirstEntry(t.In("disk.txt"), entry), 0);
         }},
        {"CreateFolder",
         [](MemorySelection& t) {
             EXPECT_EQ(platform::CreateFolder(t.In("new-sub")), 1);
             EXPECT_EQ(platform::CreateFolder(t.In("disk-sub")), 1); // free on the volume
             EXPECT_TRUE(t.m_volume.IsFolder(t.In("new-sub")));
         }},
        {"RemoveFolder",
         [](MemorySelection& t) {
             EXPECT_EQ(platform::RemoveFolder(t.In("disk-sub")), 0);
             EXPECT_EQ(platform::RemoveFolder(t.In("mem-sub")), 1);
         }},
        {"RenameFile",
         [](MemorySelection& t) {
             EXPECT_EQ(platform::RenameFile(t.In("disk.txt"), t.In("moved.txt")), 0);
             EXPECT_EQ(platform::RenameFile(t.In("mem.txt"), t.In("same.txt")), 1);
             EXPECT_EQ(t.OnVolume("same.txt"), "memory only\n");
         }},
        {"RemoveFile",
         [](MemorySelection& t) {
             EXPECT_EQ(platform::RemoveFile(t.In("disk.txt")), 0);
             EXPECT_EQ(platform::RemoveFile(t.In("same.txt")), 1);
             EXPECT_EQ(t.OnVolume("same.txt"), "(none)");
         }},
        {"TextInputFile",
         [](MemorySelection& t) {
             CTextInputFile file;
             EXPECT_EQ(file.Open(t.In("disk.txt")), 0);
             ASSERT_EQ(file.Open(t.In("same.txt")), 1);
             EXPECT_EQ(ReadAll(file), "memory\n");
         }},
        {"RawOutputFileCreate",
         [](MemorySelection& t) {
             CRawOutputFile file;
             ASSERT_EQ(file.Create(t.In("same.txt")), 1);
             EXPECT_EQ(file.WriteLineCrLf("written"), 1);
             EXPECT_EQ(file.CloseSynced(), 1);
             EXPECT_EQ(t.OnVolume("same.txt"), "written\r\n");
             ASSERT_EQ(file.Create(t.In("locked.txt")), 1); // writable on the volume
             EXPECT_EQ(file.Close(), 1);
         }},
        {"RawOutputFileCreateExclusive",
         [](MemorySelection& t) {
             CRawOutputFile file;
             ASSERT_EQ(file.CreateExclusive(t.In("disk.txt")), 1); // the name is free on the volume
             EXPECT_EQ(file.Write("x"), 1);
             EXPECT_EQ(file.Close(), 1);
             EXPECT_EQ(t.OnVolume("disk.txt"), "x");
         }},
        {"OutputCommitted",
         [](MemorySelection& t) {
             CRawOutputFile file;
             ASSERT_EQ(file.CreateOutput(t.In("same.txt"), "Pack.tmp"), 1);
             EXPECT_EQ(file.Write("committed"), 1);
             EXPECT_EQ(file.CommitOutput(), 1);
             EXPECT_EQ(t.OnVolume("same.txt"), "committed");
         }},
        {"OutputIdentity",
         [](MemorySelection& t) {
             EXPECT_TRUE(platform::IdentifyFile(t.In("same.txt")) == platform::IdentifyFile(t.In("same.txt")));
             EXPECT_TRUE(platform::IdentifyFile(t.In("disk.txt")) == platform::IdentifyFile(t.In("disk.txt")));
             EXPECT_FALSE(platform::IdentifyFile(t.In("disk.txt")).bExists); // only on the disk
             EXPECT_FALSE(platform::IdentifyFile(t.In("same.txt")) == platform::IdentifyFile(t.In("mem.txt")));
         }},
    };
    for (const OperationCase& c : cases) {
        SCOPED_TRACE(c.name);
        FillVolume();
        {
            ScopedFileSystem onVolume(m_volume);
            c.run(*this);
        }
        EXPECT_EQ(Snapshot(m_disk.Path()), m_before);
    }
}

TEST_F(MemorySelection, FilesOpenedOnTheDiskStayThereWhenTheVolumeIsSelected)
{
    // The selection decides where a file is opened; an open file keeps
    // its file system.
    CTextInputFile input;
    ASSERT_EQ(input.Open(In("same.txt")), 1);
    CRawOutputFile output;
    ASSERT_EQ(output.Create(In("out.txt")), 1);
    {
        ScopedFileSystem onVolume(m_volume);
        EXPECT_EQ(ReadAll(input), "disk\n");
        EXPECT_EQ(output.Write("to disk"), 1);
        EXPECT_EQ(output.Close(), 1);
        EXPECT_EQ(OnVolume("out.txt"), "(none)");
    }
    EXPECT_EQ(ReadFileBytes(In("out.txt")), "to disk");
}

} // namespace
