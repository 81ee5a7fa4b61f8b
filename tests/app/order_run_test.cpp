// The run of one pack or unpack: where its reports go by the kind of run
// that made it, which operation it runs, and that each run has a checking
// context of its own.

#include "app/order_run.h"
#include "check/messages.h"
#include "model/device_info.h"
#include "state/run_state.h"
#include "support/checker_harness.h"
#include "support/recording_reports.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using test_support::RecordingReports;
using test_support::TempFolder;

// One input file and one output file, both missing from the folder: a pack
// stops at the input file, an unpack at the packed file.
void BuildModel(const TempFolder& folder)
{
    auto input = std::make_unique<CInputFile>();
    input->m_strPath = folder.File("rom.s");
    auto section = std::make_unique<CInputSection>();
    section->m_nKind = KIND_MOTOROLA_S;
    section->m_dwRomSize = 0x40;
    input->m_aSections.push_back(std::move(section));
    g_deviceInfo.m_aInputFiles.push_back(std::move(input));
    auto output = std::make_unique<COutputFile>();
    output->m_strPath = folder.File("rom.out");
    g_deviceInfo.m_aOutputFiles.push_back(std::move(output));
}

TEST(OrderRun, ReportsGoWhereTheKindOfRunSays)
{
    struct Case {
        const char* name;
        CheckDirection direction;
        bool bWindow;
        const char* missing; // the file named by "Can't open file : %s"
    };
    const Case cases[] = {
        {"batch pack", CheckDirection::Pack, false, "rom.s"},
        {"batch unpack", CheckDirection::Unpack, false, "ORD.pa0"},
        {"window pack", CheckDirection::Pack, true, "rom.s"},
        {"window unpack", CheckDirection::Unpack, true, "ORD.pa0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        g_deviceInfo.Clear();
        g_runOptions = CRunOptions();
        BuildModel(folder);
        RecordingReports window;
        std::unique_ptr<OrderRun> run = c.bWindow ? std::make_unique<OrderRun>(c.direction, window, window)
                                                  : std::make_unique<OrderRun>(c.direction);
        EXPECT_EQ(run->IsPack(), c.direction == CheckDirection::Pack);
        EXPECT_EQ(run->Reports().Direction(), c.direction);
        run->Engine().m_szOutputPath = folder.File("ORD.pa0");
        run->Engine().m_szPackedPath = folder.File("ORD.pa0");

        EXPECT_EQ(run->Operate(), 0);
        const std::string message = "Can't open file : " + folder.File(c.missing);
        if (c.bWindow) {
            EXPECT_EQ(g_runOptions.m_strError, "");
            EXPECT_EQ(window.events,
                      (std::vector<std::string>{"box:" + message, "clear", "add:" + message, "extent:" + message}));
        } else {
            EXPECT_EQ(g_runOptions.m_strError, message);
            EXPECT_TRUE(window.events.empty());
        }
        EXPECT_EQ(test_support::FolderEntries(folder.Path()), std::vector<std::string>{});
    }
}

// Two runs share nothing of their checking context: the line, the paths,
// the cursor and the clean-up list of one are not the other's.
TEST(OrderRun, EachRunHasItsOwnCheckingContext)
{
    OrderRun first(CheckDirection::Unpack);
    CInputFile file;
    first.Cursor().m_pInputFile = &file;
    first.Engine().m_szLine = "S804000000FB";
    first.Engine().m_apszCleanup = {"a.s"};

    const OrderRun second(CheckDirection::Unpack);
    EXPECT_EQ(second.Engine().m_cursor.m_pInputFile, nullptr);
    EXPECT_EQ(second.Engine().m_szLine, "");
    EXPECT_TRUE(second.Engine().m_apszCleanup.empty());
    EXPECT_EQ(&first.Cursor(), &first.Engine().m_cursor);
}

} // namespace
