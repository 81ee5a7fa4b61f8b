// Text images cut short: an S-record or Intel HEX file whose last data has
// no end record after it (a copy that stopped at a line end) is refused,
// and taken as it is only when the options say so; an S-record count that
// disagrees with the data records before it is refused either way. Whole
// files, files joined, and files that end with an agreeing count (as
// srec_cat writes them without a start address) are taken.

#include "image_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace romprep_test {
namespace {

using ReaderWithOptions = Status (*)(romprep::IByteSource&, romprep::IDataSink&, const romprep::TextImageOptions&);

// The tail of the reader's message. A case puts "line N: " before it, where N is the last line
// with a record on it, and the test compares the whole text, so a change of wording in the reader
// must be made here too.
const std::string kCutSRecords = "the file ends without a termination record (S7, S8 or S9) or a count record (S5, S6) "
                                 "after its data: it looks cut short (--allow-missing-end takes it as it is)";
const std::string kCutIntelHex = "the file ends without an end-of-file record (type 01) after its data: it looks cut "
                                 "short (--allow-missing-end takes it as it is)";

// `count` records of 16 bytes from `address` on, one a line.
std::vector<std::string> SRecords(int type, std::uint64_t address, std::size_t count, std::uint32_t seed)
{
    std::vector<std::string> lines;
    // One block serves the whole image, and record i carries its bytes 16 * i to 16 * i + 15. With
    // `address` 0x4000, the third record (i = 2) holds bytes 32 to 47 and lies at 0x4020.
    const Bytes data = RandomBytes(16 * count, seed);
    for (std::size_t i = 0; i < count; ++i)
        lines.push_back(MakeSRecord(type, address + 16 * i, Slice(data, 16 * i, 16)));
    return lines;
}

// Data records (type 00) with no address record before them. The offset field of Intel HEX has 16
// bits, so `offset` + 16 * `count` must stay within 0x10000; 40 records from 0 end at 0x27F.
std::vector<std::string> HexRecords(unsigned offset, std::size_t count, std::uint32_t seed)
{
    std::vector<std::string> lines;
    const Bytes data = RandomBytes(16 * count, seed);
    for (std::size_t i = 0; i < count; ++i)
        lines.push_back(MakeHexRecord(0x00, static_cast<unsigned>(offset + 16 * i), Slice(data, 16 * i, 16)));
    return lines;
}

// Puts the parts one after the other in the order given, so a case reads like the file it
// describes. Single lines go in as braced lists beside whole images.
std::vector<std::string> Concat(std::vector<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const std::vector<std::string>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// One file and what becomes of it in two readings, one with the default options and one accepting
// a missing end record.
struct CutCase {
    const char* name;
    ReaderWithOptions reader;
    std::string text;
    std::string error;          // by default; empty: the file is taken
    // The same text as `error` where a count record disagrees, since the option excuses a missing
    // end and not a wrong count.
    std::string errorAccepting; // when a missing end record is accepted
    // Not looked at in a reading that is refused; the cases refused both ways leave it 0.
    std::size_t bytes;          // handed over when the file is taken
};

std::vector<CutCase> CutCases()
{
    const std::string s0 = MakeSRecord(0, 0, {'a', 'p', 'p'});
    const std::string s9 = MakeSRecord(9, 0x4000, {});
    const std::string s8 = MakeSRecord(8, 0, {});
    // A count record carries its number in the address field and has no data bytes.
    auto s5 = [](std::uint64_t n) { return MakeSRecord(5, n, {}); };
    auto s6 = [](std::uint64_t n) { return MakeSRecord(6, n, {}); };
    const std::string end = ":00000001FF";
    // Sets the upper 16 bits of the addresses after it to 0x0001. In the joined file the second
    // image therefore lies from 0x10000 on and does not fall on the first.
    const std::string linear = MakeHexRecord(0x04, 0, {0x00, 0x01});
    // An image of 40 records: whole, and cut after its 16th data line.
    const std::vector<std::string> records = SRecords(1, 0x4000, 40, 1);
    const std::vector<std::string> head(records.begin(), records.begin() + 16);
    const std::vector<std::string> hex = HexRecords(0x0000, 40, 2);
    const std::vector<std::string> hexHead(hex.begin(), hex.begin() + 16);
    // S2 records, because 0x10000 does not fit the 16-bit address of S1. They add 48 bytes to the
    // 256 of `head`, which gives the 304 of the joined files.
    const std::vector<std::string> second = SRecords(2, 0x10000, 3, 3);
    const ReaderWithOptions sr = romprep::ReadSRecordImage;
    const ReaderWithOptions ih = romprep::ReadIntelHexImage;
    return {
        {"S-records: the whole file", sr, JoinLines(Concat({{s0}, records, {s9}})), "", "", 640},
        {"S-records cut at a line end", sr, JoinLines(Concat({{s0}, head})), "line 17: " + kCutSRecords, "", 256},
        {"S-records cut before the termination record", sr, JoinLines(Concat({{s0}, records})),
         "line 41: " + kCutSRecords, "", 640},
        {"S-records cut with CR LF ends and a DOS mark", sr, JoinLines(Concat({{s0}, head}), "\r\n") + "\x1A",
         "line 17: " + kCutSRecords, "", 256},
        {"S-records: blank lines after the cut", sr, JoinLines(Concat({{s0}, head})) + "\n  \n",
         "line 17: " + kCutSRecords, "", 256},
        {"two files joined, the second cut", sr, JoinLines(Concat({{s0}, head, {s9, s0}, second})),
         "line 22: " + kCutSRecords, "", 304},
        {"two files joined, each whole", sr, JoinLines(Concat({{s0}, head, {s9, s0}, second, {s8}})), "", "", 304},
        {"an agreeing count record ends the data", sr, JoinLines(Concat({{s0}, records, {s5(40)}})), "", "", 640},
        {"an S6 count agrees as well", sr, JoinLines(Concat({records, {s6(40), s9}})), "", "", 640},
        {"a count record after a termination record counts the next file", sr,
         JoinLines(Concat({head, {s5(16), s9}, second, {s5(3), s9}})), "", "", 304},
        {"a count record counting the whole file joined", sr, JoinLines(Concat({head, {s9}, second, {s5(19)}})),
         "line 21: the S5 record counts 19 data records, but 3 stand before it: the file looks cut short or damaged",
         "line 21: the S5 record counts 19 data records, but 3 stand before it: the file looks cut short or damaged", 0},
        {"a count of fewer records: lines lost before it", sr, JoinLines(Concat({head, {s5(40), s9}})),
         "line 17: the S5 record counts 40 data records, but 16 stand before it: the file looks cut short or damaged",
         "line 17: the S5 record counts 40 data records, but 16 stand before it: the file looks cut short or damaged", 0},
        {"a count of more records", sr, JoinLines(Concat({records, {s6(39), s9}})),
         "line 41: the S6 record counts 39 data records, but 40 stand before it: the file looks cut short or damaged",
         "line 41: the S6 record counts 39 data records, but 40 stand before it: the file looks cut short or damaged", 0},
        {"a data record without data bytes is counted", sr,
         JoinLines(Concat({head, {MakeSRecord(1, 0, {}), s5(17), s9}})), "", "", 256},
        {"a data record without data bytes after the end cuts nothing", sr,
         JoinLines(Concat({head, {s9, MakeSRecord(1, 0, {})}})), "", "", 256},
        {"Intel HEX: the whole file", ih, JoinLines(Concat({hex, {end}})), "", "", 640},
        {"Intel HEX cut at a line end", ih, JoinLines(hexHead), "line 16: " + kCutIntelHex, "", 256},
        {"Intel HEX cut after an address record", ih, JoinLines(Concat({hexHead, {linear}})),
         "line 17: " + kCutIntelHex, "", 256},
        {"Intel HEX: two files joined, the second cut", ih, JoinLines(Concat({hexHead, {end, linear}, hexHead})),
         "line 34: " + kCutIntelHex, "", 512},
        {"Intel HEX: an address record after the end record", ih, JoinLines(Concat({hexHead, {end, linear}})), "", "",
         256},
    };
}

TEST(CutImages, AreRefusedUnlessAMissingEndIsAccepted)
{
    for (const CutCase& c : CutCases()) {
        for (const bool bAccepting : {false, true}) {
            romprep::TextImageOptions options;
            options.bMissingEndAccepted = bAccepting;
            // A new outcome and source for each reading, so that no bytes or error text of the
            // first reading count in the second.
            ReadOutcome outcome;
            romprep::MemoryByteSource source(c.text);
            outcome.ok = Took(c.reader(source, outcome.sink, options), outcome.error);
            const std::string& expected = bAccepting ? c.errorAccepting : c.error;
            const std::string note = std::string(c.name) + (bAccepting ? ", accepting a missing end" : "");
            // An empty expectation also demands that a file that is taken leaves no error text.
            EXPECT_EQ(outcome.error, expected) << note;
            EXPECT_EQ(outcome.ok, expected.empty()) << note;
            if (outcome.ok) {
                EXPECT_EQ(BytesHandedOver(outcome.sink), c.bytes) << note;
            }
        }
    }
}

// Counts what a reader hands over, keeping nothing.
class CountingSink : public romprep::IDataSink {
public:
    // Neither address nor value matters here, so more than 65536 records pass through without
    // being stored.
    bool Data(std::uint64_t, const std::uint8_t*, std::size_t count) override
    {
        m_nBytes += count;
        return true;
    }
    // It never stops the reading.
    Status Stopped() const override { return Status::Failure("the counting sink never stops"); }
    std::size_t m_nBytes = 0;
};

// A writer that passes 65535 data records with S5 keeps the low 16 bits
// of the count; S6 holds 24.
TEST(CutImages, ACountAgreesInTheBitsItsRecordHolds)
{
    // 65539 is 0x010003. Its low 16 bits are 3, so S5 agrees with 3 and not with 4, while S6 has
    // room for the whole number and must refuse 3.
    constexpr std::size_t kRecords = 65536 + 3;
    std::string records;
    // One data byte a record makes the bytes handed over equal to the number of records. The
    // addresses run from 0x100000 to 0x110002, which needs S2.
    for (std::size_t i = 0; i < kRecords; ++i)
        records += MakeSRecord(2, 0x100000 + i, {static_cast<std::uint8_t>(i)}) + "\n";
    struct Case {
        std::string count;
        bool ok;
    };
    const Case cases[] = {
        {MakeSRecord(5, 3, {}), true},
        {MakeSRecord(6, kRecords, {}), true},
        {MakeSRecord(6, 3, {}), false},
        {MakeSRecord(5, 4, {}), false},
    };
    for (const Case& c : cases) {
        // No termination record follows, so an agreeing count must also serve as the end of the
        // data.
        const std::string text = records + c.count + "\n";
        romprep::MemoryByteSource source(text);
        CountingSink sink;
        std::string error;
        EXPECT_EQ(Took(romprep::ReadSRecordImage(source, sink), error), c.ok) << c.count << ": " << error;
        // Holds for the refused counts as well: the data has gone to the sink before the count is
        // reached, so a caller must look at the status before using what it received.
        EXPECT_EQ(sink.m_nBytes, kRecords) << c.count;
    }
}

} // namespace
} // namespace romprep_test
