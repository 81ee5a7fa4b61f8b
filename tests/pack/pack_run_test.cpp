// Pack and unpack runs on small models built in the test: which files are
// opened, what each failure reports and where, the files left behind, and
// the state of the engine afterwards.

#include "check/check_engine.h"
#include "check/reporter.h"
#include "pack/packer.h"
#include "pack/unpacker.h"
#include "platform/file_system.h"
#include "state/run_state.h"
#include "support/checker_harness.h"
#include "support/stack_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using test_support::FolderEntries;
using test_support::ReadFileBytes;
using test_support::TempFolder;
using test_support::WriteFileBytes;

// Two S2 records of 32 bytes at 0x1000 and 0x1020 (checksums worked out by
// hand: the ones' complement of the low byte of the sum of count, address
// and data bytes).
const std::string kRecord1 = "S224001000000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1FDB";
// Worked through: count 0x24 (36: three address bytes, 32 data bytes, one checksum) plus address
// bytes 0x10 and 0x20 plus data 0x20 to 0x3F (1520) gives 1604, or 0x644. The low byte 0x44
// inverted is 0xBB, the last two digits.
const std::string kRecord2 = "S224001020202122232425262728292A2B2C2D2E2F303132333435363738393A3B3C3D3E3FBB";

using test_support::RecordingReports;
using test_support::StackRun;

// The three texts that frame a section in the packed file. Both "NONE" and an empty string stand
// for a line that is absent, as the first test shows in either direction.
struct Framing {
    const char* start;
    const char* comment;
    const char* end;
};

CInputSection& AddInputSection(CInputFile& file, std::uint16_t kind, const Framing& f)
{
    auto section = std::make_unique<CInputSection>();
    section->m_nKind = kind;
    section->m_strStartLine = f.start;
    section->m_strComment = f.comment;
    section->m_strEndLine = f.end;
    file.m_aSections.push_back(std::move(section));
    return *file.m_aSections.back();
}

// Appends to the global model, which is what the pack and unpack classes work from. A file takes
// its place from the order of these calls, and nothing is created on disk.
CInputFile& AddInputFile(const std::string& path)
{
    auto file = std::make_unique<CInputFile>();
    file->m_strPath = path;
    g_deviceInfo.m_aInputFiles.push_back(std::move(file));
    return *g_deviceInfo.m_aInputFiles.back();
}

// The counterpart for unpacking. Tests may call it after a pack in the same test, because input
// and output files sit in separate lists of the same model.
COutputFile& AddOutputFile(const std::string& path)
{
    auto file = std::make_unique<COutputFile>();
    file->m_strPath = path;
    g_deviceInfo.m_aOutputFiles.push_back(std::move(file));
    return *g_deviceInfo.m_aOutputFiles.back();
}

void AddOutputSection(COutputFile& file, std::uint16_t kind, const Framing& f)
{
    auto section = std::make_unique<COutputSection>();
    section->m_nKind = kind;
    section->m_strStartLine = f.start;
    section->m_strComment = f.comment;
    section->m_strEndLine = f.end;
    file.m_aSections.push_back(std::move(section));
}

class PackRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Batch mode is the default here, with errors read from m_strError. The two GUI tests
        // switch it off after installing a sink.
        g_runOptions.m_bBatch = 1;
        // The whole name goes into the packed header, whereas the document check is content with
        // its first word, KORVEL.
        g_deviceInfo.m_strModelName = "KORVEL 42A";
    }

    // A ROM input section of 0x40 bytes at 0x1000.
    CInputSection& AddRom(CInputFile& file, const Framing& f)
    {
        // The range 0x1000 to 0x103F is exactly what the two 32-byte records fill, so neither a
        // gap nor data outside the ROM can influence a result.
        CInputSection& s = AddInputSection(file, KIND_MOTOROLA_S, f);
        s.m_dwRomStart = 0x1000;
        s.m_dwRomSize = 0x40;
        return s;
    }

    // A run of its own for each operation, a window's when `window` is set;
    // the last one stays for the test to look at (Engine()).
    int Pack(const std::string& packedPath)
    {
        m_pRun = std::make_unique<StackRun>(CheckDirection::Pack, window);
        m_pRun->engine.m_szOutputPath = packedPath;
        return m_pRun->Pack();
    }

    int Unpack(const std::string& packedPath)
    {
        m_pRun = std::make_unique<StackRun>(CheckDirection::Unpack, window);
        m_pRun->engine.m_szPackedPath = packedPath;
        return m_pRun->Unpack();
    }

    CCheckEngine& Engine() { return m_pRun->engine; }

    TempFolder folder;
    RecordingReports* window = nullptr;
    std::unique_ptr<StackRun> m_pRun;
};

// The source has bare line feeds and no end record; the packed file is expected to have CR LF and
// an added S804000000FB. Its checksum is the complement of the count alone: 0x04 gives 0xFB.
TEST_F(PackRunTest, SectionWithoutFramingLinesGivesItsDataOnly)
{
    CInputFile& file = AddInputFile(folder.File("rom.s"));
    AddRom(file, {"NONE", "", "NONE"});
    WriteFileBytes(folder.File("rom.s"), kRecord1 + "\n" + kRecord2 + "\n");
    // An assertion rather than an expectation, since the unpack below reads this file. The error
    // text is printed to show why a run failed.
    ASSERT_EQ(Pack(folder.File("ORD.pa0")), 1) << g_runOptions.m_strError;
    const std::string data = kRecord1 + "\r\n" + kRecord2 + "\r\nS804000000FB\r\n";
    EXPECT_EQ(ReadFileBytes(folder.File("ORD.pa0")), "*\r\n* KORVEL 42A\r\n*\r\n" + data);

    COutputFile& out = AddOutputFile(folder.File("rom.usa"));
    // The spellings of "no line" are swapped against the pack model: empty for the marks, "NONE"
    // for the comment. The output must still be the data alone, with no 0x1A byte after it for
    // this .usa name.
    AddOutputSection(out, KIND_MOTOROLA_S, {"", "NONE", ""});
    ASSERT_EQ(Unpack(folder.File("ORD.pa0")), 1) << g_runOptions.m_strError;
    EXPECT_EQ(ReadFileBytes(folder.File("rom.usa")), data);
}

const std::string kHeader = "*\r\n* KORVEL 42A\r\n*\r\n";
// Built from the two records, so it must stay below them: objects of one source file are
// initialised in the order of their definitions.
const std::string kRomBlock = kRecord1 + "\r\n" + kRecord2 + "\r\nS804000000FB\r\n";

// An unpack model of one ROM output file with all three framing lines, its
// input-side section at the same place, and a packed file that is cut or
// spoiled in one way.
struct UnpackFailure {
    // Becomes the last part of the test's name, so it may hold letters and digits only and must be
    // unique in the table.
    const char* name;
    std::string packed;
    std::string error;        // "<p>" stands for the packed file's path
    bool bListKept;           // the clean-up list still names the output
};

// Takes WithParamInterface and not TestWithParam, because PackRunTest already derives from Test
// and a second Test base would make the class ambiguous.
class UnpackFailureTest : public PackRunTest, public ::testing::WithParamInterface<UnpackFailure> {};

TEST_P(UnpackFailureTest, ClosesEverythingAndLeavesNoFile)
{
    const UnpackFailure& c = GetParam();
    AddRom(AddInputFile(folder.File("rom.s")), {"*\\ROM", "ROM data", "*\\END"});
    AddOutputSection(AddOutputFile(folder.File("rom.out")), KIND_MOTOROLA_S, {"*\\ROM", "ROM data", "*\\END"});
    WriteFileBytes(folder.File("ORD.pa0"), c.packed);
    WriteFileBytes(folder.File("rom.out"), "previous");

    EXPECT_EQ(Unpack(folder.File("ORD.pa0")), 0);
    std::string error = c.error;
    if (const std::size_t at = error.find("<p>"); at != std::string::npos)
        error.replace(at, 3, folder.File("ORD.pa0"));
    EXPECT_EQ(g_runOptions.m_strError, error);
    EXPECT_FALSE(Engine().m_fileSource.IsOpen());
    EXPECT_FALSE(Engine().m_fileTarget.IsOpen());
    EXPECT_EQ(ReadFileBytes(folder.File("rom.out")), "previous");
    EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"ORD.pa0", "rom.out"}));
    EXPECT_EQ(Engine().m_apszCleanup,
              c.bListKept ? std::vector<std::string>{folder.File("rom.out")} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnpackFailureTest,
    ::testing::Values(
        UnpackFailure{"TwoHeaderLines", "*\r\n* KORVEL 42A\r\n", "Can't write file : <p>", false},
        UnpackFailure{"EndAtTheStartLine", kHeader, "Can't write file : <p>", true},
        UnpackFailure{"EndAtTheCommentLine", kHeader + "*\\ROM\r\n", "Can't write file : <p>", true},
        UnpackFailure{"StartLineDiffers", kHeader + "*\\ROM \r\n", "Hex data error : Illegal start mark\n*\\ROM \n",
                      false},
        UnpackFailure{"CommentDiffers", kHeader + "*\\ROM\r\nROMxyz dat\r\n",
                      "Hex data error : Illegal comment\nROMxyz dat\n", false},
        // At the end of the file the line shown is the one read last, the
        // end record.
        UnpackFailure{"EndAtTheEndLine", kHeader + "*\\ROM\r\nROMxyz data\r\n" + kRomBlock,
                      "Hex data error : Illegal end mark\nS804000000FB\n", false},
        // A packed file cut inside its ROM data: the check supplies the end
        // record (and fills the ROM), but the line shown is the one the file
        // ends in, never the supplied end record.
        UnpackFailure{"CutAfterTheFirstRecord", kHeader + "*\\ROM\r\nROMxyz data\r\n" + kRecord1 + "\r\n",
                      "Hex data error : Illegal end mark\n" + kRecord1 + "\n", false},
        UnpackFailure{"CutAfterTheLastRecord",
                      kHeader + "*\\ROM\r\nROMxyz data\r\n" + kRecord1 + "\r\n" + kRecord2 + "\r\n",
                      "Hex data error : Illegal end mark\n" + kRecord2 + "\n", false},
        UnpackFailure{"EndLineDiffers", kHeader + "*\\ROM\r\nROMxyz data\r\n" + kRomBlock + "*\\end\r\n",
                      "Hex data error : Illegal end mark\n*\\end\n", false},
        UnpackFailure{"CheckerFails", kHeader + "*\\ROM\r\nROMxyz data\r\n" + kRecord1.substr(0, 74) + "DC\r\n",
                      "Hex data error : Check sum error\n" + kRecord1.substr(0, 74) + "DC\n", false}),
    [](const ::testing::TestParamInfo<UnpackFailure>& info) { return std::string(info.param.name); });

// Records out of order (non-sequential setting): the last record of a cut
// packed file is not the one whose data ends highest, and it is the one
// shown, in a batch run and in the Unpack dialog's list.
TEST_F(PackRunTest, CutPackedFileShowsItsLastRecordAlsoOutOfOrder)
{
    g_deviceInfo.m_bNonSequentialData = 1;
    AddRom(AddInputFile(folder.File("rom.s")), {"*\\ROM", "NONE", "*\\END"});
    AddOutputSection(AddOutputFile(folder.File("rom.out")), KIND_MOTOROLA_S, {"*\\ROM", "NONE", "*\\END"});
    WriteFileBytes(folder.File("ORD.pa0"), kHeader + "*\\ROM\r\n" + kRecord2 + "\r\n" + kRecord1 + "\r\n");

    EXPECT_EQ(Unpack(folder.File("ORD.pa0")), 0);
    EXPECT_EQ(g_runOptions.m_strError, "Hex data error : Illegal end mark\n" + kRecord1 + "\n");

    RecordingReports sink;
    window = &sink;
    g_runOptions.m_bBatch = 0;
    g_runOptions.m_strError.clear();
    EXPECT_EQ(Unpack(folder.File("ORD.pa0")), 0);
    EXPECT_EQ(sink.Added(), (std::vector<std::string>{"Hex data error : Illegal end mark", kRecord1}));
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"ORD.pa0"});
}

// A ROM section without an end line, the last thing the model reads: no
// framing line after it tells the cut, so the missing end record does. An
// unpack never completes a ROM the packed file holds only in part.
TEST_F(PackRunTest, CutPackedFileWithoutAnEndLineIsNoCompleteRom)
{
    AddRom(AddInputFile(folder.File("rom.s")), {"*\\ROM", "NONE", "NONE"});
    AddOutputSection(AddOutputFile(folder.File("rom.out")), KIND_MOTOROLA_S, {"*\\ROM", "NONE", "NONE"});
    WriteFileBytes(folder.File("ORD.pa0"), kHeader + "*\\ROM\r\n" + kRecord1 + "\r\n");
    EXPECT_EQ(Unpack(folder.File("ORD.pa0")), 0);
    EXPECT_EQ(g_runOptions.m_strError, "Hex data error : Illegal end mark\n" + kRecord1 + "\n");
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"ORD.pa0"});

    // A pack of the same records takes them with the end record supplied.
    g_runOptions.m_strError.clear();
    WriteFileBytes(folder.File("rom.s"), kRecord1 + "\r\n");
    EXPECT_EQ(Pack(folder.File("NEW.pa0")), 1) << g_runOptions.m_strError;
}

TEST_F(PackRunTest, GuiPackReportsAnUnopenedDocumentWithoutClearingTheList)
{
    RecordingReports sink;
    window = &sink;
    g_runOptions.m_bBatch = 0;
    AddInputSection(AddInputFile(folder.File("opt.fdc")), KIND_FUNCTION_OPTION, {"*\\OPTION", "NONE", "*\\END"});
    EXPECT_EQ(Pack(folder.File("ORD.pa0")), 0);
    const std::string message = "Can't open file : " + folder.File("opt.fdc");
    EXPECT_EQ(sink.events, (std::vector<std::string>{"box:" + message, "add:" + message, "extent:" + message}));
}

TEST_F(PackRunTest, GuiPackReportsAnUnopenedInputFileInAnEmptiedList)
{
    RecordingReports sink;
    window = &sink;
    g_runOptions.m_bBatch = 0;
    AddRom(AddInputFile(folder.File("rom.s")), {"*\\ROM", "ROM", "*\\END"});
    EXPECT_EQ(Pack(folder.File("ORD.pa0")), 0);
    const std::string message = "Can't open file : " + folder.File("rom.s");
    EXPECT_EQ(sink.events,
              (std::vector<std::string>{"box:" + message, "clear", "add:" + message, "extent:" + message}));
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{});
}

TEST_F(PackRunTest, DocumentCheckReadsOnlyTheDocuments)
{
    // The ROM file does not exist: the document check does not open it.
    AddRom(AddInputFile(folder.File("rom.s")), {"*\\ROM", "ROM", "*\\END"});
    AddInputSection(AddInputFile(folder.File("opt.fdc")), KIND_FUNCTION_OPTION, {"*\\OPTION", "NONE", "*\\END"});
    AddInputSection(AddInputFile(folder.File("segS.DOC")), KIND_LCD_SEGMENT, {"*\\LCD", "NONE", "*\\END"});
    const struct {
        const char* option;
        const char* segment;
        int result;
        const char* error;
    } cases[] = {
        {"* KORVEL\n", "KORVEL 7 LCD\n", 1, ""},
        {"*   KORVEL   FUNCTION\r\n", "* KORVEL\n", 1, ""},
        {"* KORVELX\n", "* KORVEL\n", 0, "Option data error : Illegal model name\nopt.fdc\n"},
        {"* KORVEL\n", "*KORVEL\n", 0, "LCD segment data error : Illegal model name\nsegS.DOC\n"},
        {"\n", "* KORVEL\n", 0, "Option data error : Illegal model name\nopt.fdc\n"},
    };
    for (const auto& c : cases) {
        WriteFileBytes(folder.File("opt.fdc"), c.option);
        WriteFileBytes(folder.File("segS.DOC"), c.segment);
        g_runOptions.m_strError.clear();
        StackRun run(CheckDirection::Pack);
        Packer packer = run.MakePacker();
        EXPECT_EQ(packer.CheckDocumentModels(), c.result) << c.option << c.segment;
        EXPECT_EQ(g_runOptions.m_strError, c.error) << c.option << c.segment;
        EXPECT_FALSE(run.engine.m_fileSource.IsOpen());
    }
    WriteFileBytes(folder.File("opt.fdc"), "");
    StackRun run(CheckDirection::Pack);
    Packer packer = run.MakePacker();
    EXPECT_EQ(packer.CheckDocumentModels(), 0);
    EXPECT_EQ(g_runOptions.m_strError, "Can't write file : " + folder.File("opt.fdc"));
    EXPECT_FALSE(run.engine.m_fileSource.IsOpen());
}

TEST_F(PackRunTest, FileWithoutPackedSectionsIsOpenedButContributesNothing)
{
    CInputFile& notes = AddInputFile(folder.File("notes.txt"));
    AddInputSection(notes, KIND_NOT_PACKED, {"*\\NOTES", "notes", "*\\END"});
    AddInputSection(notes, 9, {"*\\NINE", "nine", "*\\END"});
    AddRom(AddInputFile(folder.File("rom.s")), {"*\\ROM", "NONE", "*\\END"});
    WriteFileBytes(folder.File("rom.s"), kRecord1 + "\n" + kRecord2 + "\n");

    EXPECT_EQ(Pack(folder.File("ORD.pa0")), 0);
    EXPECT_EQ(g_runOptions.m_strError, "Can't open file : " + folder.File("notes.txt"));
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"rom.s"});

    WriteFileBytes(folder.File("notes.txt"), "S2 not a record\n");
    ASSERT_EQ(Pack(folder.File("ORD.pa0")), 1) << g_runOptions.m_strError;
    EXPECT_EQ(ReadFileBytes(folder.File("ORD.pa0")), kHeader + "*\\ROM\r\n" + kRomBlock + "*\\END\r\n");
    EXPECT_FALSE(Engine().m_fileSource.IsOpen());
}

TEST_F(PackRunTest, TemporaryFilesOfOtherRunsAreLeftAlone)
{
    // Files of the documented temporary names, as another run would have
    // them open, are neither reused nor removed.
    WriteFileBytes(folder.File("Pack.tmp"), "another pack");
    WriteFileBytes(folder.File("UnPack.tmp"), "another unpack");
    AddRom(AddInputFile(folder.File("rom.s")), {"*\\ROM", "NONE", "*\\END"});
    WriteFileBytes(folder.File("rom.s"), kRecord1 + "\n" + kRecord2 + "\n");
    ASSERT_EQ(Pack(folder.File("ORD.pa0")), 1) << g_runOptions.m_strError;
    AddOutputSection(AddOutputFile(folder.File("rom.bin")), KIND_MOTOROLA_S, {"*\\ROM", "NONE", "*\\END"});
    ASSERT_EQ(Unpack(folder.File("ORD.pa0")), 1) << g_runOptions.m_strError;

    EXPECT_EQ(ReadFileBytes(folder.File("ORD.pa0")), kHeader + "*\\ROM\r\n" + kRomBlock + "*\\END\r\n");
    // The .bin output ends in a 0x1A byte after the end record, which the .usa outputs of the
    // other tests do not have.
    EXPECT_EQ(ReadFileBytes(folder.File("rom.bin")), kRomBlock + "\x1A");
    EXPECT_EQ(ReadFileBytes(folder.File("Pack.tmp")), "another pack");
    EXPECT_EQ(ReadFileBytes(folder.File("UnPack.tmp")), "another unpack");
    EXPECT_EQ(FolderEntries(folder.Path()),
              (std::vector<std::string>{"ORD.pa0", "Pack.tmp", "UnPack.tmp", "rom.bin", "rom.s"}));
}

// Runs with the current folder set to a temporary one, so that relative
// paths land there.
class RelativePathTest : public PackRunTest {
protected:
    // The base set-up runs first. The old folder is read before changing, since it could not be
    // found afterwards, and a failed change ends the test before it writes relative files
    // elsewhere.
    void SetUp() override
    {
        PackRunTest::SetUp();
        m_previous = platform::CurrentFolder();
        ASSERT_EQ(::chdir(folder.Path().c_str()), 0);
    }
    // Goes back while the temporary folder still exists: TearDown runs before the fixture's
    // members are destroyed.
    void TearDown() override
    {
        EXPECT_EQ(::chdir(m_previous.c_str()), 0);
        PackRunTest::TearDown();
    }
    std::string m_previous;
};

// Neither level of pk/one or un/two exists beforehand. The paths mix "\" and "/" on purpose, and
// both must separate folders instead of ending up in a name.
TEST_F(RelativePathTest, FoldersAreCreatedBelowTheCurrentFolder)
{
    AddRom(AddInputFile("rom.s"), {"*\\ROM", "NONE", "*\\END"});
    WriteFileBytes(folder.File("rom.s"), kRecord1 + "\n" + kRecord2 + "\n");
    ASSERT_EQ(Pack("pk\\one/ORD.pa0"), 1) << g_runOptions.m_strError;
    EXPECT_EQ(ReadFileBytes(folder.File("pk/one/ORD.pa0")), kHeader + "*\\ROM\r\n" + kRomBlock + "*\\END\r\n");

    AddOutputSection(AddOutputFile("un\\two/rom.usa"), KIND_MOTOROLA_S, {"*\\ROM", "NONE", "*\\END"});
    ASSERT_EQ(Unpack("pk/one/ORD.pa0"), 1) << g_runOptions.m_strError;
    EXPECT_EQ(ReadFileBytes(folder.File("un/two/rom.usa")), kRomBlock);
    EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"pk", "rom.s", "un"}));
}

// The run makes pk and pk/one for its output, then fails on the missing input. Only "one" is taken
// away again, so pk remains and is empty.
TEST_F(RelativePathTest, OnlyTheInnermostCreatedFolderIsRemoved)
{
    AddRom(AddInputFile("missing.s"), {"*\\ROM", "NONE", "*\\END"});
    EXPECT_EQ(Pack("pk/one/ORD.pa0"), 0);
    EXPECT_EQ(g_runOptions.m_strError, "Can't open file : missing.s");
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"pk"});
    EXPECT_EQ(FolderEntries(folder.File("pk")), std::vector<std::string>{});
}

} // namespace
