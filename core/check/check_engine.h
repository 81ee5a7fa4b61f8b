#pragma once
// The shared working context of packing, unpacking and checking, and the
// checker object whose operations are the data file checkers (pack's own
// operations are in pack/packer.h).

#include "check/check_direction.h"
#include "check/rom_record.h"
#include "model/device_info.h"
#include "model/model_cursor.h"
#include "platform/raw_output_file.h"
#include "platform/text_input_file.h"

#include <cstddef>
#include <string>
#include <vector>

// Sizes of one read: a ROM line, a document line.
constexpr std::size_t kRomLineChars = 2046;
constexpr std::size_t kDocumentLineChars = 99;

class CCheckEngine {
public:
    virtual ~CCheckEngine() = default;

    // The character at index i of m_szLine, or NUL past its end (the line
    // behaves like a NUL-filled buffer for the record parsers).
    char LineChar(std::size_t i) const { return i < m_szLine.size() ? m_szLine[i] : '\0'; }

    std::string m_szLine;       // the line read last; a data error shows it
    std::string m_szOutputPath; // pack: packed file; unpack: output file being produced
    std::string m_szPackedPath; // unpack: the packed file to read
    int m_nLinePos = 0;         // next character of m_szLine for the record parsers
    CRawOutputFile m_fileTarget;
    CTextInputFile m_fileSource;
    // Where the walk over the device model stands.
    ModelCursor m_cursor;
    // Files unpack has created and not yet handed over; a report may clear it.
    std::vector<std::string> m_apszCleanup;
};

// Writes the text's bytes into the file, adding nothing; callers pass whole
// lines ending in "\r\n". A failed write is remembered by the file and
// reported when the file is closed. Returns 1 or 0.
int WriteText(CRawOutputFile& file, const std::string& text);
// Writes the text followed by "\r\n", as WriteText would write both.
int WriteTextLine(CRawOutputFile& file, const std::string& text);

class Reporter;

// The checker object of one run. Its operations live with the rule they
// implement; the flags say what the check met so far. The run hands it its
// checking context (with the cursor of its walk over the model), the
// device model and its reporter, and says which way it reads.
class CDataChecker {
public:
    CDataChecker(CCheckEngine& engine, const CDeviceInfo& model, Reporter& reporter, CheckDirection direction)
        : m_engine(engine), m_model(model), m_reporter(reporter), m_direction(direction)
    {
    }
    virtual ~CDataChecker() = default;

    bool IsUnpack() const { return m_direction == CheckDirection::Unpack; }

    CCheckEngine& m_engine;
    const CDeviceInfo& m_model;
    Reporter& m_reporter;

    int m_nRecordBytes = 0;       // data bytes of the ROM record parsed last
    int m_nLastRecord = REC_NONE; // kind of the ROM record read last in this check
    int m_bByteError = 0;         // 1 after ReadHexByte met a non-digit
    int m_bRecordError = 0;       // 1 after a record parser failed and reported
    int m_bOptionError = 0;       // 1 after FindOptionIndex reported a failure

    // Forgets the records of an earlier ROM check.
    void ResetRomReader();

    // ROM records (Motorola S-record and Intel HEX).
    int ReadRomRecord();
    std::uint32_t ParseSRecord();
    int ReadHexByte();
    static int HexDigitValue(char c);
    int CheckSRecordData(std::uint32_t romStart, std::uint32_t romSize);
    std::uint16_t ParseIntelRecord(int kind);
    int CheckIntelHexData(std::uint32_t romSize);

    // Documents (function option and LCD segment option).
    int ReadDocumentLine();
    int ScanWord(const std::string& text, int position);
    void FindInputSection();
    int FindOptionIndex();
    int CheckSelections();
    int CheckOptionData();
    int CheckSegmentData();
    int CheckDocumentHeader();
    // After the last section of a data file: the rest of m_fileSource,
    // 0x1A bytes included, holds no record of that section's kind.
    int CheckNothingAfterSections(std::uint16_t kind);

private:
    CheckDirection m_direction;
};
