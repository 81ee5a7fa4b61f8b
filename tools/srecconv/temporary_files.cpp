#include "temporary_files.h"

#include <array>
#include <cstring>

#ifdef _WIN32
#include <windows.h>

#include <atomic>
#else
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#endif

namespace {

// The temporary files of every tool of the package.
constexpr std::string_view k_bases[] = {"Pack.tmp",    "UnPack.tmp",   "RomPrep.tmp",
                                        "DevIni.tmp",  "SrecConv.tmp", "ravelist.ini.tmp"};

// More digits than a process id or a counter of ours has.
constexpr std::size_t k_most_digits = 9;

// A run of decimal digits at `at`; false when there is none or it is longer
// than k_most_digits.
bool read_number(std::string_view text, std::size_t& at, unsigned long& value) {
  const std::size_t start = at;
  value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    if (at - start == k_most_digits) return false;
    value = value * 10 + static_cast<unsigned long>(text[at] - '0');
    ++at;
  }
  return at > start;
}

// The registered temporary files. A slot's path is complete before its flag
// is set, so a handler that sees the flag sees the whole path.
constexpr std::size_t k_path_size = 4096;
constexpr std::size_t k_slot_count = 8;

#ifdef _WIN32
struct temporary_slot {
  char path[k_path_size];
  std::atomic<bool> used;
};
#else
struct temporary_slot {
  char path[k_path_size];
  volatile std::sig_atomic_t used;
};
#endif
std::array<temporary_slot, k_slot_count> g_slots{};
bool g_handlers_installed = false;

#ifdef _WIN32
// Runs on a thread of its own; the default handler after it ends the
// process. The file is open, but it was opened to be deleted while open: it
// goes with the process's last handle, which the end of the process closes.
BOOL WINAPI remove_temporaries(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      for (temporary_slot& slot : g_slots) {
        if (slot.used) ::DeleteFileA(slot.path);
      }
      break;
    default:
      break;
  }
  return FALSE;
}

void install_handlers() { ::SetConsoleCtrlHandler(remove_temporaries, TRUE); }
#else
constexpr int k_cleanup_signals[] = {SIGINT, SIGTERM, SIGHUP};

// Only calls a signal handler may make: unlink, then the signal again with
// its default action (SA_RESETHAND restored it on entry, SA_NODEFER lets it
// through at once).
void remove_temporaries_and_end(int signal) {
  for (temporary_slot& slot : g_slots) {
    if (slot.used) ::unlink(slot.path);
  }
  ::raise(signal);
}

void install_handlers() {
  for (const int signal : k_cleanup_signals) {
    struct sigaction previous {};
    // An ignored signal stays ignored, another handler stays in place.
    if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = remove_temporaries_and_end;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    ::sigaction(signal, &action, nullptr);
  }
}
#endif

}  // namespace

std::string temporary_name(unsigned long pid, unsigned long n) {
  std::string name(k_temporary_base);
  name += '.';
  name += std::to_string(pid);
  name += '.';
  name += std::to_string(n);
  return name;
}

bool parse_temporary_name(std::string_view name, unsigned long& pid) {
  for (const std::string_view base : k_bases) {
    if (name.size() <= base.size() || name.substr(0, base.size()) != base || name[base.size()] != '.') {
      continue;
    }
    std::size_t at = base.size() + 1;
    unsigned long n = 0;
    if (!read_number(name, at, pid) || at >= name.size() || name[at] != '.') return false;
    ++at;
    return read_number(name, at, n) && at == name.size();
  }
  return false;
}

#ifdef _WIN32
unsigned long current_process_id() { return ::GetCurrentProcessId(); }

bool process_is_running(unsigned long pid) {
  if (pid == 0) return false;
  const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (process == nullptr) {
    // No such process; a process we may not look at runs, as another user.
    return ::GetLastError() == ERROR_ACCESS_DENIED;
  }
  DWORD code = 0;
  const bool running = ::GetExitCodeProcess(process, &code) == 0 || code == STILL_ACTIVE;
  ::CloseHandle(process);
  return running;
}

void remove_leftover_temporaries(const std::string& folder) {
  WIN32_FIND_DATAA found;
  const HANDLE search = ::FindFirstFileA((folder + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    unsigned long pid = 0;
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) continue;
    if (!parse_temporary_name(found.cFileName, pid) || pid == current_process_id() || process_is_running(pid)) {
      continue;
    }
    ::DeleteFileA((folder + found.cFileName).c_str());
  } while (::FindNextFileA(search, &found));
  ::FindClose(search);
}
#else
unsigned long current_process_id() { return static_cast<unsigned long>(::getpid()); }

bool process_is_running(unsigned long pid) {
  // An id no pid_t holds is no process; EPERM: it runs, as another user.
  if (pid == 0 || pid > static_cast<unsigned long>(INT_MAX)) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

void remove_leftover_temporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    unsigned long pid = 0;
    if (!parse_temporary_name(entry->d_name, pid) || pid == current_process_id() || process_is_running(pid)) {
      continue;
    }
    const std::string path = folder + entry->d_name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
  }
  ::closedir(dir);
}
#endif

int register_temporary(const std::string& path) {
  if (path.size() >= k_path_size) return -1;
  if (!g_handlers_installed) {
    g_handlers_installed = true;
    install_handlers();
  }
  for (std::size_t i = 0; i < g_slots.size(); ++i) {
    temporary_slot& slot = g_slots[i];
    if (slot.used) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.used = 1;  // only now may a handler look at the path
    return static_cast<int>(i);
  }
  return -1;
}

void forget_temporary(int slot) {
  if (slot >= 0 && static_cast<std::size_t>(slot) < g_slots.size()) g_slots[static_cast<std::size_t>(slot)].used = 0;
}
