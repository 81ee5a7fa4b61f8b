// Which file a path names, links followed: two paths name the same file when
// their identities are equal, whatever the names, links and hard links
// between them.
#pragma once

#include <cstdint>
#include <string>

struct file_identity {
  bool known = false;        // the path names an existing file
  std::uint64_t volume = 0;  // device (POSIX), volume serial (Windows)
  std::uint64_t index = 0;   // inode (POSIX), file index (Windows)
};

file_identity identify_file(const std::string& path);

// Whether both paths name one existing file.
bool same_file(const std::string& a, const std::string& b);
