// The password of a batch pack given off the command line: piped into
// `-s2 -`, or in the file of `--password-file`. The packed file is the one
// `-s2 PASSWORD` makes, and a password that cannot be taken stops the run
// before anything is written.

#include "e2e_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace e2e {
namespace {

// The golden order's packed file holds this password (expected.pa0).
const std::string kGoldenPassword = "Secret#1";

class PasswordOffTheCommandLine : public OrderTest {
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        MakeGoldenOrder();
    }

    ProgramRun RavelistWithInput(const std::vector<std::string>& args, const std::string& input) const
    {
        // What the command line shows of the run (ps, /proc/PID/cmdline):
        // never the password.
        for (const std::string& a : args)
            EXPECT_EQ(a.find(kGoldenPassword), std::string::npos) << a;
        return RunProgram(RAVELIST_EXE, args,
                          {{"XDG_CONFIG_HOME", m_root.File("cfg")},
                           {"DISPLAY", std::nullopt},
                           {"WAYLAND_DISPLAY", std::nullopt}},
                          "", "", input);
    }

    std::string Packed() const { return In("ORD7X1.pa0"); }

    void ExpectGoldenPack(const ProgramRun& run) const
    {
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const std::string packed = ReadFileBytes(Packed());
        const std::vector<std::string> lines = CrLfLines(packed);
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
                  (std::vector<std::string>{"*\\PASSWORD", "*VERSION M03", "*VALUE " + kGoldenPassword, "*\\END"}));
        EXPECT_EQ(packed, Golden("expected.pa0")) << "the packed file of -s2 " << kGoldenPassword;
        EXPECT_EQ(TemporaryLeftovers(Dir()), std::vector<std::string>{});
    }

    void ExpectRefused(const ProgramRun& run, const std::string& error) const
    {
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, error + "\n");
        EXPECT_FALSE(Exists(Packed())) << "a packed file was written";
    }
};

TEST_F(PasswordOffTheCommandLine, PipedIntoTheStandardInput)
{
    // printf '%s\n' "$ORDER_PASSWORD" | ravelist -p -s1 M03 -s2 - -d DIR INI
    ExpectGoldenPack(RavelistWithInput({"-p", "-s1", "M03", "-s2", "-", "-d", Dir(), Ini()}, kGoldenPassword + "\n"));
}

TEST_F(PasswordOffTheCommandLine, PipedFromWindowsTextWithItsLineEnd)
{
    ExpectGoldenPack(
        RavelistWithInput({"-p", "-s1", "M03", "-s2", "-", "-d", Dir(), Ini()}, kGoldenPassword + "\r\nnext\r\n"));
}

TEST_F(PasswordOffTheCommandLine, ReadFromAPasswordFile)
{
    // Written on Windows, in a folder whose name has a blank.
    const std::string folder = Sub("secret files");
    const std::string file = folder + "/order 1.pw";
    WriteFileBytes(file, kGoldenPassword + "\r\n");
    ExpectGoldenPack(RavelistWithInput({"-p", "-s1", "M03", "--password-file", file, "-d", Dir(), Ini()}, "other\n"));
}

TEST_F(PasswordOffTheCommandLine, APasswordThatCannotBeTakenStopsTheRun)
{
    const std::vector<std::string> fromInput{"-p", "-s1", "M03", "-s2", "-", "-d", Dir(), Ini()};
    ExpectRefused(RavelistWithInput(fromInput, ""), "Can't omit parameter of -s2 option");
    ExpectRefused(RavelistWithInput(fromInput, "\n" + kGoldenPassword + "\n"), "Can't omit parameter of -s2 option");
    ExpectRefused(RavelistWithInput(fromInput, "Secret\r#1\n"), "Illegal character in parameter of -s2 option");

    const std::string missing = In("none.pw");
    ExpectRefused(RavelistWithInput({"-p", "-s1", "M03", "--password-file", missing, "-d", Dir(), Ini()}, ""),
                  "Can't open password file : " + missing);
    const std::string empty = In("empty.pw");
    WriteFileBytes(empty, "");
    ExpectRefused(RavelistWithInput({"-p", "-s1", "M03", "--password-file", empty, "-d", Dir(), Ini()}, ""),
                  "No password in password file : " + empty);
    ExpectRefused(RavelistWithInput({"-p", "-s1", "M03", "-s2", "x", "--password-file", empty, "-d", Dir(), Ini()},
                                    ""),
                  "Specify one of -s2 and --password-file options");
}

} // namespace
} // namespace e2e
