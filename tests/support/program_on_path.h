#pragma once
// Where a host tool that the tests compare with or make their inputs with
// (objcopy, srec_cat, as, ld) is installed. A test skips what needs a
// missing tool; where RAVELIST_REQUIRE_TOOLS is set (scripts/test.sh sets
// it, after scripts/setup.sh has installed every tool), a missing tool
// fails the test instead, so that a full run never passes with a
// comparison left out.

#include <gtest/gtest.h>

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

// True where every host tool must be there: RAVELIST_REQUIRE_TOOLS set to
// anything but empty or 0.
inline bool HostToolsRequired()
{
    const char* value = std::getenv("RAVELIST_REQUIRE_TOOLS");
    return value && *value && std::string(value) != "0";
}

// The path of a host tool, or empty where it is missing: then the caller
// skips the test, or the part of it that needs the tool. Where the tools
// are required, a missing one is also a failure of the running test (a
// non-fatal one, so that any helper may call this).
inline std::string FindHostTool(const std::string& name)
{
    std::string path = FindOnPath(name);
    if (path.empty() && HostToolsRequired())
        ADD_FAILURE() << name << " is not installed, and RAVELIST_REQUIRE_TOOLS asks for every host tool "
                      << "(bash scripts/setup.sh bench installs them)";
    return path;
}

} // namespace test_support
