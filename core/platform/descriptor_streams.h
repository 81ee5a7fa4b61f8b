#pragma once
// The host's open files, over the C library's file descriptors: the streams
// both host file systems hand out (file_descriptor.h holds what differs
// between POSIX and Windows). Paths are host paths, already converted by
// the file system that opens them.

#include "platform/file_streams.h"

#include <memory>
#include <string>

namespace platform {

// Opens a file for reading; null when it cannot be opened or is a folder.
std::unique_ptr<IInputStream> OpenDescriptorForReading(const std::string& hostPath);

// Creates a file for writing, or truncates an existing one; with
// bExclusive, fails on any existing entry of the name. Null on failure.
std::unique_ptr<IOutputStream> CreateDescriptorForWriting(const std::string& hostPath, bool bExclusive);

} // namespace platform
