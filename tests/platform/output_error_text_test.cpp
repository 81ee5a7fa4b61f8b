// Why an output failed, in the system's words, as CRawOutputFile hands it
// up for a message ("cannot write rom.s: No space left on device"): a full
// disk, a folder that is not there, a loop of links, a failed sync, on the
// host's disk and on the memory volume; and the folders that an output
// made for itself, removed again, innermost first and only while empty.

#include "platform/file_system_seam.h"
#include "platform/memory_volume.h"
#include "platform/output_files.h"
#include "platform/raw_output_file.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

using test_support::FolderEntries;
using test_support::TempFolder;
using test_support::WriteFileBytes;

namespace {

// A full device in the test's folder: a node of its own as root (so that
// nothing could ever replace the system's), else a link to /dev/full,
// which any other user may write but not replace. Empty when neither works.
std::string FullDevice(const TempFolder& folder)
{
    const std::string path = folder.File("full");
    if (::geteuid() == 0)
        return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) == 0 ? path : std::string();
    return ::symlink("/dev/full", path.c_str()) == 0 ? path : std::string();
}

// Opens an output, writes more than one block into it and commits it;
// returns what ErrorText says once that failed ("" when it did not).
std::string FailedOutputText(const std::string& path)
{
    CRawOutputFile file;
    if (!file.CreateOutput(path, "Test.tmp"))
        return file.ErrorText();
    file.Write(std::string(300000, 'x'));
    if (file.CommitOutput())
        return "(committed)";
    return file.ErrorText();
}

TEST(OutputErrorText, TheSystemsWordsForWhyAnOutputFailed)
{
    TempFolder folder;
    const std::string full = FullDevice(folder);
    ASSERT_EQ(::symlink("loop.b", folder.File("loop.a").c_str()), 0);
    ASSERT_EQ(::symlink("loop.a", folder.File("loop.b").c_str()), 0);
    struct Case {
        const char* name;
        std::function<std::string()> run;
        std::string text;
    };
    std::vector<Case> cases = {
        {"a folder that is not there", [&] { return FailedOutputText(folder.File("missing/rom.s")); },
         "No such file or directory"},
        {"a loop of links", [&] { return FailedOutputText(folder.File("loop.a")); },
         "Too many levels of symbolic links"},
        {"the test seam of a full disk",
         [&] {
             CRawOutputFile::SetFailAfterBytes(1000);
             const std::string text = FailedOutputText(folder.File("seam.s"));
             CRawOutputFile::ClearFailure();
             return text;
         },
         "No space left on device"},
        {"the memory volume: a sync that fails",
         [] {
             platform::MemoryVolume volume;
             volume.PutFolder("/out");
             volume.SetSyncFails(true);
             platform::ScopedFileSystem onVolume(volume);
             return FailedOutputText("/out/rom.s");
         },
         "Input/output error"},
        {"the memory volume: a folder that is not there",
         [] {
             platform::MemoryVolume volume;
             platform::ScopedFileSystem onVolume(volume);
             return FailedOutputText("/out/rom.s");
         },
         "No such file or directory"},
        {"an output that succeeds", [&] { return FailedOutputText(folder.File("good.s")); }, "(committed)"},
    };
    if (!full.empty())
        cases.push_back({"a full disk", [&] { return FailedOutputText(full); }, "No space left on device"});
    for (const Case& c : cases)
        EXPECT_EQ(c.run(), c.text) << c.name;
    if (full.empty())
        GTEST_SKIP() << "no full device could be made here; the other cases ran";
}

// The first failure is the one named, and the next output starts afresh.
TEST(OutputErrorText, ANewOutputForgetsTheLastFailure)
{
    platform::MemoryVolume volume;
    volume.PutFolder("/out");
    platform::ScopedFileSystem onVolume(volume);
    CRawOutputFile file;
    EXPECT_EQ(file.CreateOutput("/missing/rom.s", "Test.tmp"), 0);
    EXPECT_EQ(file.ErrorText(), "No such file or directory");
    ASSERT_EQ(file.CreateOutput("/out/rom.s", "Test.tmp"), 1);
    EXPECT_EQ(file.ErrorText(), "");
    EXPECT_EQ(file.Write("data"), 1);
    EXPECT_EQ(file.CommitOutput(), 1);
    EXPECT_EQ(file.ErrorText(), "");
}

// The folders an output made are named, outermost first, and removed
// innermost first while they are empty: one that got a file meanwhile
// stays, and so do the folders around it and those that were there before.
TEST(OutputFolders, TheFoldersAnOutputMadeAreRemovedWhileEmpty)
{
    TempFolder folder;
    ASSERT_EQ(::mkdir(folder.File("old").c_str(), 0755), 0);
    struct Case {
        const char* name;
        std::string output;
        std::vector<std::string> made;
        std::string fileAfter;               // a file put into a made folder before the removal
        std::vector<std::string> leftInRoot; // what the folder holds afterwards
    };
    const Case cases[] = {
        {"two new levels", folder.File("new/sub/rom.s"), {folder.File("new"), folder.File("new/sub")}, "",
         {"old"}},
        {"below a folder that was there", folder.File("old/sub/deeper/rom.s"),
         {folder.File("old/sub"), folder.File("old/sub/deeper")}, "", {"old"}},
        {"a made folder that got a file", folder.File("new/sub/rom.s"), {folder.File("new"), folder.File("new/sub")},
         folder.File("new/note.txt"), {"new", "old"}},
        {"no new folder", folder.File("old/rom.s"), {}, "", {"old"}},
    };
    for (const Case& c : cases) {
        CRawOutputFile file;
        std::vector<std::string> made{"stale"};
        ASSERT_EQ(CreateOutputWithFolders(file, c.output, "Test.tmp", made), 1) << c.name;
        EXPECT_EQ(made, c.made) << c.name;
        file.Close(); // the output given up
        if (!c.fileAfter.empty())
            WriteFileBytes(c.fileAfter, "keep me\n");
        RemoveFolderLevels(made);
        EXPECT_EQ(FolderEntries(folder.Path()), c.leftInRoot) << c.name;
        EXPECT_EQ(FolderEntries(folder.File("old")), std::vector<std::string>{}) << c.name;
        if (!c.fileAfter.empty()) {
            EXPECT_EQ(FolderEntries(folder.File("new")), std::vector<std::string>{"note.txt"}) << c.name;
            ::unlink(c.fileAfter.c_str());
            ::rmdir(folder.File("new").c_str());
        }
    }
}

} // namespace
