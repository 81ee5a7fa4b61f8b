// Data that srecconv cannot convert faithfully stops the run with a message
// that names its address, and nothing is written: records above 0xFFFFFF,
// data at 0x10000 or above written as S1, records after a 0x1A in the middle
// of the file. The cut that -t makes below the end of the data goes on, and
// a warning names it.
#include <gtest/gtest.h>

#include "fixture_lines.h"
#include "tool_runner.h"

namespace {

// An ARM image at 0x08000000 as objcopy writes it from a binary file named
// fw.srec: 63 bytes in S3 records of 16, CR LF line ends, S7 at the start.
const std::string k_arm_image =
    "S00A000066772E737265633D\r\n"
    "S315080000003031323334353637383961626364656680\r\n"
    "S315080000106768696A6B6C6D6E6F70717273747576EA\r\n"
    "S315080000207778797A4142434445464748494A4B4C92\r\n"
    "S314080000304D4E4F505152535455565758595A2101\r\n"
    "S70508000000F2\r\n";

// S3 at 0x01000000 with the bytes 01 to 04, the first address above.
constexpr std::string_view k_s3_above = "S3090100000001020304EB";
// S3 at 0x00FFFFF8 with 16 bytes 40 to 4F: it runs 8 bytes past 0xFFFFFF.
constexpr std::string_view k_s3_across_end = "S31500FFFFF8404142434445464748494A4B4C4D4E4F7C";
constexpr std::string_view k_s7 = "S70500000000FA";

// An earlier output file that every failed run must leave as it is.
const std::pair<const std::string, std::string> k_earlier_out = {"out", "old output\n"};

std::vector<std::uint8_t> repeated(int count, std::uint8_t byte) {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(count), byte);
}

std::string above_message(const std::string& address) {
  return "Data address \"" + address + "\" is above 0xFFFFFF";
}
std::string s1_message(const std::string& address) {
  return "Data address \"" + address + "\" does not fit S1 records";
}
std::string after_mark_message(const std::string& address) {
  return "Record after the end-of-file byte 0x1A at address \"" + address + "\"";
}
std::string cut_warning(const std::string& pad_to, int count, const std::string& low,
                        const std::string& high) {
  return "srecconv: warning: -t " + pad_to + " cut off " + std::to_string(count) +
         " bytes of data at " + low + "-" + high + "\n";
}

const std::vector<tool_case> k_above_image_cases = {
    {"ArmImageAtFlashAddressFails",
     {{"fw.srec", k_arm_image}, k_earlier_out},
     {"-o", "out", "fw.srec"},
     "", above_message("0x08000000"), 1,
     {}},

    // The output name made from the input name is kept as well.
    {"ArmImageKeepsEarlierDefaultOutput",
     {{"fw.srec", k_arm_image}, {"fw_srecconv.srec", "old output\n"}},
     {"-f", "0", "fw.srec"},
     "", above_message("0x08000000"), 1,
     {}},

    // Data below comes first; the message names the record above.
    {"FirstRecordAboveNamed",
     {{"in.mot", text_of({k_s0, k_s1_00, k_s3_above, k_s7})}, k_earlier_out},
     {"-o", "out", "in.mot"},
     "", above_message("0x01000000"), 1,
     {}},

    {"RecordRunningPastEndFails",
     {{"in.mot", text_of({k_s3_across_end, k_s7})}, k_earlier_out},
     {"-o", "out", "in.mot"},
     "", above_message("0x00FFFFF8"), 1,
     {}},

    // The pad-to address would drop these bytes too, yet they are an error.
    {"RecordPastEndFailsBelowPadTo",
     {{"in.mot", text_of({k_s1_00, k_s3_across_end, k_s7})}, k_earlier_out},
     {"-t", "0x1000", "-o", "out", "in.mot"},
     "", above_message("0x00FFFFF8"), 1,
     {}},

    // S3 records removed with -r are not read: nothing of them is lost.
    {"RemovedRecordsAboveNotChecked",
     {{"in.mot", text_of({k_s0, k_s1_00, k_s3_above, k_s7})}},
     {"-r", "3", "-o", "out", "in.mot"},
     k_completion_line, "", 0,
     {{"out", text_of({k_s0, k_s1_00, k_s7})}}},
};

// The range written runs from the image start for the image length: the
// first address at or above 0x10000 is named.
const std::vector<tool_case> k_s1_range_cases = {
    {"S2AtS1LimitToS1Fails",
     {{"in.mot", text_of({record_line(2, 0x010000, repeated(16, 0x5A)), k_s8})}, k_earlier_out},
     {"-s", "1", "-o", "out", "in.mot"},
     "", s1_message("0x010000"), 1,
     {}},

    // Data from 0xFFF0 on: the part below 0x10000 would fit, the rest not.
    {"S2AcrossS1LimitNamesLimit",
     {{"in.mot", text_of({record_line(2, 0x00FFF0, repeated(16, 0x11)),
                          record_line(2, 0x010000, repeated(16, 0x22)), k_s8})},
      k_earlier_out},
     {"-s", "1", "-o", "out", "in.mot"},
     "", s1_message("0x010000"), 1,
     {}},

    // S1 records kept as read, padded past 0xFFFF: the padding would wrap.
    {"S1PaddedPastS1LimitFails",
     {{"gap.mot", k_gap_input}, k_earlier_out},
     {"-t", "0x1FFFF", "-o", "out", "gap.mot"},
     "", s1_message("0x010000"), 1,
     {}},

    // A word at the last S1 address puts its high byte at 0x10000.
    {"OverwriteGrowingPastS1LimitFails",
     {{"in.mot", text_of({record_line(1, 0xFFF0, repeated(16, 0x33)), k_s9})}, k_earlier_out},
     {"-w", "0xFFFF=0xABCD", "-o", "out", "in.mot"},
     "", s1_message("0x010000"), 1,
     {}},

    // Up to 0xFFFF everything fits.
    {"S1PaddedToS1LimitConverts",
     {{"in.mot", text_of({record_line(1, 0xFFE0, repeated(16, 0x44)), k_s9})}},
     {"-t", "0xFFFF", "-o", "out", "in.mot"},
     k_completion_line, "", 0,
     {{"out", text_of({"S113FFE044444444444444444444444444444444CD",
                       "S113FFF0FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF0D", k_s9})}}},

    // Written as S2, the same data keeps its addresses.
    {"S2AtS1LimitKeptAsS2",
     {{"in.mot", text_of({record_line(2, 0x010000, repeated(16, 0x5A)), k_s8})}},
     {"-o", "out", "in.mot"},
     k_completion_line, "", 0,
     {{"out", text_of({"S2140100005A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A4A", k_s8})}}},
};

// A second file appended with `copy /b a+b`: the first one ends with 0x1A.
const std::string k_second_file =
    std::string(k_s0) + "\r\n" + record_line(1, 0x0100, repeated(16, 0x77)) + "\r\n" +
    std::string(k_s9) + "\r\n";

const std::vector<tool_case> k_after_mark_cases = {
    // The second file's first record is its header at address 0.
    {"AppendedFileFails",
     {{"ab.mot", k_gap_input + "\x1A" + k_second_file}, k_earlier_out},
     {"-o", "out", "ab.mot"},
     "", after_mark_message("0x000000"), 1,
     {}},

    // Blank pieces and text after the mark are passed over; the record
    // after them is named.
    {"RecordAfterTextFails",
     {{"in.mot", k_gap_input + "\x1A" + "\r\n \t\r\nnot a record\n\x1A" +
                     record_line(2, 0x012340, repeated(4, 0x01)) + "\n"},
      k_earlier_out},
     {"-o", "out", "in.mot"},
     "", after_mark_message("0x012340"), 1,
     {}},

    // A record's checksum does not matter there: its address does.
    {"RecordWithWrongChecksumFails",
     {{"in.mot", k_gap_input + "\x1A" + "S1130100000102030405060708090A0B0C0D0E0F00\n"},
      k_earlier_out},
     {"-o", "out", "in.mot"},
     "", after_mark_message("0x000100"), 1,
     {}},

    // Addresses above 0xFFFFFF show all their digits.
    {"S3RecordAfterMarkFails",
     {{"in.mot", k_gap_input + "\x1A" + record_line(3, 0x08000000, repeated(4, 0x02))},
      k_earlier_out},
     {"-o", "out", "in.mot"},
     "", after_mark_message("0x8000000"), 1,
     {}},

    // A record followed by more characters than any record holds.
    {"RecordInLongLineFails",
     {{"in.mot", k_gap_input + "\x1A\n" + record_line(1, 0x0200, repeated(16, 0x03)) +
                     std::string(1000, 'x') + "\n"},
      k_earlier_out},
     {"-o", "out", "in.mot"},
     "", after_mark_message("0x000200"), 1,
     {}},

    // A DOS end-of-file mark, one or several, ends a file that converts.
    {"MarkAtEndConverts",
     {{"gap.mot", k_gap_input + "\x1A"}},
     {"-o", "out", "gap.mot"},
     k_completion_line, "", 0,
     {{"out", k_gap_output}}},

    {"MarksAtEndConvert",
     {{"gap.mot", k_gap_input + "\x1A\x1A\x1A"}},
     {"-o", "out", "gap.mot"},
     k_completion_line, "", 0,
     {{"out", k_gap_output}}},

    {"MarkThenLineEndsConverts",
     {{"gap.mot", k_gap_input + "\x1A\r\n\x1A"}},
     {"-o", "out", "gap.mot"},
     k_completion_line, "", 0,
     {{"out", k_gap_output}}},
};

// 8 bytes AA at 0x18 to 0x1F, over the second half of k_s1_10.
constexpr std::string_view k_s1_18_aa = "S10B0018AAAAAAAAAAAAAAAA8C";

const std::vector<tool_case> k_pad_cut_cases = {
    // Cut off: 0x14 to 0x1F of k_s1_10 (12 bytes; the AA record lies on 8
    // of them) and all of k_s1_30 (16 bytes).
    {"CutBelowEndCountsDistinctBytes",
     {{"in.mot", text_of({k_s0, k_s1_00, k_s1_10, k_s1_18_aa, k_s1_30, k_s9})}},
     {"-t", "0x13", "-o", "out", "in.mot"},
     k_completion_line, cut_warning("0x000013", 28, "0x000014", "0x00003F"), 0,
     {{"out", text_of({k_s0, k_s1_00, "S107001010111213A2", k_s9})}}},

    // The byte of a word beyond the pad-to address is no input data: it
    // has a warning of its own.
    {"OverwriteNotCounted",
     {{"in.mot", text_of({k_s0, k_s1_00, k_s1_10, k_s1_18_aa, k_s1_30, k_s9})}},
     {"-t", "0x13", "-w", "0x13=0xBEEF", "-o", "out", "in.mot"},
     k_completion_line,
     cut_warning("0x000013", 28, "0x000014", "0x00003F") +
         "srecconv: warning: -w word at 0x000013 lost its high byte past -t 0x000013\n",
     0,
     {{"out", text_of({k_s0, k_s1_00, "S1070010101112EFC6", k_s9})}}},

    // Sparse data in three pages: across the page boundary at 0x20000 (with
    // an overlapping record) and at the top of the address space.
    {"CutOfSparseData",
     {{"in.mot", text_of({"S214000000000102030405060708090A0B0C0D0E0F73",
                          record_line(2, 0x01FFF8, repeated(16, 0x55)),
                          record_line(2, 0x020000, repeated(8, 0x66)),
                          record_line(2, 0xFFFFF0, repeated(16, 0x77)), k_s8})}},
     {"-t", "0x0F", "-o", "out", "in.mot"},
     k_completion_line, cut_warning("0x00000F", 32, "0x01FFF8", "0xFFFFFF"), 0,
     {{"out", text_of({"S214000000000102030405060708090A0B0C0D0E0F73", k_s8})}}},

    // A pad-to address at the end of the data cuts nothing.
    {"PadToAtEndNoWarning",
     {{"gap.mot", k_gap_input}},
     {"-t", "0x3F", "-o", "out", "gap.mot"},
     k_completion_line, "", 0,
     {{"out", k_gap_output}}},
};

std::vector<tool_case> all_data_loss_cases() {
  std::vector<tool_case> cases;
  for (const std::vector<tool_case>* table :
       {&k_above_image_cases, &k_s1_range_cases, &k_after_mark_cases, &k_pad_cut_cases}) {
    cases.insert(cases.end(), table->begin(), table->end());
  }
  return cases;
}

class DataLoss : public testing::TestWithParam<tool_case> {};

TEST_P(DataLoss, RunsAsExpected) { expect_tool_case(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Srecconv, DataLoss, testing::ValuesIn(all_data_loss_cases()),
                         [](const auto& info) { return case_name(info.param); });

}  // namespace
