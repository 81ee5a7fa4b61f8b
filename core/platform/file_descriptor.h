#pragma once
// What the host's file streams (descriptor_streams.cpp) need beyond the C
// library's file descriptors: the flags every open takes, and the sync of a
// file's data. On Windows a descriptor is opened without text conversion
// (the file classes do their own) and is not inherited by child processes.

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace platform {

#ifdef _WIN32
constexpr int kOpenFlags = O_BINARY | O_NOINHERIT;
inline int SyncFileData(int fd) { return ::_commit(fd); }
#else
constexpr int kOpenFlags = O_CLOEXEC;
inline int SyncFileData(int fd) { return ::fsync(fd); }
#endif

} // namespace platform
