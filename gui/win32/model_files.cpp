/*
 * Both functions read the global device model at the time of the call and return copies, so later
 * changes to the model do not reach the caller.
 */
#include "gui/win32/model_files.h"

#include "model/device_info.h"

std::vector<std::string> ModelFilePaths(bool bPack)
{
    std::vector<std::string> paths;
    if (bPack)
        for (const auto& file : g_deviceInfo.m_aInputFiles)
            paths.push_back(file->m_strPath);
    else
        for (const auto& file : g_deviceInfo.m_aOutputFiles)
            paths.push_back(file->m_strPath);
    return paths;
}

std::string ModelPackedFile(bool bPack) { return bPack ? g_deviceInfo.m_strPackedFile : g_deviceInfo.m_strUnpackSource; }
