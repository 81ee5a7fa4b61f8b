#pragma once
// Where a pack, an unpack or a check stands in the device model while it
// walks it, and the one setting of the device INI file that the ROM checks
// follow. The run holds one; the loader forgets its places whenever it
// replaces the model they point into.

#include "model/device_info.h"

struct ModelCursor {
    // Not owning: records of g_deviceInfo, or of a model a test builds.
    CInputFile* m_pInputFile = nullptr;
    CInputSection* m_pSection = nullptr;
    COptionDef* m_pOption = nullptr;
    COutputFile* m_pOutputFile = nullptr;
    COutputSection* m_pOutputSection = nullptr;
    // 1: ROM records need not follow one another (the device INI file's
    // last value).
    int m_bNonSequentialData = 0;

    // Forgets every place; the setting stays.
    void ClearPlaces()
    {
        m_pInputFile = nullptr;
        m_pSection = nullptr;
        m_pOption = nullptr;
        m_pOutputFile = nullptr;
        m_pOutputSection = nullptr;
    }
};
