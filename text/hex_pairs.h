#pragma once
// The decoding of hexadecimal digit pairs, the inner loop of every reader
// of ROM records: many pairs at a time where the processor allows it.

#include "text/hex_digits.h"

#include <cstddef>
#include <cstdint>

namespace text {

// Decodes up to `count` pairs of digits from `text` on (2 * count
// characters must be readable there), each pair the first digit the high
// one, and stops before the first pair that is not two digits. Stores the
// bytes in `bytes` when it is given (room for `count`), adds them to `sum`,
// and returns how many pairs it decoded: `count` when all were digits.
// Sixteen digits at a time with SSE2 where the build has it, else eight at
// a time in a 64-bit number on little-endian hosts.
std::size_t DecodeHexPairs(const char* text, std::size_t count, std::uint8_t* bytes, unsigned& sum,
                           HexLetters letters);

// The same without SSE2: what a host without it runs, and what the SSE2
// form is held against.
std::size_t DecodeHexPairsScalar(const char* text, std::size_t count, std::uint8_t* bytes, unsigned& sum,
                                 HexLetters letters);

} // namespace text
