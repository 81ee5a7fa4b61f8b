#include "model/device_info.h"

CDeviceInfo g_deviceInfo;

bool IsNoLine(const std::string& text)
{
    return text.empty() || text == "NONE";
}

void CDeviceInfo::Clear()
{
    m_strModelName.clear();
    m_strOptionVersion.clear();
    m_strSegmentVersion.clear();
    m_aInputFiles.clear();
    m_strPackedFile.clear();
    m_strUnpackSource.clear();
    m_aOutputFiles.clear();
    m_bNonSequentialData = 0;
}
