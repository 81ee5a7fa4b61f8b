#pragma once
// How the programs produce a file (a packed file, an unpacked data file,
// the settings file, a ROM data file): a temporary file with a name unique
// to this run in the destination folder, created exclusively, renamed over
// the final name only when it is complete; and the folders along the way.

#include "platform/file_system.h"
#include "platform/raw_output_file.h"

#include <string>
#include <vector>

// Drive and folder part of a path (the folder keeps its final separator).
struct FolderPrefix {
    std::string drive;
    std::string folder;
};
FolderPrefix SplitFolderPrefix(const std::string& path);

// The folders that lead to a folder part, outermost first, in the style's
// own separator: a relative folder part gives folders relative to the
// current folder, an absolute one folders from the root, never the root
// itself.
std::vector<std::string> FolderPathLevels(const std::string& drive, const std::string& folder,
                                          platform::PathStyle style);

// Creates every folder of FolderPathLevels in the host's style, outermost
// first. A level that cannot be made (it exists, say) is passed over; the
// file created in the folder afterwards tells whether the path is there.
void CreateFolderLevels(const std::string& drive, const std::string& folder);

// Creates a fresh temporary file named baseName + a unique ending in the
// prefix's folder. Returns 1 with tempPath set, or 0.
int CreateTemporaryFile(CRawOutputFile& file, const FolderPrefix& prefix, const std::string& baseName,
                        std::string& tempPath);

// Whether a file can be made in the prefix's folder, found by making one:
// a temporary file of baseName is created and removed again. Permissions,
// a read-only medium, an access rule of the system all say no the same way,
// where a test of the path's name or attributes would guess. False for a
// folder that does not exist.
bool CanCreateFileIn(const FolderPrefix& prefix, const std::string& baseName);

// Creates the temporary file; when that fails, creates the folders of the
// prefix (CreateFolderLevels) and tries once more. Sets bFoldersCreated
// when it had to.
int CreateTemporaryFileWithFolders(CRawOutputFile& file, const FolderPrefix& prefix,
                                   const std::string& baseName, std::string& tempPath,
                                   bool& bFoldersCreated);

// Closes the finished temporary file and renames it over the final path in
// one step. On failure the temporary file is removed and 0 is returned; the
// previous file at the final path is then untouched.
int CommitTemporaryFile(CRawOutputFile& file, const std::string& tempPath, const std::string& finalPath);

// Closes and removes an unfinished temporary file (nothing when tempPath is
// empty).
void DiscardTemporaryFile(CRawOutputFile& file, std::string& tempPath);
