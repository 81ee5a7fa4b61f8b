// While a memory volume is selected, a whole pack and unpack of the golden
// order work on paths inside a real folder of the disk, and the folder is
// left exactly as it was.

#include "app/batch_run.h"
#include "app/order_run.h"
#include "model/device_description.h"
#include "model/device_info.h"
#include "model/device_ini.h"
#include "platform/file_system_seam.h"
#include "platform/memory_volume.h"
#include "state/run_state.h"
#include "support/checker_harness.h"
#include "support/disk_snapshot.h"
#include "support/golden_order.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using platform::MemoryVolume;
using platform::ScopedFileSystem;
using test_support::ReadFileBytes;
using test_support::Snapshot;
using test_support::TempFolder;

// The golden order packed and unpacked with the volume selected, every
// path of it inside the folder of the disk, which holds nothing: a read
// that went to the disk would fail the run, a write would leave an entry.
TEST(MemorySelectionRun, GoldenPackAndUnpackLeaveTheDiskAlone)
{
    using test_support::kGolden;
    TempFolder disk;
    const std::string order = disk.File("order");
    const std::string back = disk.File("back");
    const std::map<std::string, std::string> before = Snapshot(disk.Path());
    ASSERT_TRUE(before.empty());

    CDeviceInfo model;
    int bNonSequential = 0;
    CDescriptionError error;
    ASSERT_EQ(ParseDeviceDescription(ReadFileBytes(kGolden + "device.desc"), model, bNonSequential, error), 1);
    std::string ini = FormatDeviceIni(model, bNonSequential);
    ScrambleIniBytes(ini, DefaultIniMask());

    MemoryVolume volume;
    volume.PutFile(order + "/device.ini", ini);
    for (const std::string& input : test_support::kGoldenInputs)
        volume.PutFile(order + "/" + input, ReadFileBytes(kGolden + input));
    volume.PutFolder(back);

    // The hand-written packed file carries version M03 and password Secret#1.
    const auto run = [&](const std::string& folder, int mode) {
        g_runOptions = test_support::GoldenBatchOptions();
        IniReadFault fault = INI_READ_COMPLETE;
        if (!LoadDeviceIni(order + "/device.ini", fault))
            return 0;
        ApplyFolderOption(folder);
        g_nRunMode = mode;
        OrderRun batch(mode == RUN_MODE_PACK ? CheckDirection::Pack : CheckDirection::Unpack);
        return CheckBatchNames(batch) && batch.Operate() ? 1 : 0;
    };
    {
        ScopedFileSystem onVolume(volume);
        ASSERT_EQ(run(order, RUN_MODE_PACK), 1) << g_runOptions.m_strError;
        std::string packed;
        ASSERT_TRUE(volume.GetFile(order + "/ORD7X1.pa0", packed));
        EXPECT_EQ(packed, ReadFileBytes(kGolden + "expected.pa0"));
        EXPECT_EQ(volume.List(order),
                  (std::vector<std::string>{"ORD7X1.pa0", "device.ini", "option.fdc", "rom.hex", "rom.s",
                                            "segment.sdc"})); // no temporary file left

        volume.PutFile(back + "/ORD7X1.pa0", packed);
        ASSERT_EQ(run(back, RUN_MODE_UNPACK), 1) << g_runOptions.m_strError;
        for (const char* output : {"rom.s", "rom.hex", "option.fdc", "segment.sdc", "notes.usa", "empty.bin"}) {
            std::string bytes;
            ASSERT_TRUE(volume.GetFile(back + "/" + output, bytes)) << output;
            EXPECT_EQ(bytes, ReadFileBytes(kGolden + "unpacked/" + output)) << output;
        }
    }
    EXPECT_EQ(Snapshot(disk.Path()), before);
}

} // namespace
