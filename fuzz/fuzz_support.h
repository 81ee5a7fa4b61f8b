#pragma once
// What every fuzz target needs: the input as a file the engine can open, a
// target file to write into, and a clean run state for each input.

#include "app/run_state.h"
#include "model/device_info.h"
#include "pack/check_engine.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace fuzz_support {

inline const std::string& Folder()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/ravelist-fuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return folder;
}

inline std::string WriteInput(const std::uint8_t* data, std::size_t size, const char* name = "input")
{
    const std::string path = Folder() + "/" + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

// Opens the engine's files on the input and a fresh target, as a batch pack
// run would before it calls a checker.
inline void OpenEngine(const std::string& inputPath)
{
    g_runOptions = CRunOptions();
    g_runOptions.m_bBatch = 1;
    g_nRunMode = RUN_MODE_PACK;
    g_engine.m_szLine.clear();
    g_engine.m_nLinePos = 0;
    g_engine.m_apszCleanup.clear();
    g_engine.m_fileSource.Open(inputPath);
    g_engine.m_fileTarget.Create(Folder() + "/target");
}

// The one-outcome rule of every checker: accepted, or exactly one report
// with both files closed.
inline void CheckOutcome(int result)
{
    if (result == 0 && (g_runOptions.m_strError.empty() || g_engine.m_fileSource.IsOpen()
                        || g_engine.m_fileTarget.IsOpen()))
        __builtin_trap();
    if (result == 1 && !g_runOptions.m_strError.empty())
        __builtin_trap();
    g_engine.m_fileSource.Close();
    g_engine.m_fileTarget.Close();
}

} // namespace fuzz_support
