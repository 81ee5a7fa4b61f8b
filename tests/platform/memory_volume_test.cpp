// The memory volume behind the platform's files: while it is selected, the
// file classes and the folder services work on it as they work on a disk,
// and nothing reaches the host's file system.

#include "platform/file_system.h"
#include "platform/file_system_seam.h"
#include "platform/memory_volume.h"
#include "platform/raw_output_file.h"
#include "platform/text_input_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using platform::MemoryVolume;
using platform::ScopedFileSystem;

// Each test of this fixture runs with the volume already selected, so the platform calls and the
// direct calls on m_volume see the same entries.
class MemoryVolumeTest : public ::testing::Test {
protected:
    MemoryVolume m_volume;
    // Declared after m_volume on purpose: members are built in order and destroyed in reverse, so
    // the selection ends while the volume it refers to still exists.
    ScopedFileSystem m_onVolume{m_volume};
};

TEST_F(MemoryVolumeTest, TextFileReadsAsFromDisk)
{
    // The escape \x1A ends at the "h", which is no hex digit, so the byte 0x1A stands directly
    // between "three" and "hidden".
    m_volume.PutFile("/d/in.txt", "one\r\ntwo\nthree\x1Ahidden\n"s);
    CTextInputFile file;
    ASSERT_EQ(file.Open("\\d\\in.txt"), 1); // a path of either separator
    std::string line;
    ASSERT_EQ(file.ReadString(line, 99), 1);
    EXPECT_EQ(line, "one\n");
    // Taken after the first line, so seeking back here makes "two" the next text read.
    const std::uint64_t mark = file.GetPosition();
    ASSERT_EQ(file.ReadString(line, 99), 1);
    EXPECT_EQ(line, "two\n");
    ASSERT_EQ(file.ReadString(line, 99), 1);
    EXPECT_EQ(line, "three");
    EXPECT_EQ(file.ReadString(line, 99), 0); // 0x1A ends the text
    // Seeking back must also undo the end of text met just before. The limit of 2 then cuts "two"
    // to "tw", with no line end added.
    ASSERT_EQ(file.Seek(mark), 1);
    ASSERT_EQ(file.ReadString(line, 2), 1);
    EXPECT_EQ(line, "tw");
    // The file holds 22 bytes, so 1000 lies past its end and is refused.
    EXPECT_EQ(file.Seek(1000), 0);
    EXPECT_EQ(file.Open("/d/missing"), 0);
    EXPECT_EQ(file.Open("/d"), 0); // a folder
}

// The read-fault seam: the blocks of a file end at the fault, every read
// from there on fails, and reads before it (after a seek back) still work.
TEST_F(MemoryVolumeTest, ReadFaultFailsTheReadsFromItsByteOn)
{
    m_volume.PutFile("/d/in.txt", "0123456789"s);
    m_volume.PutFile("/d/short.txt", "012"s);
    m_volume.PutFile("/d/other.txt", "0123456789"s);
    m_volume.SetReadFault("/d/in.txt", 4);
    m_volume.SetReadFault("/d/short.txt", 4);

    const auto stream = m_volume.OpenForReading("/d/in.txt");
    ASSERT_TRUE(stream);
    std::string block = "stale";
    EXPECT_EQ(stream->ReadBlock(block, 1u << 18), 4);
    EXPECT_EQ(block, "0123");
    EXPECT_EQ(stream->ReadBlock(block, 1u << 18), -1);
    EXPECT_EQ(block, "");
    EXPECT_EQ(stream->ReadBlock(block, 1u << 18), -1); // and stays failed
    ASSERT_TRUE(stream->Seek(2));
    EXPECT_EQ(stream->ReadBlock(block, 1u << 18), 2);
    EXPECT_EQ(block, "23");
    ASSERT_TRUE(stream->Seek(7));
    EXPECT_EQ(stream->ReadBlock(block, 1u << 18), -1);

    // A file that ends before the fault reads whole; other files as ever.
    const auto shortStream = m_volume.OpenForReading("/d/short.txt");
    EXPECT_EQ(shortStream->ReadBlock(block, 1u << 18), 3);
    EXPECT_EQ(shortStream->ReadBlock(block, 1u << 18), 0);
    const auto other = m_volume.OpenForReading("/d/other.txt");
    EXPECT_EQ(other->ReadBlock(block, 1u << 18), 10);

    m_volume.ClearReadFaults();
    const auto again = m_volume.OpenForReading("/d/in.txt");
    EXPECT_EQ(again->ReadBlock(block, 1u << 18), 10);
    EXPECT_EQ(again->ReadBlock(block, 1u << 18), 0);
}

TEST_F(MemoryVolumeTest, RawFileCreatesOnlyInExistingFolders)
{
    m_volume.PutFolder("/out");
    CRawOutputFile file;
    EXPECT_EQ(file.Create("/nowhere/x"), 0);
    ASSERT_EQ(file.CreateExclusive("/out/t.1"), 1);
    EXPECT_EQ(file.Write("abc\r\n"), 1);
    EXPECT_EQ(file.CloseSynced(), 1);
    std::string bytes;
    ASSERT_TRUE(m_volume.GetFile("/out/t.1", bytes));
    EXPECT_EQ(bytes, "abc\r\n");
    EXPECT_EQ(file.CreateExclusive("/out/t.1"), 0); // the name is taken
    ASSERT_EQ(file.Create("/out/t.1"), 1);          // truncated
    EXPECT_EQ(file.Close(), 1);
    ASSERT_TRUE(m_volume.GetFile("/out/t.1", bytes));
    EXPECT_EQ(bytes, "");
    // Create succeeded on this same file a moment ago, so the refusal below can come only from the
    // read-only mark.
    m_volume.SetReadOnly("/out/t.1", true);
    EXPECT_TRUE(platform::IsReadOnly("/out/t.1"));
    EXPECT_EQ(file.Create("/out/t.1"), 0);
}

TEST_F(MemoryVolumeTest, FullDiskSeamHoldsInMemoryToo)
{
    m_volume.PutFolder("/out");
    CRawOutputFile::SetFailAfterBytes(3);
    CRawOutputFile file;
    ASSERT_EQ(file.Create("/out/f"), 1);
    // Three of the six bytes fit. The result of Write is left unchecked; the failure has to show
    // at Close, with "abc" kept in the file.
    file.Write("abcdef");
    EXPECT_EQ(file.Close(), 0);
    std::string bytes;
    ASSERT_TRUE(m_volume.GetFile("/out/f", bytes));
    EXPECT_EQ(bytes, "abc");
}

TEST_F(MemoryVolumeTest, FolderRenameAndRemoveServices)
{
    // No PutFolder is needed: putting a file also makes its folder, as the check of "/a" shows.
    m_volume.PutFile("/a/old", "old");
    m_volume.PutFile("/a/new", "new");
    EXPECT_TRUE(platform::PathExists("/a/old"));
    EXPECT_TRUE(platform::IsFolder("/a"));
    EXPECT_FALSE(platform::IsFolder("/a/old"));
    EXPECT_EQ(platform::RenameFile("/a/new", "/a/old"), 1); // replaces in one step
    std::string bytes;
    ASSERT_TRUE(m_volume.GetFile("/a/old", bytes));
    EXPECT_EQ(bytes, "new");
    EXPECT_FALSE(platform::PathExists("/a/new"));
    // A failed rename leaves its source in place, and RemoveFile below relies on that.
    EXPECT_EQ(platform::RenameFile("/a/old", "/b/x"), 0); // no folder /b
    EXPECT_EQ(platform::CreateFolder("/b/c"), 0);
    EXPECT_EQ(platform::CreateFolder("/b"), 1);
    EXPECT_EQ(platform::CreateFolder("/b/c"), 1);
    EXPECT_EQ(platform::RemoveFolder("/b"), 0); // not empty
    EXPECT_EQ(platform::RemoveFolder("/b/c"), 1);
    EXPECT_EQ(platform::RemoveFile("/a/old"), 1);
    // The folder outlives its last file: its list is empty, yet "/" still names it.
    EXPECT_EQ(m_volume.List("/a"), std::vector<std::string>{});
    EXPECT_EQ(m_volume.List("/"), (std::vector<std::string>{"a", "b"}));
    platform::FoundEntry entry;
    m_volume.PutFile("/a/dev1.ini", "x");
    ASSERT_EQ(platform::FindFirstEntry("/a/dev?.ini", entry), 1);
    EXPECT_EQ(entry.name, "dev1.ini");
}

TEST(MemoryVolumeMount, EndsWithItsScope)
{
    MemoryVolume volume;
    {
        ScopedFileSystem onVolume(volume);
        // Addresses are compared, since the point is which object is selected.
        EXPECT_EQ(&platform::SelectedFileSystem(), &volume);
    }
    EXPECT_EQ(&platform::SelectedFileSystem(), &platform::HostFileSystem());
    EXPECT_TRUE(platform::IsFolder("/tmp")); // the host's file system again
}

} // namespace
