#pragma once
// Shared by the ROM checker tests: runs a checker on a model section built
// by the test, records what a GUI run would show, and builds records with
// checksums of its own (independent of the code under test).

#include "check/check_engine.h"
#include "check/reporter.h"
#include "model/device_info.h"
#include "support/checker_harness.h"
#include "support/recording_reports.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rom_test {

enum class Format { SRecord, IntelHex };

// The model side of one run.
struct RomModel {
    Format format = Format::SRecord;
    std::uint32_t romStart = 0;
    std::uint32_t romSize = 0;
    bool nonSequential = false;
    // The section carries the other format's kind (a caller's mix-up): the
    // reader then applies the other syntax.
    bool otherKind = false;
};

struct RomRun {
    test_support::CheckerRun run;
    bool targetOpen = false;          // target still open when the checker returned
    std::vector<std::string> entries; // GUI runs: message list entries added
    std::vector<std::string> boxes;   // GUI runs: message boxes shown
};

// Runs the checker of the model's format on `input`: a batch pack run, or a
// window's pack run whose reports are recorded.
inline RomRun RunRomChecker(const std::string& input, const RomModel& model, bool gui = false)
{
    CInputSection section;
    const bool motorola = (model.format == Format::SRecord) != model.otherKind;
    section.m_nKind = motorola ? KIND_MOTOROLA_S : KIND_INTEL_HEX;
    section.m_dwRomStart = model.romStart;
    section.m_dwRomSize = model.romSize;
    test_support::RecordingReports sink;
    RomRun out;
    out.run = test_support::RunChecker(
        input,
        [&](CDataChecker& checker) {
            const int result = model.format == Format::SRecord
                ? checker.CheckSRecordData(section.m_dwRomStart, section.m_dwRomSize)
                : checker.CheckIntelHexData(section.m_dwRomSize);
            out.targetOpen = checker.m_engine.m_fileTarget.IsOpen();
            return result;
        },
        [&](test_support::CheckerSetup& setup) {
            test_support::NextRunPlaces().m_pSection = &section;
            g_deviceInfo.m_bNonSequentialData = model.nonSequential ? 1 : 0;
            if (gui) {
                g_runOptions.m_bBatch = 0;
                setup.window = &sink;
            }
        });
    g_deviceInfo.m_bNonSequentialData = 0;
    out.entries = sink.Added();
    for (const std::string& e : sink.events)
        if (e.rfind("box:", 0) == 0)
            out.boxes.push_back(e.substr(4));
    return out;
}

// Lines given with LF ends, as the checkers write them: CR LF ends.
inline std::string WithCrLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

inline std::string HexByte(unsigned value)
{
    static const char digits[] = "0123456789ABCDEF";
    return {digits[(value >> 4) & 0xF], digits[value & 0xF]};
}

// An S2 record: count, 24-bit address, data, ones' complement checksum.
inline std::string SRecordLine(std::uint32_t address, const std::vector<unsigned>& data)
{
    std::vector<unsigned> body = {static_cast<unsigned>(data.size() + 4), (address >> 16) & 0xFF,
                                  (address >> 8) & 0xFF, address & 0xFF};
    body.insert(body.end(), data.begin(), data.end());
    std::string line = "S2";
    unsigned sum = 0;
    for (const unsigned b : body) {
        line += HexByte(b);
        sum += b;
    }
    return line + HexByte(~sum & 0xFF);
}

// An Intel HEX record: count, 16-bit address, type, data, two's complement
// checksum over all of them.
inline std::string IntelLine(std::uint32_t address, const std::vector<unsigned>& data, unsigned type = 0)
{
    std::vector<unsigned> body = {static_cast<unsigned>(data.size()), (address >> 8) & 0xFF, address & 0xFF,
                                  type};
    body.insert(body.end(), data.begin(), data.end());
    std::string line = ":";
    unsigned sum = 0;
    for (const unsigned b : body) {
        line += HexByte(b);
        sum += b;
    }
    return line + HexByte((0u - sum) & 0xFF);
}

// Data bytes that differ from record to record.
inline std::vector<unsigned> Pattern(std::uint32_t address, unsigned count)
{
    std::vector<unsigned> data;
    for (unsigned i = 0; i < count; ++i)
        data.push_back((address * 7 + i * 5 + 1) & 0xFF);
    return data;
}

inline std::string FixturePath(const std::string& name)
{
    return std::string(RAVELIST_TEST_DATA) + "/rom/" + name;
}

} // namespace rom_test
