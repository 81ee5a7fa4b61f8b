/*
 * Opens output files, making the missing folders of their path when needed, and finds outputs that
 * would overwrite a file the run reads or another output. Both opening functions try the file
 * first and make folders only after a CannotCreate refusal, then try once more. FindOutputClash
 * only compares identities and changes nothing, so it belongs before the first opening, while the
 * files read are still intact.
 */
#include "platform/output_files.h"

#include "platform/file_system.h"

#include <atomic>
#include <unistd.h>

namespace {
// Atomic, so threads that probe at the same time get different numbers; the process id in the name
// keeps processes apart.
std::atomic<unsigned> g_nTempCounter{0};
constexpr int kTempAttempts = 1000;
}

FolderPrefix SplitFolderPrefix(const std::string& path)
{
    const platform::PathParts parts = platform::SplitPath(path, platform::HostPathStyle());
    return {parts.drive, parts.dir};
}

// "/a//b/" gives "/a" and "/a/b", and "a/b/" gives "a" and "a/b": runs of separators count as one.
std::vector<std::string> FolderPathLevels(const std::string& drive, const std::string& folder,
                                          platform::PathStyle style)
{
    const char sep = platform::PreferredSeparator(style);
    std::vector<std::string> levels;
    std::string path = drive;
    if (!folder.empty() && platform::IsSeparator(folder[0], style))
        path += sep;
    std::size_t i = 0;
    while (i < folder.size()) {
        while (i < folder.size() && platform::IsSeparator(folder[i], style))
            ++i;
        const std::size_t start = i;
        while (i < folder.size() && !platform::IsSeparator(folder[i], style))
            ++i;
        // Only separators were left at the end; going on would add the last level a second time.
        if (i == start)
            break;
        // The first level needs no separator here: an absolute path already has its own, and a
        // relative one must not get any.
        if (!levels.empty())
            path += sep;
        path += folder.substr(start, i - start);
        levels.push_back(path);
    }
    return levels;
}

std::vector<std::string> CreateFolderLevels(const std::string& drive, const std::string& folder)
{
    std::vector<std::string> made;
    for (const std::string& path : FolderPathLevels(drive, folder, platform::HostPathStyle()))
        if (platform::CreateFolder(path))
            made.push_back(path);
    return made;
}

void RemoveFolderLevels(const std::vector<std::string>& levels)
{
    // Backwards, because "a" cannot be removed while "a/b" is still in it.
    for (auto level = levels.rbegin(); level != levels.rend(); ++level)
        platform::RemoveFolder(*level);
}

namespace {

// A fresh file named baseName.PID.N in the prefix's folder.
int CreateProbeFile(CRawOutputFile& file, const FolderPrefix& prefix, const std::string& baseName,
                    std::string& path)
{
    const std::string stem = prefix.drive + prefix.folder + baseName + "." + std::to_string(::getpid()) + ".";
    for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
        const std::string candidate = stem + std::to_string(g_nTempCounter++);
        if (file.CreateExclusive(candidate)) {
            path = candidate;
            return 1;
        }
        // A candidate that exists was merely taken, so the next number is worth a try; any other
        // failure would repeat itself.
        if (!platform::PathExists(candidate))
            return 0; // the folder is missing or not writable
    }
    return 0;
}

} // namespace

bool CanCreateFileIn(const FolderPrefix& prefix, const std::string& baseName)
{
    CRawOutputFile probe;
    std::string probePath;
    if (!CreateProbeFile(probe, prefix, baseName, probePath))
        return false;
    // Closed before the removal, since Windows can refuse to delete an open file.
    probe.Close();
    platform::RemoveFile(probePath);
    return true;
}

int CreateOutputWithFolders(CRawOutputFile& file, const std::string& path, const std::string& tempBase,
                            std::vector<std::string>& createdFolders)
{
    createdFolders.clear();
    if (file.CreateOutput(path, tempBase))
        return 1;
    // New folders cannot cure the other refusals, such as a folder or a read-only file at the
    // path.
    if (file.Refusal() != platform::OutputRefusal::CannotCreate)
        return 0;
    const FolderPrefix prefix = SplitFolderPrefix(path);
    createdFolders = CreateFolderLevels(prefix.drive, prefix.folder);
    // When this fails too, createdFolders still names what was made, for the caller to remove.
    return file.CreateOutput(path, tempBase);
}

int CreateOutputWithFolders(CRawOutputFile& file, const std::string& path, const std::string& tempBase,
                            bool& bFoldersCreated)
{
    if (file.CreateOutput(path, tempBase))
        return 1;
    if (file.Refusal() != platform::OutputRefusal::CannotCreate)
        return 0;
    const FolderPrefix prefix = SplitFolderPrefix(path);
    CreateFolderLevels(prefix.drive, prefix.folder);
    // Never set to false here, so the caller has to do that before the call.
    bFoldersCreated = true;
    return file.CreateOutput(path, tempBase);
}

bool FindOutputClash(const std::vector<std::string>& reads, const std::vector<std::string>& outputs,
                     OutputClash& clash)
{
    std::vector<platform::FileIdentity> readIds;
    for (const std::string& path : reads)
        readIds.push_back(platform::IdentifyFile(path));
    std::vector<platform::FileIdentity> outputIds;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        outputIds.push_back(platform::IdentifyFile(outputs[i]));
        for (std::size_t j = 0; j < readIds.size(); ++j) {
            // With the reads {p} and the outputs {x, y, x}, where p is another file, the result is
            // output 2 against output 0. Outputs are compared below without the bExists test, as
            // two of them can name the same file not yet made.
            if (readIds[j].bExists && readIds[j] == outputIds[i]) {
                clash = {i, false, j};
                return true;
            }
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (outputIds[j] == outputIds[i]) {
                clash = {i, true, j};
                return true;
            }
        }
    }
    return false;
}
