#include "app/command_line.h"
#include "state/run_state.h"
#include "support/checker_harness.h"
#include "support/piped_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using test_support::PipedInput;
using test_support::TempFolder;
using test_support::WriteFileBytes;

void Parse(std::vector<std::string> args, std::FILE* standardInput = nullptr)
{
    g_runOptions = CRunOptions();
    args.insert(args.begin(), "ravelist");
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    argv.push_back(nullptr);
    if (standardInput)
        ParseCommandLine(static_cast<int>(args.size()), argv.data(), standardInput);
    else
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

// "-s2 -": the password is the first line of the standard input.
struct InputCase {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string error;    // the text left in m_strError
    std::string password; // stored when error is empty
    std::string rest;     // what the run left of the standard input
};

class PasswordFromStandardInput : public ::testing::TestWithParam<InputCase> {};

TEST_P(PasswordFromStandardInput, TakesTheFirstLineByTheRulesOfS2)
{
    const InputCase& c = GetParam();
    const PipedInput input(c.input);
    ASSERT_NE(input.File(), nullptr);
    Parse(c.args, input.File());
    EXPECT_EQ(g_runOptions.m_strError, c.error);
    EXPECT_EQ(g_runOptions.m_bSecurityPassword, c.error.empty() ? 1 : 0);
    EXPECT_EQ(g_runOptions.m_strSecurityPassword, c.error.empty() ? c.password : "");
    EXPECT_EQ(input.Rest(), c.rest);
}

const std::string kLongest(kPasswordLineMax, 'a');
const std::vector<std::string> kFromInput{"-p", "-s1", "M03", "-s2", "-", "dev.ini"};
constexpr const char* kInputIllegal = "Illegal character in parameter of -s2 option";
constexpr const char* kInputMissing = "Can't omit parameter of -s2 option";

INSTANTIATE_TEST_SUITE_P(
    Table, PasswordFromStandardInput,
    ::testing::Values(
        InputCase{"LfEnded", kFromInput, "Secret123\n", "", "Secret123", ""},
        InputCase{"CrLfEnded", kFromInput, "Secret123\r\n", "", "Secret123", ""},
        InputCase{"WithoutLineEnd", kFromInput, "Secret123", "", "Secret123", ""},
        // One line is read; blanks and the characters of -s2 are kept.
        InputCase{"FirstLineOnly", kFromInput, "first\nsecond\n", "", "first", "second\n"},
        InputCase{"NothingStripped", kFromInput, "  a %s #b \t\n", "", "  a %s #b \t", ""},
        InputCase{"Longest", kFromInput, kLongest + "\r\n", "", kLongest, ""},
        InputCase{"BeforeTheOtherWords", {"-s1", "M03", "-s2", "-", "-p", "dev.ini"}, "pw\n", "", "pw", ""},
        // Without -p or -u: kept for the window's pack.
        InputCase{"ForTheWindow", {"-s1", "M03", "-s2", "-", "dev.ini"}, "pw\n", "", "pw", ""},
        // A later -s2 replaces an earlier one, either way round.
        InputCase{"ThenAWord", {"-p", "-s1", "M03", "-s2", "-", "-s2", "pw", "dev.ini"}, "input\n", "", "pw",
                  "input\n"},
        InputCase{"AfterAWord", {"-p", "-s1", "M03", "-s2", "pw", "-s2", "-", "dev.ini"}, "input\n", "", "input",
                  ""},
        // The same errors as -s2 PASSWORD.
        InputCase{"Empty", kFromInput, "", kInputMissing, "", ""},
        InputCase{"EmptyFirstLine", kFromInput, "\nSecret123\n", kInputMissing, "", "Secret123\n"},
        InputCase{"EmptyCrLfLine", kFromInput, "\r\n", kInputMissing, "", ""},
        InputCase{"CrInside", kFromInput, "a\rb\n", kInputIllegal, "", ""},
        InputCase{"TwoCrs", kFromInput, "pw\r\r\n", kInputIllegal, "", ""},
        InputCase{"CrAtTheEnd", kFromInput, "pw\r", kInputIllegal, "", ""},
        InputCase{"EndOfFileByte", kFromInput, "pw\x1a\n", kInputIllegal, "", ""},
        // What no command-line word can hold is no password either.
        InputCase{"Nul", kFromInput, std::string("p\0w\n", 4), kInputIllegal, "", ""},
        InputCase{"ByteOrderMark", kFromInput, "\xEF\xBB\xBFpw\n", kInputIllegal, "", ""},
        InputCase{"TooLong", kFromInput, kLongest + "a\n" + "rest\n",
                  "Parameter of -s2 option is longer than 4096 characters", "", "rest\n"},
        // Reading stops past the longest line: endless input ends too.
        InputCase{"FarTooLong", kFromInput, kLongest + "abc\n",
                  "Parameter of -s2 option is longer than 4096 characters", "", "c\n"},
        // A command line that fails anyway takes nothing from the input.
        InputCase{"NoVersion", {"-p", "-s2", "-", "dev.ini"}, "pw\n", "Can't omit -s1 option", "", "pw\n"},
        InputCase{"BothModes", {"-p", "-u", "-s1", "M03", "-s2", "-", "dev.ini"}, "pw\n",
                  "Specify one of -p and -u options", "", "pw\n"},
        InputCase{"EarlierError", {"-dx", "out", "-p", "-s1", "M03", "-s2", "-", "dev.ini"}, "pw\n",
                  "Unrecognized option -dx", "", "pw\n"},
        InputCase{"StoppedBefore", {"-p", "-s1", "M03", "-s2", "-", "-q", "dev.ini"}, "pw\n",
                  "Unrecognized option -q", "", "pw\n"},
        // Only -s2 reads the input: a version "-" is missing as before.
        InputCase{"VersionIsNoInput", {"-p", "-s1", "-", "dev.ini"}, "M03\n", "Can't omit parameter of -s1 option",
                  "", "M03\n"}),
    [](const ::testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

TEST(PasswordFromStandardInput, ReadErrorIsNoEmptyInput)
{
    // Reading a folder fails with an error (EISDIR), not at an end.
    std::FILE* folder = std::fopen("/", "rb");
    ASSERT_NE(folder, nullptr);
    Parse(kFromInput, folder);
    std::fclose(folder);
    EXPECT_EQ(g_runOptions.m_strError, "Can't read parameter of -s2 option from the standard input stream");
    EXPECT_EQ(g_runOptions.m_bSecurityPassword, 0);
}

// --password-file FILE: the password is the first line of FILE.
struct FileCase {
    const char* name;
    std::vector<std::string> args; // "<file>" stands for the password file
    std::string content;           // of the password file; "<none>": there is none
    std::string error;             // "<file>" stands for its path
    std::string password;
};

class PasswordFromFile : public ::testing::TestWithParam<FileCase> {};

std::string Replaced(std::string text, const std::string& path)
{
    const std::size_t at = text.find("<file>");
    return at == std::string::npos ? text : text.replace(at, 6, path);
}

TEST_P(PasswordFromFile, TakesItsFirstLineByTheRulesOfS2)
{
    const FileCase& c = GetParam();
    const TempFolder folder;
    const std::string path = folder.File("order pw.txt");
    if (c.content != "<none>")
        WriteFileBytes(path, c.content);
    std::vector<std::string> args;
    for (const std::string& a : c.args)
        args.push_back(Replaced(a, path));
    const PipedInput input("input\n");
    Parse(args, input.File());
    EXPECT_EQ(g_runOptions.m_strError, Replaced(c.error, path));
    EXPECT_EQ(g_runOptions.m_bSecurityPassword, c.error.empty() ? 1 : 0);
    EXPECT_EQ(g_runOptions.m_strSecurityPassword, c.error.empty() ? c.password : "");
    EXPECT_EQ(input.Rest(), "input\n") << "the standard input is not the file";
}

const std::vector<std::string> kFromFile{"-p", "-s1", "M03", "--password-file", "<file>", "dev.ini"};
constexpr const char* kFileIllegal = "Illegal character in password file : <file>";

INSTANTIATE_TEST_SUITE_P(
    Table, PasswordFromFile,
    ::testing::Values(
        FileCase{"LfEnded", kFromFile, "Secret123\n", "", "Secret123"},
        // Written on Windows: the line end goes, CR and all.
        FileCase{"CrLfEnded", kFromFile, "Secret123\r\n", "", "Secret123"},
        FileCase{"WithoutLineEnd", kFromFile, "Secret123", "", "Secret123"},
        FileCase{"FirstLineOnly", kFromFile, "first\r\nsecond\r\n", "", "first"},
        FileCase{"NothingStripped", kFromFile, " a b \n", "", " a b "},
        FileCase{"Longest", kFromFile, kLongest + "\n", "", kLongest},
        FileCase{"ForTheWindow", {"--password-file", "<file>", "-s1", "M03", "dev.ini"}, "pw\n", "", "pw"},
        FileCase{"Missing", kFromFile, "<none>", "Can't open password file : <file>", ""},
        FileCase{"Empty", kFromFile, "", "No password in password file : <file>", ""},
        FileCase{"EmptyFirstLine", kFromFile, "\r\nSecret123\r\n", "No password in password file : <file>", ""},
        FileCase{"CrInside", kFromFile, "a\rb\r\n", kFileIllegal, ""},
        FileCase{"EndOfFileByte", kFromFile, "pw\x1a", kFileIllegal, ""},
        FileCase{"Nul", kFromFile, std::string("p\0w", 3), kFileIllegal, ""},
        FileCase{"ByteOrderMark", kFromFile, "\xEF\xBB\xBFpw\r\n", kFileIllegal, ""},
        // Saved as UTF-16: its CR is followed by a NUL, not by the LF.
        FileCase{"Utf16", kFromFile, std::string("\xFF\xFEp\0w\0\r\0\n\0", 10), kFileIllegal, ""},
        FileCase{"TooLong", kFromFile, kLongest + "a",
                 "Password of password file is longer than 4096 characters : <file>", ""},
        FileCase{"WithoutParameter", {"-p", "-s1", "M03", "--password-file"},
                 "pw\n", "Can't omit parameter of --password-file option", ""},
        FileCase{"OptionAsParameter", {"-p", "-s1", "M03", "--password-file", "-u", "dev.ini"}, "pw\n",
                 "Can't omit parameter of --password-file option", ""},
        FileCase{"NoVersion", {"-p", "--password-file", "<file>", "dev.ini"}, "pw\n", "Can't omit -s1 option", ""},
        // One way of the three: neither password counts.
        FileCase{"AndS2", {"-p", "-s1", "M03", "-s2", "pw", "--password-file", "<file>", "dev.ini"}, "file\n",
                 "Specify one of -s2 and --password-file options", ""},
        FileCase{"AfterS2Input", {"-p", "-s1", "M03", "--password-file", "<file>", "-s2", "-", "dev.ini"}, "file\n",
                 "Specify one of -s2 and --password-file options", ""},
        FileCase{"Misspelt", {"-p", "-s1", "M03", "--password-files", "<file>", "dev.ini"}, "pw\n",
                 "Unrecognized option --password-files", ""}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

TEST(PasswordFromFile, FolderAndReadErrorAreNamed)
{
    const TempFolder folder;
    Parse({"-p", "-s1", "M03", "--password-file", folder.Path(), "dev.ini"});
    EXPECT_EQ(g_runOptions.m_strError, "Can't open password file : " + folder.Path());
    // The process's own memory at address 0 cannot be read: every read of
    // it fails with an I/O error.
    Parse({"-p", "-s1", "M03", "--password-file", "/proc/self/mem", "dev.ini"});
    EXPECT_EQ(g_runOptions.m_strError, "Can't read password file : /proc/self/mem");
    EXPECT_EQ(g_runOptions.m_bSecurityPassword, 0);
}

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
