#include "platform/system_error_text.h"

#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

namespace platform {

std::string ErrnoText(int code)
{
    const char* text = std::strerror(code);
    return text ? std::string(text) : std::string();
}

#ifdef _WIN32
std::string Win32ErrorText(unsigned long code)
{
    char* buffer = nullptr;
    const DWORD n = ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                         | FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string text = n > 0 && buffer ? std::string(buffer, n) : std::string();
    if (buffer)
        ::LocalFree(buffer);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    return text.empty() ? "error " + std::to_string(code) : text;
}
#endif

} // namespace platform
