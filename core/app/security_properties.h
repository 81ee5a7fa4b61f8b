#pragma once
// The flash-security properties file beside a device INI file: it tells
// whether the device takes a flash-security password and how long the
// password must be. The Password command and the GUI pack read it; a batch
// run never does.

#include <cstddef>
#include <string>

// Most characters a properties file may hold. A real one is a few lines; the
// bound ends a file without end (a device, a FIFO) and keeps the longest line
// that is ever held in memory to a size no real file reaches.
constexpr std::size_t PROPERTIES_FILE_MAX = 1u << 20;

// Results of ReadSecurityProperties.
enum PropertiesResult {
    PROPS_OK = 0,         // version line and both lengths found
    PROPS_NO_FILE = 1,    // the properties file cannot be opened
    PROPS_NO_VERSION = 2, // no line "usersecurity.version=M03"
    PROPS_NO_LENGTH = 3,  // a length is missing, or the minimum exceeds the maximum
    PROPS_TOO_LARGE = 4,  // more than PROPERTIES_FILE_MAX characters
    PROPS_READ_ERROR = 5, // a read failed (an I/O error) before the end of the file
};

// The permitted password lengths, inclusive, as the properties file gives
// them.
struct PasswordLengths {
    int nMin = 0;
    int nMax = 0;
};

// The path of the properties file of a device INI file: its drive, folder and
// base name followed by ".properties" (C:\dev\DEV1.INI gives
// C:\dev\DEV1.properties).
std::string SecurityPropertiesPath(const std::string& iniPath);

// Reads the properties file of the device INI file at iniPath. A file too
// large or one that cannot be read to its end gives no lengths: what it
// would say is unknown.
// The lengths are set when it returns PROPS_OK and left unchanged otherwise.
PropertiesResult ReadSecurityProperties(const std::string& iniPath, PasswordLengths& lengths);
PropertiesResult ReadSecurityProperties(const std::string& iniPath);
