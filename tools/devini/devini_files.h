#pragma once
// Whole-file reading and writing for the devini tool.

#include <functional>
#include <string>

// Reads every byte of a file. Returns 1, or 0 when it cannot be opened.
int ReadWholeFile(const std::string& path, std::string& bytes);

// Writes bytes to a temporary file beside path and renames it into place
// once it is complete, so that path never holds a half-written file. When
// accept is given it examines the finished temporary file first; when it
// returns 0 the temporary file is removed and the result is -1.
// Returns 1 on success, 0 when the file could not be written.
int WriteFileInPlace(const std::string& path, const std::string& bytes,
                     const std::function<int(const std::string& tempPath)>& accept = {});
