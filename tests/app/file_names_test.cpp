// The file-name operations in both path styles: the Windows style against a
// file system made up by the test, the POSIX style against that and against
// real temporary folders of this host.

#include "app/file_names.h"

#include "platform/scoped_environment.h"
#include "support/checker_harness.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

using platform::PathStyle;
using test_support::RealFolder;
using test_support::ScopedCurrentFolder;
using test_support::ScopedEnvironment;
using test_support::TempFolder;
using test_support::WriteFileBytes;

namespace {

// Short names keep the case tables narrow. CFakeFileSystem::Key and StyleName compare with W
// alone, so a third style would be treated as Posix in both.
constexpr PathStyle W = PathStyle::Windows;
constexpr PathStyle P = PathStyle::Posix;

// Folds A to Z alone and asks no locale: bytes such as \xD6 and \xF6 stay different, unlike "O"
// and "o".
std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A file system that answers from tables. In the Windows style it ignores
// letter case, as Windows does; in the POSIX style it does not.
class CFakeFileSystem : public IFileNameQueries {
public:
    explicit CFakeFileSystem(PathStyle style) : m_style(style) {}

    // These three give back what the test stored, unchanged, and an empty string where it stored
    // nothing.
    std::string ProgramPath() const override { return m_program; }
    std::string CurrentFolder() const override { return m_current; }
    std::string DocumentsFolder() const override { return m_documents; }
    // Whole paths are compared, with no clean-up of separators and no implied parents: listing
    // "C:\\x\\dev" makes neither "C:\\x" nor "C:\\x\\dev\\" a folder. A case that needs a parent
    // has to list it.
    bool IsFolder(const std::string& path) const override
    {
        for (const std::string& folder : m_folders)
            if (Key(folder) == Key(path))
                return true;
        return false;
    }
    // The pattern is compared as text and wildcards are not expanded, so "*.ini" finds an entry
    // only if AddSearch was given "*.ini". A case therefore also proves which text the code under
    // test searched for. On 0 the entry is left untouched.
    int FindFirstEntry(const std::string& pattern, platform::FoundEntry& entry) const override
    {
        // Noted before the lookup, so that searches that find nothing are counted too.
        m_asked.push_back(pattern);
        for (const auto& [key, found] : m_searches) {
            if (Key(key) == Key(pattern)) {
                entry = found;
                return 1;
            }
        }
        return 0;
    }

    // The first entry a search for `pattern` finds.
    void AddSearch(const std::string& pattern, const std::string& name, bool bFolder = false)
    {
        platform::FoundEntry entry;
        entry.name = name;
        entry.bFolder = bFolder;
        // A second call with the same pattern replaces the first entry. Patterns that differ in
        // letter case stay separate keys, and in the Windows style the search then takes the one
        // that sorts first in the map.
        m_searches[pattern] = entry;
    }

    std::string m_program;
    std::string m_current;
    std::string m_documents;
    std::vector<std::string> m_folders;
    // The patterns searched for, in order of the calls. It is mutable because FindFirstEntry is
    // const in the interface and still has to record them.
    mutable std::vector<std::string> m_asked;

private:
    // Both sides of a comparison go through here, which puts the whole difference in letter case
    // between the two styles in one place.
    std::string Key(const std::string& path) const { return m_style == W ? Lower(path) : path; }

    PathStyle m_style;
    std::map<std::string, platform::FoundEntry> m_searches;
};

std::string StyleName(PathStyle style) { return style == W ? "Windows" : "Posix"; }

// ---------------------------------------------------------------- CheckFileName

struct FileNameCase {
    PathStyle style;
    std::string path;
    FileNameCheck result;
};

class CheckFileNameRules : public ::testing::TestWithParam<FileNameCase> {};

// The style and the path go into the failure message because the two tables share this body and
// several paths differ in a single character.
TEST_P(CheckFileNameRules, FindTheIllegalCharacters)
{
    const FileNameCase& c = GetParam();
    EXPECT_EQ(CheckFileName(c.path, c.style), c.result) << StyleName(c.style) << ": " << c.path;
}

// A "-" is an offence only where it begins the base name: "-rom.hex" fails, while "rom-1.hex", the
// folder "-data" and the extension in "rom.-hex" pass. In ".-hex" the base is empty, so the "-"
// belongs to the extension. Bytes from \x80 upwards pass. In such literals the character after the
// escape must not be a hex digit, or the compiler reads it as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Windows, CheckFileNameRules,
    ::testing::Values(
        FileNameCase{W, "C:\\data\\-rom.hex", FILE_NAME_ILLEGAL_CHAR},
        FileNameCase{W, "C:\\da-ta\\rom-1.hex", FILE_NAME_VALID},
        FileNameCase{W, "C:/data/rom.hex", FILE_NAME_ILLEGAL_CHAR},
        FileNameCase{W, "C:\\data\\rom;1.hex", FILE_NAME_ILLEGAL_CHAR},
        FileNameCase{W, "", FILE_NAME_VALID},
        FileNameCase{W, "-rom.hex", FILE_NAME_ILLEGAL_CHAR},
        FileNameCase{W, "C:\\-data\\rom.hex", FILE_NAME_VALID},
        FileNameCase{W, "C:\\data\\rom.-hex", FILE_NAME_VALID},
        FileNameCase{W, "C:\\data\\.-hex", FILE_NAME_VALID},
        FileNameCase{W, "C:\\my data\\rom !~}.hex", FILE_NAME_VALID},
        FileNameCase{W, "C:\\d\xE4ta\\r\xF6m\xFF.h\x80x", FILE_NAME_VALID},
        FileNameCase{W, "C:rom.hex", FILE_NAME_VALID},
        FileNameCase{W, "rom", FILE_NAME_VALID},
        FileNameCase{W, "\\\\server\\share\\rom.hex", FILE_NAME_VALID},
        FileNameCase{W, "C:\\data\\sub/rom.hex", FILE_NAME_ILLEGAL_CHAR},
        FileNameCase{W, "C:\\da:ta\\rom.hex", FILE_NAME_ILLEGAL_CHAR},
        FileNameCase{W, "C:\\data\\rom.he:x", FILE_NAME_ILLEGAL_CHAR},
        FileNameCase{W, "C:\\data\\rom.hex|", FILE_NAME_ILLEGAL_CHAR},
        FileNameCase{W, "\"C:\\data\\rom.hex\"", FILE_NAME_ILLEGAL_CHAR}));

// Here "/" separates folders, so "/data/-rom.hex" fails for the "-" that begins its base name and
// "/-data/rom.hex" passes. A doubled separator is no offence either.
INSTANTIATE_TEST_SUITE_P(
    Posix, CheckFileNameRules,
    ::testing::Values(
        FileNameCase{P, "/data/-rom.hex", FILE_NAME_ILLEGAL_CHAR},
        FileNameCase{P, "/da-ta/rom-1.hex", FILE_NAME_VALID},
        FileNameCase{P, "/data/rom.hex", FILE_NAME_VALID},
        FileNameCase{P, "data\\sub/rom.hex", FILE_NAME_VALID},
        FileNameCase{P, "//data//rom.hex", FILE_NAME_VALID},
        FileNameCase{P, "/data/rom;1.hex", FILE_NAME_ILLEGAL_CHAR},
        // No drive on this host: the colon is an offence in the folder.
        FileNameCase{P, "C:\\data\\rom.hex", FILE_NAME_ILLEGAL_CHAR},
        FileNameCase{P, "C:rom.hex", FILE_NAME_ILLEGAL_CHAR},
        FileNameCase{P, "", FILE_NAME_VALID},
        FileNameCase{P, "/my data/rom !~}.hex", FILE_NAME_VALID},
        FileNameCase{P, "/-data/rom.hex", FILE_NAME_VALID}));

// Every offending character in every part of a path.
TEST(CheckFileNameCharacters, AreOffencesInEveryPart)
{
    // The slash is missing from this list because it separates folders in the POSIX style, which
    // runs through the same loop. Two styles, nine characters and three places make 54 checks.
    const std::string offences = "\"*,:;<>?|";
    for (PathStyle style : {W, P}) {
        const std::string folder = style == W ? "C:\\da" : "/da";
        const char sep = style == W ? '\\' : '/';
        for (char c : offences) {
            // For ";" in the Windows style the three paths are "C:\\da;ta\\rom.hex",
            // "C:\\data\\ro;m.hex" and "C:\\data\\rom.h;ex": one offence each, in the folder, the
            // base name and the extension.
            const std::string inFolder = folder + c + "ta" + sep + "rom.hex";
            const std::string inName = folder + "ta" + sep + "ro" + c + "m.hex";
            const std::string inExtension = folder + "ta" + sep + "rom.h" + c + "ex";
            EXPECT_EQ(CheckFileName(inFolder, style), FILE_NAME_ILLEGAL_CHAR) << inFolder;
            EXPECT_EQ(CheckFileName(inName, style), FILE_NAME_ILLEGAL_CHAR) << inName;
            EXPECT_EQ(CheckFileName(inExtension, style), FILE_NAME_ILLEGAL_CHAR) << inExtension;
        }
    }
}

TEST(CheckFileNameCharacters, TheDriveMayHoldOnlyItsColon)
{
    // The std::string is needed: a loop over the bare literal would also visit its terminating
    // zero. In this list "/" takes the place of ":", which has its own expectation below.
    for (char c : std::string("\"*,/;<>?|")) {
        const std::string path = std::string(1, c) + ":\\data\\rom.hex";
        EXPECT_EQ(CheckFileName(path, W), FILE_NAME_ILLEGAL_CHAR) << path;
    }
    EXPECT_EQ(CheckFileName("C:\\data\\rom.hex", W), FILE_NAME_VALID);
    // The place of the drive letter is not required to hold a letter: a second colon there passes,
    // though a colon in a folder or a name does not.
    EXPECT_EQ(CheckFileName("::\\data\\rom.hex", W), FILE_NAME_VALID);
}

// The path has no colon and no other doubtful character, so the slash alone decides the result.
// Without a style argument the outcome must equal the POSIX one.
TEST(CheckFileNameCharacters, SlashIsAnOffenceOnlyInTheWindowsStyle)
{
    const std::string path = "C\\data/rom.hex";
    EXPECT_EQ(CheckFileName(path, W), FILE_NAME_ILLEGAL_CHAR);
    EXPECT_EQ(CheckFileName(path, P), FILE_NAME_VALID);
    EXPECT_EQ(CheckFileName(path), FILE_NAME_VALID); // the host writes POSIX paths
}

// ---------------------------------------------------------------- GetModuleFolder

struct ModuleCase {
    PathStyle style;
    std::string program;
    std::string folder;
};

class ModuleFolderRules : public ::testing::TestWithParam<ModuleCase> {};

// The expected folders end with their separator, so callers can append a name directly. A program
// in the root gives "C:\\" or "/", not an empty string.
TEST_P(ModuleFolderRules, KeepDriveAndFolder)
{
    const ModuleCase& c = GetParam();
    CFakeFileSystem fs(c.style);
    fs.m_program = c.program;
    EXPECT_EQ(GetModuleFolder(c.style, fs), c.folder);
}

INSTANTIATE_TEST_SUITE_P(
    Both, ModuleFolderRules,
    ::testing::Values(ModuleCase{W, "C:\\Program Files\\Tool\\ravelist.exe", "C:\\Program Files\\Tool\\"},
                      ModuleCase{W, "C:\\ravelist.exe", "C:\\"},
                      ModuleCase{P, "/usr/local/bin/ravelist", "/usr/local/bin/"},
                      ModuleCase{P, "/ravelist", "/"}));

TEST(ModuleFolderHost, IsTheFolderOfThisProgram)
{
    const std::string folder = GetModuleFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_EQ(folder.back(), '/');
    // The keyword struct is required, since the function stat hides the type of the same name.
    struct stat st {};
    // Looks for this test program itself, by the file name "file_names_tests". Building it under
    // another name fails here even when the folder is right.
    EXPECT_EQ(::stat((folder + "file_names_tests").c_str(), &st), 0);
}

// ---------------------------------------------------------------- NormalizePath

struct NormalizeCase {
    PathStyle style;
    std::string current;
    std::string input;
    std::string searchKey; // the search that finds an entry; empty: none does
    std::string storedName;
    std::string expected;
};

class NormalizePathRules : public ::testing::TestWithParam<NormalizeCase> {};

// Two sources make up the result: the folder comes from the input, resolved against the current
// folder, and the last component from the entry found. From "C:\\work", "..\\other\\*.ini" with
// the stored name "b.ini" gives "C:\\other\\b.ini". Without a match the trimmed input comes back
// as it is, still relative.
TEST_P(NormalizePathRules, GiveTheFullPathOfTheFirstMatch)
{
    const NormalizeCase& c = GetParam();
    CFakeFileSystem fs(c.style);
    fs.m_current = c.current;
    // An empty key stays out of the table, because it would match a search for an empty pattern
    // and hide a search made for blank input.
    if (!c.searchKey.empty())
        fs.AddSearch(c.searchKey, c.storedName);
    EXPECT_EQ(NormalizePath(c.input, c.style, fs), c.expected) << c.input;
}

// A path with a drive but no root depends on the current folder: with "C:\\work" current,
// "C:x.ini" lands in "C:\\work", but "D:x.ini" in the root of D. Slashes come out as "\\" although
// the search gets them as typed. The last case guards against a doubled separator when the current
// folder is a root.
INSTANTIATE_TEST_SUITE_P(
    Windows, NormalizePathRules,
    ::testing::Values(
        NormalizeCase{W, "C:\\work", "dev1.ini", "dev1.ini", "DEV1.INI", "C:\\work\\DEV1.INI"},
        NormalizeCase{W, "C:\\work", " \tdev1.ini \t\r\n", "dev1.ini", "dev1.ini", "C:\\work\\dev1.ini"},
        NormalizeCase{W, "C:\\work", "*.ini", "*.ini", "a.ini", "C:\\work\\a.ini"},
        NormalizeCase{W, "C:\\work", "nothing.ini", "", "", "nothing.ini"},
        NormalizeCase{W, "C:\\work", "  nothing.ini  ", "", "", "nothing.ini"},
        NormalizeCase{W, "C:\\work", "   ", "", "", ""},
        NormalizeCase{W, "C:\\work", "", "", "", ""},
        NormalizeCase{W, "C:\\work", "..\\other\\*.ini", "..\\other\\*.ini", "b.ini", "C:\\other\\b.ini"},
        NormalizeCase{W, "C:\\work", "C:\\data\\.\\x.ini", "C:\\data\\.\\x.ini", "X.INI", "C:\\data\\X.INI"},
        NormalizeCase{W, "C:\\work", "\\root.ini", "\\root.ini", "root.ini", "C:\\root.ini"},
        NormalizeCase{W, "C:\\work", "D:\\y\\z.ini", "D:\\y\\z.ini", "z.ini", "D:\\y\\z.ini"},
        NormalizeCase{W, "C:\\work", "C:/data/x.ini", "C:/data/x.ini", "x.ini", "C:\\data\\x.ini"},
        NormalizeCase{W, "C:\\work", "C:x.ini", "C:x.ini", "x.ini", "C:\\work\\x.ini"},
        NormalizeCase{W, "C:\\work", "D:x.ini", "D:x.ini", "x.ini", "D:\\x.ini"},
        NormalizeCase{W, "C:\\work", "\\\\server\\share\\a.ini", "\\\\server\\share\\a.ini", "a.ini",
                      "\\\\server\\share\\a.ini"},
        NormalizeCase{W, "C:\\work", "sub", "sub", "Sub", "C:\\work\\Sub"},
        NormalizeCase{W, "C:\\work", "C:\\data\\*", "C:\\data\\*", "first", "C:\\data\\first"},
        NormalizeCase{W, "C:\\", "x.ini", "x.ini", "x.ini", "C:\\x.ini"}));

// A "\\" in the input counts as a separator and comes out as "/": "sub\\x.ini" becomes
// "/work/sub/x.ini". The search keys keep the "\\", so the conversion must not happen before the
// file system is asked.
INSTANTIATE_TEST_SUITE_P(
    Posix, NormalizePathRules,
    ::testing::Values(
        NormalizeCase{P, "/work", "dev1.ini", "dev1.ini", "dev1.ini", "/work/dev1.ini"},
        NormalizeCase{P, "/work", "../other/*.ini", "../other/*.ini", "b.ini", "/other/b.ini"},
        NormalizeCase{P, "/work", "sub\\x.ini", "sub\\x.ini", "x.ini", "/work/sub/x.ini"},
        NormalizeCase{P, "/work", "\\abs\\x.ini", "\\abs\\x.ini", "x.ini", "/abs/x.ini"},
        NormalizeCase{P, "/work", "/a/./b/../c.ini", "/a/./b/../c.ini", "c.ini", "/a/c.ini"},
        NormalizeCase{P, "/", "x.ini", "x.ini", "x.ini", "/x.ini"},
        NormalizeCase{P, "/work", " none ", "", "", "none"}));

TEST(NormalizePathSearch, AsksTheFileSystemOnceWithTheTrimmedText)
{
    CFakeFileSystem fs(W);
    fs.m_current = "C:\\work";
    NormalizePath("  a b.ini\t", W, fs);
    // Comparing the whole vector proves that there was exactly one search. The blank inside "a
    // b.ini" has to survive the trimming.
    EXPECT_EQ(fs.m_asked, std::vector<std::string>{"a b.ini"});
    // Without this the first search would still be listed and the check for blank input would
    // fail.
    fs.m_asked.clear();
    NormalizePath(" \t ", W, fs);
    EXPECT_TRUE(fs.m_asked.empty());
}

// ---------------------------------------------------------------- FileExists

struct ExistsCase {
    std::string input;
    std::string searchKey; // empty: nothing matches
    bool bFolder;
    bool exists;
};

class FileExistsRules : public ::testing::TestWithParam<ExistsCase> {};

// The name "entry" has no influence: the outcome rests on whether the search finds something and
// on its bFolder flag.
TEST_P(FileExistsRules, WantAnEntryThatIsNoFolder)
{
    const ExistsCase& c = GetParam();
    // The Windows style of the fake lets "C:\\x\\DEV1.INI" find the key written in small letters.
    CFakeFileSystem fs(W);
    fs.m_current = "C:\\work";
    if (!c.searchKey.empty())
        fs.AddSearch(c.searchKey, "entry", c.bFolder);
    EXPECT_EQ(FileExists(c.input, fs), c.exists) << c.input;
}

// With a wildcard the first match decides: "*.ini" gives false when that entry is a folder and
// true when it is a file. Blank input gives false.
INSTANTIATE_TEST_SUITE_P(Windows, FileExistsRules,
                         ::testing::Values(ExistsCase{"dev1.ini", "dev1.ini", false, true},
                                           ExistsCase{"  C:\\x\\dev1.ini \t", "C:\\x\\dev1.ini", false, true},
                                           ExistsCase{"C:\\x\\DEV1.INI", "c:\\x\\dev1.ini", false, true},
                                           ExistsCase{"C:\\x", "C:\\x", true, false},
                                           ExistsCase{"*.ini", "*.ini", true, false},
                                           ExistsCase{"*.ini", "*.ini", false, true},
                                           ExistsCase{"missing.ini", "", false, false},
                                           ExistsCase{"", "", false, false},
                                           ExistsCase{"  ", "", false, false}));

// ---------------------------------------------------------------- GetDefaultFolder

struct DefaultFolderCase {
    // Becomes part of the test's name through the lambda at the end of the table, so it must be
    // unique there and made of letters and digits, as GoogleTest demands.
    const char* name;
    PathStyle style;
    std::string current;
    std::vector<std::string> folders;
    std::string first;  // the first call of the process
    std::string later;  // every call after it
};

class GetDefaultFolderRules : public ::testing::TestWithParam<DefaultFolderCase> {};

// Needs to be the first caller of GetDefaultFolder in its process, because the first answer
// differs from the later ones: "C:\\x\\dev" at first, "C:\\x\\dev\\.\\" from then on.
TEST_P(GetDefaultFolderRules, SearchDevThenKestraThenDocuments)
{
    const DefaultFolderCase& c = GetParam();
    CFakeFileSystem fs(c.style);
    fs.m_current = c.current;
    fs.m_folders = c.folders;
    fs.m_documents = c.style == W ? "C:\\Users\\u\\Documents" : "/home/u/Documents";
    EXPECT_EQ(GetDefaultFolder(c.style, fs), c.first);
    EXPECT_EQ(g_bDefaultFolderUsed, 1);
    EXPECT_EQ(GetDefaultFolder(c.style, fs), c.later);
    // The repeated call shows that the ending is put on a fresh result: it does not grow to
    // "\\.\\.\\".
    EXPECT_EQ(GetDefaultFolder(c.style, fs), c.later);
}

// The same texts as the m_documents values set in the test body above. Change them together, or
// the cases that fall back to the documents fail.
const std::string kWinDocs = "C:\\Users\\u\\Documents";
const std::string kPosixDocs = "/home/u/Documents";

// Components are tried from the root, and the letter case must be exact even for Windows: "DEV"
// and "kestra" do not count. The file system then judges the candidate by its own rules, so
// "c:\\X\\DEV" in the table confirms "C:\\x\\dev", and the result keeps the current folder's
// spelling. In "C:\\dev0\\dev\\dev" the outer "dev" wins. In "C:\\KESTRA\\dev\\a" the "dev"
// candidate is no folder, so the search moves on to KESTRA.
INSTANTIATE_TEST_SUITE_P(
    Both, GetDefaultFolderRules,
    ::testing::Values(
        DefaultFolderCase{"DevFound", W, "C:\\x\\dev\\src\\a", {"C:\\x\\dev"}, "C:\\x\\dev", "C:\\x\\dev\\.\\"},
        DefaultFolderCase{"DevIsTheCurrentFolder", W, "C:\\dev", {"C:\\dev"}, "C:\\dev", "C:\\dev\\.\\"},
        DefaultFolderCase{"FirstDevOnly", W, "C:\\dev0\\dev\\dev", {"C:\\dev0\\dev\\dev", "C:\\dev0\\dev"},
                          "C:\\dev0\\dev", "C:\\dev0\\dev\\.\\"},
        DefaultFolderCase{"FileSystemIgnoresCase", W, "C:\\x\\dev\\src", {"c:\\X\\DEV"}, "C:\\x\\dev",
                          "C:\\x\\dev\\.\\"},
        // Every component counts, an empty one too: the candidate keeps the
        // doubled separator as the current folder writes it.
        DefaultFolderCase{"DoubledSeparator", W, "C:\\x\\\\dev\\src", {"C:\\x\\\\dev"}, "C:\\x\\\\dev",
                          "C:\\x\\\\dev\\.\\"},
        // A network folder keeps both of its leading separators.
        DefaultFolderCase{"NetworkFolderDev", W, "\\\\srv\\share\\dev\\src", {"\\\\srv\\share\\dev"},
                          "\\\\srv\\share\\dev", "\\\\srv\\share\\dev\\.\\"},
        DefaultFolderCase{"NetworkFolderKestra", W, "\\\\srv\\KESTRA\\bin",
                          {"\\\\srv\\KESTRA\\eclipse\\workspace"}, "\\\\srv\\KESTRA\\eclipse\\workspace",
                          "\\\\srv\\KESTRA\\eclipse\\workspace\\.\\"},
        DefaultFolderCase{"KestraWorkspace", W, "C:\\tools\\KESTRA\\bin", {"C:\\tools\\KESTRA\\eclipse\\workspace"},
                          "C:\\tools\\KESTRA\\eclipse\\workspace", "C:\\tools\\KESTRA\\eclipse\\workspace\\.\\"},
        DefaultFolderCase{"KestraIsTheCurrentFolder", W, "C:\\tools\\KESTRA",
                          {"C:\\tools\\KESTRA\\eclipse\\workspace"}, "C:\\tools\\KESTRA\\eclipse\\workspace",
                          "C:\\tools\\KESTRA\\eclipse\\workspace\\.\\"},
        DefaultFolderCase{"DevNoFolderKestraFolder", W, "C:\\KESTRA\\dev\\a", {"C:\\KESTRA\\eclipse\\workspace"},
                          "C:\\KESTRA\\eclipse\\workspace", "C:\\KESTRA\\eclipse\\workspace\\.\\"},
        DefaultFolderCase{"DevNoFolder", W, "C:\\x\\dev\\src", {"C:\\x"}, kWinDocs, kWinDocs + "\\.\\"},
        DefaultFolderCase{"DevWrittenInCapitals", W, "C:\\x\\DEV\\src", {"C:\\x\\DEV"}, kWinDocs,
                          kWinDocs + "\\.\\"},
        DefaultFolderCase{"OnlyTheWholeComponent", W, "C:\\x\\devices\\a", {"C:\\x\\devices", "C:\\x\\dev"},
                          kWinDocs, kWinDocs + "\\.\\"},
        DefaultFolderCase{"KestraWithoutWorkspace", W, "C:\\tools\\KESTRA\\bin", {"C:\\tools\\KESTRA"}, kWinDocs,
                          kWinDocs + "\\.\\"},
        DefaultFolderCase{"Kestra", W, "C:\\tools\\kestra\\bin", {"C:\\tools\\kestra\\eclipse\\workspace"},
                          kWinDocs, kWinDocs + "\\.\\"},
        DefaultFolderCase{"Documents", W, "C:\\tools\\bin", {}, kWinDocs, kWinDocs + "\\.\\"},
        DefaultFolderCase{"DriveRoot", W, "C:\\", {"C:\\"}, kWinDocs, kWinDocs + "\\.\\"},
        DefaultFolderCase{"PosixDev", P, "/home/u/dev/src", {"/home/u/dev"}, "/home/u/dev", "/home/u/dev/./"},
        DefaultFolderCase{"PosixKestra", P, "/opt/KESTRA/bin", {"/opt/KESTRA/eclipse/workspace"},
                          "/opt/KESTRA/eclipse/workspace", "/opt/KESTRA/eclipse/workspace/./"},
        DefaultFolderCase{"PosixFileSystemKeepsCase", P, "/home/u/dev/src", {"/home/u/Dev"}, kPosixDocs,
                          kPosixDocs + "/./"},
        DefaultFolderCase{"PosixDocuments", P, "/home/u", {}, kPosixDocs, kPosixDocs + "/./"}),
    [](const ::testing::TestParamInfo<DefaultFolderCase>& info) { return std::string(info.param.name); });

// The second call asks another file system and still gets the later form, so the state belongs to
// the process and not to the object passed in.
TEST(GetDefaultFolderFlag, IsSharedByEveryCaller)
{
    CFakeFileSystem one(W);
    one.m_current = "C:\\a";
    one.m_documents = "C:\\Docs";
    CFakeFileSystem other(W);
    other.m_current = "C:\\b";
    other.m_documents = "D:\\Mine";
    EXPECT_EQ(GetDefaultFolder(W, one), "C:\\Docs");
    EXPECT_EQ(GetDefaultFolder(W, other), "D:\\Mine\\.\\");
}

// ---------------------------------------------------------------- ReplaceFolder, ReplaceBaseName

struct ReplaceCase {
    PathStyle style;
    std::string path;
    std::string replacement;
    std::string expected;
};

class ReplaceFolderRules : public ::testing::TestWithParam<ReplaceCase> {};

// The result is the replacement, one separator and the name part, joined without a look at how the
// replacement ends.
TEST_P(ReplaceFolderRules, PutTheNamePartIntoTheFolder)
{
    const ReplaceCase& c = GetParam();
    EXPECT_EQ(ReplaceFolder(c.path, c.replacement, c.style), c.expected) << c.path << " into " << c.replacement;
}

// The joining shows at the edges: "D:\\out\\" gives a doubled separator, an empty replacement
// gives "\\rom.hex", and a path that ends in "\\" has an empty name part, which leaves
// "D:\\out\\".
INSTANTIATE_TEST_SUITE_P(
    Windows, ReplaceFolderRules,
    ::testing::Values(ReplaceCase{W, "C:\\in\\rom.hex", "D:\\out", "D:\\out\\rom.hex"},
                      ReplaceCase{W, "rom.hex", "D:\\out", "D:\\out\\rom.hex"},
                      ReplaceCase{W, "C:\\in\\rom.hex", "D:\\out\\", "D:\\out\\\\rom.hex"},
                      ReplaceCase{W, "C:\\in\\sub\\rom", "out", "out\\rom"},
                      ReplaceCase{W, "C:\\in\\", "D:\\out", "D:\\out\\"},
                      ReplaceCase{W, "C:\\in\\rom.hex", "", "\\rom.hex"},
                      // Only "\" ends a Windows folder part here.
                      ReplaceCase{W, "C:/in/rom.hex", "D:\\out", "D:\\out\\C:/in/rom.hex"}));

// The name part begins after the last separator of either kind: "in/sub\\rom.hex" yields
// "rom.hex". The replacement is copied as written, so "D:\\out" keeps its "\\" and is followed by
// "/".
INSTANTIATE_TEST_SUITE_P(
    Posix, ReplaceFolderRules,
    ::testing::Values(ReplaceCase{P, "/in/rom.hex", "/out", "/out/rom.hex"},
                      ReplaceCase{P, "C:\\in\\rom.hex", "/out", "/out/rom.hex"},
                      ReplaceCase{P, "rom.hex", "/out/", "/out//rom.hex"},
                      ReplaceCase{P, "in/sub\\rom.hex", "out", "out/rom.hex"},
                      ReplaceCase{P, "in\\sub/rom.hex", "D:\\out", "D:\\out/rom.hex"}));

class ReplaceBaseNameRules : public ::testing::TestWithParam<ReplaceCase> {};

// The folder is cut off before the extension is looked for, so a "." in a folder name does not
// count: "C:\\in.d\\rom" has no extension.
TEST_P(ReplaceBaseNameRules, KeepFolderAndLastExtension)
{
    const ReplaceCase& c = GetParam();
    EXPECT_EQ(ReplaceBaseName(c.path, c.replacement, c.style), c.expected) << c.path << " as " << c.replacement;
}

// The base name runs up to the last ".": "rom.v1.hex" becomes "NEW.hex" and loses "v1" too. The
// "." is written even when the old name had none, which turns "rom" into "NEW.". In
// "C:/in/rom.hex" the Windows style sees no folder at all, so the whole front part is replaced.
INSTANTIATE_TEST_SUITE_P(
    Windows, ReplaceBaseNameRules,
    ::testing::Values(ReplaceCase{W, "C:\\in\\rom.hex", "NEW", "C:\\in\\NEW.hex"},
                      ReplaceCase{W, "C:\\in\\rom", "NEW", "C:\\in\\NEW."},
                      ReplaceCase{W, "rom.hex", "NEW", "NEW.hex"},
                      ReplaceCase{W, "C:\\in\\rom.v1.hex", "NEW", "C:\\in\\NEW.hex"},
                      ReplaceCase{W, "C:\\in.d\\rom", "NEW", "C:\\in.d\\NEW."},
                      ReplaceCase{W, "C:\\in\\.hex", "NEW", "C:\\in\\NEW.hex"},
                      ReplaceCase{W, "C:\\in\\rom.", "NEW", "C:\\in\\NEW."},
                      ReplaceCase{W, "C:\\in\\", "NEW", "C:\\in\\NEW."},
                      ReplaceCase{W, "C:\\in\\rom.hex", "", "C:\\in\\.hex"},
                      ReplaceCase{W, "C:/in/rom.hex", "NEW", "NEW.hex"}));

// A "." that ends the old name is kept: "/in/rom." gives "/in/NEW.". The folder keeps the
// separators it was written with, as in "a/b\\X.d".
INSTANTIATE_TEST_SUITE_P(
    Posix, ReplaceBaseNameRules,
    ::testing::Values(ReplaceCase{P, "/in/rom.hex", "NEW", "/in/NEW.hex"},
                      // "NEW." would be another file than "NEW" here: a name
                      // without a "." gets none.
                      ReplaceCase{P, "/in.d/rom", "NEW", "/in.d/NEW"},
                      ReplaceCase{P, "C:\\in\\rom", "NEW", "C:\\in\\NEW"},
                      ReplaceCase{P, "rom", "NEW", "NEW"},
                      ReplaceCase{P, "/in/", "NEW", "/in/NEW"},
                      ReplaceCase{P, "/in/rom.", "NEW", "/in/NEW."},
                      ReplaceCase{P, "/in/.hex", "NEW", "/in/NEW.hex"},
                      ReplaceCase{P, "C:\\in\\rom.hex", "NEW", "C:\\in\\NEW.hex"},
                      ReplaceCase{P, "a/b\\c.d", "X", "a/b\\X.d"},
                      ReplaceCase{P, "C:/in/rom.hex", "NEW", "C:/in/NEW.hex"}));

// ---------------------------------------------------------------- CheckNameAgainstModel

struct ModelNameCase {
    PathStyle style;
    std::string entered;
    std::string modelPath;
    NameKind kind;
    NameCheck result;
};

class CheckNameAgainstModelRules : public ::testing::TestWithParam<ModelNameCase> {};

// Base names are not compared with each other: "other.h" matches the model "rom.hex". The base of
// the entered name matters only for its illegal characters, and those are reported ahead of an
// extension that does not fit.
TEST_P(CheckNameAgainstModelRules, CompareTheExtensions)
{
    const ModelNameCase& c = GetParam();
    EXPECT_EQ(CheckNameAgainstModel(c.entered, c.modelPath, c.kind, c.style), c.result)
        << StyleName(c.style) << ": " << c.entered << " against " << c.modelPath;
}

constexpr NameKind D = NAME_KIND_DATA_FILE;
constexpr NameKind K = NAME_KIND_PACKED_FILE;

// Extensions begin at the first "." here, and the entered one must be a beginning of the model's,
// in either letter case. "HE" fits "hex" and an empty one fits too, but "HEXX" is too long.
// "ROM.V1" fits "rom.v1.hex", since "V1" begins "v1.hex"; the other way round, "v1.hex" does not
// begin "hex".
INSTANTIATE_TEST_SUITE_P(
    DataFiles, CheckNameAgainstModelRules,
    ::testing::Values(ModelNameCase{W, "ROM.HEX", "C:\\x\\rom.hex", D, NAME_MATCH},
                      ModelNameCase{W, "ROM.S", "C:\\x\\rom.hex", D, NAME_ERROR},
                      ModelNameCase{W, "R:OM.HEX", "C:\\x\\rom.hex", D, NAME_ILLEGAL_CHAR},
                      ModelNameCase{W, "ROM.HE", "C:\\x\\rom.hex", D, NAME_MATCH},
                      ModelNameCase{W, "other.h", "C:\\x\\rom.hex", D, NAME_MATCH},
                      ModelNameCase{W, "ROM", "C:\\x\\rom.hex", D, NAME_MATCH},
                      ModelNameCase{W, "ROM.", "C:\\x\\rom.hex", D, NAME_MATCH},
                      ModelNameCase{W, "ROM.HEXX", "C:\\x\\rom.hex", D, NAME_ERROR},
                      ModelNameCase{W, "ROM.HEX", "C:\\x\\rom", D, NAME_ERROR},
                      ModelNameCase{W, "rom.v1.hex", "C:\\x\\rom.hex", D, NAME_ERROR},
                      ModelNameCase{W, "ROM.V1", "C:\\x\\rom.v1.hex", D, NAME_MATCH},
                      ModelNameCase{W, "ROM.HEX", "rom.hex", D, NAME_MATCH},
                      ModelNameCase{W, "R*M.HEX", "C:\\x\\rom.hex", D, NAME_ILLEGAL_CHAR},
                      ModelNameCase{W, "ROM?.HEX", "C:\\x\\rom.hex", D, NAME_ILLEGAL_CHAR},
                      ModelNameCase{W, "R,OM.HEX", "C:\\x\\rom.hex", D, NAME_ILLEGAL_CHAR},
                      ModelNameCase{W, "\"ROM\".HEX", "C:\\x\\rom.hex", D, NAME_ILLEGAL_CHAR},
                      ModelNameCase{W, "a.b|c.hex", "C:\\x\\rom.hex", D, NAME_ILLEGAL_CHAR},
                      // Only the base before the last "." is checked for characters.
                      ModelNameCase{W, "ROM.H:X", "C:\\x\\rom.hex", D, NAME_ERROR},
                      ModelNameCase{W, "R\xD6M.HEX", "C:\\x\\r\xF6m.hex", D, NAME_MATCH}));

// For packed files the first two characters of the extensions must agree: "PA1" fits "pa0" through
// "PA", and "P" is too short. A model extension shorter than two characters has to be met exactly,
// so "P" fits "p" but "PA" does not, and a model without an extension wants a name without one.
INSTANTIATE_TEST_SUITE_P(
    PackedFiles, CheckNameAgainstModelRules,
    ::testing::Values(ModelNameCase{W, "OUT.PA1", "C:\\x\\dev.pa0", K, NAME_MATCH},
                      ModelNameCase{W, "OUT.TXT", "C:\\x\\dev.pa0", K, NAME_ERROR},
                      ModelNameCase{W, "OUT.P", "C:\\x\\dev.pa0", K, NAME_ERROR},
                      ModelNameCase{W, "out.pA", "C:\\x\\dev.pa0", K, NAME_MATCH},
                      ModelNameCase{W, "OUT.PA.X", "C:\\x\\dev.pa0", K, NAME_MATCH},
                      ModelNameCase{W, "OUT", "C:\\x\\dev.pa0", K, NAME_ERROR},
                      ModelNameCase{W, "OUT.P", "C:\\x\\dev.p", K, NAME_MATCH},
                      ModelNameCase{W, "OUT.PA", "C:\\x\\dev.p", K, NAME_ERROR},
                      ModelNameCase{W, "OUT", "C:\\x.y\\dev", K, NAME_MATCH},
                      ModelNameCase{W, "OUT.PA", "C:\\x.y\\dev", K, NAME_ERROR},
                      ModelNameCase{W, "O;UT.PA0", "C:\\x\\dev.pa0", K, NAME_ILLEGAL_CHAR}));

// For "/x.d/rom" the Windows style takes the whole text as the name, with the extension "d/rom",
// which "D" begins. The POSIX style takes "rom", which has no extension, and so rejects "ROM.D".
INSTANTIATE_TEST_SUITE_P(
    Styles, CheckNameAgainstModelRules,
    ::testing::Values(ModelNameCase{P, "ROM.HEX", "/x/rom.hex", D, NAME_MATCH},
                      ModelNameCase{P, "ROM.HEX", "C:\\x\\rom.hex", D, NAME_MATCH},
                      ModelNameCase{P, "OUT.PA1", "/x/dev.pa0", K, NAME_MATCH},
                      ModelNameCase{P, "OUT.P", "/x/dev.pa0", K, NAME_ERROR},
                      ModelNameCase{P, "R:OM.HEX", "/x/rom.hex", D, NAME_ILLEGAL_CHAR},
                      // The model name is the text after the last separator
                      // of the style: Windows looks for "\" only.
                      ModelNameCase{W, "ROM.D", "/x.d/rom", D, NAME_MATCH},
                      ModelNameCase{P, "ROM.D", "/x.d/rom", D, NAME_ERROR},
                      ModelNameCase{P, "ROM.D", "x.d\\rom", D, NAME_ERROR}));

// ---------------------------------------------------------------- name part and separators

struct NamePartCase {
    PathStyle style;
    std::string path;
    std::string namePart;
    bool hasSeparator;
};

class NamePartRules : public ::testing::TestWithParam<NamePartCase> {};

// Both functions are checked on the same path because they must agree on what a separator is:
// where HasFolderSeparator says false, the name part is the entire path.
TEST_P(NamePartRules, FollowTheSeparatorsOfTheStyle)
{
    const NamePartCase& c = GetParam();
    EXPECT_EQ(GetNamePart(c.path, c.style), c.namePart) << c.path;
    EXPECT_EQ(HasFolderSeparator(c.path, c.style), c.hasSeparator) << c.path;
}

// A path that ends in a separator has an empty name part. Slashes do not divide a Windows path,
// while both "/" and "\\" divide a POSIX one.
INSTANTIATE_TEST_SUITE_P(Both, NamePartRules,
                         ::testing::Values(NamePartCase{W, "C:\\x\\rom.hex", "rom.hex", true},
                                           NamePartCase{W, "C:/x/rom.hex", "C:/x/rom.hex", false},
                                           NamePartCase{W, "rom.hex", "rom.hex", false},
                                           NamePartCase{W, "C:\\x\\", "", true},
                                           NamePartCase{P, "/x/rom.hex", "rom.hex", true},
                                           NamePartCase{P, "C:\\x\\rom.hex", "rom.hex", true},
                                           NamePartCase{P, "a\\b/c", "c", true},
                                           NamePartCase{P, "rom", "rom", false}));

// ---------------------------------------------------------------- the host, on real folders

class HostFileNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Results for relative input start with the current folder as the system reports it, which
        // can differ from m_folder.Path() when a link leads there. Expectations for relative input
        // therefore use m_real, and those for absolute input m_folder.Path().
        m_real = RealFolder(m_folder.Path());
        // The file b.ini is created before a.ini, so "*.ini" giving a.ini cannot come from the
        // order of creation.
        for (const char* name : {"dev1.ini", "b.ini", "a.ini", "notes.txt"})
            WriteFileBytes(m_folder.File(name), "x");
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test runs on half a
        // folder tree.
        ASSERT_EQ(::mkdir(m_folder.File("sub").c_str(), 0777), 0);
        WriteFileBytes(m_folder.File("sub/x.ini"), "x");
    }

    // Creates the folders of a relative path one by one, outermost first, because mkdir makes a
    // single level. Its result is ignored, since a level may exist already, as KESTRA does on the
    // second call of the workspace test; the stat at the end judges the outcome.
    void MakeFolders(const std::string& relative)
    {
        std::string path = m_folder.Path();
        std::size_t begin = 0;
        while (begin < relative.size()) {
            std::size_t end = relative.find('/', begin);
            if (end == std::string::npos)
                end = relative.size();
            path += "/" + relative.substr(begin, end - begin);
            ::mkdir(path.c_str(), 0777);
            // Steps over the "/". After the last component this goes past the end and stops the
            // loop: for "KESTRA/bin", 10 characters long, begin runs 0, 7, 11.
            begin = end + 1;
        }
        struct stat st {};
        // Ends this helper alone; the calling test continues with its next line.
        ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
    }

    TempFolder m_folder;
    std::string m_real;
};

TEST_F(HostFileNames, NormalizePathOnRealFolders)
{
    ScopedCurrentFolder here(m_folder.Path());
    // If the change of folder failed, the relative names below would be looked up wherever the
    // test was started.
    ASSERT_TRUE(here.Changed());
    struct Case {
        std::string input;
        std::string expected;
    };
    // In "SUB\\x.ini" the folder does not exist in that spelling, so nothing is found and the text
    // returns unchanged, with its "\\". These cases need a file system that tells letter case
    // apart.
    const std::vector<Case> cases{
        {"dev1.ini", m_real + "/dev1.ini"},
        {"  dev1.ini\t", m_real + "/dev1.ini"},
        {"*.ini", m_real + "/a.ini"},
        {"sub\\x.ini", m_real + "/sub/x.ini"},
        {"sub/../b.ini", m_real + "/b.ini"},
        {"./sub/*", m_real + "/sub/x.ini"},
        {m_folder.Path() + "/sub/*.ini", m_folder.Path() + "/sub/x.ini"},
        {m_folder.Path() + "\\notes.txt", m_folder.Path() + "/notes.txt"},
        // A name that does not exist as written means its one namesake;
        // wildcards match either case. The folder is taken as written.
        {"DEV1.INI", m_real + "/dev1.ini"},
        {"sub\\X.Ini", m_real + "/sub/x.ini"},
        {"SUB\\x.ini", "SUB\\x.ini"},
        {"D*.INI", m_real + "/dev1.ini"},
        {"NOTES.*", m_real + "/notes.txt"},
        {" nothing.ini ", "nothing.ini"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormalizePath(c.input), c.expected) << c.input;
}

// The entry found is judged after wildcards and letter case are resolved: "s*" and "SUB" both lead
// to the folder sub and give false, whereas "Dev?.Ini" leads to dev1.ini and gives true.
TEST_F(HostFileNames, FileExistsOnRealFolders)
{
    ScopedCurrentFolder here(m_folder.Path());
    ASSERT_TRUE(here.Changed());
    EXPECT_TRUE(FileExists("dev1.ini"));
    EXPECT_TRUE(FileExists(" dev1.ini "));
    EXPECT_TRUE(FileExists("*.ini"));
    EXPECT_TRUE(FileExists("sub\\x.ini"));
    EXPECT_TRUE(FileExists(m_folder.File("notes.txt")));
    EXPECT_FALSE(FileExists("sub"));
    EXPECT_FALSE(FileExists(m_folder.Path()));
    EXPECT_FALSE(FileExists("s*"));
    EXPECT_TRUE(FileExists("DEV1.INI"));
    EXPECT_TRUE(FileExists("Dev?.Ini"));
    EXPECT_FALSE(FileExists("SUB"));
    EXPECT_FALSE(FileExists("missing.ini"));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists("  "));
}

TEST_F(HostFileNames, IniArgumentWithTwoNamesakes)
{
    // The two names have to be separate files; on a file system that ignores letter case the
    // second write would hit the first file.
    WriteFileBytes(m_folder.File("Pair.ini"), "x");
    WriteFileBytes(m_folder.File("PAIR.INI"), "x");
    ScopedCurrentFolder here(m_folder.Path());
    ASSERT_TRUE(here.Changed());
    struct Case {
        std::string input;
        std::string expected;
        bool exists;
    };
    // PAIR.INI comes before Pair.ini because "A" has a lower character code than "a", and so it is
    // what a wildcard finds first.
    const std::vector<Case> cases{
        // Neither namesake is meant: the name is taken as written.
        {"pair.ini", "pair.ini", false},
        // An exact match wins over its case variants.
        {"PAIR.INI", m_real + "/PAIR.INI", true},
        {"Pair.ini", m_real + "/Pair.ini", true},
        // Wildcards take the first match by name, in either case.
        {"pair.*", m_real + "/PAIR.INI", true},
        {"p*.ini", m_real + "/PAIR.INI", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NormalizePath(c.input), c.expected) << c.input;
        EXPECT_EQ(FileExists(c.input), c.exists) << c.input;
    }
}

// The full path is checked, so the first expectation also needs a temporary folder whose own path
// is free of offending characters. A "-" in a folder name does no harm.
TEST_F(HostFileNames, CheckFileNameOfTheHost)
{
    EXPECT_EQ(CheckFileName(m_folder.File("rom.hex")), FILE_NAME_VALID);
    EXPECT_EQ(CheckFileName(m_folder.File("-rom.hex")), FILE_NAME_ILLEGAL_CHAR);
    EXPECT_EQ(CheckFileName(m_folder.File("rom;1.hex")), FILE_NAME_ILLEGAL_CHAR);
}

// The outermost "dev" folder wins, so this needs a temporary folder that does not itself lie below
// a folder named dev; one under /dev/shm, for example, would give "/dev".
TEST_F(HostFileNames, DefaultFolderFindsDev)
{
    MakeFolders("x/dev/src/a");
    ScopedCurrentFolder here(m_folder.File("x/dev/src/a"));
    ASSERT_TRUE(here.Changed());
    EXPECT_EQ(GetDefaultFolder(), m_real + "/x/dev");
    EXPECT_EQ(GetDefaultFolder(), m_real + "/x/dev/./");
}

// The workspace is not on the way to the current folder: it is reached by going up from bin to
// KESTRA and down again into eclipse/workspace.
TEST_F(HostFileNames, DefaultFolderFindsTheKestraWorkspace)
{
    MakeFolders("KESTRA/bin");
    MakeFolders("KESTRA/eclipse/workspace");
    ScopedCurrentFolder here(m_folder.File("KESTRA/bin"));
    ASSERT_TRUE(here.Changed());
    EXPECT_EQ(GetDefaultFolder(), m_real + "/KESTRA/eclipse/workspace");
}

TEST_F(HostFileNames, DefaultFolderFallsBackToTheDocuments)
{
    MakeFolders("plain/dir");
    MakeFolders("home/Documents");
    // HOME points into the temporary folder and the two XDG variables are removed, so the settings
    // of the user who runs the test cannot lead to another documents folder.
    ScopedEnvironment home("HOME", m_real + "/home");
    ScopedEnvironment config("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnvironment docs("XDG_DOCUMENTS_DIR", std::nullopt);
    ScopedCurrentFolder here(m_folder.File("plain/dir"));
    ASSERT_TRUE(here.Changed());
    EXPECT_EQ(GetDefaultFolder(), m_real + "/home/Documents");
    EXPECT_EQ(GetDefaultFolder(), m_real + "/home/Documents/./");
}

// These calls leave out the style argument and must act as with PathStyle::Posix: "/" is written,
// and "\\" in the input still separates.
TEST(HostFileNameRules, WriteSlashes)
{
    EXPECT_EQ(ReplaceFolder("C:\\in\\rom.hex", "/out"), "/out/rom.hex");
    EXPECT_EQ(ReplaceBaseName("/in/rom.hex", "NEW"), "/in/NEW.hex");
    EXPECT_EQ(CheckNameAgainstModel("ROM.HEX", "/x/rom.hex", NAME_KIND_DATA_FILE), NAME_MATCH);
    EXPECT_EQ(GetNamePart("a\\b/c.d"), "c.d");
    EXPECT_TRUE(HasFolderSeparator("a/b"));
    EXPECT_FALSE(HasFolderSeparator("ab"));
}

} // namespace
