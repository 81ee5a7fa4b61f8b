#include "platform/secret_input.h"

#include "platform/file_system_seam.h"
#include "platform/secret_memory.h"

#ifdef _WIN32
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

// Bytes of a file read at once: a password line is short, and a small block
// keeps little of what follows it in memory.
constexpr std::size_t kFileBlock = 512;

// Collects the first line into `line`, which holds at most maxLength bytes
// and a CR that may stand before the LF: reserved once, it never moves.
class CFirstLine {
public:
    CFirstLine(std::string& line, std::size_t maxLength) : m_line(line), m_nMax(maxLength)
    {
        WipeString(m_line);
        m_line.reserve(maxLength + 1);
    }

    // Takes the next byte. False once the line is complete (its LF came) or
    // too long; then no further byte is to be read.
    bool Take(char c)
    {
        if (c == '\n') {
            m_bEnded = true;
            return false;
        }
        if (m_line.size() > m_nMax) {
            m_bTooLong = true;
            return false;
        }
        m_line.push_back(c);
        return true;
    }

    // At the end of the input or of the line: the LF is gone already, a CR
    // right before it goes too.
    SecretLineResult Finish()
    {
        if (m_bEnded && !m_line.empty() && m_line.back() == '\r')
            m_line.pop_back();
        if (m_bTooLong || m_line.size() > m_nMax)
            return SecretLineResult::TooLong;
        return SecretLineResult::Read;
    }

private:
    std::string& m_line;
    std::size_t m_nMax;
    bool m_bEnded = false;
    bool m_bTooLong = false;
};

} // namespace

#ifdef _WIN32

struct CTerminalEchoOff::CSaved {
    HANDLE console;
    DWORD mode;
};

CTerminalEchoOff::CTerminalEchoOff(std::FILE* stream)
{
    const int fd = stream ? ::_fileno(stream) : -1;
    if (fd < 0)
        return;
    const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !::GetConsoleMode(handle, &mode))
        return; // no console: a pipe or a file
    if (::SetConsoleMode(handle, mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)))
        m_pSaved = std::make_unique<CSaved>(CSaved{handle, mode});
}

CTerminalEchoOff::~CTerminalEchoOff()
{
    if (m_pSaved)
        ::SetConsoleMode(m_pSaved->console, m_pSaved->mode);
}

#else

struct CTerminalEchoOff::CSaved {
    int fd;
    struct termios settings;
};

CTerminalEchoOff::CTerminalEchoOff(std::FILE* stream)
{
    const int fd = stream ? ::fileno(stream) : -1;
    struct termios settings {};
    if (fd < 0 || !::isatty(fd) || ::tcgetattr(fd, &settings) != 0)
        return;
    struct termios quiet = settings;
    // What is typed stays unseen; the line end still shows, so that what
    // the program prints next starts on a line of its own.
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    // TCSANOW: what was typed ahead is kept, not flushed.
    if (::tcsetattr(fd, TCSANOW, &quiet) == 0)
        m_pSaved = std::make_unique<CSaved>(CSaved{fd, settings});
}

CTerminalEchoOff::~CTerminalEchoOff()
{
    if (m_pSaved)
        ::tcsetattr(m_pSaved->fd, TCSANOW, &m_pSaved->settings);
}

#endif

SecretLineResult ReadSecretLine(std::FILE* stream, std::string& line, std::size_t maxLength)
{
    CFirstLine first(line, maxLength);
    if (!stream)
        return SecretLineResult::ReadError;
    // Unbuffered: the stream's buffer would keep a copy of the line that
    // nothing overwrites.
    std::setvbuf(stream, nullptr, _IONBF, 0);
#ifdef _WIN32
    const int previousMode = ::_setmode(::_fileno(stream), _O_BINARY);
#endif
    SecretLineResult result = SecretLineResult::Read;
    {
        const CTerminalEchoOff quiet(stream);
        for (;;) {
            const int c = std::getc(stream);
            if (c == EOF) {
                if (std::ferror(stream))
                    result = SecretLineResult::ReadError;
                break;
            }
            if (!first.Take(static_cast<char>(c)))
                break;
        }
    }
#ifdef _WIN32
    if (previousMode != -1)
        ::_setmode(::_fileno(stream), previousMode);
#endif
    const SecretLineResult finished = first.Finish();
    return result == SecretLineResult::Read ? finished : result;
}

SecretLineResult ReadSecretFileLine(const std::string& path, std::string& line, std::size_t maxLength)
{
    CFirstLine first(line, maxLength);
    const std::unique_ptr<IInputStream> input = SelectedFileSystem().OpenForReading(path);
    if (!input)
        return SecretLineResult::CannotOpen;
    std::string block;
    block.reserve(kFileBlock);
    const CWipeOnExit wipeBlock(block);
    for (;;) {
        const long long n = input->ReadBlock(block, kFileBlock);
        if (n < 0)
            return SecretLineResult::ReadError;
        if (n == 0)
            break;
        bool bMore = true;
        for (std::size_t i = 0; i < block.size() && bMore; ++i)
            bMore = first.Take(block[i]);
        if (!bMore)
            break;
    }
    return first.Finish();
}

} // namespace platform
