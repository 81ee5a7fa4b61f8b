#pragma once
// Packing: the document model check and the pack operation over the data
// files of the device model, each section read by its checker.

#include "check/check_engine.h"
#include "check/reporter.h"

#include <string>

class Packer {
public:
    // Packs in the run's checking context, over the device model, reporting
    // through the run's reporter.
    Packer(CCheckEngine& engine, const CDeviceInfo& model, Reporter& reporter)
        : m_engine(engine), m_model(model), m_reporter(reporter),
          m_checker(engine, model, reporter, CheckDirection::Pack)
    {
    }

    // Every function option and LCD segment option document names the
    // device's model on its first line. Returns 1 or 0 after a report.
    int CheckDocumentModels();
    // Writes the packed file (the engine's m_szOutputPath). Returns 1 or 0
    // after a report.
    int PackDataFiles();

    // What a path names by its tail: 0 no document, 1 a function option
    // document, 2 an LCD segment option document.
    static int ClassifyDocumentName(const std::string& path);
    // The model name a text gives: its first word, or the second when the
    // first is a lone "*".
    static std::string ExtractModelName(const std::string& text);
    static void RemoveCreatedFolder(const std::string& drive, const std::string& folder);

private:
    CCheckEngine& m_engine;
    const CDeviceInfo& m_model;
    Reporter& m_reporter;
    CDataChecker m_checker;
};

// 1 when an output's path names a read-only file (not a folder): pack and
// unpack keep such a file rather than replace it.
int IsReadOnlyFile(const std::string& path);
