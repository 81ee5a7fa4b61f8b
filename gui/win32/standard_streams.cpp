// The standard streams of the windowed program. Windows starts it without
// a console, so a batch run started from a console would print nowhere:
// every stream that the caller did not redirect is reopened on the
// console of the parent process, when there is one. Redirected streams
// (files, pipes) stay as they are.

#include "app/window_loader.h"

#include <windows.h>

#include <cstdio>
#include <io.h>

namespace {

bool IsRedirected(DWORD stream)
{
    const HANDLE handle = ::GetStdHandle(stream);
    return handle && handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

} // namespace

void PrepareStandardStreams()
{
    struct Stream {
        DWORD id;
        std::FILE* file;
        const char* device;
        const char* mode;
    };
    const Stream streams[] = {{STD_INPUT_HANDLE, stdin, "CONIN$", "r"},
                              {STD_OUTPUT_HANDLE, stdout, "CONOUT$", "w"},
                              {STD_ERROR_HANDLE, stderr, "CONOUT$", "w"}};
    bool bRedirected[3];
    bool bAll = true;
    for (int i = 0; i < 3; ++i) {
        bRedirected[i] = IsRedirected(streams[i].id);
        bAll = bAll && bRedirected[i];
    }
    // Started from Explorer there is no console to attach to: nothing is
    // printed, as before.
    if (bAll || !::AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    for (int i = 0; i < 3; ++i) {
        if (bRedirected[i])
            continue;
        if (std::freopen(streams[i].device, streams[i].mode, streams[i].file))
            ::SetStdHandle(streams[i].id, reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(streams[i].file))));
    }
}
