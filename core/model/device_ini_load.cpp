// The positional walk over a device INI file's lines that builds the device
// model.

#include "model/decimal_text.h"
#include "model/device_info.h"
#include "model/device_ini.h"
#include "model/hex_text.h"
#include "model/model_cursor.h"

#include <memory>
#include <utility>

namespace {

// Reads the values of the lines one position after the other.
class CIniWalker {
public:
    CIniWalker(const IniLines& lines, std::size_t position) : m_lines(lines), m_nPos(position) {}

    std::string Text() { return IniValue(m_lines, m_nPos++); }
    int Number() { return DecimalTextValue(Text()); }
    // A 16-bit field takes the low 16 bits of the number.
    std::uint16_t Word() { return static_cast<std::uint16_t>(static_cast<unsigned int>(Number()) & 0xFFFFu); }
    std::uint32_t Hex32() { return HexToDword(Text()); }
    std::uint16_t Hex16() { return HexToWord(Text()); }
    void Skip() { ++m_nPos; }

    // A group count: not positive means no group. It is capped at the number
    // of lines after it plus one, so that a huge count cannot make the model
    // larger than the file could describe.
    std::size_t Count()
    {
        const std::size_t at = m_nPos;
        const int value = Number();
        if (value <= 0)
            return 0;
        const std::size_t remaining = at + 1 < m_lines.size() ? m_lines.size() - (at + 1) : 0;
        const std::size_t cap = remaining + 1;
        const std::size_t count = static_cast<std::size_t>(value);
        return count < cap ? count : cap;
    }

private:
    const IniLines& m_lines;
    std::size_t m_nPos;
};

std::unique_ptr<CInputSection> ReadInputSection(CIniWalker& walk)
{
    auto section = std::make_unique<CInputSection>();
    section->m_strStartLine = walk.Text();
    section->m_strEndLine = walk.Text();
    section->m_nKind = walk.Word();
    section->m_strComment = walk.Text();
    section->m_dwRomSize = walk.Hex32(); // the size stands before the start
    section->m_dwRomStart = walk.Hex32();
    const std::size_t nOptions = walk.Count();
    for (std::size_t k = 0; k < nOptions; ++k) {
        auto option = std::make_unique<COptionDef>();
        option->m_wNumber = walk.Word();
        option->m_wMinSelect = walk.Word();
        option->m_wMaxSelect = walk.Word();
        option->m_wMaxCount = walk.Word();
        option->m_wOptional = walk.Word();
        section->m_aOptions.push_back(std::move(option));
    }
    section->m_wFirstSegment = walk.Word();
    section->m_wLastSegment = walk.Word();
    section->m_wLastArea = walk.Word();
    const std::size_t nRanges = walk.Count();
    for (std::size_t k = 0; k < nRanges; ++k) {
        const std::uint16_t low = walk.Hex16();
        const std::uint16_t high = walk.Hex16();
        section->m_awAddrLow.push_back(low);
        section->m_awAddrHigh.push_back(high);
    }
    section->m_wAllowS = walk.Word();
    section->m_wAllowC = walk.Word();
    section->m_wAllowP = walk.Word();
    section->m_wAllowN = walk.Word();
    section->m_wAllowM = walk.Word();
    return section;
}

std::unique_ptr<CInputFile> ReadInputFile(CIniWalker& walk)
{
    auto file = std::make_unique<CInputFile>();
    file->m_strPath = walk.Text();
    const std::size_t nSections = walk.Count();
    for (std::size_t j = 0; j < nSections; ++j)
        file->m_aSections.push_back(ReadInputSection(walk));
    return file;
}

std::unique_ptr<COutputFile> ReadOutputFile(CIniWalker& walk)
{
    auto file = std::make_unique<COutputFile>();
    file->m_strPath = walk.Text();
    const std::size_t nSections = walk.Count();
    for (std::size_t j = 0; j < nSections; ++j) {
        auto section = std::make_unique<COutputSection>();
        section->m_strStartLine = walk.Text();
        section->m_strEndLine = walk.Text();
        section->m_nKind = walk.Word();
        section->m_strComment = walk.Text();
        file->m_aSections.push_back(std::move(section));
    }
    return file;
}

// Hands every part of a freshly built model to the global one; nothing of
// the previous content survives.
void ReplaceModel(CDeviceInfo& fresh, ModelCursor& cursor)
{
    g_deviceInfo.Clear();
    g_deviceInfo.m_strModelName = std::move(fresh.m_strModelName);
    g_deviceInfo.m_strOptionVersion = std::move(fresh.m_strOptionVersion);
    g_deviceInfo.m_strSegmentVersion = std::move(fresh.m_strSegmentVersion);
    g_deviceInfo.m_aInputFiles = std::move(fresh.m_aInputFiles);
    g_deviceInfo.m_strPackedFile = std::move(fresh.m_strPackedFile);
    g_deviceInfo.m_strUnpackSource = std::move(fresh.m_strUnpackSource);
    g_deviceInfo.m_aOutputFiles = std::move(fresh.m_aOutputFiles);
    g_deviceInfo.m_bNonSequentialData = fresh.m_bNonSequentialData;
    // The cursors pointed into the records just freed; a run sets them
    // again before it reads them, but none may dangle in between.
    cursor.ClearPlaces();
}

} // namespace

int LoadDeviceIni(const std::string& path, IniReadFault& fault)
{
    ModelCursor none; // no walk stands in the model
    return LoadDeviceIni(path, DefaultIniMask(), fault, none);
}

int LoadDeviceIni(const std::string& path, ModelCursor& cursor)
{
    return LoadDeviceIni(path, DefaultIniMask(), cursor);
}

int LoadDeviceIni(const std::string& path, unsigned char mask, ModelCursor& cursor)
{
    IniReadFault fault = INI_READ_COMPLETE;
    return LoadDeviceIni(path, mask, fault, cursor);
}

int LoadDeviceIni(const std::string& path, IniReadFault& fault, ModelCursor& cursor)
{
    return LoadDeviceIni(path, DefaultIniMask(), fault, cursor);
}

int LoadDeviceIni(const std::string& path, unsigned char mask, IniReadFault& fault, ModelCursor& cursor)
{
    IniLines lines;
    if (!ReadIniLines(path, mask, fault, lines))
        return 0;

    CDeviceInfo model;
    CIniWalker walk(lines, 3);
    model.m_strModelName = walk.Text();      // position 3
    model.m_strOptionVersion = walk.Text();  // 4
    model.m_strSegmentVersion = walk.Text(); // 5
    walk.Skip();                             // 6
    const std::size_t nInputs = walk.Count(); // 7
    for (std::size_t i = 0; i < nInputs; ++i)
        model.m_aInputFiles.push_back(ReadInputFile(walk));
    model.m_strPackedFile = walk.Text();
    walk.Skip(); // the line after the packed file name is not read
    const std::size_t nOutputs = walk.Count();
    for (std::size_t i = 0; i < nOutputs; ++i)
        model.m_aOutputFiles.push_back(ReadOutputFile(walk));
    model.m_strUnpackSource = walk.Text();
    model.m_bNonSequentialData = walk.Number();
    ReplaceModel(model, cursor);
    return 1;
}
