#pragma once
// A device INI file made from a readable description, with the data files
// moved into folders: the order that the window tests of both hosts load.

#include "model/device_description.h"
#include "model/device_info.h"
#include "model/device_ini.h"

#include <string>

namespace test_support {

// The scrambled INI bytes of the description's model with its input files
// and packed file in inFolder and its output files in outFolder (each a
// folder prefix, separator included); false when the description does not
// parse.
inline bool OrderIniBytes(const std::string& description, const std::string& inFolder,
                          const std::string& outFolder, std::string& ini)
{
    CDeviceInfo model;
    int bNonSequential = 0;
    CDescriptionError error;
    if (ParseDeviceDescription(description, model, bNonSequential, error) != 1)
        return false;
    for (auto& file : model.m_aInputFiles)
        file->m_strPath = inFolder + file->m_strPath;
    for (auto& file : model.m_aOutputFiles)
        file->m_strPath = outFolder + file->m_strPath;
    model.m_strPackedFile = inFolder + model.m_strPackedFile;
    model.m_strUnpackSource = inFolder + model.m_strUnpackSource;
    ini = FormatDeviceIni(model, bNonSequential);
    ScrambleIniBytes(ini, DefaultIniMask());
    return true;
}

} // namespace test_support
