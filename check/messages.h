#pragma once
// The fixed message texts of the system and the codes that select them.

#include <cstddef>

// General message codes: entry = code + 2.
enum MessageCode {
    MSG_CANT_OPEN = 0,
    MSG_FILE_NAME = 1,
    MSG_CANT_WRITE = 2,
    MSG_ILLEGAL_CHAR = 3,
    MSG_NOT_CONFIGURATION = 4,
};

// Data-error categories.
enum DataErrorCategory {
    DATA_ERROR_HEX = 1,     // entry 7 + code
    DATA_ERROR_OPTION = 2,  // entry 19 + code
    DATA_ERROR_FILE = 4,    // fixed text, code ignored
    DATA_ERROR_SEGMENT = 6, // entry 29 + code
};

// Entries of the message table that callers name directly.
enum MessageEntry {
    MSG_ENTRY_PACK_COMPLETED = 0,
    MSG_ENTRY_UNPACK_COMPLETED = 1,
};

constexpr std::size_t kMessageCount = 42;
extern const char* const g_apszMessages[kMessageCount];

// The message of a data error, or nullptr for an unknown category or a code
// outside the category's range.
const char* DataErrorMessage(int category, int code);
