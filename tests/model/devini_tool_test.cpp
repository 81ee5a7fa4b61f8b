// The devini program itself: its commands, messages and exit status.

#include "model/device_description.h"
#include "model/device_ini.h"
#include "ini_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace {

using test_support::ReadFileBytes;
using test_support::TempFolder;
using test_support::WriteFileBytes;

// Makes one shell word out of any text. Nothing is special between single quotes except the quote
// itself, so each one closes the string, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'.
std::string Quote(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct ToolRun {
    // Stays -1 when the command could not be started or did not exit normally, so it cannot be
    // mistaken for an exit status, which is 0 to 255.
    int status = -1;
    std::string out;
    std::string err;
};

// Runs devini with the arguments; `environment` (NAME=VALUE words) goes
// before the command.
ToolRun RunDevini(const TempFolder& folder, const std::vector<std::string>& args,
                  const std::string& environment = "")
{
    std::string command = environment + Quote(DEVINI_EXE);
    for (const std::string& arg : args)
        command += " " + Quote(arg);
    const std::string outPath = folder.File("stdout.txt");
    const std::string errPath = folder.File("stderr.txt");
    command += " >" + Quote(outPath) + " 2>" + Quote(errPath);
    ToolRun run;
    const int rc = std::system(command.c_str());
    run.status = rc != -1 && WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    run.out = ReadFileBytes(outPath);
    run.err = ReadFileBytes(errPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return run;
}

// Names in the folder, apart from the ones the test wrote itself.
std::vector<std::string> Leftovers(const TempFolder& folder, const std::vector<std::string>& known)
{
    std::vector<std::string> names;
    // The order of directory entries is unspecified. The callers compare the result with an empty
    // list, so it does not matter to them.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        const std::string name = entry.path().filename().string();
        bool bKnown = false;
        for (const std::string& k : known)
            bKnown = bKnown || k == name;
        if (!bKnown)
            names.push_back(name);
    }
    return names;
}

const std::string kPlainIni = "[VERSION]\n[ZKV PASSWORD]\nA=1\n";

// Written exactly as the program prints it, with eight hexadecimal digits for ROM values and every
// key in its place, because one test compares the output of show with this text byte for byte. It
// has no output files, options or ranges, and those simply have no lines.
const std::string kDescription =
    "model_name=AB 12\noption_version=1.0\nsegment_version=2.0\n"
    "input[0].path=rom.s\n"
    "input[0].section[0].start_line=*ROM\n"
    "input[0].section[0].end_line=*END\n"
    "input[0].section[0].kind=1\n"
    "input[0].section[0].comment=ROM\n"
    "input[0].section[0].rom_size=0x00001000\n"
    "input[0].section[0].rom_start=0x00000000\n"
    "input[0].section[0].first_segment=0\n"
    "input[0].section[0].last_segment=0\n"
    "input[0].section[0].last_area=0\n"
    "input[0].section[0].allow_s=0\n"
    "input[0].section[0].allow_c=0\n"
    "input[0].section[0].allow_p=0\n"
    "input[0].section[0].allow_n=0\n"
    "input[0].section[0].allow_m=0\n"
    "packed_file=ab.pa0\n"
    "unpack_source=ab.pa0\n"
    "non_sequential=0\n";

// Covers no command, an unknown command, too few and too many operands, and an option without its
// value. The files a, b and c do not exist, so the usage text also shows that the arguments were
// judged before any file was opened.
TEST(DeviniTool, WrongArgumentsPrintTheUsage)
{
    TempFolder folder;
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate", "a", "b"},
        {"show"},
        {"show", "a", "b"},
        {"decode", "a"},
        {"encode", "a", "b", "c"},
        {"build", "a"},
        {"encode", "a", "b", "--mask"},
    };
    for (const auto& args : cases) {
        const ToolRun run = RunDevini(folder, args);
        EXPECT_EQ(run.status, 1) << args.size();
        // rfind with position 0 can match only at the very start, so this is a prefix test; the
        // rest of the usage text is left open.
        EXPECT_EQ(run.err.rfind("usage: devini decode IN OUT", 0), 0u) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// --help and --version alone print to the standard output stream and
// succeed; with anything else beside them they are wrong arguments.
TEST(DeviniTool, HelpAndVersion)
{
    TempFolder folder;
    const ToolRun help = RunDevini(folder, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: devini decode IN OUT", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("devini --help | --version\n"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");

    const ToolRun version = RunDevini(folder, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "devini 2.41\n");
    EXPECT_EQ(version.err, "");

    // The element type is spelled out because a range-for over a braced list has to deduce it, and
    // nested braces alone have no type.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help", "x"}, std::vector<std::string>{"show", "--version"}}) {
        const ToolRun run = RunDevini(folder, args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
    }
}

TEST(DeviniTool, ErrorsNameTheFileAndTheLine)
{
    TempFolder folder;
    const std::string plain = folder.File("plain.txt");
    // Stored without the mask and without markers, so it is refused both by the commands that
    // unscramble their input and by encode, which takes plain text.
    WriteFileBytes(plain, "model_name=not scrambled\n");
    const std::string bare = folder.File("bare.txt"); // scrambled, no markers
    WriteFileBytes(bare, ini_test::Xor("A=1\n", ini_test::kBuildMask));
    const std::string desc = folder.File("desc.txt");
    // The misspelt key is on the third line, which is where the :3: in the expected message comes
    // from.
    WriteFileBytes(desc, "model_name=M\noption_version=1\nsegmentversion=2\n");
    const std::string missing = folder.File("missing.ini");
    const std::string out = folder.File("out.ini");
    const std::string noFolder = folder.File("no/such/folder/out.ini");
    const std::string goodDesc = folder.File("good.desc");
    // A description with no errors, so that the build into the missing folder can fail only when
    // writing.
    WriteFileBytes(goodDesc, kDescription);

    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // Messages have the form program, path, reason; a description error puts the line number after
    // the path. The mask rows cover a digit that is not hexadecimal, a value above 255 and a
    // missing 0x. Their input would be refused as well, so they also pin down that a bad mask is
    // reported before bad content.
    const std::vector<Case> cases = {
        {{"show", missing}, "devini: " + missing + ": cannot open file\n"},
        {{"show", folder.Path()}, "devini: " + folder.Path() + ": cannot open file\n"},
        {{"show", plain}, "devini: " + plain + ": not a device INI file\n"},
        {{"show", bare}, "devini: " + bare + ": not a device INI file\n"},
        {{"decode", plain, out}, "devini: " + plain + ": not a device INI file\n"},
        {{"decode", missing, out}, "devini: " + missing + ": cannot open file\n"},
        {{"encode", missing, out}, "devini: " + missing + ": cannot open file\n"},
        {{"encode", plain, out}, "devini: " + plain + ": not a device INI file\n"},
        {{"build", desc, out}, "devini: " + desc + ":3: expected key 'segment_version'\n"},
        {{"build", missing, out}, "devini: " + missing + ": cannot open file\n"},
        {{"build", goodDesc, noFolder}, "devini: " + noFolder + ": cannot write file\n"},
        {{"encode", plain, out, "--mask", "0x1G"},
         "devini: invalid mask '0x1G' (expected 0x00 to 0xFF)\n"},
        {{"show", plain, "--mask", "0x100"}, "devini: invalid mask '0x100' (expected 0x00 to 0xFF)\n"},
        {{"show", plain, "--mask", "A5"}, "devini: invalid mask 'A5' (expected 0x00 to 0xFF)\n"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunDevini(folder, c.args);
        EXPECT_EQ(run.status, 1) << c.err;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
    // Nothing was written by any of the failed runs.
    EXPECT_EQ(Leftovers(folder, {"plain.txt", "bare.txt", "desc.txt", "good.desc"}),
              std::vector<std::string>{});
}

TEST(DeviniTool, BuildThenShowPrintsTheDescriptionAgain)
{
    TempFolder folder;
    const std::string desc = folder.File("dev.desc");
    WriteFileBytes(desc, kDescription);
    const std::string ini = folder.File("dev.ini");
    // The order of the two passes matters: both write the same file, and the check after the loop
    // needs the one built with 0x00 to be the last.
    for (const std::vector<std::string>& mask :
         {std::vector<std::string>{}, std::vector<std::string>{"--mask", "0x00"}}) {
        std::vector<std::string> build = {"build", desc, ini};
        std::vector<std::string> show = {"show", ini};
        // Both commands get the same mask, since show can recover the text only with the mask that
        // build applied.
        build.insert(build.end(), mask.begin(), mask.end());
        show.insert(show.end(), mask.begin(), mask.end());
        const ToolRun built = RunDevini(folder, build);
        EXPECT_EQ(built.status, 0);
        EXPECT_EQ(built.err, "");
        const ToolRun shown = RunDevini(folder, show);
        EXPECT_EQ(shown.status, 0);
        EXPECT_EQ(shown.err, "");
        EXPECT_EQ(shown.out, kDescription);
    }
    // With the mask 0x00 the file is plain text.
    EXPECT_EQ(ReadFileBytes(ini).rfind("[VERSION]\n", 0), 0u);
}

// Applying the same mask twice restores a byte: 0x41 becomes 0x1B with 0x5A, and 0x1B becomes 0x41
// again. The first half uses a table made by hand, so it does not depend on any code that does the
// same sum.
TEST(DeviniTool, EncodeIsPlainXorAndDecodeUndoesIt)
{
    TempFolder folder;
    const std::string plain = folder.File("plain.ini");
    const std::string scrambled = folder.File("scrambled.ini");
    const std::string back = folder.File("back.ini");
    WriteFileBytes(plain, kPlainIni);

    // Every byte of the text exclusive-or 0x5A, worked out by hand.
    const unsigned char expected5A[] = {
        0x01, 0x0C, 0x1F, 0x08, 0x09, 0x13, 0x15, 0x14, 0x07, 0x50, 0x01, 0x00, 0x11, 0x0C, 0x7A,
        0x0A, 0x1B, 0x09, 0x09, 0x0D, 0x15, 0x08, 0x1E, 0x07, 0x50, 0x1B, 0x67, 0x6B, 0x50};
    ASSERT_EQ(RunDevini(folder, {"encode", plain, scrambled, "--mask", "0x5A"}).status, 0);
    // The length is passed explicitly because the table contains a zero byte, where a string built
    // from the pointer alone would end.
    EXPECT_EQ(ReadFileBytes(scrambled),
              std::string(reinterpret_cast<const char*>(expected5A), sizeof expected5A));
    // The mask is given in lower case here and in upper case above; both spellings must mean the
    // same value.
    ASSERT_EQ(RunDevini(folder, {"decode", scrambled, back, "--mask", "0x5a"}).status, 0);
    EXPECT_EQ(ReadFileBytes(back), kPlainIni);

    // The default mask is the build setting.
    ASSERT_EQ(RunDevini(folder, {"encode", plain, scrambled}).status, 0);
    // The expected bytes come from the test's own helper and build setting, not from the program.
    EXPECT_EQ(ReadFileBytes(scrambled), ini_test::Xor(kPlainIni, ini_test::kBuildMask));
    ASSERT_EQ(RunDevini(folder, {"decode", scrambled, back}).status, 0);
    EXPECT_EQ(ReadFileBytes(back), kPlainIni);
}

// Each of the three writing commands gets an input it must refuse while the output file already
// exists. The old content has to survive, so the output may not be opened for writing before the
// input has been accepted.
TEST(DeviniTool, AFailedRunLeavesThePreviousOutputAlone)
{
    TempFolder folder;
    const std::string out = folder.File("out.ini");
    WriteFileBytes(out, "previous");
    const std::string badDesc = folder.File("bad.desc");
    // Ends after the first key, so the description is incomplete.
    WriteFileBytes(badDesc, "model_name=M\n");
    const std::string notIni = folder.File("not.ini");
    WriteFileBytes(notIni, "no markers\n");

    EXPECT_EQ(RunDevini(folder, {"build", badDesc, out}).status, 1);
    EXPECT_EQ(RunDevini(folder, {"encode", notIni, out}).status, 1);
    EXPECT_EQ(RunDevini(folder, {"decode", notIni, out}).status, 1);
    EXPECT_EQ(ReadFileBytes(out), "previous");
    // Also rules out a temporary file left beside the output.
    EXPECT_EQ(Leftovers(folder, {"out.ini", "bad.desc", "not.ini"}), std::vector<std::string>{});
}

// Inputs past the bounds, and /dev/zero, which has no end: each is refused
// with its message, and nothing is written.
TEST(DeviniTool, InputsPastTheBoundsAreRefused)
{
    TempFolder folder;
    const std::string markers = "[VERSION]\n[ZKV PASSWORD]\n";
    std::string manyLines = markers;
    for (std::size_t n = 1; n <= INI_LINES_MAX; ++n) // one line past the bound
        manyLines += "z\n";
    const std::string longLine = markers + std::string(INI_FILE_MAX, 'x');
    const std::string scrambledLong = folder.File("long.ini");
    WriteFileBytes(scrambledLong, ini_test::Xor(longLine, ini_test::kBuildMask));
    const std::string scrambledMany = folder.File("many.ini");
    WriteFileBytes(scrambledMany, ini_test::Xor(manyLines, ini_test::kBuildMask));
    const std::string plainLong = folder.File("long.txt");
    WriteFileBytes(plainLong, longLine);
    const std::string plainMany = folder.File("many.txt");
    WriteFileBytes(plainMany, manyLines);
    const std::string bigDesc = folder.File("big.desc");
    WriteFileBytes(bigDesc, kDescription + std::string(DESCRIPTION_FILE_MAX - kDescription.size() + 1, '\n'));
    const std::string out = folder.File("out.ini");

    const std::string ini =
        ": too large for a device INI file (over 1 MiB, or over 16384 lines from its marker line on)\n";
    const std::string desc = ": too large for a device description (over 64 KiB)\n";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    std::vector<Case> cases = {
        {{"show", scrambledLong}, "devini: " + scrambledLong + ini},
        {{"show", scrambledMany}, "devini: " + scrambledMany + ini},
        {{"decode", scrambledLong, out}, "devini: " + scrambledLong + ini},
        {{"decode", scrambledMany, out}, "devini: " + scrambledMany + ini},
        {{"encode", plainLong, out}, "devini: " + plainLong + ini},
        {{"encode", plainMany, out}, "devini: " + plainMany + ini},
        {{"build", bigDesc, out}, "devini: " + bigDesc + desc},
    };
    struct stat st {};
    if (::stat("/dev/zero", &st) == 0) {
        cases.push_back({{"show", "/dev/zero"}, "devini: /dev/zero" + ini});
        cases.push_back({{"decode", "/dev/zero", out}, "devini: /dev/zero" + ini});
        cases.push_back({{"encode", "/dev/zero", out}, "devini: /dev/zero" + ini});
        cases.push_back({{"build", "/dev/zero", out}, "devini: /dev/zero" + desc});
    }
    for (const Case& c : cases) {
        const ToolRun run = RunDevini(folder, c.args);
        EXPECT_EQ(run.status, 1) << c.err;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "") << c.err;
    }
    EXPECT_EQ(Leftovers(folder, {"long.ini", "many.ini", "long.txt", "many.txt", "big.desc"}),
              std::vector<std::string>{});
}

// Encode and decode go through a buffer far smaller than the largest file
// they take: a file at the byte bound comes through whole.
TEST(DeviniTool, EncodeAndDecodeTakeAFileAtTheBound)
{
    TempFolder folder;
    std::string plain = "[VERSION]\n[ZKV PASSWORD]\n";
    for (char c = 'a'; plain.size() < INI_FILE_MAX; c = c == 'z' ? 'a' : static_cast<char>(c + 1)) {
        const std::size_t room = INI_FILE_MAX - plain.size();
        const std::size_t line = room > 997 ? 997 : room;
        plain += std::string(line - 1, c) + "\n";
    }
    ASSERT_EQ(plain.size(), INI_FILE_MAX);
    const std::string in = folder.File("plain.ini");
    const std::string scrambled = folder.File("scrambled.ini");
    const std::string back = folder.File("back.ini");
    WriteFileBytes(in, plain);
    const ToolRun encoded = RunDevini(folder, {"encode", in, scrambled});
    EXPECT_EQ(encoded.status, 0) << encoded.err;
    EXPECT_EQ(ReadFileBytes(scrambled), ini_test::Xor(plain, ini_test::kBuildMask));
    const ToolRun decoded = RunDevini(folder, {"decode", scrambled, back});
    EXPECT_EQ(decoded.status, 0) << decoded.err;
    EXPECT_EQ(ReadFileBytes(back), plain);
}

// A read that fails part-way is no end of the file: every command names the
// file it reads and writes nothing.
TEST(DeviniTool, AReadErrorIsNamed)
{
#ifndef RAVELIST_IO_FAULT_SHIM
    GTEST_SKIP() << "no fault shim in this build";
#else
    TempFolder folder;
    const std::string ini = folder.File("dev.ini");
    const std::string plain = folder.File("dev.txt");
    const std::string desc = folder.File("dev.desc");
    WriteFileBytes(desc, kDescription);
    ASSERT_EQ(RunDevini(folder, {"build", desc, ini}).status, 0);
    ASSERT_EQ(RunDevini(folder, {"decode", ini, plain}).status, 0);
    const std::string out = folder.File("out.ini");
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asanOptions =
        std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "verify_asan_link_order=0";
    const std::string sanitizer = "ASAN_OPTIONS=" + Quote(asanOptions) + " ";
    struct Case {
        std::vector<std::string> args;
        std::string failing; // the file whose reads fail after its first 40 bytes
    };
    const Case cases[] = {
        {{"show", ini}, ini},
        {{"decode", ini, out}, ini},
        {{"encode", plain, out}, plain},
        {{"build", desc, out}, desc},
    };
    for (const Case& c : cases) {
        const std::string environment = "LD_PRELOAD=" + Quote(RAVELIST_IO_FAULT_SHIM) + " " + sanitizer +
                                        "IO_FAULT_READ_PATH=" + Quote(c.failing) + " IO_FAULT_READ_AFTER=40 ";
        const ToolRun run = RunDevini(folder, c.args, environment);
        EXPECT_EQ(run.status, 1) << c.args[0];
        EXPECT_EQ(run.err, "devini: " + c.failing + ": cannot read file\n");
        EXPECT_EQ(run.out, "") << c.args[0];
        // Read whole, the same command succeeds.
        EXPECT_EQ(RunDevini(folder, c.args).status, 0) << c.args[0];
        std::filesystem::remove(out);
    }
    EXPECT_EQ(Leftovers(folder, {"dev.ini", "dev.txt", "dev.desc"}), std::vector<std::string>{});
#endif
}

} // namespace
