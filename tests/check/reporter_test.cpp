#include "state/run_state.h"
#include "check/messages.h"
#include "check/reporter.h"
#include "check/check_engine.h"
#include "support/checker_harness.h"

#include <gtest/gtest.h>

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
        g_runOptions = CRunOptions();
        g_nRunMode = RUN_MODE_PACK;
        g_engine.m_szLine.clear();
        g_engine.m_apszCleanup.clear();
        SetReportSink(&sink);
    }
    void TearDown() override
    {
        SetReportSink(nullptr);
        g_engine.m_fileSource.Close();
        g_engine.m_fileTarget.Close();
        g_runOptions = CRunOptions();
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
    ASSERT_EQ(kMessageCount, 42u);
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

TEST_F(ReporterTest, BatchGeneralMessageReplacesThePendingText)
{
    g_runOptions.m_bBatch = 1;
    ReportError(MSG_CANT_OPEN, "C:\\in\\rom.s");
    ReportError(MSG_FILE_NAME, "C:\\in\\x.fdc\rtrailing");
    EXPECT_EQ(g_runOptions.m_strError, "File name error : C:\\in\\x.fdc");
    ReportWriteError("/out/p.pa0");
    EXPECT_EQ(g_runOptions.m_strError, "Can't write file : /out/p.pa0");
    AppendError(MSG_ILLEGAL_CHAR, "a%sb");
    EXPECT_EQ(g_runOptions.m_strError, "Illegal character : a%sb");
    EXPECT_TRUE(sink.events.empty());
}

TEST_F(ReporterTest, BatchDataErrorShowsMessageAndLineAndClosesFiles)
{
    g_runOptions.m_bBatch = 1;
    OpenBothFiles();
    g_engine.m_szLine = "S2%s%d0000\nrest";
    ReportDataError(DATA_ERROR_HEX, 4);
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

TEST_F(ReporterTest, GuiAppendErrorKeepsTheList)
{
    g_nRunMode = RUN_MODE_UNPACK;
    AppendError(MSG_CANT_OPEN, "x.fdc");
    const std::string m = "Can't open file : x.fdc";
    EXPECT_EQ(sink.events, (std::vector<std::string>{"box:" + m, "add:2:" + m, "extent:2:" + m}));
}

TEST_F(ReporterTest, GuiDataErrorAppendsMessageThenLine)
{
    OpenBothFiles();
    g_engine.m_szLine = "ABC\n";
    ReportDataError(DATA_ERROR_OPTION, 1);
    const std::string m = "Option data error : Illegal option number";
    EXPECT_EQ(sink.events, (std::vector<std::string>{"add:1:" + m, "add:1:ABC", "extent:1:ABC"}));
    EXPECT_FALSE(g_engine.m_fileSource.IsOpen());
    EXPECT_FALSE(g_engine.m_fileTarget.IsOpen());
}

TEST_F(ReporterTest, OutputSpecificationErrorSizesTheListByTheMessage)
{
    g_engine.m_szLine = "001 S";
    ReportDataError(DATA_ERROR_SEGMENT, 3);
    ASSERT_FALSE(sink.events.empty());
    EXPECT_EQ(sink.events.back(), "extent:1:LCD segment data error : Illegal segment output specification");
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
    ReportDataError(DATA_ERROR_HEX, 0);
    EXPECT_TRUE(g_engine.m_apszCleanup.empty());
    EXPECT_TRUE(std::ifstream(a).good());

    // A pack run never deletes or forgets anything.
    g_runOptions.m_bBatch = 0;
    g_nRunMode = RUN_MODE_PACK;
    g_engine.m_apszCleanup = {a};
    ReportError(MSG_CANT_OPEN, "p.pa0");
    ReportDataError(DATA_ERROR_HEX, 0);
    EXPECT_EQ(g_engine.m_apszCleanup.size(), 1u);
    EXPECT_TRUE(std::ifstream(a).good());

    // Other general messages never clean up.
    g_nRunMode = RUN_MODE_UNPACK;
    ReportError(MSG_CANT_WRITE, "x");
    EXPECT_EQ(g_engine.m_apszCleanup.size(), 1u);
    EXPECT_TRUE(std::ifstream(a).good());
}

} // namespace
