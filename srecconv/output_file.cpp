#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

namespace {

#ifdef _WIN32
// Windows: files are opened without text conversion (the line ends are
// written as they are meant), a folder ends at either separator, the
// destination is replaced by MoveFileEx, and the permissions are the
// read-only attribute, which a new file does not have.
constexpr int k_open_flags = O_BINARY;
bool is_separator(char c) { return c == '/' || c == '\\'; }
int sync_file(int fd) { return ::_commit(fd); }
bool replace_file(const std::string& from, const std::string& to) {
  return ::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
std::string real_path(const std::string& path) {
  char* full = ::_fullpath(nullptr, path.c_str(), 0);
  std::string result = full != nullptr ? full : path;
  std::free(full);
  return result;
}
bool set_mode(int, const std::string&) { return true; }
#else
constexpr int k_open_flags = O_CLOEXEC;
bool is_separator(char c) { return c == '/'; }
int sync_file(int fd) { return ::fsync(fd); }
bool replace_file(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}
// A symbolic link stays a link: the file it points to is replaced.
std::string real_path(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  std::string result = resolved != nullptr ? resolved : path;
  std::free(resolved);
  return result;
}
// The temporary file is private to us at first; give it the permissions the
// destination has, or those a newly created file would get.
mode_t destination_mode(const std::string& path) {
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
    return existing.st_mode & 07777;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}
bool set_mode(int fd, const std::string& path) { return ::fchmod(fd, destination_mode(path)) == 0; }
#endif

constexpr std::size_t k_block_size = 1 << 20;

std::string* g_memory_target = nullptr;

bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

void flush_buffer(output_file& out) {
  if (!out.failed && !write_all(out.fd, out.buffer.data(), out.buffer.size())) {
    out.failed = true;
  }
#ifdef __linux__
  // The disk starts on each block while the next is made, so that the sync
  // at the commit waits for the last blocks only. Advice: a failure changes
  // nothing.
  if (!out.failed && !out.temp_path.empty() && !out.buffer.empty()) {
    ::sync_file_range(out.fd, out.written, static_cast<off_t>(out.buffer.size()), SYNC_FILE_RANGE_WRITE);
  }
#endif
  out.written += static_cast<long long>(out.buffer.size());
  out.buffer.clear();
}


}  // namespace

output_file::~output_file() { output_discard(*this); }

void output_set_memory_target(std::string* target) { g_memory_target = target; }

int output_open(output_file& out, const std::string& path) {
  output_discard(out);
  out.path = path;
  out.failed = false;
  out.written = 0;
  out.buffer.clear();
  if (g_memory_target != nullptr) {
    out.memory = g_memory_target;
    return 1;
  }

  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) return 0;
    if (!S_ISREG(existing.st_mode)) {
      out.fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | k_open_flags);
      return out.fd >= 0 ? 1 : 0;
    }
    if ((existing.st_mode & S_IWUSR) == 0) return 0;
    out.path = real_path(path);
  }

  std::size_t slash = out.path.size();
  while (slash > 0 && !is_separator(out.path[slash - 1])) --slash;
  const std::string folder = out.path.substr(0, slash);
  const std::string pattern = folder + ".srecconv-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  out.fd = ::mkstemp(name.data());
  if (out.fd < 0) return 0;
  out.temp_path = name.data();
#ifdef _WIN32
  ::_setmode(out.fd, O_BINARY);
#endif
  if (!set_mode(out.fd, out.path)) {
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
  const bool replacing = !out.temp_path.empty();
  bool ok = !out.failed && (!replacing || sync_file(out.fd) == 0);
  ok = ::close(out.fd) == 0 && ok;
  out.fd = -1;
  if (replacing) ok = ok && replace_file(out.temp_path, out.path);
  if (!ok) {
    output_discard(out);
    return 0;
  }
  out.temp_path.clear();
  return 1;
}

void output_discard(output_file& out) {
  out.memory = nullptr;
  if (out.fd >= 0) ::close(out.fd);
  out.fd = -1;
  if (!out.temp_path.empty()) ::unlink(out.temp_path.c_str());
  out.temp_path.clear();
  out.buffer.clear();
}
