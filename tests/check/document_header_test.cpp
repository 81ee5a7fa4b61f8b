#include "document_test_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using document_test::Model;

// One header case: input, model and expected version; an empty expectation
// means the header is accepted and the input is back at its start.
struct HeaderCase {
    const char* input;
    Model model;
    const char* version; // the version the model expects
    const char* error;   // fixture of the expected report, or "" when accepted
};

const HeaderCase kHeaderCases[] = {
    // Version text.
    {"header/ver_1_20.in", Model::OptionHeader, "1.20", ""},
    {"header/ver_1_20.in", Model::OptionHeader, "1.2", "header/illegal_version.err"},
    {"header/final.in", Model::OptionHeader, "2.0 final", ""},
    {"header/final.in", Model::OptionHeader, "2.0", "header/illegal_version.err"},
    {"header/rev_dot.in", Model::OptionHeader, "1.20", ""},
    {"header/dotted_model.in", Model::OptionHeader, "1.20", "header/illegal_version.err"},
    {"header/backslash_first.in", Model::OptionHeader, "1.20", "header/illegal_version.err"},
    {"header/no_dot.in", Model::OptionHeader, "1.20", ""},
    {"header/data_first.in", Model::OptionHeader, "1.20", ""},
    {"header/ver_1_20.in", Model::OptionHeaderUnpack, "1.2", "header/unpack_illegal_version.err"},
    // The version line is read first, so its fault wins over a missing option.
    {"header/version_before_required.in", Model::OptionHeader, "1.20", "header/illegal_version.err"},
    // Required options.
    {"header/missing_required.in", Model::OptionHeader, "1.20", "header/mask_not_enough.err"},
    {"header/missing_required.in", Model::OptionHeaderOpt3, "1.20", ""},
    {"header/missing_required.in", Model::OptionHeaderUnpack, "1.20", "header/mask_not_enough.err"},
    {"header/after_end_mark.in", Model::OptionHeader, "1.20", ""},
    // Each scan stops at its option's line; a faulty line after every
    // required option has been found is never read here.
    {"header/bad_line_after_found.in", Model::OptionHeader, "1.20", ""},
    {"header/no_blank.in", Model::OptionHeader, "1.20", "header/no_blank.err"},
    {"header/short_token.in", Model::OptionHeader, "1.20", "header/short_token.err"},
    {"header/empty.in", Model::OptionHeader, "1.20", "header/mask_not_enough.err"},
    // No definitions, or only optional ones.
    {"header/any_version.in", Model::OptionNone, "1.20", ""},
    {"header/empty.in", Model::OptionNone, "1.20", "header/empty_option.err"},
    {"header/comments_only.in", Model::OptionAllOptional, "1.20", "header/mask_not_enough.err"},
    {"header/comments_only.in", Model::OptionAllOptionalUnpack, "1.20", ""},
    {"header/empty.in", Model::OptionAllOptionalUnpack, "1.20", "header/empty_option.err"},
    // Segment documents.
    {"header/segment_version.in", Model::SegmentBasic, "1.0", ""},
    {"header/segment_version.in", Model::SegmentBasic, "1.00", "header/segment_illegal_version.err"},
    {"header/segment_data_first.in", Model::SegmentBasic, "1.0", ""},
    {"header/segment_backslash_first.in", Model::SegmentBasic, "1.0", ""},
    {"header/segment_no_dot.in", Model::SegmentBasic, "1.0", ""},
    {"header/empty.in", Model::SegmentBasic, "1.0", "header/segment_empty.err"},
    {"header/segment_only_version.in", Model::SegmentBasic, "1.0", "header/segment_only_version.err"},
    {"header/segment_version.in", Model::SegmentUnpack, "1.0", ""},
    {"header/segment_version.in", Model::SegmentUnpack, "1.00", "header/unpack_segment_illegal_version.err"},
    // Not a document: nothing is read.
    {"header/ver_1_20.in", Model::RomSection, "9", ""},
    {"header/empty.in", Model::RomSection, "9", ""},
};

class DocumentHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(DocumentHeaderTest, AcceptsOrReports)
{
    const HeaderCase& c = GetParam();
    const bool segment = c.model == Model::SegmentBasic || c.model == Model::SegmentUnpack;
    document_test::BuildModel(c.model, segment ? "unused" : c.version, segment ? c.version : "unused");
    const std::string input = document_test::ReadFixture(c.input);
    const auto run = document_test::RunOnModel(c.model, input,
                                               [](CDataChecker& checker) { return checker.CheckDocumentHeader(); });
    EXPECT_EQ(run.written, "");
    if (std::string(c.error).empty()) {
        EXPECT_EQ(run.result, 1);
        EXPECT_EQ(run.error, "");
        EXPECT_TRUE(run.sourceOpen);
        EXPECT_EQ(run.restOfInput, input);
    } else {
        EXPECT_EQ(run.result, 0);
        EXPECT_EQ(run.error, document_test::ReadFixture(c.error));
        EXPECT_FALSE(run.sourceOpen);
        EXPECT_FALSE(run.targetOpen);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DocumentHeaderTest, ::testing::ValuesIn(kHeaderCases),
                         [](const auto& info) {
                             std::string name = info.param.input;
                             for (char& ch : name)
                                 if (!((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')))
                                     ch = '_';
                             return name + "_" + std::to_string(info.index);
                         });

// The header check starts where the framing left the input and goes back
// there; the checker that follows reads and copies the version line too.
TEST(DocumentHeader, CheckerAfterItReadsFromTheSamePosition)
{
    struct Row {
        Model model;
        std::string data;
        std::string copy;
    };
    const Row rows[] = {
        {Model::OptionHeader, "*DEV1 FUNCTION OPTION Ver 1.20\nOPT0001 01\nOPT0002 02\nOPT0003 03\n*EOF\n",
         "*DEV1 FUNCTION OPTION Ver 1.20\r\nOPT0001 01\r\nOPT0002 02\r\nOPT0003 03\r\n*EOF\r\n"},
        {Model::SegmentBasic, "*DEV1 LCD SEGMENT Ver 1.0\n0 000 S\n1 001 C\n2 002 S\n*EOF\n",
         "*DEV1 LCD SEGMENT Ver 1.0\r\n0 000 S\r\n1 001 C\r\n2 002 S\r\n*EOF\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.data);
        document_test::BuildModel(row.model, "1.20", "1.0");
        const bool option = row.model == Model::OptionHeader;
        std::string framing;
        const auto run = test_support::RunChecker("*START\n" + row.data + "*END\n", [&](CDataChecker& c) {
            c.ReadDocumentLine();
            framing = c.m_engine.m_szLine;
            if (!c.CheckDocumentHeader())
                return 0;
            return option ? c.CheckOptionData() : c.CheckSegmentData();
        });
        EXPECT_EQ(framing, "*START\n");
        EXPECT_EQ(run.result, 1);
        EXPECT_EQ(run.written, row.copy);
        EXPECT_EQ(run.restOfInput, "*END\n");
    }
}

// The scan for required options goes back to the start for every option:
// the options may stand in any order here.
TEST(DocumentHeader, RequiredOptionsInAnyOrder)
{
    document_test::BuildModel(Model::OptionHeader);
    const std::string input = "OPT0003 01\nOPT0001 01\n";
    const auto run = test_support::RunChecker(input, [](CDataChecker& c) { return c.CheckDocumentHeader(); });
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(run.restOfInput, input);
}

} // namespace
