#pragma once
// The device description model: the in-memory form of one device INI file.
// g_deviceInfo owns every record reachable from it; the loader is the only
// code that rebuilds it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using WORD = std::uint16_t;
using DWORD = std::uint32_t;

enum SectionKind : WORD {
    KIND_INTEL_HEX = 0,
    KIND_MOTOROLA_S = 1,
    KIND_FUNCTION_OPTION = 2,
    KIND_LCD_SEGMENT = 3,
    KIND_NOT_PACKED = 4, // any other value acts like this one
};

// Sections of these kinds hold ROM data: S-records or Intel HEX records.
inline bool IsRomKind(WORD kind) { return kind == KIND_INTEL_HEX || kind == KIND_MOTOROLA_S; }

// A framing text ("NONE" or empty) that stands for no line at all.
bool IsNoLine(const std::string& text);

class COptionDef {
public:
    virtual ~COptionDef() = default;
    WORD m_wNumber = 0;
    WORD m_wMinSelect = 0;
    WORD m_wMaxSelect = 0;
    WORD m_wMaxCount = 0;
    WORD m_wOptional = 0; // 0: must be present
};

class CInputSection {
public:
    virtual ~CInputSection() = default;
    std::string m_strStartLine;
    std::string m_strEndLine;
    WORD m_nKind = 0;
    std::string m_strComment;
    DWORD m_dwRomStart = 0;
    DWORD m_dwRomSize = 0;
    std::vector<std::unique_ptr<COptionDef>> m_aOptions;
    WORD m_wFirstSegment = 0;
    WORD m_wLastSegment = 0;
    WORD m_wLastArea = 0;
    std::vector<WORD> m_awAddrLow;  // same length as m_awAddrHigh
    std::vector<WORD> m_awAddrHigh;
    WORD m_wAllowS = 0;
    WORD m_wAllowC = 0;
    WORD m_wAllowP = 0;
    WORD m_wAllowN = 0;
    WORD m_wAllowM = 0;
};

class CInputFile {
public:
    virtual ~CInputFile() = default;
    std::string m_strPath;
    std::vector<std::unique_ptr<CInputSection>> m_aSections;
};

class COutputSection {
public:
    virtual ~COutputSection() = default;
    std::string m_strStartLine;
    std::string m_strEndLine;
    WORD m_nKind = 0;
    std::string m_strComment;
};

class COutputFile {
public:
    virtual ~COutputFile() = default;
    std::string m_strPath;
    std::vector<std::unique_ptr<COutputSection>> m_aSections;
};

class CDeviceInfo {
public:
    virtual ~CDeviceInfo() = default;

    // Empties every text and frees both file lists.
    void Clear();

    std::string m_strModelName;
    std::string m_strOptionVersion;
    std::string m_strSegmentVersion;
    std::vector<std::unique_ptr<CInputFile>> m_aInputFiles;
    std::string m_strPackedFile;
    std::string m_strUnpackSource;
    std::vector<std::unique_ptr<COutputFile>> m_aOutputFiles;
    // 1: ROM records need not follow one another (the device INI file's
    // last value).
    int m_bNonSequentialData = 0;
};

extern CDeviceInfo g_deviceInfo;
