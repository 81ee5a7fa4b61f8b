#include "app/security_properties.h"

#include "model/decimal_text.h"
#include "platform/file_system.h"
#include "platform/text_input_file.h"
#include "text/line_cut.h"

#include <cstddef>

namespace {

constexpr const char* kVersionLine = "usersecurity.version=M03";
constexpr const char* kMinKey = "usersecurity.length_min=";
constexpr const char* kMaxKey = "usersecurity.length_max=";

// Characters one read takes; a longer line is assembled from several reads.
constexpr std::size_t kReadPiece = 4096;

// The lines of the properties file, read whole, with the characters read
// counted against the bound.
class CPropertiesReader {
public:
    int Open(const std::string& path)
    {
        m_nRead = 0;
        m_bTooLarge = false;
        return m_file.Open(path);
    }
    void Close() { m_file.Close(); }

    // Reads one whole line, without its line end. Returns 0 at the end of
    // the file before the first character, and at the bound or a failed
    // read (Fault says which).
    int ReadWholeLine(std::string& line)
    {
        line.clear();
        std::string piece;
        bool bAny = false;
        while (m_file.ReadString(piece, kReadPiece)) {
            m_nRead += piece.size();
            if (m_nRead > PROPERTIES_FILE_MAX) {
                m_bTooLarge = true;
                return 0;
            }
            bAny = true;
            if (text::AppendLinePiece(line, piece))
                return 1;
        }
        // A line cut short by a failed read is not taken.
        return bAny && !m_file.HasReadError() ? 1 : 0;
    }

    // PROPS_TOO_LARGE or PROPS_READ_ERROR when the reading stopped short of
    // the end of the file, else PROPS_OK.
    PropertiesResult Fault() const
    {
        if (m_bTooLarge)
            return PROPS_TOO_LARGE;
        return m_file.HasReadError() ? PROPS_READ_ERROR : PROPS_OK;
    }

private:
    CTextInputFile m_file;
    std::size_t m_nRead = 0;
    bool m_bTooLarge = false;
};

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
    PasswordLengths unused;
    return ReadSecurityProperties(iniPath, unused);
}

PropertiesResult ReadSecurityProperties(const std::string& iniPath, PasswordLengths& lengths)
{
    const std::string path = SecurityPropertiesPath(iniPath);
    CPropertiesReader file;
    if (!file.Open(path))
        return PROPS_NO_FILE;

    std::string line;
    bool bVersion = false;
    while (!bVersion && file.ReadWholeLine(line))
        bVersion = line == kVersionLine;
    PropertiesResult fault = file.Fault();
    file.Close();
    if (fault != PROPS_OK)
        return fault;
    if (!bVersion)
        return PROPS_NO_VERSION;

    if (!file.Open(path))
        return PROPS_NO_FILE;
    int nMin = 0;
    int nMax = 0;
    bool bMin = false;
    bool bMax = false;
    while (file.ReadWholeLine(line)) {
        bMin = TakeLength(line, kMinKey, nMin) || bMin;
        bMax = TakeLength(line, kMaxKey, nMax) || bMax;
    }
    fault = file.Fault();
    file.Close();
    if (fault != PROPS_OK)
        return fault;
    if (!bMin || !bMax || nMin > nMax)
        return PROPS_NO_LENGTH;
    lengths.nMin = nMin;
    lengths.nMax = nMax;
    return PROPS_OK;
}
