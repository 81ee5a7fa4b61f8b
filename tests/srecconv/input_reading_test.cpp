// Reading input files: record syntax, line ends, reads of 255 characters,
// addresses at the ends of the image, and record lengths that must stay
// readable.
#include <gtest/gtest.h>

#include "fixture_lines.h"
#include "tool_runner.h"

namespace {

constexpr const char* k_checksum_message = "S-format checksum error";

// An S9 record at 0x1234 that carries 122 data bytes 00 to 79: 254 characters.
constexpr std::string_view k_s9_122 =
    "S97D1234000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F202122232425262728"
    "292A2B2C2D2E2F303132333435363738393A3B3C3D3E3F404142434445464748494A4B4C4D4E4F50515253545556"
    "5758595A5B5C5D5E5F606162636465666768696A6B6C6D6E6F70717273747576777879" "67";

// One S1 record of 122 bytes 00 to 79: its line is 254 characters long.
constexpr std::string_view k_s1_122 =
    "S17D0000000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F202122232425262728"
    "292A2B2C2D2E2F303132333435363738393A3B3C3D3E3F404142434445464748494A4B4C4D4E4F50515253545556"
    "5758595A5B5C5D5E5F606162636465666768696A6B6C6D6E6F70717273747576777879AD";

const std::vector<tool_case> k_reading_cases = {
    // Lower case reads like upper case; saved lines are written as read,
    // generated records in upper case.
    {"LowerCaseRecords",
     {{"in.mot", "s00600004844521b\ns1130000000102030405060708090a0b0c0d0e0f74\ns9030000fc\n"}},
     {"-o", "out", "in.mot"},
     k_completion_line, "", 0,
     {{"out", text_of({"s00600004844521b", k_s1_00, "s9030000fc"})}}},

    {"LowerCaseTerminationRebuilt",
     {{"in.mot", "s00600004844521b\ns1130000000102030405060708090a0b0c0d0e0f74\ns9030000fc\n"}},
     {"-s", "2", "-o", "out", "in.mot"},
     k_completion_line, "", 0,
     {{"out", text_of({"s00600004844521b", "S214000000000102030405060708090A0B0C0D0E0F73", k_s8})}}},

    // Characters after the checksum are ignored; saved lines keep them.
    {"TrailingCharactersIgnored",
     {{"in.mot", text_of({"S00600004844521B header", "S1130000000102030405060708090A0B0C0D0E0F74 junk 12",
                          "S9030000FCFFFF"})}},
     {"-o", "out", "in.mot"},
     k_completion_line, "", 0,
     {{"out", text_of({"S00600004844521B header", k_s1_00, "S9030000FCFFFF"})}}},

    // A saved line ends at its first character that is not printable.
    {"SavedLineCutAtControlCharacter",
     {{"in.mot", text_of({"S00600004844521B\tcomment", k_s1_00, "S9030000FC\x7F" "after"})}},
     {"-o", "out", "in.mot"},
     k_completion_line, "", 0,
     {{"out", text_of({k_s0, k_s1_00, k_s9})}}},

    // S3 at 0x00FFFFF8 with 8 bytes ends at the last address of the image.
    // (Records that reach above it fail: data_loss_test.cpp.)
    {"S3AtEndOfAddressSpace",
     {{"in.mot", text_of({"S30D00FFFFF84041424344454647E0", "S70500000000FA"})}},
     {"-o", "out", "in.mot"},
     k_completion_line, "", 0,
     {{"out", text_of({"S30D00FFFFF84041424344454647E0", "S70500000000FA"})}}},

    {"PadToCutsRecord",
     {{"in.mot", text_of({"S1137FF8505152535455565758595A5B5C5D5E5FFD", k_s9})}},
     {"-t", "0x7FFF", "-o", "out", "in.mot"},
     k_completion_line, "srecconv: warning: -t 0x007FFF cut off 8 bytes of data at 0x008000-0x008007\n", 0,
     {{"out", text_of({"S10B7FF85051525354555657E1", k_s9})}}},

    {"LaterRecordWins",
     {{"in.mot", text_of({k_s1_00, "S10B0008AAAAAAAAAAAAAAAA9C"})}},
     {"-o", "out", "in.mot"},
     k_completion_line,
     "srecconv: warning: overlapping records differ in 8 bytes of data at 0x000008-0x00000F, the later kept\n",
     0,
     {{"out", text_of({"S11300000001020304050607AAAAAAAAAAAAAAAA80"})}}},

    {"BlankLineStops",
     {{"in.mot", text_of({k_s0, "", k_s1_00, k_s9})}},
     {"-o", "out", "in.mot"},
     "", k_checksum_message, 1,
     {}},

    {"BlankLineAtEndStops",
     {{"in.mot", k_gap_input + "\n"}},
     {"-o", "out", "in.mot"},
     "", k_checksum_message, 1,
     {}},

    {"WrongChecksumStops",
     {{"in.mot", text_of({k_s0, "S1130000000102030405060708090A0B0C0D0E0F75", k_s9})}},
     {"-o", "out", "in.mot"},
     "", k_checksum_message, 1,
     {}},

    {"TextLineStops",
     {{"in.mot", text_of({k_s0, "; comment", k_s9})}},
     {"-o", "out", "in.mot"},
     "", k_checksum_message, 1,
     {}},

    {"TruncatedRecordStops",
     {{"in.mot", text_of({"S1130000000102030405060708090A0B0C0D0E0F"})}},
     {"-o", "out", "in.mot"},
     "", k_checksum_message, 1,
     {}},

    {"CrLfLineEnds",
     {{"in.mot", std::string(k_s0) + "\r\n" + std::string(k_s1_00) + "\r\n" + std::string(k_s9) +
                     "\r\n"}},
     {"-o", "out", "in.mot"},
     k_completion_line, "", 0,
     {{"out", text_of({k_s0, k_s1_00, k_s9})}}},

    {"EndOfFileMarkEndsInput",
     {{"in.mot", text_of({k_s0, k_s1_00, k_s9}) + "\x1A" + "not read\n\n"}},
     {"-o", "out", "in.mot"},
     k_completion_line, "", 0,
     {{"out", text_of({k_s0, k_s1_00, k_s9})}}},

    // 254 characters and CR LF fit one read of 255 characters.
    {"LongestLineReadsWhole",
     {{"in.mot", std::string(k_s1_122) + "\r\n"}},
     {"-o", "out", "in.mot"},
     k_completion_line, "", 0,
     {{"out", text_of({k_s1_122})}}},

    // One more character and the line end comes as a blank line of its own.
    {"LongerLineReadInPieces",
     {{"in.mot", std::string(k_s1_122) + " \n"}},
     {"-o", "out", "in.mot"},
     "", k_checksum_message, 1,
     {}},

    // -l 200 is more than an S1 line can hold and still be read back: 122.
    {"LengthOptionCapped",
     {{"in.mot",
       text_of({"S1670000000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F202122232425"
                "262728292A2B2C2D2E2F303132333435363738393A3B3C3D3E3F404142434445464748494A4B4C4D4E4F"
                "505152535455565758595A5B5C5D5E5F6061626342",
                "S16700646465666768696A6B6C6D6E6F707172737475767778797A7B7C7D7E7F80818283848586878889"
                "8A8B8C8D8E8F909192939495969798999A9B9C9D9E9FA0A1A2A3A4A5A6A7A8A9AAABACADAEAFB0B1B2B3"
                "B4B5B6B7B8B9BABBBCBDBEBFC0C1C2C3C4C5C6C7CE",
                "S16700C8C8C9CACBCCCDCECFD0D1D2D3D4D5D6D7D8D9DADBDCDDDEDFE0E1E2E3E4E5E6E7E8E9EAEBECED"
                "EEEFF0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF000102030405060708090A0B0C0D0E0F1011121314151617"
                "18191A1B1C1D1E1F202122232425262728292A2B5A"})}},
     {"-l", "200", "-o", "out", "in.mot"},
     k_completion_line, "", 0,
     {{"out",
       text_of({k_s1_122,
                "S17D007A7A7B7C7D7E7F808182838485868788898A8B8C8D8E8F909192939495969798999A9B9C9D9E"
                "9FA0A1A2A3A4A5A6A7A8A9AAABACADAEAFB0B1B2B3B4B5B6B7B8B9BABBBCBDBEBFC0C1C2C3C4C5C6C7"
                "C8C9CACBCCCDCECFD0D1D2D3D4D5D6D7D8D9DADBDCDDDEDFE0E1E2E3E4E5E6E7E8E9EAEBECEDEEEFF0"
                "F1F2F30F",
                "S13B00F4F4F5F6F7F8F9FAFBFCFDFEFF000102030405060708090A0B0C0D0E0F10111213141516171819"
                "1A1B1C1D1E1F202122232425262728292A2B6C"})}}},

    // The 122-byte S1 record needs 4 more characters as S3: 120 bytes fit.
    {"WiderTypeCapped",
     {{"in.mot", text_of({k_s1_122})}},
     {"-s", "3", "-o", "out", "in.mot"},
     k_completion_line, "", 0,
     {{"out",
       text_of({"S37D00000000000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F20212223"
                "2425262728292A2B2C2D2E2F303132333435363738393A3B3C3D3E3F404142434445464748494A4B4C4D"
                "4E4F505152535455565758595A5B5C5D5E5F606162636465666768696A6B6C6D6E6F70717273747576779E",
                "S3070000007878798F"})}}},

    // A termination record rebuilt for a wider type keeps as many of its
    // data bytes as a readable line holds: S7 120 (00 to 77), S8 121 (00 to 78).
    {"RebuiltTerminationCappedForS3",
     {{"in.mot", text_of({"S1060000010203F3", k_s9_122})}},
     {"-s", "3", "-o", "out", "in.mot"},
     k_completion_line, "", 0,
     {{"out",
       text_of({"S30800000000010203F1",
                "S77D00001234000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F2021"
                "22232425262728292A2B2C2D2E2F303132333435363738393A3B3C3D3E3F404142434445464748494A"
                "4B4C4D4E4F505152535455565758595A5B5C5D5E5F606162636465666768696A6B6C6D6E6F70717273"
                "74757677" "58"})}}},
    {"RebuiltTerminationCappedForS2",
     {{"in.mot", text_of({"S1060000010203F3", k_s9_122})}},
     {"-s", "2", "-o", "out", "in.mot"},
     k_completion_line, "", 0,
     {{"out",
       text_of({"S207000000010203F2",
                "S87D001234000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F202122"
                "232425262728292A2B2C2D2E2F303132333435363738393A3B3C3D3E3F404142434445464748494A4B"
                "4C4D4E4F505152535455565758595A5B5C5D5E5F606162636465666768696A6B6C6D6E6F7071727374"
                "75767778" "E0"})}}},
    // Converted to the narrower S1, the same record is written as read.
    {"TerminationKeptForS1",
     {{"in.mot", text_of({"S1060000010203F3", k_s9_122})}},
     {"-s", "1", "-o", "out", "in.mot"},
     k_completion_line, "", 0,
     {{"out", text_of({"S1060000010203F3", k_s9_122})}}},
};

class InputReading : public testing::TestWithParam<tool_case> {};

TEST_P(InputReading, WritesExpectedFiles) { expect_tool_case(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Srecconv, InputReading, testing::ValuesIn(k_reading_cases),
                         [](const auto& info) { return case_name(info.param); });

}  // namespace
