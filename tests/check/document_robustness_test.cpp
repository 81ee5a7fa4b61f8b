// Garbled documents: every run of a document checker ends either in 1 with
// a complete copy or in exactly one reported data error with both files
// closed. The inputs come from a fixed seed, so every run sees the same ones.

#include "check/reporter.h"
#include "document_test_util.h"
#include "support/recording_reports.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using document_test::Model;

// Fragments that join into nearly valid lines: end marks with and without their LF, option names
// with and without digits, and fields of both document kinds. The run of 120 characters exceeds
// the 99-character read piece, 65535 is the largest 16-bit value, and 4294967296 is one more than
// 32 bits can hold. The NUL needs the counted constructor, since a literal would give an empty
// string.
const std::vector<std::string>& Vocabulary()
{
    static const std::vector<std::string> words = {
        "*EOF\n", "*EOF", "*EOF \n", "* DEV1 Ver 1.20\n", "*DEV1\n", "*DEV2\n", "*", "\\", "OPT0001 ",
        "OPT0002 ", "OPT0003 ", "OPT0005 ", "opt", "OPT", "OP ", "01", "02", "03", "1", "12", "0A", "99", "-1",
        " ", "  ", "\n", "\r\n", "\r", "\x1A", "0 ", "1 ", "2 ", "12 ", "13 ", "000", "001", "0a0", "0A0",
        "1F0", "200", "FF0", "S", "C", "P", "N", "M", "s", ".", "1.20", "1.0", "2.0 final", "\t",
        std::string(1, '\0'), std::string(120, 'x'), std::string(100, ' '), "65535", "4294967296",
    };
    return words;
}

// Both samples begin with a version line, so a header check and the data check after it each have
// something to read.
const std::string kOptionDocument =
    "*DEV1 FUNCTION OPTION Ver 1.20\nOPT0001 01 03\nOPT0002 12\nOPT0003 01\n*EOF\n";
const std::string kSegmentDocument = "*DEV1 LCD SEGMENT Ver 1.0\n0 000 S\n1 001 C\n2 010 S\n*EOF\n";

// Every draw advances the shared generator, so adding, removing or reordering one changes all the
// inputs that follow.
std::string RandomInput(std::mt19937& rng)
{
    // Gives 0 to n - 1, and n must not be 0. Plain modulo keeps the inputs the same on every
    // standard library, which the library's distributions do not promise.
    auto below = [&rng](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    std::string input;
    switch (below(3)) {
    case 0: { // words of the documents in any order
        // From 0 to 39 words, so an empty input is possible.
        const std::size_t count = below(40);
        for (std::size_t i = 0; i < count; ++i)
            input += Vocabulary()[below(Vocabulary().size())];
        break;
    }
    case 1: { // a good document, or one with a few bytes changed, dropped or added
        input = below(2) ? kOptionDocument : kSegmentDocument;
        // From 0 to 3 edits. With none the document stays whole, which gives the accepting path a
        // regular share of the runs.
        const std::size_t edits = below(4);
        // The emptiness test protects below(), which would divide by zero for an empty input.
        for (std::size_t i = 0; i < edits && !input.empty(); ++i) {
            // The position is that of an existing byte, so an insertion lands before it and
            // nothing is ever appended after the last byte.
            const std::size_t at = below(input.size());
            const char byte = static_cast<char>(below(256));
            switch (below(3)) {
            case 0: input[at] = byte; break;
            case 1: input.erase(at, 1); break;
            default: input.insert(at, 1, byte); break;
            }
        }
        break;
    }
    default: { // plain random bytes
        const std::size_t count = below(300);
        for (std::size_t i = 0; i < count; ++i)
            input += static_cast<char>(below(256));
        break;
    }
    }
    return input;
}

struct Target {
    const char* name;
    Model model;
    // May be left empty; the loop tests it before calling, since calling an empty std::function
    // throws.
    std::function<void()> adjust; // changes the model after it is built
    std::function<int(CDataChecker&)> check;
    bool copies; // a result of 1 means a copy through the end mark
};

// An accepted header puts the input back at its start, so the second checker reads the version
// line again. After a rejected one the files are closed and the error is reported, so going on
// would break the rule of one error per run.
int HeaderThenOptions(CDataChecker& c) { return c.CheckDocumentHeader() ? c.CheckOptionData() : 0; }
int HeaderThenSegments(CDataChecker& c) { return c.CheckDocumentHeader() ? c.CheckSegmentData() : 0; }
int Options(CDataChecker& c) { return c.CheckOptionData(); }
int Segments(CDataChecker& c) { return c.CheckSegmentData(); }
int Header(CDataChecker& c) { return c.CheckDocumentHeader(); }

// Changes the section the next run will start on, so it has to run after BuildModel and before
// RunChecker. The number 65535 has five digits, where the option names in the sample documents
// have four.
void ExtremeOptions()
{
    for (auto& def : test_support::NextRunPlaces().m_pSection->m_aOptions) {
        def->m_wMinSelect = 0;
        def->m_wMaxSelect = 65535;
        def->m_wMaxCount = 65535;
    }
    test_support::NextRunPlaces().m_pSection->m_aOptions[0]->m_wNumber = 65535;
}

// No generated input is long enough to reach these limits, so a run has to end on the input
// itself. A 16-bit counter stepped past 65535 would wrap to 0 and never exceed them.
void ExtremeSegments()
{
    test_support::NextRunPlaces().m_pSection->m_wLastSegment = 65535;
    test_support::NextRunPlaces().m_pSection->m_wLastArea = 65535;
}

TEST(DocumentRobustness, GarbledInputEndsInOneOutcome)
{
    const Target targets[] = {
        {"options", Model::OptionBasic, {}, Options, true},
        {"options unpack", Model::OptionUnpack, {}, Options, true},
        {"options duplicate", Model::OptionDuplicate, {}, Options, true},
        {"options none", Model::OptionNone, {}, Options, true},
        {"options extreme", Model::OptionBasic, ExtremeOptions, Options, true},
        {"segments", Model::SegmentBasic, {}, Segments, true},
        {"segments four areas", Model::SegmentFourAreas, {}, Segments, true},
        {"segments unpack", Model::SegmentUnpack, {}, Segments, true},
        {"segments no letters", Model::SegmentNoLetters, {}, Segments, true},
        {"segments extreme", Model::SegmentAnyAddress, ExtremeSegments, Segments, true},
        {"header options", Model::OptionHeader, {}, Header, false},
        {"header optional unpack", Model::OptionAllOptionalUnpack, {}, Header, false},
        {"header segments", Model::SegmentBasic, {}, Header, false},
        {"header then options", Model::OptionHeader, {}, HeaderThenOptions, true},
        {"header then segments", Model::SegmentBasic, {}, HeaderThenSegments, true},
    };

    std::mt19937 rng(20240613u);
    test_support::RecordingReports sink; // a window's run: its message list and box
    for (int round = 0; round < 40; ++round) {
        for (const Target& target : targets) {
            // Drawn without regard to the target, so an option checker also meets segment
            // documents and the other way round.
            const std::string input = RandomInput(rng);
            SCOPED_TRACE(std::string(target.name) + " round " + std::to_string(round));
            // Built anew for each run, because a run moves the places in the model and adjust
            // overwrites its limits.
            document_test::BuildModel(target.model);
            if (target.adjust)
                target.adjust();
            // The sink outlives the runs; without this the message count below would include
            // earlier errors.
            sink.events.clear();
            const auto run = test_support::RunChecker(input, target.check, [&](test_support::CheckerSetup& setup) {
                if (document_test::IsUnpackModel(target.model))
                    setup.direction = CheckDirection::Unpack;
                setup.window = &sink;
            });
            const std::vector<std::string> messages = sink.Added();

            ASSERT_TRUE(run.result == 0 || run.result == 1) << run.result;
            // Searching backwards from position 0 can match only at the front, so this tests for a
            // prefix.
            for (const std::string& e : sink.events)
                EXPECT_NE(e.rfind("box:", 0), 0u) << e; // a data error shows no box
            if (run.result == 0) {
                // One data error: its message, then its line.
                ASSERT_EQ(messages.size(), 2u);
                EXPECT_TRUE(messages[0].rfind("Option data error : ", 0) == 0
                            || messages[0].rfind("LCD segment data error : ", 0) == 0)
                    << messages[0];
                // The window's list gets the faulty line without its LF.
                EXPECT_EQ(messages[1].find('\n'), std::string::npos);
                EXPECT_FALSE(run.sourceOpen);
                EXPECT_FALSE(run.targetOpen);
            } else {
                EXPECT_TRUE(sink.events.empty());
                EXPECT_TRUE(run.sourceOpen);
                if (target.copies)
                    EXPECT_TRUE(document_test::EndsWith(run.written, "*EOF\r\n"));
                else
                    EXPECT_EQ(run.written, "");
            }
            // Every line of the copy ends in CR LF.
            for (std::size_t i = 0; i < run.written.size(); ++i) {
                // The index test comes first because an LF at position 0 has no byte before it. A
                // lone CR is let through, since garbled input may contain one.
                if (run.written[i] == '\n') {
                    ASSERT_TRUE(i > 0 && run.written[i - 1] == '\r');
                }
            }
            // Holds for rejected documents too: whatever was copied before the fault must stop at
            // a line end.
            if (!run.written.empty()) {
                EXPECT_TRUE(document_test::EndsWith(run.written, "\r\n"));
            }
        }
    }
}

} // namespace
