// The Windows system headers stay behind the host seams: the platform layer
// of the core, the Win32 window, its tests, and srecconv's own host files
// (srecconv shares no code with the core, so it keeps its own). Everything
// else reaches the host through those, so that a layer above the platform
// builds the same for every host and never meets the headers' macros
// (min, max, MessageBox, ...) or their WORD and DWORD.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

const std::string kSource = RAVELIST_SOURCE_DIR;

// Folders whose every file may include the Windows headers.
const char* const kHostFolders[] = {"core/platform/", "gui/win32/", "tests/win32/"};
// srecconv's host files: its file identity, output rule, temporary files and
// code-page check of the command line.
const char* const kHostFiles[] = {"tools/srecconv/file_identity.cpp", "tools/srecconv/output_file.cpp",
                                  "tools/srecconv/temporary_files.cpp", "tools/srecconv/windows_arguments.cpp"};

bool MayIncludeWindowsHeaders(const std::string& path)
{
    for (const char* folder : kHostFolders)
        if (path.rfind(folder, 0) == 0)
            return true;
    for (const char* file : kHostFiles)
        if (path == file)
            return true;
    return false;
}

TEST(HostHeaders, OnlyTheHostSeamsIncludeTheWindowsHeaders)
{
    const std::regex include(R"(#\s*include\s*[<"](windows|winbase|winuser|windef|winnt)\.h[>"])", std::regex::icase);
    std::vector<std::string> offenders;
    std::size_t seen = 0;
    for (const char* top : {"core", "gui", "tools", "tests", "fuzz", "bench"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource + "/" + top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".c"))
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (!std::regex_search(text, include))
                continue;
            ++seen;
            const std::string path = std::filesystem::relative(entry.path(), kSource).generic_string();
            if (!MayIncludeWindowsHeaders(path))
                offenders.push_back(path);
        }
    }
    EXPECT_GT(seen, 0u) << "no file includes the Windows headers: the search found nothing to hold";
    EXPECT_TRUE(offenders.empty()) << "include the Windows headers only behind a host seam: "
                                   << ::testing::PrintToString(offenders);
}

} // namespace
