// Any bytes as an option or segment document: the header check and the
// checker end in acceptance or one reported data error.

#include "fuzz_support.h"

#include <memory>

namespace {

void BuildModel(bool bSegment)
{
    g_deviceInfo.Clear();
    g_deviceInfo.m_strModelName = "TANVIK 8C52";
    g_deviceInfo.m_strOptionVersion = "1.20";
    g_deviceInfo.m_strSegmentVersion = "1.00";
    auto file = std::make_unique<CInputFile>();
    file->m_strPath = bSegment ? "segment.sdc" : "option.fdc";
    auto section = std::make_unique<CInputSection>();
    section->m_nKind = bSegment ? KIND_LCD_SEGMENT : KIND_FUNCTION_OPTION;
    section->m_strStartLine = bSegment ? "*\\SEGMENT" : "*\\OPTION";
    for (WORD n = 1; n <= 3; ++n) {
        auto option = std::make_unique<COptionDef>();
        option->m_wNumber = n;
        option->m_wMinSelect = 0;
        option->m_wMaxSelect = static_cast<WORD>(n * 4);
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
    file->m_aSections.push_back(std::move(section));
    g_deviceInfo.m_aInputFiles.push_back(std::move(file));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const bool bSegment = data[0] & 1;
    const bool bUnpack = data[0] & 2;
    BuildModel(bSegment);
    const std::string path = fuzz_support::WriteInput(data + 1, size - 1);

    CInputFile* file = g_deviceInfo.m_aInputFiles[0].get();
    g_pCurInputFile = file;
    g_pCurSection = file->m_aSections[0].get();
    COutputFile output;
    output.m_strPath = file->m_strPath;
    COutputSection outSection;
    outSection.m_nKind = g_pCurSection->m_nKind;
    outSection.m_strStartLine = g_pCurSection->m_strStartLine;

    fuzz_support::OpenEngine(path);
    if (bUnpack) {
        g_nRunMode = RUN_MODE_UNPACK;
        g_pCurOutputFile = &output;
        g_pCurOutputSection = &outSection;
    }
    CDataChecker checker;
    int result = checker.CheckDocumentHeader();
    if (result)
        result = bSegment ? checker.CheckSegmentData() : checker.CheckOptionData();
    fuzz_support::CheckOutcome(result);

    g_pCurInputFile = nullptr;
    g_pCurSection = nullptr;
    g_pCurOption = nullptr;
    g_pCurOutputFile = nullptr;
    g_pCurOutputSection = nullptr;
    g_deviceInfo.Clear();
    fuzz_support::ReleaseRunState();
    return 0;
}
