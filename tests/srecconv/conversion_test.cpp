// Conversions of whole files: fill, pad, overwrites, record type and length,
// and the header and termination records that go with them.
#include <gtest/gtest.h>

#include "fixture_lines.h"
#include "tool_runner.h"

namespace {

// S2 data at 0x012340 (16 bytes) and 0x012350 (8 bytes), then S8 at 0x012345.
const std::string k_s2_input = text_of({"S214012340A0A1A2A3A4A5A6A7A8A9AAABACADAEAF0F",
                                        "S20C012350B0B1B2B3B4B5B6B7E3", "S80401234592"});

const std::vector<tool_case> k_conversion_cases = {
    {"FillZeroFillsTheGap",
     {{"gap.mot", k_gap_input}},
     {"-f", "0x00", "-o", "out", "gap.mot"},
     k_completion_line, "", 0,
     {{"out", text_of({k_s0, k_s1_00, k_s1_10, k_s1_20_00, k_s1_30, k_s9})}}},

    {"ToS2RebuildsS8FromS9",
     {{"gap.mot", k_gap_input}},
     {"-s", "2", "-o", "out", "gap.mot"},
     k_completion_line, "", 0,
     {{"out", text_of({k_s0, "S214000000000102030405060708090A0B0C0D0E0F73",
                       "S214000010101112131415161718191A1B1C1D1E1F63",
                       "S214000020FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFDB",
                       "S214000030303132333435363738393A3B3C3D3E3F43", k_s8})}}},

    {"Length32GivesTwoRecords",
     {{"gap.mot", k_gap_input}},
     {"-l", "32", "-o", "out", "gap.mot"},
     k_completion_line, "", 0,
     {{"out", text_of({k_s0,
                       "S1230000000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1FEC",
                       "S1230020FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF303132333435363738393A3B3C3D3E3F54",
                       k_s9})}}},

    {"PadToAddsFillRecord",
     {{"gap.mot", k_gap_input}},
     {"-t", "0x4F", "-o", "out", "gap.mot"},
     k_completion_line, "", 0,
     {{"out", text_of({k_s0, k_s1_00, k_s1_10, k_s1_20_ff, k_s1_30,
                       "S1130040FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFBC", k_s9})}}},

    {"OverwriteStoresLowByteFirst",
     {{"gap.mot", k_gap_input}},
     {"-w", "0x10=0x1234", "-o", "out", "gap.mot"},
     k_completion_line, "", 0,
     {{"out", text_of({k_s0, k_s1_00, "S1130010341212131415161718191A1B1C1D1E1F3F", k_s1_20_ff,
                       k_s1_30, k_s9})}}},

    {"OverwriteAtLastByteGrowsImage",
     {{"gap.mot", k_gap_input}},
     {"-w", "0x3F=0xABCD", "-o", "out", "gap.mot"},
     k_completion_line, "", 0,
     {{"out", text_of({k_s0, k_s1_00, k_s1_10, k_s1_20_ff,
                       "S1130030303132333435363738393A3B3C3D3ECDB6", "S1040040AB10", k_s9})}}},

    {"OverwritePastEndFails",
     {{"gap.mot", k_gap_input}},
     {"-w", "0x40=1", "-o", "out", "gap.mot"},
     "", "Address \"0x000040\" is out of range", 1,
     {}},

    // The range is the one before any change: the word at 0x3F makes the
    // image reach 0x40, yet 0x40 stays outside for the requests after it.
    // Each failing request prints once; the words before its failing one
    // are stored, but no output is written.
    {"EveryFailingRequestPrintsOnce",
     {{"gap.mot", k_gap_input}},
     {"-w", "0x40=1,2", "-w", "0x3F=0xABCD", "-w", "0x40=5", "-e", "0x3C=1,2,3", "-w",
      "0x1000000=5", "-o", "out", "gap.mot"},
     "",
     "Address \"0x000040\" is out of range"
     "Address \"0x000040\" is out of range"
     "Address \"0x000040\" is out of range"
     "Address \"0x1000000\" is out of range",
     1,
     {}},

    {"OverwriteOfEmptyImageFails",
     {{"s0.mot", text_of({k_s0})}},
     {"-w", "0=1", "-o", "out", "s0.mot"},
     "", "Address \"0x000000\" is out of range", 1,
     {}},

    // S1 records hold 16-bit addresses: data at 0x012340 cannot be written
    // as S1 without landing at 0x2340.
    {"S2AboveS1RangeToS1Fails",
     {{"s2.mot", k_s2_input}},
     {"-s", "1", "-o", "out", "s2.mot"},
     "", "Data address \"0x012340\" does not fit S1 records", 1,
     {}},

    // The same records at 0x002340: the termination record's address is
    // cut to 16 bits.
    {"S2WithS8ToS1",
     {{"s2.mot", text_of({"S214002340A0A1A2A3A4A5A6A7A8A9AAABACADAEAF10",
                          "S20C002350B0B1B2B3B4B5B6B7E4", "S80401234592"})}},
     {"-s", "1", "-o", "out", "s2.mot"},
     k_completion_line, "", 0,
     {{"out", text_of({"S1132340A0A1A2A3A4A5A6A7A8A9AAABACADAEAF11", "S10B2350B0B1B2B3B4B5B6B7E5",
                       "S903234594"})}}},

    {"S2KeptWithoutTypeOption",
     {{"s2.mot", k_s2_input}},
     {"-f", "0", "-o", "out", "s2.mot"},
     k_completion_line, "", 0,
     {{"out", k_s2_input}}},

    {"NoTerminationStaysWithout",
     {{"in.mot", text_of({k_s0, k_s1_00})}},
     {"-o", "out", "in.mot"},
     k_completion_line, "", 0,
     {{"out", text_of({k_s0, k_s1_00})}}},

    {"NoTerminationStaysWithoutOnConversion",
     {{"in.mot", text_of({k_s0, k_s1_00})}},
     {"-s", "3", "-o", "out", "in.mot"},
     k_completion_line, "", 0,
     {{"out", text_of({k_s0, "S31500000000000102030405060708090A0B0C0D0E0F72"})}}},

    {"S0OnlyGivesS0Only",
     {{"s0.mot", text_of({k_s0})}},
     {"-o", "out", "s0.mot"},
     k_completion_line, "", 0,
     {{"out", text_of({k_s0})}}},

    {"EmptyInputGivesEmptyOutput",
     {{"empty.mot", ""}},
     {"-o", "out", "empty.mot"},
     k_completion_line, "", 0,
     {{"out", ""}}},

    {"RemoveS1DropsAllData",
     {{"gap.mot", k_gap_input}},
     {"-r", "1", "-o", "out", "gap.mot"},
     k_completion_line, "", 0,
     {{"out", text_of({k_s0, k_s9})}}},

    {"RemoveHeaderAndTermination",
     {{"gap.mot", k_gap_input}},
     {"-r", "0,9", "-s", "1", "-o", "out", "gap.mot"},
     k_completion_line, "", 0,
     {{"out", text_of({k_s1_00, k_s1_10, k_s1_20_ff, k_s1_30})}}},

    // Records of types 4 to 6 are dropped by default and never written.
    {"S5RecordNotWritten",
     {{"in.mot", text_of({k_s0, k_s1_00, "S5030001FB", k_s9})}},
     {"-o", "out", "in.mot"},
     k_completion_line, "", 0,
     {{"out", text_of({k_s0, k_s1_00, k_s9})}}},
};

class Conversion : public testing::TestWithParam<tool_case> {};

TEST_P(Conversion, WritesExpectedFiles) { expect_tool_case(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Srecconv, Conversion, testing::ValuesIn(k_conversion_cases),
                         [](const auto& info) { return case_name(info.param); });

}  // namespace
