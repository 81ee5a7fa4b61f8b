#pragma once
// What every fuzz target needs: a memory volume that the files of a run
// open on (so that a run never touches the disk) and the input as a file on
// it. A run of the checkers is fuzz_run.h's.

#include "platform/memory_volume.h"
#include "state/run_state.h"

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

// Frees what a run left in the run state and on the volume. libFuzzer
// looks for leaks after every run that allocated more than it freed, which
// costs more than the run itself; a run that gives back everything is not
// checked.
inline void ReleaseRunState()
{
    Volume().ClearFiles();
    g_runOptions = CRunOptions();
}

} // namespace fuzz_support
