#include "address_offset.h"

#include "rom_target.h"
#include "romprep_options.h"

namespace romprep {

std::string OffsetText(const AddressOffset& offset)
{
    return (offset.bNegative && offset.amount != 0 ? "-" : "") + HexAddress(offset.amount);
}

bool ParseAddressOffset(const std::string& text, AddressOffset& offset)
{
    const bool bSign = !text.empty() && (text[0] == '-' || text[0] == '+');
    AddressOffset parsed;
    parsed.bNegative = bSign && text[0] == '-';
    if (!ParseNumber(bSign ? text.substr(1) : text, ~std::uint64_t{0}, parsed.amount))
        return false;
    offset = parsed;
    return true;
}

} // namespace romprep
