#include "text_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#endif

namespace {

constexpr std::size_t k_block_size = 1 << 20;
constexpr char k_end_of_file_mark = 0x1A;

std::optional<std::string_view> g_memory_source;

#ifdef _WIN32
constexpr int k_open_flags = O_RDONLY | O_BINARY;
#else
constexpr int k_open_flags = O_RDONLY | O_CLOEXEC;
#endif

void forget_searches(text_input& in) { in.next_lf = in.next_cr = in.next_mark = text_input::search{}; }

// Reads the next block of the file into in.block; its size, 0 at the end of
// the file. A read that fails sets in.failed and gives 0 too: what follows
// the failure is unknown, so nothing after it may count as read.
std::size_t read_block(text_input& in) {
  for (;;) {
    const auto n = ::read(in.fd, in.block.data(), static_cast<unsigned>(in.block.size()));
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno == EINTR) continue;
    in.failed = true;
    return 0;
  }
}

// Refills the block; false at the end of the file or on a read error.
bool refill(text_input& in) {
  if (in.ended || in.fd < 0) return false;
  in.pos = 0;
  forget_searches(in);
  in.end = read_block(in);
  if (in.end == 0) {
    in.ended = true;
    return false;
  }
  return true;
}

// Index of the next c at or after in.pos, else in.end.
std::size_t next_in_block(text_input& in, text_input::search& found, char c) {
  if (in.pos < found.from || in.pos > found.at) {
    const void* hit = std::memchr(in.block.data() + in.pos, c, in.end - in.pos);
    found.from = in.pos;
    found.at = hit != nullptr ? static_cast<std::size_t>(static_cast<const char*>(hit) - in.block.data())
                              : in.end;
  }
  return found.at;
}

// Position of the first LF, CR or end-of-file mark from in.pos on, at most
// limit.
std::size_t find_special(text_input& in, std::size_t limit) {
  std::size_t end = next_in_block(in, in.next_lf, '\n');
  end = std::min(end, next_in_block(in, in.next_cr, '\r'));
  end = std::min(end, next_in_block(in, in.next_mark, k_end_of_file_mark));
  return std::min(end, limit);
}

}  // namespace

text_input::~text_input() { text_close(*this); }

void text_set_memory_source(std::optional<std::string_view> bytes) { g_memory_source = bytes; }

int text_open(text_input& in, const std::string& path) {
  text_close(in);
  if (g_memory_source) {
    // The whole source is the one block; with no file, nothing refills it.
    in.block.assign(g_memory_source->begin(), g_memory_source->end());
    in.pos = 0;
    in.end = in.block.size();
    in.ended = in.failed = in.mark_met = false;
    in.after_mark = 0;
    forget_searches(in);
    return 1;
  }
  do {
    in.fd = ::open(path.c_str(), k_open_flags);
  } while (in.fd < 0 && errno == EINTR);
  if (in.fd < 0) return 0;
  // A folder opens on some hosts, but it holds no text to read.
  struct stat st {};
  if (::fstat(in.fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    text_close(in);
    return 0;
  }
  in.block.resize(k_block_size);
  in.pos = in.end = in.after_mark = 0;
  in.ended = in.failed = in.mark_met = false;
  forget_searches(in);
  return 1;
}

int text_read_line(text_input& in, std::string& line, std::size_t max_chars) {
  line.clear();
  while (line.size() < max_chars) {
    if (in.pos == in.end && !refill(in)) break;

    // Copy the run of ordinary characters in one go.
    const std::size_t room = max_chars - line.size();
    const std::size_t limit = in.end - in.pos < room ? in.end : in.pos + room;
    const std::size_t i = find_special(in, limit);
    if (i < limit && in.block[i] == '\n') {
      // The usual case: the whole line, its LF included, in one piece.
      line.append(in.block.data() + in.pos, i + 1 - in.pos);
      in.pos = i + 1;
      return 1;
    }
    line.append(in.block.data() + in.pos, i - in.pos);
    in.pos = i;
    if (i == limit) continue;

    const char c = in.block[in.pos++];
    if (c == '\n') {
      line += '\n';
      return 1;
    }
    if (c == k_end_of_file_mark) {
      in.ended = true;
      in.mark_met = true;
      in.after_mark = in.pos;
      in.pos = in.end;
      break;
    }
    // A CR: together with a following LF it is one line end.
    if (in.pos == in.end) refill(in);
    if (in.failed) return 0;
    if (in.pos < in.end && in.block[in.pos] == '\n') {
      ++in.pos;
      line += '\n';
      return 1;
    }
    line += '\r';
  }
  return line.empty() || in.failed ? 0 : 1;
}

int text_read_after_mark(text_input& in, std::string& piece, std::size_t max_chars) {
  piece.clear();
  if (!in.mark_met) return 0;
  for (;;) {
    if (in.after_mark == in.end) {
      // The block is used up: the next one comes straight from the file.
      // The line reader stays at its end (pos == end, ended set).
      if (in.fd < 0) break;
      in.end = read_block(in);
      in.pos = in.end;
      in.after_mark = 0;
      forget_searches(in);
      if (in.end == 0) break;
    }
    const char c = in.block[in.after_mark++];
    if (c == '\n' || c == '\r' || c == k_end_of_file_mark) {
      if (!piece.empty()) return 1;
    } else if (piece.size() < max_chars) {
      piece += c;
    }
  }
  return piece.empty() || in.failed ? 0 : 1;
}

void text_close(text_input& in) {
  if (in.fd >= 0) ::close(in.fd);
  in.fd = -1;
}
