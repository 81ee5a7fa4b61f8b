#pragma once
// The fixed message texts of the system and the names that select them.
// Every entry of the table has a name: a completion notice, a general
// message code, or a data-error category with one of its codes. The table
// (messages.cpp) places each text by its name, so that the order of the
// entries follows from these enumerations and cannot drift from them.

#include <array>
#include <cstddef>

// Completion notices, named by their entry.
enum CompletionNotice {
    MSG_ENTRY_PACK_COMPLETED = 0,   // Pack completed!
    MSG_ENTRY_UNPACK_COMPLETED = 1, // Unpack completed!
};

// General message codes: entry = code + 2 for the first five; the codes
// after them came later and stand at the table's end, from entry 42 on.
enum MessageCode {
    MSG_CANT_OPEN = 0,         // Can't open file : %s
    MSG_FILE_NAME = 1,         // File name error : %s
    MSG_CANT_WRITE = 2,        // Can't write file : %s
    MSG_ILLEGAL_CHAR = 3,      // Illegal character : %s
    MSG_NOT_CONFIGURATION = 4, // document file is not configuration.
    // A read that failed (an I/O error), which would otherwise be taken for
    // the end of the file.
    MSG_CANT_READ = 5, // Can't read file : %s
    // An output of the run that is a file the run reads, or another of its
    // outputs (the same file by identity, links followed): nothing is
    // written. Each names the output's role, the other file's role and the
    // output's path.
    MSG_PACKED_IS_INI = 6,         // Packed file is the device INI file : %s
    MSG_PACKED_IS_PROPERTIES = 7,  // Packed file is the properties file : %s
    MSG_PACKED_IS_INPUT = 8,       // Packed file is an input file : %s
    MSG_OUTPUT_IS_INI = 9,         // Output file is the device INI file : %s
    MSG_OUTPUT_IS_PROPERTIES = 10, // Output file is the properties file : %s
    MSG_OUTPUT_IS_PACKED = 11,     // Output file is the packed file : %s
    MSG_OUTPUT_IS_OUTPUT = 12,     // Output file is another output file : %s
};

// Data-error categories. Each category's last code (..._DATA_AFTER_END)
// names an entry at the table's end: 39, 40 and 41 in this order.
enum DataErrorCategory {
    DATA_ERROR_HEX = 1,     // entry 7 + code
    DATA_ERROR_OPTION = 2,  // entry 19 + code
    DATA_ERROR_FILE = 4,    // fixed text, code ignored
    DATA_ERROR_SEGMENT = 6, // entry 29 + code
};

// Codes of the DATA_ERROR_HEX category ("Hex data error : ..."): the ROM
// data and the framing lines of ROM sections in a packed file.
enum HexErrorCode {
    HEX_ERROR_NOT_S_RECORD = 0,           // Not S record
    HEX_ERROR_NOT_SEQUENTIAL = 1,         // Data is not sequential
    HEX_ERROR_ILLEGAL_DATA = 2,           // Illegal data
    HEX_ERROR_TOO_MANY_DATA = 3,          // Too many data in one line
    HEX_ERROR_CHECK_SUM = 4,              // Check sum error
    HEX_ERROR_NOT_INTEL_RECORD = 5,       // Not Intel record
    HEX_ERROR_CAPACITY_OVER = 6,          // ROM capacity over
    HEX_ERROR_NOT_ENOUGH_DATA = 7,        // Not enough the ROM data
    HEX_ERROR_START_MARK = 8,             // Illegal start mark
    HEX_ERROR_END_MARK = 9,               // Illegal end mark
    HEX_ERROR_COMMENT = 10,               // Illegal comment
    HEX_ERROR_ILLEGAL_START_ADDRESS = 11, // Illegal start address
    HEX_ERROR_DATA_AFTER_END = 12,        // Data after the end record
};

// Codes of the DATA_ERROR_OPTION category ("Option data error : ...").
enum OptionErrorCode {
    OPTION_ERROR_START_MARK = 0,           // Illegal start mark
    OPTION_ERROR_OPTION_NUMBER = 1,        // Illegal option number
    OPTION_ERROR_SELECT_NUMBER = 2,        // Illegal select number
    OPTION_ERROR_END_MARK = 3,             // Illegal end mark
    OPTION_ERROR_COMMENT = 4,              // Illegal comment
    OPTION_ERROR_MASK_NOT_ENOUGH = 5,      // Mask data is not enough
    OPTION_ERROR_MODEL_NAME = 6,           // Illegal model name
    OPTION_ERROR_VERSION = 7,              // Illegal version
    OPTION_ERROR_SELECTION_NAME = 8,       // Illegal selection name
    OPTION_ERROR_SELECTION_NOT_ENOUGH = 9, // Selection is not enough
    OPTION_ERROR_DATA_AFTER_END = 10,      // Data after the end mark
};

// Codes of the DATA_ERROR_SEGMENT category ("LCD segment data error : ...").
enum SegmentErrorCode {
    SEGMENT_ERROR_START_MARK = 0,      // Illegal start mark
    SEGMENT_ERROR_SEGMENT_NO = 1,      // Illegal segment No
    SEGMENT_ERROR_AREA = 2,            // Illegal segment area
    SEGMENT_ERROR_OUTPUT = 3,          // Illegal segment output specification
    SEGMENT_ERROR_END_MARK = 4,        // Illegal end mark
    SEGMENT_ERROR_DATA_IN_LINE = 5,    // Illegal data in this line
    SEGMENT_ERROR_COMMENT = 6,         // Illegal comment
    SEGMENT_ERROR_DATA_NOT_ENOUGH = 7, // Data is not enough
    SEGMENT_ERROR_MODEL_NAME = 8,      // Illegal model name
    SEGMENT_ERROR_VERSION = 9,         // Illegal version
    SEGMENT_ERROR_DATA_AFTER_END = 10, // Data after the end mark
};

constexpr std::size_t kMessageCount = 50;
extern const std::array<const char*, kMessageCount> g_apszMessages;

// The text of general message `code` (MSG_...), or nullptr for a code that
// names none.
const char* GeneralMessageText(int code);

// The message of a data error, or nullptr for an unknown category or a code
// outside the category's range.
const char* DataErrorMessage(int category, int code);
