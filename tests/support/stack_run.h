#pragma once
// A pack or an unpack run that a test of the pack layer makes on the stack:
// its checking context and the reporter of a batch run, or of a window's
// run whose reports a RecordingReports keeps.

#include "check/batch_reporter.h"
#include "check/check_engine.h"
#include "check/window_reporter.h"
#include "model/device_info.h"
#include "pack/packer.h"
#include "pack/unpacker.h"
#include "support/recording_reports.h"

#include <memory>

namespace test_support {

class StackRun {
public:
    explicit StackRun(CheckDirection direction, RecordingReports* window = nullptr)
    {
        if (window)
            m_pReporter = std::make_unique<WindowReporter>(engine, direction, *window, *window);
        else
            m_pReporter = std::make_unique<BatchReporter>(engine, direction);
    }

    Reporter& Reports() { return *m_pReporter; }
    Packer MakePacker() { return Packer(engine, g_deviceInfo, *m_pReporter); }
    // The document model check, then the packed file (engine.m_szOutputPath).
    int Pack()
    {
        Packer packer = MakePacker();
        return packer.CheckDocumentModels() && packer.PackDataFiles();
    }
    // The unpack of engine.m_szPackedPath.
    int Unpack()
    {
        CUnpacker unpacker(engine, g_deviceInfo, *m_pReporter);
        return unpacker.UnpackDataFile();
    }

    CCheckEngine engine;

private:
    std::unique_ptr<Reporter> m_pReporter;
};

} // namespace test_support
