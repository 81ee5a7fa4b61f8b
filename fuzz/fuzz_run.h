#pragma once
// A run of the checkers for one fuzz input, made on the stack: the checking
// context, its batch reporter, a target file to write into.

#include "check/batch_reporter.h"
#include "check/check_engine.h"
#include "fuzz_support.h"
#include "model/device_info.h"

namespace fuzz_support {

// A batch run of one direction, made on the stack for one input: its
// checking context and its reporter, with nothing pending.
struct Run {
    explicit Run(CheckDirection direction) : reporter(engine, direction), direction(direction)
    {
        g_runOptions = CRunOptions();
        g_runOptions.m_bBatch = 1;
        g_nRunMode = direction == CheckDirection::Pack ? RUN_MODE_PACK : RUN_MODE_UNPACK;
    }
    CDataChecker Checker() { return CDataChecker(engine, g_deviceInfo, reporter, direction); }

    CCheckEngine engine;
    BatchReporter reporter;
    CheckDirection direction;
};

// Opens the run's files on the input and a fresh target, as a pack or an
// unpack does before it calls a checker.
inline void OpenEngine(Run& run, const std::string& inputPath)
{
    run.engine.m_fileSource.Open(inputPath);
    run.engine.m_fileTarget.Create("/fuzz/target");
}

// The one-outcome rule of every checker: accepted, or exactly one report
// with both files closed.
inline void CheckOutcome(Run& run, int result)
{
    if (result == 0
        && (g_runOptions.m_strError.empty() || run.engine.m_fileSource.IsOpen() || run.engine.m_fileTarget.IsOpen()))
        __builtin_trap();
    if (result == 1 && !g_runOptions.m_strError.empty())
        __builtin_trap();
    run.engine.m_fileSource.Close();
    run.engine.m_fileTarget.Close();
}

} // namespace fuzz_support
