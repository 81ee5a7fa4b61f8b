#include "platform/secret_memory.h"

#include <cstring>
#if defined(__linux__)
#include <sys/prctl.h>
#include <sys/resource.h>
#endif

namespace platform {

void WipeMemory(void* data, std::size_t size)
{
    if (!data || size == 0)
        return;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 25))
    ::explicit_bzero(data, size);
#else
    // Stores through a volatile pointer are part of what the program does:
    // the compiler keeps every one of them.
    volatile unsigned char* bytes = static_cast<volatile unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = 0;
#endif
}

void WipeString(std::string& text)
{
    // Grown to its capacity first (which moves nothing), so that every byte
    // an earlier, longer text left in the storage is within the string.
    text.resize(text.capacity());
    WipeMemory(text.data(), text.size());
    text.clear();
}

void WipeStrings(std::vector<std::string>& texts)
{
    for (std::string& text : texts)
        WipeString(text);
}

void AssignSecret(std::string& target, const std::string& source)
{
    if (&target == &source)
        return;
    WipeString(target);
    target.assign(source);
}

void MakeProcessNotDumpable()
{
#if defined(__linux__)
    // Not dumpable: no core dump, and /proc/PID/mem and ptrace are closed to
    // other processes of the user. The core size limit of 0 also stops the
    // dump where the system dumps processes that are not dumpable anyway
    // (fs.suid_dumpable = 2) through a handler that honours the limit.
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    const struct rlimit none {0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
#else
    // Windows has no switch of a process's own that keeps it out of crash
    // dumps: Windows Error Reporting and debuggers of the same user read
    // the process's memory whatever it says. What the program can do there
    // it does everywhere: it overwrites every copy of the password once the
    // copy is no longer needed.
#endif
}

} // namespace platform
