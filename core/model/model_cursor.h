#pragma once
// Where a pack, an unpack or a check stands in the device model while it
// walks it. The run holds one in its checking context; a loader handed one
// forgets its places when it replaces the model they point into.

#include "model/device_info.h"

struct ModelCursor {
    // Not owning: records of g_deviceInfo, or of a model a test builds.
    CInputFile* m_pInputFile = nullptr;
    CInputSection* m_pSection = nullptr;
    COptionDef* m_pOption = nullptr;
    COutputFile* m_pOutputFile = nullptr;
    COutputSection* m_pOutputSection = nullptr;

    // Forgets every place.
    void ClearPlaces()
    {
        m_pInputFile = nullptr;
        m_pSection = nullptr;
        m_pOption = nullptr;
        m_pOutputFile = nullptr;
        m_pOutputSection = nullptr;
    }
};
