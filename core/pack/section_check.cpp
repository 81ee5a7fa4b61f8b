#include "pack/section_check.h"

int CheckSectionData(CDataChecker& checker, std::uint16_t kind, const CInputSection* romSection)
{
    switch (kind) {
    case KIND_INTEL_HEX: return checker.CheckIntelHexData(romSection->m_dwRomSize);
    case KIND_MOTOROLA_S: return checker.CheckSRecordData(romSection->m_dwRomStart, romSection->m_dwRomSize);
    case KIND_FUNCTION_OPTION: return checker.CheckDocumentHeader() && checker.CheckOptionData();
    case KIND_LCD_SEGMENT: return checker.CheckDocumentHeader() && checker.CheckSegmentData();
    default: return 1;
    }
}
