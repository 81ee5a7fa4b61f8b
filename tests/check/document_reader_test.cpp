/*
 * Exercises the lowest layer of CDataChecker directly: cutting the input into classified lines,
 * finding a word inside a line, and choosing the input section for an output section. The line
 * tests go through ReadAll, which calls ReadDocumentLine on one checker until DOC_EOF and pairs
 * each class with what m_szLine holds at that moment. The other two tests build an engine by hand,
 * call one method and look at what it left in m_nLinePos or the cursor. The section test relies on
 * the order in which sections are added to the shared device model.
 */
#include "check/document_reader.h"
#include "document_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using document_test::Model;

struct ReadLine {
    int lineClass;
    std::string text;
};

// Reads the whole input line by line and records every class and line.
std::vector<ReadLine> ReadAll(const std::string& input)
{
    std::vector<ReadLine> lines;
    test_support::RunChecker(input, [&](CDataChecker& c) {
        // The limit stops a reader that never reports DOC_EOF from looping forever. An input of
        // ten or more lines would lose its DOC_EOF entry, so the inputs here stay shorter.
        for (int i = 0; i < 10; ++i) {
            const int lineClass = c.ReadDocumentLine();
            lines.push_back({lineClass, c.m_engine.m_szLine});
            if (lineClass == DOC_EOF)
                break;
        }
        return 1;
    });
    return lines;
}

TEST(DocumentReader, ClassifiesLines)
{
    struct Row {
        std::string input;
        int lineClass;
        std::string text;
    };
    // The end mark has to match exactly, line end included: a blank, a lower-case letter or a lost
    // LF turns it into a comment, and a leading blank turns it into data. The last row passes a
    // length because a plain literal would stop at the NUL.
    const Row rows[] = {
        {"*EOF\n", DOC_END_MARK, "*EOF\n"},
        {"*EOF\r\n", DOC_END_MARK, "*EOF\n"},
        {"*EOF \n", DOC_COMMENT, "*EOF \n"},
        {"*EOF", DOC_COMMENT, "*EOF"},
        {"*eof\n", DOC_COMMENT, "*eof\n"},
        {"*EOFX\n", DOC_COMMENT, "*EOFX\n"},
        {"* DEV1\n", DOC_COMMENT, "* DEV1\n"},
        {"\\PASSWORD\n", DOC_BACKSLASH, "\\PASSWORD\n"},
        {"OPT0001 01\n", DOC_DATA, "OPT0001 01\n"},
        {" *EOF\n", DOC_DATA, " *EOF\n"},
        {"\n", DOC_DATA, "\n"},
        {std::string("\0x\n", 3), DOC_DATA, std::string("\0x\n", 3)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        const auto lines = ReadAll(row.input);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].lineClass, row.lineClass);
        EXPECT_EQ(lines[0].text, row.text);
        EXPECT_EQ(lines[1].lineClass, DOC_EOF);
    }
}

// A line of more than 99 characters is read in pieces of 99; the end of the
// file leaves the last line read in the buffer.
TEST(DocumentReader, LongLinesAndEndOfFile)
{
    // The second piece starts with '*' in the middle of the physical line and is still classed as
    // a comment, because each piece is classified by its own first character.
    const std::string piece1(99, 'a');
    const std::string piece2 = "*" + std::string(98, 'b');
    const auto lines = ReadAll(piece1 + piece2 + "tail\n");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].lineClass, DOC_DATA);
    EXPECT_EQ(lines[0].text, piece1);
    EXPECT_EQ(lines[1].lineClass, DOC_COMMENT);
    EXPECT_EQ(lines[1].text, piece2);
    EXPECT_EQ(lines[2].lineClass, DOC_DATA);
    EXPECT_EQ(lines[2].text, "tail\n");
    EXPECT_EQ(lines[3].lineClass, DOC_EOF);
    EXPECT_EQ(lines[3].text, "tail\n");
}

// A byte 0x1A ends the file.
TEST(DocumentReader, ControlZEndsTheFile)
{
    // The end mark behind the 0x1A must not show up, so the two entries are the data line and
    // DOC_EOF.
    const auto lines = ReadAll("OPT0001 01\n\x1A*EOF\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].lineClass, DOC_EOF);
    EXPECT_EQ(lines[1].text, "OPT0001 01\n");
}

TEST(DocumentReader, ScanWord)
{
    struct Row {
        std::string text;
        int position;
        int first;
        int linePos;
    };
    // Only blanks are skipped, and a word ends at the first character that is neither letter nor
    // digit. From position 2, "12 0a0x-1 S" gives a word starting at 3 and ending at the '-' at 7.
    // A tab is neither skipped nor part of a word, so both positions stay at 0.
    const Row rows[] = {
        {"OPT0001 01\n", 0, 0, 7},
        {"   12 0A0 S\n", 0, 3, 5},
        {"   12 0A0 S\n", 5, 6, 9},
        {"12 0a0x-1 S\n", 2, 3, 7},
        {"\tX\n", 0, 0, 0},
        {"ab", 0, 0, 2},
        {"ab   ", 2, 5, 5},
        {"ab", 7, 7, 7},
    };
    CCheckEngine engine;
    BatchReporter reporter(engine, CheckDirection::Pack);
    CDataChecker checker(engine, g_deviceInfo, reporter, CheckDirection::Pack);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text + "@" + std::to_string(row.position));
        // Reset so that a value left by the previous row cannot satisfy the check.
        engine.m_nLinePos = -1;
        EXPECT_EQ(checker.ScanWord(row.text, row.position), row.first);
        EXPECT_EQ(engine.m_nLinePos, row.linePos);
    }
}

// The lookup walks the input files and their sections in order and stops at
// the first start line equal to the output section's; without a match it
// stays on the last section visited.
TEST(DocumentReader, FindInputSection)
{
    CInputSection& rom = document_test::AddInputSection("A.ROM", KIND_MOTOROLA_S, "*ROM");
    CInputSection& first = document_test::AddInputSection("B.FDC", KIND_FUNCTION_OPTION, "*FUNCTION");
    // Read before the next section is added, because adding one moves these places on.
    CInputFile* firstFile = test_support::NextRunPlaces().m_pInputFile;
    CInputSection& second = document_test::AddInputSection("C.FDC", KIND_FUNCTION_OPTION, "*FUNCTION");
    CInputSection& last = document_test::AddInputSection("D.SDC", KIND_LCD_SEGMENT, "*SEGMENT");
    CInputFile* lastFile = test_support::NextRunPlaces().m_pInputFile;
    (void)second;

    COutputSection wanted;
    CCheckEngine engine;
    engine.m_cursor.m_pOutputSection = &wanted;
    BatchReporter reporter(engine, CheckDirection::Pack);
    CDataChecker checker(engine, g_deviceInfo, reporter, CheckDirection::Pack);

    struct Row {
        std::string startLine;
        CInputFile* file;
        CInputSection* section;
    };
    const Row rows[] = {
        {"*FUNCTION", firstFile, &first},
        {"*ROM", g_deviceInfo.m_aInputFiles[0].get(), &rom},
        {"*function", lastFile, &last},
        {"*NOTHING", lastFile, &last},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.startLine);
        wanted.m_strStartLine = row.startLine;
        // Cleared so that the expected pointers can only come from this lookup; the last two rows
        // expect the same place.
        engine.m_cursor.m_pInputFile = nullptr;
        engine.m_cursor.m_pSection = nullptr;
        checker.FindInputSection();
        EXPECT_EQ(engine.m_cursor.m_pInputFile, row.file);
        EXPECT_EQ(engine.m_cursor.m_pSection, row.section);
    }
}

} // namespace
