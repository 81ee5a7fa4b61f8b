#pragma once
// Every entry below a folder of the disk, with its kind, mode and content,
// so that a test can hold a folder against what it was before a run.

#include "support/temp_folder.h"

#include <dirent.h>
#include <map>
#include <string>
#include <sys/stat.h>

namespace test_support {

inline void SnapshotInto(const std::string& folder, const std::string& prefix,
                         std::map<std::string, std::string>& entries)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* d = ::readdir(dir)) {
        const std::string name = d->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "/" + name;
        struct stat st {};
        ::lstat(path.c_str(), &st);
        const std::string mode = std::to_string(st.st_mode);
        if (S_ISDIR(st.st_mode)) {
            entries[prefix + name] = "folder " + mode;
            SnapshotInto(path, prefix + name + "/", entries);
        } else {
            entries[prefix + name] = "file " + mode + " " + ReadFileBytes(path);
        }
    }
    ::closedir(dir);
}

// The entries below `folder`, by their path relative to it.
inline std::map<std::string, std::string> Snapshot(const std::string& folder)
{
    std::map<std::string, std::string> entries;
    SnapshotInto(folder, "", entries);
    return entries;
}

} // namespace test_support
