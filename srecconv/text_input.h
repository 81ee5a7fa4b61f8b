// A text input file read in large blocks, with the line rules of a text-mode
// read on every host: CR LF reads as LF, a byte 0x1A ends the file, and a read
// of at most N characters keeps the LF when it fits (a longer line comes in
// pieces, each read on its own).
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

struct text_input {
  std::FILE* file = nullptr;
  std::vector<char> block;
  std::size_t pos = 0;   // next unread byte of block
  std::size_t end = 0;   // bytes in block
  bool ended = false;    // end of file or 0x1A reached
  bool failed = false;   // a read error occurred

  text_input() = default;
  text_input(const text_input&) = delete;
  text_input& operator=(const text_input&) = delete;
  ~text_input();
};

// Opens a file for reading. Returns 1, or 0 when it cannot be opened.
int text_open(text_input& in, const std::string& path);

// Reads the next line of at most max_chars characters (the LF included when
// it fits) into line. Returns 1, or 0 at the end of the file or on a read
// error (then in.failed is set).
int text_read_line(text_input& in, std::string& line, std::size_t max_chars);

void text_close(text_input& in);
