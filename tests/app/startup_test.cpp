// Start-up: the window title and the INI path kept, the batch error output,
// the settings file, and the finding and loading of the device INI file in
// both modes.

#include "state/run_state.h"
#include "app/startup.h"
#include "model/device_description.h"
#include "model/device_info.h"
#include "model/device_ini.h"
#include "platform/file_system_seam.h"
#include "platform/memory_volume.h"
#include "platform/scoped_environment.h"
#include "support/checker_harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <dirent.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using platform::PathStyle;
using test_support::FolderEntries;
using test_support::ReadFileBytes;
using test_support::ScopedCurrentFolder;
using test_support::ScopedEnvironment;
using test_support::TempFolder;
using test_support::WriteFileBytes;

// Checks what start-up leaves in the process-wide records (options, INI path, settings path,
// loaded flag, device model) and what it shows through a recording shell. Titles, path case and
// error printing come first, then the settings file and the choice of its folder, then
// LoadStartupIni in batch and GUI mode, and RunStartup last. Batch messages are expected in
// m_strError, GUI messages in boxes. LoadStartupIni sets g_strSettingsPath itself, so tests that
// save without loading set it first. The two fixtures point XDG_CONFIG_HOME into a temporary
// folder, which keeps the user's own settings out of the run.
struct TitleCase {
    PathStyle style;
    std::string path;
    std::string title;
};

class WindowTitles : public ::testing::TestWithParam<TitleCase> {};

TEST_P(WindowTitles, ShowTheNameUpperCasedWithoutExtension)
{
    EXPECT_EQ(MakeWindowTitle(GetParam().path, GetParam().style), GetParam().title);
}

// With a folder in the path the name is cut at its last dot, so "A.B.INI" gives A.B, and
// ".hidden", whose only dot comes first, leaves nothing. The Posix style takes a backslash as a
// separator too. In the last row the 0xE9 bytes stay while the t between them becomes T: only the
// ASCII letter is upper-cased.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowTitles,
    ::testing::Values(TitleCase{PathStyle::Windows, "c:\\work\\dev1.ini", "ZKV(VELMORA) - DEV1"},
                      TitleCase{PathStyle::Windows, "C:\\X\\A.B.INI", "ZKV(VELMORA) - A.B"},
                      TitleCase{PathStyle::Windows, "C:\\x.y\\dev", "ZKV(VELMORA) - DEV"},
                      // Without a folder separator the name is cut at its first ".".
                      TitleCase{PathStyle::Windows, "a.b.ini", "ZKV(VELMORA) - A"},
                      TitleCase{PathStyle::Posix, "/home/me/dev1.ini", "ZKV(VELMORA) - DEV1"},
                      TitleCase{PathStyle::Posix, "/x/a.b.ini", "ZKV(VELMORA) - A.B"},
                      TitleCase{PathStyle::Posix, "C:\\work\\Dev1.ini", "ZKV(VELMORA) - DEV1"},
                      TitleCase{PathStyle::Posix, "a.b.ini", "ZKV(VELMORA) - A"},
                      TitleCase{PathStyle::Posix, "/x/.hidden", "ZKV(VELMORA) - "},
                      TitleCase{PathStyle::Posix, "/x/\xE9t\xE9.ini", "ZKV(VELMORA) - \xE9T\xE9"}));

// Windows file names ignore letter case, so upper-casing still names the same file. On a POSIX
// host it could name a different one.
TEST(LoadedIniPath, IsUpperCasedOnWindowsOnly)
{
    EXPECT_EQ(LoadedIniPath("c:\\Work\\dev1.ini", PathStyle::Windows), "C:\\WORK\\DEV1.INI");
    EXPECT_EQ(LoadedIniPath("/home/Me/dev1.ini", PathStyle::Posix), "/home/Me/dev1.ini");
}

// Catches what PrintBatchError writes in a temporary stream and hands its return value back
// through result.
std::string Printed(const std::string& text, int& result)
{
    std::FILE* err = std::tmpfile();
    // result stays untouched here, and the returned text matches no expectation, so the caller's
    // comparison fails with a readable reason.
    if (!err)
        return "no temporary file";
    result = PrintBatchError(text, err);
    std::string out;
    // C requires a repositioning call between writing to a stream and reading from it.
    std::rewind(err);
    // c is an int so that a 0xFF byte is not mistaken for EOF. Reading byte by byte also keeps NUL
    // bytes, at which a string read would appear to end.
    for (int c = std::fgetc(err); c != EOF; c = std::fgetc(err))
        out += static_cast<char>(c);
    std::fclose(err);
    return out;
}

// The %s and %d in the data error must come out unchanged, which shows that the text is not used
// as a printf format.
TEST(PrintBatchError, WritesOneTextAndALineEnd)
{
    // Starts at a value the calls are not expected to return, so the 0 below has to come from
    // PrintBatchError.
    int result = -1;
    // An empty text means there is no error: not even a line end is written and the result is 0,
    // while a text gives 1.
    EXPECT_EQ(Printed("", result), "");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Printed("INI file is not found", result), "INI file is not found\n");
    EXPECT_EQ(result, 1);
    // A data error's pending text ends in LF already: an empty line follows.
    EXPECT_EQ(Printed("Hex data error : Check sum error\nS1%s%d\n", result),
              "Hex data error : Check sum error\nS1%s%d\n\n");
    EXPECT_EQ(result, 1);
    // A NUL in the shown line is written like any other byte.
    const std::string withNul("Hex data error : Illegal data\nS2\0" "24\n", 36);
    // The length of 36 is passed explicitly because the string would otherwise end at the NUL. The
    // literal is split after \0 because "\024" would be read as a single octal escape.
    EXPECT_EQ(Printed(withNul, result), withNul + "\n");
}

class SettingsFileTest : public ::testing::Test {
protected:
    TempFolder folder;
    // Must be declared after folder, whose path it uses; members are destroyed in reverse order,
    // so it also goes before the folder does. "cfg" is only named here, not created, so a save has
    // to make it.
    ScopedEnvironment config{"XDG_CONFIG_HOME", folder.File("cfg")};
};

TEST_F(SettingsFileTest, LivesInTheConfigFolder)
{
    EXPECT_EQ(SettingsFilePath(), folder.File("cfg") + "/ravelist/ravelist.ini");
    ScopedEnvironment noConfig("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnvironment home("HOME", folder.File("home"));
    // The fallback needs a home that exists: NeitherReadNorWrittenWithoutAHome gets an empty
    // settings path when it does not.
    ASSERT_EQ(::mkdir(folder.File("home").c_str(), 0755), 0);
    EXPECT_EQ(SettingsFilePath(), folder.File("home") + "/.config/ravelist/ravelist.ini");
}

TEST_F(SettingsFileTest, HoldsOneLineWithCrLfAndCreatesItsFolders)
{
    g_strSettingsPath = SettingsFilePath();
    g_strIniPath = "/orders/Dev1.ini";
    SaveSettingsFile();
    EXPECT_EQ(ReadFileBytes(g_strSettingsPath), "/orders/Dev1.ini\r\n");
    // The whole listing is compared, so a temporary or backup file left by the save would fail the
    // test. It is repeated below for the case where a file is replaced.
    EXPECT_EQ(FolderEntries(folder.File("cfg/ravelist")), std::vector<std::string>{"ravelist.ini"});

    // An empty path is still saved, as a bare line end. If the save were skipped, the old line
    // would stay and the next GUI start would load it.
    g_strIniPath.clear();
    SaveSettingsFile();
    EXPECT_EQ(ReadFileBytes(g_strSettingsPath), "\r\n");
    EXPECT_EQ(FolderEntries(folder.File("cfg/ravelist")), std::vector<std::string>{"ravelist.ini"});
}

// The settings file keeps the path it held when the new one cannot be
// remembered as its one line, when the user made it read-only, and when it
// is a file of the order itself.
TEST_F(SettingsFileTest, KeepsItsPathWhereTheNewOneMustNotReplaceIt)
{
    g_strSettingsPath = SettingsFilePath();
    g_strIniPath = "/orders/dev1.ini";
    SaveSettingsFile();
    ASSERT_EQ(ReadFileBytes(g_strSettingsPath), "/orders/dev1.ini\r\n");

    for (const char* path : {"/orders/dev2\n/orders/evil.ini", "/orders/dev2\r.ini"}) {
        g_strIniPath = path;
        SaveSettingsFile();
        EXPECT_EQ(ReadFileBytes(g_strSettingsPath), "/orders/dev1.ini\r\n") << "two lines made of " << path;
    }

    ASSERT_EQ(::chmod(g_strSettingsPath.c_str(), 0444), 0);
    g_strIniPath = "/orders/dev3.ini";
    SaveSettingsFile();
    EXPECT_EQ(ReadFileBytes(g_strSettingsPath), "/orders/dev1.ini\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(g_strSettingsPath.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u) << "the read-only file was replaced";
    ASSERT_EQ(::chmod(g_strSettingsPath.c_str(), 0644), 0);

    // A device INI file named ravelist.ini in the settings folder.
    g_strIniPath = g_strSettingsPath;
    WriteFileBytes(g_strSettingsPath, "a device INI file");
    SaveSettingsFile();
    EXPECT_EQ(ReadFileBytes(g_strSettingsPath), "a device INI file");
}

TEST_F(SettingsFileTest, FailureIsIgnored)
{
    // The settings folder cannot exist: a file stands where it would be.
    WriteFileBytes(folder.File("cfg"), "a file");
    g_strSettingsPath = SettingsFilePath();
    g_strIniPath = "/orders/dev1.ini";
    // No result is checked: the call has to come back without throwing and leave the file in its
    // way as it was.
    SaveSettingsFile();
    EXPECT_EQ(ReadFileBytes(folder.File("cfg")), "a file");
}

// Writes a device INI file that loads to a model with the given name.
void WriteDeviceIni(const std::string& path, const std::string& modelName)
{
    // Builds the file with the program's own formatter and default mask, so the tests need no
    // stored sample. The caller's name is what later shows that this very file was loaded.
    CDeviceInfo info;
    info.m_strModelName = modelName;
    info.m_strPackedFile = "dev.pa0";
    std::string bytes = FormatDeviceIni(info, 0);
    // Changes the bytes in place, so it has to run after the formatting and before the write.
    ScrambleIniBytes(bytes, DefaultIniMask());
    WriteFileBytes(path, bytes);
}

class RecordingShell : public IStartupShell, public IMessageBox {
public:
    IMessageBox& WindowMessageBox() override { return *this; }
    void ShowMessage(const std::string& text) override { m_aBoxes.push_back(text); }
    void SetTitle(const std::string& text) override { m_aTitles.push_back(text); }
    std::vector<std::string> m_aBoxes;
    std::vector<std::string> m_aTitles;
};

// A home that does not exist is never made: the run has no settings file,
// reads none in GUI mode and writes none, and says nothing of it.
TEST_F(SettingsFileTest, NeitherReadNorWrittenWithoutAHome)
{
    ScopedEnvironment noConfig("XDG_CONFIG_HOME", std::nullopt);
    // "gone" does not exist either, so creating this home would take two new folders, and the
    // listing at the end would show the first.
    ScopedEnvironment home("HOME", folder.File("gone/home"));
    const std::string here = folder.File("here");
    ASSERT_EQ(::mkdir(here.c_str(), 0755), 0);
    // Runs in an empty folder of its own: a file name built from an empty settings path would be
    // relative and would turn up in this folder's listing.
    ScopedCurrentFolder inHere(here);
    ASSERT_TRUE(inHere.Changed());

    RecordingShell shell;
    g_runOptions.m_bBatch = 0;
    LoadStartupIni(&shell);
    EXPECT_EQ(g_strSettingsPath, "");
    EXPECT_EQ(g_bIniLoaded, 0);
    EXPECT_TRUE(shell.m_aBoxes.empty());
    EXPECT_EQ(shell.m_aTitles, std::vector<std::string>{"ZKV(VELMORA)"});

    // Gives the save something to write, so that the empty settings path is the only reason for it
    // to do nothing.
    g_strIniPath = "/orders/dev1.ini";
    SaveSettingsFile();
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"here"}) << "the home was made";
    EXPECT_EQ(FolderEntries(here), std::vector<std::string>{}) << "a file was written into the current folder";
}

// The host's file system, except that nothing can be made in one folder:
// a folder the user may not write (Program Files), whoever runs the test.
class LockedFolderFileSystem final : public platform::IFileSystem {
public:
    explicit LockedFolderFileSystem(std::string folder) : m_folder(std::move(folder)) {}

    std::string ToExistingHostPath(const std::string& path) const override { return Host().ToExistingHostPath(path); }
    int FindFirstEntry(const std::string& pattern, platform::FoundEntry& entry) const override
    {
        return Host().FindFirstEntry(pattern, entry);
    }
    bool PathExists(const std::string& path) const override { return Host().PathExists(path); }
    bool IsFolder(const std::string& path) const override { return Host().IsFolder(path); }
    bool IsReadOnly(const std::string& path) const override { return Host().IsReadOnly(path); }
    bool CreateFolder(const std::string& path) override { return !InLocked(path) && Host().CreateFolder(path); }
    bool RemoveFolder(const std::string& path) override { return !InLocked(path) && Host().RemoveFolder(path); }
    bool RenameFile(const std::string& from, const std::string& to) override
    {
        return !InLocked(from) && !InLocked(to) && Host().RenameFile(from, to);
    }
    bool RemoveFile(const std::string& path) override { return !InLocked(path) && Host().RemoveFile(path); }
    std::unique_ptr<platform::IInputStream> OpenForReading(const std::string& path) override
    {
        return Host().OpenForReading(path);
    }
    std::unique_ptr<platform::IOutputStream> CreateForWriting(const std::string& path, Creation creation) override
    {
        if (InLocked(path)) {
            ++m_nRefused;
            return nullptr;
        }
        return Host().CreateForWriting(path, creation);
    }
    platform::FileIdentity Identify(const std::string& path) const override { return Host().Identify(path); }
    std::unique_ptr<platform::IOutputFile> CreateOutput(const std::string& path, const std::string& tempBase,
                                                        platform::OutputRefusal& refusal, std::string& errorText) override
    {
        if (InLocked(path)) {
            ++m_nRefused;
            refusal = platform::OutputRefusal::CannotCreate;
            return nullptr;
        }
        return Host().CreateOutput(path, tempBase, refusal, errorText);
    }

    int m_nRefused = 0; // files refused in the locked folder

private:
    static platform::IFileSystem& Host() { return platform::HostFileSystem(); }
    bool InLocked(const std::string& path) const
    {
        // True only for direct entries of the folder. With the folder "/t/P", "/t/P/a" is inside,
        // while "/t/P" itself, "/t/Pq/a" and the deeper "/t/P/s/a" are not.
        return path.size() > m_folder.size() && path.compare(0, m_folder.size(), m_folder) == 0 &&
               path[m_folder.size()] == '/' && path.find('/', m_folder.size() + 1) == std::string::npos;
    }
    std::string m_folder;
};

struct PlaceCase {
    const char* name;
    bool bProgramFolderLocked;
    bool bProgramFolderMissing;
    bool bUserFolder;     // the system names a user folder
    bool bFileBeside;     // a settings file stands beside the program
    bool bFileInUser;     // and one in the user folder
    bool bBesideExpected; // else the user folder's
};

class SettingsFilePlaces : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(SettingsFilePlaces, BesideTheProgramWhereItsFolderCanBeWritten)
{
    const PlaceCase& c = GetParam();
    TempFolder folder;
    const std::string program = folder.File("Program Files/Ravelist");
    const std::string user = folder.File("AppData/Roaming/Ravelist");
    // Parents come before children because mkdir makes one level at a time. The user folder exists
    // in every row, even where the call is not told of it.
    for (const char* level : {"Program Files", "AppData", "AppData/Roaming", "AppData/Roaming/Ravelist"})
        ::mkdir(folder.File(level).c_str(), 0755);
    if (!c.bProgramFolderMissing)
        ::mkdir(program.c_str(), 0755);
    if (c.bFileBeside)
        WriteFileBytes(program + "/ravelist.ini", "beside\r\n");
    if (c.bFileInUser)
        WriteFileBytes(user + "/ravelist.ini", "user\r\n");
    // Taken after the setup and before the call, so any difference afterwards comes from the call
    // itself.
    const std::vector<std::string> before = FolderEntries(program);

    // Rows without a lock use the same wrapper with a folder that none of the test's paths lie in,
    // so everything passes through to the host.
    LockedFolderFileSystem fileSystem(c.bProgramFolderLocked ? program : std::string("/no/such/folder"));
    // Declared after fileSystem, so the selection ends before the object it refers to is
    // destroyed.
    platform::ScopedFileSystem selected(fileSystem);
    // The program folder is passed with its closing slash, and an empty second argument says that
    // the system names no user folder.
    const std::string chosen = SettingsFileBesideProgramOr(program + "/", c.bUserFolder ? user : std::string());
    EXPECT_EQ(chosen, c.bBesideExpected ? program + "/ravelist.ini" : user + "/ravelist.ini");
    EXPECT_EQ(FolderEntries(program), before) << "the probe left a file";
    // A refusal shows that the choice came from trying to create a file and not from looking at
    // attributes. Without a user folder there is nothing to choose, so no attempt is demanded.
    if (c.bProgramFolderLocked && c.bUserFolder) {
        EXPECT_GT(fileSystem.m_nRefused, 0) << "decided without trying to make a file";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsFilePlaces,
    ::testing::Values(
        // A portable copy: beside the program, also when the user folder holds one.
        PlaceCase{"Writable", false, false, true, false, false, true},
        PlaceCase{"WritableBothFiles", false, false, true, true, true, true},
        // Installed where users cannot write: the user's folder, whose file is
        // the one the program can replace.
        PlaceCase{"Locked", true, false, true, false, false, false},
        PlaceCase{"LockedBothFiles", true, false, true, true, true, false},
        PlaceCase{"LockedFileBesideOnly", true, false, true, true, false, false},
        PlaceCase{"ProgramFolderMissing", false, true, true, false, false, false},
        // Without a user folder the program's folder stays (its write fails silently).
        PlaceCase{"LockedNoUserFolder", true, false, false, false, false, true}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

class StartupIniTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A marker: a start that loads nothing must leave the model that was there before.
        g_deviceInfo.m_strModelName = "BEFORE";
        WriteDeviceIni(folder.File("Dev1.ini"), "ALPHA 100");
        // Readable section names, yet not a file that loads. Together with the folder named
        // sub.ini it gives two ways to fail although the name is found on disk.
        WriteFileBytes(folder.File("plain.ini"), "[VERSION]\n[ZKV PASSWORD]\n");
        ::mkdir(folder.File("sub.ini").c_str(), 0755);
    }

    // Stands in for the command-line parsing: fills in the options and runs LoadStartupIni.
    // pendingError plays the message that parsing would have left, which a batch start either
    // keeps or replaces.
    void Start(int bBatch, const std::string& iniArgument, const std::string& pendingError = "")
    {
        g_runOptions.m_bBatch = bBatch;
        g_runOptions.m_bPack = bBatch;
        g_runOptions.m_strIniFile = iniArgument;
        g_runOptions.m_strError = pendingError;
        LoadStartupIni(&shell);
    }

    TempFolder folder;
    ScopedEnvironment config{"XDG_CONFIG_HOME", folder.File("cfg")};
    RecordingShell shell;
};

struct IniCase {
    const char* name;
    std::string argument;     // relative to the test folder unless empty or absolute
    std::string pendingError; // a parse error before the INI is handled
    std::string error;        // batch: m_strError afterwards
    std::string iniPath;      // relative to the test folder unless empty
    int loaded;
};

// Uses WithParamInterface because TestWithParam would bring in a second ::testing::Test base
// beside the fixture's own.
class BatchStartupIni : public StartupIniTest, public ::testing::WithParamInterface<IniCase> {};

TEST_P(BatchStartupIni, LeavesItsMessageInTheErrorText)
{
    const IniCase& c = GetParam();
    {
        // Relative arguments such as "D*.ini" resolve against this folder. The inner scope puts
        // the old current folder back before the checks.
        ScopedCurrentFolder here(folder.Path());
        ASSERT_TRUE(here.Changed());
        Start(1, c.argument, c.pendingError);
    }
    EXPECT_EQ(g_runOptions.m_strError, c.error);
    // The temporary folder may be reached through a symbolic link, while a relative argument is
    // completed with the folder's resolved name, so the expected path has to start from that name.
    const std::string realFolder = test_support::RealFolder(folder.Path());
    EXPECT_EQ(g_strIniPath, c.iniPath.empty() ? "" : realFolder + "/" + c.iniPath);
    EXPECT_EQ(g_bIniLoaded, c.loaded);
    EXPECT_EQ(g_deviceInfo.m_strModelName, c.loaded ? "ALPHA 100" : "BEFORE");
    // The settings path is set in every row, also when no INI file is found.
    EXPECT_EQ(g_strSettingsPath, folder.File("cfg") + "/ravelist/ravelist.ini");
    EXPECT_TRUE(shell.m_aBoxes.empty());
}

// A pending parse error survives a successful load and a missing argument, but a bad argument
// replaces it: "none.ini" starts with "Argument is missing" and ends with "INI file is not found".
INSTANTIATE_TEST_SUITE_P(
    Table, BatchStartupIni,
    ::testing::Values(
        // The letter case of the path is kept on this host.
        IniCase{"Loads", "Dev1.ini", "", "", "Dev1.ini", 1},
        IniCase{"LoadsWithBlanksAround", "  Dev1.ini\t", "", "", "Dev1.ini", 1},
        IniCase{"LoadsByWildcard", "D*.ini", "", "", "Dev1.ini", 1},
        IniCase{"PendingParseErrorStays", "Dev1.ini", "Specify one of -p and -u options",
                "Specify one of -p and -u options", "Dev1.ini", 1},
        IniCase{"NoArgument", "", "", "INI file is not found", "", 0},
        IniCase{"NoArgumentKeepsParseError", "", "Argument is missing", "Argument is missing", "", 0},
        IniCase{"IllegalCharacter", "de;v.ini", "", "Illegal character", "", 0},
        IniCase{"NameBeginningWithMinus", "./-dev.ini", "", "Illegal character", "", 0},
        IniCase{"Missing", "none.ini", "Argument is missing", "INI file is not found", "", 0},
        // A name in another letter case means its one namesake.
        IniCase{"OtherLetterCaseFindsTheNamesake", "DEV1.INI", "", "", "Dev1.ini", 1},
        IniCase{"OtherLetterCaseByWildcard", "dev?.INI", "", "", "Dev1.ini", 1},
        IniCase{"Folder", "sub.ini", "", "INI file is not found", "", 0},
        // A file that does not load keeps its path, so it is remembered.
        IniCase{"NotLoadable", "plain.ini", "", "INI file does not include ZKV information", "plain.ini", 0}),
    [](const ::testing::TestParamInfo<IniCase>& info) { return std::string(info.param.name); });

TEST_F(StartupIniTest, GuiShowsTheLoadedNameInTheTitle)
{
    Start(0, folder.File("Dev1.ini"));
    EXPECT_EQ(g_bIniLoaded, 1);
    // An absolute argument is kept as given, so the plain folder path is enough here.
    EXPECT_EQ(g_strIniPath, folder.File("Dev1.ini"));
    EXPECT_TRUE(shell.m_aBoxes.empty());
    EXPECT_EQ(shell.m_aTitles, std::vector<std::string>{"ZKV(VELMORA) - DEV1"});
}

TEST_F(StartupIniTest, GuiShowsArgumentMessagesInABox)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {folder.File("none.ini"), "INI file is not found"},
        {folder.File("a,b.ini"), "Illegal character"},
        {folder.File("plain.ini"), "INI file does not include ZKV information"},
    };
    for (const auto& [argument, message] : cases) {
        // Each case needs an empty recorder, or the boxes of the case before would still be in the
        // list.
        shell = RecordingShell();
        Start(0, argument, "Unrecognized option -x");
        EXPECT_EQ(shell.m_aBoxes, std::vector<std::string>{message}) << argument;
        // The title stays bare even for plain.ini, whose file is found but does not load.
        EXPECT_EQ(shell.m_aTitles, std::vector<std::string>{"ZKV(VELMORA)"}) << argument;
        EXPECT_EQ(g_bIniLoaded, 0);
        // The parse error of a GUI start is never shown, and stays as it was.
        EXPECT_EQ(g_runOptions.m_strError, "Unrecognized option -x");
    }
}

TEST_F(StartupIniTest, GuiUsesTheRememberedPath)
{
    const std::string settings = folder.File("cfg") + "/ravelist/ravelist.ini";
    ::mkdir(folder.File("cfg").c_str(), 0755);
    ::mkdir(folder.File("cfg/ravelist").c_str(), 0755);
    // Only the first line counts: the blanks before the path and the CR LF after it are dropped,
    // and the second line is ignored.
    WriteFileBytes(settings, "  " + folder.File("Dev1.ini") + "\r\nsecond line\r\n");
    // The empty argument is what sends a GUI start to the settings file.
    Start(0, "");
    EXPECT_EQ(g_bIniLoaded, 1);
    EXPECT_EQ(g_strIniPath, folder.File("Dev1.ini"));
    EXPECT_TRUE(shell.m_aBoxes.empty());
    EXPECT_EQ(shell.m_aTitles, std::vector<std::string>{"ZKV(VELMORA) - DEV1"});
}

TEST_F(StartupIniTest, GuiIgnoresABadRememberedPathSilently)
{
    const std::string settings = folder.File("cfg") + "/ravelist/ravelist.ini";
    ::mkdir(folder.File("cfg").c_str(), 0755);
    ::mkdir(folder.File("cfg/ravelist").c_str(), 0755);
    // Each pair is the file's content and the INI path expected afterwards. plain.ini comes first
    // and leaves its path behind, so the next case also proves that a missing file clears an
    // earlier path.
    const std::vector<std::pair<std::string, std::string>> cases{
        {folder.File("plain.ini") + "\n", folder.File("plain.ini")},
        {folder.File("none.ini") + "\n", ""},
        {folder.File("x;y.ini") + "\n", ""},
        {"", ""},
    };
    for (const auto& [content, iniPath] : cases) {
        shell = RecordingShell();
        WriteFileBytes(settings, content);
        // The same plain.ini and none.ini raise a box when given as an argument. Coming from the
        // settings file they must stay silent.
        Start(0, "");
        EXPECT_TRUE(shell.m_aBoxes.empty()) << content;
        EXPECT_EQ(shell.m_aTitles, std::vector<std::string>{"ZKV(VELMORA)"}) << content;
        EXPECT_EQ(g_strIniPath, iniPath) << content;
        EXPECT_EQ(g_bIniLoaded, 0);
        EXPECT_EQ(g_deviceInfo.m_strModelName, "BEFORE");
    }
}

TEST_F(StartupIniTest, GuiWithoutSettingsFileLoadsNothing)
{
    // Nothing has created the cfg folder here. A batch start without an argument reports "INI file
    // is not found"; a GUI start takes this as normal.
    Start(0, "");
    EXPECT_EQ(g_bIniLoaded, 0);
    EXPECT_TRUE(shell.m_aBoxes.empty());
    EXPECT_EQ(shell.m_aTitles, std::vector<std::string>{"ZKV(VELMORA)"});
    EXPECT_EQ(g_runOptions.m_strError, "");
}

// A device INI file past the loader's bounds, or one whose reading fails
// part-way, is named as such: in the error text of a batch run, in a box of
// the window for the INI argument, and not at all for the remembered path.
TEST_F(StartupIniTest, AnIniFileTooLargeOrUnreadableIsNamed)
{
    const std::string large = folder.File("large.ini");
    WriteFileBytes(large, ReadFileBytes(folder.File("Dev1.ini")) + std::string(INI_FILE_MAX, '\x5A'));
    Start(1, large);
    EXPECT_EQ(g_runOptions.m_strError, "INI file is too large");
    EXPECT_EQ(g_bIniLoaded, 0);
    Start(0, large);
    EXPECT_EQ(shell.m_aBoxes, std::vector<std::string>{"INI file is too large"});

    // The same files on a disk whose reads of the INI file fail part-way.
    const std::string ini = ReadFileBytes(folder.File("Dev1.ini"));
    platform::MemoryVolume volume;
    platform::ScopedFileSystem selected(volume);
    volume.PutFile("/o/Dev1.ini", ini);
    volume.SetReadFault("/o/Dev1.ini", ini.size() / 2);
    Start(1, "/o/Dev1.ini");
    EXPECT_EQ(g_runOptions.m_strError, "Can't read file : /o/Dev1.ini");
    shell = RecordingShell();
    Start(0, "/o/Dev1.ini");
    EXPECT_EQ(shell.m_aBoxes, std::vector<std::string>{"Can't read file : /o/Dev1.ini"});
    EXPECT_EQ(shell.m_aTitles, std::vector<std::string>{"ZKV(VELMORA)"});
    EXPECT_EQ(g_bIniLoaded, 0);
    EXPECT_EQ(g_deviceInfo.m_strModelName, "BEFORE");

    // Remembered, it is passed over in silence.
    volume.PutFile(folder.File("cfg") + "/ravelist/ravelist.ini", "/o/Dev1.ini\r\n");
    shell = RecordingShell();
    Start(0, "");
    EXPECT_TRUE(shell.m_aBoxes.empty());
    EXPECT_EQ(g_bIniLoaded, 0);
}

// The settings file is only the window's memory of the last INI path: a
// read that fails before the end of its first line remembers nothing (a
// path cut short may name another file), and so does a file without end.
TEST_F(StartupIniTest, ASettingsFileNotReadWholeRemembersNothing)
{
    const std::string settings = folder.File("cfg") + "/ravelist/ravelist.ini";
    const std::string ini = ReadFileBytes(folder.File("Dev1.ini"));
    {
        platform::MemoryVolume volume;
        platform::ScopedFileSystem selected(volume);
        volume.PutFile("/o/Dev1.ini", ini);
        volume.PutFile("/o/Dev1.ini.old", ini);
        const std::string line = "/o/Dev1.ini.old\r\n";
        volume.PutFile(settings, line);
        for (const std::size_t after : {std::size_t(0), line.find(".old"), line.size() - 1}) {
            volume.SetReadFault(settings, after);
            shell = RecordingShell();
            Start(0, "");
            EXPECT_EQ(g_bIniLoaded, 0) << after;
            EXPECT_EQ(g_strIniPath, "") << after;
            EXPECT_TRUE(shell.m_aBoxes.empty()) << after;
            EXPECT_EQ(shell.m_aTitles, std::vector<std::string>{"ZKV(VELMORA)"}) << after;
        }
        // Read whole, the line names the file to load.
        volume.ClearReadFaults();
        Start(0, "");
        EXPECT_EQ(g_bIniLoaded, 1);
        EXPECT_EQ(g_strIniPath, "/o/Dev1.ini.old");
    }
    struct stat st {};
    if (::stat("/dev/zero", &st) != 0)
        GTEST_SKIP() << "no /dev/zero";
    g_bIniLoaded = 0;
    g_strIniPath.clear();
    ::mkdir(folder.File("cfg").c_str(), 0755);
    ::mkdir(folder.File("cfg/ravelist").c_str(), 0755);
    ASSERT_EQ(::symlink("/dev/zero", settings.c_str()), 0);
    shell = RecordingShell();
    Start(0, "");
    EXPECT_EQ(g_bIniLoaded, 0);
    EXPECT_EQ(g_strIniPath, "");
    EXPECT_TRUE(shell.m_aBoxes.empty());
}

// FakeGui is passed as a plain function and can carry no state, so its calls are counted in a
// global that the test sets to zero first.
int g_nGuiCalls = 0;
int FakeGui(int argc, const char* const* argv)
{
    ++g_nGuiCalls;
    // Returns 7 only when the arguments arrive unchanged, so one comparison covers both the
    // hand-over and the exit code passed back.
    return argc == 2 && std::string(argv[1]) == "dev.ini" ? 7 : 8;
}

TEST_F(StartupIniTest, GuiModeHandsOverBeforeAnythingIsLoaded)
{
    const char* argv[] = {"ravelist", "dev.ini", nullptr};
    g_nGuiCalls = 0;
    // A marker: RunStartup has to parse the argument into m_strIniFile but leave finding and
    // loading the file to the GUI function.
    g_strIniPath = "untouched";
    EXPECT_EQ(RunStartup(2, argv, FakeGui), 7);
    EXPECT_EQ(g_nGuiCalls, 1);
    EXPECT_EQ(g_runOptions.m_strIniFile, "dev.ini");
    EXPECT_EQ(g_strIniPath, "untouched");
}

TEST_F(StartupIniTest, GuiModeWithoutGuiFailsAndWritesNoSettings)
{
    const std::string ini = folder.File("Dev1.ini");
    const char* argv[] = {"ravelist", ini.c_str(), nullptr};
    // With no GUI function to hand over to, RunStartup loads the INI file itself and still returns
    // 1.
    EXPECT_EQ(RunStartup(2, argv), 1);
    EXPECT_EQ(g_bIniLoaded, 1);
    EXPECT_EQ(g_deviceInfo.m_strModelName, "ALPHA 100");
    struct stat st {};
    // A save would have created cfg, as HoldsOneLineWithCrLfAndCreatesItsFolders shows, so its
    // absence proves that none took place.
    EXPECT_NE(::stat(folder.File("cfg").c_str(), &st), 0);
}

} // namespace
