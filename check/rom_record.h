#pragma once
// The ROM record reader shared by the Motorola S-record and Intel HEX
// checkers: record kinds and the reader state kept between the calls of one
// check. The operations themselves are members of CDataChecker.

#include <string>

// Record kinds returned by CDataChecker::ReadRomRecord.
enum RomRecordKind {
    REC_NONE = -2,          // no record read yet in this check
    REC_ERROR = -1,         // line (or end of file) rejected; reported
    REC_S_HEADER = 0,       // S0 header record
    REC_S_DATA = 1,         // S2 data record
    REC_S_END = 2,          // S8 end record
    REC_HEX_DATA = 3,       // Intel HEX data record (type 00)
    REC_HEX_END = 4,        // Intel HEX end-of-file record (type 01)
    REC_S_END_SUPPLIED = 5, // end of file right after an S2 record
};

// The end record put in place of a missing S8 line.
inline constexpr const char* kSuppliedEndRecord = "S804000000FB";

extern int g_nLastRecord;   // kind of the record read last in this check
extern int g_bByteError;    // 1 after ReadHexByte met a non-digit
extern int g_bRecordError;  // 1 after a record parser failed and reported

// Forgets the records of an earlier check.
void ResetRomReader();

// Writes one line of ROM data into the target file: the text followed by
// CR LF, in one write.
void WriteRomLine(const std::string& text);

// Accepts the record in the line buffer: cuts it before its LF, keeps a copy
// in lastRecord (the line a capacity error shows) and writes it.
void AcceptRomRecord(std::string& lastRecord);
