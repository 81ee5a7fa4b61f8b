// Paths with characters beyond the ANSI code page of a Windows host. The
// Windows programs take their paths in that code page, and the system's
// own conversion writes a look-alike where the code page lacks a character
// ("O" for the Greek capital omega) or a "?" where it has none: the path
// then names another file. Under Wine (RAVELIST_WINDOWS_BIN) every run
// here gets a UTF-8 locale, so that Wine hands its words over as the wide
// characters they are, in the English locale's code page 1252: a path with
// an omega or a Han character is refused, and its look-alike, which exists
// beside it with an earlier file, stays as it was; an e acute, which 1252
// holds, works. On a POSIX host a path is the file system's bytes: the same
// runs use the folder the user named, and the look-alike stays as it was
// there too.

#include "e2e_support.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace e2e {
namespace {

const std::string kOmega = "\xCE\xA9";        // U+03A9, whose look-alike in 1252 is "O"
const std::string kHan = "\xE4\xB8\xAD";      // U+4E2D, which 1252 cannot show at all
const std::string kEAcute = "\xC3\xA9";       // U+00E9, held by 1252 as the byte 0xE9
const std::vector<std::string> kSecurity{"-s1", "M03", "-s2", "Secret#1"};
const std::string kNotAnsi = " holds a character outside the ANSI code page (shown as ?)";

bool OnWindows() { return !WindowsBin().empty(); }

// Every file under a folder, by its path below it, with its bytes.
using Tree = std::map<std::string, std::string>;

void AddTree(const std::string& folder, const std::string& prefix, Tree& tree)
{
    for (const std::string& name : FolderEntries(folder)) {
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            AddTree(path, prefix + name + "/", tree);
        else
            tree[prefix + name] = ReadFileBytes(path);
    }
}

// What differs between two trees, a line for each file: "+" added, "-"
// removed, "~" changed; empty when they agree.
std::string Differences(const Tree& before, const Tree& after)
{
    std::string text;
    for (const auto& [name, bytes] : before) {
        const auto it = after.find(name);
        if (it == after.end())
            text += "- " + name + "\n";
        else if (it->second != bytes)
            text += "~ " + name + "\n";
    }
    for (const auto& entry : after)
        if (!before.count(entry.first))
            text += "+ " + entry.first + "\n";
    return text;
}

class CodePagePaths : public OrderTest {
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        MakeGoldenOrder(); // its INI file names the files without a folder
        m_ini = ReadFileBytes(Ini());
    }

    std::string Greek() const { return m_root.File(kOmega + "x"); }
    std::string LookAlike() const { return m_root.File("Ox"); }

    // The golden order in a folder of its own: the data files and the INI file.
    std::string OrderIn(const std::string& folder) const
    {
        MakeFolder(folder);
        CopyGolden(folder, kGoldenInputs);
        WriteFileBytes(folder + "/device.ini", m_ini);
        return folder;
    }

    // The folder the user means and its look-alike, both holding an order;
    // the look-alike also an earlier packed file and password file.
    void GreekAndLookAlike() const
    {
        OrderIn(Greek());
        OrderIn(LookAlike());
        WriteFileBytes(LookAlike() + "/ORD7X1.pa0", "an earlier packed file\r\n");
        WriteFileBytes(LookAlike() + "/password.txt", "Secret#1\n");
    }

    // Every file of the run's folder but the settings folder.
    Tree Files() const
    {
        Tree tree;
        AddTree(m_root.Path(), "", tree);
        for (auto it = tree.begin(); it != tree.end();)
            it = it->first.rfind("cfg/", 0) == 0 ? tree.erase(it) : std::next(it);
        return tree;
    }

    // A program of ours in `folder` (the run's own by default), with a
    // UTF-8 locale that carries the words to Wine as they are.
    ProgramRun Run(const std::string& exe, const std::vector<std::string>& args, const std::string& folder = "") const
    {
        return RunProgram(exe, args,
                          {{"XDG_CONFIG_HOME", m_root.File("cfg")},
                           {"DISPLAY", std::nullopt},
                           {"WAYLAND_DISPLAY", std::nullopt},
                           {"LC_ALL", "C.UTF-8"}},
                          "", folder.empty() ? m_root.Path() : folder);
    }

    // A POSIX path as the Windows program shows it after the run: every
    // character its code page lacks is a "?".
    std::string Shown(const std::string& path) const
    {
        std::string shown = path;
        for (const std::string& c : {kOmega, kHan}) {
            std::size_t at = 0;
            while ((at = shown.find(c, at)) != std::string::npos)
                shown.replace(at, c.size(), "?");
        }
        return shown;
    }

    std::string m_ini;
};

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ravelist.exe: the INI argument, the folder of -d, the name of -n, a
// relative path in such a current folder, a version, a password and a
// password file. On a POSIX host each run packs the order the user named,
// into the place named (or fails as the host's file system says).
TEST_F(CodePagePaths, RavelistRefusesEveryWordTheCodePageCannotHold)
{
    const std::string han = m_root.File(kHan + "x");
    GreekAndLookAlike();
    OrderIn(han);
    // The order's files under the name of -n, and under its look-alike.
    CopyGolden(Dir(), kGoldenInputs, kOmega + "rom");
    CopyGolden(Dir(), kGoldenInputs, "Orom");
    WriteFileBytes(In("Orom.pa0"), "an earlier packed file\r\n");
    // The only one-letter name an "?.ini" matches.
    WriteFileBytes(In("a.ini"), m_ini);
    WriteFileBytes(Greek() + "/password.txt", "Secret#1\n");

    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string folder;      // current folder; empty: the run's
        std::string windowsErr;  // what ravelist.exe says
        bool bWindowsOnly;       // no case of its own on a POSIX host
        std::string posixPacked; // the packed file the POSIX run writes
        bool bOtherBaseName = false;
    } cases[] = {
        {"the INI file and -d in a folder with an omega",
         Joined(Joined({"-p"}, kSecurity), {"-d", Greek(), Greek() + "/device.ini"}), "", "Illegal character\n", false,
         Greek() + "/ORD7X1.pa0"},
        {"-d in a folder with an omega", Joined(Joined({"-p"}, kSecurity), {"-d", Greek(), Ini()}), "",
         "Illegal character : " + Shown(Greek()) + "/rom.s\n", false, Greek() + "/ORD7X1.pa0"},
        {"-d in a folder with a Han character", Joined(Joined({"-p"}, kSecurity), {"-d", han, Ini()}), "",
         "Illegal character : " + Shown(han) + "/rom.s\n", false, han + "/ORD7X1.pa0"},
        {"-n with an omega", Joined(Joined({"-p"}, kSecurity), {"-d", Dir(), "-n", kOmega + "rom", Ini()}), "",
         "Illegal character : " + Dir() + "/?rom.s\n", false, In(kOmega + "rom.pa0"), true},
        {"a relative INI file in a current folder with an omega",
         Joined(Joined({"-p"}, kSecurity), {"-d", ".", "device.ini"}), Greek(), "Illegal character\n", false,
         Greek() + "/ORD7X1.pa0"},
        {"-s1 with an omega", {"-p", "-s1", "M" + kOmega + "3", "-s2", "Secret#1", "-d", Dir(), Ini()}, "",
         "Illegal character in parameter of -s1 option\n", true, ""},
        {"-s2 with an omega", {"-p", "-s1", "M03", "-s2", "Secret" + kOmega + "1", "-d", Dir(), Ini()}, "",
         "Illegal character in parameter of -s2 option\n", true, ""},
        {"--password-file in a folder with an omega",
         {"-p", "-s1", "M03", "--password-file", Greek() + "/password.txt", "-d", Dir(), Ini()}, "",
         "Illegal character in parameter of --password-file option\n", false, In("ORD7X1.pa0")},
    };
    for (const auto& c : cases) {
        if (c.bWindowsOnly && !OnWindows())
            continue;
        const Tree before = Files();
        const ProgramRun run = Run(RAVELIST_EXE, c.args, c.folder);
        Tree after = Files();
        if (OnWindows()) {
            EXPECT_EQ(run.exitCode, 1) << c.what;
            EXPECT_EQ(run.out, "") << c.what;
            EXPECT_EQ(run.err, c.windowsErr) << c.what;
        } else {
            EXPECT_EQ(run.exitCode, 0) << c.what << ": " << run.err;
            const std::string packed = c.posixPacked.substr(m_root.Path().size() + 1);
            // The golden order's packed file; its header names the base name.
            if (!c.bOtherBaseName) {
                EXPECT_EQ(after[packed], Golden("expected.pa0")) << c.what;
            }
            EXPECT_EQ(after.erase(packed), 1u) << c.what;
        }
        EXPECT_EQ(Differences(before, after), "") << c.what << ": nothing but the packed file the user named";
        ::unlink(c.posixPacked.c_str());
    }
}

// Wildcards of the INI argument. A Han character in it is made "?" by the
// C runtime, which would match a.ini and pack another order. And a held
// pattern whose one match the code page cannot hold names that file by a
// look-alike: refused too (on a POSIX host the match is packed).
TEST_F(CodePagePaths, RavelistTakesNoWildcardMatchTheCodePageCannotHold)
{
    WriteFileBytes(In("a.ini"), m_ini);
    const std::string inis = m_root.File("inis");
    MakeFolder(inis);
    WriteFileBytes(inis + "/" + kOmega + ".ini", m_ini);
    {
        const Tree before = Files();
        const ProgramRun run =
            Run(RAVELIST_EXE, Joined(Joined({"-p"}, kSecurity), {"-d", Dir(), In(kHan + ".ini")}));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, OnWindows() ? "Illegal character\n" : "INI file is not found\n");
        EXPECT_EQ(Differences(before, Files()), "");
    }
    const Tree before = Files();
    const ProgramRun run = Run(RAVELIST_EXE, Joined(Joined({"-p"}, kSecurity), {"-d", Dir(), inis + "/*.ini"}));
    Tree after = Files();
    if (OnWindows()) {
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "Illegal character\n");
    } else {
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(after["order/ORD7X1.pa0"], Golden("expected.pa0"));
        after.erase("order/ORD7X1.pa0");
    }
    EXPECT_EQ(Differences(before, after), "");
}

// A character that the code page holds is no reason to refuse: an e acute
// is the byte 0xE9 of 1252, and the run packs into that folder.
TEST_F(CodePagePaths, RavelistPacksIntoAFolderTheCodePageHolds)
{
    const std::string latin = OrderIn(m_root.File(kEAcute + "x"));
    const Tree before = Files();
    const ProgramRun run = Run(RAVELIST_EXE, Joined(Joined({"-p"}, kSecurity), {"-d", latin, latin + "/device.ini"}));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    Tree expected = before;
    expected[kEAcute + "x/ORD7X1.pa0"] = Golden("expected.pa0");
    EXPECT_EQ(Differences(expected, Files()), "");
}

// devini.exe, romprep.exe and srecconv.exe refuse such a word with a
// message in their own style, and write nothing.
TEST_F(CodePagePaths, TheOtherProgramsRefuseEveryWordTheCodePageCannotHold)
{
    GreekAndLookAlike();
    // A toolchain's image of the order's ROM, in both folders.
    for (const std::string& folder : {Greek(), LookAlike()})
        WriteFileBytes(folder + "/image.s", Golden("rom.s") + "S804000000FB\n");
    const std::string out = m_root.File("made.s");
    const struct {
        const char* exe;
        std::vector<std::string> args;
        std::string windowsErr;
    } cases[] = {
        {DEVINI_EXE, {"decode", Greek() + "/device.ini", out},
         "devini: " + Shown(Greek()) + "/device.ini:" + kNotAnsi + "\n"},
        {ROMPREP_EXE, {"-o", out, Ini(), Greek() + "/image.s"},
         "romprep: '" + Shown(Greek()) + "/image.s'" + kNotAnsi + "\n"},
        {SRECCONV_EXE, {"-o", out, Greek() + "/rom.s"}, "Argument \"" + Shown(Greek()) + "/rom.s\"" + kNotAnsi},
    };
    for (const auto& c : cases) {
        const Tree before = Files();
        const ProgramRun run = Run(c.exe, c.args);
        Tree after = Files();
        if (OnWindows()) {
            EXPECT_EQ(run.exitCode, 1) << c.exe;
            EXPECT_EQ(run.out, "") << c.exe;
            EXPECT_EQ(run.err, c.windowsErr);
        } else {
            EXPECT_EQ(run.exitCode, 0) << c.exe << ": " << run.err;
            EXPECT_EQ(after.erase("made.s"), 1u) << c.exe << ": made from the file the user named";
        }
        EXPECT_EQ(Differences(before, after), "") << c.exe;
        ::unlink(out.c_str());
    }
}

// srecconv.exe has its C runtime expand a wildcard: the name it would give
// for rom<omega>.s is romO.s, another file that the pattern matches too.
TEST_F(CodePagePaths, SrecconvRefusesAWildcardThatMatchesSuchAName)
{
    const std::string folder = m_root.File("images");
    MakeFolder(folder);
    WriteFileBytes(folder + "/rom" + kOmega + ".s", Golden("rom.s"));
    WriteFileBytes(folder + "/romO.s", Golden("rom.s"));
    const Tree before = Files();
    const std::string pattern = folder + "/rom*.s";
    const ProgramRun run = Run(SRECCONV_EXE, {"-o", m_root.File("made.s"), pattern});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    if (OnWindows())
        EXPECT_EQ(run.err, "Argument \"" + folder + "/rom?.s\"" + kNotAnsi);
    else
        EXPECT_EQ(run.err, "Cannot open input file \"" + pattern + "\"") << "no shell expanded it";
    EXPECT_EQ(Differences(before, Files()), "");
}

} // namespace
} // namespace e2e
