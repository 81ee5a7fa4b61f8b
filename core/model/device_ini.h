#pragma once
// The device INI loader. A device INI file is a text of "key=value" lines,
// scrambled byte by byte with a one-byte exclusive-or mask, and read by
// position: the keys are ignored and every value is taken by its place after
// the "[ZKV PASSWORD]" marker line (position 0).

#include "platform/text_input_file.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The cursor of a walk over the model (model/model_cursor.h), declared only:
// a caller that passes none needs nothing of it.
struct ModelCursor;

// Most bytes one read takes into an INI line; the rest of a longer line is
// read as the next line.
constexpr std::size_t INI_LINE_PIECE = 2000;

// The bounds of a device INI file. A real one is a few KiB and a few hundred
// lines; a file past either bound is refused as too large once the reading
// reaches it, so that no input makes the loader's memory grow with its size.
// The byte bound ends a file without end (/dev/zero, whose bytes never form
// the marker line) and one of long lines, read in pieces. The line bound is
// the one memory needs: the model grows with the lines from the marker on,
// as a count makes up to as many records as there are lines after it, each
// taking memory even where it lies beyond the last line and is empty (and
// -d puts its folder in front of every file's path). At 16384 lines the
// largest model a crafted file makes takes about 10 MiB (bench/run measures
// it).
constexpr std::uint64_t INI_FILE_MAX = 1u << 20;
constexpr std::size_t INI_LINES_MAX = 16384;

// Why ReadIniLines or LoadDeviceIni returned 0.
enum IniReadFault {
    INI_READ_COMPLETE = 0,  // the file was read to its end: it is no device INI file
    INI_READ_CANT_OPEN = 1, // the file cannot be opened (missing, a folder, no permission)
    INI_READ_TOO_LARGE = 2, // more than INI_FILE_MAX bytes or INI_LINES_MAX lines from the marker on
    INI_READ_FAILED = 3,    // a read failed (an I/O error): the rest of the file is unknown
};

// The mask of the build (CMake cache variable RAVELIST_INI_MASK).
unsigned char DefaultIniMask();

// Applies the scrambling transform in place; it is its own inverse.
void ScrambleIniBytes(std::string& bytes, unsigned char mask);

// The counted lines from the marker line on, line ends removed; index is the
// position.
using IniLines = std::vector<std::string>;

// Reads one line from a file opened for raw reading, unscrambling every
// byte: the line ends after an unscrambled LF (kept), after INI_LINE_PIECE
// bytes, or at the end of the file. Returns 0 at the end of the file before
// the first byte, else 1.
int ReadScrambledLine(CTextInputFile& file, std::string& line, unsigned char mask);

// Reads the INI lines of a file into `lines`. Returns 1 when both the
// "[VERSION]" and the "[ZKV PASSWORD]" lines were seen, 0 when the file could
// not be opened, lacks one of them, is too large or could not be read to its
// end; fault says which. A file that cannot be opened leaves `lines` as they
// were; one that is too large or cannot be read leaves them empty (a read
// error is never taken for the end of the file).
int ReadIniLines(const std::string& path, IniLines& lines);
int ReadIniLines(const std::string& path, unsigned char mask, IniLines& lines);
int ReadIniLines(const std::string& path, unsigned char mask, IniReadFault& fault, IniLines& lines);

// The value at a position of the lines: the text after the "=" that ends
// the key (leading "=" characters skipped); empty when there is none or the
// position lies beyond the last line.
std::string IniValue(const IniLines& lines, std::size_t position);

// Rebuilds g_deviceInfo from a device INI file, its non-sequential setting
// included; a cursor handed to it forgets its places (they pointed into the
// model replaced). Returns 1 when the model was rebuilt; 0 when the file
// could not be opened, is no device INI file, is too large or could not be
// read to its end (fault says which), and then the previous model and the
// cursor stay as they were.
int LoadDeviceIni(const std::string& path, IniReadFault& fault);
int LoadDeviceIni(const std::string& path, ModelCursor& cursor);
int LoadDeviceIni(const std::string& path, unsigned char mask, ModelCursor& cursor);
int LoadDeviceIni(const std::string& path, IniReadFault& fault, ModelCursor& cursor);
int LoadDeviceIni(const std::string& path, unsigned char mask, IniReadFault& fault, ModelCursor& cursor);
