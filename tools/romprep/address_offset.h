#pragma once
// A move of every address of one image (--offset): the image was linked for
// other addresses than the ROM's, 0x08000000 for a ROM at 0, say. The
// amount is added, or taken off where the offset is negative; no address
// moves below 0 or past the last 64-bit address.

#include <cstdint>
#include <string>

namespace romprep {

struct AddressOffset {
    bool bNegative = false;
    std::uint64_t amount = 0;

    // `address` moved; false where it would leave the 64-bit address space.
    bool Move(std::uint64_t address, std::uint64_t& moved) const
    {
        if (bNegative ? address < amount : address > ~std::uint64_t{0} - amount)
            return false;
        moved = bNegative ? address - amount : address + amount;
        return true;
    }

    // The offset that moves `from` to `to`.
    static AddressOffset Between(std::uint64_t from, std::uint64_t to)
    {
        return to >= from ? AddressOffset{false, to - from} : AddressOffset{true, from - to};
    }
};

// The offset as the command line takes it: "0x004000", "-0x08000000".
std::string OffsetText(const AddressOffset& offset);

// Reads an offset as the command line gives it: a number (0x for
// hexadecimal, else decimal) of 64 bits, with "-" before it to move the
// addresses down ("+" is allowed too). False when the text is none.
bool ParseAddressOffset(const std::string& text, AddressOffset& offset);

} // namespace romprep
