#include "text_input.h"

#include <cstring>

namespace {

constexpr std::size_t k_block_size = 1 << 20;
constexpr char k_end_of_file_mark = 0x1A;

std::optional<std::string_view> g_memory_source;

// Refills the block; false at the end of the file or on a read error.
bool refill(text_input& in) {
  if (in.ended || in.file == nullptr) return false;
  in.pos = 0;
  in.end = std::fread(in.block.data(), 1, in.block.size(), in.file);
  if (in.end == 0) {
    if (std::ferror(in.file)) in.failed = true;
    in.ended = true;
    return false;
  }
  return true;
}

// Position of the first LF, CR or end-of-file mark in [from, to), else to.
std::size_t find_special(const char* data, std::size_t from, std::size_t to) {
  std::size_t end = to;
  for (const char c : {'\n', '\r', k_end_of_file_mark}) {
    const void* found = std::memchr(data + from, c, end - from);
    if (found != nullptr) end = static_cast<std::size_t>(static_cast<const char*>(found) - data);
  }
  return end;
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
    in.ended = in.failed = false;
    return 1;
  }
  in.file = std::fopen(path.c_str(), "rb");
  if (in.file == nullptr) return 0;
  in.block.resize(k_block_size);
  in.pos = in.end = 0;
  in.ended = in.failed = false;
  return 1;
}

int text_read_line(text_input& in, std::string& line, std::size_t max_chars) {
  line.clear();
  while (line.size() < max_chars) {
    if (in.pos == in.end && !refill(in)) break;

    // Copy the run of ordinary characters in one go.
    const std::size_t room = max_chars - line.size();
    const std::size_t limit = in.end - in.pos < room ? in.end : in.pos + room;
    const std::size_t i = find_special(in.block.data(), in.pos, limit);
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
      in.pos = in.end;
      break;
    }
    // A CR: together with a following LF it is one line end.
    if (in.pos == in.end) refill(in);
    if (in.pos < in.end && in.block[in.pos] == '\n') {
      ++in.pos;
      line += '\n';
      return 1;
    }
    line += '\r';
  }
  return line.empty() ? 0 : 1;
}

void text_close(text_input& in) {
  if (in.file != nullptr) std::fclose(in.file);
  in.file = nullptr;
}
