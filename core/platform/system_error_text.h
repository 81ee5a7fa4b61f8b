#pragma once
// The system's own words for why a file operation failed ("No space left on
// device"), which a message may name after the file: the C library's text
// of an errno value, and on Windows the system's text of an error code.

#include <string>

namespace platform {

std::string ErrnoText(int code);

#ifdef _WIN32
// Without the line end and the final period of the system's sentence.
std::string Win32ErrorText(unsigned long code);
#endif

} // namespace platform
