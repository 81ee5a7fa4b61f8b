#pragma once
// The one choice of a section's checker, for pack and unpack alike.

#include "check/check_engine.h"

// Runs the checker of a section's kind over the data at the source; the ROM
// kinds take their range from romSection (the section itself in a pack, the
// input section it mirrors in an unpack). Other kinds are not packed and
// pass. Returns 1, or 0 after the checker has reported.
int CheckSectionData(CDataChecker& checker, std::uint16_t kind, const CInputSection* romSection);
