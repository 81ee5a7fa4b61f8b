// The path rules of the platform layer that are pure text: splitting,
// full paths, wildcard matching, the letter-case fallback and the host form
// of a path.

#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::PathStyle;

namespace {

// The four parts joined in order give back the path exactly, in every row of both tables. A new
// row should keep to that: separators stay as written, the dot belongs to the extension and the
// colon to the drive.
struct SplitCase {
    PathStyle style;
    std::string path;
    std::string drive, dir, fname, ext;
};

class SplitPathRules : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitPathRules, GiveDriveFolderNameAndExtension)
{
    const SplitCase& c = GetParam();
    const platform::PathParts parts = platform::SplitPath(c.path, c.style);
    EXPECT_EQ(parts.drive, c.drive) << c.path;
    EXPECT_EQ(parts.dir, c.dir) << c.path;
    EXPECT_EQ(parts.fname, c.fname) << c.path;
    EXPECT_EQ(parts.ext, c.ext) << c.path;
}

// Short names for the two styles, to keep the rows of the tables below on one line.
constexpr PathStyle W = PathStyle::Windows;
constexpr PathStyle P = PathStyle::Posix;

// The extension starts at the last dot after the last separator: "c.d.e" gives "c.d" and ".e",
// while the dot in "C:\dir.x\name" belongs to the folder and leaves the extension empty. Both
// separators count, even mixed in one path. A drive needs no separator after it, so "C:rom.hex"
// has a drive and no folder, and a network path has its server and share in the folder part.
INSTANTIATE_TEST_SUITE_P(
    Windows, SplitPathRules,
    ::testing::Values(
        SplitCase{W, "C:\\data\\rom.hex", "C:", "\\data\\", "rom", ".hex"},
        SplitCase{W, "C:/data/rom.hex", "C:", "/data/", "rom", ".hex"},
        SplitCase{W, "C:\\a/b\\c.d.e", "C:", "\\a/b\\", "c.d", ".e"},
        SplitCase{W, "rom", "", "", "rom", ""},
        SplitCase{W, "a.b.c", "", "", "a.b", ".c"},
        SplitCase{W, "C:\\dir.x\\name", "C:", "\\dir.x\\", "name", ""},
        SplitCase{W, ".hex", "", "", "", ".hex"},
        SplitCase{W, "name.", "", "", "name", "."},
        SplitCase{W, "C:", "C:", "", "", ""},
        SplitCase{W, "C:rom.hex", "C:", "", "rom", ".hex"},
        SplitCase{W, "dir\\", "", "dir\\", "", ""},
        SplitCase{W, "\\\\srv\\share\\f.txt", "", "\\\\srv\\share\\", "f", ".txt"},
        SplitCase{W, "", "", "", "", ""}));

// There is no drive in this style, so "C:" stays in the folder part, or in the name when no
// separator follows, as in "C:rom". A backslash still separates folders.
INSTANTIATE_TEST_SUITE_P(
    Posix, SplitPathRules,
    ::testing::Values(
        SplitCase{P, "/data/rom.hex", "", "/data/", "rom", ".hex"},
        SplitCase{P, "C:\\data\\rom.hex", "", "C:\\data\\", "rom", ".hex"},
        SplitCase{P, "dir\\sub/x.y", "", "dir\\sub/", "x", ".y"},
        SplitCase{P, "C:rom.hex", "", "", "C:rom", ".hex"},
        SplitCase{P, "/", "", "/", "", ""},
        SplitCase{P, "rom", "", "", "rom", ""}));

// The current folder is part of the case and is handed to FullPath, so the results don't depend on
// where the tests are run.
struct FullPathCase {
    PathStyle style;
    std::string current;
    std::string path;
    std::string full;
};

class FullPathRules : public ::testing::TestWithParam<FullPathCase> {};

TEST_P(FullPathRules, MakeThePathAbsolute)
{
    const FullPathCase& c = GetParam();
    EXPECT_EQ(platform::FullPath(c.path, c.current, c.style), c.full) << c.path << " in " << c.current;
}

// Steps up stop at the root: from C:\work\sub, three ".." and "x" give C:\x. For a network path
// the root is the share, so ..\..\x from \\srv\share\dir gives \\srv\share\x. A path with a drive
// but no separator continues from the current folder if the drive is the same, in either letter
// case and written as the current folder has it; with another drive it starts at that drive's
// root, so D:x gives D:\x. Slashes become backslashes, doubled ones collapse, and a closing one is
// dropped except at a root.
INSTANTIATE_TEST_SUITE_P(
    Windows, FullPathRules,
    ::testing::Values(
        FullPathCase{W, "C:\\work\\sub", "C:\\a\\b", "C:\\a\\b"},
        FullPathCase{W, "C:\\work\\sub", "C:\\a\\.\\b\\..\\c", "C:\\a\\c"},
        FullPathCase{W, "C:\\work\\sub", "C:/a/b/", "C:\\a\\b"},
        FullPathCase{W, "C:\\work\\sub", "C:\\..", "C:\\"},
        FullPathCase{W, "C:\\work\\sub", "C:\\", "C:\\"},
        FullPathCase{W, "C:\\work\\sub", "", "C:\\work\\sub"},
        FullPathCase{W, "C:\\work\\sub", "x", "C:\\work\\sub\\x"},
        FullPathCase{W, "C:\\work\\sub", ".\\", "C:\\work\\sub"},
        FullPathCase{W, "C:\\work\\sub", "..\\x", "C:\\work\\x"},
        FullPathCase{W, "C:\\work\\sub", "..\\..\\..\\x", "C:\\x"},
        FullPathCase{W, "C:\\work\\sub", "a\\\\b", "C:\\work\\sub\\a\\b"},
        FullPathCase{W, "C:\\work\\sub", "\\x", "C:\\x"},
        FullPathCase{W, "C:\\work\\sub", "C:x", "C:\\work\\sub\\x"},
        FullPathCase{W, "C:\\work\\sub", "c:x", "C:\\work\\sub\\x"},
        FullPathCase{W, "C:\\work\\sub", "D:x", "D:\\x"},
        FullPathCase{W, "C:\\work\\sub", "D:", "D:\\"},
        FullPathCase{W, "C:\\work\\sub", "\\\\srv\\share\\a\\..\\b", "\\\\srv\\share\\b"},
        FullPathCase{W, "C:\\work\\sub", "//srv/share/a", "\\\\srv\\share\\a"},
        FullPathCase{W, "\\\\srv\\share\\dir", "\\x", "\\\\srv\\share\\x"},
        FullPathCase{W, "\\\\srv\\share\\dir", "x", "\\\\srv\\share\\dir\\x"},
        FullPathCase{W, "\\\\srv\\share\\dir", "..\\..\\x", "\\\\srv\\share\\x"}));

// Backslashes separate here too and come out as slashes. "C:" is an ordinary name, so "C:\x" is
// relative and lands below the current folder. With "/" as the current folder the result must not
// start with two slashes.
INSTANTIATE_TEST_SUITE_P(
    Posix, FullPathRules,
    ::testing::Values(
        FullPathCase{P, "/home/u", "/a/b", "/a/b"},
        FullPathCase{P, "/home/u", "/a/./b/../c", "/a/c"},
        FullPathCase{P, "/home/u", "/..", "/"},
        FullPathCase{P, "/home/u", "", "/home/u"},
        FullPathCase{P, "/home/u", "x", "/home/u/x"},
        FullPathCase{P, "/home/u", "../../../x", "/x"},
        FullPathCase{P, "/home/u", "\\a\\b", "/a/b"},
        FullPathCase{P, "/home/u", "a\\b/c", "/home/u/a/b/c"},
        FullPathCase{P, "/home/u", "C:\\x", "/home/u/C:/x"},
        FullPathCase{P, "/home/u", "//a//b/", "/a/b"},
        FullPathCase{P, "/", "x", "/x"}));

struct WildcardCase {
    std::string pattern;
    std::string name;
    bool matches;
};

class WildcardRules : public ::testing::TestWithParam<WildcardCase> {};

// The pattern has to cover the whole name, not just a part of it: "*.ini" refuses "dev1.inix".
TEST_P(WildcardRules, MatchAsTheWindowsDirectorySearchDoes)
{
    const WildcardCase& c = GetParam();
    EXPECT_EQ(platform::MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
}

// A "*" takes any run of characters, even none, and a "?" takes exactly one, so "?.ini" refuses
// ".ini". In "*a*a" against "aaa" a star has to take one of the letters for the last "a" to meet
// the end of the name. Brackets and backslashes stand for themselves. "[" and "{" differ only in
// the bit that separates upper from lower case letters, as do \xC4 and \xE4, so folding by that
// bit alone would fail these rows. The literal "a\xE9" "c" is split because "c" would otherwise be
// read as a hex digit of the escape.
INSTANTIATE_TEST_SUITE_P(
    Platform, WildcardRules,
    ::testing::Values(
        WildcardCase{"*", "", true},
        WildcardCase{"*", "abc", true},
        WildcardCase{"*.ini", "dev1.ini", true},
        WildcardCase{"*.ini", ".ini", true},
        WildcardCase{"*.ini", "dev1.inix", false},
        // ASCII letters match in either case; other bytes only themselves.
        WildcardCase{"*.INI", "dev1.ini", true},
        WildcardCase{"DEV?.ini", "dev1.INI", true},
        WildcardCase{"r\xC4m", "r\xE4m", false},
        WildcardCase{"a*[", "Ab{", false},
        WildcardCase{"?.ini", "a.ini", true},
        WildcardCase{"?.ini", "ab.ini", false},
        WildcardCase{"?.ini", ".ini", false},
        WildcardCase{"a*b*c", "aXbYc", true},
        WildcardCase{"a*b*c", "aXbY", false},
        WildcardCase{"*a*a", "aaa", true},
        WildcardCase{"**a", "a", true},
        WildcardCase{"a*", "a", true},
        WildcardCase{"r[1]*", "r[1].hex", true},
        WildcardCase{"r[1]*", "r1.hex", false},
        WildcardCase{"a\\*", "a\\bc", true},
        WildcardCase{"a?c", "a\xE9" "c", true},
        WildcardCase{"", "", true},
        WildcardCase{"", "a", false},
        // A pattern ending in ".*" also matches a name without a "." that the
        // rest of the pattern matches.
        WildcardCase{"*.*", "rom", true},
        WildcardCase{"*.*", "rom.hex", true},
        WildcardCase{"*.*", "", true},
        WildcardCase{"rom.*", "rom", true},
        WildcardCase{"rom.*", "ROM", true},
        WildcardCase{"rom.*", "rom.", true},
        WildcardCase{"r?m.*", "rim", true},
        WildcardCase{"rom.*", "roma", false},
        WildcardCase{"rom.*", "ro", false},
        WildcardCase{"rom.*", "rom1.hex", false},
        WildcardCase{"a.*", "b", false},
        WildcardCase{"*.h*", "rom", false},
        WildcardCase{"*.?", "rom", false},
        WildcardCase{".*", "rom", false},
        WildcardCase{".*", "", true}));

struct EntryCase {
    PathStyle style;
    std::string name;                 // the name as written
    std::vector<std::string> entries; // the names the folder holds
    std::string entry;                // the name the file system is asked for
};

class LetterCaseFallback : public ::testing::TestWithParam<EntryCase> {};

// EntryForName gets the folder's names as a list, so these cases need no real folder.
TEST_P(LetterCaseFallback, NamesTheOneEntryOfThatNameIgnoringCase)
{
    const EntryCase& c = GetParam();
    EXPECT_EQ(platform::EntryForName(c.name, c.entries, c.style), c.entry) << c.name;
}

// One match, two matches and an empty folder all give the name as written, so the entries play no
// part in this style.
INSTANTIATE_TEST_SUITE_P(
    Windows, LetterCaseFallback,
    // The file system itself ignores letter case: the name is passed on.
    ::testing::Values(EntryCase{W, "ROM.HEX", {"rom.hex"}, "ROM.HEX"},
                      EntryCase{W, "ROM.HEX", {"rom.hex", "Rom.Hex"}, "ROM.HEX"},
                      EntryCase{W, "rom.hex", {}, "rom.hex"}));

// A candidate must agree over its whole length: "rom.hexx", "om.hex" and "rom.hex.bak" don't count
// for "ROM.HEX". When nothing fits, the name comes back unchanged, so the caller always has a name
// to ask for. In the \xC4 rows the letters around that byte may change case, but the byte itself
// has to be equal.
INSTANTIATE_TEST_SUITE_P(
    Posix, LetterCaseFallback,
    ::testing::Values(EntryCase{P, "ROM.HEX", {"rom.hex"}, "rom.hex"},
                      EntryCase{P, "ROM.HEX", {"a.hex", "Rom.hex", "rom.hexx", "om.hex"}, "Rom.hex"},
                      // Two candidates: the name as written.
                      EntryCase{P, "ROM.HEX", {"rom.hex", "Rom.Hex"}, "ROM.HEX"},
                      // An exact match wins over its case variants.
                      EntryCase{P, "ROM.HEX", {"rom.hex", "ROM.HEX"}, "ROM.HEX"},
                      EntryCase{P, "Rom.hex", {"rom.hex", "Rom.hex", "ROM.HEX"}, "Rom.hex"},
                      EntryCase{P, "ROM.HEX", {}, "ROM.HEX"},
                      EntryCase{P, "ROM.HEX", {"rom.he", "rom.hex.bak"}, "ROM.HEX"},
                      // Only ASCII letters have a case.
                      EntryCase{P, "R\xC4M.HEX", {"r\xE4m.hex"}, "R\xC4M.HEX"},
                      EntryCase{P, "R\xC4M.HEX", {"r\xC4m.hex"}, "r\xC4m.hex"},
                      EntryCase{P, "A[1]", {"a{1}"}, "A[1]"}));

TEST(HostPath, BackslashesBecomeSlashes)
{
    // Only the separators change: the closing one stays and nothing is made absolute, unlike in
    // FullPath.
    EXPECT_EQ(platform::ToHostPath("a\\b/c\\"), "a/b/c/");
    EXPECT_EQ(platform::ToHostPath("C:\\x"), "C:/x");
    EXPECT_EQ(platform::ToHostPath(""), "");
}

TEST(HostPath, TheHostWritesSlashes)
{
    // Ties the tests to a Posix host; built for a host of the other style, this check fails. The
    // two separators below are asked for by style and hold on either.
    EXPECT_EQ(platform::HostPathStyle(), PathStyle::Posix);
    EXPECT_EQ(platform::PreferredSeparator(PathStyle::Posix), '/');
    EXPECT_EQ(platform::PreferredSeparator(PathStyle::Windows), '\\');
}

} // namespace
