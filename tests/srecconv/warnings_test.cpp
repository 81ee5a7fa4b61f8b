// What srecconv changes on purpose is said in a warning line on the
// standard error stream, and the output is what it always was: later
// records over earlier ones with other bytes, a -w word whose high byte the
// image cannot take, a -t address above 0xFFFFFF, a -l length above 255.
// A warning alone leaves the exit status 0.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conv_settings.h"
#include "fixture_lines.h"
#include "parse_args.h"
#include "tool_runner.h"

namespace {

using bytes = std::vector<std::uint8_t>;

bytes repeated(int count, std::uint8_t byte) { return bytes(static_cast<std::size_t>(count), byte); }

// count bytes, the first `first`, each one more than the one before.
bytes counting(int count, std::uint8_t first) {
  bytes out;
  for (int i = 0; i < count; ++i) out.push_back(static_cast<std::uint8_t>(first + i));
  return out;
}

bytes joined(std::initializer_list<bytes> parts) {
  bytes out;
  for (const bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

std::string line(int type, std::uint32_t address, const bytes& data) {
  return record_line(type, address, data) + "\n";
}

std::string warning(const std::string& text) { return "srecconv: warning: " + text + "\n"; }

std::string overlap_warning(int count, const std::string& low, const std::string& high) {
  return warning("overlapping records differ in " + std::to_string(count) + " bytes of data at " + low +
                 "-" + high + ", the later kept");
}

std::string cut_warning(const std::string& pad_to, int count, const std::string& low,
                        const std::string& high) {
  return warning("-t " + pad_to + " cut off " + std::to_string(count) + " bytes of data at " + low + "-" +
                 high);
}

const std::pair<const std::string, std::string> k_earlier_out = {"out", "old output\n"};
const std::map<std::string, std::string> k_gap_file = {{"gap.mot", k_gap_input}};

// 8 bytes AA at 0x18 to 0x1F, over the second half of k_s1_10.
constexpr std::string_view k_s1_18_aa = "S10B0018AAAAAAAAAAAAAAAA8C";

// The image of k_gap_input, 0x00 to 0x3F, with the gap filled with 0xFF.
const bytes k_gap_bytes = joined({counting(0x20, 0x00), repeated(16, 0xFF), counting(16, 0x30)});

const std::vector<tool_case> k_overlap_cases = {
    {"DifferentBytesCountedWithRange",
     {{"in.mot", text_of({k_s0, k_s1_00, k_s1_10, k_s1_18_aa, k_s1_30, k_s9})}},
     {"-o", "out", "in.mot"},
     k_completion_line, overlap_warning(8, "0x000018", "0x00001F"), 0,
     {{"out", std::string(k_s0) + "\n" + std::string(k_s1_00) + "\n" +
                  line(1, 0x10, joined({counting(8, 0x10), repeated(8, 0xAA)})) +
                  text_of({k_s1_20_ff, k_s1_30, k_s9})}}},

    // A record across two others that repeats their bytes changes nothing.
    {"SameBytesSilent",
     {{"in.mot", text_of({k_s1_00, k_s1_10}) + line(1, 0x08, counting(16, 0x08)) + text_of({k_s9})}},
     {"-o", "out", "in.mot"},
     k_completion_line, "", 0,
     {{"out", text_of({k_s1_00, k_s1_10, k_s9})}}},

    // Of 8 bytes over two records, those at 0x0E and 0x11 differ.
    {"OnlyDifferingBytesCounted",
     {{"in.mot", text_of({k_s1_00, k_s1_10}) +
                     line(1, 0x0C, {0x0C, 0x0D, 0x55, 0x0F, 0x10, 0x66, 0x12, 0x13}) + text_of({k_s9})}},
     {"-o", "out", "in.mot"},
     k_completion_line, overlap_warning(2, "0x00000E", "0x000011"), 0,
     {{"out", line(1, 0x00, joined({counting(14, 0x00), {0x55, 0x0F}})) +
                  line(1, 0x10, joined({{0x10, 0x66}, counting(14, 0x12)})) + text_of({k_s9})}}},

    // 0x10 is changed to 0x55 and back: the records disagree on one address,
    // counted once, though the byte kept is the first record's.
    {"AddressChangedTwiceCountedOnce",
     {{"in.mot", text_of({k_s1_10}) + line(1, 0x10, {0x55}) + line(1, 0x10, {0x10}) + text_of({k_s9})}},
     {"-o", "out", "in.mot"},
     k_completion_line, overlap_warning(1, "0x000010", "0x000010"), 0,
     {{"out", text_of({k_s1_10, k_s9})}}},

    // An earlier record of the input may lie above a later one.
    {"LaterRecordBelowEarlier",
     {{"in.mot", text_of({k_s1_10, k_s1_00}) + line(1, 0x00, repeated(0x20, 0x99)) + text_of({k_s9})}},
     {"-o", "out", "in.mot"},
     k_completion_line, overlap_warning(32, "0x000000", "0x00001F"), 0,
     {{"out", line(1, 0x00, repeated(0x20, 0x99)) + text_of({k_s9})}}},

    // Across the boundary of two image pages at 0x20000.
    {"AcrossPageBoundary",
     {{"in.mot", line(2, 0x01FFF8, repeated(16, 0x55)) + line(2, 0x020000, repeated(8, 0x66)) +
                     text_of({k_s8})}},
     {"-o", "out", "in.mot"},
     k_completion_line, overlap_warning(8, "0x020000", "0x020007"), 0,
     {{"out", line(2, 0x01FFF8, joined({repeated(8, 0x55), repeated(8, 0x66)})) + text_of({k_s8})}}},

    // Bytes above the pad-to address are not stored: the cut names them,
    // and only the part below is compared.
    {"CutPartNotCounted",
     {{"in.mot", text_of({k_s1_00, k_s1_10}) + line(1, 0x0C, repeated(8, 0xAA)) + text_of({k_s9})}},
     {"-t", "0x0F", "-o", "out", "in.mot"},
     k_completion_line,
     overlap_warning(4, "0x00000C", "0x00000F") + cut_warning("0x00000F", 16, "0x000010", "0x00001F"), 0,
     {{"out", line(1, 0x00, joined({counting(12, 0x00), repeated(4, 0xAA)})) + text_of({k_s9})}}},

    // Records removed with -r are not read.
    {"RemovedRecordsNotCounted",
     {{"in.mot", text_of({k_s1_00}) + line(2, 0x08, repeated(8, 0xAA)) + text_of({k_s9})}},
     {"-r", "2", "-o", "out", "in.mot"},
     k_completion_line, "", 0,
     {{"out", text_of({k_s1_00, k_s9})}}},

    // A -w word is asked for: it is no overlap.
    {"OverwriteNotCounted",
     {{"gap.mot", k_gap_input}},
     {"-w", "0x10=0x1234", "-o", "out", "gap.mot"},
     k_completion_line, "", 0,
     {{"out", std::string(k_s0) + "\n" + std::string(k_s1_00) + "\n" +
                  line(1, 0x10, joined({{0x34, 0x12}, counting(14, 0x12)})) +
                  text_of({k_s1_20_ff, k_s1_30, k_s9})}}},

    // A warning does not make a failed run succeed, nor the reverse.
    {"WarningThenError",
     {{"in.mot", text_of({k_s0, k_s1_00, k_s1_10, k_s1_18_aa, k_s1_30, k_s9})}, k_earlier_out},
     {"-w", "0x40=1", "-o", "out", "in.mot"},
     "", overlap_warning(8, "0x000018", "0x00001F") + "Address \"0x000040\" is out of range", 1,
     {}},
};

// The image of k_gap_input padded to 0x4F, as S1 records of 16, with the
// last record's bytes given.
std::string padded_gap_output(const bytes& last_record) {
  return text_of({k_s0, k_s1_00, k_s1_10, k_s1_20_ff, k_s1_30}) + line(1, 0x40, last_record) +
         text_of({k_s9});
}

const std::vector<tool_case> k_high_byte_cases = {
    {"WordAtPadToKeepsLowByte",
     {{"gap.mot", k_gap_input}},
     {"-t", "0x4F", "-w", "0x4F=0xABCD", "-o", "out", "gap.mot"},
     k_completion_line, warning("-w word at 0x00004F lost its high byte past -t 0x00004F"), 0,
     {{"out", padded_gap_output(joined({repeated(15, 0xFF), {0xCD}}))}}},

    {"WordBelowPadToSilent",
     {{"gap.mot", k_gap_input}},
     {"-t", "0x4F", "-w", "0x4E=0xABCD", "-o", "out", "gap.mot"},
     k_completion_line, "", 0,
     {{"out", padded_gap_output(joined({repeated(14, 0xFF), {0xCD, 0xAB}}))}}},

    // The second word of a request reaches the pad-to address.
    {"SecondWordNamed",
     {{"gap.mot", k_gap_input}},
     {"-t", "0x4F", "-w", "0x4D=0x1111,0x2222", "-o", "out", "gap.mot"},
     k_completion_line, warning("-w word at 0x00004F lost its high byte past -t 0x00004F"), 0,
     {{"out", padded_gap_output(joined({repeated(13, 0xFF), {0x11, 0x11, 0x22}}))}}},

    // One line for every word; -e is -w.
    {"EveryWordNamed",
     {{"gap.mot", k_gap_input}},
     {"-t", "0x4F", "-w", "0x4F=0x1111", "-e", "0x4F=0x2222", "-o", "out", "gap.mot"},
     k_completion_line,
     warning("-w word at 0x00004F lost its high byte past -t 0x00004F") +
         warning("-w word at 0x00004F lost its high byte past -t 0x00004F"),
     0,
     {{"out", padded_gap_output(joined({repeated(15, 0xFF), {0x22}}))}}},

    {"WordAtTopOfAddressSpace",
     {{"in.mot", line(2, 0xFFFFF0, repeated(16, 0x77)) + text_of({k_s8})}},
     {"-w", "0xFFFFFF=0x1234", "-o", "out", "in.mot"},
     k_completion_line, warning("-w word at 0xFFFFFF lost its high byte above 0xFFFFFF"), 0,
     {{"out", line(2, 0xFFFFF0, joined({repeated(15, 0x77), {0x34}})) + text_of({k_s8})}}},

    // Both hold; the pad-to address is named.
    {"WordAtPadToTopOfAddressSpace",
     {{"in.mot", line(2, 0xFFFFF0, repeated(16, 0x77)) + text_of({k_s8})}},
     {"-t", "0xFFFFFF", "-w", "0xFFFFFF=0x1234", "-o", "out", "in.mot"},
     k_completion_line, warning("-w word at 0xFFFFFF lost its high byte past -t 0xFFFFFF"), 0,
     {{"out", line(2, 0xFFFFF0, joined({repeated(15, 0x77), {0x34}})) + text_of({k_s8})}}},

    // Without a pad-to address a word at the last byte grows the image.
    {"WordAtEndGrowsImage",
     {{"gap.mot", k_gap_input}},
     {"-w", "0x3F=0xABCD", "-o", "out", "gap.mot"},
     k_completion_line, "", 0,
     {{"out", text_of({k_s0, k_s1_00, k_s1_10, k_s1_20_ff}) +
                  line(1, 0x30, joined({counting(15, 0x30), {0xCD}})) + line(1, 0x40, {0xAB}) +
                  text_of({k_s9})}}},

    // The next word lies outside the image: the run fails after the warning.
    {"WarningThenRangeError",
     {{"gap.mot", k_gap_input}, k_earlier_out},
     {"-t", "0x4F", "-w", "0x4F=1,2", "-o", "out", "gap.mot"},
     "",
     warning("-w word at 0x00004F lost its high byte past -t 0x00004F") +
         "Address \"0x000051\" is out of range",
     1,
     {}},
};

const std::string k_pad_ignored = warning("-t 0x1000000 is above 0xFFFFFF, ignored");

const std::vector<tool_case> k_pad_to_cases = {
    {"PadToAboveImageIgnored", k_gap_file, {"-t", "0x1000000", "-o", "out", "gap.mot"},
     k_completion_line, k_pad_ignored, 0, {{"out", k_gap_output}}},
    {"DecimalShownInHex", k_gap_file, {"-t", "16777216", "-o", "out", "gap.mot"},
     k_completion_line, k_pad_ignored, 0, {{"out", k_gap_output}}},
    // A number too large for 32 bits is read as 0xFFFFFFFF, -1 too.
    {"TooLargeReadAsAllOnes", k_gap_file, {"-t", "0x123456789", "-o", "out", "gap.mot"},
     k_completion_line, warning("-t 0xFFFFFFFF is above 0xFFFFFF, ignored"), 0, {{"out", k_gap_output}}},
    {"MinusOneReadAsAllOnes", k_gap_file, {"-t=-1", "-o", "out", "gap.mot"},
     k_completion_line, warning("-t 0xFFFFFFFF is above 0xFFFFFF, ignored"), 0, {{"out", k_gap_output}}},
    // The earlier address stays in force.
    {"EarlierPadToStays", k_gap_file, {"-t", "0x4F", "-t", "0x1000000", "-o", "out", "gap.mot"},
     k_completion_line, k_pad_ignored, 0, {{"out", padded_gap_output(repeated(16, 0xFF))}}},
    {"LaterPadToInForce", k_gap_file, {"-t", "0x1000000", "-t", "0x4F", "-o", "out", "gap.mot"},
     k_completion_line, k_pad_ignored, 0, {{"out", padded_gap_output(repeated(16, 0xFF))}}},
    // One line, for the last address ignored.
    {"LastIgnoredNamed", k_gap_file, {"-t", "0x2000000", "-t", "0x1000000", "-o", "out", "gap.mot"},
     k_completion_line, k_pad_ignored, 0, {{"out", k_gap_output}}},
    // The warning comes as the conversion starts, before its errors.
    {"WarningThenMissingInput", k_gap_file, {"-t", "0x1000000", "-o", "out", "missing.mot"}, "",
     k_pad_ignored + "Cannot open input file \"missing.mot\"", 1, {}},
    // Without a conversion nothing is said.
    {"NoWarningWithUsage", k_gap_file, {"-t", "0x1000000", "gap.mot", "-z"}, k_usage_text, "", 0, {}},
    {"NoWarningWithoutInput", k_gap_file, {"-t", "0x1000000"}, k_usage_text, "", 0, {}},
    {"NoWarningAfterOptionError", k_gap_file, {"-t", "0x1000000", "-w", "0x10=zz", "gap.mot"}, "",
     "Unknown data format \"zz\"", 1, {}},
};

// The image of k_gap_input in records of the given length.
std::string gap_in_records_of(int length) {
  std::string text = std::string(k_s0) + "\n";
  for (std::size_t at = 0; at < k_gap_bytes.size(); at += static_cast<std::size_t>(length)) {
    const std::size_t end = std::min(k_gap_bytes.size(), at + static_cast<std::size_t>(length));
    text += line(1, static_cast<std::uint32_t>(at),
                 bytes(k_gap_bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       k_gap_bytes.begin() + static_cast<std::ptrdiff_t>(end)));
  }
  return text + std::string(k_s9) + "\n";
}

const std::vector<tool_case> k_length_cases = {
    // 300 is 0x12C: records of 0x2C = 44 bytes.
    {"LengthTakenModulo256", k_gap_file, {"-l", "300", "-o", "out", "gap.mot"}, k_completion_line,
     warning("-l 300 is above 255, taken as 44"), 0, {{"out", gap_in_records_of(44)}}},
    {"HexLengthShownInDecimal", k_gap_file, {"-l", "0x12C", "-o", "out", "gap.mot"}, k_completion_line,
     warning("-l 300 is above 255, taken as 44"), 0, {{"out", gap_in_records_of(44)}}},
    // 256 is 0, which is no length: the input's records are 16 bytes long.
    {"Length256AsIfNotGiven", k_gap_file, {"-l", "256", "-o", "out", "gap.mot"}, k_completion_line,
     warning("-l 256 is above 255, taken as 0 (as if not given)"), 0, {{"out", k_gap_output}}},
    // 511 is 255; the 64 bytes make one record.
    {"Length511TakenAs255", k_gap_file, {"-l", "511", "-o", "out", "gap.mot"}, k_completion_line,
     warning("-l 511 is above 255, taken as 255"), 0, {{"out", gap_in_records_of(64)}}},
    {"MinusOneReadAsAllOnes", k_gap_file, {"-l=-1", "-o", "out", "gap.mot"}, k_completion_line,
     warning("-l 4294967295 is above 255, taken as 255"), 0, {{"out", gap_in_records_of(64)}}},
    {"Length255Silent", k_gap_file, {"-l", "255", "-o", "out", "gap.mot"}, k_completion_line, "", 0,
     {{"out", gap_in_records_of(64)}}},
    // The last -l counts, for the length and for the warning.
    {"LaterLengthInForce", k_gap_file, {"-l", "300", "-l", "32", "-o", "out", "gap.mot"},
     k_completion_line, "", 0, {{"out", gap_in_records_of(32)}}},
    {"LaterWideLengthWarned", k_gap_file, {"-l", "32", "-l", "300", "-o", "out", "gap.mot"},
     k_completion_line, warning("-l 300 is above 255, taken as 44"), 0, {{"out", gap_in_records_of(44)}}},
};

// Every warning of one run, in the order of the steps: the options, the
// reading, the overwrites.
const std::vector<tool_case> k_combined_cases = {
    {"AllWarningsInStepOrder",
     {{"in.mot", text_of({k_s0, k_s1_00, k_s1_10, k_s1_18_aa, k_s1_30, k_s9})}},
     {"-t", "0x1000000", "-t", "0x13", "-l", "300", "-w", "0x13=0xBEEF", "-o", "out", "in.mot"},
     k_completion_line,
     k_pad_ignored + warning("-l 300 is above 255, taken as 44") +
         cut_warning("0x000013", 28, "0x000014", "0x00003F") +
         warning("-w word at 0x000013 lost its high byte past -t 0x000013"),
     0,
     {{"out", std::string(k_s0) + "\n" + line(1, 0x00, joined({counting(0x13, 0x00), {0xEF}})) +
                  std::string(k_s9) + "\n"}}},

    {"OverlapBeforeCut",
     {{"in.mot", text_of({k_s0, k_s1_00, k_s1_10, k_s1_18_aa, k_s1_30, k_s9})}},
     {"-t", "0x1F", "-o", "out", "in.mot"},
     k_completion_line,
     overlap_warning(8, "0x000018", "0x00001F") + cut_warning("0x00001F", 16, "0x000030", "0x00003F"), 0,
     {{"out", std::string(k_s0) + "\n" + std::string(k_s1_00) + "\n" +
                  line(1, 0x10, joined({counting(8, 0x10), repeated(8, 0xAA)})) + std::string(k_s9) +
                  "\n"}}},
};

std::vector<tool_case> all_warning_cases() {
  std::vector<tool_case> cases;
  for (const std::vector<tool_case>* table :
       {&k_overlap_cases, &k_high_byte_cases, &k_pad_to_cases, &k_length_cases, &k_combined_cases}) {
    for (tool_case c : *table) {
      // Names are unique across the tables.
      c.name = (table == &k_overlap_cases     ? "Overlap"
                : table == &k_high_byte_cases ? "HighByte"
                : table == &k_pad_to_cases    ? "PadTo"
                : table == &k_length_cases    ? "Length"
                                              : "Combined") +
               c.name;
      cases.push_back(std::move(c));
    }
  }
  return cases;
}

class Warnings : public testing::TestWithParam<tool_case> {};

TEST_P(Warnings, RunsAsExpected) { expect_tool_case(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Srecconv, Warnings, testing::ValuesIn(all_warning_cases()),
                         [](const auto& info) { return case_name(info.param); });

// What the options leave for the warnings, at the bounds.
class SrecconvOptionWarnings : public testing::Test {
 protected:
  int parse(std::vector<const char*> args) {
    conv_start("srecconv");
    args.insert(args.begin(), "srecconv");
    return parse_args(static_cast<int>(args.size()), args.data());
  }
};

TEST_F(SrecconvOptionWarnings, PadToAtTopOfAddressSpaceTaken) {
  EXPECT_EQ(parse({"-t", "0xFFFFFF", "in"}), RESULT_OK);
  EXPECT_FALSE(g_conv.ignored_pad_to.has_value());
  EXPECT_EQ(parse({"-t", "0x1000000", "in"}), RESULT_OK);
  EXPECT_EQ(g_conv.ignored_pad_to, std::optional<std::uint32_t>(0x1000000u));
}

TEST_F(SrecconvOptionWarnings, LengthAtByteLimitTaken) {
  EXPECT_EQ(parse({"-l", "255", "in"}), RESULT_OK);
  EXPECT_FALSE(g_conv.wide_length.has_value());
  EXPECT_EQ(g_conv.rec_len_opt, 255);
  EXPECT_EQ(parse({"-l", "0", "in"}), RESULT_OK);
  EXPECT_FALSE(g_conv.wide_length.has_value());
  EXPECT_EQ(parse({"-l", "256", "in"}), RESULT_OK);
  EXPECT_EQ(g_conv.wide_length, std::optional<std::uint32_t>(256u));
  EXPECT_EQ(g_conv.rec_len_opt, 0);
}

}  // namespace
