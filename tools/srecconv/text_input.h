// A text input file read in large blocks, with the line rules of a text-mode
// read on every host: CR LF reads as LF, a byte 0x1A ends the file, and a read
// of at most N characters keeps the LF when it fits (a longer line comes in
// pieces, each read on its own). A read that fails is no end of the file: it
// sets `failed`, and the reads report nothing more, not even the part of a
// line read before it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct text_input {
  int fd = -1;  // none in memory mode
  std::vector<char> block;
  std::size_t pos = 0;   // next unread byte of block
  std::size_t end = 0;   // bytes in block
  bool ended = false;    // end of file or 0x1A reached
  bool failed = false;   // a read error occurred
  bool mark_met = false;      // the reading of lines stopped at a 0x1A
  std::size_t after_mark = 0;  // next byte of block after the 0x1A, for
                               // text_read_after_mark
  // Searches of the block for the characters a line read stops at: none
  // of the character lies from index `from` up to index `at` (where it is,
  // or the block's end). A search is reused while the position lies in it.
  struct search {
    std::size_t from = static_cast<std::size_t>(-1);
    std::size_t at = 0;
  };
  search next_lf, next_cr, next_mark;

  text_input() = default;
  text_input(const text_input&) = delete;
  text_input& operator=(const text_input&) = delete;
  ~text_input();
};

// Opens a file for reading. Returns 1, or 0 when it cannot be opened or is a
// folder.
int text_open(text_input& in, const std::string& path);

// Memory mode, for the fuzz target and tests, so that a run touches no disk:
// while a source is set, text_open reads a copy of these bytes, whatever
// path it is given, and always succeeds. std::nullopt goes back to files.
// The bytes must live until text_open has been called.
void text_set_memory_source(std::optional<std::string_view> bytes);

// Reads the next line of at most max_chars characters (the LF included when
// it fits) into line. Returns 1, or 0 at the end of the file or on a read
// error (then in.failed is set, and a line cut short by it is not returned).
int text_read_line(text_input& in, std::string& line, std::size_t max_chars);

// After the reading of lines stopped at a 0x1A: the next piece of the bytes
// that follow it, as the file holds them, split at LF, CR and 0x1A (which
// belong to no piece); empty pieces are skipped. A piece is cut to its first
// max_chars characters, the rest of it skipped. Returns 1, or 0 when no
// piece is left, no 0x1A was met, or on a read error (then in.failed is
// set).
int text_read_after_mark(text_input& in, std::string& piece, std::size_t max_chars);

void text_close(text_input& in);
