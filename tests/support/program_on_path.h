#pragma once
// Where a program of the host (objcopy, as, ld, srec_cat) is installed,
// for the tests that compare with the real tools and skip without them.

#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>

namespace test_support {

// The path of a program on PATH, or empty when there is none.
inline std::string FindOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && ::access((folder + "/" + name).c_str(), X_OK) == 0)
            return folder + "/" + name;
    return std::string();
}

} // namespace test_support
