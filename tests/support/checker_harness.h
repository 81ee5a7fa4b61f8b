#pragma once
// Runs one checker on text given by a test, in a run made on the stack:
// writes the input to a temporary file, opens it as the source of the run's
// checking context, opens a temporary target, and hands back what the
// checker wrote and reported.

#include "check/batch_reporter.h"
#include "check/check_engine.h"
#include "check/window_reporter.h"
#include "model/device_info.h"
#include "state/run_state.h"
#include "support/recording_reports.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace test_support {

// Where the next checker run starts in the model: the model builders of
// the tests point it at the section they made, RunChecker hands it to the
// run it makes and then forgets it, so that no run starts where an earlier
// test's model stood.
inline ModelCursor& NextRunPlaces()
{
    static ModelCursor places;
    return places;
}

// How the run of RunChecker is made; `prepare` may change it.
struct CheckerSetup {
    CheckDirection direction = CheckDirection::Pack;
    // Given: a window's run, whose reports go to it; else a batch run.
    RecordingReports* window = nullptr;
};

struct CheckerRun {
    int result = -1;
    std::string written;  // bytes the checker wrote into the target
    std::string error;    // the pending batch error text after the run
    std::string restOfInput; // what the source still holds after the checker
    bool sourceOpen = false; // source still open after the run
    bool targetOpen = false; // target still open after the run
    ModelCursor cursor;      // where the run stood in the model at its end
    std::string line;        // the run's line buffer at its end
};

// Runs `check` with the source holding `input`, in a batch pack run unless
// `prepare` makes it another: the checker reads the way of that run.
inline CheckerRun RunChecker(const std::string& input, const std::function<int(CDataChecker&)>& check,
                             const std::function<void(CheckerSetup&)>& prepare = {})
{
    TempFolder folder;
    const std::string source = folder.File("input.txt");
    const std::string target = folder.File("output.txt");
    WriteFileBytes(source, input);

    g_runOptions = CRunOptions();
    g_runOptions.m_bBatch = 1;
    CheckerSetup setup;
    if (prepare)
        prepare(setup);

    CCheckEngine engine;
    engine.m_cursor = NextRunPlaces();
    NextRunPlaces() = ModelCursor();
    std::unique_ptr<Reporter> reporter;
    if (setup.window)
        reporter = std::make_unique<WindowReporter>(engine, setup.direction, *setup.window, *setup.window);
    else
        reporter = std::make_unique<BatchReporter>(engine, setup.direction);

    CheckerRun run;
    engine.m_fileSource.Open(source);
    engine.m_fileTarget.Create(target);
    CDataChecker checker(engine, g_deviceInfo, *reporter, setup.direction);
    run.result = check(checker);
    run.sourceOpen = engine.m_fileSource.IsOpen();
    run.targetOpen = engine.m_fileTarget.IsOpen();
    if (run.sourceOpen) {
        std::string line;
        while (engine.m_fileSource.ReadString(line, 4096))
            run.restOfInput += line;
    }
    engine.m_fileSource.Close();
    engine.m_fileTarget.Close();
    run.written = ReadFileBytes(target);
    run.error = g_runOptions.m_strError;
    run.cursor = engine.m_cursor;
    run.line = engine.m_szLine;
    return run;
}

} // namespace test_support
