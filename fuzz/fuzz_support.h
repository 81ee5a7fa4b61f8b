#pragma once
// What every fuzz target needs: a memory volume that the engine's files
// open on (so that a run never touches the disk), the input as a file on
// it, a target file to write into, and a clean run state for each input.

#include "state/run_state.h"
#include "model/device_info.h"
#include "check/check_engine.h"
#include "platform/memory_volume.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fuzz_support {

// The volume of the process, selected on first use.
inline platform::MemoryVolume& Volume()
{
    static platform::MemoryVolume volume;
    static platform::ScopedFileSystem onVolume(volume);
    return volume;
}

// Puts the input on the volume as /fuzz/NAME.
inline std::string WriteInput(const std::uint8_t* data, std::size_t size, const char* name = "input")
{
    platform::MemoryVolume& volume = Volume();
    const std::string path = std::string("/fuzz/") + name;
    volume.PutFile(path, std::string(reinterpret_cast<const char*>(data), size));
    return path;
}

// A batch run of the given mode with nothing pending.
inline void ResetRun(int mode)
{
    g_runOptions = CRunOptions();
    g_runOptions.m_bBatch = 1;
    g_nRunMode = mode;
    g_engine.m_szLine.clear();
    g_engine.m_nLinePos = 0;
    g_engine.m_apszCleanup.clear();
}

// Opens the engine's files on the input and a fresh target, as a batch pack
// run would before it calls a checker.
inline void OpenEngine(const std::string& inputPath)
{
    ResetRun(RUN_MODE_PACK);
    g_engine.m_fileSource.Open(inputPath);
    g_engine.m_fileTarget.Create("/fuzz/target");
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

// Frees what a run left in the globals and on the volume. libFuzzer looks
// for leaks after every run that allocated more than it freed, which costs
// more than the run itself; a run that gives back everything is not
// checked.
inline void ReleaseRunState()
{
    Volume().ClearFiles();
    g_runOptions = CRunOptions();
    g_engine.m_szLine = std::string();
    g_engine.m_szOutputPath = std::string();
    g_engine.m_szPackedPath = std::string();
    std::vector<std::string>().swap(g_engine.m_apszCleanup);
}

} // namespace fuzz_support
