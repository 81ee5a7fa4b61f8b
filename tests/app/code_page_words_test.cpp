// Words of a Windows command line that the ANSI code page cannot hold
// exactly (here made over a Latin-1 code page of the test's own): each
// stands with a "?" for what the code page lacks and is refused, never
// taken for what the "?" would name. The INI argument is refused before it
// is searched for (its "?" would match another file as a wildcard), a
// folder of -d or a name of -n at the first file of the order, a version,
// a password or a password file at once.

#include "app/batch_run.h"
#include "app/command_line.h"
#include "app/order_run.h"
#include "app/run_state_reset.h"
#include "app/startup.h"
#include "check/check_engine.h"
#include "model/device_description.h"
#include "model/device_info.h"
#include "model/device_ini.h"
#include "platform/command_line_words.h"
#include "platform/scoped_environment.h"
#include "state/run_state.h"
#include "support/checker_harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using test_support::ScopedCurrentFolder;
using test_support::ScopedEnvironment;
using test_support::TempFolder;
using test_support::WriteFileBytes;

class Latin1 final : public platform::IAnsiCodePage {
public:
    platform::CAnsiText FromWide(const std::wstring& wide) const override
    {
        platform::CAnsiText result;
        for (const wchar_t c : wide) {
            const bool bHeld = static_cast<unsigned long>(c) < 0x100;
            result.text += bHeld ? static_cast<char>(c) : '?';
            result.bExact = result.bExact && bHeld;
        }
        return result;
    }
};

// The words of a wide command line after the program's name, as a Windows
// host's start-up takes them: the C runtime's own words are the
// conversions with a look-alike "O" for U+03A9.
platform::CCommandLineWords WindowsWords(const std::vector<std::wstring>& args)
{
    std::vector<std::wstring> wide{L"ravelist.exe"};
    wide.insert(wide.end(), args.begin(), args.end());
    std::vector<std::string> runtime;
    for (const std::wstring& w : wide) {
        std::string word;
        for (const wchar_t c : w)
            word += c == L'\u03A9' ? 'O' : static_cast<unsigned long>(c) < 0x100 ? static_cast<char>(c) : '?';
        runtime.push_back(word);
    }
    std::vector<const char*> argv;
    for (const std::string& word : runtime)
        argv.push_back(word.c_str());
    argv.push_back(nullptr);
    return platform::CCommandLineWords(static_cast<int>(runtime.size()), argv.data(), wide, Latin1());
}

void Parse(const std::vector<std::wstring>& args)
{
    ResetRunState();
    ParseCommandLine(WindowsWords(args), nullptr);
}

TEST(CodePageWords, ParsingMarksOrRefusesAWordTheCodePageCannotHold)
{
    const struct {
        const char* what;
        std::vector<std::wstring> args;
        std::string error;
        int iniNotHeld, folderNotHeld, baseNameNotHeld;
        std::string ini, folder, baseName;
    } cases[] = {
        {"the INI file", {L"-p", L"D:\\\u03A9x\\dev.ini"}, "", 1, 0, 0, "D:\\?x\\dev.ini", "", ""},
        {"a later INI file that is held replaces it", {L"-p", L"\u03A9.ini", L"D:\\dev.ini"}, "", 0, 0, 0,
         "D:\\dev.ini", "", ""},
        {"a later one that is not held replaces a held one", {L"-p", L"D:\\dev.ini", L"\u4E2D.ini"}, "", 1, 0, 0,
         "?.ini", "", ""},
        {"the folder of -d", {L"-p", L"-d", L"D:\\\u03A9x", L"dev.ini"}, "", 0, 1, 0, "dev.ini", "D:\\?x", ""},
        {"the name of -n", {L"-p", L"-n", L"\u03A9rom", L"dev.ini"}, "", 0, 0, 1, "dev.ini", "", "?rom"},
        {"a held character beyond ASCII is no reason", {L"-p", L"-d", L"D:\\\u00E9x", L"D:\\\u00E9x\\dev.ini"}, "",
         0, 0, 0, "D:\\\xE9x\\dev.ini", "D:\\\xE9x", ""},
        {"the version of -s1", {L"-p", L"-s1", L"M\u03A93", L"dev.ini"},
         "Illegal character in parameter of -s1 option", 0, 0, 0, "", "", ""},
        {"the password of -s2", {L"-p", L"-s1", L"M03", L"-s2", L"Secret\u03A9", L"dev.ini"},
         "Illegal character in parameter of -s2 option", 0, 0, 0, "", "", ""},
        {"the file of --password-file", {L"-p", L"-s1", L"M03", L"--password-file", L"D:\\\u03A9\\pw", L"dev.ini"},
         "Illegal character in parameter of --password-file option", 0, 0, 0, "", "", ""},
    };
    for (const auto& c : cases) {
        Parse(c.args);
        const CRunOptions& o = g_runOptions;
        EXPECT_EQ(o.m_strError, c.error) << c.what;
        EXPECT_EQ(o.m_bIniFileNotHeld, c.iniNotHeld) << c.what;
        EXPECT_EQ(o.m_bFolderNotHeld, c.folderNotHeld) << c.what;
        EXPECT_EQ(o.m_bBaseNameNotHeld, c.baseNameNotHeld) << c.what;
        if (c.error.empty()) {
            EXPECT_EQ(o.m_strIniFile, c.ini) << c.what;
            EXPECT_EQ(o.m_strFolder, c.folder) << c.what;
            EXPECT_EQ(o.m_strBaseName, c.baseName) << c.what;
        } else {
            EXPECT_TRUE(!o.m_bSecurityVersion || o.m_strSecurityVersion == "M03") << c.what << ": no other version";
            EXPECT_EQ(o.m_bSecurityPassword, 0) << c.what << ": no password taken";
        }
    }
    ResetRunState();
}

void WriteDeviceIni(const std::string& path)
{
    CDeviceInfo info;
    info.m_strModelName = "WRONG ORDER";
    info.m_strPackedFile = "dev.pa0";
    std::string bytes = FormatDeviceIni(info, 0);
    ScrambleIniBytes(bytes, DefaultIniMask());
    WriteFileBytes(path, bytes);
}

class NotHeldIniArgument : public ::testing::Test {
protected:
    void SetUp() override { WriteDeviceIni(folder.File("a.ini")); }
    void TearDown() override { ResetRunState(); }

    class Shell : public IStartupShell, public IMessageBox {
    public:
        IMessageBox& WindowMessageBox() override { return *this; }
        void ShowMessage(const std::string& text) override { boxes.push_back(text); }
        void SetTitle(const std::string&) override {}
        std::vector<std::string> boxes;
    };

    TempFolder folder;
    ScopedEnvironment config{"XDG_CONFIG_HOME", folder.File("cfg")};
};

// "?.ini" is what the code page makes of U+4E2D ".ini"; as a wildcard it
// matches a.ini, another order, which must not load.
TEST_F(NotHeldIniArgument, IsRefusedBeforeAnySearchInBothModes)
{
    for (const int bBatch : {1, 0}) {
        ScopedCurrentFolder here(folder.Path());
        ASSERT_TRUE(here.Changed());
        Parse(bBatch ? std::vector<std::wstring>{L"-p", L"\u4E2D.ini"} : std::vector<std::wstring>{L"\u4E2D.ini"});
        ASSERT_EQ(g_runOptions.m_strIniFile, "?.ini");
        Shell shell;
        LoadStartupIni(bBatch ? nullptr : &shell);
        EXPECT_EQ(g_bIniLoaded, 0) << bBatch;
        EXPECT_EQ(g_strIniPath, "") << bBatch;
        EXPECT_NE(g_deviceInfo.m_strModelName, "WRONG ORDER") << bBatch;
        if (bBatch)
            EXPECT_EQ(g_runOptions.m_strError, "Illegal character");
        else
            EXPECT_EQ(shell.boxes, std::vector<std::string>{"Illegal character"});
    }
}

// The same word, held (a "?" the user typed), is the wildcard it has
// always been: the rule above is for words not held alone.
TEST_F(NotHeldIniArgument, AHeldWildcardStillFindsItsFile)
{
    ScopedCurrentFolder here(folder.Path());
    ASSERT_TRUE(here.Changed());
    Parse({L"-p", L"?.ini"});
    LoadStartupIni(nullptr);
    EXPECT_EQ(g_runOptions.m_strError, "");
    EXPECT_EQ(g_bIniLoaded, 1);
}

// A folder of -d or a name of -n that is not held stands in every path of
// the order: the first file checked is refused, in pack and in unpack.
TEST(CodePageWords, TheBatchRefusesEveryFileOfAFolderOrNameNotHeld)
{
    const struct {
        const char* what;
        std::vector<std::wstring> args;
        int runMode;
        std::string error;
    } cases[] = {
        {"pack into a folder not held", {L"-p", L"-d", L"/o/\u03A9x", L"dev.ini"}, RUN_MODE_PACK,
         "Illegal character : /o/?x/rom.s"},
        {"unpack into a folder not held", {L"-u", L"-d", L"/o/\u03A9x", L"dev.ini"}, RUN_MODE_UNPACK,
         "Illegal character : /o/?x/back.s"},
        {"pack under a name not held", {L"-p", L"-n", L"\u03A9rom", L"dev.ini"}, RUN_MODE_PACK,
         "Illegal character : /in/?rom.s"},
        {"a held folder beyond ASCII passes", {L"-p", L"-d", L"/o/\u00E9x", L"dev.ini"}, RUN_MODE_PACK, ""},
    };
    for (const auto& c : cases) {
        Parse(c.args);
        g_deviceInfo.Clear();
        auto input = std::make_unique<CInputFile>();
        input->m_strPath = "/in/rom.s";
        g_deviceInfo.m_aInputFiles.push_back(std::move(input));
        auto output = std::make_unique<COutputFile>();
        output->m_strPath = "/in/back.s";
        g_deviceInfo.m_aOutputFiles.push_back(std::move(output));
        g_deviceInfo.m_strPackedFile = "/in/dev.pa0";
        g_deviceInfo.m_strUnpackSource = "/in/dev.pa0";
        const CRunOptions& o = g_runOptions;
        if (o.m_bFolder)
            ApplyFolderOption(o.m_strFolder);
        if (o.m_bBaseName)
            ApplyBaseNameOption(o.m_strBaseName);
        g_nRunMode = c.runMode;
        OrderRun run(c.runMode == RUN_MODE_PACK ? CheckDirection::Pack : CheckDirection::Unpack);
        EXPECT_EQ(CheckBatchNames(run), c.error.empty() ? 1 : 0) << c.what;
        EXPECT_EQ(g_runOptions.m_strError, c.error) << c.what;
    }
    ResetRunState();
}

} // namespace
