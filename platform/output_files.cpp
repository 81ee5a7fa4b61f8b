/*
 * Puts a file in place in two stages. A temporary file is first created next to the destination
 * and filled through the CRawOutputFile; then CommitTemporaryFile renames it to its final name or
 * DiscardTemporaryFile removes it. The tempPath set at creation links the stages and has to be
 * handed to the call that ends them. Missing folders are made only after a first attempt to create
 * the file has failed.
 */
#include "platform/output_files.h"

#include "platform/file_system.h"

#include <atomic>
#include <unistd.h>

namespace {
std::atomic<unsigned> g_nTempCounter{0};
constexpr int kTempAttempts = 1000;
}

FolderPrefix SplitFolderPrefix(const std::string& path)
{
    const platform::PathParts parts = platform::SplitPath(path, platform::HostPathStyle());
    return {parts.drive, parts.dir};
}

// Each level extends the one before it, and runs of separators count as one: drive "C:" with
// "\a\\b\" gives "C:\a" and "C:\a\b" in Windows style. A folder of separators alone gives no
// levels.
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
        if (i == start)
            break;
        if (!levels.empty())
            path += sep;
        path += folder.substr(start, i - start);
        levels.push_back(path);
    }
    return levels;
}

void CreateFolderLevels(const std::string& drive, const std::string& folder)
{
    for (const std::string& path : FolderPathLevels(drive, folder, platform::HostPathStyle()))
        platform::CreateFolder(path);
}

int CreateTemporaryFile(CRawOutputFile& file, const FolderPrefix& prefix, const std::string& baseName,
                        std::string& tempPath)
{
    const std::string stem = prefix.drive + prefix.folder + baseName + "." + std::to_string(::getpid()) + ".";
    for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
        // The process id keeps concurrent programs apart, the atomic counter the calls within one
        // process.
        const std::string candidate = stem + std::to_string(g_nTempCounter++);
        if (file.CreateExclusive(candidate)) {
            tempPath = candidate;
            return 1;
        }
        // Only a name already taken is worth another number; with nothing there, the next attempt
        // would fail the same way.
        if (!platform::PathExists(candidate))
            return 0; // the folder is missing or not writable
    }
    return 0;
}

bool CanCreateFileIn(const FolderPrefix& prefix, const std::string& baseName)
{
    CRawOutputFile probe;
    std::string probePath;
    if (!CreateTemporaryFile(probe, prefix, baseName, probePath))
        return false;
    DiscardTemporaryFile(probe, probePath);
    return true;
}

int CreateTemporaryFileWithFolders(CRawOutputFile& file, const FolderPrefix& prefix,
                                   const std::string& baseName, std::string& tempPath,
                                   bool& bFoldersCreated)
{
    if (CreateTemporaryFile(file, prefix, baseName, tempPath))
        return 1;
    CreateFolderLevels(prefix.drive, prefix.folder);
    bFoldersCreated = true;
    return CreateTemporaryFile(file, prefix, baseName, tempPath);
}

int CommitTemporaryFile(CRawOutputFile& file, const std::string& tempPath, const std::string& finalPath)
{
    // The order matters: the data is synced before the rename, and a failed close skips the
    // rename.
    if (!file.CloseSynced() || !platform::RenameFile(tempPath, finalPath)) {
        platform::RemoveFile(tempPath);
        return 0;
    }
    return 1;
}

void DiscardTemporaryFile(CRawOutputFile& file, std::string& tempPath)
{
    file.Close();
    if (!tempPath.empty())
        platform::RemoveFile(tempPath);
    // With the path cleared, a second call removes nothing.
    tempPath.clear();
}
