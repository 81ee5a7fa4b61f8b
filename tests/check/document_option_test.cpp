#include "check/document_reader.h"
#include "document_test_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using document_test::FixtureCase;
using document_test::Model;

const FixtureCase kOptionCases[] = {
    // Accepted sections: copied through the end mark, the next line stays.
    {"option/accepted.in", "option/accepted.out", Model::OptionBasic, "NEXT SECTION\n"},
    {"option/lower_case.in", "option/lower_case.out", Model::OptionBasic, ""},
    {"option/no_comment.in", "option/no_comment.out", Model::OptionBasic, ""},
    {"option/model_line_later.in", "option/model_line_later.out", Model::OptionBasic, ""},
    {"option/long_line.in", "option/long_line.out", Model::OptionBasic, ""},
    {"option/accepted.in", "option/accepted.out", Model::OptionUnpack, "NEXT SECTION\n"},
    // Illegal option number.
    {"option/long_comment.in", "option/long_comment.err", Model::OptionBasic, ""},
    {"option/out_of_order.in", "option/out_of_order.err", Model::OptionBasic, ""},
    {"option/no_blank.in", "option/no_blank.err", Model::OptionBasic, ""},
    {"option/undefined.in", "option/undefined.err", Model::OptionBasic, ""},
    {"option/too_many_lines.in", "option/too_many_lines.err", Model::OptionBasic, ""},
    {"option/short_name.in", "option/short_name.err", Model::OptionBasic, ""},
    {"option/empty_line.in", "option/empty_line.err", Model::OptionBasic, ""},
    {"option/duplicate.in", "option/duplicate.err", Model::OptionDuplicate, ""},
    // Illegal select number.
    {"option/too_many_selections.in", "option/too_many_selections.err", Model::OptionBasic, ""},
    {"option/one_digit_last.in", "option/one_digit_last.err", Model::OptionBasic, ""},
    {"option/one_digit_middle.in", "option/one_digit_middle.err", Model::OptionBasic, ""},
    {"option/below_min.in", "option/below_min.err", Model::OptionBasic, ""},
    {"option/above_max.in", "option/above_max.err", Model::OptionBasic, ""},
    {"option/five_above_twelve.in", "option/five_above_twelve.err", Model::OptionBasic, ""},
    // Mask data is not enough, illegal end mark, illegal model name.
    {"option/mask_not_enough.in", "option/mask_not_enough.err", Model::OptionBasic, ""},
    {"option/end_mark_blank.in", "option/end_mark_blank.err", Model::OptionBasic, ""},
    {"option/end_mark_no_lf.in", "option/end_mark_no_lf.err", Model::OptionBasic, ""},
    {"option/backslash.in", "option/backslash.err", Model::OptionBasic, ""},
    {"option/no_end_mark.in", "option/no_end_mark.err", Model::OptionBasic, ""},
    {"option/model_name.in", "option/model_name.err", Model::OptionBasic, ""},
    {"option/model_name.in", "option/unpack_model_name.err", Model::OptionUnpack, ""},
    // A line with two faults: the option must be defined before its
    // selections are looked at, and the selections are checked before the
    // line's place among the definitions.
    {"option/select_before_order.in", "option/select_before_order.err", Model::OptionBasic, ""},
    {"option/select_before_count.in", "option/select_before_count.err", Model::OptionBasic, ""},
    {"option/undefined_before_select.in", "option/undefined_before_select.err", Model::OptionBasic, ""},
};

class OptionCheckerTest : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(OptionCheckerTest, CopiesOrReports)
{
    const FixtureCase& c = GetParam();
    document_test::BuildModel(c.model);
    const auto run = document_test::RunOnModel(c.model, document_test::ReadFixture(c.input),
                                               [](CDataChecker& checker) { return checker.CheckOptionData(); });
    document_test::ExpectOutcome(c, run);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, OptionCheckerTest, ::testing::ValuesIn(kOptionCases),
                         [](const auto& info) {
                             return document_test::CaseName(info.param) + "_" + std::to_string(info.index);
                         });

// CR LF line ends read like LF: the copy is the same.
TEST(OptionChecker, CrLfInputGivesTheSameCopy)
{
    document_test::BuildModel(Model::OptionBasic);
    const std::string input = document_test::WithCrLf(document_test::ReadFixture("option/accepted.in"));
    const auto run = test_support::RunChecker(input, [](CDataChecker& c) { return c.CheckOptionData(); });
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(run.written, document_test::WithCrLf(document_test::ReadFixture("option/accepted.out")));
    EXPECT_EQ(run.restOfInput, "NEXT SECTION\n");
}

// The option lookup sets the option cursor; in an unpack run it first finds
// the input section by the output section's start line.
TEST(OptionChecker, FindOptionIndexSetsCursors)
{
    struct Row {
        Model model;
        std::string line;
        int index;
        std::uint16_t number;
    };
    const Row rows[] = {
        {Model::OptionBasic, "OPT0001 01\n", 0, 1},
        {Model::OptionBasic, "  opt0003 02\n", 2, 3},
        {Model::OptionUnpack, "OPT0002 01\n", 1, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        document_test::BuildModel(row.model);
        int index = -1;
        int bOptionError = -1;
        const auto run = document_test::RunOnModel(row.model, "", [&](CDataChecker& c) {
            c.m_engine.m_szLine = row.line;
            index = c.FindOptionIndex();
            bOptionError = c.m_bOptionError;
            return 1;
        });
        EXPECT_EQ(index, row.index);
        EXPECT_EQ(bOptionError, 0);
        ASSERT_NE(run.cursor.m_pOption, nullptr);
        EXPECT_EQ(run.cursor.m_pOption->m_wNumber, row.number);
        ASSERT_NE(run.cursor.m_pSection, nullptr);
        EXPECT_EQ(run.cursor.m_pSection->m_strStartLine, "*FUNCTION");
        EXPECT_EQ(run.error, "");
    }
}

TEST(OptionChecker, FindOptionIndexFailureSetsTheFlag)
{
    document_test::BuildModel(Model::OptionBasic);
    int index = -1;
    int bOptionError = -1;
    const auto run = test_support::RunChecker("", [&](CDataChecker& c) {
        c.m_engine.m_szLine = "OPT0004 01\n";
        index = c.FindOptionIndex();
        bOptionError = c.m_bOptionError;
        return 0;
    });
    EXPECT_EQ(index, 0);
    EXPECT_EQ(bOptionError, 1);
    EXPECT_EQ(run.error, "Option data error : Illegal option number\nOPT0004 01\n");
}

// Selections are compared as text with the two-digit bound texts; the last
// token of the line carries the LF and is compared with the bound and LF.
TEST(OptionChecker, SelectionBoundsAreText)
{
    struct Row {
        std::string line;
        int expected;
    };
    // Option 3: bounds 1 and 3, at most two selections.
    const Row rows[] = {
        {"OPT0003 01\n", 1},    {"OPT0003 03\n", 1},   {"OPT0003 1\n", 0},
        {"OPT0003 01 03\n", 1}, {"OPT0003 3 \n", 0},   {"OPT0003 00\n", 0},
        {"OPT0003 04\n", 0},    {"OPT0003 02 \n", 1},  {"OPT0003\n", 1},
        {"OPT0003 0\n", 0},     {"OPT0003 03 01 02\n", 0},
        {"OPT0003 03", 1}, // no line end: the bound has none either
        {"OPT0003 030\n", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        document_test::BuildModel(Model::OptionBasic);
        const auto run = test_support::RunChecker("", [&](CDataChecker& c) {
            c.m_engine.m_szLine = row.line;
            c.m_engine.m_cursor.m_pOption = c.m_engine.m_cursor.m_pSection->m_aOptions[2].get();
            return c.CheckSelections();
        });
        EXPECT_EQ(run.result, row.expected);
        EXPECT_EQ(run.error.empty(), row.expected == 1);
    }
}

} // namespace
