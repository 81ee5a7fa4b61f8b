#pragma once
// Shared pieces of the document checker tests: the device models the cases
// run against, the fixture files, and one run of a case.
//
// A fixture case is an input file (".in") and either the expected copy
// (".out", written with LF line ends; every line of the copy ends in CR LF)
// or the expected report (".err": the message line and the line it shows,
// exactly as a batch run holds them).

#include "state/run_state.h"
#include "model/device_info.h"
#include "check/check_engine.h"
#include "support/checker_harness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

namespace document_test {

// The device models the cases use.
enum class Model {
    OptionBasic,      // options 1 (01..03, two), 2 (01..12, one), 3 (01..03, two)
    OptionDuplicate,  // two definitions of option 5
    OptionUnpack,     // OptionBasic found through the output section in an unpack run
    OptionHeader,     // options 1 and 3 required, 2 optional
    OptionHeaderOpt3, // as OptionHeader with option 3 optional
    OptionNone,       // no option definitions
    OptionAllOptional,
    OptionAllOptionalUnpack,
    OptionHeaderUnpack,
    SegmentBasic,     // segments 0..2, one area, addresses 00..1F, letters S C
    SegmentFourAreas, // segments 12..13, four areas, addresses 00..0F and 20..2F, letters S N
    SegmentAnyAddress, // segment 0, two areas, no address ranges, every letter
    SegmentNoLetters, // segment 0, one area, no letter permitted
    SegmentUnpack,    // SegmentBasic found through the output section in an unpack run
    RomSection,       // a section that is no document
};

inline bool IsUnpackModel(Model model)
{
    return model == Model::OptionUnpack || model == Model::SegmentUnpack
        || model == Model::OptionAllOptionalUnpack || model == Model::OptionHeaderUnpack;
}

inline void AddOption(CInputSection& section, std::uint16_t number, std::uint16_t minSelect, std::uint16_t maxSelect,
                      std::uint16_t maxCount, std::uint16_t optional = 0)
{
    auto def = std::make_unique<COptionDef>();
    def->m_wNumber = number;
    def->m_wMinSelect = minSelect;
    def->m_wMaxSelect = maxSelect;
    def->m_wMaxCount = maxCount;
    def->m_wOptional = optional;
    section.m_aOptions.push_back(std::move(def));
}

inline CInputSection& AddInputSection(const std::string& path, std::uint16_t kind, const std::string& startLine)
{
    auto file = std::make_unique<CInputFile>();
    file->m_strPath = path;
    auto section = std::make_unique<CInputSection>();
    section->m_nKind = kind;
    section->m_strStartLine = startLine;
    CInputSection& made = *section;
    file->m_aSections.push_back(std::move(section));
    test_support::NextRunPlaces().m_pInputFile = file.get();
    test_support::NextRunPlaces().m_pSection = &made;
    g_deviceInfo.m_aInputFiles.push_back(std::move(file));
    return made;
}

// The output side of an unpack run: one output file whose section has the
// given start line. The input-side cursors are left on an unrelated ROM
// section, so only the lookup by start line can find the right one.
inline void AddOutputSection(const std::string& path, std::uint16_t kind, const std::string& startLine)
{
    auto file = std::make_unique<COutputFile>();
    file->m_strPath = path;
    auto section = std::make_unique<COutputSection>();
    section->m_nKind = kind;
    section->m_strStartLine = startLine;
    test_support::NextRunPlaces().m_pOutputSection = section.get();
    file->m_aSections.push_back(std::move(section));
    test_support::NextRunPlaces().m_pOutputFile = file.get();
    g_deviceInfo.m_aOutputFiles.push_back(std::move(file));
    test_support::NextRunPlaces().m_pInputFile = g_deviceInfo.m_aInputFiles.front().get();
    test_support::NextRunPlaces().m_pSection = test_support::NextRunPlaces().m_pInputFile->m_aSections.front().get();
}

inline void SetSegmentLimits(CInputSection& section, std::uint16_t first, std::uint16_t last, std::uint16_t lastArea)
{
    section.m_wFirstSegment = first;
    section.m_wLastSegment = last;
    section.m_wLastArea = lastArea;
}

inline void AddRange(CInputSection& section, std::uint16_t low, std::uint16_t high)
{
    section.m_awAddrLow.push_back(low);
    section.m_awAddrHigh.push_back(high);
}

// Builds the model in g_deviceInfo and points the cursors at its section.
inline void BuildModel(Model model, const std::string& optionVersion = "1.20",
                       const std::string& segmentVersion = "1.0")
{
    g_deviceInfo.Clear();
    test_support::NextRunPlaces().m_pInputFile = nullptr;
    test_support::NextRunPlaces().m_pSection = nullptr;
    test_support::NextRunPlaces().m_pOption = nullptr;
    test_support::NextRunPlaces().m_pOutputFile = nullptr;
    test_support::NextRunPlaces().m_pOutputSection = nullptr;
    g_deviceInfo.m_strModelName = "DEV1 CHIP";
    g_deviceInfo.m_strOptionVersion = optionVersion;
    g_deviceInfo.m_strSegmentVersion = segmentVersion;

    const bool unpack = IsUnpackModel(model);
    if (unpack)
        AddInputSection("C:\\ORDERS\\DEV1.ROM", KIND_MOTOROLA_S, "*ROM");

    switch (model) {
    case Model::OptionBasic:
    case Model::OptionUnpack: {
        CInputSection& s = AddInputSection("C:\\ORDERS\\DEV1.FDC", KIND_FUNCTION_OPTION, "*FUNCTION");
        AddOption(s, 1, 1, 3, 2);
        AddOption(s, 2, 1, 12, 1);
        AddOption(s, 3, 1, 3, 2);
        break;
    }
    case Model::OptionDuplicate: {
        CInputSection& s = AddInputSection("C:\\ORDERS\\DEV1.FDC", KIND_FUNCTION_OPTION, "*FUNCTION");
        AddOption(s, 5, 1, 3, 1);
        AddOption(s, 5, 1, 3, 1);
        break;
    }
    case Model::OptionHeader:
    case Model::OptionHeaderUnpack:
    case Model::OptionHeaderOpt3: {
        CInputSection& s = AddInputSection("C:\\ORDERS\\DEV1.FDC", KIND_FUNCTION_OPTION, "*FUNCTION");
        AddOption(s, 1, 1, 3, 2);
        AddOption(s, 2, 1, 3, 2, 1);
        AddOption(s, 3, 1, 3, 2, model == Model::OptionHeaderOpt3 ? 1 : 0);
        break;
    }
    case Model::OptionNone:
        AddInputSection("C:\\ORDERS\\DEV1.FDC", KIND_FUNCTION_OPTION, "*FUNCTION");
        break;
    case Model::OptionAllOptional:
    case Model::OptionAllOptionalUnpack: {
        CInputSection& s = AddInputSection("C:\\ORDERS\\DEV1.FDC", KIND_FUNCTION_OPTION, "*FUNCTION");
        AddOption(s, 1, 1, 3, 2, 1);
        AddOption(s, 2, 1, 3, 2, 1);
        break;
    }
    case Model::SegmentBasic:
    case Model::SegmentUnpack: {
        CInputSection& s = AddInputSection("C:\\ORDERS\\DEV1.SDC", KIND_LCD_SEGMENT, "*SEGMENT");
        SetSegmentLimits(s, 0, 2, 0);
        AddRange(s, 0x00, 0x1F);
        s.m_wAllowS = 1;
        s.m_wAllowC = 1;
        break;
    }
    case Model::SegmentFourAreas: {
        CInputSection& s = AddInputSection("C:\\ORDERS\\DEV1.SDC", KIND_LCD_SEGMENT, "*SEGMENT");
        SetSegmentLimits(s, 12, 13, 3);
        AddRange(s, 0x00, 0x0F);
        AddRange(s, 0x20, 0x2F);
        s.m_wAllowS = 1;
        s.m_wAllowN = 1;
        break;
    }
    case Model::SegmentAnyAddress: {
        CInputSection& s = AddInputSection("C:\\ORDERS\\DEV1.SDC", KIND_LCD_SEGMENT, "*SEGMENT");
        SetSegmentLimits(s, 0, 0, 1);
        s.m_wAllowS = s.m_wAllowC = s.m_wAllowP = s.m_wAllowN = s.m_wAllowM = 1;
        break;
    }
    case Model::SegmentNoLetters: {
        CInputSection& s = AddInputSection("C:\\ORDERS\\DEV1.SDC", KIND_LCD_SEGMENT, "*SEGMENT");
        SetSegmentLimits(s, 0, 0, 0);
        break;
    }
    case Model::RomSection:
        AddInputSection("C:\\ORDERS\\DEV1.ROM", KIND_MOTOROLA_S, "*ROM");
        break;
    }

    if (model == Model::OptionUnpack || model == Model::OptionHeaderUnpack
        || model == Model::OptionAllOptionalUnpack)
        AddOutputSection("C:\\OUT\\OPTION.TXT", KIND_FUNCTION_OPTION, "*FUNCTION");
    if (model == Model::SegmentUnpack)
        AddOutputSection("C:\\OUT\\SEGMENT.TXT", KIND_LCD_SEGMENT, "*SEGMENT");
}

inline std::string FixturePath(const std::string& name)
{
    return std::string(RAVELIST_TEST_DATA) + "/documents/" + name;
}

inline std::string ReadFixture(const std::string& name)
{
    std::ifstream in(FixturePath(name), std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing fixture " << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text with every LF made CR LF.
inline std::string WithCrLf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

inline bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Runs a checker on input in the run mode the model is meant for.
inline test_support::CheckerRun RunOnModel(Model model, const std::string& input,
                                           const std::function<int(CDataChecker&)>& check)
{
    return test_support::RunChecker(input, check, [model](test_support::CheckerSetup& setup) {
        if (IsUnpackModel(model))
            setup.direction = CheckDirection::Unpack;
    });
}

// One fixture case: input, then the expected copy (".out") or report (".err").
struct FixtureCase {
    const char* input;
    const char* expected;
    Model model;
    const char* rest; // what the input still holds after an accepted section
};

inline std::string CaseName(const FixtureCase& c)
{
    std::string name = c.input;
    for (char& ch : name)
        if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')))
            ch = '_';
    return name;
}

// Checks the outcome of a checker run against the case's expectation.
inline void ExpectOutcome(const FixtureCase& c, const test_support::CheckerRun& run)
{
    const std::string expected = ReadFixture(c.expected);
    if (EndsWith(c.expected, ".out")) {
        EXPECT_EQ(run.result, 1);
        EXPECT_EQ(run.written, WithCrLf(expected));
        EXPECT_EQ(run.error, "");
        EXPECT_TRUE(run.sourceOpen);
        EXPECT_EQ(run.restOfInput, c.rest);
    } else {
        EXPECT_EQ(run.result, 0);
        EXPECT_EQ(run.error, expected);
        EXPECT_FALSE(run.sourceOpen);
        EXPECT_FALSE(run.targetOpen);
    }
}

} // namespace document_test
