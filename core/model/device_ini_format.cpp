// Writes the positional INI text of a device model (before scrambling).

#include "model/device_description.h"
#include "model/device_ini.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// A description within its bound builds a device INI file within the
// loader's: a description line takes at least 15 bytes ("input[0].path="
// and its LF) and gives at most two INI lines ("InputFile=", "Sections=0")
// of at most twice its bytes; the header adds a handful of lines.
static_assert(DESCRIPTION_FILE_MAX / 15 * 2 + 16 <= INI_LINES_MAX);
static_assert(DESCRIPTION_FILE_MAX * 2 + 256 <= INI_FILE_MAX);

class CIniWriter {
public:
    // Every key is short enough that a text value of DESCRIPTION_TEXT_MAX
    // characters still fits into one line piece with it.
    template <std::size_t N>
    void Text(const char (&key)[N], const std::string& value)
    {
        static_assert(N - 1 + 1 + DESCRIPTION_TEXT_MAX <= INI_LINE_PIECE, "INI key too long");
        m_strOut.append(key, N - 1);
        m_strOut += '=';
        m_strOut += value;
        m_strOut += '\n';
    }
    template <std::size_t N>
    void Decimal(const char (&key)[N], long long value)
    {
        Text(key, std::to_string(value));
    }
    template <std::size_t N>
    void Hex(const char (&key)[N], unsigned int value, int digits)
    {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%0*X", digits, value);
        Text(key, buf);
    }
    void Line(const char* text)
    {
        m_strOut += text;
        m_strOut += '\n';
    }
    std::string Result() { return std::move(m_strOut); }

private:
    std::string m_strOut;
};

void WriteSection(CIniWriter& out, const CInputSection& s)
{
    out.Text("StartLine", s.m_strStartLine);
    out.Text("EndLine", s.m_strEndLine);
    out.Decimal("Kind", s.m_nKind);
    out.Text("Comment", s.m_strComment);
    out.Hex("RomSize", s.m_dwRomSize, 8);
    out.Hex("RomStart", s.m_dwRomStart, 8);
    out.Decimal("Options", static_cast<long long>(s.m_aOptions.size()));
    for (const auto& o : s.m_aOptions) {
        out.Decimal("OptionNo", o->m_wNumber);
        out.Decimal("SelectMin", o->m_wMinSelect);
        out.Decimal("SelectMax", o->m_wMaxSelect);
        out.Decimal("SelectCount", o->m_wMaxCount);
        out.Decimal("Optional", o->m_wOptional);
    }
    out.Decimal("FirstSegment", s.m_wFirstSegment);
    out.Decimal("LastSegment", s.m_wLastSegment);
    out.Decimal("LastArea", s.m_wLastArea);
    const std::size_t nRanges = std::min(s.m_awAddrLow.size(), s.m_awAddrHigh.size());
    out.Decimal("Ranges", static_cast<long long>(nRanges));
    for (std::size_t k = 0; k < nRanges; ++k) {
        out.Hex("AddressLow", s.m_awAddrLow[k], 4);
        out.Hex("AddressHigh", s.m_awAddrHigh[k], 4);
    }
    out.Decimal("AllowS", s.m_wAllowS);
    out.Decimal("AllowC", s.m_wAllowC);
    out.Decimal("AllowP", s.m_wAllowP);
    out.Decimal("AllowN", s.m_wAllowN);
    out.Decimal("AllowM", s.m_wAllowM);
}

} // namespace

std::string FormatDeviceIni(const CDeviceInfo& info, int bNonSequential)
{
    CIniWriter out;
    out.Line("[VERSION]");
    out.Line("Format=1");
    out.Line("[ZKV PASSWORD]");        // position 0
    out.Text("Reserved", "");          // 1
    out.Text("Reserved", "");          // 2
    out.Text("ModelName", info.m_strModelName);
    out.Text("OptionVersion", info.m_strOptionVersion);
    out.Text("SegmentVersion", info.m_strSegmentVersion);
    out.Text("Reserved", "");          // 6
    out.Decimal("InputFiles", static_cast<long long>(info.m_aInputFiles.size()));
    for (const auto& file : info.m_aInputFiles) {
        out.Text("InputFile", file->m_strPath);
        out.Decimal("Sections", static_cast<long long>(file->m_aSections.size()));
        for (const auto& s : file->m_aSections)
            WriteSection(out, *s);
    }
    out.Text("PackedFile", info.m_strPackedFile);
    out.Text("Reserved", "");          // the line after the packed file name
    out.Decimal("OutputFiles", static_cast<long long>(info.m_aOutputFiles.size()));
    for (const auto& file : info.m_aOutputFiles) {
        out.Text("OutputFile", file->m_strPath);
        out.Decimal("Sections", static_cast<long long>(file->m_aSections.size()));
        for (const auto& s : file->m_aSections) {
            out.Text("StartLine", s->m_strStartLine);
            out.Text("EndLine", s->m_strEndLine);
            out.Decimal("Kind", s->m_nKind);
            out.Text("Comment", s->m_strComment);
        }
    }
    out.Text("UnpackFile", info.m_strUnpackSource);
    out.Decimal("NonSequential", bNonSequential);
    return out.Result();
}
