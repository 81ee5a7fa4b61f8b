/*
 * Gives the window tests their orders by way of the core's process-wide globals, such as
 * g_deviceInfo and g_runOptions. An order is written to disk from a description, then loaded, and
 * only then packed or its model read. Callers get plain strings, numbers and flags, never the
 * core's own types.
 */
#include "order_files.h"

#include "app/batch_run.h"
#include "app/order_run.h"
#include "app/run_state_reset.h"
#include "model/device_description.h"
#include "model/device_info.h"
#include "model/device_ini.h"
#include "state/run_state.h"
#include "support/order_ini.h"

#include <fstream>
#include <iterator>

namespace win32_test {
namespace {

std::string Read(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, not as an error.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Write(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

const std::string kGolden = std::string(RAVELIST_WINDOWS_SOURCE_DIR) + "\\tests\\e2e\\fixtures\\golden\\";
const char* const kGoldenInputs[] = {"rom.s", "rom.hex", "option.fdc", "segment.sdc"};

bool WriteIni(const std::string& description, const std::string& iniPath, const std::string& inFolder,
              const std::string& outFolder)
{
    std::string ini;
    // A description that does not parse leaves no INI file written.
    return test_support::OrderIniBytes(description, inFolder, outFolder, ini) && Write(iniPath, ini);
}

} // namespace

void ResetRunState() { ::ResetRunState(); }

bool WriteGoldenOrder(const std::string& iniPath, const std::string& inFolder, const std::string& outFolder)
{
    for (const char* name : kGoldenInputs)
        if (!Write(inFolder + name, Read(kGolden + name)))
            return false;
    return WriteIni(Read(kGolden + "device.desc"), iniPath, inFolder, outFolder);
}

bool WriteOrderIni(const std::string& descriptionPath, const std::string& iniPath, const std::string& inFolder,
                   const std::string& outFolder)
{
    return WriteIni(Read(descriptionPath), iniPath, inFolder, outFolder);
}

bool LoadOrder(const std::string& iniPath)
{
    IniReadFault fault = INI_READ_COMPLETE;
    if (LoadDeviceIni(iniPath, fault) != 1)
        return false;
    // Set only after a successful load.
    g_bIniLoaded = 1;
    g_strIniPath = iniPath;
    return true;
}

std::string BatchPack()
{
    // Default options keep a password set in a dialog out of the batch pack. The caller's options
    // come back at the end, but g_nRunMode is not restored.
    const CRunOptions saved = g_runOptions;
    g_runOptions = CRunOptions();
    g_runOptions.m_bBatch = 1;
    g_nRunMode = RUN_MODE_PACK;
    std::string error;
    OrderRun run(CheckDirection::Pack);
    // The error text is copied before g_runOptions is restored, and "failed" replaces an empty one
    // because "" means success.
    if (!CheckBatchNames(run) || !run.Operate())
        error = g_runOptions.m_strError.empty() ? "failed" : g_runOptions.m_strError;
    g_runOptions = saved;
    return error;
}

std::string ModelName() { return g_deviceInfo.m_strModelName; }
std::string ModelPackedFile() { return g_deviceInfo.m_strPackedFile; }
int ModelOutputFiles() { return static_cast<int>(g_deviceInfo.m_aOutputFiles.size()); }
// The model must hold at least one output file: pop_back on an empty vector is undefined.
void DropLastOutputFile() { g_deviceInfo.m_aOutputFiles.pop_back(); }

} // namespace win32_test
