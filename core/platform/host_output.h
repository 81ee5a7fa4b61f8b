#pragma once
// The output rule as each host's file system gives it (host_output_posix.cpp,
// host_output_win32.cpp); the host's IFileSystem reaches it with host paths,
// the letter-case fallback already applied.

#include "platform/file_streams.h"
#include "platform/file_system.h"

#include <memory>
#include <string>

namespace platform {

FileIdentity IdentifyHostFile(const std::string& hostPath);

// A symbolic link is followed to the file it names, which is replaced with
// the temporary file in that file's folder; a FIFO or a device is written
// directly; a folder and a read-only file are refused. A replaced file
// keeps its permissions (and its owner and group where the process may set
// them); a new one gets those the umask gives. Leftover temporary files of
// killed runs in the folder are removed first.
// Where no file can be made, errorText holds the system's words for why.
std::unique_ptr<IOutputFile> CreateHostOutput(const std::string& hostPath, const std::string& tempBase,
                                              OutputRefusal& refusal, std::string& errorText);

} // namespace platform
