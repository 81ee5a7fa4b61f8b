// Any text as a device INI file: the input is scrambled with the build's
// mask before the loader reads it, so the fuzzer works on readable lines.
// The loader either rebuilds the model or leaves it, and never grows it
// beyond what the file could describe.

#include "fuzz_support.h"
#include "model/device_ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    ScrambleIniBytes(bytes, DefaultIniMask());
    const std::string path = fuzz_support::WriteInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                      bytes.size(), "device.ini");
    if (LoadDeviceIni(path)) {
        std::size_t records = g_deviceInfo.m_aInputFiles.size() + g_deviceInfo.m_aOutputFiles.size();
        for (const auto& file : g_deviceInfo.m_aInputFiles)
            records += file->m_aSections.size();
        // Every record needs at least one line of the file.
        if (records > size + 16)
            __builtin_trap();
    }
    return 0;
}
