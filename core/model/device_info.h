#pragma once
// The device description model: the in-memory form of one device INI file.
// g_deviceInfo owns every record reachable from it; the loader is the only
// code that rebuilds it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum SectionKind : std::uint16_t {
    KIND_INTEL_HEX = 0,
    KIND_MOTOROLA_S = 1,
    KIND_FUNCTION_OPTION = 2,
    KIND_LCD_SEGMENT = 3,
    KIND_NOT_PACKED = 4, // any other value acts like this one
};

// Sections of these kinds hold ROM data: S-records or Intel HEX records.
inline bool IsRomKind(std::uint16_t kind) { return kind == KIND_INTEL_HEX || kind == KIND_MOTOROLA_S; }

// A framing text ("NONE" or empty) that stands for no line at all.
bool IsNoLine(const std::string& text);

class COptionDef {
public:
    virtual ~COptionDef() = default;
    std::uint16_t m_wNumber = 0;
    std::uint16_t m_wMinSelect = 0;
    std::uint16_t m_wMaxSelect = 0;
    std::uint16_t m_wMaxCount = 0;
    std::uint16_t m_wOptional = 0; // 0: must be present
};

class CInputSection {
public:
    virtual ~CInputSection() = default;
    std::string m_strStartLine;
    std::string m_strEndLine;
    std::uint16_t m_nKind = 0;
    std::string m_strComment;
    std::uint32_t m_dwRomStart = 0;
    std::uint32_t m_dwRomSize = 0;
    std::vector<std::unique_ptr<COptionDef>> m_aOptions;
    std::uint16_t m_wFirstSegment = 0;
    std::uint16_t m_wLastSegment = 0;
    std::uint16_t m_wLastArea = 0;
    std::vector<std::uint16_t> m_awAddrLow; // same length as m_awAddrHigh
    std::vector<std::uint16_t> m_awAddrHigh;
    std::uint16_t m_wAllowS = 0;
    std::uint16_t m_wAllowC = 0;
    std::uint16_t m_wAllowP = 0;
    std::uint16_t m_wAllowN = 0;
    std::uint16_t m_wAllowM = 0;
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
    std::uint16_t m_nKind = 0;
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
