// Any bytes as a ROM section: both ROM checkers end in acceptance or one
// reported data error. The first byte picks the format and the flags.

#include "fuzz_run.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t mode = data[0];
    const std::string path = fuzz_support::WriteInput(data + 1, size - 1);

    CInputSection section;
    section.m_nKind = (mode & 1) ? KIND_MOTOROLA_S : KIND_INTEL_HEX;
    section.m_dwRomStart = (mode & 2) ? 0x00FFFFC0u : 0;
    // Sizes that inputs of a few KiB can fill exactly; a larger ROM only
    // makes every accepted input write a longer fill.
    section.m_dwRomSize = (mode & 4) ? 0x80u : 0x400u;
    g_deviceInfo.m_bNonSequentialData = (mode & 8) ? 1 : 0;

    {
        fuzz_support::Run run(CheckDirection::Pack);
        run.engine.m_cursor.m_pSection = &section;
        fuzz_support::OpenEngine(run, path);
        CDataChecker checker = run.Checker();
        const int result = section.m_nKind == KIND_MOTOROLA_S
            ? checker.CheckSRecordData(section.m_dwRomStart, section.m_dwRomSize)
            : checker.CheckIntelHexData(section.m_dwRomSize);
        fuzz_support::CheckOutcome(run, result);
    }
    fuzz_support::ReleaseRunState();
    return 0;
}
