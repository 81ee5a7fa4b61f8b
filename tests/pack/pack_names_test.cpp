/*
 * Checks the rules for names and folders around a pack run: the class a document's file name
 * gives, the model name found in a line of text, and the folders a path stands for. Three tests
 * compare returned values against tables. The last one creates and removes real folders inside a
 * temporary one, and moves the current folder there for the relative case.
 */
#include "pack/packer.h"
#include "platform/file_system.h"
#include "platform/output_files.h"
#include "support/checker_harness.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(PackNames, ClassifyDocumentName)
{
    // The ending decides, in either case: fdc gives 1 and sdc gives 2, with or without a dot
    // before it. For .doc the letter before the dot chooses, f for 1 and s for 2, so "x.doc" gives
    // 0.
    const struct {
        const char* path;
        int cls;
    } cases[] = {
        {"C:\\in\\opt.FDC", 1}, {"opt.fdc", 1}, {"seg.SDC", 2}, {"seg.sdc", 2},
        {"optf.doc", 1},        {"OPTF.DOC", 1}, {"segS.Doc", 2}, {"rom.s", 0},
        {"fdc", 1},             {"dc", 0},       {"", 0},         {"x.doc", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Packer::ClassifyDocumentName(c.path), c.cls) << c.path;
}

TEST(PackNames, ExtractModelName)
{
    // A star standing alone as the first word is skipped and the next word is the name. Without
    // such a word the name is empty.
    const struct {
        const char* text;
        const char* model;
    } cases[] = {
        {"* ALPHA 100 extra", "ALPHA"},
        {"ALPHA 100", "ALPHA"},
        {"  *   ALPHA", "ALPHA"},
        {"*ALPHA 100", "*ALPHA"}, // the star joined to the name is one word
        {"*", ""},
        {"", ""},
        {"   ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Packer::ExtractModelName(c.text), c.model) << c.text;
}

TEST(PackNames, FolderLevelsInBothStyles)
{
    using platform::PathStyle;
    using Levels = std::vector<std::string>;
    // Levels run from the outermost folder inwards, the order in which they can be created.
    // Repeated separators count as one, and a bare root gives no level.
    const struct {
        PathStyle style;
        const char* drive;
        const char* folder;
        Levels levels;
    } cases[] = {
        {PathStyle::Windows, "C:", "\\out\\one\\", Levels{"C:\\out", "C:\\out\\one"}},
        // Relative to the current folder of the drive, never at its root.
        {PathStyle::Windows, "C:", "out\\one\\", Levels{"C:out", "C:out\\one"}},
        {PathStyle::Windows, "", "out/one\\", Levels{"out", "out\\one"}},
        {PathStyle::Windows, "C:", "\\", Levels{}},
        {PathStyle::Posix, "", "/out/one/", Levels{"/out", "/out/one"}},
        {PathStyle::Posix, "", "out\\one//two/", Levels{"out", "out/one", "out/one/two"}},
        // A Windows folder from a device INI file is absolute on POSIX too.
        {PathStyle::Posix, "", "\\orders\\", Levels{"/orders"}},
        {PathStyle::Posix, "", "./new/", Levels{".", "./new"}},
        {PathStyle::Posix, "", "/", Levels{}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FolderPathLevels(c.drive, c.folder, c.style), c.levels) << c.drive << c.folder;
}

TEST(PackNames, FolderLevelsMadeRelativeAndAbsolute)
{
    test_support::TempFolder folder;
    const std::string cwd = platform::CurrentFolder();
    // The current folder belongs to the whole process, so it must be set back. The check in
    // between is an EXPECT, which lets a failure still reach the second chdir.
    ASSERT_EQ(::chdir(folder.Path().c_str()), 0);
    CreateFolderLevels("", "rel\\deep/er\\");
    EXPECT_TRUE(platform::IsFolder(folder.File("rel/deep/er")));
    ASSERT_EQ(::chdir(cwd.c_str()), 0);

    CreateFolderLevels("", folder.Path() + "/abs/x/");
    EXPECT_TRUE(platform::IsFolder(folder.File("abs/x")));
    // Existing folders are passed over.
    CreateFolderLevels("", folder.Path() + "/abs/x/");
    EXPECT_TRUE(platform::IsFolder(folder.File("abs/x")));

    Packer::RemoveCreatedFolder("", folder.Path() + "/abs/x/");
    EXPECT_FALSE(platform::IsFolder(folder.File("abs/x")));
    EXPECT_TRUE(platform::IsFolder(folder.File("abs")));
}

} // namespace
