// The selection of the file system, and the free functions of
// file_system.h that forward to it.

#include "platform/file_system_seam.h"

namespace platform {

namespace {
// Not owned, and one variable for the whole process rather than one per thread.
IFileSystem* g_pSelected = nullptr; // null: the host's
}

// Looked up again at each operation, so a scope's start or end takes effect with the next call.
IFileSystem& SelectedFileSystem() { return g_pSelected ? *g_pSelected : HostFileSystem(); }

// The previous choice is saved before the body replaces it, which lets scopes nest: with A
// selected, a scope for B remembers A and brings it back. The file system passed in must outlive
// the scope.
ScopedFileSystem::ScopedFileSystem(IFileSystem& fileSystem) : m_pPrevious(g_pSelected)
{
    g_pSelected = &fileSystem;
}

// Scopes must end in the reverse order of their making, or an outdated choice is restored.
ScopedFileSystem::~ScopedFileSystem() { g_pSelected = m_pPrevious; }

std::string ToExistingHostPath(const std::string& path) { return SelectedFileSystem().ToExistingHostPath(path); }

int FindFirstEntry(const std::string& pattern, FoundEntry& entry)
{
    return SelectedFileSystem().FindFirstEntry(pattern, entry);
}

bool PathExists(const std::string& path) { return SelectedFileSystem().PathExists(path); }

bool IsFolder(const std::string& path) { return SelectedFileSystem().IsFolder(path); }

bool IsReadOnly(const std::string& path) { return SelectedFileSystem().IsReadOnly(path); }

// The interface reports success as bool; the free functions that change folders and files turn it
// into 1 or 0.
int CreateFolder(const std::string& path) { return SelectedFileSystem().CreateFolder(path) ? 1 : 0; }

int RemoveFolder(const std::string& path) { return SelectedFileSystem().RemoveFolder(path) ? 1 : 0; }

int RenameFile(const std::string& from, const std::string& to)
{
    return SelectedFileSystem().RenameFile(from, to) ? 1 : 0;
}

int RemoveFile(const std::string& path) { return SelectedFileSystem().RemoveFile(path) ? 1 : 0; }

FileIdentity IdentifyFile(const std::string& path) { return SelectedFileSystem().Identify(path); }

} // namespace platform
