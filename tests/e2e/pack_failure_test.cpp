// Every way a batch pack of the golden order can fail: the message printed,
// exit code 1, no temporary file left behind, and the earlier packed file as
// it was. (A disk that fills up is covered by the pack unit tests.)

#include "e2e_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace e2e {
namespace {

// Runs the real program on an order damaged in one chosen way and compares its exit code, output
// streams and folder contents with what a refused pack must leave. Most cases are rows of one
// table: a row's function damages the freshly made order, a single test body packs it, and the
// row's error text is compared in full. EditGolden makes the damaged data files by changing one
// piece of a good fixture, so the rest of the file stays valid. Cases that need another packed
// file path or input name are separate tests, which rebuild the INI file from a changed model
// after MakeGoldenOrder has made the usual one.
const std::string kPrevious = "the previous packed file\r\n";
// A whole S2 record of rom.s, 76 characters long. The count 24 (36 bytes) covers a 3-byte address,
// 32 data bytes and the checksum. Those bytes before the checksum add up to 644 hex, and the
// complement of the low byte 44 is BB. The rows below cut this string by position, so its length
// matters.
const std::string kRecord2 = "S224001020202122232425262728292A2B2C2D2E2F303132333435363738393A3B3C3D3E3FBB";

// Replaces one line of a golden data file (whatever its line ends).
std::string EditGolden(const std::string& name, const std::string& from, const std::string& to)
{
    std::string text = Golden(name);
    const std::size_t at = text.find(from);
    // A fatal assertion can't be used in a function that returns a value. When the text is not
    // found, the failure is recorded and the file comes back unedited.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

struct PackFailure {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // characters that GoogleTest accepts there.
    const char* name;
    // Spoils the order in `dir` (the golden order with a previous packed file).
    std::function<void(const std::string& dir)> spoil;
    // The whole standard error stream; "<dir>" stands for the order's folder.
    std::string err;
};

// OrderTest also serves plain TEST_F tests, so the parameter interface is mixed in here and not in
// the base.
class PackFailures : public OrderTest, public ::testing::WithParamInterface<PackFailure> {};

std::string WithDir(std::string text, const std::string& dir)
{
    // The search starts again from the front after each replacement, so `dir` must not contain
    // "<dir>" itself or the loop would not end.
    for (std::size_t at = text.find("<dir>"); at != std::string::npos; at = text.find("<dir>"))
        text.replace(at, 5, dir);
    return text;
}

TEST_P(PackFailures, ReportOnceAndKeepThePreviousFile)
{
    const PackFailure& c = GetParam();
    MakeGoldenOrder();
    // Must come before the spoiling step, because the read-only row changes the mode of this very
    // file.
    WriteFileBytes(In("ORD7X1.pa0"), kPrevious);
    c.spoil(Dir());

    const ProgramRun run = Ravelist({"-p", "-d", Dir(), "-s1", "M03", Ini()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, WithDir(c.err, Dir()));
    EXPECT_EQ(ReadFileBytes(In("ORD7X1.pa0")), kPrevious);
    EXPECT_EQ(TemporaryLeftovers(Dir()), std::vector<std::string>{});
    // The INI path is expected in the settings even though the pack failed.
    ExpectSettings(Ini() + "\r\n");
}

void Remove(const std::string& path) { ::unlink(path.c_str()); }

// Errors in the data take three lines: the message, then the offending line or the document's
// name, then an empty line. Where there is nothing to quote, the second line is empty too, which
// gives "\n\n\n". Errors in opening or writing a file take a single line with the full path.
INSTANTIATE_TEST_SUITE_P(
    Table, PackFailures,
    ::testing::Values(
        PackFailure{"OptionDocumentCannotBeOpened", [](const std::string& d) { Remove(d + "/option.fdc"); },
                    "Can't open file : <dir>/option.fdc\n"},
        PackFailure{"SegmentDocumentCannotBeOpened", [](const std::string& d) { Remove(d + "/segment.sdc"); },
                    "Can't open file : <dir>/segment.sdc\n"},
        PackFailure{"OptionDocumentIsEmpty", [](const std::string& d) { WriteFileBytes(d + "/option.fdc", ""); },
                    "Can't write file : <dir>/option.fdc\n"},
        PackFailure{"OptionDocumentNamesAnotherModel",
                    [](const std::string& d) {
                        WriteFileBytes(d + "/option.fdc", EditGolden("option.fdc", "* KORVEL", "* ZORVEL"));
                    },
                    "Option data error : Illegal model name\noption.fdc\n\n"},
        // The star joined to the model name makes "*KORVEL" the first word.
        PackFailure{"SegmentDocumentNamesAnotherModel",
                    [](const std::string& d) {
                        WriteFileBytes(d + "/segment.sdc", EditGolden("segment.sdc", "* KORVEL", "*KORVEL"));
                    },
                    "LCD segment data error : Illegal model name\nsegment.sdc\n\n"},
        PackFailure{"PackedFileIsReadOnly", [](const std::string& d) { ::chmod((d + "/ORD7X1.pa0").c_str(), 0444); },
                    "Can't write file : <dir>/ORD7X1.pa0\n"},
        // A ROM data file is not opened by the document check, only by the pack.
        PackFailure{"InputFileCannotBeOpened", [](const std::string& d) { Remove(d + "/rom.s"); },
                    "Can't open file : <dir>/rom.s\n"},
        PackFailure{"LaterInputFileCannotBeOpened", [](const std::string& d) { Remove(d + "/rom.hex"); },
                    "Can't open file : <dir>/rom.hex\n"},
        PackFailure{"SRecordChecksum",
                    [](const std::string& d) {
                        // The first 74 characters are all but the two checksum digits, so only BB
                        // becomes BC.
                        WriteFileBytes(d + "/rom.s", EditGolden("rom.s", kRecord2, kRecord2.substr(0, 74) + "BC"));
                    },
                    "Hex data error : Check sum error\n" + kRecord2.substr(0, 74) + "BC\n\n"},
        PackFailure{"SRecordLowerCaseDigit",
                    [](const std::string& d) {
                        // The ten characters "S224001020" and the bytes 20 to 29 fill positions 0
                        // to 29, so 2A stands at 30 and 31. The changed letter is therefore at 31,
                        // where the expected text is cut.
                        WriteFileBytes(d + "/rom.s", EditGolden("rom.s", "2A2B2C", "2a2B2C"));
                    },
                    "Hex data error : Illegal data\n" + kRecord2.substr(0, 31) + "a" + kRecord2.substr(32) + "\n\n"},
        // The line is shown whole, NUL and all, and the text keeps its
        // three lines.
        PackFailure{"SRecordNulByte",
                    [](const std::string& d) {
                        // The length 6 is needed: without it the string would end at the NUL and
                        // hold just "2A".
                        WriteFileBytes(d + "/rom.s", EditGolden("rom.s", "2A2B2C", std::string("2A\0B2C", 6)));
                    },
                    "Hex data error : Illegal data\n" + kRecord2.substr(0, 32) + std::string(1, '\0')
                        + kRecord2.substr(33) + "\n\n"},
        PackFailure{"IntelHexTooShort",
                    [](const std::string& d) {
                        // Takes out a whole record of 16 bytes, line end included, so the shortage
                        // is met without a checksum error.
                        WriteFileBytes(d + "/rom.hex",
                                       EditGolden("rom.hex", ":10001000909192939495969798999A9B9C9D9E9F68\r\n", ""));
                    },
                    "Hex data error : Not enough the ROM data\n\n\n"},
        PackFailure{"OptionVersion",
                    [](const std::string& d) {
                        // 2.00 equals 2.0 as a number but is still refused: the version has to
                        // match as text.
                        WriteFileBytes(d + "/option.fdc", EditGolden("option.fdc", "Ver 2.0", "Ver 2.00"));
                    },
                    "Option data error : Illegal version\noption.fdc\n\n"},
        PackFailure{"RequiredOptionMissing",
                    [](const std::string& d) {
                        WriteFileBytes(d + "/option.fdc", EditGolden("option.fdc", "OPT0002 01 03\r\n", ""));
                    },
                    "Option data error : Mask data is not enough\n\n\n"},
        PackFailure{"OptionSelectionOutOfRange",
                    [](const std::string& d) {
                        WriteFileBytes(d + "/option.fdc", EditGolden("option.fdc", "OPT0002 01 03", "OPT0002 01 04"));
                    },
                    "Option data error : Illegal select number\nOPT0002 01 04\n\n"},
        PackFailure{"SegmentVersion",
                    [](const std::string& d) {
                        WriteFileBytes(d + "/segment.sdc", EditGolden("segment.sdc", "Ver 1.1", "Ver 1.2"));
                    },
                    "LCD segment data error : Illegal version\nsegment.sdc\n\n"},
        PackFailure{"SegmentAreaTwice",
                    [](const std::string& d) {
                        // Both areas on the line become 0a0, where the fixture has two different
                        // ones.
                        WriteFileBytes(d + "/segment.sdc", EditGolden("segment.sdc", "2 0a0 0A1 S", "2 0a0 0a0 S"));
                    },
                    "LCD segment data error : Illegal segment area\n2 0a0 0a0 S\n\n"},
        PackFailure{"SegmentEndMarkMissing",
                    [](const std::string& d) {
                        // One blank after the mark is enough to spoil it, and the message quotes
                        // the line with that blank kept.
                        WriteFileBytes(d + "/segment.sdc", EditGolden("segment.sdc", "*EOF\n", "*EOF \n"));
                    },
                    "LCD segment data error : Illegal end mark\n*EOF \n\n"}),
    [](const ::testing::TestParamInfo<PackFailure>& info) { return std::string(info.param.name); });

TEST_F(OrderTest, PackFailsWhenTheRenameFails)
{
    // A folder stands at the packed file's path: the finished file cannot be
    // renamed over it.
    MakeGoldenOrder();
    MakeFolder(In("ORD7X1.pa0"));
    // Something inside the folder lets the test see that the failed pack did not clear it away.
    WriteFileBytes(In("ORD7X1.pa0/keep"), "kept");
    const ProgramRun run = Ravelist({"-p", "-d", Dir(), Ini()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Can't write file : " + In("ORD7X1.pa0") + "\n");
    EXPECT_EQ(ReadFileBytes(In("ORD7X1.pa0/keep")), "kept");
    EXPECT_EQ(TemporaryLeftovers(Dir()), std::vector<std::string>{});
}

// The golden model with the packed file at `packed` and the inputs in `dir`.
std::string DescriptionPackingTo(const std::string& dir, const std::string& packed,
                                 const std::string& firstInput = "rom.s")
{
    CDeviceInfo model;
    LoadGoldenModel(model);
    // Set before the loop below, so that this name gets the folder in front like the others.
    model.m_aInputFiles[0]->m_strPath = firstInput;
    for (auto& file : model.m_aInputFiles)
        file->m_strPath = dir + "/" + file->m_strPath;
    model.m_strPackedFile = packed;
    return DescribeDeviceInfo(model, 0);
}

TEST_F(OrderTest, PackFailsWhenTheTemporaryFileCannotBeCreated)
{
    // The packed file's folder cannot be made: a file stands in its place.
    MakeGoldenOrder();
    WriteFileBytes(In("blocker"), "a file");
    const std::string packed = In("blocker") + "/ORD7X1.pa0";
    // Has to follow MakeGoldenOrder, which writes its own INI file at the same path.
    BuildIni(DescriptionPackingTo(Dir(), packed), Ini());
    // No -d here: it would put the order's files in the given folder and so override the absolute
    // paths of the model.
    const ProgramRun run = Ravelist({"-p", Ini()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "Can't write file : " + packed + "\n");
    EXPECT_EQ(ReadFileBytes(In("blocker")), "a file");
    EXPECT_EQ(TemporaryLeftovers(Dir()), std::vector<std::string>{});
}

TEST_F(OrderTest, PackRemovesTheFolderItCreatedWhenAnInputIsMissing)
{
    MakeGoldenOrder();
    // The document check does not open ROM data, so the loss is noticed only once the pack itself
    // is under way.
    Remove(In("rom.s"));
    const std::string packed = In("fresh") + "/ORD7X1.pa0";
    BuildIni(DescriptionPackingTo(Dir(), packed), Ini());
    const ProgramRun run = Ravelist({"-p", Ini()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "Can't open file : " + In("rom.s") + "\n");
    // The folder itself must be gone, not just the temporary file in it.
    EXPECT_FALSE(Exists(In("fresh")));
}

TEST_F(OrderTest, PackRejectsAnIllegalCharacterInAName)
{
    MakeGoldenOrder();
    // The file exists with good contents, so the comma in its name is the only thing left to
    // refuse.
    WriteFileBytes(In("ro,m.s"), Golden("rom.s"));
    BuildIni(DescriptionPackingTo(Dir(), In("ORD7X1.pa0"), "ro,m.s"), Ini());
    const ProgramRun run = Ravelist({"-p", Ini()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "Illegal character : " + In("ro,m.s") + "\n");
    EXPECT_FALSE(Exists(In("ORD7X1.pa0")));
}

} // namespace
} // namespace e2e
