// Any text as a device INI file, read with the mask 0, so the fuzzer works
// on readable lines.
// The loader either rebuilds the model or leaves it, and never grows it
// beyond what the file could describe.

#include "fuzz_support.h"
#include "model/device_ini.h"
#include "model/model_cursor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ModelCursor cursor;
    // The mask 0 leaves every byte as it is: the loader reads the fuzzer's
    // text directly, as it reads any file under its own mask.
    const std::string path = fuzz_support::WriteInput(data, size, "device.ini");
    if (LoadDeviceIni(path, 0, cursor)) {
        std::size_t records = g_deviceInfo.m_aInputFiles.size() + g_deviceInfo.m_aOutputFiles.size();
        for (const auto& file : g_deviceInfo.m_aInputFiles)
            records += file->m_aSections.size();
        // Every record needs at least one line of the file.
        if (records > size + 16)
            __builtin_trap();
    }
    g_deviceInfo.Clear();
    fuzz_support::ReleaseRunState();
    return 0;
}
