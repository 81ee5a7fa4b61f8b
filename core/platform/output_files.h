#pragma once
// How the programs produce a file (a packed file, an unpacked data file,
// the settings file, a ROM data file, a device INI file): the output rule
// below; the folders along the way; and whether a folder takes a file.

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
// Returns the levels it made, outermost first.
std::vector<std::string> CreateFolderLevels(const std::string& drive, const std::string& folder);

// Removes the folders that CreateFolderLevels made, innermost first, each
// only while it is empty: a folder that something else has put a file
// into since stays, and so do the folders around it.
void RemoveFolderLevels(const std::vector<std::string>& levels);

// Whether a file can be made in the prefix's folder, found by making one:
// a temporary file of baseName is created and removed again. Permissions,
// a read-only medium, an access rule of the system all say no the same way,
// where a test of the path's name or attributes would guess. False for a
// folder that does not exist.
bool CanCreateFileIn(const FolderPrefix& prefix, const std::string& baseName);

// The output rule, one for every program: a file is produced through
// CRawOutputFile::CreateOutput and CommitOutput, which
// - write it under a temporary name in the folder of the file it replaces
//   (platform/temporary_names.h), where it gets its name only when it is
//   complete and synced, in one step over the earlier file, whose folder
//   is then synced; a failure anywhere leaves the earlier file as it was;
// - keep a symbolic link a link (the file it names is replaced), write a
//   FIFO or a device directly, refuse a folder and a read-only file;
// - keep the replaced file's permissions (and owner and group where the
//   process may set them); a new file gets those the umask gives;
// - leave no temporary file behind: on Linux it has no name until the
//   commit; elsewhere SIGINT, SIGTERM and SIGHUP (Ctrl+C and closing the
//   console on Windows) delete it, and the next run writing into the
//   folder removes those of a process that is gone.
// Before anything is written, every output of a run is held against every
// file the run reads and against the other outputs (FindOutputClash).

// Opens an output (CreateOutput); when no file can be made there, creates
// the folders of its path (CreateFolderLevels) and tries once more. Sets
// bFoldersCreated when it had to.
int CreateOutputWithFolders(CRawOutputFile& file, const std::string& path, const std::string& tempBase,
                            bool& bFoldersCreated);
// The same, naming the folders it made (outermost first) for the caller to
// remove with RemoveFolderLevels when the output fails.
int CreateOutputWithFolders(CRawOutputFile& file, const std::string& path, const std::string& tempBase,
                            std::vector<std::string>& createdFolders);

// An output of a run that is one of the files the run reads, or an output
// before it: the same file by identity (IdentifyFile), whatever names,
// links or letter case reach it. A file read that does not exist is
// nothing an output could destroy and is passed over.
struct OutputClash {
    std::size_t output = 0; // index into the outputs
    bool bWithOutput = false; // the other file is an output, not a file read
    std::size_t other = 0;  // index into the files read, or into the outputs
};
// Finds the first clash, the outputs taken in order, each held against the
// files read in order, then against the outputs before it.
bool FindOutputClash(const std::vector<std::string>& reads, const std::vector<std::string>& outputs,
                     OutputClash& clash);
