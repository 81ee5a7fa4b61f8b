#pragma once
// Bounded reading and in-place writing for the devini tool.

#include "platform/raw_output_file.h"
#include "platform/status.h"
#include "platform/text_input_file.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// How reading an input ended.
enum DeviniRead {
    DEVINI_READ_DONE = 0,      // read to its end
    DEVINI_READ_CANT_OPEN = 1, // the file cannot be opened
    DEVINI_READ_TOO_LARGE = 2, // more bytes than the bound
    DEVINI_READ_FAILED = 3,    // a read failed (an I/O error) before the end
};

// Reads every byte of a file that holds at most maxBytes of them.
DeviniRead ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& bytes);

// Streams an open file through a fixed buffer: each piece read goes to
// `piece` (which may change it), and no more than maxBytes are taken.
using DeviniPiece = std::function<void(char* data, std::size_t size)>;
DeviniRead StreamFile(CTextInputFile& file, std::uint64_t maxBytes, const DeviniPiece& piece);

// What devini says of a file it could not write.
inline constexpr char kCannotWrite[] = "cannot write file";

// Writes a file under the output rule (platform/output_files.h): `write`
// puts the content into the output in pieces; it fails, with its input's
// message, when it cannot have the whole content, and succeeds otherwise
// (a failed write is the file's own, found at the commit). The file
// stands under its name only once it is complete.
// The failure is write's own, or "PATH: cannot write file"; with either
// an earlier file at path stays as it was and no temporary file is left.
Status WriteFileInPlace(const std::string& path, const std::function<Status(CRawOutputFile& file)>& write);

// Whether a text about to be written passes a check that reads it as a
// file: the check gets the path of the text on a volume of its own in
// memory, selected while it runs (the device INI loader reads by path).
bool TextPasses(const std::string& text, const std::function<bool(const std::string& path)>& check);

// Whether an output is the input it is made from (by identity: a link or
// another letter case too), which it would destroy.
bool OutputIsInput(const std::string& input, const std::string& output);
