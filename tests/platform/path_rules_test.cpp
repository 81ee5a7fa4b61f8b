// The path rules of the platform layer that are pure text: splitting,
// full paths, wildcard matching and the host form of a path.

#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <string>

using platform::PathStyle;

namespace {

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

constexpr PathStyle W = PathStyle::Windows;
constexpr PathStyle P = PathStyle::Posix;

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

INSTANTIATE_TEST_SUITE_P(
    Posix, SplitPathRules,
    ::testing::Values(
        SplitCase{P, "/data/rom.hex", "", "/data/", "rom", ".hex"},
        SplitCase{P, "C:\\data\\rom.hex", "", "C:\\data\\", "rom", ".hex"},
        SplitCase{P, "dir\\sub/x.y", "", "dir\\sub/", "x", ".y"},
        SplitCase{P, "C:rom.hex", "", "", "C:rom", ".hex"},
        SplitCase{P, "/", "", "/", "", ""},
        SplitCase{P, "rom", "", "", "rom", ""}));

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

TEST_P(WildcardRules, MatchStarAndQuestionMarkOnly)
{
    const WildcardCase& c = GetParam();
    EXPECT_EQ(platform::MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Platform, WildcardRules,
    ::testing::Values(
        WildcardCase{"*", "", true},
        WildcardCase{"*", "abc", true},
        WildcardCase{"*.ini", "dev1.ini", true},
        WildcardCase{"*.ini", ".ini", true},
        WildcardCase{"*.ini", "dev1.inix", false},
        WildcardCase{"*.INI", "dev1.ini", false},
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
        WildcardCase{"", "a", false}));

TEST(HostPath, BackslashesBecomeSlashes)
{
    EXPECT_EQ(platform::ToHostPath("a\\b/c\\"), "a/b/c/");
    EXPECT_EQ(platform::ToHostPath("C:\\x"), "C:/x");
    EXPECT_EQ(platform::ToHostPath(""), "");
}

TEST(HostPath, TheHostWritesSlashes)
{
    EXPECT_EQ(platform::HostPathStyle(), PathStyle::Posix);
    EXPECT_EQ(platform::PreferredSeparator(PathStyle::Posix), '/');
    EXPECT_EQ(platform::PreferredSeparator(PathStyle::Windows), '\\');
}

} // namespace
