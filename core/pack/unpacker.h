#pragma once
// Unpacking: reads a packed file through the device model's output-file
// list and recreates each data file, checking every block again.

#include "check/check_engine.h"
#include "check/reporter.h"

class CUnpacker {
public:
    // Unpacks in the run's checking context (the packed file is its
    // m_szPackedPath), over the device model, reporting through the run's
    // reporter.
    CUnpacker(CCheckEngine& engine, const CDeviceInfo& model, Reporter& reporter)
        : m_engine(engine), m_model(model), m_reporter(reporter)
    {
    }
    virtual ~CUnpacker() = default;
    // 1 when every output file has been produced under its final name, 0
    // after a failure that has been reported.
    int UnpackDataFile();

private:
    CCheckEngine& m_engine;
    const CDeviceInfo& m_model;
    Reporter& m_reporter;
};
