#pragma once
// The device INI loader. A device INI file is a text of "key=value" lines,
// scrambled byte by byte with a one-byte exclusive-or mask, and read by
// position: the keys are ignored and every value is taken by its place after
// the "[ZKV PASSWORD]" marker line (position 0).

#include "platform/text_input_file.h"

#include <cstddef>
#include <string>
#include <vector>

// Most bytes one read takes into an INI line; the rest of a longer line is
// read as the next line.
constexpr std::size_t INI_LINE_PIECE = 2000;

// The mask of the build (CMake cache variable RAVELIST_INI_MASK).
unsigned char DefaultIniMask();

// Applies the scrambling transform in place; it is its own inverse.
void ScrambleIniBytes(std::string& bytes, unsigned char mask);

// The counted lines from the marker line on, line ends removed; index is the
// position. Rebuilt by every ReadIniLines call.
extern std::vector<std::string> g_aIniLines;

// Reads one line from a file opened for raw reading, unscrambling every
// byte: the line ends after an unscrambled LF (kept), after INI_LINE_PIECE
// bytes, or at the end of the file. Returns 0 at the end of the file before
// the first byte, else 1.
int ReadScrambledLine(CTextInputFile& file, std::string& line, unsigned char mask);

// Reads the INI lines of a file into g_aIniLines. Returns 1 when both the
// "[VERSION]" and the "[ZKV PASSWORD]" lines were seen, 0 when the file could
// not be opened or lacks one of them.
int ReadIniLines(const std::string& path);
int ReadIniLines(const std::string& path, unsigned char mask);

// The value at a position of g_aIniLines: the text after the "=" that ends
// the key (leading "=" characters skipped); empty when there is none or the
// position lies beyond the last line.
std::string IniValue(std::size_t position);

// Rebuilds g_deviceInfo and g_bNonSequentialData from a device INI file.
// Returns 1 when the model was rebuilt; 0 when the file could not be opened
// or is no device INI file, and then the previous model stays as it was.
int LoadDeviceIni(const std::string& path);
int LoadDeviceIni(const std::string& path, unsigned char mask);
