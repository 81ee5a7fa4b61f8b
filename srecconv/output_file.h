// An output file that appears only when complete: the text goes to a
// temporary file in the destination folder, which is flushed to disk and then
// renamed over the destination in one step. A failed run leaves the
// destination as it was and no temporary file behind.
//
// The replacement behaves like writing the file in place in what a user can
// see: a read-only file is refused, a symbolic link stays a link (the file it
// points to is replaced), the permissions stay, and a device or pipe (such as
// /dev/null) is written directly, as it cannot be replaced.
#pragma once

#include <string>
#include <string_view>

// The line end of the text written: CR LF on Windows, LF elsewhere (what a
// text-mode write gives on each).
#ifdef _WIN32
inline constexpr std::string_view k_line_end = "\r\n";
#else
inline constexpr std::string_view k_line_end = "\n";
#endif

struct output_file {
  std::string path;       // the file replaced at the end
  std::string temp_path;  // the temporary file while it is being written;
                          // empty when writing directly to a device or pipe
  int fd = -1;
  std::string* memory = nullptr;  // memory mode: receives the text at commit
  std::string buffer;     // text not yet written
  bool failed = false;    // a write failed
  long long written = 0;  // bytes written into the file so far

  output_file() = default;
  output_file(const output_file&) = delete;
  output_file& operator=(const output_file&) = delete;
  ~output_file();
};

// Memory mode, for the fuzz target and tests, so that a run touches no disk:
// while a target is set, output_open creates no file whatever path it is
// given; output_commit replaces the target's text with all text written and
// succeeds, and output_discard leaves the target as it was. nullptr goes back
// to files. The target must outlive the output files opened meanwhile.
void output_set_memory_target(std::string* target);

// Creates the temporary file for path. Returns 1, or 0 when path cannot be
// written (a folder, a read-only file, a folder that does not exist).
int output_open(output_file& out, const std::string& path);

// Appends text; it is written in large blocks.
void output_write(output_file& out, std::string_view text);
// Appends `size` characters that the caller writes in place at the pointer
// returned (valid until the next call on the file), as output_write would
// append them.
char* output_room(output_file& out, std::size_t size);

// Writes the rest, flushes the file to disk, closes it and renames it to the
// destination. Returns 1, or 0 when any of that failed (the temporary file
// is then removed).
int output_commit(output_file& out);

// Closes and removes the temporary file, if any.
void output_discard(output_file& out);
