/*
 * Holds the fixed message texts in one flat table and turns a data error's category and code into
 * one of them. The lookup uses only positions, so the order of the strings and the block numbers
 * in the switch must change together.
 */
#include "check/messages.h"

// Callers reach entries by index, so a string inserted in the middle shifts all later ones; new
// texts go at the end, with kMessageCount raised. With too few strings the array still compiles,
// leaving null pointers at its end. Entries 2 to 5 each take one string argument for %s.
const char* const g_apszMessages[kMessageCount] = {
    "Pack completed!",
    "Unpack completed!",
    "Can't open file : %s",
    "File name error : %s",
    "Can't write file : %s",
    "Illegal character : %s",
    "document file is not configuration.",
    "Hex data error : Not S record",
    "Hex data error : Data is not sequential",
    "Hex data error : Illegal data",
    "Hex data error : Too many data in one line",
    "Hex data error : Check sum error",
    "Hex data error : Not Intel record",
    "Hex data error : ROM capacity over",
    "Hex data error : Not enough the ROM data",
    "Hex data error : Illegal start mark",
    "Hex data error : Illegal end mark",
    "Hex data error : Illegal comment",
    "Hex data error : Illegal start address",
    "Option data error : Illegal start mark",
    "Option data error : Illegal option number",
    "Option data error : Illegal select number",
    "Option data error : Illegal end mark",
    "Option data error : Illegal comment",
    "Option data error : Mask data is not enough",
    "Option data error : Illegal model name",
    "Option data error : Illegal version",
    "Option data error : Illegal selection name",
    "Option data error : Selection is not enough",
    "LCD segment data error : Illegal start mark",
    "LCD segment data error : Illegal segment No",
    "LCD segment data error : Illegal segment area",
    "LCD segment data error : Illegal segment output specification",
    "LCD segment data error : Illegal end mark",
    "LCD segment data error : Illegal data in this line",
    "LCD segment data error : Illegal comment",
    "LCD segment data error : Data is not enough",
    "LCD segment data error : Illegal model name",
    "LCD segment data error : Illegal version",
    // Records after the end of a data file's last section, which pack would
    // otherwise leave out of the packed file without a word.
    "Hex data error : Data after the end record",
    "Option data error : Data after the end mark",
    "LCD segment data error : Data after the end mark",
};

const char* DataErrorMessage(int category, int code)
{
    // Each category's codes run over a block of the table; the code after
    // the block names the category's entry at the table's end.
    int first = 0;
    int count = 0;
    int appended = 0;
    switch (category) {
    // Codes 0 to 11 give entries 7 to 18, and code 12 gives entry 39.
    case DATA_ERROR_HEX: first = 7; count = 12; appended = 39; break;
    case DATA_ERROR_OPTION: first = 19; count = 10; appended = 40; break;
    case DATA_ERROR_SEGMENT: first = 29; count = 10; appended = 41; break;
    // Returns before the range test, so even a negative code gets this text.
    case DATA_ERROR_FILE: return "Illegal data in the file.";
    default: return nullptr;
    }
    // Must precede the final return: hex code 12 would otherwise give 7 + 12 = 19, an option
    // message.
    if (code == count)
        return g_apszMessages[appended];
    // A negative code would index into the preceding block: hex code -1 would give entry 6.
    if (code < 0 || code > count)
        return nullptr;
    return g_apszMessages[first + code];
}
