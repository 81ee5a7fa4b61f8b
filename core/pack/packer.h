#pragma once
// Packing: the document model check and the pack operation over the data
// files of the device model, each section read by its checker.

#include "check/check_engine.h"

#include <string>

class Packer {
public:
    // Every function option and LCD segment option document names the
    // device's model on its first line. Returns 1 or 0 after a report.
    int CheckDocumentModels();
    // Writes the packed file (g_engine.m_szOutputPath). Returns 1 or 0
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
    CDataChecker m_checker{CheckDirection::Pack};
};

// 1 when an output's path names a read-only file (not a folder): pack and
// unpack keep such a file rather than replace it.
int IsReadOnlyFile(const std::string& path);
