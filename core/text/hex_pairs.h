#pragma once
// The decoding of hexadecimal digit pairs, the inner loop of every reader
// of ROM records: many pairs at a time where the processor allows it. It is
// all here, inline, so that each reader's loop has it without a call.

#include "text/hex_digits.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace text {

namespace hex_pairs_detail {

// The first and last letter of the digits ten to fifteen, in the case the
// letters are compared in: either case folds every letter to lower case
// (or-ing 0x20, which leaves the digits as they are).
template <HexLetters kLetters>
inline constexpr char kFirstLetter = kLetters == HexLetters::Upper ? 'A' : 'a';
template <HexLetters kLetters>
inline constexpr char kLastLetter = kLetters == HexLetters::Upper ? 'F' : 'f';
template <HexLetters kLetters>
inline constexpr std::uint8_t kLetterFold = kLetters == HexLetters::Upper ? 0x00 : 0x20;

// Decodes the eight digits at `text` into four bytes, all at once in one
// 64-bit number whose byte k holds character k (so on little-endian hosts
// only). Each step works on all eight bytes side by side; none carries
// from one byte into the next. Returns false when a character is not a
// digit. Otherwise stores the bytes (kStore) and adds them to the four
// 16-bit lanes of `lanes`, one each.
template <HexLetters kLetters, bool kStore>
[[gnu::always_inline]] inline bool DecodeEightDigits(const char* text, std::uint8_t* bytes, std::uint64_t& lanes)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHigh = 0x80 * kOnes;
    std::uint64_t chars;
    std::memcpy(&chars, text, sizeof chars);
    // With every byte below 0x80, adding 0x80 - n sets a byte's high bit
    // exactly when the byte is n or more.
    auto atLeast = [](std::uint64_t value, unsigned n) { return value + (0x80 - n) * kOnes; };
    const std::uint64_t folded = chars | kLetterFold<kLetters> * kOnes;
    const std::uint64_t digit = atLeast(chars, '0') & ~atLeast(chars, '9' + 1);
    const std::uint64_t letter = atLeast(folded, kFirstLetter<kLetters>) & ~atLeast(folded, kLastLetter<kLetters> + 1);
    if ((chars & kHigh) != 0 || ((digit | letter) & kHigh) != kHigh)
        return false;
    // A digit's value is its low four bits, a letter's those plus 9.
    const std::uint64_t nibbles = (chars & 0x0F * kOnes) + ((letter & kHigh) >> 7) * 9;
    // Each 16-bit lane holds one pair, its first (high) digit in the low
    // byte: the lane becomes that pair's byte, the high digit shifted up
    // beside the low one shifted down.
    std::uint64_t pairs = (nibbles << 4 | nibbles >> 8) & 0x00FF00FF00FF00FFu;
    lanes += pairs;
    if constexpr (kStore) {
        // The four lanes' low bytes side by side.
        pairs = (pairs | pairs >> 8) & 0x0000FFFF0000FFFFu;
        pairs = (pairs | pairs >> 16) & 0xFFFFFFFFu;
        const auto four = static_cast<std::uint32_t>(pairs);
        std::memcpy(bytes, &four, sizeof four);
    }
    return true;
}

#if defined(__SSE2__)
// Decodes the sixteen digits at `text` into eight bytes with SSE2, stores
// them (kStore) and adds them to `total`; false when a character is not a
// digit.
template <HexLetters kLetters, bool kStore>
[[gnu::always_inline]] inline bool DecodeSixteenDigits(const char* text, std::uint8_t* bytes, unsigned& total)
{
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    // Compares are signed: a byte from 0x80 on is negative and in neither range.
    auto inRange = [](__m128i values, char first, char last) {
        return _mm_and_si128(_mm_cmpgt_epi8(values, _mm_set1_epi8(static_cast<char>(first - 1))),
                             _mm_cmplt_epi8(values, _mm_set1_epi8(static_cast<char>(last + 1))));
    };
    const __m128i folded = _mm_or_si128(chars, _mm_set1_epi8(static_cast<char>(kLetterFold<kLetters>)));
    const __m128i letter = inRange(folded, kFirstLetter<kLetters>, kLastLetter<kLetters>);
    if (_mm_movemask_epi8(_mm_or_si128(inRange(chars, '0', '9'), letter)) != 0xFFFF)
        return false;
    // A digit's value is its low four bits, a letter's those plus 9.
    const __m128i nibbles =
        _mm_add_epi8(_mm_and_si128(chars, _mm_set1_epi8(0x0F)), _mm_and_si128(letter, _mm_set1_epi8(9)));
    // Each 16-bit lane holds one pair, its first (high) digit in the low
    // byte: the lane becomes that pair's byte.
    const __m128i values =
        _mm_or_si128(_mm_slli_epi16(_mm_and_si128(nibbles, _mm_set1_epi16(0xFF)), 4), _mm_srli_epi16(nibbles, 8));
    if constexpr (kStore)
        _mm_storel_epi64(reinterpret_cast<__m128i*>(bytes), _mm_packus_epi16(values, values));
    // Every lane's high byte is 0, so summing all bytes sums the values.
    const __m128i sums = _mm_sad_epu8(values, _mm_setzero_si128());
    total += static_cast<unsigned>(_mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    return true;
}
#endif

// The pairs from `i` on four at a time in a 64-bit number (little-endian
// hosts only: elsewhere it decodes none). Returns where it stopped: before
// the last pairs, fewer than four, or before a step that was not all
// digits.
template <HexLetters kLetters, bool kStore>
[[gnu::always_inline]] inline std::size_t DecodeFours(const char* text, std::size_t i, std::size_t count,
                                                      std::uint8_t* bytes, unsigned& total)
{
    if constexpr (std::endian::native == std::endian::little) {
        // In runs of at most 64 steps: then no lane exceeds 64 * 255 nor
        // the four together 16 bits, so that one multiplication sums them
        // into the top lane without a carry from below.
        while (i + 4 <= count) {
            std::uint64_t lanes = 0;
            const std::size_t runEnd = std::min(count, i + 4 * 64);
            std::size_t at = i;
            for (; at + 4 <= runEnd; at += 4)
                if (!DecodeEightDigits<kLetters, kStore>(text + 2 * at, kStore ? bytes + at : nullptr, lanes))
                    break;
            total += static_cast<unsigned>(lanes * 0x0001000100010001u >> 48);
            if (at + 4 <= runEnd)
                return at; // a step that was not all digits
            i = at;
        }
    }
    return i;
}

// The pairs from `i` on one by one, up to the first that is not two digits.
template <HexLetters kLetters, bool kStore>
[[gnu::always_inline]] inline std::size_t DecodeOnes(const char* text, std::size_t i, std::size_t count,
                                                     std::uint8_t* bytes, unsigned& total)
{
    for (; i < count; ++i) {
        const int high = kHexDigitValues<kLetters>[static_cast<unsigned char>(text[2 * i])];
        const int low = kHexDigitValues<kLetters>[static_cast<unsigned char>(text[2 * i + 1])];
        if ((high | low) < 0)
            break;
        const auto byte = static_cast<std::uint8_t>(high << 4 | low);
        if constexpr (kStore)
            bytes[i] = byte;
        total += byte;
    }
    return i;
}

template <HexLetters kLetters, bool kStore>
[[gnu::always_inline]] inline std::size_t Decode(const char* text, std::size_t count, std::uint8_t* bytes,
                                                 unsigned& sum)
{
    unsigned total = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    // At the first block that is not all digits the rest finds the pair.
    for (; i + 8 <= count; i += 8)
        if (!DecodeSixteenDigits<kLetters, kStore>(text + 2 * i, kStore ? bytes + i : nullptr, total))
            break;
#endif
    if (count - i >= 4)
        i = DecodeFours<kLetters, kStore>(text, i, count, bytes, total);
    i = DecodeOnes<kLetters, kStore>(text, i, count, bytes, total);
    sum += total;
    return i;
}

template <HexLetters kLetters, bool kStore>
inline std::size_t DecodeScalar(const char* text, std::size_t count, std::uint8_t* bytes, unsigned& sum)
{
    unsigned total = 0;
    std::size_t i = DecodeFours<kLetters, kStore>(text, 0, count, bytes, total);
    i = DecodeOnes<kLetters, kStore>(text, i, count, bytes, total);
    sum += total;
    return i;
}

} // namespace hex_pairs_detail

// Decodes up to `count` pairs of digits from `text` on (2 * count
// characters must be readable there), each pair the first digit the high
// one, and stops before the first pair that is not two digits. Stores the
// bytes in `bytes` when it is given (room for `count`), adds them to `sum`,
// and returns how many pairs it decoded: `count` when all were digits.
// Sixteen digits at a time with SSE2 where the build has it, else eight at
// a time in a 64-bit number on little-endian hosts.
inline std::size_t DecodeHexPairs(const char* text, std::size_t count, std::uint8_t* bytes, unsigned& sum,
                                  HexLetters letters)
{
    using namespace hex_pairs_detail;
    if (letters == HexLetters::Upper)
        return bytes ? Decode<HexLetters::Upper, true>(text, count, bytes, sum)
                     : Decode<HexLetters::Upper, false>(text, count, nullptr, sum);
    return bytes ? Decode<HexLetters::EitherCase, true>(text, count, bytes, sum)
                 : Decode<HexLetters::EitherCase, false>(text, count, nullptr, sum);
}

// The same without SSE2: what a host without it runs, and what the SSE2
// form is held against.
inline std::size_t DecodeHexPairsScalar(const char* text, std::size_t count, std::uint8_t* bytes, unsigned& sum,
                                        HexLetters letters)
{
    using namespace hex_pairs_detail;
    if (letters == HexLetters::Upper)
        return bytes ? DecodeScalar<HexLetters::Upper, true>(text, count, bytes, sum)
                     : DecodeScalar<HexLetters::Upper, false>(text, count, nullptr, sum);
    return bytes ? DecodeScalar<HexLetters::EitherCase, true>(text, count, bytes, sum)
                 : DecodeScalar<HexLetters::EitherCase, false>(text, count, nullptr, sum);
}

} // namespace text
