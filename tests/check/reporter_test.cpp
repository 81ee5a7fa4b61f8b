/*
 * Tests the table of report messages and the two reporters that deliver them. The table tests
 * check that codes choose their texts and that out-of-range codes give a null pointer. The fixture
 * tests build a batch or window reporter over one shared engine, raise a report, then look at
 * three places: the pending text in g_runOptions, the events in the recording sink, and the
 * engine's line, files and clean-up list. Tests set the engine's state before the report, because
 * the reporter reads and changes the engine itself.
 */
#include "check/batch_reporter.h"
#include "check/check_engine.h"
#include "check/messages.h"
#include "check/reporter.h"
#include "check/window_reporter.h"
#include "state/run_state.h"
#include "support/checker_harness.h"
#include "support/recording_reports.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using test_support::TempFolder;
using test_support::WriteFileBytes;

// The reporters of the two kinds of run over one checking context; the
// window's records what it shows.
class ReporterTest : public ::testing::Test {
protected:
    // Replaces the reporter held by the fixture, so a reference from an earlier Window or Batch
    // call dangles after this one. The engine and the sink carry over, which lets a test change
    // the kind of run or the direction without losing its state.
    Reporter& Window(CheckDirection direction = CheckDirection::Pack)
    {
        // The one recorder serves as both of the window's outputs, so message boxes and list
        // operations land in a single event list and their relative order can be compared.
        m_pReporter = std::make_unique<WindowReporter>(engine, direction, sink, sink);
        return *m_pReporter;
    }
    // Same ownership rule as Window: the reference lasts until the next call of either. No sink is
    // passed, since a batch run's text is read from g_runOptions.m_strError instead.
    Reporter& Batch(CheckDirection direction = CheckDirection::Pack)
    {
        m_pReporter = std::make_unique<BatchReporter>(engine, direction);
        return *m_pReporter;
    }
    // Gives the engine an open source and an open target, so a test can see whether a report
    // closes them. It returns void because the ASSERT macros need that; a failed one leaves only
    // this helper, and the calling test still runs on with the failure recorded.
    void OpenBothFiles()
    {
        // The source has to exist on disk before Open can succeed; the target is made by Create.
        WriteFileBytes(folder.File("in.txt"), "line\n");
        ASSERT_EQ(engine.m_fileSource.Open(folder.File("in.txt")), 1);
        ASSERT_EQ(engine.m_fileTarget.Create(folder.File("out.txt")), 1);
    }
    // Shared by the test and the reporter: a test sets m_szLine or m_apszCleanup here, even after
    // the reporter is made, and reads back what the report did to them.
    CCheckEngine engine;
    test_support::RecordingReports sink;
    TempFolder folder;

private:
    // Declared after the engine and the sink, so it is destroyed before them and the reporter does
    // not outlive the objects it works on.
    std::unique_ptr<Reporter> m_pReporter;
};

// Spot checks of both ways into the table: by entry number and by category with code. The codes
// are written as plain numbers here, so a renumbered enumeration cannot hide a shifted entry.
TEST(MessageTable, EntriesAndCategories)
{
    // ASSERT rather than EXPECT, so that a table of another size ends the test before the entries
    // below are indexed.
    ASSERT_EQ(kMessageCount, 50u);
    EXPECT_STREQ(g_apszMessages[0], "Pack completed!");
    // General codes start at 0 while entries 0 and 1 hold the completion messages, hence the
    // offset of 2: MSG_CANT_OPEN is code 0 and entry 2.
    EXPECT_STREQ(g_apszMessages[MSG_CANT_OPEN + 2], "Can't open file : %s");
    EXPECT_STREQ(g_apszMessages[MSG_NOT_CONFIGURATION + 2], "document file is not configuration.");
    EXPECT_STREQ(g_apszMessages[38], "LCD segment data error : Illegal version");

    struct Case {
        int category, code;
        const char* text;
    };
    // The categories occupy consecutive blocks: hex codes 0 to 11 are entries 7 to 18, option
    // codes 0 to 9 are entries 19 to 28, and segment codes 0 to 9 are entries 29 to 38. The one
    // further code in each category lies outside its block, at entries 39, 40 and 41. The text for
    // DATA_ERROR_FILE is not an entry of the table at all.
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
    // The first code past a category's last must give null, not run on into another category's
    // text. Hex ends at 12 and option at 10, counting the code added to each. The last check uses
    // a category number that names none.
    EXPECT_EQ(DataErrorMessage(DATA_ERROR_HEX, 13), nullptr);
    EXPECT_EQ(DataErrorMessage(DATA_ERROR_OPTION, 11), nullptr);
    EXPECT_EQ(DataErrorMessage(DATA_ERROR_HEX, -1), nullptr);
    EXPECT_EQ(DataErrorMessage(3, 0), nullptr);
}

// The table as reports and documents number it: the 39 entries of old,
// then the three data errors and the general messages added at its end.
TEST(MessageTable, EveryEntryStandsInItsPlace)
{
    // The position in this list is the entry number, so a new message belongs at the end;
    // inserting one earlier would shift the entries after it and break the offsets from code to
    // entry.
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
    // Must hold before the loop, which indexes both arrays with the same counter and would
    // otherwise read past the shorter one.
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
        // Worked through for the last row: MSG_NOT_CONFIGURATION is 4, so its text is entry 6,
        // directly before the first hex message at entry 7.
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
    // Rows are matched to entries by position, so their order matters: row 0, MSG_CANT_READ, is
    // entry 42 and row 7, MSG_OUTPUT_IS_OUTPUT, is entry 49, the last of the 50.
    for (std::size_t i = 0; i < std::size(appended); ++i) {
        EXPECT_STREQ(GeneralMessageText(appended[i].code), appended[i].text) << appended[i].code;
        EXPECT_STREQ(g_apszMessages[42 + i], appended[i].text) << appended[i].code;
    }

    struct DataError {
        int category, code;
        const char* text;
    };
    // Pairs each enumerator with its category, because the numbers repeat between categories: code
    // 0 is "Not S record" for hex but "Illegal start mark" for option and segment.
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

// Covers the codes just outside each end of a range, where an unchecked offset would pick a
// neighbour's message.
TEST(MessageTable, CodesOutsideTheEnumerationsNameNoMessage)
{
    EXPECT_EQ(GeneralMessageText(MSG_CANT_OPEN - 1), nullptr);
    EXPECT_EQ(GeneralMessageText(MSG_OUTPUT_IS_OUTPUT + 1), nullptr);
    // Such a code shows its argument alone, cut before a CR as any message.
    EXPECT_EQ(FormatGeneralMessage(MSG_OUTPUT_IS_OUTPUT + 1, "C:\\x.fdc\rrest"), "C:\\x.fdc");

    // Option code -1 shows why the lower bound counts: option messages start at entry 19, so plain
    // addition would reach entry 18, a hex message. In the same way segment code -1 would reach
    // entry 28, an option message. The last three rows use numbers that are no category.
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

// A batch run holds one pending text, and each general message overwrites it, even one raised with
// EarlierMessages::Kept. The argument is cut at its first CR, and a "%s" inside it is shown
// literally, not treated as a format.
TEST_F(ReporterTest, BatchGeneralMessageReplacesThePendingText)
{
    Reporter& r = Batch();
    r.ReportError(MSG_CANT_OPEN, "C:\\in\\rom.s");
    r.ReportError(MSG_FILE_NAME, "C:\\in\\x.fdc\rtrailing");
    EXPECT_EQ(g_runOptions.m_strError, "File name error : C:\\in\\x.fdc");
    r.ReportWriteError("/out/p.pa0");
    EXPECT_EQ(g_runOptions.m_strError, "Can't write file : /out/p.pa0");
    r.ReportError(MSG_ILLEGAL_CHAR, "a%sb", EarlierMessages::Kept);
    EXPECT_EQ(g_runOptions.m_strError, "Illegal character : a%sb");
    EXPECT_TRUE(sink.events.empty());
}

// The pending text of a data error is the message, LF, the current line up to its own LF, and a
// closing LF. The line comes from the input, so the "%s%d" in it must pass through unformatted.
TEST_F(ReporterTest, BatchDataErrorShowsMessageAndLineAndClosesFiles)
{
    Reporter& r = Batch();
    OpenBothFiles();
    engine.m_szLine = "S2%s%d0000\nrest";
    r.ReportDataError(HEX_ERROR_CHECK_SUM);
    EXPECT_EQ(g_runOptions.m_strError, "Hex data error : Check sum error\nS2%s%d0000\n");
    EXPECT_EQ(engine.m_szLine, "S2%s%d0000"); // the buffer itself is cut
    EXPECT_FALSE(engine.m_fileSource.IsOpen());
    EXPECT_FALSE(engine.m_fileTarget.IsOpen());
    EXPECT_TRUE(sink.events.empty());
}

// By default a window error replaces what the list shows. The comparison is exact, so it also
// fixes the sequence: box first, then clear, add, and the extent set from the message.
TEST_F(ReporterTest, WindowGeneralMessageEmptiesTheListAndShowsABox)
{
    Window().ReportError(MSG_CANT_OPEN, "C:\\in\\rom.s");
    const std::string m = "Can't open file : C:\\in\\rom.s";
    EXPECT_EQ(sink.events, (std::vector<std::string>{"box:" + m, "clear", "add:" + m, "extent:" + m}));
    EXPECT_TRUE(g_runOptions.m_strError.empty()); // a window's run has no pending text
}

// With EarlierMessages::Kept the box still appears and only the "clear" step drops out, so
// messages already listed stay above the new one.
TEST_F(ReporterTest, WindowErrorThatKeepsTheListAddsToIt)
{
    Window(CheckDirection::Unpack).ReportError(MSG_CANT_OPEN, "x.fdc", EarlierMessages::Kept);
    const std::string m = "Can't open file : x.fdc";
    EXPECT_EQ(sink.events, (std::vector<std::string>{"box:" + m, "add:" + m, "extent:" + m}));
}

// A data error shows no box and does not clear the list. It adds two rows, the message and then
// the engine's line without its LF, and here sets the extent from the line.
TEST_F(ReporterTest, WindowDataErrorAppendsMessageThenLine)
{
    Reporter& r = Window();
    OpenBothFiles();
    engine.m_szLine = "ABC\n";
    r.ReportDataError(OPTION_ERROR_OPTION_NUMBER);
    const std::string m = "Option data error : Illegal option number";
    EXPECT_EQ(sink.events, (std::vector<std::string>{"add:" + m, "add:ABC", "extent:ABC"}));
    EXPECT_FALSE(engine.m_fileSource.IsOpen());
    EXPECT_FALSE(engine.m_fileTarget.IsOpen());
    EXPECT_TRUE(g_runOptions.m_strError.empty());
}

// The exception to sizing by the line: for this code the extent comes from the message, although
// the line is the last row added.
TEST_F(ReporterTest, OutputSpecificationErrorSizesTheListByTheMessage)
{
    engine.m_szLine = "001 S";
    Window().ReportDataError(SEGMENT_ERROR_OUTPUT);
    // back() on an empty vector is undefined, so the test has to stop here if nothing was
    // recorded.
    ASSERT_FALSE(sink.events.empty());
    EXPECT_EQ(sink.events.back(), "extent:LCD segment data error : Illegal segment output specification");
}

// Only the segment category's output-specification code sizes the list by
// the message; the same code number in another category, and every other
// segment code, size it by the line.
TEST_F(ReporterTest, OnlyTheOutputSpecificationErrorSizesTheListByTheMessage)
{
    // Each row holds a function, not a code, because the enumerator passed to ReportDataError also
    // decides the category; an int field would lose it. Lambdas without captures convert to this
    // plain pointer type.
    struct Case {
        void (*report)(Reporter&);
        const char* message;
        bool bByMessage;
    };
    const Case cases[] = {
        {[](Reporter& r) { r.ReportDataError(SEGMENT_ERROR_OUTPUT); },
         "LCD segment data error : Illegal segment output specification", true},
        {[](Reporter& r) { r.ReportDataError(SEGMENT_ERROR_AREA); }, "LCD segment data error : Illegal segment area",
         false},
        {[](Reporter& r) { r.ReportDataError(SEGMENT_ERROR_END_MARK); }, "LCD segment data error : Illegal end mark",
         false},
        // The same code number as the output specification's, in the ROM category.
        {[](Reporter& r) { r.ReportDataError(HEX_ERROR_TOO_MANY_DATA); }, "Hex data error : Too many data in one line",
         false},
        {[](Reporter& r) { r.ReportDataError(OPTION_ERROR_END_MARK); }, "Option data error : Illegal end mark", false},
    };
    for (const Case& c : cases) {
        // The sink lives through the whole loop, so events of the previous row must go before the
        // exact comparison.
        sink.events.clear();
        // Set again for each row, since a report cuts the line at its LF; the expected row is
        // therefore "001 S".
        engine.m_szLine = "001 S\n";
        c.report(Window());
        const std::string m = c.message;
        EXPECT_EQ(
            sink.events,
            (std::vector<std::string>{"add:" + m, "add:001 S", "extent:" + (c.bByMessage ? m : std::string("001 S"))}))
            << c.message;
    }
}

// The open failure that clears the message list also cleans up after a window's unpack: the files
// named in m_apszCleanup are deleted and the list is emptied. The name that was never created
// checks that a missing file is no obstacle.
TEST_F(ReporterTest, WindowUnpackCantOpenDeletesTheCreatedFiles)
{
    const std::string a = folder.File("a.s"), b = folder.File("b.fdc");
    WriteFileBytes(a, "x");
    WriteFileBytes(b, "y");
    engine.m_apszCleanup = {a, b, folder.File("gone.sdc")};
    Window(CheckDirection::Unpack).ReportError(MSG_CANT_OPEN, "p.pa0");
    EXPECT_TRUE(engine.m_apszCleanup.empty());
    EXPECT_TRUE(test_support::ReadFileBytes(a).empty() && !std::ifstream(a));
    EXPECT_FALSE(std::ifstream(b));
}

// Here the file to delete is the one the engine still holds open as its target. Closing has to
// come first, because a system such as Windows can refuse to delete an open file.
TEST_F(ReporterTest, WindowUnpackCantOpenClosesTheTargetBeforeDeletingIt)
{
    const std::string out = folder.File("out.fdc");
    ASSERT_EQ(engine.m_fileTarget.Create(out), 1);
    engine.m_apszCleanup = {out};
    Window(CheckDirection::Unpack).ReportError(MSG_CANT_OPEN, "p.pa0");
    EXPECT_FALSE(engine.m_fileTarget.IsOpen());
    EXPECT_FALSE(std::ifstream(out));
    EXPECT_TRUE(engine.m_apszCleanup.empty());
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
        // The missing file stands between the two real ones, so b is deleted only if the loop
        // carries on past the failed deletion.
        engine.m_apszCleanup = {a, folder.File("gone.sdc"), b};
        // Calls the clean-up directly, without an error report, so the effect of the argument is
        // seen apart from the rules that choose it.
        Window(CheckDirection::Unpack).EmptyCleanupList(c.files);
        EXPECT_TRUE(engine.m_apszCleanup.empty()) << c.name;
        EXPECT_EQ(std::ifstream(a).good(), c.bFilesStay) << c.name;
        EXPECT_EQ(std::ifstream(b).good(), c.bFilesStay) << c.name;
        EXPECT_TRUE(sink.events.empty()) << c.name; // it reports nothing itself
    }
}

// After a data error the files are the unpack run's to handle: a later
// open failure deletes none of them. An error that keeps the list never
// cleans up.
TEST_F(ReporterTest, WindowUnpackFilesSurviveADataErrorAndAppendedErrors)
{
    // One reporter is kept for the whole test, because the steps build on each other: an appended
    // error, a data error, then an open failure that would normally delete.
    Reporter& r = Window(CheckDirection::Unpack);
    const std::string a = folder.File("a.s");
    WriteFileBytes(a, "x");

    engine.m_apszCleanup = {a};
    r.ReportError(MSG_CANT_OPEN, "x.fdc", EarlierMessages::Kept);
    EXPECT_EQ(engine.m_apszCleanup, std::vector<std::string>{a});
    EXPECT_EQ(test_support::ReadFileBytes(a), "x");

    r.ReportDataError(OPTION_ERROR_END_MARK);
    // The data error forgets the names but leaves the file. The open failure that follows then
    // finds an empty list, which is why the file still holds "x" at the end.
    EXPECT_TRUE(engine.m_apszCleanup.empty());
    r.ReportError(MSG_CANT_OPEN, "p.pa0");
    EXPECT_EQ(test_support::ReadFileBytes(a), "x");
}

// What a report does with unpack's clean-up list, by the kind of run that
// made the reporter: only a window's unpack deletes the files, at a
// MSG_CANT_OPEN that clears the list; any unpack forgets them at a data or
// read error; a pack never touches the list.
TEST_F(ReporterTest, CleanUpRulesByRunKind)
{
    enum Kind { BATCH, WINDOW };
    enum Report { CANT_OPEN, CANT_WRITE, DATA_ERROR, READ_ERROR };
    struct Case {
        const char* name;
        Kind kind;
        CheckDirection direction;
        Report report;
        bool bListKept;
        bool bFileKept;
    };
    // The two flags separate forgetting from deleting: false, true means the name was dropped and
    // the file left, while false, false means the file was deleted too. The "can't write" row
    // shows that a general error other than MSG_CANT_OPEN leaves both alone, even in a window's
    // unpack.
    const Case cases[] = {
        {"batch unpack, can't open", BATCH, CheckDirection::Unpack, CANT_OPEN, true, true},
        {"batch unpack, data error", BATCH, CheckDirection::Unpack, DATA_ERROR, false, true},
        {"batch unpack, read error", BATCH, CheckDirection::Unpack, READ_ERROR, false, true},
        {"batch pack, data error", BATCH, CheckDirection::Pack, DATA_ERROR, true, true},
        {"window unpack, can't open", WINDOW, CheckDirection::Unpack, CANT_OPEN, false, false},
        {"window unpack, can't write", WINDOW, CheckDirection::Unpack, CANT_WRITE, true, true},
        {"window unpack, data error", WINDOW, CheckDirection::Unpack, DATA_ERROR, false, true},
        {"window pack, can't open", WINDOW, CheckDirection::Pack, CANT_OPEN, true, true},
        {"window pack, data error", WINDOW, CheckDirection::Pack, DATA_ERROR, true, true},
        {"window pack, read error", WINDOW, CheckDirection::Pack, READ_ERROR, true, true},
    };
    for (const Case& c : cases) {
        const std::string a = folder.File("a.s");
        // The file and the list are set up again for each row, since an earlier row may have
        // deleted the one or emptied the other.
        WriteFileBytes(a, "x");
        engine.m_apszCleanup = {a};
        Reporter& r = c.kind == BATCH ? Batch(c.direction) : Window(c.direction);
        switch (c.report) {
        case CANT_OPEN: r.ReportError(MSG_CANT_OPEN, "p.pa0"); break;
        case CANT_WRITE: r.ReportError(MSG_CANT_WRITE, "x"); break;
        // Any data error code would do; the rows vary the kind of report and the kind of run, not
        // the message.
        case DATA_ERROR: r.ReportDataError(HEX_ERROR_NOT_S_RECORD); break;
        case READ_ERROR: r.ReportReadError("p.pa0"); break;
        }
        // The list held exactly one name before the report, so its size alone tells whether it was
        // kept.
        EXPECT_EQ(engine.m_apszCleanup.size(), c.bListKept ? 1u : 0u) << c.name;
        EXPECT_EQ(std::ifstream(a).good(), c.bFileKept) << c.name;
    }
}

} // namespace
