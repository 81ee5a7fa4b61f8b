#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "file_identity.h"
#include "temporary_files.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

namespace {

constexpr std::size_t k_block_size = 1 << 20;
// Names tried for a temporary file before giving up.
constexpr unsigned long k_temporary_names = 1000;

std::string* g_memory_target = nullptr;

int open_retrying(const char* path, int flags, int mode = 0) {
  int fd;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const auto written = ::write(fd, data, static_cast<unsigned>(size > (1u << 30) ? (1u << 30) : size));
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// A file's name cut off: the folder, empty or ending in its separator.
std::string folder_of(const std::string& path) {
  std::size_t at = path.size();
#ifdef _WIN32
  while (at > 0 && path[at - 1] != '/' && path[at - 1] != '\\' && path[at - 1] != ':') --at;
#else
  while (at > 0 && path[at - 1] != '/') --at;
#endif
  return path.substr(0, at);
}

#ifdef _WIN32
// Windows: files are written without text conversion (the line ends are
// written as they are meant), and the permissions are the read-only
// attribute, which a file that is replaced does not have.
constexpr int k_open_flags = O_BINARY;

// The file a link names, as the system gives its final path; the path as it
// is where it names no file.
std::string follow_links(const std::string& path) {
  const HANDLE handle = ::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return path;
  char buffer[MAX_PATH * 4];
  const DWORD n = ::GetFinalPathNameByHandleA(handle, buffer, sizeof buffer, FILE_NAME_NORMALIZED);
  ::CloseHandle(handle);
  if (n == 0 || n >= sizeof buffer) return path;
  const std::string final_path(buffer, n);
  if (final_path.rfind("\\\\?\\UNC\\", 0) == 0) return "\\\\" + final_path.substr(8);
  if (final_path.rfind("\\\\?\\", 0) == 0) return final_path.substr(4);
  return final_path;
}

// A device (NUL, CON, a serial port) or a pipe is no file on a disk: it is
// written where it is. False for anything else, and where path names
// nothing that can be opened so.
bool open_direct(output_file& out) {
  const HANDLE handle = ::CreateFileA(out.path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  if (::GetFileType(handle) == FILE_TYPE_DISK) {
    ::CloseHandle(handle);
    return false;
  }
  out.direct = true;
  out.fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), O_WRONLY | O_BINARY);
  if (out.fd < 0) ::CloseHandle(handle);
  return true;
}

// A temporary file opened so that it may be deleted while it is open: the
// interrupt handler deletes it by its name.
bool create_temporary(output_file& out) {
  for (unsigned long n = 0; n < k_temporary_names; ++n) {
    const std::string candidate = out.folder + temporary_name(current_process_id(), n);
    const int slot = register_temporary(candidate);
    const HANDLE handle = ::CreateFileA(candidate.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = ::GetLastError();
      forget_temporary(slot);
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
      return false;
    }
    out.fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), O_WRONLY | O_BINARY);
    if (out.fd < 0) {
      ::CloseHandle(handle);
      ::DeleteFileA(candidate.c_str());
      forget_temporary(slot);
      return false;
    }
    out.temp_path = candidate;
    out.temp_slot = slot;
    return true;
  }
  return false;
}

bool sync_file(int fd) { return ::_commit(fd) == 0; }

// ReplaceFile keeps what the replaced file had: its attributes, owner and
// access rules; where the file system cannot replace so (a share, say), the
// file is moved over it.
bool put_in_place(const output_file& out) {
  constexpr DWORD k_move = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  if (out.replacing && ::ReplaceFileA(out.path.c_str(), out.temp_path.c_str(), nullptr,
                                      REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0) {
    return true;
  }
  return ::MoveFileExA(out.temp_path.c_str(), out.path.c_str(), k_move) != 0;
}

bool sync_direct(int) { return true; }
// A rename with MOVEFILE_WRITE_THROUGH returns only once it is on the disk.
bool sync_folder(const std::string&) { return true; }
void remove_file(const std::string& path) { ::DeleteFileA(path.c_str()); }
void keep_attributes(const output_file&) {}
bool name_unnamed(output_file&) { return false; }
#else
constexpr int k_open_flags = O_CLOEXEC;

// The path a chain of symbolic links ends in: the file they name, or the
// name a new file gets where the last link dangles. Empty for a loop.
std::string follow_links(const std::string& path) {
  std::string at = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    std::string target(4096, '\0');
    const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return std::string();
    target.resize(static_cast<std::size_t>(n));
    at = target[0] == '/' ? target : folder_of(at) + target;
  }
  return std::string();
}

// A file system that has nothing to sync for a file (a pipe, a device, a
// medium mounted read-only) says EINVAL or EROFS: no failure.
bool synced(int fd) { return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS; }
bool sync_file(int fd) { return synced(fd); }
bool sync_direct(int fd) { return synced(fd); }

bool sync_folder(const std::string& folder) {
  const int fd = open_retrying(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;  // a folder we may write in but not open is not ours to sync
  const bool ok = synced(fd);
  ::close(fd);
  return ok;
}

// Where the system makes a file without a name (O_TMPFILE) and can give it
// one later through /proc; the file then never has to be cleaned up.
bool create_unnamed(output_file& out) {
#ifdef O_TMPFILE
  static const bool proc_fds = ::access("/proc/self/fd", X_OK) == 0;
  if (!proc_fds) return false;
  out.fd = open_retrying(out.folder.empty() ? "." : out.folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  return out.fd >= 0;
#else
  (void)out;
  return false;
#endif
}

// A named file, private to us until the commit; registered before it is
// made, so that no interrupt leaves it.
// Takes the first temporary name of this process that is free in the
// folder, by `attempt` (which creates or links the file there and leaves
// errno set when it fails): registered for the signal handlers before the
// attempt, forgotten again when it fails. Another error than a name in use
// ends the search.
template <class Attempt>
bool claim_temporary_name(output_file& out, Attempt attempt) {
  for (unsigned long n = 0; n < k_temporary_names; ++n) {
    const std::string candidate = out.folder + temporary_name(current_process_id(), n);
    const int slot = register_temporary(candidate);
    if (attempt(candidate)) {
      out.temp_path = candidate;
      out.temp_slot = slot;
      return true;
    }
    const int error = errno;
    forget_temporary(slot);
    if (error != EEXIST) return false;
  }
  return false;
}

bool create_named(output_file& out) {
  return claim_temporary_name(out, [&out](const std::string& candidate) {
    out.fd = open_retrying(candidate.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    return out.fd >= 0;
  });
}

bool create_temporary(output_file& out) { return create_unnamed(out) || create_named(out); }

// Gives the unnamed file its temporary name, the first of this process that
// is free in the folder, so that the rename can put it in place.
bool name_unnamed(output_file& out) {
#ifdef O_TMPFILE
  const std::string self = "/proc/self/fd/" + std::to_string(out.fd);
  return claim_temporary_name(out, [&self](const std::string& candidate) {
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0;
  });
#else
  (void)out;
  return false;
#endif
}

// A result that changes nothing for the caller.
void ignore(int) {}

// The owner and group first (changing them may clear the set-id bits of the
// mode), then the mode. Where the process may not set the owner, it tries
// the group alone; where it may set neither, the file stays ours.
void keep_attributes(const output_file& out) {
  if (out.replacing) {
    if (::fchown(out.fd, static_cast<uid_t>(out.kept_owner), static_cast<gid_t>(out.kept_group)) != 0) {
      ignore(::fchown(out.fd, static_cast<uid_t>(-1), static_cast<gid_t>(out.kept_group)));
    }
    ignore(::fchmod(out.fd, static_cast<mode_t>(out.kept_mode)));
    return;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ignore(::fchmod(out.fd, 0666 & ~mask));
}

bool put_in_place(const output_file& out) { return ::rename(out.temp_path.c_str(), out.path.c_str()) == 0; }
void remove_file(const std::string& path) { ::unlink(path.c_str()); }
#endif

void flush_buffer(output_file& out) {
  if (!out.failed && !write_all(out.fd, out.buffer.data(), out.buffer.size())) {
    out.failed = true;
  }
#ifdef __linux__
  // The disk starts on each block while the next is made, so that the sync
  // at the commit waits for the last blocks only. Advice: a failure changes
  // nothing.
  if (!out.failed && !out.direct && !out.buffer.empty()) {
    ::sync_file_range(out.fd, out.written, static_cast<off_t>(out.buffer.size()), SYNC_FILE_RANGE_WRITE);
  }
#endif
  out.written += static_cast<long long>(out.buffer.size());
  out.buffer.clear();
}

void forget_name(output_file& out) {
  forget_temporary(out.temp_slot);
  out.temp_slot = -1;
  out.temp_path.clear();
}

}  // namespace

output_file::~output_file() { output_discard(*this); }

void output_set_memory_target(std::string* target) { g_memory_target = target; }

bool output_is_file(const std::string& output_path, const std::string& input_path) {
  return g_memory_target == nullptr && same_file(output_path, input_path);
}

int output_open(output_file& out, const std::string& path) {
  output_discard(out);
  out.path = path;
  out.folder.clear();
  out.direct = out.replacing = false;
  out.failed = false;
  out.written = 0;
  out.buffer.clear();
  if (g_memory_target != nullptr) {
    out.memory = g_memory_target;
    return 1;
  }

  // A symbolic link stays a link: the file it names is replaced.
  out.path = follow_links(path);
  if (out.path.empty()) return 0;  // a loop of links
#ifdef _WIN32
  if (open_direct(out)) return out.fd >= 0 ? 1 : 0;
#endif
  struct stat existing {};
  if (::stat(out.path.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) return 0;
    if (!S_ISREG(existing.st_mode)) {
      out.direct = true;
      out.fd = open_retrying(out.path.c_str(), O_WRONLY | O_TRUNC | k_open_flags);
      return out.fd >= 0 ? 1 : 0;
    }
    if ((existing.st_mode & S_IWUSR) == 0) return 0;
    out.replacing = true;
    out.kept_mode = static_cast<unsigned>(existing.st_mode & 07777);
    out.kept_owner = static_cast<unsigned>(existing.st_uid);
    out.kept_group = static_cast<unsigned>(existing.st_gid);
  }

  out.folder = folder_of(out.path);
  remove_leftover_temporaries(out.folder);
  if (!create_temporary(out)) {
    output_discard(out);
    return 0;
  }
  out.buffer.reserve(k_block_size);
  return 1;
}

void output_write(output_file& out, std::string_view text) {
  if (out.memory != nullptr) {
    out.buffer.append(text);
    return;
  }
  if (out.fd < 0) return;
  out.buffer.append(text);
  if (out.buffer.size() >= k_block_size) flush_buffer(out);
}

char* output_room(output_file& out, std::size_t size) {
  if (out.memory == nullptr && !out.buffer.empty() && out.buffer.size() + size > k_block_size) {
    flush_buffer(out);
  }
  const std::size_t at = out.buffer.size();
  out.buffer.resize(at + size);
  return out.buffer.data() + at;
}

int output_commit(output_file& out) {
  if (out.memory != nullptr) {
    out.memory->swap(out.buffer);
    out.memory = nullptr;
    out.buffer.clear();
    return 1;
  }
  if (out.fd < 0) return 0;
  flush_buffer(out);
  if (out.direct) {
    bool ok = !out.failed && sync_direct(out.fd);
    ok = ::close(out.fd) == 0 && ok;
    out.fd = -1;
    return ok ? 1 : 0;
  }

  // The file must be on the disk before its name replaces the old file's.
  bool ok = !out.failed && sync_file(out.fd);
  if (ok) keep_attributes(out);
  if (ok && out.temp_path.empty()) ok = name_unnamed(out);
  ok = (::close(out.fd) == 0 || errno == EINTR) && ok;
  out.fd = -1;
  ok = ok && put_in_place(out);
  if (!ok) {
    output_discard(out);
    return 0;
  }
  forget_name(out);
  // The new name lasts only once its folder is on the disk too.
  return sync_folder(out.folder) ? 1 : 0;
}

void output_discard(output_file& out) {
  out.memory = nullptr;
  if (out.fd >= 0) ::close(out.fd);
  out.fd = -1;
  if (!out.temp_path.empty()) remove_file(out.temp_path);
  forget_name(out);
  out.buffer.clear();
}
