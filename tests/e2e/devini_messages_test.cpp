// devini's failures as a user sees them: for each way a run can fail, the
// whole text on the standard error stream, exit status 1, nothing on the
// standard output and nothing written. A command line that is wrong prints
// the usage text alone; a mask that is no byte says so before anything
// else is looked at; a file that cannot be written or a standard output
// that takes nothing is named.

#include "e2e_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace e2e {
namespace {

const std::string kUsage = "usage: devini decode IN OUT [--mask 0xNN]   unscramble a device INI file\n"
                           "       devini encode IN OUT [--mask 0xNN]   scramble a plain device INI text\n"
                           "       devini show INI [--mask 0xNN]        print the model the loader builds\n"
                           "       devini build DESC OUT [--mask 0xNN]  write a device INI file from a description\n"
                           "       devini --help | --version\n";

struct Case {
    std::vector<std::string> args;
    std::string err;
};

class DeviniMessages : public OrderTest {
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        BuildIni(Golden("device.desc"), Ini());
        const ProgramRun decoded = Devini({"decode", Ini(), Plain()});
        ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
        MakeFolder(In("folder"));
    }

    std::string Plain() const { return In("plain.ini"); }
    std::string Desc() const { return Ini() + ".desc"; }

    ProgramRun Devini(const std::vector<std::string>& args, const std::string& stdoutDevice = "") const
    {
        return RunProgram(DEVINI_EXE, args, {}, stdoutDevice);
    }

    // Each case fails with its text and exit status 1, prints nothing on the
    // standard output and leaves the order's folder as it was.
    void ExpectFailures(const std::vector<Case>& cases)
    {
        const std::vector<std::string> files = FolderEntries(Dir());
        for (const Case& c : cases) {
            const ProgramRun run = Devini(c.args);
            std::string line;
            for (const std::string& arg : c.args)
                line += " '" + arg + "'";
            EXPECT_EQ(run.exitCode, 1) << line;
            EXPECT_EQ(run.err, c.err) << line;
            EXPECT_EQ(run.out, "") << line;
        }
        EXPECT_EQ(FolderEntries(Dir()), files) << "a failed run wrote nothing";
        EXPECT_EQ(FolderEntries(In("folder")), std::vector<std::string>{});
    }
};

TEST_F(DeviniMessages, AWrongCommandLinePrintsTheUsageText)
{
    ExpectFailures({
        {{}, kUsage},
        {{"frobnicate", "a", "b"}, kUsage},
        {{"show"}, kUsage},
        {{"show", "a", "b"}, kUsage},
        {{"decode", "a"}, kUsage},
        {{"encode", "a", "b", "c"}, kUsage},
        {{"build", "a"}, kUsage},
        {{"encode", Plain(), In("out.ini"), "--mask"}, kUsage},
        {{"show", Ini(), "--mask", "0x01", "--mask"}, kUsage},
        {{"--mask"}, kUsage}, // the first word is the command
        {{"--mask", "0x01"}, kUsage},
        {{"--help", "x"}, kUsage},
        {{"--version", "x"}, kUsage},
        {{"--help", "--mask", "0x01"}, kUsage},
    });
}

TEST_F(DeviniMessages, AMaskThatIsNoByteIsNamedFirst)
{
    const auto invalid = [](const std::string& mask) {
        return "devini: invalid mask '" + mask + "' (expected 0x00 to 0xFF)\n";
    };
    ExpectFailures({
        {{"show", Ini(), "--mask", ""}, invalid("")},
        {{"show", Ini(), "--mask", "0x"}, invalid("0x")},
        {{"show", Ini(), "--mask", "0x1FF"}, invalid("0x1FF")},
        {{"show", Ini(), "--mask", "-0x1"}, invalid("-0x1")},
        {{"decode", Ini(), In("out.ini"), "--mask", "0x5A", "--mask", "0xQ"}, invalid("0xQ")},
        // Before the command and the number of files are looked at.
        {{"frobnicate", "--mask", "0xZZ"}, invalid("0xZZ")},
        {{"build", "--mask", "5A"}, invalid("5A")},
    });
}

TEST_F(DeviniMessages, AFileThatCannotBeWrittenIsNamed)
{
    const std::string folder = In("folder");
    const std::string noFolder = In("no/such/out.ini");
    ExpectFailures({
        {{"decode", Ini(), folder}, "devini: " + folder + ": cannot write file\n"},
        {{"encode", Plain(), folder}, "devini: " + folder + ": cannot write file\n"},
        {{"build", Desc(), folder}, "devini: " + folder + ": cannot write file\n"},
        {{"decode", Ini(), noFolder}, "devini: " + noFolder + ": cannot write file\n"},
        {{"encode", Plain(), noFolder}, "devini: " + noFolder + ": cannot write file\n"},
        {{"build", Desc(), noFolder}, "devini: " + noFolder + ": cannot write file\n"},
        // The input is read before the output is looked at.
        {{"decode", folder, noFolder}, "devini: " + folder + ": cannot open file\n"},
        {{"decode", Plain(), noFolder}, "devini: " + Plain() + ": not a device INI file\n"},
        {{"encode", Ini(), noFolder}, "devini: " + Ini() + ": not a device INI file\n"},
        {{"show", Ini(), "--mask", "0x00"}, "devini: " + Ini() + ": not a device INI file\n"},
        // Beside a command, --version is a file name.
        {{"show", "--version"}, "devini: --version: cannot open file\n"},
    });
}

// A standard output that takes nothing: show names it; the help and version
// texts, which are all the run has to say, fail without a word.
TEST_F(DeviniMessages, AStandardOutputThatTakesNothingFailsTheRun)
{
    if (!WindowsBin().empty())
        GTEST_SKIP() << "no /dev/full for the Windows program";
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"show", Ini()}, "devini: standard output: cannot write file\n"},
        {{"show", Plain(), "--mask", "0x00"}, "devini: standard output: cannot write file\n"},
        {{"--help"}, ""},
        {{"--version"}, ""},
    };
    const std::vector<std::string> files = FolderEntries(Dir());
    for (const auto& c : cases) {
        const ProgramRun run = Devini(c.args, "/dev/full");
        EXPECT_EQ(run.exitCode, 1) << c.args[0];
        EXPECT_EQ(run.err, c.err) << c.args[0];
    }
    EXPECT_EQ(FolderEntries(Dir()), files);
}

} // namespace
} // namespace e2e
