#include "state/run_state.h"
#include "check/messages.h"
#include "check/reporter.h"
#include "check/check_engine.h"
#include "support/checker_harness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using test_support::TempFolder;
using test_support::WriteFileBytes;

// Records every GUI effect of a report, in order.
class RecordingSink : public IReportSink {
public:
    void ShowMessageBox(const std::string& text) override { events.push_back("box:" + text); }
    void ClearMessages(int mode) override { events.push_back("clear:" + std::to_string(mode)); }
    void AppendMessage(int mode, const std::string& text) override
    {
        events.push_back("add:" + std::to_string(mode) + ":" + text);
    }
    void SetHorizontalExtent(int mode, const std::string& text) override
    {
        events.push_back("extent:" + std::to_string(mode) + ":" + text);
    }
    std::vector<std::string> events;
};

class ReporterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_nRunMode = RUN_MODE_PACK;
        SetReportSink(&sink);
    }
    void OpenBothFiles()
    {
        WriteFileBytes(folder.File("in.txt"), "line\n");
        ASSERT_EQ(g_engine.m_fileSource.Open(folder.File("in.txt")), 1);
        ASSERT_EQ(g_engine.m_fileTarget.Create(folder.File("out.txt")), 1);
    }
    RecordingSink sink;
    TempFolder folder;
};

TEST(MessageTable, EntriesAndCategories)
{
    ASSERT_EQ(kMessageCount, 50u);
    EXPECT_STREQ(g_apszMessages[0], "Pack completed!");
    EXPECT_STREQ(g_apszMessages[MSG_CANT_OPEN + 2], "Can't open file : %s");
    EXPECT_STREQ(g_apszMessages[MSG_NOT_CONFIGURATION + 2], "document file is not configuration.");
    EXPECT_STREQ(g_apszMessages[38], "LCD segment data error : Illegal version");

    struct Case {
        int category, code;
        const char* text;
    };
    const Case cases[] = {
        {DATA_ERROR_HEX, 0, "Hex data error : Not S record"},
        {DATA_ERROR_HEX, 11, "Hex data error : Illegal start address"},
        {DATA_ERROR_OPTION, 0, "Option data error : Illegal start mark"},
        {DATA_ERROR_OPTION, 9, "Option data error : Selection is not enough"},
        {DATA_ERROR_SEGMENT, 3, "LCD segment data error : Illegal segment output specification"},
        {DATA_ERROR_SEGMENT, 9, "LCD segment data error : Illegal version"},
        {DATA_ERROR_FILE, 77, "Illegal data in the file."},
        // The entries after the original 39, one per category.
        {DATA_ERROR_HEX, 12, "Hex data error : Data after the end record"},
        {DATA_ERROR_OPTION, 10, "Option data error : Data after the end mark"},
        {DATA_ERROR_SEGMENT, 10, "LCD segment data error : Data after the end mark"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(DataErrorMessage(c.category, c.code), c.text) << c.category << "/" << c.code;
    EXPECT_EQ(DataErrorMessage(DATA_ERROR_HEX, 13), nullptr);
    EXPECT_EQ(DataErrorMessage(DATA_ERROR_OPTION, 11), nullptr);
    EXPECT_EQ(DataErrorMessage(DATA_ERROR_HEX, -1), nullptr);
    EXPECT_EQ(DataErrorMessage(3, 0), nullptr);
}

// The table as reports and documents number it: the 39 entries of old,
// then the three data errors and the general messages added at its end.
TEST(MessageTable, EveryEntryStandsInItsPlace)
{
    const char* const expected[] = {
        "Pack completed!",
        "Unpack completed!",
        "Can't open file : %s",
        "File name error : %s",
        "Can't write file : %s",
        "Illegal character : %s",
        "document file is not configuration.",
        "Hex data error : Not S record",
        "Hex data error : Data is not sequential",
        "Hex data error : Illegal data",
        "Hex data error : Too many data in one line",
        "Hex data error : Check sum error",
        "Hex data error : Not Intel record",
        "Hex data error : ROM capacity over",
        "Hex data error : Not enough the ROM data",
        "Hex data error : Illegal start mark",
        "Hex data error : Illegal end mark",
        "Hex data error : Illegal comment",
        "Hex data error : Illegal start address",
        "Option data error : Illegal start mark",
        "Option data error : Illegal option number",
        "Option data error : Illegal select number",
        "Option data error : Illegal end mark",
        "Option data error : Illegal comment",
        "Option data error : Mask data is not enough",
        "Option data error : Illegal model name",
        "Option data error : Illegal version",
        "Option data error : Illegal selection name",
        "Option data error : Selection is not enough",
        "LCD segment data error : Illegal start mark",
        "LCD segment data error : Illegal segment No",
        "LCD segment data error : Illegal segment area",
        "LCD segment data error : Illegal segment output specification",
        "LCD segment data error : Illegal end mark",
        "LCD segment data error : Illegal data in this line",
        "LCD segment data error : Illegal comment",
        "LCD segment data error : Data is not enough",
        "LCD segment data error : Illegal model name",
        "LCD segment data error : Illegal version",
        "Hex data error : Data after the end record",
        "Option data error : Data after the end mark",
        "LCD segment data error : Data after the end mark",
        "Can't read file : %s",
        "Packed file is the device INI file : %s",
        "Packed file is the properties file : %s",
        "Packed file is an input file : %s",
        "Output file is the device INI file : %s",
        "Output file is the properties file : %s",
        "Output file is the packed file : %s",
        "Output file is another output file : %s",
    };
    ASSERT_EQ(std::size(expected), kMessageCount);
    for (std::size_t i = 0; i < kMessageCount; ++i)
        EXPECT_STREQ(g_apszMessages[i], expected[i]) << "entry " << i;
}

// Every enumerator chooses the message it is named after, the codes that no
// operation raises as well.
TEST(MessageTable, EveryNameChoosesItsMessage)
{
    EXPECT_STREQ(g_apszMessages[MSG_ENTRY_PACK_COMPLETED], "Pack completed!");
    EXPECT_STREQ(g_apszMessages[MSG_ENTRY_UNPACK_COMPLETED], "Unpack completed!");

    struct General {
        MessageCode code;
        const char* text;
    };
    const General generals[] = {
        {MSG_CANT_OPEN, "Can't open file : %s"},
        {MSG_FILE_NAME, "File name error : %s"},
        {MSG_CANT_WRITE, "Can't write file : %s"},
        {MSG_ILLEGAL_CHAR, "Illegal character : %s"},
        {MSG_NOT_CONFIGURATION, "document file is not configuration."},
    };
    for (const General& g : generals) {
        EXPECT_STREQ(GeneralMessageText(g.code), g.text) << g.code;
        EXPECT_STREQ(g_apszMessages[g.code + 2], g.text) << g.code; // entry = code + 2
    }
    // The later general codes, from entry 42 on.
    const General appended[] = {
        {MSG_CANT_READ, "Can't read file : %s"},
        {MSG_PACKED_IS_INI, "Packed file is the device INI file : %s"},
        {MSG_PACKED_IS_PROPERTIES, "Packed file is the properties file : %s"},
        {MSG_PACKED_IS_INPUT, "Packed file is an input file : %s"},
        {MSG_OUTPUT_IS_INI, "Output file is the device INI file : %s"},
        {MSG_OUTPUT_IS_PROPERTIES, "Output file is the properties file : %s"},
        {MSG_OUTPUT_IS_PACKED, "Output file is the packed file : %s"},
        {MSG_OUTPUT_IS_OUTPUT, "Output file is another output file : %s"},
    };
    for (std::size_t i = 0; i < std::size(appended); ++i) {
        EXPECT_STREQ(GeneralMessageText(appended[i].code), appended[i].text) << appended[i].code;
        EXPECT_STREQ(g_apszMessages[42 + i], appended[i].text) << appended[i].code;
    }

    struct DataError {
        int category, code;
        const char* text;
    };
    const DataError dataErrors[] = {
        {DATA_ERROR_HEX, HEX_ERROR_NOT_S_RECORD, "Hex data error : Not S record"},
        {DATA_ERROR_HEX, HEX_ERROR_NOT_SEQUENTIAL, "Hex data error : Data is not sequential"},
        {DATA_ERROR_HEX, HEX_ERROR_ILLEGAL_DATA, "Hex data error : Illegal data"},
        {DATA_ERROR_HEX, HEX_ERROR_TOO_MANY_DATA, "Hex data error : Too many data in one line"},
        {DATA_ERROR_HEX, HEX_ERROR_CHECK_SUM, "Hex data error : Check sum error"},
        {DATA_ERROR_HEX, HEX_ERROR_NOT_INTEL_RECORD, "Hex data error : Not Intel record"},
        {DATA_ERROR_HEX, HEX_ERROR_CAPACITY_OVER, "Hex data error : ROM capacity over"},
        {DATA_ERROR_HEX, HEX_ERROR_NOT_ENOUGH_DATA, "Hex data error : Not enough the ROM data"},
        {DATA_ERROR_HEX, HEX_ERROR_START_MARK, "Hex data error : Illegal start mark"},
        {DATA_ERROR_HEX, HEX_ERROR_END_MARK, "Hex data error : Illegal end mark"},
        {DATA_ERROR_HEX, HEX_ERROR_COMMENT, "Hex data error : Illegal comment"},
        {DATA_ERROR_HEX, HEX_ERROR_ILLEGAL_START_ADDRESS, "Hex data error : Illegal start address"},
        {DATA_ERROR_HEX, HEX_ERROR_DATA_AFTER_END, "Hex data error : Data after the end record"},
        {DATA_ERROR_OPTION, OPTION_ERROR_START_MARK, "Option data error : Illegal start mark"},
        {DATA_ERROR_OPTION, OPTION_ERROR_OPTION_NUMBER, "Option data error : Illegal option number"},
        {DATA_ERROR_OPTION, OPTION_ERROR_SELECT_NUMBER, "Option data error : Illegal select number"},
        {DATA_ERROR_OPTION, OPTION_ERROR_END_MARK, "Option data error : Illegal end mark"},
        {DATA_ERROR_OPTION, OPTION_ERROR_COMMENT, "Option data error : Illegal comment"},
        {DATA_ERROR_OPTION, OPTION_ERROR_MASK_NOT_ENOUGH, "Option data error : Mask data is not enough"},
        {DATA_ERROR_OPTION, OPTION_ERROR_MODEL_NAME, "Option data error : Illegal model name"},
        {DATA_ERROR_OPTION, OPTION_ERROR_VERSION, "Option data error : Illegal version"},
        {DATA_ERROR_OPTION, OPTION_ERROR_SELECTION_NAME, "Option data error : Illegal selection name"},
        {DATA_ERROR_OPTION, OPTION_ERROR_SELECTION_NOT_ENOUGH, "Option data error : Selection is not enough"},
        {DATA_ERROR_OPTION, OPTION_ERROR_DATA_AFTER_END, "Option data error : Data after the end mark"},
        {DATA_ERROR_SEGMENT, SEGMENT_ERROR_START_MARK, "LCD segment data error : Illegal start mark"},
        {DATA_ERROR_SEGMENT, SEGMENT_ERROR_SEGMENT_NO, "LCD segment data error : Illegal segment No"},
        {DATA_ERROR_SEGMENT, SEGMENT_ERROR_AREA, "LCD segment data error : Illegal segment area"},
        {DATA_ERROR_SEGMENT, SEGMENT_ERROR_OUTPUT, "LCD segment data error : Illegal segment output specification"},
        {DATA_ERROR_SEGMENT, SEGMENT_ERROR_END_MARK, "LCD segment data error : Illegal end mark"},
        {DATA_ERROR_SEGMENT, SEGMENT_ERROR_DATA_IN_LINE, "LCD segment data error : Illegal data in this line"},
        {DATA_ERROR_SEGMENT, SEGMENT_ERROR_COMMENT, "LCD segment data error : Illegal comment"},
        {DATA_ERROR_SEGMENT, SEGMENT_ERROR_DATA_NOT_ENOUGH, "LCD segment data error : Data is not enough"},
        {DATA_ERROR_SEGMENT, SEGMENT_ERROR_MODEL_NAME, "LCD segment data error : Illegal model name"},
        {DATA_ERROR_SEGMENT, SEGMENT_ERROR_VERSION, "LCD segment data error : Illegal version"},
        {DATA_ERROR_SEGMENT, SEGMENT_ERROR_DATA_AFTER_END, "LCD segment data error : Data after the end mark"},
    };
    for (const DataError& e : dataErrors)
        EXPECT_STREQ(DataErrorMessage(e.category, e.code), e.text) << e.category << "/" << e.code;
}

TEST(MessageTable, CodesOutsideTheEnumerationsNameNoMessage)
{
    EXPECT_EQ(GeneralMessageText(MSG_CANT_OPEN - 1), nullptr);
    EXPECT_EQ(GeneralMessageText(MSG_OUTPUT_IS_OUTPUT + 1), nullptr);
    // Such a code shows its argument alone, cut before a CR as any message.
    EXPECT_EQ(FormatGeneralMessage(MSG_OUTPUT_IS_OUTPUT + 1, "C:\\x.fdc\rrest"), "C:\\x.fdc");

    const int unnamed[][2] = {
        {DATA_ERROR_HEX, HEX_ERROR_DATA_AFTER_END + 1},
        {DATA_ERROR_OPTION, OPTION_ERROR_START_MARK - 1},
        {DATA_ERROR_SEGMENT, SEGMENT_ERROR_DATA_AFTER_END + 1},
        {DATA_ERROR_SEGMENT, SEGMENT_ERROR_START_MARK - 1},
        {0, 0},
        {5, 0},
        {7, 0},
    };
    for (const auto& e : unnamed)
        EXPECT_EQ(DataErrorMessage(e[0], e[1]), nullptr) << e[0] << "/" << e[1];
}

TEST_F(ReporterTest, BatchGeneralMessageReplacesThePendingText)
{
    g_runOptions.m_bBatch = 1;
    ReportError(MSG_CANT_OPEN, "C:\\in\\rom.s");
    ReportError(MSG_FILE_NAME, "C:\\in\\x.fdc\rtrailing");
    EXPECT_EQ(g_runOptions.m_strError, "File name error : C:\\in\\x.fdc");
    ReportWriteError("/out/p.pa0");
    EXPECT_EQ(g_runOptions.m_strError, "Can't write file : /out/p.pa0");
    ReportError(MSG_ILLEGAL_CHAR, "a%sb", EarlierMessages::Kept);
    EXPECT_EQ(g_runOptions.m_strError, "Illegal character : a%sb");
    EXPECT_TRUE(sink.events.empty());
}

TEST_F(ReporterTest, BatchDataErrorShowsMessageAndLineAndClosesFiles)
{
    g_runOptions.m_bBatch = 1;
    OpenBothFiles();
    g_engine.m_szLine = "S2%s%d0000\nrest";
    ReportDataError(HEX_ERROR_CHECK_SUM);
    EXPECT_EQ(g_runOptions.m_strError, "Hex data error : Check sum error\nS2%s%d0000\n");
    EXPECT_EQ(g_engine.m_szLine, "S2%s%d0000"); // the buffer itself is cut
    EXPECT_FALSE(g_engine.m_fileSource.IsOpen());
    EXPECT_FALSE(g_engine.m_fileTarget.IsOpen());
    EXPECT_TRUE(sink.events.empty());
}

TEST_F(ReporterTest, GuiGeneralMessageEmptiesTheListAndShowsABox)
{
    ReportError(MSG_CANT_OPEN, "C:\\in\\rom.s");
    const std::string m = "Can't open file : C:\\in\\rom.s";
    EXPECT_EQ(sink.events, (std::vector<std::string>{"box:" + m, "clear:1", "add:1:" + m, "extent:1:" + m}));
}

TEST_F(ReporterTest, GuiErrorThatKeepsTheListAddsToIt)
{
    g_nRunMode = RUN_MODE_UNPACK;
    ReportError(MSG_CANT_OPEN, "x.fdc", EarlierMessages::Kept);
    const std::string m = "Can't open file : x.fdc";
    EXPECT_EQ(sink.events, (std::vector<std::string>{"box:" + m, "add:2:" + m, "extent:2:" + m}));
}

TEST_F(ReporterTest, GuiDataErrorAppendsMessageThenLine)
{
    OpenBothFiles();
    g_engine.m_szLine = "ABC\n";
    ReportDataError(OPTION_ERROR_OPTION_NUMBER);
    const std::string m = "Option data error : Illegal option number";
    EXPECT_EQ(sink.events, (std::vector<std::string>{"add:1:" + m, "add:1:ABC", "extent:1:ABC"}));
    EXPECT_FALSE(g_engine.m_fileSource.IsOpen());
    EXPECT_FALSE(g_engine.m_fileTarget.IsOpen());
}

TEST_F(ReporterTest, OutputSpecificationErrorSizesTheListByTheMessage)
{
    g_engine.m_szLine = "001 S";
    ReportDataError(SEGMENT_ERROR_OUTPUT);
    ASSERT_FALSE(sink.events.empty());
    EXPECT_EQ(sink.events.back(), "extent:1:LCD segment data error : Illegal segment output specification");
}

// Only the segment category's output-specification code sizes the list by
// the message; the same code number in another category, and every other
// segment code, size it by the line.
TEST_F(ReporterTest, OnlyTheOutputSpecificationErrorSizesTheListByTheMessage)
{
    struct Case {
        void (*report)();
        const char* message;
        bool bByMessage;
    };
    const Case cases[] = {
        {[] { ReportDataError(SEGMENT_ERROR_OUTPUT); }, "LCD segment data error : Illegal segment output specification",
         true},
        {[] { ReportDataError(SEGMENT_ERROR_AREA); }, "LCD segment data error : Illegal segment area", false},
        {[] { ReportDataError(SEGMENT_ERROR_END_MARK); }, "LCD segment data error : Illegal end mark", false},
        // The same code number as the output specification's, in the ROM category.
        {[] { ReportDataError(HEX_ERROR_TOO_MANY_DATA); }, "Hex data error : Too many data in one line", false},
        {[] { ReportDataError(OPTION_ERROR_END_MARK); }, "Option data error : Illegal end mark", false},
    };
    for (const Case& c : cases) {
        sink.events.clear();
        g_engine.m_szLine = "001 S\n";
        c.report();
        const std::string m = c.message;
        EXPECT_EQ(sink.events,
                  (std::vector<std::string>{"add:1:" + m, "add:1:001 S",
                                            "extent:1:" + (c.bByMessage ? m : std::string("001 S"))}))
            << c.message;
    }
}

TEST_F(ReporterTest, GuiUnpackCantOpenDeletesTheCreatedFiles)
{
    g_nRunMode = RUN_MODE_UNPACK;
    const std::string a = folder.File("a.s"), b = folder.File("b.fdc");
    WriteFileBytes(a, "x");
    WriteFileBytes(b, "y");
    g_engine.m_apszCleanup = {a, b, folder.File("gone.sdc")};
    ReportError(MSG_CANT_OPEN, "p.pa0");
    EXPECT_TRUE(g_engine.m_apszCleanup.empty());
    EXPECT_TRUE(test_support::ReadFileBytes(a).empty() && !std::ifstream(a));
    EXPECT_FALSE(std::ifstream(b));
}

TEST_F(ReporterTest, GuiUnpackCantOpenClosesTheTargetBeforeDeletingIt)
{
    g_nRunMode = RUN_MODE_UNPACK;
    const std::string out = folder.File("out.fdc");
    ASSERT_EQ(g_engine.m_fileTarget.Create(out), 1);
    g_engine.m_apszCleanup = {out};
    ReportError(MSG_CANT_OPEN, "p.pa0");
    EXPECT_FALSE(g_engine.m_fileTarget.IsOpen());
    EXPECT_FALSE(std::ifstream(out));
    EXPECT_TRUE(g_engine.m_apszCleanup.empty());
}

// Both ways of emptying the list empty it, whatever it names; only Delete
// touches the files, and a file already gone does not stop it.
TEST_F(ReporterTest, EmptyingTheCleanupListDeletesOnlyWhenAsked)
{
    struct Case {
        const char* name;
        CleanupListFiles files;
        bool bFilesStay;
    };
    const Case cases[] = {
        {"KeepOnDisk", CleanupListFiles::KeepOnDisk, true},
        {"Delete", CleanupListFiles::Delete, false},
    };
    for (const Case& c : cases) {
        const std::string a = folder.File("a.s"), b = folder.File("b.fdc");
        WriteFileBytes(a, "x");
        WriteFileBytes(b, "y");
        g_engine.m_apszCleanup = {a, folder.File("gone.sdc"), b};
        EmptyCleanupList(c.files);
        EXPECT_TRUE(g_engine.m_apszCleanup.empty()) << c.name;
        EXPECT_EQ(std::ifstream(a).good(), c.bFilesStay) << c.name;
        EXPECT_EQ(std::ifstream(b).good(), c.bFilesStay) << c.name;
        EXPECT_TRUE(sink.events.empty()) << c.name; // it reports nothing itself
    }
}

// After a data error the files are the unpack run's to handle: a later
// open failure deletes none of them. An error that keeps the list never
// cleans up.
TEST_F(ReporterTest, GuiUnpackFilesSurviveADataErrorAndAppendedErrors)
{
    g_nRunMode = RUN_MODE_UNPACK;
    const std::string a = folder.File("a.s");
    WriteFileBytes(a, "x");

    g_engine.m_apszCleanup = {a};
    ReportError(MSG_CANT_OPEN, "x.fdc", EarlierMessages::Kept);
    EXPECT_EQ(g_engine.m_apszCleanup, std::vector<std::string>{a});
    EXPECT_EQ(test_support::ReadFileBytes(a), "x");

    ReportDataError(OPTION_ERROR_END_MARK);
    EXPECT_TRUE(g_engine.m_apszCleanup.empty());
    ReportError(MSG_CANT_OPEN, "p.pa0");
    EXPECT_EQ(test_support::ReadFileBytes(a), "x");
}

TEST_F(ReporterTest, CleanUpRulesByRunKind)
{
    const std::string a = folder.File("a.s");
    WriteFileBytes(a, "x");

    // A batch unpack run with the same message deletes nothing.
    g_runOptions.m_bBatch = 1;
    g_nRunMode = RUN_MODE_UNPACK;
    g_engine.m_apszCleanup = {a};
    ReportError(MSG_CANT_OPEN, "p.pa0");
    EXPECT_EQ(g_engine.m_apszCleanup.size(), 1u);

    // A data error in an unpack run forgets the list but leaves the files.
    ReportDataError(HEX_ERROR_NOT_S_RECORD);
    EXPECT_TRUE(g_engine.m_apszCleanup.empty());
    EXPECT_TRUE(std::ifstream(a).good());

    // A pack run never deletes or forgets anything.
    g_runOptions.m_bBatch = 0;
    g_nRunMode = RUN_MODE_PACK;
    g_engine.m_apszCleanup = {a};
    ReportError(MSG_CANT_OPEN, "p.pa0");
    ReportDataError(HEX_ERROR_NOT_S_RECORD);
    EXPECT_EQ(g_engine.m_apszCleanup.size(), 1u);
    EXPECT_TRUE(std::ifstream(a).good());

    // Other general messages never clean up.
    g_nRunMode = RUN_MODE_UNPACK;
    ReportError(MSG_CANT_WRITE, "x");
    EXPECT_EQ(g_engine.m_apszCleanup.size(), 1u);
    EXPECT_TRUE(std::ifstream(a).good());
}

} // namespace
