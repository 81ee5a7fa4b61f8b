// Any bytes as an option or segment document: the header check and the
// checker end in acceptance or one reported data error.

#include "fuzz_run.h"

#include <memory>

namespace {

// One model for every run: an option document and a segment document, each
// with the section the checkers read, and their output side for unpack runs.
void AddDocument(bool bSegment)
{
    auto file = std::make_unique<CInputFile>();
    file->m_strPath = bSegment ? "segment.sdc" : "option.fdc";
    auto section = std::make_unique<CInputSection>();
    section->m_nKind = bSegment ? KIND_LCD_SEGMENT : KIND_FUNCTION_OPTION;
    section->m_strStartLine = bSegment ? "*\\SEGMENT" : "*\\OPTION";
    // Gives options 1, 2 and 3 an m_wMaxSelect of 4, 8 and 12; only option 3 has m_wOptional set.
    for (std::uint16_t n = 1; n <= 3; ++n) {
        auto option = std::make_unique<COptionDef>();
        option->m_wNumber = n;
        option->m_wMinSelect = 0;
        option->m_wMaxSelect = static_cast<std::uint16_t>(n * 4);
        option->m_wMaxCount = n;
        option->m_wOptional = n == 3;
        section->m_aOptions.push_back(std::move(option));
    }
    section->m_wFirstSegment = 0;
    section->m_wLastSegment = 5;
    section->m_wLastArea = 2;
    section->m_awAddrLow = {0x00, 0x10};
    section->m_awAddrHigh = {0x07, 0x13};
    section->m_wAllowS = 1;
    section->m_wAllowP = 1;

    auto output = std::make_unique<COutputFile>();
    output->m_strPath = file->m_strPath;
    auto outSection = std::make_unique<COutputSection>();
    outSection->m_nKind = section->m_nKind;
    outSection->m_strStartLine = section->m_strStartLine;
    output->m_aSections.push_back(std::move(outSection));

    // The moves come last because the output side above still reads `section` and `file`, which
    // are null once moved.
    file->m_aSections.push_back(std::move(section));
    g_deviceInfo.m_aInputFiles.push_back(std::move(file));
    g_deviceInfo.m_aOutputFiles.push_back(std::move(output));
}

} // namespace

// Builds the model once per process; ReleaseRunState leaves g_deviceInfo alone, so every input
// meets these same two documents.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_deviceInfo.m_strModelName = "TANVIK 8C52";
    g_deviceInfo.m_strOptionVersion = "1.20";
    g_deviceInfo.m_strSegmentVersion = "1.00";
    // The order fixes the indices a run uses: option document 0, segment document 1, in both file
    // lists.
    AddDocument(false);
    AddDocument(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // Bit 0 picks the document and bit 1 the direction, so 0x03 unpacks a segment document; the
    // other bits are ignored and the remaining bytes become the file.
    const bool bSegment = data[0] & 1;
    const bool bUnpack = data[0] & 2;
    const std::string path = fuzz_support::WriteInput(data + 1, size - 1);

    const std::size_t index = bSegment ? 1 : 0;
    CInputFile* file = g_deviceInfo.m_aInputFiles[index].get();
    {
        // The constructor resets g_runOptions, so an error text found by CheckOutcome comes from
        // this run. The block destroys the engine before ReleaseRunState clears the volume.
        fuzz_support::Run run(bUnpack ? CheckDirection::Unpack : CheckDirection::Pack);
        ModelCursor& cursor = run.engine.m_cursor;
        // The cursor gets plain pointers; g_deviceInfo keeps ownership.
        cursor.m_pInputFile = file;
        cursor.m_pSection = file->m_aSections[0].get();
        fuzz_support::OpenEngine(run, path);
        if (bUnpack) {
            cursor.m_pOutputFile = g_deviceInfo.m_aOutputFiles[index].get();
            cursor.m_pOutputSection = cursor.m_pOutputFile->m_aSections[0].get();
        }
        CDataChecker checker = run.Checker();
        int result = checker.CheckDocumentHeader();
        // A header result of 0 skips the data check and is itself the outcome, which then needs a
        // report and both files closed.
        if (result)
            result = bSegment ? checker.CheckSegmentData() : checker.CheckOptionData();
        fuzz_support::CheckOutcome(run, result);
    }
    fuzz_support::ReleaseRunState();
    return 0;
}
