// The file-system services of the platform layer, on real temporary folders.

#include "platform/file_system.h"

#include "platform/scoped_environment.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

using test_support::FolderEntries;
using test_support::ReadFileBytes;
using test_support::RealFolder;
using test_support::ScopedCurrentFolder;
using test_support::ScopedEnvironment;
using test_support::TempFolder;
using test_support::WriteFileBytes;

namespace {

// Tests the platform's file services against real entries in temporary folders: wildcard search,
// read-only state, folder creation and removal, renaming, and the rules that locate the current,
// documents and settings folders. Many paths are given with a backslash as well as a slash, as
// both must work. A recurring rule is the namesake: a name that does not exist as written stands
// for the one entry differing only in letter case, and for none when several do. Tests that depend
// on environment variables set them through ScopedEnvironment objects, which must live until the
// call under test is made.
class FindFirstEntrySearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Byte order puts upper case before lower case.
        for (const char* name : {"b.ini", "a.ini", "C.ini", "r[1].hex", "r1.hex", "notes.txt", "Pair.dat", "PAIR.DAT"})
            WriteFileBytes(m_folder.File(name), "x");
        ASSERT_EQ(::mkdir(m_folder.File("sub").c_str(), 0777), 0);
        // A folder whose name merely begins with "a.ini": "*.ini" must not match it, and "a.ini*"
        // matches it too but must give "a.ini", which sorts first.
        ASSERT_EQ(::mkdir(m_folder.File("a.ini.d").c_str(), 0777), 0);
        WriteFileBytes(m_folder.File("sub/inner.ini"), "x");
        // The temporary path may run through a symbolic link, so expected folders are built from
        // its resolved form.
        m_real = RealFolder(m_folder.Path());
    }
    TempFolder m_folder;
    std::string m_real;
};

// One search and its expected entry. When found is 0 the remaining fields are not looked at.
struct SearchCase {
    const char* pattern; // relative to the temporary folder
    int found;
    const char* name;
    bool bFolder;
    const char* subfolder; // folder of the entry below the temporary folder
};

class FindFirstEntryCases : public FindFirstEntrySearch, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(FindFirstEntryCases, GiveTheFirstMatchByName)
{
    const SearchCase& c = GetParam();
    const std::string expectedFolder = m_real + c.subfolder;
    // Each pattern runs twice, once joined with a slash and once with a backslash, and must give
    // the same entry.
    for (const std::string& prefix : {m_folder.Path() + "/", m_folder.Path() + "\\"}) {
        platform::FoundEntry entry;
        ASSERT_EQ(platform::FindFirstEntry(prefix + c.pattern, entry), c.found) << prefix + c.pattern;
        if (!c.found)
            continue;
        EXPECT_EQ(entry.name, c.name);
        EXPECT_EQ(entry.bFolder, c.bFolder);
        // The returned folder may be spelled as the pattern was, so it is resolved before the
        // comparison.
        EXPECT_EQ(RealFolder(entry.folder), expectedFolder);
    }
}

// Brackets are ordinary characters: "r[1]*" gives "r[1].hex", where a character class would have
// matched "r1.hex". "pair.*" matches both spellings and gives "PAIR.DAT", as "A" sorts before "a".
// Without a wildcard "pair.dat" has two namesakes and so finds nothing. The letter-case fallback
// covers the last name only, which is why "sub/INNER.INI" is found and "SUB/inner.ini" is not.
INSTANTIATE_TEST_SUITE_P(
    Platform, FindFirstEntryCases,
    ::testing::Values(
        SearchCase{"*.ini", 1, "C.ini", false, ""},
        SearchCase{"?.ini", 1, "C.ini", false, ""},
        SearchCase{"b*", 1, "b.ini", false, ""},
        SearchCase{"a.ini*", 1, "a.ini", false, ""},
        SearchCase{"s*", 1, "sub", true, ""},
        SearchCase{"*.txt", 1, "notes.txt", false, ""},
        SearchCase{"*.hexx", 0, "", false, ""},
        SearchCase{"r[1]*", 1, "r[1].hex", false, ""},
        SearchCase{"a.ini", 1, "a.ini", false, ""},
        SearchCase{"sub", 1, "sub", true, ""},
        // Letter case: wildcards match either case; a name without them
        // means its one namesake when it does not exist as written.
        SearchCase{"*.INI", 1, "C.ini", false, ""},
        SearchCase{"B*", 1, "b.ini", false, ""},
        SearchCase{"pair.*", 1, "PAIR.DAT", false, ""},
        SearchCase{"A.INI", 1, "a.ini", false, ""},
        SearchCase{"Sub", 1, "sub", true, ""},
        SearchCase{"sub/INNER.INI", 1, "inner.ini", false, "/sub"},
        SearchCase{"SUB/inner.ini", 0, "", false, ""},
        SearchCase{"pair.dat", 0, "", false, ""},
        SearchCase{"PAIR.DAT", 1, "PAIR.DAT", false, ""},
        SearchCase{"Pair.dat", 1, "Pair.dat", false, ""},
        // A pattern ending in ".*" takes names without a "." too.
        SearchCase{"NOTES.*", 1, "notes.txt", false, ""},
        SearchCase{"su?.*", 1, "sub", true, ""},
        SearchCase{"sub/*.ini", 1, "inner.ini", false, "/sub"},
        SearchCase{"sub\\inner.ini", 1, "inner.ini", false, "/sub"},
        SearchCase{"sub/", 0, "", false, ""},
        SearchCase{"missing/*.ini", 0, "", false, ""},
        SearchCase{"missing.ini", 0, "", false, ""}));

TEST_F(FindFirstEntrySearch, RelativePatternsSearchTheCurrentFolder)
{
    // Relative patterns depend on the process-wide current folder, so this object has to stay
    // alive through all the searches below.
    ScopedCurrentFolder here(m_folder.Path());
    ASSERT_TRUE(here.Changed());
    platform::FoundEntry entry;
    ASSERT_EQ(platform::FindFirstEntry("*.ini", entry), 1);
    EXPECT_EQ(entry.name, "C.ini");
    // A relative pattern still gives an absolute folder, compared here without resolving it first.
    EXPECT_EQ(entry.folder, m_real);
    ASSERT_EQ(platform::FindFirstEntry("sub\\..\\b.ini", entry), 1);
    EXPECT_EQ(entry.name, "b.ini");
    // The "sub\.." part has been worked out of the returned folder, not merely carried along.
    EXPECT_EQ(entry.folder, m_real);
    ASSERT_EQ(platform::FindFirstEntry("sub/i*", entry), 1);
    EXPECT_EQ(entry.name, "inner.ini");
    EXPECT_EQ(entry.folder, m_real + "/sub");
    // An empty pattern finds nothing; it does not stand for the current folder.
    EXPECT_EQ(platform::FindFirstEntry("", entry), 0);
}

struct ModeCase {
    mode_t mode;
    bool readOnly;
};

class ReadOnlyRule : public ::testing::TestWithParam<ModeCase> {};

// Only the owner's bit counts. Mode 0466 is read-only although group and others may write, and
// 0200 is not read-only although nobody may read it.
TEST_P(ReadOnlyRule, FollowsTheOwnersWriteBit)
{
    // The rule is the mode bit, so it holds for a privileged user too.
    TempFolder folder;
    const std::string path = folder.File("f.txt");
    WriteFileBytes(path, "x");
    // The mode is set explicitly because the one a new file gets depends on the umask of the
    // process.
    ASSERT_EQ(::chmod(path.c_str(), GetParam().mode), 0);
    EXPECT_EQ(platform::IsReadOnly(path), GetParam().readOnly);
    EXPECT_EQ(platform::IsReadOnly(folder.Path() + "\\f.txt"), GetParam().readOnly);
}

INSTANTIATE_TEST_SUITE_P(Platform, ReadOnlyRule,
                         ::testing::Values(ModeCase{0444, true}, ModeCase{0400, true}, ModeCase{0466, true},
                                           ModeCase{0000, true}, ModeCase{0644, false}, ModeCase{0200, false},
                                           ModeCase{0600, false}));

// A missing file answers false, so false alone does not show that a file exists.
TEST(FileSystem, MissingFileIsNotReadOnly)
{
    TempFolder folder;
    EXPECT_FALSE(platform::IsReadOnly(folder.File("missing")));
}

// The calls build on each other: the folder is made, filled, refused for removal, emptied and then
// removed. Each operation is also tried where it must give 0.
TEST(FileSystem, FolderOperations)
{
    TempFolder folder;
    const std::string made = folder.Path() + "\\made";
    EXPECT_FALSE(platform::IsFolder(made));
    EXPECT_EQ(platform::CreateFolder(made), 1);
    EXPECT_TRUE(platform::IsFolder(folder.File("made")));
    // Making a folder that already exists counts as a failure.
    EXPECT_EQ(platform::CreateFolder(made), 0);
    // Missing parents are not created along the way.
    EXPECT_EQ(platform::CreateFolder(folder.File("missing/deeper")), 0);

    WriteFileBytes(folder.File("made/f.txt"), "x");
    EXPECT_FALSE(platform::IsFolder(folder.File("made/f.txt")));
    EXPECT_EQ(platform::RemoveFolder(made), 0); // not empty
    EXPECT_EQ(platform::RemoveFile(made + "\\f.txt"), 1);
    EXPECT_EQ(platform::RemoveFile(made + "\\f.txt"), 0);
    EXPECT_EQ(platform::RemoveFolder(made), 1);
    EXPECT_FALSE(platform::IsFolder(made));
    EXPECT_EQ(platform::RemoveFolder(made), 0);
}

TEST(FileSystem, PathExistsForEveryKindOfEntry)
{
    TempFolder folder;
    WriteFileBytes(folder.File("f.txt"), "x");
    // The link's target does not exist, so a check that follows links would miss it. The entry
    // itself takes up the name, and that is what PathExists must report.
    ASSERT_EQ(::symlink("nowhere", folder.File("dangling").c_str()), 0);
    EXPECT_TRUE(platform::PathExists(folder.File("f.txt")));
    EXPECT_TRUE(platform::PathExists(folder.Path() + "\\f.txt"));
    EXPECT_TRUE(platform::PathExists(folder.Path()));
    EXPECT_TRUE(platform::PathExists(folder.File("dangling")));
    EXPECT_FALSE(platform::PathExists(folder.File("missing")));
}

// The files of a folder with their contents.
using Files = std::map<std::string, std::string>;

// Comparing the resulting map checks names and contents at once, including that no extra file is
// there. Every entry is read as a file, so it suits folders without subfolders.
Files FolderFiles(const std::string& folder)
{
    Files files;
    for (const std::string& name : FolderEntries(folder))
        files[name] = ReadFileBytes(folder + "/" + name);
    return files;
}

// The complete folder before and after one rename onto target. The temporary source file is in
// neither list: the test adds it, and the rename must use it up.
struct ReplaceCase {
    const char* name;
    Files before;
    std::string target; // the final name as written
    Files after;
};

class RenameOverANamesake : public ::testing::TestWithParam<ReplaceCase> {};

// Some cases hold names that differ only in letter case, so the temporary folder must lie on a
// file system that keeps these apart.
TEST_P(RenameOverANamesake, ReplacesTheEntryTheNameMeans)
{
    const ReplaceCase& c = GetParam();
    TempFolder folder;
    for (const auto& [name, bytes] : c.before)
        WriteFileBytes(folder.File(name), bytes);
    WriteFileBytes(folder.File("Pack.tmp.7"), "new");
    EXPECT_EQ(platform::RenameFile(folder.Path() + "\\Pack.tmp.7", folder.Path() + "\\" + c.target), 1);
    EXPECT_EQ(FolderFiles(folder.Path()), c.after);
}

// With one namesake the old entry is replaced and keeps its spelling: renaming to "OUT.PA0" leaves
// "out.pa0" holding "new". With two the name is ambiguous, so both stay and a third file appears
// under the name as written. An exact match is replaced even if a namesake is present.
INSTANTIATE_TEST_SUITE_P(
    Platform, RenameOverANamesake,
    ::testing::Values(
        ReplaceCase{"OneNamesake", {{"out.pa0", "old"}, {"x", "x"}}, "OUT.PA0", {{"out.pa0", "new"}, {"x", "x"}}},
        ReplaceCase{"TwoNamesakes",
                    {{"out.pa0", "a"}, {"Out.pa0", "b"}},
                    "OUT.PA0",
                    {{"OUT.PA0", "new"}, {"Out.pa0", "b"}, {"out.pa0", "a"}}},
        ReplaceCase{"ExactNameWins", {{"out.pa0", "a"}, {"OUT.PA0", "b"}}, "OUT.PA0", {{"OUT.PA0", "new"}, {"out.pa0", "a"}}},
        ReplaceCase{"NoNamesake", {{"out.pa1", "a"}}, "OUT.PA0", {{"OUT.PA0", "new"}, {"out.pa1", "a"}}}),
    [](const ::testing::TestParamInfo<ReplaceCase>& info) { return std::string(info.param.name); });

TEST(FileSystem, TheRenamedFileIsTakenByItsExactName)
{
    // Temporary files are made under their exact names; a namesake of one
    // is somebody else's.
    TempFolder folder;
    WriteFileBytes(folder.File("pack.tmp.7"), "theirs");
    // The letter-case fallback applies to the target only. Were it used for the source as well,
    // this call would move the file "pack.tmp.7".
    EXPECT_EQ(platform::RenameFile(folder.File("Pack.tmp.7"), folder.File("out.pa0")), 0);
    EXPECT_EQ(FolderFiles(folder.Path()), (Files{{"pack.tmp.7", "theirs"}}));
}

// Files with their modes, the name asked for, and the expected answers of both queries.
struct NamesakeQueryCase {
    const char* name;
    std::vector<std::pair<std::string, mode_t>> files;
    std::string asked;
    bool exists;
    bool readOnly;
};

class QueriesOfANamesake : public ::testing::TestWithParam<NamesakeQueryCase> {};

TEST_P(QueriesOfANamesake, LookAtTheEntryTheNameMeans)
{
    const NamesakeQueryCase& c = GetParam();
    TempFolder folder;
    for (const auto& [name, mode] : c.files) {
        WriteFileBytes(folder.File(name), "x");
        ASSERT_EQ(::chmod(folder.File(name).c_str(), mode), 0);
    }
    EXPECT_EQ(platform::PathExists(folder.File(c.asked)), c.exists);
    EXPECT_EQ(platform::IsReadOnly(folder.Path() + "\\" + c.asked), c.readOnly);
}

// With two namesakes the name means neither, so it does not exist and is not read-only, though
// both files have mode 0444. When the exact name is there, its own mode 0644 decides and the
// read-only namesake is ignored.
INSTANTIATE_TEST_SUITE_P(
    Platform, QueriesOfANamesake,
    ::testing::Values(NamesakeQueryCase{"OneNamesake", {{"rom.pa0", 0444}}, "ROM.PA0", true, true},
                      NamesakeQueryCase{"OneWritableNamesake", {{"rom.pa0", 0644}}, "ROM.PA0", true, false},
                      NamesakeQueryCase{"TwoNamesakes", {{"rom.pa0", 0444}, {"Rom.pa0", 0444}}, "ROM.PA0", false, false},
                      NamesakeQueryCase{"ExactNameWins", {{"rom.pa0", 0444}, {"ROM.PA0", 0644}}, "ROM.PA0", true, false},
                      NamesakeQueryCase{"NoNamesake", {{"rom.pa1", 0444}}, "ROM.PA0", false, false}),
    [](const ::testing::TestParamInfo<NamesakeQueryCase>& info) { return std::string(info.param.name); });

TEST(FileSystem, RenameReplacesTheTarget)
{
    TempFolder folder;
    WriteFileBytes(folder.File("Pack.tmp"), "new");
    WriteFileBytes(folder.File("out.pa0"), "old");
    EXPECT_EQ(platform::RenameFile(folder.Path() + "\\Pack.tmp", folder.Path() + "\\out.pa0"), 1);
    EXPECT_EQ(ReadFileBytes(folder.File("out.pa0")), "new");
    struct stat st {};
    // The source name must be gone, which tells a rename from a copy.
    EXPECT_NE(::stat(folder.File("Pack.tmp").c_str(), &st), 0);
    // The source was moved away above, so the same rename now fails with 0.
    EXPECT_EQ(platform::RenameFile(folder.File("Pack.tmp"), folder.File("x")), 0);
}

TEST(FileSystem, CurrentFolderIsAbsolute)
{
    TempFolder folder;
    ScopedCurrentFolder here(folder.Path());
    ASSERT_TRUE(here.Changed());
    EXPECT_EQ(platform::CurrentFolder(), RealFolder(folder.Path()));
}

TEST(FileSystem, ProgramPathNamesThisProgram)
{
    const std::string path = platform::ProgramPath();
    // Ties the test to an executable called platform_tests; renaming the test program means
    // changing this text as well.
    const std::string name = "/platform_tests";
    // Guards the subtraction below: for a shorter path the unsigned difference would wrap around
    // and substr would throw.
    ASSERT_GE(path.size(), name.size());
    EXPECT_EQ(path.substr(path.size() - name.size()), name);
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
}

// Gives each test an empty home folder of its own, so that the real user's documents folder plays
// no part. The path is resolved first, as the results are compared as plain text.
class DocumentsFolderRule : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_home = RealFolder(m_folder.Path()) + "/home";
        ASSERT_EQ(::mkdir(m_home.c_str(), 0777), 0);
    }
    TempFolder m_folder;
    std::string m_home;
};

TEST_F(DocumentsFolderRule, FallsBackToHome)
{
    ScopedEnvironment home("HOME", m_home);
    // Unset so that the lookup falls to .config in the test's home and not to a configuration
    // folder of the host.
    ScopedEnvironment config("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnvironment docs("XDG_DOCUMENTS_DIR", std::nullopt);
    EXPECT_EQ(platform::DocumentsFolder(), m_home);
    ASSERT_EQ(::mkdir((m_home + "/Documents").c_str(), 0777), 0);
    // The same call gives another answer once Documents exists, so the result may not be
    // remembered between calls.
    EXPECT_EQ(platform::DocumentsFolder(), m_home + "/Documents");
}

TEST_F(DocumentsFolderRule, TakesTheFolderTheUserListed)
{
    ScopedEnvironment home("HOME", m_home);
    ScopedEnvironment config("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnvironment docs("XDG_DOCUMENTS_DIR", std::nullopt);
    ASSERT_EQ(::mkdir((m_home + "/.config").c_str(), 0777), 0);
    ASSERT_EQ(::mkdir((m_home + "/Documents").c_str(), 0777), 0);
    // The list holds a comment line and another folder's entry before the one wanted, and its
    // value needs $HOME replaced by the home path.
    WriteFileBytes(m_home + "/.config/user-dirs.dirs",
                   "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    // A listed folder that does not exist is passed over.
    EXPECT_EQ(platform::DocumentsFolder(), m_home + "/Documents");
    ASSERT_EQ(::mkdir((m_home + "/Papers").c_str(), 0777), 0);
    EXPECT_EQ(platform::DocumentsFolder(), m_home + "/Papers");
}

TEST_F(DocumentsFolderRule, TheEnvironmentComesFirst)
{
    const std::string elsewhere = RealFolder(m_folder.Path()) + "/elsewhere";
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0777), 0);
    ScopedEnvironment home("HOME", m_home);
    // The folder named here exists, lies outside the home and is returned as it stands, ahead of
    // the home's own folders.
    ScopedEnvironment docs("XDG_DOCUMENTS_DIR", elsewhere);
    EXPECT_EQ(platform::DocumentsFolder(), elsewhere);
}

TEST(SettingsFolderRule, LivesInTheConfigurationFolder)
{
    TempFolder folder;
    const std::string someone = folder.File("someone");
    ASSERT_EQ(::mkdir(someone.c_str(), 0777), 0);
    {
        // The inner block ends this setting before the same variable is set again below, so the
        // two objects never overlap. The folder named need not exist to be the answer.
        ScopedEnvironment config("XDG_CONFIG_HOME", std::string("/cfg/base"));
        EXPECT_EQ(platform::SettingsFolder(), "/cfg/base/ravelist");
    }
    ScopedEnvironment config("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnvironment home("HOME", someone);
    EXPECT_EQ(platform::SettingsFolder(), someone + "/.config/ravelist");
}

// Placeholders of the settings-folder cases.
constexpr const char* kHomeFolder = "<home>";       // an existing home folder
// Cases are built before any fixture exists, so they cannot hold real temporary paths; Resolve
// puts those in when the test runs.
constexpr const char* kMissingHome = "<missing>";   // a home folder that does not exist
constexpr const char* kDatabaseHome = "<passwd>";   // the password database's home of this user

// For the two variables, unset and empty are separate inputs: std::nullopt removes the variable,
// while "" sets it to an empty text.
struct SettingsFolderCase {
    const char* name;
    std::optional<std::string> home;   // HOME, or unset
    std::optional<std::string> config; // XDG_CONFIG_HOME, or unset
    std::string expected;              // a placeholder and the rest, or "" for none
};

class SettingsFolders : public ::testing::TestWithParam<SettingsFolderCase> {
protected:
    // Swaps a leading placeholder for its real path: "<home>/.config/ravelist" becomes m_home
    // followed by "/.config/ravelist". Calling rfind with position 0 tests the start of the text
    // only. Text without a placeholder, such as "/cfg/base" or "", comes back unchanged.
    std::string Resolve(const std::string& text) const
    {
        for (const auto& [mark, value] : {std::pair<std::string, std::string>{kHomeFolder, m_home},
                                          {kMissingHome, m_missing}, {kDatabaseHome, DatabaseHome()}})
            if (text.rfind(mark, 0) == 0)
                return value + text.substr(mark.size());
        return text;
    }
    // The home of this user as getpwuid gives it, when it exists.
    static std::string DatabaseHome()
    {
        // The entry belongs to the C library and may be overwritten by a later call, so it is
        // neither freed nor kept; the path leaves this function as a string copy.
        const passwd* entry = ::getpwuid(::getuid());
        struct stat st {};
        // A missing entry, a missing path and a path that is no folder all give an empty string,
        // which the test takes as its sign to skip.
        if (!entry || !entry->pw_dir || ::stat(entry->pw_dir, &st) != 0 || !S_ISDIR(st.st_mode))
            return std::string();
        return entry->pw_dir;
    }
    // Must stay declared before the two paths below, because members are initialised in
    // declaration order and both are built from this folder.
    TempFolder m_folder;
    std::string m_home = m_folder.File("home");
    // Its parent is missing as well, so creating any part of this path would show up in the folder
    // listing.
    std::string m_missing = m_folder.File("gone/home");
};

TEST_P(SettingsFolders, FollowTheHomeAndTheXdgRules)
{
    const SettingsFolderCase& c = GetParam();
    // The home is made in every case, even where HOME points elsewhere, so the listings at the end
    // are the same for all cases.
    ASSERT_EQ(::mkdir(m_home.c_str(), 0777), 0);
    // Build accounts may have no home on disk. The cases that expect one are skipped there, since
    // their expected path could not be formed.
    if (c.expected.rfind(kDatabaseHome, 0) == 0 && DatabaseHome().empty())
        GTEST_SKIP() << "this user's home in the password database does not exist";
    ScopedEnvironment home("HOME", c.home ? std::optional<std::string>(Resolve(*c.home)) : std::nullopt);
    ScopedEnvironment config("XDG_CONFIG_HOME", c.config);
    const std::string expected = c.expected.empty() ? std::string() : Resolve(c.expected);
    EXPECT_EQ(platform::SettingsFolder(), expected);
    // Asking makes nothing: not the missing home, nor a folder in the home.
    EXPECT_EQ(FolderEntries(m_folder.Path()), std::vector<std::string>{"home"});
    // An empty home shows that .config was not created either, even where the answer lies below
    // it.
    EXPECT_EQ(FolderEntries(m_home), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsFolders,
    ::testing::Values(
        SettingsFolderCase{"Home", kHomeFolder, std::nullopt, std::string(kHomeFolder) + "/.config/ravelist"},
        SettingsFolderCase{"AbsoluteConfigHome", kHomeFolder, "/cfg/base", "/cfg/base/ravelist"},
        // The XDG rule: a relative XDG_CONFIG_HOME is ignored.
        SettingsFolderCase{"RelativeConfigHome", kHomeFolder, "cfg/base", std::string(kHomeFolder) + "/.config/ravelist"},
        SettingsFolderCase{"DotConfigHome", kHomeFolder, ".", std::string(kHomeFolder) + "/.config/ravelist"},
        SettingsFolderCase{"EmptyConfigHome", kHomeFolder, "", std::string(kHomeFolder) + "/.config/ravelist"},
        // A home that does not exist is never made: there is no settings folder.
        SettingsFolderCase{"MissingHome", kMissingHome, std::nullopt, ""},
        SettingsFolderCase{"MissingHomeRelativeConfigHome", kMissingHome, "cfg", ""},
        // An absolute XDG_CONFIG_HOME does not depend on the home.
        SettingsFolderCase{"MissingHomeAbsoluteConfigHome", kMissingHome, "/cfg/base", "/cfg/base/ravelist"},
        // Without HOME the password database names the home.
        SettingsFolderCase{"HomeUnset", std::nullopt, std::nullopt, std::string(kDatabaseHome) + "/.config/ravelist"},
        SettingsFolderCase{"HomeEmpty", "", std::nullopt, std::string(kDatabaseHome) + "/.config/ravelist"}),
    [](const ::testing::TestParamInfo<SettingsFolderCase>& info) { return std::string(info.param.name); });

} // namespace
