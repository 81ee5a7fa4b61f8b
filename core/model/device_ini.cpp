#include "model/device_ini.h"
#include "text/line_cut.h"

static_assert((RAVELIST_INI_MASK) >= 0 && (RAVELIST_INI_MASK) <= 0xFF,
              "RAVELIST_INI_MASK must be one byte");

namespace {
const char kVersionLine[] = "[VERSION]";
const char kMarkerLine[] = "[ZKV PASSWORD]";
} // namespace

unsigned char DefaultIniMask()
{
    return static_cast<unsigned char>(RAVELIST_INI_MASK);
}

void ScrambleIniBytes(std::string& bytes, unsigned char mask)
{
    if (mask == 0)
        return;
    for (char& c : bytes)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ mask);
}

int ReadScrambledLine(CTextInputFile& file, std::string& line, unsigned char mask)
{
    const char scrambledLineEnd = static_cast<char>('\n' ^ mask);
    if (!file.ReadRawUntil(line, INI_LINE_PIECE, scrambledLineEnd))
        return 0;
    ScrambleIniBytes(line, mask);
    return 1;
}

int ReadIniLines(const std::string& path, IniLines& lines) { return ReadIniLines(path, DefaultIniMask(), lines); }

int ReadIniLines(const std::string& path, unsigned char mask, IniLines& lines)
{
    IniReadFault fault = INI_READ_COMPLETE;
    return ReadIniLines(path, mask, fault, lines);
}

int ReadIniLines(const std::string& path, unsigned char mask, IniReadFault& fault, IniLines& lines)
{
    fault = INI_READ_COMPLETE;
    CTextInputFile file;
    if (!file.Open(path, false)) {
        fault = INI_READ_CANT_OPEN;
        return 0;
    }
    lines.clear();
    bool bStoring = false;
    bool bVersion = false;
    std::uint64_t nBytes = 0;
    std::string line;
    while (ReadScrambledLine(file, line, mask)) {
        nBytes += line.size();
        if (nBytes > INI_FILE_MAX) {
            fault = INI_READ_TOO_LARGE;
            break;
        }
        text::CutAtLineEnd(line);
        if (line.empty())
            continue;
        if (line == kVersionLine)
            bVersion = true;
        if (line == kMarkerLine)
            bStoring = true;
        if (!bStoring)
            continue;
        if (lines.size() == INI_LINES_MAX) {
            fault = INI_READ_TOO_LARGE;
            break;
        }
        lines.push_back(line);
    }
    if (fault == INI_READ_COMPLETE && file.HasReadError())
        fault = INI_READ_FAILED;
    file.Close();
    if (fault != INI_READ_COMPLETE) {
        // Nothing of a file read only in part is kept, and its memory goes.
        IniLines().swap(lines);
        return 0;
    }
    return bStoring && bVersion ? 1 : 0;
}

std::string IniValue(const IniLines& lines, std::size_t position)
{
    if (position >= lines.size())
        return std::string();
    const std::string& text = lines[position];
    std::size_t i = text.find_first_not_of('=');
    if (i == std::string::npos)
        return std::string();
    const std::size_t end = text.find('=', i);
    if (end == std::string::npos)
        return std::string();
    return text.substr(end + 1);
}
