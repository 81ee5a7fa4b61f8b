// The command line: which arguments convert, which print the usage text or
// the version line, which do nothing, and the option value messages.
#include <gtest/gtest.h>

#include "fixture_lines.h"
#include "tool_runner.h"

namespace {

// Runs srecconv with one argument list per test and compares its output text, error text, exit
// code and output files with the expected ones. The command line and wildcard tests hand a
// tool_case to expect_tool_case, while the program name test calls run_srecconv itself because it
// also sets argv[0]. The tests are driven by tables, so a new case is normally a new row. Most
// rows share one small input with a hole in its addresses, so the fill bytes in the output show
// whether an option took effect.
const std::map<std::string, std::string> k_gap_file = {{"gap.mot", k_gap_input}};
// The hole from 0x20 to 0x2F is filled with 00 here, as -f 0 asks. Rows that give no usable fill
// value expect k_gap_output instead, which has FF there.
const std::string k_gap_zero_fill =
    text_of({k_s0, k_s1_00, k_s1_10, k_s1_20_00, k_s1_30, k_s9});

// Each row gives name, input files, arguments, output text, error text, exit code and output
// files, in that order. Usage and version runs expect exit code 0, bad values 1. Words of 12 or
// more characters are quoted as their first 12 and "...", so ABCDEFGHIJK stays whole and
// ABCDEFGHIJKL does not. Overwrite words are stored low byte first: 0x1234 and 0xBEEF from 0x10 on
// give 34 12 EF BE. A leading 0 means octal: 0377 is 0xFF and 0117 is 0x4F, so the padding adds a
// record at 0x40.
const std::vector<tool_case> k_command_line_cases = {
    {"NoArguments", {}, {}, k_usage_text, "", 0, {}},
    {"OnlyInputName", k_gap_file, {"gap.mot"}, "", "", 0, {}},
    {"OutputNameCountsAsChange", k_gap_file, {"-o", "out.mot", "gap.mot"}, k_completion_line, "",
     0, {{"out.mot", k_gap_output}}},
    {"OutputWithoutInput", k_gap_file, {"-o", "out.mot"}, k_usage_text, "", 0, {}},
    {"UnknownOptionShowsUsage", k_gap_file, {"-o", "out.mot", "gap.mot", "-z"}, k_usage_text, "",
     0, {}},
    {"LoneDashShowsUsage", k_gap_file, {"-o", "out.mot", "gap.mot", "-"}, k_usage_text, "", 0, {}},
    {"UpperCaseLetterIsUnknown", k_gap_file, {"-O", "out.mot", "gap.mot"}, k_usage_text, "", 0, {}},
    {"Help", k_gap_file, {"-h"}, k_usage_text, "", 0, {}},
    {"HelpWord", k_gap_file, {"-o", "out.mot", "gap.mot", "-help"}, k_usage_text, "", 0, {}},
    {"Version", k_gap_file, {"-v"}, k_version_line, "", 0, {}},
    {"VersionWordBeforeUnknown", k_gap_file, {"-version", "-z"}, k_version_line, "", 0, {}},
    {"UnknownBeforeVersion", k_gap_file, {"-z", "-v"}, k_usage_text, "", 0, {}},

    {"OverwriteWithoutWordDropped", k_gap_file, {"-w", "0x10", "gap.mot"}, "", "", 0, {}},
    {"OverwriteBadSecondWord", k_gap_file, {"-w", "0x10=1,zz", "-o", "out", "gap.mot"}, "",
     "Unknown data format \"zz\"", 1, {}},
    {"OverwriteLongBadWordShortened", k_gap_file, {"-w", "0x10=1,x23456789012345", "gap.mot"}, "",
     "Unknown data format \"x23456789012...\"", 1, {}},
    {"OverwriteLongBadAddressShortened", k_gap_file, {"-w", "ABCDEFGHIJKLMN=1", "gap.mot"}, "",
     "Unknown address format \"ABCDEFGHIJKL...\"", 1, {}},
    {"OverwriteTwelveCharacterAddressShortened", k_gap_file, {"-w=ABCDEFGHIJKL", "gap.mot"}, "",
     "Unknown address format \"ABCDEFGHIJKL...\"", 1, {}},
    {"OverwriteElevenCharacterAddressWhole", k_gap_file, {"-eABCDEFGHIJK", "gap.mot"}, "",
     "Unknown address format \"ABCDEFGHIJK\"", 1, {}},
    {"OverwriteSeparatorsBetweenWords", k_gap_file,
     {"-w", "(0x10)={0x1234} ; @0xBEEF", "-o", "out", "gap.mot"}, k_completion_line, "", 0,
     {{"out", text_of({k_s0, k_s1_00, "S11300103412EFBE1415161718191A1B1C1D1E1FB7", k_s1_20_ff,
                       k_s1_30, k_s9})}}},

    {"TypeFourIgnored", k_gap_file, {"-s", "4", "gap.mot"}, "", "", 0, {}},
    {"TypeLetterIgnored", k_gap_file, {"-s", "x", "gap.mot"}, "", "", 0, {}},
    {"LengthLetterIgnored", k_gap_file, {"-l", "x", "gap.mot"}, "", "", 0, {}},
    {"PadTooHighIgnoredButConverts", k_gap_file, {"-t", "0x1000000", "gap.mot"},
     k_completion_line, "srecconv: warning: -t 0x1000000 is above 0xFFFFFF, ignored\n", 0,
     {{"gap_srecconv.mot", k_gap_output}}},
    {"PadNotANumber", k_gap_file, {"-t", "zz", "-o", "out", "gap.mot"}, "",
     "Unknown address format \"zz\"", 1, {}},
    {"FillNotANumber", k_gap_file, {"-o", "out", "-f=zz", "gap.mot"}, "",
     "Unknown data format \"zz\"", 1, {}},
    {"FillAsLastArgumentNoEffect", k_gap_file, {"gap.mot", "-f"}, "", "", 0, {}},
    {"FillBeforeOptionNoEffect", k_gap_file, {"-f", "-o", "out", "gap.mot"}, k_completion_line, "",
     0, {{"out", k_gap_output}}},
    {"FillValueOfSeparatorsOnlyNoEffect", k_gap_file, {"-o", "out", "gap.mot", "-f", "=="},
     k_completion_line, "", 0, {{"out", k_gap_output}}},
    {"RemoveLettersOnlyNoChange", k_gap_file, {"-r", "abc", "gap.mot"}, "", "", 0, {}},
    {"RemoveDigitAmongLetters", k_gap_file, {"-ra1b", "gap.mot"}, k_completion_line, "", 0,
     {{"gap_srecconv.mot", text_of({k_s0, k_s9})}}},

    {"SecondInputNameUsed", k_gap_file, {"-o", "out", "missing.mot", "gap.mot"},
     k_completion_line, "", 0, {{"out", k_gap_output}}},
    {"EmptyArgumentSkipped", k_gap_file, {"-f", "0", "", "gap.mot", ""}, k_completion_line, "", 0,
     {{"gap_srecconv.mot", k_gap_zero_fill}}},
    {"SeparatorsOnlyClearInputName", k_gap_file, {"-o", "out", "gap.mot", "=,"}, k_usage_text, "",
     0, {}},
    {"InputNameAfterSeparators", k_gap_file, {"-o", "out", "==gap.mot"}, k_completion_line, "", 0,
     {{"out", k_gap_output}}},
    {"NameWithoutDot", {{"prog", k_gap_input}}, {"-f", "0", "prog"}, k_completion_line, "", 0,
     {{"prog_srecconv", k_gap_zero_fill}}},
    // A "." in a folder name does not count: the output goes beside the
    // input, and a folder named like the input's with the stem inserted
    // stays untouched.
    {"DotInFolderName", {{"fw.v2/rom", k_gap_input}}, {"-f", "0", "fw.v2/rom"},
     k_completion_line, "", 0, {{"fw.v2/rom_srecconv", k_gap_zero_fill}}},
    {"DotInFolderNameBesideLookalikeFolder",
     {{"fw.v2/rom", k_gap_input}, {"fw_srecconv.v2/keep", "kept\n"}}, {"-f", "0", "fw.v2/rom"},
     k_completion_line, "", 0, {{"fw.v2/rom_srecconv", k_gap_zero_fill}}},
    {"DotInFolderAndFileName", {{"sub.d/gap.mot", k_gap_input}}, {"-f", "0", "sub.d/gap.mot"},
     k_completion_line, "", 0, {{"sub.d/gap_srecconv.mot", k_gap_zero_fill}}},
    {"MissingInput", k_gap_file, {"-o", "out", "missing.mot"}, "",
     "Cannot open input file \"missing.mot\"", 1, {}},

    {"OutputValueJoined", k_gap_file, {"-oout", "gap.mot"}, k_completion_line, "", 0,
     {{"out", k_gap_output}}},
    {"OutputValueAfterEquals", k_gap_file, {"-o=out", "gap.mot"}, k_completion_line, "", 0,
     {{"out", k_gap_output}}},
    {"OutputValueNextWithSeparators", k_gap_file, {"-o", ":out", "gap.mot"}, k_completion_line, "",
     0, {{"out", k_gap_output}}},
    {"NumbersInOctal", k_gap_file, {"-f", "0377", "-t", "0117", "-o", "out", "gap.mot"},
     k_completion_line, "", 0,
     {{"out", text_of({k_s0, k_s1_00, k_s1_10, k_s1_20_ff, k_s1_30,
                       "S1130040FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFBC", k_s9})}}},
};

class CommandLine : public testing::TestWithParam<tool_case> {};

TEST_P(CommandLine, RunsAsExpected) { expect_tool_case(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Srecconv, CommandLine, testing::ValuesIn(k_command_line_cases),
                         [](const auto& info) { return case_name(info.param); });

// Wildcard arguments. A POSIX shell expands them before the program starts;
// the program itself takes every word as it is. srecconv.exe has its C
// runtime expand them, so a pattern gives the matching names in name order
// and the last of them is the input, as if they had been written out. A
// pattern that matches nothing stays as it is written.
struct wildcard_case {
  std::string name;
  // Files that exist before the run, keyed by their path in the test folder; the pattern is
  // matched against these names.
  std::map<std::string, std::string> inputs;
  std::string pattern;
  std::map<std::string, std::string> windows_outputs;  // none: the pattern matches nothing
};

// The two images differ in length, one data record against two, so the converted output shows
// which file was taken as the input.
const std::string k_rom1 = text_of({k_s0, k_s1_00, k_s9});
const std::string k_rom2 = text_of({k_s0, k_s1_00, k_s1_10, k_s9});
// The two as S2 records of 16 bytes.
const std::string k_s2_00 = "S214000000000102030405060708090A0B0C0D0E0F73";
// The count 0x14 covers 3 address bytes, 16 data bytes and the checksum. Count, address and data
// add up to 0x14 + 0x10 + 0x178 = 0x19C; the low byte 9C inverted gives the checksum 63.
const std::string k_s2_10 = "S214000010101112131415161718191A1B1C1D1E1F63";
const std::string k_rom1_s2 = text_of({k_s0, k_s2_00, k_s8});
const std::string k_rom2_s2 = text_of({k_s0, k_s2_00, k_s2_10, k_s8});
const std::map<std::string, std::string> k_two_roms = {{"rom1.s", k_rom1}, {"rom2.s", k_rom2}};

// With rom*.s both names match and rom2.s comes last, so only rom2_srecconv.s is expected. The
// folder row expects the output beside its input, in sub.
const std::vector<wildcard_case> k_wildcard_cases = {
    {"StarMatchesBothLastIsInput", k_two_roms, "rom*.s", {{"rom2_srecconv.s", k_rom2_s2}}},
    {"StarMatchesOne", k_two_roms, "rom1.*", {{"rom1_srecconv.s", k_rom1_s2}}},
    {"QuestionMarkInFolder", {{"sub/rom1.s", k_rom1}, {"sub/rom2.s", k_rom2}}, "sub/rom?.s",
     {{"sub/rom2_srecconv.s", k_rom2_s2}}},
    {"NoMatchStaysAsWritten", k_two_roms, "none*.s", {}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failure would show the parameter as raw bytes.
void PrintTo(const wildcard_case& c, std::ostream* os) { *os << c.name; }

class Wildcards : public testing::TestWithParam<wildcard_case> {};

TEST_P(Wildcards, ExpandOnWindowsOnly) {
  const wildcard_case& c = GetParam();
  // Starts as the failing run, with exit code 1, and is changed below if the pattern should
  // expand. The type option matters: an input name alone writes no output, so a successful
  // expansion would go unseen.
  tool_case run{c.name, c.inputs, {"-s", "2", "-l", "16", c.pattern}, "", "", 1, {}};
  // Both conditions are needed: a pattern without matches fails on Windows as well, because it
  // reaches the program unchanged.
  if (windows_program() != nullptr && !c.windows_outputs.empty()) {
    run.out = k_completion_line;
    run.exit_code = 0;
    run.outputs = c.windows_outputs;
  } else {
    // The pattern itself is quoted, wildcards included, since it is taken as a plain file name.
    run.err = "Cannot open input file \"" + c.pattern + "\"";
  }
  expect_tool_case(run);
}

// The row name ends the test name, as in Srecconv/Wildcards.ExpandOnWindowsOnly/StarMatchesOne. It
// must be unique in its table and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Srecconv, Wildcards, testing::ValuesIn(k_wildcard_cases),
                         [](const auto& info) { return info.param.name; });

// The program name comes from argv[0]: the output name and the texts use it.
struct program_name_case {
  std::string name;
  std::string argv0;
  // The whole line with its line end; the test also takes the program's file name from its start.
  std::string version_line;
  std::string output_name;
};

// The file name starts after the last slash, backslash or drive colon, and the texts show it with
// its extension. The output name uses it only up to its last dot: my.conv.exe gives my.conv and so
// gap_my.conv.mot, while tool has no dot and is used whole.
const std::vector<program_name_case> k_program_name_cases = {
    {"WindowsPath", "C:\\tools\\srecconv.exe", "srecconv.exe 1.0.2 (build Jun 14 2016)\n",
     "gap_srecconv.mot"},
    {"DriveOnly", "D:conv.exe", "conv.exe 1.0.2 (build Jun 14 2016)\n", "gap_conv.mot"},
    {"StemUpToLastDot", "/opt/bin/my.conv.exe", "my.conv.exe 1.0.2 (build Jun 14 2016)\n",
     "gap_my.conv.mot"},
    {"NoDot", "./bin/tool", "tool 1.0.2 (build Jun 14 2016)\n", "gap_tool.mot"},
};

void PrintTo(const program_name_case& c, std::ostream* os) { *os << c.name; }

class ProgramName : public testing::TestWithParam<program_name_case> {};

TEST_P(ProgramName, NamesOutputAndTexts) {
  const program_name_case& c = GetParam();
  temp_folder folder;
  folder.write("gap.mot", k_gap_input);
  tool_options options;
  options.argv0 = c.argv0;

  const tool_result version = run_srecconv(folder, {"-v"}, options);
  EXPECT_EQ(version.out, c.version_line);

  // Cuts at the first space, so "conv.exe 1.0.2 ..." gives "conv.exe". A row whose program file
  // name contains a space would be cut too early.
  const std::string program_file = c.version_line.substr(0, c.version_line.find(' '));
  // 0xFF equals the default fill, so the result is still k_gap_output, but giving the option makes
  // the run write a file. There is no -o, which leaves the output name to be built from argv[0].
  const tool_result convert = run_srecconv(folder, {"-f", "0xFF", "gap.mot"}, options);
  EXPECT_EQ(convert.out, program_file + ":Convert Completed\n");
  EXPECT_EQ(convert.exit_code, 0);
  // Reading under the expected name checks the name and the content together.
  EXPECT_EQ(folder.read(c.output_name), std::optional<std::string>(k_gap_output));
}

INSTANTIATE_TEST_SUITE_P(Srecconv, ProgramName, testing::ValuesIn(k_program_name_cases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
