/*
 * Runs CheckSegmentData over whole LCD segment sections and compares either the copy or the single
 * error report with what is expected. The table-driven test builds the model named by a row, runs
 * the checker on the fixture and leaves the comparison to ExpectOutcome. The second test narrows
 * one address range in the model and feeds short inline documents to it. Both depend on the shared
 * model being set up before the checker starts, because the run begins at the places stored there.
 */
#include "document_test_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using document_test::FixtureCase;
using document_test::Model;

// The last field is the input that must still be unread afterwards: in accepted.in the line after
// the end mark belongs to the next section and may not be consumed. Two inputs appear under both a
// pack and an unpack model. The accepted one must give the same copy in both directions, while the
// wrong model name has a separate report for each.
const FixtureCase kSegmentCases[] = {
    // Accepted sections.
    {"segment/accepted.in", "segment/accepted.out", Model::SegmentBasic, "NEXT SECTION\n"},
    {"segment/letter_case_codes.in", "segment/letter_case_codes.out", Model::SegmentBasic, ""},
    {"segment/long_run.in", "segment/long_run.out", Model::SegmentBasic, ""},
    {"segment/four_areas.in", "segment/four_areas.out", Model::SegmentFourAreas, ""},
    {"segment/any_address.in", "segment/any_address.out", Model::SegmentAnyAddress, ""},
    {"segment/accepted.in", "segment/accepted.out", Model::SegmentUnpack, "NEXT SECTION\n"},
    // Illegal segment No.
    {"segment/missing_last.in", "segment/missing_last.err", Model::SegmentBasic, ""},
    {"segment/no_segments.in", "segment/no_segments.err", Model::SegmentBasic, ""},
    {"segment/wrong_order.in", "segment/wrong_order.err", Model::SegmentBasic, ""},
    {"segment/repeated_number.in", "segment/repeated_number.err", Model::SegmentBasic, ""},
    {"segment/beyond_last.in", "segment/beyond_last.err", Model::SegmentBasic, ""},
    // Illegal segment area.
    {"segment/area_twice.in", "segment/area_twice.err", Model::SegmentBasic, ""},
    {"segment/area_lower_twice.in", "segment/area_lower_twice.err", Model::SegmentBasic, ""},
    {"segment/area_out_of_range.in", "segment/area_out_of_range.err", Model::SegmentBasic, ""},
    {"segment/area_not_hex.in", "segment/area_not_hex.err", Model::SegmentBasic, ""},
    {"segment/area_short.in", "segment/area_short.err", Model::SegmentBasic, ""},
    {"segment/area_missing.in", "segment/area_missing.err", Model::SegmentBasic, ""},
    {"segment/area_at_file_end.in", "segment/area_at_file_end.err", Model::SegmentBasic, ""},
    {"segment/four_areas_gap.in", "segment/four_areas_gap.err", Model::SegmentFourAreas, ""},
    {"segment/four_areas_short.in", "segment/four_areas_short.err", Model::SegmentFourAreas, ""},
    // Illegal segment output specification.
    {"segment/letter_not_permitted.in", "segment/letter_not_permitted.err", Model::SegmentBasic, ""},
    {"segment/letter_lower.in", "segment/letter_lower.err", Model::SegmentBasic, ""},
    {"segment/letter_missing.in", "segment/letter_missing.err", Model::SegmentBasic, ""},
    {"segment/no_letters.in", "segment/no_letters.err", Model::SegmentNoLetters, ""},
    // Illegal data in this line.
    {"segment/trailing_blank.in", "segment/trailing_blank.err", Model::SegmentBasic, ""},
    {"segment/two_letters.in", "segment/two_letters.err", Model::SegmentBasic, ""},
    {"segment/no_line_end.in", "segment/no_line_end.err", Model::SegmentBasic, ""},
    // Illegal end mark, illegal model name.
    {"segment/backslash.in", "segment/backslash.err", Model::SegmentBasic, ""},
    {"segment/no_end_mark.in", "segment/no_end_mark.err", Model::SegmentBasic, ""},
    {"segment/end_mark_blank.in", "segment/end_mark_blank.err", Model::SegmentBasic, ""},
    {"segment/model_name.in", "segment/model_name.err", Model::SegmentBasic, ""},
    {"segment/model_name.in", "segment/unpack_model_name.err", Model::SegmentUnpack, ""},
    // A line with several faults reports the first field that fails: the
    // number, then the areas, then the letter, then what follows it.
    {"segment/number_before_area.in", "segment/number_before_area.err", Model::SegmentBasic, ""},
    {"segment/area_before_letter.in", "segment/area_before_letter.err", Model::SegmentBasic, ""},
    {"segment/letter_before_tail.in", "segment/letter_before_tail.err", Model::SegmentBasic, ""},
};

class SegmentCheckerTest : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(SegmentCheckerTest, CopiesOrReports)
{
    const FixtureCase& c = GetParam();
    // Has to come before the run, which takes its starting section from the model built here.
    document_test::BuildModel(c.model);
    const auto run = document_test::RunOnModel(c.model, document_test::ReadFixture(c.input),
                                               [](CDataChecker& checker) { return checker.CheckSegmentData(); });
    document_test::ExpectOutcome(c, run);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SegmentCheckerTest, ::testing::ValuesIn(kSegmentCases),
                         [](const auto& info) {
                             // The index keeps the names unique, as the test framework requires;
                             // accepted.in and model_name.in each stand in the table twice.
                             return document_test::CaseName(info.param) + "_" + std::to_string(info.index);
                         });

// An address range's bounds count by their low bytes only.
TEST(SegmentChecker, RangeBoundsCompareLowBytes)
{
    document_test::BuildModel(Model::SegmentBasic);
    // Only 0x10 and 0x20 of these bounds should count. Compared as whole words, even the lower
    // bound 0x0110 would be above every one-byte address, and the first row below would fail.
    test_support::NextRunPlaces().m_pSection->m_awAddrLow[0] = 0x0110;
    test_support::NextRunPlaces().m_pSection->m_awAddrHigh[0] = 0x0220;
    // A copy of the cursor, taken after the bounds are changed. It points at the same section, so
    // restoring it keeps those bounds, whereas building the model again for each row would discard
    // them.
    const ModelCursor places = test_support::NextRunPlaces();
    struct Row {
        std::string input;
        int expected;
    };
    // The first two hex digits of an area are its address byte. 100 and 200 give 0x10 and 0x20, so
    // both bounds are inside the range, and 150 gives 0x15 between them. 0F0 and 210 give 0x0F and
    // 0x21, one step outside at either end. 900 gives 0x90, which would pass as 0x10 if its top
    // bit were dropped. An accepted row needs the full section with its end mark, while a rejected
    // one can stop at the faulty line.
    const Row rows[] = {
        {"0 100 S\n1 200 C\n2 150 S\n*EOF\n", 1},
        {"0 0F0 S\n", 0},
        {"0 210 S\n", 0},
        {"0 900 S\n", 0}, // address 0x90: the full byte counts
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        test_support::NextRunPlaces() = places; // each run starts on the section
        const auto run = test_support::RunChecker(row.input, [](CDataChecker& c) { return c.CheckSegmentData(); });
        EXPECT_EQ(run.result, row.expected);
        if (row.expected == 0) {
            // The report repeats the faulty line with its LF. Comparing with the whole input works
            // because each rejected row is a single line; a longer one would need its faulty line
            // picked out.
            EXPECT_EQ(run.error, "LCD segment data error : Illegal segment area\n" + row.input);
        }
    }
}

} // namespace
