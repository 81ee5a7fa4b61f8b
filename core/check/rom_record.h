#pragma once
// The ROM record reader shared by the Motorola S-record and Intel HEX
// checkers: record kinds and the reader state kept between the calls of one
// check. The operations themselves are members of CDataChecker; the codes of
// the errors they report (HexErrorCode) are in check/messages.h.

#include <cstdint>
#include <string>

// Record kinds returned by CDataChecker::ReadRomRecord.
enum RomRecordKind {
    REC_NONE = -2,          // no record read yet in this check
    REC_ERROR = -1,         // line, end of file or failed read rejected; reported
    REC_S_HEADER = 0,       // S0 header record
    REC_S_DATA = 1,         // S2 data record
    REC_S_END = 2,          // S8 end record
    REC_HEX_DATA = 3,       // Intel HEX data record (type 00)
    REC_HEX_END = 4,        // Intel HEX end-of-file record (type 01)
    REC_S_END_SUPPLIED = 5, // end of file right after an S2 record
};

// The end record put in place of a missing S8 line.
inline constexpr const char* kSuppliedEndRecord = "S804000000FB";

class CDataChecker;

// Reads `count` bytes of the record from the engine's m_nLinePos on, storing
// them in `bytes` when it is given and adding them to `sum`. At a bad digit
// (reported by ReadHexByte) it sets the checker's m_bRecordError and returns false.
bool ReadRecordBytes(CDataChecker& checker, int count, int* bytes, int& sum);

// Writes one line of ROM data into the target file: the text followed by
// CR LF, in one write.
void WriteRomLine(CDataChecker& checker, const std::string& text);

// The data record that a capacity error shows: of the records accepted so
// far, the one whose data ends highest (the latest of equal ones). In an
// ordinary file each record ends above the one before, so this is the last
// data record; records out of order or overlapping one another cannot hide
// data that ends beyond the ROM behind a last record that ends lower.
// It also keeps the data record accepted last, the line a report shows when
// the file ends after it.
struct RomDataEnd {
    std::int64_t end = -1; // end of that record's data (address + byte count)
    std::string record;    // its line, without the line end
    std::string other;     // the last record, when it is not `record`
    bool bLastIsRecord = true;

    // The data record accepted last, without its line end.
    const std::string& LastRecord() const { return bLastIsRecord ? record : other; }
};

// Accepts the record in the line buffer: cuts it before its LF and writes it.
void AcceptRomRecord(CDataChecker& checker);

// Accepts a data record whose data ends at dataEnd, as AcceptRomRecord does,
// and keeps it in highest: as the record that ends highest when it ends at
// or above the records before it, else as the last one. Only the next record
// read may follow: the line buffer's text is then moved into highest.
void AcceptRomDataRecord(CDataChecker& checker, std::int64_t dataEnd, RomDataEnd& highest);
