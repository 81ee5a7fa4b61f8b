#pragma once
// The largest ROM a run fills. S2 records address 16 MiB and the Intel HEX
// checker counts 64 KiB, and no mask ROM of an order holds more; so the ROM
// image a run keeps (its bytes and two bits for each: given by any image,
// given by the current one), twice where images are staged to be taken
// relative to the ROM's start (address_view.h), stays below 64 MiB of
// memory whatever a device INI file or an image claims.

#include <cstdint>

namespace romprep {

inline constexpr std::uint64_t kMaxRomBytes = std::uint64_t{16} << 20;

} // namespace romprep
