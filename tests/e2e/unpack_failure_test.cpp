// Every way a batch unpack of the golden packed file can fail: the message
// printed, exit code 1, no temporary file left behind, the output files
// completed before the failure in place and every later one as it was.

#include "e2e_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace e2e {
namespace {

// Lines of the golden packed file, numbered from 1 as in expected.pa0.
std::vector<std::string> PackedLines() { return CrLfLines(Golden("expected.pa0")); }

std::string FirstLines(std::size_t count)
{
    std::vector<std::string> lines = PackedLines();
    lines.resize(count);
    return JoinCrLf(lines);
}

std::string WithLine(std::size_t number, const std::string& text)
{
    std::vector<std::string> lines = PackedLines();
    lines.at(number - 1) = text;
    return JoinCrLf(lines);
}

// Every line after the removed one moves up by one. The number must name an existing line, since
// erase does not check its iterator as at() does in WithLine.
std::string WithoutLine(std::size_t number)
{
    std::vector<std::string> lines = PackedLines();
    lines.erase(lines.begin() + static_cast<long>(number - 1));
    return JoinCrLf(lines);
}

// The old content carries the file's own name, so an untouched output also differs from the other
// outputs.
std::string Previous(const std::string& name) { return "previous " + name + "\r\n"; }

// One row of the table: a damaged packed file, and what the run must print and leave behind. The
// content is a function, so it is built when the case runs.
struct UnpackFailure {
    const char* name;
    std::function<std::string()> packed; // the packed file's content
    std::string err;                     // "<u>" stands for the unpack folder
    // Counted in the order of kGoldenOutputs: with 2, elements 0 and 1 must hold unpacked data and
    // element 2 onwards the old content.
    std::size_t completed;               // output files produced before the failure
};

class UnpackFailures : public OrderTest, public ::testing::WithParamInterface<UnpackFailure> {};

// Puts the real folder into an expected message, since the folder is known only while the test
// runs. The folder's path must not contain the mark itself, because each search starts again from
// the front of the text.
std::string WithFolder(std::string text, const std::string& folder)
{
    for (std::size_t at = text.find("<u>"); at != std::string::npos; at = text.find("<u>"))
        text.replace(at, 3, folder);
    return text;
}

TEST_P(UnpackFailures, ReportOnceAndKeepEarlierFiles)
{
    const UnpackFailure& c = GetParam();
    BuildIni(Golden("device.desc"), Ini());
    const std::string u = Sub("u");
    const std::string packed = c.packed();
    WriteFileBytes(u + "/ORD7X1.pa0", packed);
    // Each output exists before the run, so a file left alone can be told from one rewritten,
    // emptied or deleted.
    for (const std::string& output : kGoldenOutputs)
        WriteFileBytes(u + "/" + output, Previous(output));

    const ProgramRun run = Ravelist({"-u", "-d", u, Ini()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, WithFolder(c.err, u));
    for (std::size_t i = 0; i < kGoldenOutputs.size(); ++i) {
        const std::string& output = kGoldenOutputs[i];
        const std::string expected = i < c.completed ? GoldenUnpacked(output) : Previous(output);
        EXPECT_EQ(ReadFileBytes(u + "/" + output), expected) << output;
    }
    // The packed file is only input here, so even a damaged one must keep its bytes.
    EXPECT_EQ(ReadFileBytes(u + "/ORD7X1.pa0"), packed);
    EXPECT_EQ(TemporaryLeftovers(u), std::vector<std::string>{});
    ExpectSettings(Ini() + "\r\n");
}

// An S2 record: count 0x24 is 36 bytes, made of 3 address bytes, 32 data bytes and the checksum.
// Count, address 001020 and data add up to 0x644; the complement of the low byte 0x44 is 0xBB.
const std::string kRecord2 = "S224001020202122232425262728292A2B2C2D2E2F303132333435363738393A3B3C3D3E3FBB";
// The record has 76 characters, so the first 74 are all but the checksum. B0 in place of BB leaves
// the checksum as the only error.
const std::string kBadRecord2 = kRecord2.substr(0, 74) + "B0";
// Expected when the packed file ends where a start line or a comment line is due. It says "write"
// although the file is being read; a packed file that cannot be opened gives "Can't open file"
// instead.
const std::string kCantWritePacked = "Can't write file : <u>/ORD7X1.pa0\n";

INSTANTIATE_TEST_SUITE_P(
    Table, UnpackFailures,
    ::testing::Values(
        UnpackFailure{"PackedFileEmpty", [] { return std::string(); }, kCantWritePacked, 0},
        UnpackFailure{"PackedFileOfTwoLines", [] { return FirstLines(2); }, kCantWritePacked, 0},
        UnpackFailure{"EndWhereTheFirstStartLineIsExpected", [] { return FirstLines(3); }, kCantWritePacked, 0},
        UnpackFailure{"EndWhereAStartLineIsExpected", [] { return FirstLines(11); }, kCantWritePacked, 1},
        UnpackFailure{"EndWhereACommentLineIsExpected", [] { return FirstLines(12); }, kCantWritePacked, 1},
        // Cut inside the ROM data, at a line end: the check supplies the end
        // record and fills the ROM, then the end line is missing. The line
        // shown is the file's last one, as it stands, never the end record
        // that the file does not hold.
        UnpackFailure{"EndWhereAnEndLineIsExpectedAfterRom", [] { return FirstLines(8); },
                      "Hex data error : Illegal end mark\n" + PackedLines()[7] + "\n\n", 0},
        UnpackFailure{"CutAfterTheFirstRomRecord", [] { return FirstLines(6); },
                      "Hex data error : Illegal end mark\n" + PackedLines()[5] + "\n\n", 0},
        UnpackFailure{"CutAfterTheLastRomRecord", [] { return FirstLines(9); },
                      "Hex data error : Illegal end mark\n" + PackedLines()[8] + "\n\n", 0},
        // Cut after the end record, which the file does hold.
        UnpackFailure{"CutAfterTheEndRecord", [] { return FirstLines(10); },
                      "Hex data error : Illegal end mark\nS804000000FB\n\n", 0},
        // Cut inside a line: the record is shorter than its count.
        UnpackFailure{"CutInsideARomRecord", [] { return FirstLines(6) + PackedLines()[6].substr(0, 40); },
                      "Hex data error : Illegal data\n" + PackedLines()[6].substr(0, 40) + "\n\n", 0},
        // Cut before the Intel HEX end-of-file record: the end of the file is
        // shown as an empty line.
        UnpackFailure{"CutInsideTheIntelHexData", [] { return FirstLines(15); },
                      "Hex data error : Not Intel record\n\n\n", 1},
        // Cut inside the option document: a required option missing, or the
        // end mark, with the line the file ends in.
        UnpackFailure{"CutBeforeARequiredOption", [] { return FirstLines(20); },
                      "Option data error : Mask data is not enough\n\n\n", 2},
        UnpackFailure{"CutBeforeTheOptionEndMark", [] { return FirstLines(22); },
                      "Option data error : Illegal end mark\nOPT0005 00\n\n", 2},
        UnpackFailure{"EndWhereAnEndLineIsExpected", [] { return FirstLines(31); },
                      "LCD segment data error : Illegal end mark\n*EOF\n\n", 3},
        UnpackFailure{"StartLineDiffersMotorola", [] { return WithLine(4, "*\\RAM"); },
                      "Hex data error : Illegal start mark\n*\\RAM\n\n", 0},
        UnpackFailure{"StartLineDiffersIntel", [] { return WithLine(12, "*\\HEX "); },
                      "Hex data error : Illegal start mark\n*\\HEX \n\n", 1},
        UnpackFailure{"StartLineDiffersOption", [] { return WithLine(17, "*\\OPTIONS"); },
                      "Option data error : Illegal start mark\n*\\OPTIONS\n\n", 2},
        UnpackFailure{"StartLineDiffersSegment", [] { return WithLine(25, "*\\lcd"); },
                      "LCD segment data error : Illegal start mark\n*\\lcd\n\n", 3},
        UnpackFailure{"CommentWordDiffers", [] { return WithLine(5, "ROM7X1 data rev 3"); },
                      "Hex data error : Illegal comment\nROM7X1 data rev 3\n\n", 0},
        // The reader drops three characters of the first word: ROM alone
        // becomes empty.
        UnpackFailure{"CommentWithoutSuffix", [] { return WithLine(5, "ROM data rev 2"); },
                      "Hex data error : Illegal comment\nROM data rev 2\n\n", 0},
        UnpackFailure{"CommentWordMissing", [] { return WithLine(13, "HEX7X1"); },
                      "Hex data error : Illegal comment\nHEX7X1\n\n", 1},
        UnpackFailure{"CommentDiffersSegment", [] { return WithLine(26, "LCDSEG date"); },
                      "Hex data error : Illegal comment\nLCDSEG date\n\n", 3},
        UnpackFailure{"EndLineDiffersMotorola", [] { return WithLine(11, "*\\FIN"); },
                      "Hex data error : Illegal end mark\n*\\FIN\n\n", 0},
        UnpackFailure{"EndLineDiffersOption", [] { return WithLine(24, "*\\FIN"); },
                      "Option data error : Illegal end mark\n*\\FIN\n\n", 2},
        UnpackFailure{"EndLineDiffersSegment", [] { return WithLine(32, "*\\FIN"); },
                      "LCD segment data error : Illegal end mark\n*\\FIN\n\n", 3},
        UnpackFailure{"MotorolaChecksum", [] { return WithLine(7, kBadRecord2); },
                      "Hex data error : Check sum error\n" + kBadRecord2 + "\n\n", 0},
        UnpackFailure{"MotorolaRecordType", [] { return WithLine(8, "S1" + PackedLines()[7].substr(2)); },
                      "Hex data error : Not S record\nS1" + PackedLines()[7].substr(2) + "\n\n", 0},
        UnpackFailure{"IntelChecksum", [] { return WithLine(15, ":10001000909192939495969798999A9B9C9D9E9F69"); },
                      "Hex data error : Check sum error\n:10001000909192939495969798999A9B9C9D9E9F69\n\n", 1},
        UnpackFailure{"OptionVersion", [] { return WithLine(18, "* KORVEL FUNCTION OPTION Ver 2.1"); },
                      "Option data error : Illegal version\noption.fdc\n\n", 2},
        UnpackFailure{"OptionModelName", [] { return WithLine(18, "* KORVEL2 FUNCTION OPTION Ver 2.0"); },
                      "Option data error : Illegal model name\noption.fdc\n\n", 2},
        UnpackFailure{"SegmentMissing", [] { return WithoutLine(29); },
                      "LCD segment data error : Illegal segment No\n2 0a0 0A1 S\n\n", 3}),
    [](const ::testing::TestParamInfo<UnpackFailure>& info) { return std::string(info.param.name); });

// The index is also the number of outputs that must be complete when the run stops: with 2,
// elements 0 and 1 are unpacked.
struct ReadOnlyOutput {
    const char* name;
    std::size_t index; // of the read-only one in kGoldenOutputs
};

class ReadOnlyOutputs : public OrderTest, public ::testing::WithParamInterface<ReadOnlyOutput> {};

// A read-only output file is not replaced, as pack keeps a read-only packed
// file: the unpack stops there, the files before it complete, it and every
// later one as they were.
TEST_P(ReadOnlyOutputs, StopTheUnpackAndStay)
{
    const ReadOnlyOutput& c = GetParam();
    BuildIni(Golden("device.desc"), Ini());
    const std::string u = Sub("u");
    // The packed file is the undamaged golden one, so the locked output is what stops the run.
    WriteFileBytes(u + "/ORD7X1.pa0", Golden("expected.pa0"));
    for (const std::string& output : kGoldenOutputs)
        WriteFileBytes(u + "/" + output, Previous(output));
    const std::string locked = u + "/" + kGoldenOutputs.at(c.index);
    // On POSIX a rename may replace a read-only file if its folder is writable, so the mode alone
    // would not protect a file replaced that way. A failed chmod ends the test, since the later
    // checks need the lock.
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);

    const ProgramRun run = Ravelist({"-u", "-d", u, Ini()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Can't write file : " + locked + "\n");
    for (std::size_t i = 0; i < kGoldenOutputs.size(); ++i) {
        const std::string& output = kGoldenOutputs[i];
        const std::string expected = i < c.index ? GoldenUnpacked(output) : Previous(output);
        EXPECT_EQ(ReadFileBytes(u + "/" + output), expected) << output;
    }
    struct stat st {};
    ASSERT_EQ(::stat(locked.c_str(), &st), 0);
    // st_mode also holds the file type, so only the permission bits are compared.
    EXPECT_EQ(st.st_mode & 0777, 0444u) << "still read-only";
    EXPECT_EQ(TemporaryLeftovers(u), std::vector<std::string>{});
    ExpectSettings(Ini() + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Table, ReadOnlyOutputs,
                         ::testing::Values(ReadOnlyOutput{"First", 0}, ReadOnlyOutput{"Option", 2},
                                           ReadOnlyOutput{"NotPacked", 4}, ReadOnlyOutput{"Last", 5}),
                         [](const ::testing::TestParamInfo<ReadOnlyOutput>& info) {
                             return std::string(info.param.name);
                         });

// The packed file is never written to the folder. The entry list must be exactly rom.s, which
// rules out new outputs and temporary files alike.
TEST_F(OrderTest, UnpackFailsWhenThePackedFileCannotBeOpened)
{
    BuildIni(Golden("device.desc"), Ini());
    const std::string u = Sub("u");
    WriteFileBytes(u + "/rom.s", Previous("rom.s"));
    const ProgramRun run = Ravelist({"-u", "-d", u, Ini()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Can't open file : " + u + "/ORD7X1.pa0\n");
    EXPECT_EQ(FolderEntries(u), std::vector<std::string>{"rom.s"});
    EXPECT_EQ(ReadFileBytes(u + "/rom.s"), Previous("rom.s"));
}

// The golden model reading the packed file from `u`, writing its outputs
// there, with the path of output `index` replaced.
void LoadModelUnpackingTo(CDeviceInfo& model, const std::string& u, std::size_t index, const std::string& path)
{
    LoadGoldenModel(model);
    // The folder goes before every path first and the replacement follows, so the given path is
    // used as it stands.
    for (auto& file : model.m_aOutputFiles)
        file->m_strPath = u + "/" + file->m_strPath;
    model.m_aOutputFiles.at(index)->m_strPath = path;
    // A full path, because runs without -d have no folder option to complete a bare name.
    model.m_strUnpackSource = u + "/ORD7X1.pa0";
}

TEST_F(OrderTest, UnpackFailsWhenATemporaryFileCannotBeCreated)
{
    const std::string u = Sub("u");
    // A regular file stands where the path needs a folder, so nothing can be created below it,
    // whatever the user's permissions.
    WriteFileBytes(u + "/blocker", "a file");
    const std::string blocked = u + "/blocker/rom.hex";
    CDeviceInfo model;
    LoadModelUnpackingTo(model, u, 1, blocked);
    BuildIni(DescribeDeviceInfo(model, 0), Ini());
    WriteFileBytes(u + "/ORD7X1.pa0", Golden("expected.pa0"));

    const ProgramRun run = Ravelist({"-u", Ini()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "Can't write file : " + blocked + "\n");
    EXPECT_EQ(ReadFileBytes(u + "/rom.s"), GoldenUnpacked("rom.s"));
    EXPECT_EQ(ReadFileBytes(u + "/blocker"), "a file");
    // The outputs did not exist before the run, so a missing option.fdc shows that the unpack
    // stopped at the failure and did not go on to the next file.
    EXPECT_FALSE(Exists(u + "/option.fdc"));
    EXPECT_EQ(TemporaryLeftovers(u), std::vector<std::string>{});
}

TEST_F(OrderTest, UnpackFailsWhenTheRenameFails)
{
    const std::string u = Sub("u");
    // A file cannot be renamed onto a folder, while a temporary file beside it can still be
    // created, so the failure comes at the last step. The file inside shows that the folder is
    // neither emptied nor replaced.
    MakeFolder(u + "/rom.hex");
    WriteFileBytes(u + "/rom.hex/keep", "kept");
    BuildIni(Golden("device.desc"), Ini());
    WriteFileBytes(u + "/ORD7X1.pa0", Golden("expected.pa0"));

    const ProgramRun run = Ravelist({"-u", "-d", u, Ini()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "Can't write file : " + u + "/rom.hex\n");
    EXPECT_EQ(ReadFileBytes(u + "/rom.s"), GoldenUnpacked("rom.s"));
    EXPECT_EQ(ReadFileBytes(u + "/rom.hex/keep"), "kept");
    EXPECT_FALSE(Exists(u + "/option.fdc"));
    EXPECT_EQ(TemporaryLeftovers(u), std::vector<std::string>{});
}

TEST_F(OrderTest, UnpackStopsAtARomSectionWithoutItsInputSection)
{
    // The INI lists no input section at the place of the Intel HEX output
    // section, so its ROM range is unknown: the run stops before reading it.
    CDeviceInfo model;
    LoadGoldenModel(model);
    // Only the input side loses its section; the output section and the packed file stay as they
    // were.
    model.m_aInputFiles[1]->m_aSections.pop_back();
    BuildIni(DescribeDeviceInfo(model, 0), Ini());
    const std::string u = Sub("u");
    WriteFileBytes(u + "/ORD7X1.pa0", Golden("expected.pa0"));

    const ProgramRun run = Ravelist({"-u", "-d", u, Ini()});
    EXPECT_EQ(run.exitCode, 1);
    // The quoted start line is the golden file's own: a missing input section gives the same
    // message as a start line that differs.
    EXPECT_EQ(run.err, "Hex data error : Illegal start mark\n*\\HEX\n\n");
    EXPECT_EQ(ReadFileBytes(u + "/rom.s"), GoldenUnpacked("rom.s"));
    EXPECT_FALSE(Exists(u + "/rom.hex"));
    EXPECT_EQ(TemporaryLeftovers(u), std::vector<std::string>{});
}

TEST_F(OrderTest, UnpackRejectsABareSourceName)
{
    CDeviceInfo model;
    LoadModelUnpackingTo(model, Dir(), 0, Dir() + "/rom.s");
    // Takes back the full path set by LoadModelUnpackingTo. No packed file is written in this
    // test, so the expected message also shows that the name is refused before any attempt to open
    // it.
    model.m_strUnpackSource = "ORD7X1.pa0";
    BuildIni(DescribeDeviceInfo(model, 0), Ini());
    const ProgramRun run = Ravelist({"-u", Ini()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "File name error : ORD7X1.pa0\n");
}

} // namespace
} // namespace e2e
