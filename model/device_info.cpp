/*
 * Holds the shared device model, its flag and the cursors into it.
 */
#include "model/device_info.h"

CDeviceInfo g_deviceInfo;
int g_bNonSequentialData = 0;

CInputFile* g_pCurInputFile = nullptr;
CInputSection* g_pCurSection = nullptr;
COptionDef* g_pCurOption = nullptr;
COutputFile* g_pCurOutputFile = nullptr;
COutputSection* g_pCurOutputSection = nullptr;

bool IsNoLine(const std::string& text)
{
    return text.empty() || text == "NONE";
}

// Frees the records but leaves the cursors as they are; one that pointed into them must not be
// used afterwards.
void CDeviceInfo::Clear()
{
    m_strModelName.clear();
    m_strOptionVersion.clear();
    m_strSegmentVersion.clear();
    m_aInputFiles.clear();
    m_strPackedFile.clear();
    m_strUnpackSource.clear();
    m_aOutputFiles.clear();
}
