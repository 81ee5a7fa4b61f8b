#pragma once
// Runs one checker of the check engine on text given by a test: writes the
// input to a temporary file, opens it as the engine's source, opens a
// temporary target, and hands back what the checker wrote and reported.

#include "state/run_state.h"
#include "model/device_info.h"
#include "check/check_engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <dirent.h>
#include <unistd.h>
#include <vector>

namespace test_support {

inline std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Names in a folder, sorted; empty when it does not exist.
inline std::vector<std::string> FolderEntries(const std::string& path)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(path.c_str())) {
        while (const dirent* d = ::readdir(dir)) {
            const std::string name = d->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A temporary folder that is removed with everything in it.
class TempFolder {
public:
    TempFolder()
    {
        char pattern[] = "/tmp/ravelist-test-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        m_path = made ? made : "/tmp";
    }
    ~TempFolder()
    {
        const std::string command = "rm -rf '" + m_path + "'";
        if (m_path != "/tmp" && std::system(command.c_str()) != 0) {
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

struct CheckerRun {
    int result = -1;
    std::string written;  // bytes the checker wrote into the target
    std::string error;    // the pending batch error text after the run
    std::string restOfInput; // what the source still holds after the checker
    bool sourceOpen = false; // source still open after the run
    bool targetOpen = false; // target still open after the run
};

// Runs `check` with the source holding `input`, in a batch pack run unless
// the caller changes g_nRunMode afterwards through `prepare`: the checker
// reads the way of that run mode.
inline CheckerRun RunChecker(const std::string& input,
                             const std::function<int(CDataChecker&)>& check,
                             const std::function<void()>& prepare = {})
{
    TempFolder folder;
    const std::string source = folder.File("input.txt");
    const std::string target = folder.File("output.txt");
    WriteFileBytes(source, input);

    g_runOptions = CRunOptions();
    g_runOptions.m_bBatch = 1;
    g_nRunMode = RUN_MODE_PACK;
    g_engine.m_szLine.clear();
    g_engine.m_nLinePos = 0;
    g_engine.m_apszCleanup.clear();
    if (prepare)
        prepare();

    CheckerRun run;
    g_engine.m_fileSource.Open(source);
    g_engine.m_fileTarget.Create(target);
    // The direction of the run the caller set up.
    CDataChecker checker(g_nRunMode == RUN_MODE_PACK ? CheckDirection::Pack : CheckDirection::Unpack);
    run.result = check(checker);
    run.sourceOpen = g_engine.m_fileSource.IsOpen();
    run.targetOpen = g_engine.m_fileTarget.IsOpen();
    if (run.sourceOpen) {
        std::string line;
        while (g_engine.m_fileSource.ReadString(line, 4096))
            run.restOfInput += line;
    }
    g_engine.m_fileSource.Close();
    g_engine.m_fileTarget.Close();
    run.written = ReadFileBytes(target);
    run.error = g_runOptions.m_strError;
    return run;
}

} // namespace test_support
