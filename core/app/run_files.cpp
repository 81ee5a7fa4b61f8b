/*
 * Lists the files a run reads and writes, and reports an output that clashes with another of them.
 * CheckRunOutputs passes both lists to FindOutputClash, whose indices lead back to a path and to
 * the role of the file hit. That role rests on list position alone, so RunReadFiles and RoleOfRead
 * must change together. IsFileOfTheOrder stands apart from any run and looks at the files of both
 * directions.
 */
#include "app/run_files.h"

#include "app/order_run.h"
#include "app/security_properties.h"
#include "check/messages.h"
#include "check/reporter.h"
#include "model/device_info.h"
#include "platform/output_files.h"
#include "state/run_state.h"

namespace {

// The roles of the files read, in the order RunReadFiles lists them.
enum ReadRole { READ_INI, READ_PROPERTIES, READ_DATA };

ReadRole RoleOfRead(std::size_t index)
{
    // For a pack of two input files the indices 0 to 3 give READ_INI, READ_PROPERTIES, READ_DATA
    // and READ_DATA.
    return index == 0 ? READ_INI : index == 1 ? READ_PROPERTIES : READ_DATA;
}

int ClashMessage(const OutputClash& clash, bool bPack)
{
    // Comes first because the roles below apply to a clash with a file that is read.
    if (clash.bWithOutput)
        return MSG_OUTPUT_IS_OUTPUT; // a pack has one output only
    switch (RoleOfRead(clash.other)) {
    case READ_INI: return bPack ? MSG_PACKED_IS_INI : MSG_OUTPUT_IS_INI;
    case READ_PROPERTIES: return bPack ? MSG_PACKED_IS_PROPERTIES : MSG_OUTPUT_IS_PROPERTIES;
    default: return bPack ? MSG_PACKED_IS_INPUT : MSG_OUTPUT_IS_PACKED;
    }
}

} // namespace

std::vector<std::string> RunReadFiles(const OrderRun& run)
{
    // Both entries are added even when g_strIniPath is empty, which keeps the data files starting
    // at index 2.
    std::vector<std::string> reads{g_strIniPath, SecurityPropertiesPath(g_strIniPath)};
    if (run.IsPack()) {
        for (const auto& file : g_deviceInfo.m_aInputFiles)
            reads.push_back(file->m_strPath);
    } else {
        reads.push_back(run.Engine().m_szPackedPath);
    }
    return reads;
}

std::vector<std::string> RunOutputFiles(const OrderRun& run)
{
    if (run.IsPack())
        return {run.Engine().m_szOutputPath};
    std::vector<std::string> outputs;
    for (const auto& file : g_deviceInfo.m_aOutputFiles)
        outputs.push_back(file->m_strPath);
    return outputs;
}

int CheckRunOutputs(OrderRun& run)
{
    const std::vector<std::string> outputs = RunOutputFiles(run);
    OutputClash clash;
    if (!FindOutputClash(RunReadFiles(run), outputs, clash))
        return 1;
    // The path reported is the output's, not that of the file it clashes with.
    run.Reports().ReportError(ClashMessage(clash, run.IsPack()), outputs[clash.output]);
    return 0;
}

bool IsFileOfTheOrder(const std::string& path)
{
    std::vector<std::string> order;
    if (!g_strIniPath.empty()) {
        order.push_back(g_strIniPath);
        order.push_back(SecurityPropertiesPath(g_strIniPath));
    }
    for (const auto& file : g_deviceInfo.m_aInputFiles)
        order.push_back(file->m_strPath);
    order.push_back(g_deviceInfo.m_strPackedFile);
    order.push_back(g_deviceInfo.m_strUnpackSource);
    for (const auto& file : g_deviceInfo.m_aOutputFiles)
        order.push_back(file->m_strPath);
    const platform::FileIdentity id = platform::IdentifyFile(path);
    // Entries may be empty, for instance when no packed file is set, and are skipped before they
    // are identified.
    for (const std::string& file : order)
        if (!file.empty() && platform::IdentifyFile(file) == id)
            return true;
    return false;
}
