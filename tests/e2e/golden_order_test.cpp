// The golden order, packed and unpacked by the ravelist program: one order
// with ROM data in both formats, a section that is not packed, a function
// option document and an LCD segment document. The expected packed file and
// the expected unpacked files are fixtures written by hand from the format
// rules.

#include "e2e_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace e2e {
namespace {

// The expected packed file with its security block replaced: the hand-
// written file ends with a four-line block for version M03 and password
// Secret#1.
std::string ExpectedPacked(const std::vector<std::string>& securityBlock)
{
    std::vector<std::string> lines = CrLfLines(Golden("expected.pa0"));
    lines.resize(lines.size() - 4);
    lines.insert(lines.end(), securityBlock.begin(), securityBlock.end());
    return JoinCrLf(lines);
}

std::string PackReport(const std::string& folder, const std::string& base = "")
{
    auto name = [&](const std::string& n) { return base.empty() ? n : base + n.substr(n.rfind('.')); };
    std::string text = "Pack completed!\n";
    for (const std::string& input : kGoldenInputs)
        text += "Input file " + folder + "/" + name(input) + "\n";
    return text + "=>\nPacked to " + folder + "/" + name("ORD7X1.pa0") + "\n\n";
}

std::string UnpackReport(const std::string& folder, const std::string& base = "")
{
    auto name = [&](const std::string& n) { return base.empty() ? n : base + n.substr(n.rfind('.')); };
    std::string text = "Unpack completed!\nUnpacked " + folder + "/" + name("ORD7X1.pa0") + " to\n=>\n";
    for (const std::string& output : kGoldenOutputs)
        text += "Output file " + folder + "/" + name(output) + "\n";
    return text + "\n";
}

struct SecurityCase {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> block;
};

class GoldenPack : public OrderTest, public ::testing::WithParamInterface<SecurityCase> {};

TEST_P(GoldenPack, WritesTheExpectedPackedFile)
{
    MakeGoldenOrder();
    std::vector<std::string> args{"-p", "-d", Dir()};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    args.push_back(Ini());

    const ProgramRun run = Ravelist(args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, PackReport(Dir()));
    EXPECT_EQ(ReadFileBytes(In("ORD7X1.pa0")), ExpectedPacked(GetParam().block));
    EXPECT_EQ(TemporaryLeftovers(Dir()), std::vector<std::string>{});
    ExpectSettings(Ini() + "\r\n");
    for (const std::string& input : kGoldenInputs)
        EXPECT_EQ(ReadFileBytes(In(input)), Golden(input)) << input << " was changed";
}

INSTANTIATE_TEST_SUITE_P(
    Security, GoldenPack,
    ::testing::Values(
        SecurityCase{"VersionAndPassword",
                     {"-s1", "M03", "-s2", "Secret#1"},
                     {"*\\PASSWORD", "*VERSION M03", "*VALUE Secret#1", "*\\END"}},
        SecurityCase{"VersionOnly", {"-s1", "M03"}, {"*\\PASSWORD", "*VERSION M03", "*VALUE #NO_PASSWORD#", "*\\END"}},
        // The batch run passes both texts unchanged, blanks and "%" included.
        SecurityCase{"TextsAsGiven",
                     {"-s2", "a %s b", "-s1", "X 7"},
                     {"*\\PASSWORD", "*VERSION X 7", "*VALUE a %s b", "*\\END"}},
        SecurityCase{"NoSecurity", {}, {}}),
    [](const ::testing::TestParamInfo<SecurityCase>& info) { return std::string(info.param.name); });

TEST_F(OrderTest, GoldenPackReplacesAnEarlierPackedFile)
{
    MakeGoldenOrder();
    WriteFileBytes(In("ORD7X1.pa0"), "an earlier packed file that is longer than nothing\r\n");
    const ProgramRun run = Ravelist({"-p", "-s1", "M03", "-s2", "Secret#1", "-d", Dir(), Ini()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(In("ORD7X1.pa0")), Golden("expected.pa0"));
}

class GoldenUnpackTest : public OrderTest {
protected:
    // The golden INI in order/, the expected packed file in a fresh folder.
    std::string PrepareUnpack(const std::string& folderName, const std::string& packedName = "ORD7X1.pa0")
    {
        BuildIni(Golden("device.desc"), Ini());
        const std::string folder = Sub(folderName);
        WriteFileBytes(folder + "/" + packedName, Golden("expected.pa0"));
        return folder;
    }
};

TEST_F(GoldenUnpackTest, ReproducesEveryDataFile)
{
    const std::string u = PrepareUnpack("unpacked");
    const ProgramRun run = Ravelist({"-u", "-d", u, Ini()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, UnpackReport(u));
    for (const std::string& output : kGoldenOutputs)
        EXPECT_EQ(ReadFileBytes(u + "/" + output), GoldenUnpacked(output)) << output;
    EXPECT_EQ(ReadFileBytes(u + "/ORD7X1.pa0"), Golden("expected.pa0"));
    EXPECT_EQ(TemporaryLeftovers(u), std::vector<std::string>{});
    ExpectSettings(Ini() + "\r\n");
}

TEST_F(GoldenUnpackTest, ReplacesEarlierOutputFiles)
{
    const std::string u = PrepareUnpack("unpacked");
    for (const std::string& output : kGoldenOutputs)
        WriteFileBytes(u + "/" + output, std::string(5000, 'x'));
    const ProgramRun run = Ravelist({"-u", "-d", u, Ini()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    for (const std::string& output : kGoldenOutputs)
        EXPECT_EQ(ReadFileBytes(u + "/" + output), GoldenUnpacked(output)) << output;
}

TEST_F(GoldenUnpackTest, PackOfTheUnpackedFilesGivesTheSamePackedFile)
{
    const std::string u = PrepareUnpack("unpacked");
    ASSERT_EQ(Ravelist({"-u", "-d", u, Ini()}).exitCode, 0);
    ::unlink((u + "/ORD7X1.pa0").c_str());

    const ProgramRun run = Ravelist({"-p", "-d", u, "-s1", "M03", "-s2", "Secret#1", Ini()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, PackReport(u));
    EXPECT_EQ(ReadFileBytes(u + "/ORD7X1.pa0"), Golden("expected.pa0"));
}

TEST_F(GoldenUnpackTest, ReadsOnlyWhatTheModelCallsFor)
{
    // Lines after the last expected one (the security block, and more) are
    // never read; a ROM comment matches on its leading words whatever the
    // three characters before them.
    std::string packed = ReplaceLine(Golden("expected.pa0"), "ROM7X1 data rev 2", "ROMabc data  rev 2 extra");
    packed += "anything at all\r\n\x1A more";
    BuildIni(Golden("device.desc"), Ini());
    const std::string u = Sub("unpacked");
    WriteFileBytes(u + "/ORD7X1.pa0", packed);
    const ProgramRun run = Ravelist({"-u", "-d", u, Ini()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    for (const std::string& output : kGoldenOutputs)
        EXPECT_EQ(ReadFileBytes(u + "/" + output), GoldenUnpacked(output)) << output;
}

TEST_F(OrderTest, BaseNameOptionRenamesEveryFile)
{
    BuildIni(Golden("device.desc"), Ini());
    CopyGolden(Dir(), kGoldenInputs, "NEW");
    const ProgramRun pack = Ravelist({"-n", "NEW", "-p", "-d", Dir(), "-s1", "M03", "-s2", "Secret#1", Ini()});
    EXPECT_EQ(pack.exitCode, 0) << pack.err;
    EXPECT_EQ(pack.out, PackReport(Dir(), "NEW"));
    // The ROM comments take the three characters before the packed name's ".".
    std::string expected = ReplaceLine(Golden("expected.pa0"), "ROM7X1 data rev 2", "ROMNEW data rev 2");
    expected = ReplaceLine(expected, "HEX7X1 image", "HEXNEW image");
    EXPECT_EQ(ReadFileBytes(In("NEW.pa0")), expected);
    EXPECT_FALSE(Exists(In("ORD7X1.pa0")));

    const std::string u = Sub("unpacked");
    WriteFileBytes(u + "/NEW.pa0", expected);
    const ProgramRun unpack = Ravelist({"-u", "-n", "NEW", "-d", u, Ini()});
    EXPECT_EQ(unpack.exitCode, 0) << unpack.err;
    EXPECT_EQ(unpack.out, UnpackReport(u, "NEW"));
    for (const std::string& output : kGoldenOutputs)
        EXPECT_EQ(ReadFileBytes(u + "/NEW" + output.substr(output.rfind('.'))), GoldenUnpacked(output)) << output;
    ExpectSettings(Ini() + "\r\n");
}

// The golden model with every path made absolute: input files in `folder`,
// output files in `outputFolder`, the packed file at `packed`.
std::string AbsoluteDescription(const std::string& folder, const std::string& packed,
                                const std::string& outputFolder)
{
    CDeviceInfo model;
    LoadGoldenModel(model);
    for (auto& file : model.m_aInputFiles)
        file->m_strPath = folder + "/" + file->m_strPath;
    for (auto& file : model.m_aOutputFiles)
        file->m_strPath = outputFolder + "/" + file->m_strPath;
    model.m_strPackedFile = packed;
    model.m_strUnpackSource = packed;
    return DescribeDeviceInfo(model, 0);
}

TEST_F(OrderTest, BaseNameOptionAloneKeepsTheFolders)
{
    const std::string u = m_root.File("out");
    BuildIni(AbsoluteDescription(Dir(), Dir() + "/ORD7X1.pa0", u), Ini());
    CopyGolden(Dir(), kGoldenInputs, "B");
    const ProgramRun run = Ravelist({"-p", "-n", "B", Ini()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, PackReport(Dir(), "B"));
    // The suffix is the three characters before the last "." of the packed
    // file's name, "_" where the name has none: the folder never counts.
    std::string expected = ReplaceLine(ExpectedPacked({}), "ROM7X1 data rev 2", "ROM__B data rev 2");
    expected = ReplaceLine(expected, "HEX7X1 image", "HEX__B image");
    EXPECT_EQ(ReadFileBytes(In("B.pa0")), expected);

    const ProgramRun unpack = Ravelist({"-u", "-n", "B", Ini()});
    EXPECT_EQ(unpack.exitCode, 0) << unpack.err;
    EXPECT_EQ(ReadFileBytes(u + "/B.s"), GoldenUnpacked("rom.s"));
    EXPECT_EQ(ReadFileBytes(u + "/B.usa"), "");
}

TEST_F(OrderTest, MissingFoldersAreCreated)
{
    // The packed file and the unpacked files go into folders that do not
    // exist yet.
    const std::string packed = m_root.File("new/deeper/ORD7X1.pa0");
    const std::string u = m_root.File("out/one/two");
    MakeGoldenOrder();
    BuildIni(AbsoluteDescription(Dir(), packed, u), Ini());
    const ProgramRun pack = Ravelist({"-p", "-s1", "M03", "-s2", "Secret#1", Ini()});
    EXPECT_EQ(pack.exitCode, 0) << pack.err;
    EXPECT_EQ(ReadFileBytes(packed), Golden("expected.pa0"));

    const ProgramRun unpack = Ravelist({"-u", Ini()});
    EXPECT_EQ(unpack.exitCode, 0) << unpack.err;
    for (const std::string& output : kGoldenOutputs)
        EXPECT_EQ(ReadFileBytes(u + "/" + output), GoldenUnpacked(output)) << output;
    EXPECT_EQ(TemporaryLeftovers(u), std::vector<std::string>{});
}

TEST_F(OrderTest, UsaOutputInAnyLetterCaseGetsNoEndByte)
{
    CDeviceInfo model;
    LoadGoldenModel(model);
    model.m_aOutputFiles[3]->m_strPath = "segment.USA";
    BuildIni(model, Ini());
    const std::string u = Sub("unpacked");
    WriteFileBytes(u + "/ORD7X1.pa0", Golden("expected.pa0"));
    const ProgramRun run = Ravelist({"-u", "-d", u, Ini()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::string expected = GoldenUnpacked("segment.sdc");
    ASSERT_EQ(expected.back(), '\x1A');
    expected.pop_back();
    EXPECT_EQ(ReadFileBytes(u + "/segment.USA"), expected);
    EXPECT_EQ(ReadFileBytes(u + "/rom.s"), GoldenUnpacked("rom.s"));
}

TEST_F(OrderTest, FolderOptionWrittenWithTrailingSeparator)
{
    MakeGoldenOrder();
    const ProgramRun run = Ravelist({"-p", "-d", Dir() + "/", Ini()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The folder is used as written: the separator is doubled in the names.
    EXPECT_EQ(run.out, PackReport(Dir() + "/"));
    EXPECT_EQ(ReadFileBytes(In("ORD7X1.pa0")), ExpectedPacked({}));
}

} // namespace
} // namespace e2e
