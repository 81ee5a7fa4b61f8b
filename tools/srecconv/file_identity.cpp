#include "file_identity.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

file_identity identify_file(const std::string& path) {
  file_identity id;
#ifdef _WIN32
  // No access is asked for, so a file that another program holds open, or
  // that we may not read, is identified too.
  const HANDLE handle = ::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return id;
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileInformationByHandle(handle, &info) != 0) {
    id.known = true;
    id.volume = info.dwVolumeSerialNumber;
    id.index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  }
  ::CloseHandle(handle);
#else
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    id.known = true;
    id.volume = static_cast<std::uint64_t>(st.st_dev);
    id.index = static_cast<std::uint64_t>(st.st_ino);
  }
#endif
  return id;
}

bool same_file(const std::string& a, const std::string& b) {
  const file_identity first = identify_file(a);
  if (!first.known) return false;
  const file_identity second = identify_file(b);
  return second.known && first.volume == second.volume && first.index == second.index;
}
