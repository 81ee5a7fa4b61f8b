// The batch run's name checks, its report and the -d and -n rewriting, on a
// device model built by the test.

#include "app/batch_run.h"
#include "app/order_run.h"
#include "check/check_engine.h"
#include "model/device_info.h"
#include "state/run_state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fills the global g_deviceInfo with paths, runs the folder and base name rewriting, the name
// checks, the report or the whole batch on it, and compares what they leave behind. ModelPaths is
// the plain form of the model: BuildModel writes it in and ExpectPaths reads it back. The model,
// the run options and the run mode are globals that outlive a test, so each test builds its model
// first and, where pack and unpack differ, sets g_nRunMode before the call. The name checks also
// get an OrderRun, whose engine shows how far they came.
struct ModelPaths {
    std::vector<std::string> inputs;
    std::string packed;
    std::string unpackSource;
    std::vector<std::string> outputs;
};

// Clearing first matters because the files are appended: without it the paths of an earlier test
// would stay in front of the new ones.
void BuildModel(const ModelPaths& paths)
{
    g_deviceInfo.Clear();
    for (const std::string& p : paths.inputs) {
        auto file = std::make_unique<CInputFile>();
        file->m_strPath = p;
        // The list owns the file through its pointer, so the object keeps its address when the
        // vector grows. The name tests rely on this when they compare the engine's cursor with an
        // entry of the list.
        g_deviceInfo.m_aInputFiles.push_back(std::move(file));
    }
    g_deviceInfo.m_strPackedFile = paths.packed;
    g_deviceInfo.m_strUnpackSource = paths.unpackSource;
    for (const std::string& p : paths.outputs) {
        auto file = std::make_unique<COutputFile>();
        file->m_strPath = p;
        g_deviceInfo.m_aOutputFiles.push_back(std::move(file));
    }
}

ModelPaths CurrentPaths()
{
    ModelPaths paths;
    for (const auto& f : g_deviceInfo.m_aInputFiles)
        paths.inputs.push_back(f->m_strPath);
    paths.packed = g_deviceInfo.m_strPackedFile;
    paths.unpackSource = g_deviceInfo.m_strUnpackSource;
    for (const auto& f : g_deviceInfo.m_aOutputFiles)
        paths.outputs.push_back(f->m_strPath);
    return paths;
}

// Compares all four parts after a rewrite, so a path that was skipped shows as well as one that
// was changed wrongly. The separate checks tell which part differs.
void ExpectPaths(const ModelPaths& expected)
{
    const ModelPaths actual = CurrentPaths();
    EXPECT_EQ(actual.inputs, expected.inputs);
    EXPECT_EQ(actual.packed, expected.packed);
    EXPECT_EQ(actual.unpackSource, expected.unpackSource);
    EXPECT_EQ(actual.outputs, expected.outputs);
}

class BatchRunTest : public ::testing::Test {
protected:
    // Sets the batch flag alone; the run mode is left to the tests, which need both values.
    void SetUp() override { g_runOptions.m_bBatch = 1; }
    // A batch run of one direction, its engine's paths marked.
    std::unique_ptr<OrderRun> MakeRun(CheckDirection direction)
    {
        // The two markers differ from each other and from the paths in the tables, so a test can
        // tell a buffer that was never written from one that was, and one buffer from the other.
        auto run = std::make_unique<OrderRun>(direction);
        run->Engine().m_szOutputPath = "untouched out";
        run->Engine().m_szPackedPath = "untouched packed";
        return run;
    }
};

// Mixes backslash paths with a bare name, so the folder rewriting has to know "\" as a separator
// and also cope with a name that has no folder to replace.
const ModelPaths kWindowsModel{{"C:\\in\\rom.s", "C:\\in\\opt.fdc", "seg.sdc"},
                               "C:\\out\\DEV1.pa0",
                               "C:\\out\\DEV1.pa0",
                               {"D:\\un\\rom.s", "D:\\un\\opt.fdc"}};

// What stands before the last separator is replaced: "C:\in\rom.s" becomes "/work/order/rom.s",
// while the bare "seg.sdc" just gets the folder in front. Inputs and outputs may end up with the
// same path, as rom.s does here.
TEST_F(BatchRunTest, FolderOptionPutsEveryNameIntoTheFolder)
{
    BuildModel(kWindowsModel);
    ApplyFolderOption("/work/order");
    ExpectPaths({{"/work/order/rom.s", "/work/order/opt.fdc", "/work/order/seg.sdc"},
                 "/work/order/DEV1.pa0",
                 "/work/order/DEV1.pa0",
                 {"/work/order/rom.s", "/work/order/opt.fdc"}});
}

TEST_F(BatchRunTest, FolderIsUsedAsWritten)
{
    BuildModel({{"/a/rom.s"}, "dev.pa0", "", {}});
    ApplyFolderOption("out/");
    // The folder's own trailing separator gives a doubled one; an empty name
    // stays empty behind the folder.
    ExpectPaths({{"out//rom.s"}, "out//dev.pa0", "out//", {}});
}

TEST_F(BatchRunTest, BaseNameOptionKeepsFolderAndExtension)
{
    // The base runs from the last separator to the last dot. "opt.x.fdc" therefore keeps just
    // ".fdc", "rom" without a dot becomes plain "NEW", and the dot in the folder "in.d" is left
    // alone.
    BuildModel({{"C:\\in\\rom.hex", "/in/rom", "/in.d/opt.x.fdc"},
                "/out/DEV1.pa0",
                "DEV1.pa1",
                {"/un/rom.usa"}});
    ApplyBaseNameOption("NEW");
    ExpectPaths({{"C:\\in\\NEW.hex", "/in/NEW", "/in.d/NEW.fdc"}, "/out/NEW.pa0", "NEW.pa1", {"/un/NEW.usa"}});
}

// The second step works on the paths the first one made: "C:\x\dev.pa0" turns into "/o/dev.pa0"
// and then "/o/B.pa0".
TEST_F(BatchRunTest, FolderThenBaseName)
{
    BuildModel({{"rom.s"}, "C:\\x\\dev.pa0", "dev.pa0", {"rom.s"}});
    ApplyFolderOption("/o");
    ApplyBaseNameOption("B");
    ExpectPaths({{"/o/B.s"}, "/o/B.pa0", "/o/B.pa0", {"/o/B.s"}});
}

struct NameCase {
    // Becomes part of the test's name, so it must be unique in its table and hold nothing but
    // letters and digits.
    const char* name;
    ModelPaths paths;
    int result;
    std::string error;
    std::string engineBuffer; // m_szOutputPath (pack) or m_szPackedPath (unpack)
    int curFile;              // index of the file the cursor stands on, -1 for none
};

// BatchRunTest already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class BatchPackNames : public BatchRunTest, public ::testing::WithParamInterface<NameCase> {};

// Each input is checked completely before the next: "/d/r,om.s" is reported for its comma although
// "o.fdc" behind it lacks a folder. The packed file comes after the inputs, and the first failure
// ends the check.
TEST_P(BatchPackNames, AreCheckedInOrder)
{
    const NameCase& c = GetParam();
    BuildModel(c.paths);
    g_nRunMode = RUN_MODE_PACK;
    const std::unique_ptr<OrderRun> run = MakeRun(CheckDirection::Pack);
    EXPECT_EQ(CheckBatchNames(*run), c.result);
    EXPECT_EQ(g_runOptions.m_strError, c.error);
    // The packed path reaches the buffer between its two checks. Without a folder ("DEV.pa0") the
    // marker stays; with an illegal character ("/d/D?V.pa0") the path is already there although
    // the result is 0.
    EXPECT_EQ(run->Engine().m_szOutputPath, c.engineBuffer);
    EXPECT_EQ(run->Engine().m_szPackedPath, "untouched packed");
    // The cursor stays on the last input looked at, also when the packed file is what fails. With
    // no inputs it is null.
    const CInputFile* expected = c.curFile < 0 ? nullptr : g_deviceInfo.m_aInputFiles[c.curFile].get();
    EXPECT_EQ(run->Engine().m_cursor.m_pInputFile, expected);
}

// The drive colon of "C:\d\o.fdc" passes while "/d/r:om.s" fails, since characters are tested
// behind the last separator. A leading "\" is folder enough for "\d\DEV.pa0".
INSTANTIATE_TEST_SUITE_P(
    Table, BatchPackNames,
    ::testing::Values(
        NameCase{"AllPass", {{"/d/rom.s", "C:\\d\\o.fdc"}, "/d/DEV.pa0", "", {"rom"}}, 1, "", "/d/DEV.pa0", 1},
        NameCase{"InputWithoutFolder",
                 {{"/d/rom.s", "o.fdc", "/d/x;y.sdc"}, "/d/DEV.pa0", "", {}},
                 0,
                 "File name error : o.fdc",
                 "untouched out",
                 1},
        NameCase{"InputWithIllegalCharacter",
                 {{"/d/r,om.s", "o.fdc"}, "/d/DEV.pa0", "", {}},
                 0,
                 "Illegal character : /d/r,om.s",
                 "untouched out",
                 0},
        NameCase{"ColonInName", {{"/d/r:om.s"}, "/d/DEV.pa0", "", {}}, 0, "Illegal character : /d/r:om.s",
                 "untouched out", 0},
        // Only the base (before the last ".") is tested for characters.
        NameCase{"CharacterInExtensionPasses", {{"/d/rom.s;1"}, "/d/DEV.pa0", "", {}}, 1, "", "/d/DEV.pa0", 0},
        NameCase{"PackedWithoutFolder", {{"/d/rom.s"}, "DEV.pa0", "", {}}, 0, "File name error : DEV.pa0",
                 "untouched out", 0},
        NameCase{"PackedWithIllegalCharacter",
                 {{"/d/rom.s"}, "/d/D?V.pa0", "", {}},
                 0,
                 "Illegal character : /d/D?V.pa0",
                 "/d/D?V.pa0",
                 0},
        NameCase{"NoInputFiles", {{}, "\\d\\DEV.pa0", "", {}}, 1, "", "\\d\\DEV.pa0", -1}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

class BatchUnpackNames : public BatchRunTest, public ::testing::WithParamInterface<NameCase> {};

// The mirror of the pack test: outputs are checked first, then the unpack source, which goes into
// m_szPackedPath. Inputs and the packed file play no part, so "in" and "pk" pass without a folder.
TEST_P(BatchUnpackNames, AreCheckedInOrder)
{
    const NameCase& c = GetParam();
    BuildModel(c.paths);
    g_nRunMode = RUN_MODE_UNPACK;
    const std::unique_ptr<OrderRun> run = MakeRun(CheckDirection::Unpack);
    EXPECT_EQ(CheckBatchNames(*run), c.result);
    EXPECT_EQ(g_runOptions.m_strError, c.error);
    EXPECT_EQ(run->Engine().m_szPackedPath, c.engineBuffer);
    EXPECT_EQ(run->Engine().m_szOutputPath, "untouched out");
    const COutputFile* expected = c.curFile < 0 ? nullptr : g_deviceInfo.m_aOutputFiles[c.curFile].get();
    EXPECT_EQ(run->Engine().m_cursor.m_pOutputFile, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BatchUnpackNames,
    ::testing::Values(
        NameCase{"AllPass", {{"in"}, "pk", "/d/DEV.pa0", {"/u/rom.s", "/u/o.usa"}}, 1, "", "/d/DEV.pa0", 1},
        NameCase{"OutputWithoutFolder", {{}, "", "/d/DEV.pa0", {"/u/rom.s", "o.usa"}}, 0,
                 "File name error : o.usa", "untouched packed", 1},
        NameCase{"OutputWithIllegalCharacter", {{}, "", "/d/DEV.pa0", {"/u/r|m.s"}}, 0,
                 "Illegal character : /u/r|m.s", "untouched packed", 0},
        NameCase{"SourceWithoutFolder", {{}, "/d/DEV.pa0", "DEV.pa0", {"/u/rom.s"}}, 0,
                 "File name error : DEV.pa0", "untouched packed", 0},
        NameCase{"SourceWithIllegalCharacter", {{}, "", "/d/<DEV>.pa0", {}}, 0,
                 "Illegal character : /d/<DEV>.pa0", "/d/<DEV>.pa0", -1}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// Returns what ReportBatchResult puts on a real stream. If no temporary file can be made, the
// returned text matches no report, so the calling test fails with the reason in view.
std::string WrittenReport()
{
    std::FILE* out = std::tmpfile();
    if (!out)
        return "no temporary file";
    ReportBatchResult(out);
    std::string text;
    // C requires a repositioning call between writing and reading the same stream; this one also
    // goes back to the first byte.
    std::rewind(out);
    // An int, because EOF must stay distinct from the byte 0xFF.
    for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out))
        text += static_cast<char>(c);
    std::fclose(out);
    return text;
}

TEST_F(BatchRunTest, PackReportListsInputsThenPackedFile)
{
    // The unpack source and output differ from the pack's paths, so a report that took the wrong
    // side of the model would show. The closing blank line belongs to the written report;
    // FormatBatchResult returns its text without it.
    BuildModel({{"/d/rom.s", "C:\\d\\o.fdc"}, "/d/DEV.pa0", "/x/other.pa0", {"/u/rom.s"}});
    g_nRunMode = RUN_MODE_PACK;
    EXPECT_EQ(WrittenReport(), "Pack completed!\n"
                               "Input file /d/rom.s\n"
                               "Input file C:\\d\\o.fdc\n"
                               "=>\n"
                               "Packed to /d/DEV.pa0\n"
                               "\n");
}

TEST_F(BatchRunTest, UnpackReportListsSourceThenOutputs)
{
    BuildModel({{"/d/rom.s"}, "/d/DEV.pa0", "/x/other.pa0", {"/u/rom.s", "/u/o%s.usa"}});
    g_nRunMode = RUN_MODE_UNPACK;
    EXPECT_EQ(WrittenReport(), "Unpack completed!\n"
                               "Unpacked /x/other.pa0 to\n"
                               "=>\n"
                               "Output file /u/rom.s\n"
                               "Output file /u/o%s.usa\n"
                               "\n");
}

TEST_F(BatchRunTest, ReportThatCannotBeWrittenIsAFailure)
{
    BuildModel({{"/d/rom.s"}, "/d/DEV.pa0", "", {}});
    g_nRunMode = RUN_MODE_PACK;
    // This Linux device opens normally but fails writes for lack of space. A short report fits
    // into the stream's buffer, so the failure shows only once it is flushed, which has to happen
    // before ReportBatchResult returns.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(ReportBatchResult(full), 0);
    std::fclose(full);
    // The same model on a stream that accepts it gives 1, so the 0 above came from the stream.
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(ReportBatchResult(out), 1);
    std::fclose(out);
}

TEST_F(BatchRunTest, ReportsWithEmptyLists)
{
    // One model serves both modes: the text follows g_nRunMode at the time of the call. Empty
    // names keep the blanks around them, hence the two in "Unpacked  to".
    BuildModel({{}, "", "", {}});
    g_nRunMode = RUN_MODE_PACK;
    EXPECT_EQ(FormatBatchResult(), "Pack completed!\n=>\nPacked to \n");
    g_nRunMode = RUN_MODE_UNPACK;
    EXPECT_EQ(FormatBatchResult(), "Unpack completed!\nUnpacked  to\n=>\n");
}

TEST_F(BatchRunTest, NameFailureStopsTheRunBeforeAnyFileIsTouched)
{
    // The packed file's folder doesn't exist, so nothing could be created there. The error still
    // names "rom.s", which shows that the name check came first.
    BuildModel({{"rom.s"}, "/nonexistent-folder/DEV.pa0", "", {}});
    g_nRunMode = RUN_MODE_PACK;
    EXPECT_EQ(RunBatch(), 0);
    EXPECT_EQ(g_runOptions.m_strError, "File name error : rom.s");
}

} // namespace
