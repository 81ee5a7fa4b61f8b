/*
 * Tests whether a display can be reached by connecting a socket to it and closing it at once, and
 * words the reason when it cannot. DisplayProblem reads the environment, lets platforms that need
 * no display pass, then tries Wayland and after it X. The probes send no data, so an answer means
 * only that something accepts connections there. On Windows the result is always empty.
 */
#include "gui/qt/display_check.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#ifndef _WIN32
#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

#ifndef _WIN32

// An unset variable and an empty one read the same, so callers test only for empty.
std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool ConnectUnix(const std::string& path, bool bAbstract)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::size_t offset = bAbstract ? 1 : 0; // an abstract name begins with NUL
    // The name and its leading or trailing NUL must fit; a longer one counts as no answer instead
    // of being cut short.
    if (path.size() + offset >= sizeof address.sun_path) {
        ::close(fd);
        return false;
    }
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    // For an abstract name the length marks its end, and a NUL counted after it would belong to
    // the name. A file path includes its terminator.
    const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size()
                                                    + (bAbstract ? 0 : 1));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
    ::close(fd);
    return ok;
}

bool ConnectTcp(const std::string& host, int port)
{
    addrinfo hints {};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return false;
    bool ok = false;
    // A host can have several addresses, for instance IPv6 and IPv4; the first that connects
    // settles it.
    for (addrinfo* a = found; a && !ok; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd >= 0) {
            ok = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
            ::close(fd);
        }
    }
    ::freeaddrinfo(found);
    return ok;
}

// An X display name is [host]:number[.screen]; without a host the server
// listens on a local socket.
bool XServerAnswers(const std::string& display)
{
    // The last colon, since the host part may hold colons itself.
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos)
        return false;
    const std::string host = display.substr(0, colon);
    // atoi stops at the dot, so "localhost:10.0" gives display 10 and port 6010.
    const int number = std::atoi(display.c_str() + colon + 1);
    if (host.empty() || host == "unix") {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        return ConnectUnix(socket, false) || ConnectUnix(socket, true);
    }
    return ConnectTcp(host, 6000 + number);
}

bool WaylandAnswers(const std::string& display)
{
    // An absolute path names the socket itself; other names are looked up in the runtime
    // directory.
    if (!display.empty() && display[0] == '/')
        return ConnectUnix(display, false);
    const std::string runtime = Env("XDG_RUNTIME_DIR");
    return !runtime.empty() && ConnectUnix(runtime + "/" + display, false);
}

#endif

} // namespace

std::string DisplayProblem()
{
#ifdef _WIN32
    return std::string();
#else
    const std::string platform = Env("QT_QPA_PLATFORM");
    // Compared as a prefix, so a platform name followed by options passes too.
    for (const char* headless : {"offscreen", "minimal", "vnc"})
        if (platform.rfind(headless, 0) == 0)
            return std::string();
    const std::string wayland = Env("WAYLAND_DISPLAY");
    const std::string x11 = Env("DISPLAY");
    // With xcb asked for, a Wayland server would be of no use. One that does not answer is not yet
    // a failure, as X may still be there.
    if (!wayland.empty() && platform.rfind("xcb", 0) != 0 && WaylandAnswers(wayland))
        return std::string();
    if (!x11.empty())
        return XServerAnswers(x11) ? std::string() : "cannot connect to the display " + x11;
    if (!wayland.empty())
        return "cannot connect to the display " + wayland;
    return "no display (DISPLAY is not set)";
#endif
}
