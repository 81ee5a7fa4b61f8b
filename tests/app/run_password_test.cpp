// The password of a run: the process is not dumpable once one is taken, by
// any of the ways in, and every copy of it in the run options is
// overwritten, when it is replaced and when the run ends.

#include "app/command_line.h"
#include "app/dialog_rules.h"
#include "app/run_password.h"
#include "app/startup.h"
#include "platform/scoped_environment.h"
#include "state/run_state.h"
#include "support/checker_harness.h"
#include "support/piped_input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/prctl.h>
#include <vector>

namespace {

using test_support::PipedInput;
using test_support::ScopedEnvironment;
using test_support::TempFolder;
using test_support::WriteFileBytes;

// Whether every byte the string's storage holds, up to its capacity, is
// zero: nothing of an earlier text is left in it.
bool StorageIsZero(const std::string& text)
{
    const char* bytes = text.data();
    for (std::size_t i = 0; i < text.capacity(); ++i)
        if (bytes[i] != '\0')
            return false;
    return true;
}

int Dumpable() { return ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0); }

// Each test starts from a dumpable process, whatever ran before it in this
// process.
class RunPasswordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0), 0);
        ASSERT_EQ(Dumpable(), 1);
    }

    static void Parse(std::vector<std::string> args, std::FILE* standardInput)
    {
        args.insert(args.begin(), "ravelist");
        std::vector<const char*> argv;
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        argv.push_back(nullptr);
        ParseCommandLine(static_cast<int>(args.size()), argv.data(), standardInput);
    }
};

struct WayCase {
    const char* name;
    std::vector<std::string> args; // "<file>" stands for a password file holding "FromFile1"
    std::string password;          // "": none is taken, the process stays dumpable
};

class PasswordWays : public RunPasswordTest, public ::testing::WithParamInterface<WayCase> {};

TEST_P(PasswordWays, MakeTheProcessNotDumpable)
{
    const WayCase& c = GetParam();
    const TempFolder folder;
    WriteFileBytes(folder.File("pw"), "FromFile1\n");
    std::vector<std::string> args;
    for (const std::string& a : c.args)
        args.push_back(a == "<file>" ? folder.File("pw") : a);
    const PipedInput input("FromInput1\n");
    Parse(args, input.File());
    ASSERT_EQ(g_runOptions.m_strError, "");
    EXPECT_EQ(g_runOptions.m_strSecurityPassword, c.password);
    EXPECT_EQ(Dumpable(), c.password.empty() ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PasswordWays,
    ::testing::Values(WayCase{"Word", {"-p", "-s1", "M03", "-s2", "FromWord1", "dev.ini"}, "FromWord1"},
                      WayCase{"StandardInput", {"-p", "-s1", "M03", "-s2", "-", "dev.ini"}, "FromInput1"},
                      WayCase{"File", {"-p", "-s1", "M03", "--password-file", "<file>", "dev.ini"}, "FromFile1"},
                      WayCase{"ForTheWindow", {"-s1", "M03", "-s2", "-", "dev.ini"}, "FromInput1"},
                      // Nothing to hide: a run without a password stays as it was.
                      WayCase{"None", {"-p", "-s1", "M03", "dev.ini"}, ""}),
    [](const ::testing::TestParamInfo<WayCase>& info) { return std::string(info.param.name); });

TEST_F(RunPasswordTest, TheDialogMakesTheProcessNotDumpableWhenItAccepts)
{
    EXPECT_NE(AcceptPassword("abc", 4, 8), "");
    EXPECT_EQ(Dumpable(), 1) << "a refused text is no password of the run";
    EXPECT_EQ(AcceptPassword("abcd1234", 4, 8), "");
    EXPECT_EQ(Dumpable(), 0);
}

TEST_F(RunPasswordTest, ReplacedPasswordIsOverwritten)
{
    // Long enough to stand in storage of its own, which the shorter one
    // that replaces it reuses.
    const std::string first(40, 'x');
    StoreRunPassword(first);
    const std::string& stored = g_runOptions.m_strSecurityPassword;
    const char* storage = stored.data();
    StoreRunPassword("short");
    ASSERT_EQ(stored.data(), storage) << "the storage moved: what it held cannot be looked at";
    EXPECT_EQ(stored, "short");
    EXPECT_EQ(std::string(storage + 5, first.size() - 5).find('x'), std::string::npos)
        << "the earlier password is still in the storage";

    WipeRunPassword();
    EXPECT_EQ(g_runOptions.m_bSecurityPassword, 0);
    EXPECT_TRUE(stored.empty());
    EXPECT_TRUE(StorageIsZero(stored));
}

std::string g_strPasswordInWindow;
int RecordingGui(int, const char* const*)
{
    g_strPasswordInWindow = g_runOptions.m_strSecurityPassword;
    return 0;
}

class RunEndTest : public RunPasswordTest {
protected:
    void ExpectWiped() const
    {
        EXPECT_EQ(g_runOptions.m_bSecurityPassword, 0);
        EXPECT_TRUE(g_runOptions.m_strSecurityPassword.empty());
        EXPECT_TRUE(StorageIsZero(g_runOptions.m_strSecurityPassword));
    }

    const TempFolder folder;
    const ScopedEnvironment config{"XDG_CONFIG_HOME", folder.File("cfg")};
    const std::string missing = folder.File("missing.ini");
    const std::string password = std::string(32, 'S');
};

TEST_F(RunEndTest, BatchRunOverwritesThePassword)
{
    // Failed here, as its INI file is missing.
    const char* argv[] = {"ravelist", "-p", "-s1", "M03", "-s2", password.c_str(), missing.c_str(), nullptr};
    EXPECT_EQ(RunStartup(7, argv), 1);
    EXPECT_EQ(g_runOptions.m_strError, "INI file is not found");
    ExpectWiped();
}

TEST_F(RunEndTest, WindowRunOverwritesThePasswordWhenTheWindowCloses)
{
    const char* argv[] = {"ravelist", "-s1", "M03", "-s2", password.c_str(), missing.c_str(), nullptr};
    g_strPasswordInWindow.clear();
    EXPECT_EQ(RunStartup(6, argv, RecordingGui), 0);
    EXPECT_EQ(g_strPasswordInWindow, password) << "the window's pack needs it while it is open";
    ExpectWiped();
}

} // namespace
