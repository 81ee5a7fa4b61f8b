// Start-up as the ravelist program shows it: command-line errors and INI
// file errors print exactly one text on the standard error stream and end
// with exit code 1 before anything is packed; the settings file remembers the
// INI path of every batch run.

#include "e2e_support.h"
#include "platform/scoped_environment.h"

#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

namespace e2e {
namespace {

// Placeholders in the argument lists, replaced by paths of the test's order.
constexpr const char* kIni = "<ini>";        // the golden device INI file
constexpr const char* kPlain = "<plain>";    // a file that is no device INI file
constexpr const char* kFolder = "<folder>";  // the order's folder
constexpr const char* kMissing = "<missing>"; // no such file in the order's folder

struct StartCase {
    const char* name;
    std::vector<std::string> args;
    std::string err;      // the whole standard error stream
    const char* settings; // the remembered INI: kIni, kPlain, or "" for none
};

class BatchStartErrors : public OrderTest, public ::testing::WithParamInterface<StartCase> {
protected:
    std::string Resolve(const std::string& arg) const
    {
        if (arg == kIni)
            return Ini();
        if (arg == kPlain)
            return In("plain.ini");
        if (arg == kFolder)
            return Dir();
        if (arg == kMissing)
            return In("missing.ini");
        return arg;
    }
};

TEST_P(BatchStartErrors, PrintOneTextAndPackNothing)
{
    const StartCase& c = GetParam();
    MakeGoldenOrder();
    WriteFileBytes(In("plain.ini"), "[VERSION]\n[ZKV PASSWORD]\n");
    const std::vector<std::string> before = FolderEntries(Dir());

    std::vector<std::string> args;
    for (const std::string& a : c.args)
        args.push_back(Resolve(a));
    const ProgramRun run = Ravelist(args);

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(FolderEntries(Dir()), before) << "a file was written into the order";
    ExpectSettings(Resolve(c.settings) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Table, BatchStartErrors,
    ::testing::Values(
        StartCase{"NoIniFile", {"-p"}, "INI file is not found\n", ""},
        StartCase{"NoIniFileUnpack", {"-u", "-d", kFolder}, "INI file is not found\n", ""},
        StartCase{"MissingIniFile", {"-p", kMissing}, "INI file is not found\n", ""},
        StartCase{"FolderAsIniFile", {"-u", kFolder}, "INI file is not found\n", ""},
        StartCase{"IllegalCharacter", {"-p", "dev;1.ini"}, "Illegal character\n", ""},
        StartCase{"NameBeginningWithMinus", {"-p", "./-dev.ini"}, "Illegal character\n", ""},
        // A file that does not load is still remembered.
        StartCase{"NotADeviceIni", {"-p", kPlain}, "INI file does not include ZKV information\n", kPlain},
        StartCase{"FolderWithoutParameter", {"-p", "-d"}, "Argument is missing\n", ""},
        // Parsing stops at -d, whose parameter would be -n: the INI is never seen.
        StartCase{"FolderParameterIsAnOption", {"-p", "-d", "-n", "X", kIni}, "Argument is missing\n", ""},
        StartCase{"EmptyBaseName", {"-u", "-n", "", kIni}, "Argument is missing\n", ""},
        StartCase{"PasswordWithoutVersion", {"-p", "-s2", "secret", kIni}, "Can't omit -s1 option\n", kIni},
        StartCase{"VersionWithoutParameter", {"-p", kIni, "-s1"}, "Can't omit parameter of -s1 option\n", kIni},
        StartCase{"PasswordWithoutParameter",
                  {"-p", kIni, "-s1", "M03", "-s2"},
                  "Can't omit parameter of -s2 option\n",
                  kIni},
        // A version or password that would not stay one line of the packed file.
        StartCase{"VersionWithLineEnd", {"-p", kIni, "-s1", "M03\r"},
                  "Illegal character in parameter of -s1 option\n", kIni},
        StartCase{"PasswordWithLineEnd", {"-p", kIni, "-s1", "M03", "-s2", "pw\nx"},
                  "Illegal character in parameter of -s2 option\n", kIni},
        StartCase{"LongPackOption", {"-px", kIni}, "Unrecognized option -px\n", ""},
        // A malformed -d still takes its parameter; parsing goes on.
        StartCase{"LongFolderOption", {"-dx", kFolder, "-p", kIni}, "Unrecognized option -dx\n", kIni},
        StartCase{"UnknownSecurityOption", {"-u", "-s3", "x", kIni}, "Unrecognized option -s3\n", ""},
        StartCase{"UnknownOptionAfterMode", {"-p", "-q", kIni}, "Unrecognized option -q\n", ""},
        // Only the last error text is printed; the INI still loads.
        StartCase{"BothModes", {"-p", "-u", kIni}, "Specify one of -p and -u options\n", kIni},
        StartCase{"IniErrorReplacesParseError", {"-s2", "pw", kMissing, "-p"}, "INI file is not found\n", ""},
        // The load comes after the parse: its text replaces the clash of -p and -u,
        // and the path that did not load is still remembered.
        StartCase{"LoadErrorReplacesParseError", {"-p", "-u", kPlain},
                  "INI file does not include ZKV information\n", kPlain}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST_F(OrderTest, IniWithBareNamesNeedsTheFolderOption)
{
    // The golden INI names its files without a folder: the name check of the
    // batch run rejects the first one.
    MakeGoldenOrder();
    const ProgramRun pack = Ravelist({"-p", Ini()});
    EXPECT_EQ(pack.exitCode, 1);
    EXPECT_EQ(pack.out, "");
    EXPECT_EQ(pack.err, "File name error : rom.s\n");
    EXPECT_FALSE(Exists(In("ORD7X1.pa0")));
    ExpectSettings(Ini() + "\r\n");

    const ProgramRun unpack = Ravelist({"-u", Ini()});
    EXPECT_EQ(unpack.exitCode, 1);
    EXPECT_EQ(unpack.err, "File name error : rom.s\n");
}

TEST_F(OrderTest, RelativeIniPathIsRememberedInFull)
{
    MakeGoldenOrder();
    // A run from the order's folder with a relative name and a wildcard.
    const std::string saved = test_support::RealFolder(".");
    ASSERT_EQ(::chdir(Dir().c_str()), 0);
    const ProgramRun run = Ravelist({"-p", "-d", ".", "dev*.ini"});
    ASSERT_EQ(::chdir(saved.c_str()), 0);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ExpectSettings(test_support::RealFolder(Dir()) + "/device.ini\r\n");
    EXPECT_TRUE(Exists(In("ORD7X1.pa0")));
}

TEST_F(OrderTest, EachBatchRunReplacesTheRememberedPath)
{
    MakeGoldenOrder();
    ASSERT_EQ(Ravelist({"-p", "-d", Dir(), Ini()}).exitCode, 0);
    ExpectSettings(Ini() + "\r\n");
    ASSERT_EQ(Ravelist({"-p"}).exitCode, 1);
    ExpectSettings("\r\n");
}

TEST_F(OrderTest, LostReportFailsTheRunButKeepsItsFiles)
{
    MakeGoldenOrder();
    const ProgramRun pack = Ravelist({"-p", "-d", Dir(), Ini()}, "/dev/full");
    EXPECT_EQ(pack.exitCode, 1);
    EXPECT_EQ(pack.err, "Can't write the report to the standard output stream\n");
    const std::string packed = ReadFileBytes(In("ORD7X1.pa0"));
    EXPECT_EQ(packed.substr(0, 3), "*\r\n") << "the packed file is complete and stays";
    EXPECT_EQ(TemporaryLeftovers(Dir()), std::vector<std::string>{});

    const std::string back = Sub("back");
    WriteFileBytes(back + "/ORD7X1.pa0", packed);
    const ProgramRun unpack = Ravelist({"-u", "-d", back, Ini()}, "/dev/full");
    EXPECT_EQ(unpack.exitCode, 1);
    EXPECT_EQ(unpack.err, "Can't write the report to the standard output stream\n");
    for (const std::string& name : kGoldenOutputs)
        EXPECT_EQ(ReadFileBytes(back + "/" + name), GoldenUnpacked(name)) << name;
}

// The golden packed file of a run without -s1: without the security block.
std::string PackedWithoutSecurity()
{
    std::vector<std::string> lines = CrLfLines(Golden("expected.pa0"));
    lines.resize(lines.size() - 4);
    return JoinCrLf(lines);
}

// A reader that has gone (`ravelist -p ... | head -0`): on Linux the program
// ends by SIGPIPE and says nothing, as command-line tools do, but only after
// its files and the settings file are written. The Windows program knows no
// such signal: its report fails like one to a full disk.
TEST_F(OrderTest, ReportToAClosedPipe)
{
    MakeGoldenOrder();
    const bool bWindows = !WindowsBin().empty();
    auto expectEnd = [&](const ProgramRun& run, const char* what) {
        if (bWindows) {
            EXPECT_EQ(run.exitCode, 1) << what;
            EXPECT_EQ(run.err, "Can't write the report to the standard output stream\n") << what;
        } else {
            EXPECT_EQ(run.signal, SIGPIPE) << what << ": exit " << run.exitCode << " " << run.err;
            EXPECT_EQ(run.err, "") << what;
        }
    };

    const ProgramRun pack = Ravelist({"-p", "-d", Dir(), Ini()}, kClosedPipe);
    expectEnd(pack, "pack");
    EXPECT_EQ(ReadFileBytes(In("ORD7X1.pa0")), PackedWithoutSecurity());
    EXPECT_EQ(TemporaryLeftovers(Dir()), std::vector<std::string>{});
    ExpectSettings(Ini() + "\r\n", "pack");

    const std::string back = Sub("back");
    WriteFileBytes(back + "/ORD7X1.pa0", Golden("expected.pa0"));
    const std::string otherIni = In("other.ini");
    WriteFileBytes(otherIni, ReadFileBytes(Ini()));
    const ProgramRun unpack = Ravelist({"-u", "-d", back, otherIni}, kClosedPipe);
    expectEnd(unpack, "unpack");
    for (const std::string& name : kGoldenOutputs)
        EXPECT_EQ(ReadFileBytes(back + "/" + name), GoldenUnpacked(name)) << name;
    EXPECT_EQ(TemporaryLeftovers(back), std::vector<std::string>{});
    ExpectSettings(otherIni + "\r\n", "unpack");

    // Nothing to keep: --version ends at once.
    const ProgramRun version = Ravelist({"--version"}, kClosedPipe);
    if (!bWindows) {
        EXPECT_EQ(version.signal, SIGPIPE);
        EXPECT_EQ(version.err, "");
    } else {
        EXPECT_EQ(version.exitCode, 1);
    }
}

// srecconv prints its completion line after the output file is complete:
// a closed pipe then ends it by SIGPIPE on Linux, its file whole. The
// Windows program, which has no SIGPIPE, says that its line was lost and
// ends with status 1, as a full disk makes it, its file whole too.
TEST_F(OrderTest, SrecconvToAClosedPipe)
{
    // 16 bytes 00..0F at 0: S1 checksum 0xFF - (0x13 + 0x78) = 0x74; as S2,
    // 0xFF - (0x14 + 0x78) = 0x73; the S8 end record of address 0.
    WriteFileBytes(In("in.s"), "S1130000000102030405060708090A0B0C0D0E0F74\r\nS9030000FC\r\n");
    const ProgramRun run = RunProgram(SRECCONV_EXE, {"-s", "2", "-l", "16", "-o", In("out.s"), In("in.s")}, {},
                                      kClosedPipe);
    if (WindowsBin().empty()) {
        EXPECT_EQ(run.signal, SIGPIPE) << "exit " << run.exitCode << " " << run.err;
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_EQ(run.err, "Cannot write the completion line to the standard output stream");
    }
    // Lines end as text files of the host end them.
    const std::string end = WindowsBin().empty() ? "\n" : "\r\n";
    EXPECT_EQ(ReadFileBytes(In("out.s")), "S214000000000102030405060708090A0B0C0D0E0F73" + end + "S804000000FB" + end);
}

// A home that does not exist is not made, nor anything in it; the run is
// otherwise the same, and says nothing of its settings file. A relative
// XDG_CONFIG_HOME is ignored.
TEST_F(OrderTest, SettingsFileWithoutAHome)
{
    if (!WindowsBin().empty())
        GTEST_SKIP() << "the Windows program keeps its settings file beside itself or in %APPDATA%";
    MakeGoldenOrder();
    const std::string missingHome = m_root.File("gone/home");
    const EnvironmentChanges noHome{{"HOME", missingHome},
                                    {"XDG_CONFIG_HOME", std::nullopt},
                                    {"DISPLAY", std::nullopt},
                                    {"WAYLAND_DISPLAY", std::nullopt}};
    const ProgramRun run = RunProgram(RAVELIST_EXE, {"-p", "-d", Dir(), Ini()}, noHome);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.rfind("Pack completed!\n", 0), 0u) << run.out;
    EXPECT_EQ(ReadFileBytes(In("ORD7X1.pa0")), PackedWithoutSecurity());
    EXPECT_FALSE(Exists(m_root.File("gone"))) << "the missing home was made";

    const std::string home = Sub("home");
    const EnvironmentChanges relativeConfig{{"HOME", home},
                                            {"XDG_CONFIG_HOME", std::string("cfg")},
                                            {"DISPLAY", std::nullopt},
                                            {"WAYLAND_DISPLAY", std::nullopt}};
    const std::vector<std::string> before = FolderEntries(Dir());
    const ProgramRun relative = RunProgram(RAVELIST_EXE, {"-p", "-d", Dir(), Ini()}, relativeConfig, "", Dir());
    EXPECT_EQ(relative.exitCode, 0) << relative.err;
    EXPECT_EQ(ReadFileBytes(home + "/.config/ravelist/ravelist.ini"), Ini() + "\r\n");
    EXPECT_EQ(FolderEntries(Dir()), before) << "the settings went into the current folder";
}

// The Windows program installed where its folder cannot be written (Program
// Files for a user): the settings file goes to %APPDATA%\Ravelist, and the
// folder gets nothing, not even the probe. The folder is made read-only.
// Root writes into such a folder anyway (Wine's server makes the files, with
// root's rights), so a run as root also makes the folder immutable, which
// refuses new entries to everyone; where that cannot be done the test is
// skipped.
TEST_F(OrderTest, SettingsFileInAppDataWhereTheProgramFolderIsReadOnly)
{
    if (WindowsBin().empty())
        GTEST_SKIP() << "the settings file of the Windows program";
    const char* prefix = std::getenv("WINEPREFIX");
    ASSERT_NE(prefix, nullptr) << "WINEPREFIX names the prefix the programs run in";
    // The one user profile of the prefix besides Public.
    std::string profile;
    for (const std::string& name : FolderEntries(std::string(prefix) + "/drive_c/users"))
        if (name != "Public")
            profile = name;
    ASSERT_FALSE(profile.empty());
    const std::string roaming = std::string(prefix) + "/drive_c/users/" + profile + "/AppData/Roaming/Ravelist";
    ::unlink((roaming + "/ravelist.ini").c_str());

    MakeGoldenOrder();
    const std::string installed = Sub("Program Files");
    WriteFileBytes(installed + "/ravelist.exe", ReadFileBytes(WindowsBin() + "/ravelist.exe"));
    ASSERT_EQ(::chmod(installed.c_str(), 0555), 0);
    const bool bRoot = ::geteuid() == 0;
    if (bRoot && RunProgram("/usr/bin/chattr", {"+i", installed}, {}).exitCode != 0) {
        ::chmod(installed.c_str(), 0755);
        GTEST_SKIP() << "running as root, and the folder cannot be made immutable here";
    }

    const ProgramRun run = RunProgram("/usr/lib/wine/wine64",
                                      {installed + "/ravelist.exe", "-p", "-d", ToWindowsPath(Dir()),
                                       ToWindowsPath(Ini())},
                                      {{"DISPLAY", std::nullopt}});
    if (bRoot)
        RunProgram("/usr/bin/chattr", {"-i", installed}, {});
    ::chmod(installed.c_str(), 0755);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(ReadFileBytes(In("ORD7X1.pa0")), PackedWithoutSecurity());
    EXPECT_EQ(FolderEntries(installed), std::vector<std::string>{"ravelist.exe"})
        << "a file was written beside the program";
    std::string expected = ToWindowsPath(Ini()) + "\r\n";
    for (char& c : expected)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(ReadFileBytes(roaming + "/ravelist.ini"), expected);
    ::unlink((roaming + "/ravelist.ini").c_str());
}

struct GuiCase {
    const char* name;
    std::vector<std::string> args;
};

class GuiStart : public OrderTest, public ::testing::WithParamInterface<GuiCase> {};

TEST_P(GuiStart, FailsWithOneLineWithoutAGui)
{
    MakeGoldenOrder();
    std::vector<std::string> args;
    for (const std::string& a : GetParam().args)
        args.push_back(a == kIni ? Ini() : a);
    const ProgramRun run = Ravelist(args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    // One line, and no parse error text: GUI mode never shows those.
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(run.err.find("Unrecognized"), std::string::npos) << run.err;
    ExpectSettings("(no settings file)");
    EXPECT_FALSE(Exists(In("ORD7X1.pa0")));
}

INSTANTIATE_TEST_SUITE_P(Table, GuiStart,
                         ::testing::Values(GuiCase{"NoArguments", {}}, GuiCase{"IniOnly", {kIni}},
                                           GuiCase{"OptionsWithoutMode", {"-d", "/x", "-s1", "M03", kIni}},
                                           // Parsing stops at -x, before -p is seen.
                                           GuiCase{"UnknownOptionFirst", {"-x", "-p", kIni}}),
                         [](const ::testing::TestParamInfo<GuiCase>& info) { return std::string(info.param.name); });

// --help and --version, each alone on the command line, print to the
// standard output stream and succeed without touching the settings file;
// beside anything else they are ordinary arguments (here: GUI mode, which
// has no display in these tests).
TEST_F(OrderTest, HelpAndVersion)
{
    const ProgramRun help = Ravelist({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage: ravelist [-p | -u] [-d FOLDER] [-n NAME]\n"
                             "                [-s1 VERSION [-s2 PASSWORD | --password-file FILE]] [INIFILE]\n",
                             0),
              0u)
        << help.out;
    EXPECT_EQ(help.err, "");
    // The help speaks of a window only where the program has one.
#ifdef RAVELIST_WITH_GUI
    EXPECT_NE(help.out.find("Without -p or -u the window opens"), std::string::npos) << help.out;
#else
    EXPECT_NE(help.out.find("This build has no window: every run\nneeds -p or -u.\n"), std::string::npos) << help.out;
    EXPECT_EQ(help.out.find("window opens"), std::string::npos) << help.out;
#endif

    const ProgramRun version = Ravelist({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "ravelist 2.41\n");
    EXPECT_EQ(version.err, "");
    ExpectSettings("(no settings file)");

    // A text that cannot be written is said on the standard error stream,
    // as a batch run says it of its report.
    const ProgramRun lost = Ravelist({"--version"}, "/dev/full");
    EXPECT_EQ(lost.exitCode, 1);
    EXPECT_EQ(lost.err, "Can't write the version to the standard output stream\n");
    const ProgramRun lostHelp = Ravelist({"--help"}, "/dev/full");
    EXPECT_EQ(lostHelp.exitCode, 1);
    EXPECT_EQ(lostHelp.err, "Can't write the help text to the standard output stream\n");

    // Parsing stops at the unknown option, before -p: GUI mode.
    const ProgramRun mixed = Ravelist({"--help", "-p"});
    EXPECT_EQ(mixed.exitCode, 1);
    EXPECT_EQ(mixed.out, "");
    EXPECT_NE(mixed.err.find("use -p or -u for a batch run\n"), std::string::npos) << mixed.err;
}

#ifdef RAVELIST_WITH_GUI
// The window and its toolkit are a module that GUI mode alone loads: the
// program without the module beside it still runs batches, and its GUI
// mode says what is missing.
TEST_F(OrderTest, BatchRunsNeedNoWindowModule)
{
    if (!WindowsBin().empty())
        GTEST_SKIP() << "the Windows programs have no window module";
    MakeGoldenOrder();
    const std::string alone = Sub("alone") + "/ravelist";
    WriteFileBytes(alone, ReadFileBytes(RAVELIST_EXE));
    ASSERT_EQ(::chmod(alone.c_str(), 0755), 0);
    const EnvironmentChanges env{{"XDG_CONFIG_HOME", m_root.File("cfg")}, {"DISPLAY", std::nullopt}};

    const ProgramRun pack = RunProgram(alone, {"-p", "-d", Dir(), Ini()}, env);
    EXPECT_EQ(pack.exitCode, 0) << pack.out << pack.err;
    std::vector<std::string> expected = CrLfLines(Golden("expected.pa0"));
    expected.resize(expected.size() - 4); // without the security block
    EXPECT_EQ(ReadFileBytes(In("ORD7X1.pa0")), JoinCrLf(expected));

    const ProgramRun gui = RunProgram(alone, {Ini()}, env);
    EXPECT_EQ(gui.exitCode, 1);
    EXPECT_EQ(gui.out, "");
    EXPECT_EQ(gui.err, "ravelist: cannot open the window: the window module ravelist-window.so is not installed; "
                       "use -p or -u for a batch run\n");
}
#endif

} // namespace
} // namespace e2e
