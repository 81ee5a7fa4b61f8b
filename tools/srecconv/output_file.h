// An output file that appears only when complete: the text goes to a
// temporary file in the destination's folder, which is flushed to disk and
// then renamed over the destination in one step, and the folder is synced so
// that the new name lasts. A failed run leaves the destination as it was and
// no temporary file behind: on Linux the temporary file has no name until the
// rename (O_TMPFILE); elsewhere it is named SrecConv.tmp.PID.N, an interrupt
// deletes it, and a later run into the folder removes what a killed one left
// (temporary_files.h).
//
// The replacement behaves like writing the file in place in what a user can
// see: a read-only file is refused, a symbolic link stays a link (the file it
// points to is replaced), the permissions stay (and the owner and group where
// the process may set them), and a device or pipe (such as /dev/null) is
// written directly, as it cannot be replaced.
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
  std::string path;       // the file replaced at the end, links followed
  std::string folder;     // its folder: empty, or ending in a separator
  std::string temp_path;  // the temporary file's name while it has one
  int temp_slot = -1;     // its registration with the interrupt clean-up
  bool direct = false;    // written directly to a device or pipe
  bool replacing = false;  // a file stood at path: its attributes are kept
  unsigned kept_mode = 0;
  unsigned kept_owner = 0;
  unsigned kept_group = 0;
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

// Creates the temporary file for path, after removing the leftovers of
// killed runs in its folder. Returns 1, or 0 when path cannot be written (a
// folder, a read-only file, a folder that does not exist).
int output_open(output_file& out, const std::string& path);

// Whether writing output_path would change the file at input_path: both name
// one file, by identity after links (file_identity.h). Never in memory mode.
bool output_is_file(const std::string& output_path, const std::string& input_path);

// Appends text; it is written in large blocks.
void output_write(output_file& out, std::string_view text);
// Appends `size` characters that the caller writes in place at the pointer
// returned (valid until the next call on the file), as output_write would
// append them.
char* output_room(output_file& out, std::size_t size);

// Writes the rest, flushes the file to disk, closes it, renames it to the
// destination and syncs the folder. Returns 1, or 0 when any of that failed
// (the temporary file is then removed; a failed sync of the folder comes
// after the rename, so the new file may stand already).
int output_commit(output_file& out);

// Closes and removes the temporary file, if any.
void output_discard(output_file& out);
