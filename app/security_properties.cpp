#include "app/security_properties.h"

#include "model/decimal_text.h"
#include "platform/file_system.h"
#include "platform/text_input_file.h"

#include <cstddef>

int g_nPasswordMinLen = 0;
int g_nPasswordMaxLen = 0;

namespace {

constexpr const char* kVersionLine = "usersecurity.version=M03";
constexpr const char* kMinKey = "usersecurity.length_min=";
constexpr const char* kMaxKey = "usersecurity.length_max=";

// Characters one read takes; a longer line is assembled from several reads.
constexpr std::size_t kReadPiece = 4096;

// Reads one whole line, without its line end. Returns 0 at the end of the
// file before the first character.
int ReadWholeLine(CTextInputFile& file, std::string& line)
{
    line.clear();
    std::string piece;
    bool bAny = false;
    while (file.ReadString(piece, kReadPiece)) {
        bAny = true;
        if (!piece.empty() && piece.back() == '\n') {
            piece.pop_back();
            line += piece;
            return 1;
        }
        line += piece;
    }
    return bAny ? 1 : 0;
}

// When the line begins with the key and holds more than the key, stores the
// value of the rest and returns true.
bool TakeLength(const std::string& line, const std::string& key, int& value)
{
    if (line.size() <= key.size() || line.compare(0, key.size(), key) != 0)
        return false;
    value = DecimalTextValue(line.substr(key.size()));
    return true;
}

} // namespace

std::string SecurityPropertiesPath(const std::string& iniPath)
{
    const platform::PathParts parts = platform::SplitPath(iniPath, platform::HostPathStyle());
    return parts.drive + parts.dir + parts.fname + ".properties";
}

PropertiesResult ReadSecurityProperties(const std::string& iniPath)
{
    const std::string path = SecurityPropertiesPath(iniPath);
    CTextInputFile file;
    if (!file.Open(path))
        return PROPS_NO_FILE;

    std::string line;
    bool bVersion = false;
    while (!bVersion && ReadWholeLine(file, line))
        bVersion = line == kVersionLine;
    file.Close();
    if (!bVersion)
        return PROPS_NO_VERSION;

    if (!file.Open(path))
        return PROPS_NO_FILE;
    int nMin = 0;
    int nMax = 0;
    bool bMin = false;
    bool bMax = false;
    while (ReadWholeLine(file, line)) {
        bMin = TakeLength(line, kMinKey, nMin) || bMin;
        bMax = TakeLength(line, kMaxKey, nMax) || bMax;
    }
    file.Close();
    if (!bMin || !bMax || nMin > nMax)
        return PROPS_NO_LENGTH;
    g_nPasswordMinLen = nMin;
    g_nPasswordMaxLen = nMax;
    return PROPS_OK;
}
