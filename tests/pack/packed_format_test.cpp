/*
 * Checks the text lines that surround the data in a packed file, and how they are recognised
 * again. PackedCommentLine joins three characters, taken from the packed file's name, to the first
 * word of a ROM comment, and PackedCommentMatches drops three from that word before it compares,
 * so the two must change together. Document comments are written unchanged. The last test sends
 * framing errors through a batch reporter and reads the text from the shared g_runOptions.
 */
#include "pack/packed_format.h"

#include "check/batch_reporter.h"
#include "check/check_engine.h"
#include "check/messages.h"
#include "state/run_state.h"

#include <gtest/gtest.h>

namespace {

TEST(PackedFormat, HeaderNamesTheModel)
{
    EXPECT_EQ(PackedHeaderLines("ALPHA 100"), (std::vector<std::string>{"*\r\n", "* ALPHA 100\r\n", "*\r\n"}));
    EXPECT_EQ(PackedHeaderLines("")[1], "* \r\n");
}

TEST(PackedFormat, RomCommentSuffix)
{
    // The suffix is the last three characters of the file name before its last dot, filled up with
    // "_" on the left: "AB" gives "_AB". Blanks and control characters become "_" too. A name
    // without a dot gives "___", however long it is.
    const struct {
        const char* path;
        const char* suffix;
    } cases[] = {
        {"C:\\out\\ABC123.pa0", "123"},
        {"XY1A01.pa1", "A01"},
        {"/out/v1.2/ORDER.pa0", "DER"},
        {"/out/v1.2/PACKED", "___"},     // a "." in a folder never counts
        {"/orders/ord.1 x/A.pa0", "__A"}, // nor do the folder's characters
        {"C:\\ord.1\\AB.pa0", "_AB"},
        {"a.b.c", "a.b"},    // the last "." counts
        // Always three characters, none that would split the word or the
        // line: the reader drops exactly three.
        {"AB.pa0", "_AB"},
        {".pa0", "___"},
        {"noextension", "___"},
        {"/out/ORD 1.pa0", "D_1"},
        {"/out/x 1 .pa0", "_1_"},
        {"/out/A\tB\rC.pa0", "B_C"},
        {"/out/AB\x7f.pa0", "AB_"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RomCommentSuffix(c.path), c.suffix) << c.path;
}

TEST(PackedFormat, CommentLineOfEachKind)
{
    CInputSection rom;
    rom.m_nKind = KIND_MOTOROLA_S;
    rom.m_strComment = "  ROMDATA   rev  2 ";
    // The words are joined again with single blanks, and the suffix A01 from XY1A01 goes onto the
    // first word only.
    EXPECT_EQ(PackedCommentLine(rom, "XY1A01.pa1"), "ROMDATAA01 rev 2\r\n");
    rom.m_nKind = KIND_INTEL_HEX;
    EXPECT_EQ(PackedCommentLine(rom, "XY1A01.pa1"), "ROMDATAA01 rev 2\r\n");
    rom.m_strComment = "   ";
    // With no words in the comment, the suffix is the whole line.
    EXPECT_EQ(PackedCommentLine(rom, "XY1A01.pa1"), "A01\r\n");

    CInputSection option;
    option.m_nKind = KIND_FUNCTION_OPTION;
    option.m_strComment = "  OPTION   data ";
    // A document comment keeps its blanks and gets no suffix.
    EXPECT_EQ(PackedCommentLine(option, "XY1A01.pa1"), "  OPTION   data \r\n");
}

TEST(PackedFormat, RomCommentReadsBackForEveryPackedName)
{
    CInputSection rom;
    rom.m_nKind = KIND_MOTOROLA_S;
    rom.m_strComment = "ROMDATA rev 2";
    // Names with blanks matter most here. "AB 1" must give "B_1": with the blank kept, the first
    // word would be "ROMDATAB", and dropping three characters would leave "ROMDA" instead of
    // "ROMDATA".
    for (const char* path : {"/out/ABC123.pa0", "/out/AB 1.pa0", "/out/ x.pa0", "/A.pa0", "/out/PACKED",
                             "/out/v1.2/x y z.pa0", "C:\\ord\\A B.pa0"}) {
        std::string line = PackedCommentLine(rom, path);
        ASSERT_EQ(line.substr(line.size() - 2), "\r\n") << path;
        line.erase(line.size() - 2);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << path;
        EXPECT_TRUE(PackedCommentMatches(line, rom.m_strComment, KIND_MOTOROLA_S)) << path << " -> " << line;
    }
}

TEST(PackedFormat, CommentComparisonDropsThreeCharactersOfTheFirstWord)
{
    // Words are compared place by place and case counts. Extra words in the line are ignored, but
    // a missing one fails. "ROMDATA rev 2" does not match itself, because its first word is cut to
    // "ROMD".
    const struct {
        const char* line;
        const char* model;
        bool match;
    } cases[] = {
        {"ROMDATAA01 rev 2", "ROMDATA rev 2", true},
        {"ROMDATAA01   rev  2", "ROMDATA rev 2", true},
        {"ROMDATAA01 rev 2 extra words", "ROMDATA rev 2", true},
        {"ROMDATAA01 rev", "ROMDATA rev 2", false},
        {"ROMDATA rev 2", "ROMDATA rev 2", false},
        {"ROMDATAA01 REV 2", "ROMDATA rev 2", false},
        {"A01 x", " x", false},   // the first word becomes empty, "x" is not at place 0
        {"A01", "", true},        // a comment of no words matches any line
        {"", "ROMDATA", false},
    };
    for (const auto& c : cases)
        for (const std::uint16_t kind : {KIND_INTEL_HEX, KIND_MOTOROLA_S})
            EXPECT_EQ(PackedCommentMatches(c.line, c.model, kind), c.match) << c.line << " / " << c.model;
}

TEST(PackedFormat, DocumentCommentMatchesWholeOrWithoutThreeCharacters)
{
    // The first word may match whole or without its last three characters: "OPTDATA" fits
    // "OPTDATA" or "OPTD", but not "OPTDAT".
    const struct {
        const char* line;
        const char* model;
        bool match;
    } cases[] = {
        {"OPTDATA rev 1", "OPTDATA rev 1", true},  // written as it stands
        {"OPTDATA rev 1", "OPTD rev 1", true},     // a model made for the dropped characters
        {"OPTDATA  rev 1 more", "OPTDATA rev 1", true},
        {"OPTDATA rev", "OPTDATA rev 1", false},
        {"OPTDATA rev 1", "OPTDAT rev 1", false},
        {"   ", "   ", true},
    };
    for (const auto& c : cases)
        for (const std::uint16_t kind : {KIND_FUNCTION_OPTION, KIND_LCD_SEGMENT})
            EXPECT_EQ(PackedCommentMatches(c.line, c.model, kind), c.match) << c.line << " / " << c.model;
    // The same text fails as a ROM comment, where the three characters are dropped in every case
    // and "OPTD" is left.
    EXPECT_FALSE(PackedCommentMatches("OPTDATA rev 1", "OPTDATA rev 1", KIND_MOTOROLA_S));
}

TEST(PackedFormat, SecurityBlock)
{
    CRunOptions options;
    // Default options give no block at all, not an empty one with its start and end lines.
    EXPECT_TRUE(SecurityBlockLines(options).empty());
    options.m_bSecurityVersion = 1;
    options.m_strSecurityVersion = "M03";
    // The version alone is enough for the full block; the value line then holds a fixed text in
    // place of a password.
    EXPECT_EQ(SecurityBlockLines(options),
              (std::vector<std::string>{"*\\PASSWORD\r\n", "*VERSION M03\r\n", "*VALUE #NO_PASSWORD#\r\n",
                                        "*\\END\r\n"}));
    options.m_bSecurityPassword = 1;
    options.m_strSecurityPassword = "Ab 1%s";
    // The password must come through as it stands, so its blank is kept and "%s" is not taken as a
    // format.
    EXPECT_EQ(SecurityBlockLines(options)[2], "*VALUE Ab 1%s\r\n");
}

// Each kind reports a differing framing line in its own category; the
// report of a batch run holds the message, then the line.
TEST(PackedFormat, FramingErrorsByKind)
{
    struct Case {
        std::uint16_t kind;
        FramingLine line;
        const char* message;
    };
    // Both ROM kinds report as "Hex data error", while options and segments each have a category
    // of their own.
    const Case cases[] = {
        {KIND_MOTOROLA_S, FramingLine::Start, "Hex data error : Illegal start mark"},
        {KIND_INTEL_HEX, FramingLine::End, "Hex data error : Illegal end mark"},
        {KIND_FUNCTION_OPTION, FramingLine::Start, "Option data error : Illegal start mark"},
        {KIND_FUNCTION_OPTION, FramingLine::End, "Option data error : Illegal end mark"},
        {KIND_LCD_SEGMENT, FramingLine::Start, "LCD segment data error : Illegal start mark"},
        {KIND_LCD_SEGMENT, FramingLine::End, "LCD segment data error : Illegal end mark"},
    };
    CCheckEngine engine;
    BatchReporter reporter(engine, CheckDirection::Unpack);
    for (const Case& c : cases) {
        // The reporter was built on this engine and shows its current line, so the line has to be
        // set before the report.
        engine.m_szLine = "*MARK";
        ReportFramingError(reporter, c.kind, c.line);
        // The error text is not cleared between cases, so an exact match also proves that each
        // report replaces the one before.
        EXPECT_EQ(g_runOptions.m_strError, std::string(c.message) + "\n*MARK\n") << c.kind;
    }
}

} // namespace
