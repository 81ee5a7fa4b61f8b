/*
 * Runs ParseCommandLine on word lists and checks what it leaves in the global g_runOptions. The
 * Parse helper resets that record before each run, so one test can parse several lines in turn. A
 * table covers the error texts together with the batch flag, and the single tests after it cover
 * the values stored, where parsing stops and what is kept after a refused value. The last test
 * parses nothing: it pins the defaults of a new record and the numbers of the run modes.
 */
#include "app/command_line.h"
#include "state/run_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes the words by value because the program name has to be put before them, as in the argv of
// main.
void Parse(std::vector<std::string> args)
{
    g_runOptions = CRunOptions();
    // Must come before the pointers are collected: inserting moves the strings, and pointers taken
    // earlier would no longer be valid.
    args.insert(args.begin(), "ravelist");
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    // The closing null pointer follows the convention of main and is not counted in the argument
    // count passed below.
    argv.push_back(nullptr);
    ParseCommandLine(static_cast<int>(args.size()), argv.data());
}

struct ErrorCase {
    std::vector<std::string> args;
    std::string error;
    // The expected batch flag also shows how far the parse got: "-x -p" gives 0 because the stop
    // comes before -p is read.
    int batch;
};

class CommandLineErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(CommandLineErrors, LeavesTheLastErrorText)
{
    const ErrorCase& c = GetParam();
    Parse(c.args);
    EXPECT_EQ(g_runOptions.m_strError, c.error);
    EXPECT_EQ(g_runOptions.m_bBatch, c.batch);
}

// A parameter counts as missing at the end of the line, when it is empty, or when the next word is
// itself an option, as in "-p -s1 -u". An unknown flag ends the parse, but a malformed option that
// takes a parameter, such as "-dx", does not: the -p after it is still read, so the batch flag is
// 1. "-px" sets the batch flag first and stops then.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineErrors,
    ::testing::Values(
        ErrorCase{{"-p", "dev.ini"}, "", 1},
        ErrorCase{{"dev.ini"}, "", 0},
        ErrorCase{{}, "", 0},
        ErrorCase{{"-p", "-d"}, "Argument is missing", 1},
        ErrorCase{{"-p", "-n", ""}, "Argument is missing", 1},
        ErrorCase{{"-p", "-d", "-n", "X", "dev.ini"}, "Argument is missing", 1},
        ErrorCase{{"-p", "-s2", "secret", "dev.ini"}, "Can't omit -s1 option", 1},
        ErrorCase{{"-P", "dev.ini"}, "Unrecognized option -P", 0},
        ErrorCase{{"-px", "dev.ini"}, "Unrecognized option -px", 1},
        ErrorCase{{"-dx", "C:\\out", "-p", "dev.ini"}, "Unrecognized option -dx", 1},
        ErrorCase{{"-x", "-p", "dev.ini"}, "Unrecognized option -x", 0},
        ErrorCase{{"-", "-p"}, "Unrecognized option -", 0},
        ErrorCase{{"-p", "-s"}, "Unrecognized option -s", 1},
        ErrorCase{{"-p", "-s3", "x"}, "Unrecognized option -s3", 1},
        ErrorCase{{"-p", "-s1"}, "Can't omit parameter of -s1 option", 1},
        ErrorCase{{"-p", "-s1", "-u"}, "Can't omit parameter of -s1 option", 1},
        ErrorCase{{"-p", "-s1", "M03", "-s2"}, "Can't omit parameter of -s2 option", 1},
        ErrorCase{{"-p", "-u", "dev.ini"}, "Specify one of -p and -u options", 1},
        // A version or password that would not stay one line of the
        // packed file: a line end (as a password file written on Windows
        // leaves it) or the end-of-file byte. Parsing stops.
        ErrorCase{{"-p", "-s1", "M03\r", "dev.ini"}, "Illegal character in parameter of -s1 option", 1},
        ErrorCase{{"-p", "-s1", "M03", "-s2", "pw\r", "dev.ini"}, "Illegal character in parameter of -s2 option", 1},
        ErrorCase{{"-p", "-s1", "M03", "-s2", "a\nb", "-u"}, "Illegal character in parameter of -s2 option", 1},
        ErrorCase{{"-p", "-s1", "M\x1a", "dev.ini"}, "Illegal character in parameter of -s1 option", 1},
        // A stop on an earlier error keeps its text over the -p/-u clash.
        ErrorCase{{"-p", "-ux", "dev.ini"}, "Unrecognized option -ux", 1},
        // -s2 without -s1 is only found when nothing stopped the parse.
        ErrorCase{{"-s2", "pw", "-q"}, "Unrecognized option -q", 0},
        // A later malformed word replaces an earlier error text.
        ErrorCase{{"-dx", "a", "-nx", "b", "-p"}, "Unrecognized option -nx", 1}));

TEST(CommandLine, StoresEveryOption)
{
    // Here -u alone turns on batch mode, and options with parameters may follow in a row. Two INI
    // names are given to show which one wins.
    Parse({"-u", "-d", "/out", "-n", "NEW", "-s1", "M03", "-s2", "pw", "first.ini", "second.ini"});
    const CRunOptions& o = g_runOptions;
    EXPECT_EQ(o.m_strError, "");
    EXPECT_EQ(o.m_bBatch, 1);
    EXPECT_EQ(o.m_bPack, 0);
    EXPECT_EQ(o.m_bUnpack, 1);
    EXPECT_EQ(o.m_bFolder, 1);
    EXPECT_EQ(o.m_strFolder, "/out");
    EXPECT_EQ(o.m_bBaseName, 1);
    EXPECT_EQ(o.m_strBaseName, "NEW");
    EXPECT_EQ(o.m_bSecurityVersion, 1);
    EXPECT_EQ(o.m_strSecurityVersion, "M03");
    EXPECT_EQ(o.m_bSecurityPassword, 1);
    EXPECT_EQ(o.m_strSecurityPassword, "pw");
    EXPECT_EQ(o.m_strIniFile, "second.ini"); // the last INI word is used
}

TEST(CommandLine, RefusedSecurityValueIsNotKept)
{
    // A window started with such a value must not pack it either.
    Parse({"-s1", "M03", "-s2", "pw\r", "dev.ini"});
    EXPECT_EQ(g_runOptions.m_bBatch, 0);
    // The version was accepted before the parse stopped at the password, so it stays. Of the
    // refused password neither the flag nor the text may be set.
    EXPECT_EQ(g_runOptions.m_bSecurityVersion, 1);
    EXPECT_EQ(g_runOptions.m_bSecurityPassword, 0);
    EXPECT_EQ(g_runOptions.m_strSecurityPassword, "");
}

TEST(CommandLine, MalformedParameterOptionStillConsumesAndStores)
{
    // The word after "-dx" is still taken as the parameter and stored as the folder, although the
    // option itself is reported as unrecognized.
    Parse({"-dx", "C:\\out", "-p", "dev.ini"});
    EXPECT_EQ(g_runOptions.m_strFolder, "C:\\out");
    EXPECT_EQ(g_runOptions.m_bFolder, 1);
    EXPECT_EQ(g_runOptions.m_bPack, 1); // later words are still parsed
    EXPECT_EQ(g_runOptions.m_strIniFile, "dev.ini");

    // Parse starts from a new record, so nothing of the first line can satisfy the checks of the
    // second.
    Parse({"-s1x", "M03", "dev.ini"});
    EXPECT_EQ(g_runOptions.m_strError, "Unrecognized option -s1x");
    EXPECT_EQ(g_runOptions.m_strSecurityVersion, "M03");
    EXPECT_EQ(g_runOptions.m_bSecurityVersion, 1);
    EXPECT_EQ(g_runOptions.m_strIniFile, "dev.ini");
}

TEST(CommandLine, StopFlagEndsTheParse)
{
    // The parse ends at "-x", so neither the -p nor the INI name behind it is seen.
    Parse({"-x", "-p", "dev.ini"});
    EXPECT_EQ(g_runOptions.m_bPack, 0);
    EXPECT_EQ(g_runOptions.m_strIniFile, "");

    Parse({"-px", "dev.ini"});
    EXPECT_EQ(g_runOptions.m_bPack, 1); // the flag is set before the stop
    EXPECT_EQ(g_runOptions.m_strIniFile, "");

    // "-n" follows "-d" directly, so -d lacks its parameter and the parse ends there. The -n
    // option with its valid "X" is never reached, which is why its flag is 0 too.
    Parse({"-p", "-d", "-n", "X", "dev.ini"});
    EXPECT_EQ(g_runOptions.m_bFolder, 0);
    EXPECT_EQ(g_runOptions.m_bBaseName, 0);
    EXPECT_EQ(g_runOptions.m_strIniFile, "");
}

TEST(CommandLine, SecurityOptionsWithoutBatchStayForTheGui)
{
    // Without -p or -u this is not a batch run. The values are kept without an error text, so that
    // the window can use them.
    Parse({"-s1", "M03", "-s2", "pw", "dev.ini"});
    EXPECT_EQ(g_runOptions.m_bBatch, 0);
    EXPECT_EQ(g_runOptions.m_strError, "");
    EXPECT_EQ(g_runOptions.m_strSecurityVersion, "M03");
    EXPECT_EQ(g_runOptions.m_strSecurityPassword, "pw");
}

TEST(RunState, StartsEmpty)
{
    const CRunOptions fresh;
    // The flags hold 0 or 1, so their sum is 0 only when none of them is set.
    EXPECT_EQ(fresh.m_bBatch + fresh.m_bPack + fresh.m_bUnpack + fresh.m_bFolder
                  + fresh.m_bBaseName + fresh.m_bSecurityVersion + fresh.m_bSecurityPassword,
              0);
    EXPECT_TRUE(fresh.m_strFolder.empty() && fresh.m_strBaseName.empty()
                && fresh.m_strIniFile.empty() && fresh.m_strError.empty()
                && fresh.m_strSecurityVersion.empty() && fresh.m_strSecurityPassword.empty());
    // Pins the numbers, because g_nRunMode is a plain int in which 0 stands for neither mode.
    EXPECT_EQ(RUN_MODE_PACK, 1);
    EXPECT_EQ(RUN_MODE_UNPACK, 2);
}

} // namespace
