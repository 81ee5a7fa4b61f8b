// A read that fails part-way (an I/O error of the disk) is not the end of
// the file. Every reader of a pack and of an unpack of the golden order is
// made to meet one, on the memory volume: the run stops with "Can't read
// file : PATH" naming the file it read, both files of the checking context
// are closed, no temporary file is left, and the file the run was writing
// is not there, or is the earlier file as it was.

#include "app/batch_run.h"
#include "app/order_run.h"
#include "check/check_engine.h"
#include "check/reporter.h"
#include "model/device_description.h"
#include "model/device_info.h"
#include "model/device_ini.h"
#include "platform/file_system_seam.h"
#include "platform/memory_volume.h"
#include "state/run_state.h"
#include "support/checker_harness.h"
#include "support/golden_order.h"
#include "support/recording_reports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using platform::MemoryVolume;
using platform::ScopedFileSystem;
using test_support::kGolden;
using test_support::ReadFileBytes;

const std::string kOrder = "/order"; // the inputs, the INI file and the packed file
const std::string kBack = "/back";   // an unpack: the packed file and the outputs
const std::string kPacked = "ORD7X1.pa0";
const std::string kEarlier = "the earlier file\r\n";
const std::vector<std::string> kOutputs{"rom.s", "rom.hex", "option.fdc", "segment.sdc", "notes.usa", "empty.bin"};

using test_support::RecordingReports;

// Where reads of a file start to fail: at the first occurrence of `at` in
// the file, `into` bytes further.
struct FaultPlace {
    std::string at;
    std::size_t into = 0;
};

std::size_t OffsetIn(const std::string& bytes, const FaultPlace& place)
{
    const std::size_t found = bytes.find(place.at);
    EXPECT_NE(found, std::string::npos) << place.at;
    return found == std::string::npos ? 0 : found + place.into;
}

// The golden order on a memory volume, with its device INI file built from
// its description.
class ReadFailureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CDeviceInfo model;
        int bNonSequential = 0;
        CDescriptionError error;
        ASSERT_EQ(ParseDeviceDescription(ReadFileBytes(kGolden + "device.desc"), model, bNonSequential, error), 1);
        std::string ini = FormatDeviceIni(model, bNonSequential);
        ScrambleIniBytes(ini, DefaultIniMask());
        m_volume.PutFile(kOrder + "/device.ini", ini);
        for (const std::string& input : test_support::kGoldenInputs)
            m_volume.PutFile(kOrder + "/" + input, ReadFileBytes(kGolden + input));
        m_volume.PutFolder(kBack);
    }

    // A batch run (or a window's, reporting to `sink`) of the order's device
    // INI file, its paths in `folder`. The golden packed file carries
    // version M03 and password Secret#1. The run stays for the test to look
    // at (Engine()).
    int RunOrder(const std::string& folder, int mode, RecordingReports* sink = nullptr)
    {
        g_runOptions = test_support::GoldenBatchOptions();
        IniReadFault fault = INI_READ_COMPLETE;
        if (!LoadDeviceIni(kOrder + "/device.ini", fault))
            return -1;
        ApplyFolderOption(folder);
        g_nRunMode = mode;
        const CheckDirection direction = mode == RUN_MODE_PACK ? CheckDirection::Pack : CheckDirection::Unpack;
        m_pRun = sink ? std::make_unique<OrderRun>(direction, *sink, *sink) : std::make_unique<OrderRun>(direction);
        if (!CheckBatchNames(*m_pRun))
            return -1;
        if (sink)
            g_runOptions.m_bBatch = 0;
        return m_pRun->Operate();
    }

    CCheckEngine& Engine() { return m_pRun->Engine(); }

    std::string FileOrNone(const std::string& path) const
    {
        std::string bytes;
        return m_volume.GetFile(path, bytes) ? bytes : "(none)";
    }

    // Puts the golden packed file where an unpack from kBack reads it, and
    // the earlier file at every output path.
    void PrepareUnpack()
    {
        m_volume.PutFile(kBack + "/" + kPacked, ReadFileBytes(kGolden + "expected.pa0"));
        for (const std::string& output : kOutputs)
            m_volume.PutFile(kBack + "/" + output, kEarlier);
    }

    MemoryVolume m_volume;
    std::unique_ptr<OrderRun> m_pRun;
    ScopedFileSystem m_onVolume{m_volume};
};

struct PackReadFailure {
    const char* name;
    const char* file;    // the input whose reads fail
    FaultPlace place;
    std::string tail;    // bytes added after the golden file's own
};

void PrintTo(const PackReadFailure& c, std::ostream* os) { *os << c.name; }

class PackReadFailures : public ReadFailureTest, public ::testing::WithParamInterface<PackReadFailure> {};

TEST_P(PackReadFailures, StopThePackNamingTheFile)
{
    const PackReadFailure& c = GetParam();
    const std::string input = kOrder + "/" + c.file;
    const std::string bytes = ReadFileBytes(kGolden + c.file) + c.tail;
    m_volume.PutFile(input, bytes);
    // The order packs as it stands, and the place lies inside the file.
    ASSERT_EQ(RunOrder(kOrder, RUN_MODE_PACK), 1) << g_runOptions.m_strError;
    const std::size_t offset = OffsetIn(bytes, c.place);
    ASSERT_LT(offset, bytes.size());
    m_volume.SetReadFault(input, offset);

    const std::string packed = kOrder + "/" + kPacked;
    const std::string expected = "Can't read file : " + input;
    for (const bool bEarlier : {false, true}) {
        SCOPED_TRACE(bEarlier ? "over an earlier packed file" : "no earlier packed file");
        if (bEarlier)
            m_volume.PutFile(packed, kEarlier);
        else
            m_volume.RemoveFile(packed);
        const std::vector<std::string> before = m_volume.List(kOrder);

        EXPECT_EQ(RunOrder(kOrder, RUN_MODE_PACK), 0);
        EXPECT_EQ(g_runOptions.m_strError, expected);
        EXPECT_EQ(FileOrNone(packed), bEarlier ? kEarlier : "(none)");
        EXPECT_EQ(m_volume.List(kOrder), before); // no temporary file
        EXPECT_FALSE(Engine().m_fileSource.IsOpen());
        EXPECT_FALSE(Engine().m_fileTarget.IsOpen());
        EXPECT_EQ(FileOrNone(input), bytes); // the input is only read
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PackReadFailures,
    ::testing::Values(
        // At a line start the S-record checker would take the failure for
        // the end of the data, supply the end record and fill the ROM.
        PackReadFailure{"RomRecordsAtALineStart", "rom.s", {"S224001020"}, ""},
        PackReadFailure{"RomRecordsInsideALine", "rom.s", {"S224001020", 20}, ""},
        PackReadFailure{"RomHeaderRecord", "rom.s", {"S006", 3}, ""},
        PackReadFailure{"IntelHexRecords", "rom.hex", {":10001000", 5}, ""},
        PackReadFailure{"IntelHexEndRecordBeforeItsLineEnd", "rom.hex", {":00000001FF", 11}, ""},
        // After the last section the rest of the data file is read through.
        PackReadFailure{"AfterTheLastSection", "rom.hex", {":00000001FF\r\n", 14}, "\r\n\r\n"},
        // The model check reads the first line of each document.
        PackReadFailure{"DocumentModelLine", "option.fdc", {"* KORVEL"}, ""},
        // Cut short, the first line would name another model.
        PackReadFailure{"DocumentModelLineCut", "segment.sdc", {"KORVEL", 3}, ""},
        // The header check reads ahead for a required option.
        PackReadFailure{"OptionHeaderLookAhead", "option.fdc", {"OPT0002"}, ""},
        PackReadFailure{"OptionData", "option.fdc", {"*EOF"}, ""},
        PackReadFailure{"SegmentHeaderSecondLine", "segment.sdc", {"0 000"}, ""},
        PackReadFailure{"SegmentData", "segment.sdc", {"*EOF"}, ""}),
    [](const ::testing::TestParamInfo<PackReadFailure>& info) { return std::string(info.param.name); });

struct UnpackReadFailure {
    const char* name;
    FaultPlace place;      // in the packed file
    std::size_t producing; // index of the output being produced; those before are complete
};

void PrintTo(const UnpackReadFailure& c, std::ostream* os) { *os << c.name; }

class UnpackReadFailures : public ReadFailureTest, public ::testing::WithParamInterface<UnpackReadFailure> {};

TEST_P(UnpackReadFailures, StopTheUnpackNamingThePackedFile)
{
    const UnpackReadFailure& c = GetParam();
    PrepareUnpack();
    const std::string packed = kBack + "/" + kPacked;
    const std::string bytes = ReadFileBytes(kGolden + "expected.pa0");
    m_volume.SetReadFault(packed, OffsetIn(bytes, c.place));
    std::vector<std::string> expectedEntries = kOutputs;
    expectedEntries.push_back(kPacked);
    std::sort(expectedEntries.begin(), expectedEntries.end());

    EXPECT_EQ(RunOrder(kBack, RUN_MODE_UNPACK), 0);
    EXPECT_EQ(g_runOptions.m_strError, "Can't read file : " + packed);
    for (std::size_t i = 0; i < kOutputs.size(); ++i) {
        const std::string expected = i < c.producing ? ReadFileBytes(kGolden + "unpacked/" + kOutputs[i]) : kEarlier;
        EXPECT_EQ(FileOrNone(kBack + "/" + kOutputs[i]), expected) << kOutputs[i];
    }
    EXPECT_EQ(m_volume.List(kBack), expectedEntries); // no temporary file
    EXPECT_FALSE(Engine().m_fileSource.IsOpen());
    EXPECT_FALSE(Engine().m_fileTarget.IsOpen());
    EXPECT_EQ(Engine().m_apszCleanup, std::vector<std::string>{});
    EXPECT_EQ(FileOrNone(packed), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnpackReadFailures,
    ::testing::Values(UnpackReadFailure{"HeaderLines", {"* KORVEL 42A", 3}, 0},
                      UnpackReadFailure{"StartLine", {"*\\ROM"}, 0},
                      UnpackReadFailure{"CommentLine", {"ROM7X1"}, 0},
                      UnpackReadFailure{"RomRecords", {"S224001040", 30}, 0},
                      // Taken for the end, it would be an illegal end mark.
                      UnpackReadFailure{"RomEndLine", {"*\\END"}, 0},
                      UnpackReadFailure{"StartLineOfTheSecondFile", {"*\\HEX", 2}, 1},
                      UnpackReadFailure{"IntelHexRecords", {":10001000"}, 1},
                      UnpackReadFailure{"OptionHeaderLookAhead", {"OPT0002"}, 2},
                      UnpackReadFailure{"OptionData", {"*EOF"}, 2},
                      UnpackReadFailure{"SegmentHeader", {"* KORVEL LCD"}, 3},
                      UnpackReadFailure{"SegmentData", {"1 010"}, 3},
                      UnpackReadFailure{"SegmentEndLine", {"*\\END\r\n*\\PASSWORD"}, 3}),
    [](const ::testing::TestParamInfo<UnpackReadFailure>& info) { return std::string(info.param.name); });

// In a GUI run the read error is a general message: the message box, and
// the dialog's list emptied and given the message. An unpack keeps the
// files it completed and forgets them; nothing is deleted.
TEST_F(ReadFailureTest, GuiPackShowsTheReadErrorAsAMessage)
{
    const std::string input = kOrder + "/rom.s";
    m_volume.SetReadFault(input, OffsetIn(ReadFileBytes(kGolden + "rom.s"), {"S224001020"}));
    RecordingReports sink;
    EXPECT_EQ(RunOrder(kOrder, RUN_MODE_PACK, &sink), 0);
    const std::string message = "Can't read file : " + input;
    EXPECT_EQ(sink.events,
              (std::vector<std::string>{"box:" + message, "clear", "add:" + message, "extent:" + message}));
    EXPECT_EQ(FileOrNone(kOrder + "/" + kPacked), "(none)");
    EXPECT_FALSE(Engine().m_fileSource.IsOpen());
    EXPECT_FALSE(Engine().m_fileTarget.IsOpen());
}

TEST_F(ReadFailureTest, GuiUnpackKeepsTheCompletedFilesAndForgetsThem)
{
    PrepareUnpack();
    const std::string packed = kBack + "/" + kPacked;
    m_volume.SetReadFault(packed, OffsetIn(ReadFileBytes(kGolden + "expected.pa0"), {":10001000"}));
    RecordingReports sink;
    EXPECT_EQ(RunOrder(kBack, RUN_MODE_UNPACK, &sink), 0);
    const std::string message = "Can't read file : " + packed;
    EXPECT_EQ(sink.events,
              (std::vector<std::string>{"box:" + message, "clear", "add:" + message, "extent:" + message}));
    EXPECT_EQ(FileOrNone(kBack + "/rom.s"), ReadFileBytes(kGolden + "unpacked/rom.s"));
    EXPECT_EQ(FileOrNone(kBack + "/rom.hex"), kEarlier);
    EXPECT_EQ(Engine().m_apszCleanup, std::vector<std::string>{});
    EXPECT_FALSE(Engine().m_fileTarget.IsOpen());
}

} // namespace
