#include "text/hex_pairs.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace text {

namespace {

// The value of every character as a digit; kNotHexDigit for all others.
// kNotHexDigit has a bit of its own, so that or-ing the values of two
// characters tells whether either was no digit.
constexpr std::uint8_t kNotHexDigit = 0x10;
template <HexLetters kLetters>
constexpr std::array<std::uint8_t, 256> kDigitValues = [] {
    std::array<std::uint8_t, 256> values{};
    for (int c = 0; c < 256; ++c) {
        const int value = HexDigitValue(static_cast<char>(c), kLetters);
        values[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(value < 0 ? kNotHexDigit : value);
    }
    return values;
}();

// The first and last letter of the digits ten to fifteen, in the case the
// letters are compared in: either case folds every letter to lower case
// (or-ing 0x20, which leaves the digits as they are).
template <HexLetters kLetters>
constexpr char kFirstLetter = kLetters == HexLetters::Upper ? 'A' : 'a';
template <HexLetters kLetters>
constexpr char kLastLetter = kLetters == HexLetters::Upper ? 'F' : 'f';
template <HexLetters kLetters>
constexpr std::uint8_t kLetterFold = kLetters == HexLetters::Upper ? 0x00 : 0x20;

// Decodes the eight digits at `text` into four bytes, all at once in one
// 64-bit number whose byte k holds character k (so on little-endian hosts
// only). Each step works on all eight bytes side by side; none carries
// from one byte into the next. Returns false when a character is not a
// digit. Otherwise stores the bytes (kStore) and adds them to the four
// 16-bit lanes of `lanes`, one each.
template <HexLetters kLetters, bool kStore>
bool DecodeEightDigits(const char* text, std::uint8_t* bytes, std::uint64_t& lanes)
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
    const std::uint64_t letter =
        atLeast(folded, kFirstLetter<kLetters>) & ~atLeast(folded, kLastLetter<kLetters> + 1);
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
bool DecodeSixteenDigits(const char* text, std::uint8_t* bytes, unsigned& total)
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
    const __m128i values = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(nibbles, _mm_set1_epi16(0xFF)), 4),
                                        _mm_srli_epi16(nibbles, 8));
    if constexpr (kStore)
        _mm_storel_epi64(reinterpret_cast<__m128i*>(bytes), _mm_packus_epi16(values, values));
    // Every lane's high byte is 0, so summing all bytes sums the values.
    const __m128i sums = _mm_sad_epu8(values, _mm_setzero_si128());
    total += static_cast<unsigned>(_mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    return true;
}
#endif

// The pairs from `i` on: four at a time in a 64-bit number (little-endian
// hosts), then one by one. Returns where the decoding stopped.
template <HexLetters kLetters, bool kStore>
std::size_t DecodeRest(const char* text, std::size_t i, std::size_t count, std::uint8_t* bytes, unsigned& total)
{
    if constexpr (std::endian::native == std::endian::little) {
        // In runs of at most 64 steps: then no lane exceeds 64 * 255 nor
        // the four together 16 bits, so that one multiplication sums them
        // into the top lane without a carry from below.
        bool bStopped = false;
        while (!bStopped && i + 4 <= count) {
            std::uint64_t lanes = 0;
            const std::size_t runEnd = std::min(count, i + 4 * 64);
            for (; i + 4 <= runEnd; i += 4) {
                if (!DecodeEightDigits<kLetters, kStore>(text + 2 * i, kStore ? bytes + i : nullptr, lanes)) {
                    bStopped = true;
                    break;
                }
            }
            total += static_cast<unsigned>(lanes * 0x0001000100010001u >> 48);
        }
    }
    // The last pairs, and the one that is not two digits.
    const std::array<std::uint8_t, 256>& values = kDigitValues<kLetters>;
    for (; i < count; ++i) {
        const unsigned high = values[static_cast<unsigned char>(text[2 * i])];
        const unsigned low = values[static_cast<unsigned char>(text[2 * i + 1])];
        if (((high | low) & kNotHexDigit) != 0)
            break;
        const auto byte = static_cast<std::uint8_t>(high << 4 | low);
        if constexpr (kStore)
            bytes[i] = byte;
        total += byte;
    }
    return i;
}

template <HexLetters kLetters, bool kStore>
std::size_t Decode(const char* text, std::size_t count, std::uint8_t* bytes, unsigned& sum)
{
    unsigned total = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    // At the first block that is not all digits the rest finds the pair.
    for (; i + 8 <= count; i += 8)
        if (!DecodeSixteenDigits<kLetters, kStore>(text + 2 * i, kStore ? bytes + i : nullptr, total))
            break;
#endif
    i = DecodeRest<kLetters, kStore>(text, i, count, bytes, total);
    sum += total;
    return i;
}

template <HexLetters kLetters, bool kStore>
std::size_t DecodeScalar(const char* text, std::size_t count, std::uint8_t* bytes, unsigned& sum)
{
    unsigned total = 0;
    const std::size_t i = DecodeRest<kLetters, kStore>(text, 0, count, bytes, total);
    sum += total;
    return i;
}

} // namespace

std::size_t DecodeHexPairs(const char* text, std::size_t count, std::uint8_t* bytes, unsigned& sum,
                           HexLetters letters)
{
    if (letters == HexLetters::Upper)
        return bytes ? Decode<HexLetters::Upper, true>(text, count, bytes, sum)
                     : Decode<HexLetters::Upper, false>(text, count, nullptr, sum);
    return bytes ? Decode<HexLetters::EitherCase, true>(text, count, bytes, sum)
                 : Decode<HexLetters::EitherCase, false>(text, count, nullptr, sum);
}

std::size_t DecodeHexPairsScalar(const char* text, std::size_t count, std::uint8_t* bytes, unsigned& sum,
                                 HexLetters letters)
{
    if (letters == HexLetters::Upper)
        return bytes ? DecodeScalar<HexLetters::Upper, true>(text, count, bytes, sum)
                     : DecodeScalar<HexLetters::Upper, false>(text, count, nullptr, sum);
    return bytes ? DecodeScalar<HexLetters::EitherCase, true>(text, count, bytes, sum)
                 : DecodeScalar<HexLetters::EitherCase, false>(text, count, nullptr, sum);
}

} // namespace text
