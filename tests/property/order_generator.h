#pragma once
// A seeded generator of valid orders: a device model and the data files it
// names, made so that every file passes its checker. Each section also
// carries what the copy of it must hold, for the round-trip checks.

#include "model/device_info.h"

#include <cstdint>
#include <string>
#include <vector>

namespace property {

// One S2 data record of a Motorola S-record section.
struct RomRecord {
    std::uint32_t address = 0;
    std::uint32_t bytes = 0;
};

struct GeneratedSection {
    std::uint16_t kind = KIND_NOT_PACKED;
    std::string startLine;
    std::string endLine;
    std::string inputComment;  // written into the packed file
    std::string outputComment; // what the unpack compares the line with
    std::uint32_t romStart = 0;
    std::uint32_t romSize = 0;
    std::vector<COptionDef> options;
    std::uint16_t firstSegment = 0, lastSegment = 0, lastArea = 0;
    std::vector<std::uint16_t> addrLow, addrHigh;
    std::uint16_t allow[5] = {0, 0, 0, 0, 0}; // S, C, P, N, M

    // The lines of the section in its data file, without line ends.
    std::vector<std::string> inputLines;
    // The lines its copy begins with: every input line, but for Motorola
    // S-records only the S2 records, which the fill and endRecord follow.
    std::vector<std::string> copiedLines;
    std::string endRecord;          // Motorola: the S8 line the copy ends with
    std::vector<RomRecord> records; // Motorola: the S2 records in file order
};

struct GeneratedFile {
    std::string name; // without folder
    bool bCrLf = false;
    bool bEndMark = false; // the file ends with 0x1A
    std::vector<GeneratedSection> sections;

    std::string Bytes() const; // the data file
};

struct GeneratedOrder {
    std::uint64_t seed = 0;
    std::string modelName;
    std::string optionVersion;
    std::string segmentVersion;
    int bNonSequential = 0;
    std::vector<GeneratedFile> files;
    std::string packedName;
    bool bSecurity = false;
    std::string securityVersion;
    bool bPassword = false;
    std::string password;

    // The device model with bare file names.
    void BuildModel(CDeviceInfo& model) const;
};

GeneratedOrder GenerateOrder(std::uint64_t seed);

} // namespace property
