// The hex-pair decoder: the SSE2 form and the scalar one against a decoder
// written out here pair by pair, on every byte pair, at every place of a
// record, at every misalignment and length.

#include "text/hex_pairs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using text::HexLetters;

int DigitValue(char c, HexLetters letters)
{
    constexpr std::string_view kUpper = "0123456789ABCDEF";
    constexpr std::string_view kLower = "0123456789abcdef";
    std::size_t at = c == '\0' ? std::string_view::npos : kUpper.find(c);
    if (at == std::string_view::npos && c != '\0' && letters == HexLetters::EitherCase)
        at = kLower.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

struct Decoded {
    std::size_t count = 0;
    unsigned sum = 0;
    std::vector<std::uint8_t> bytes;
};

// The pairs one by one up to the first that is not two digits.
Decoded Oracle(std::string_view digits, std::size_t count, HexLetters letters)
{
    Decoded d;
    for (; d.count < count; ++d.count) {
        const int high = DigitValue(digits[2 * d.count], letters);
        const int low = DigitValue(digits[2 * d.count + 1], letters);
        if (high < 0 || low < 0)
            break;
        d.bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
        d.sum += static_cast<unsigned>(high * 16 + low);
    }
    return d;
}

using Decoder = std::size_t (*)(const char*, std::size_t, std::uint8_t*, unsigned&, HexLetters);

struct Form {
    const char* name;
    Decoder decode;
};

const Form kForms[] = {
    {"DecodeHexPairs", text::DecodeHexPairs},
    {"DecodeHexPairsScalar", text::DecodeHexPairsScalar},
};

const HexLetters kBothLetters[] = {HexLetters::Upper, HexLetters::EitherCase};

// Runs one form with and without a store and checks it against the oracle.
// `at` is where the digits start in a buffer that holds nothing else, so
// that a read beyond them is seen by the sanitizers.
void Check(const Form& form, std::string_view digits, std::size_t count, HexLetters letters, const std::string& what)
{
    const Decoded expected = Oracle(digits, count, letters);
    std::vector<std::uint8_t> bytes(count + 1, 0xA5);
    unsigned sum = 7; // the decoder adds to it
    const std::size_t n = form.decode(digits.data(), count, bytes.data(), sum, letters);
    ASSERT_EQ(n, expected.count) << form.name << " " << what;
    ASSERT_EQ(sum, expected.sum + 7) << form.name << " " << what;
    ASSERT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)), expected.bytes)
        << form.name << " " << what;
    ASSERT_EQ(bytes[count], 0xA5) << form.name << " wrote past the count: " << what;

    unsigned sumOnly = 0;
    ASSERT_EQ(form.decode(digits.data(), count, nullptr, sumOnly, letters), expected.count) << form.name << " " << what;
    ASSERT_EQ(sumOnly, expected.sum) << form.name << " " << what;
}

// Good digits of the letters' set, the same text for every call.
std::string GoodDigits(std::size_t pairs, HexLetters letters, unsigned seed)
{
    const std::string_view set = letters == HexLetters::Upper ? "0123456789ABCDEF" : "0123456789ABCDEFabcdef";
    std::mt19937 random(seed);
    std::string digits;
    for (std::size_t i = 0; i < 2 * pairs; ++i)
        digits += set[random() % set.size()];
    return digits;
}

// Every pair of bytes, in a record of 33 pairs (four blocks of sixteen
// digits and one pair more) at places that fall in the first and the last
// block, in the four-pair steps and in the last pair.
TEST(HexPairs, EveryBytePairAtEveryKindOfPlace)
{
    constexpr std::size_t kPairs = 33;
    const std::size_t places[] = {0, 1, 7, 8, 15, 24, 29, 31, 32};
    for (const HexLetters letters : kBothLetters) {
        const std::string good = GoodDigits(kPairs, letters, 1);
        for (int a = 0; a < 256; ++a) {
            for (int b = 0; b < 256; ++b) {
                const std::size_t place = places[static_cast<std::size_t>(a * 256 + b) % std::size(places)];
                std::string digits = good;
                digits[2 * place] = static_cast<char>(a);
                digits[2 * place + 1] = static_cast<char>(b);
                for (const Form& form : kForms)
                    Check(form, digits, kPairs, letters, "pair " + std::to_string(a) + "," + std::to_string(b));
                if (::testing::Test::HasFatalFailure())
                    return;
            }
        }
    }
}

// Every length from none to far past the blocks, starting at every one of
// sixteen misalignments, all good and with a bad character at every place.
TEST(HexPairs, EveryMisalignmentAndLength)
{
    for (const HexLetters letters : kBothLetters) {
        for (std::size_t offset = 0; offset < 16; ++offset) {
            for (std::size_t count = 0; count <= 70; ++count) {
                const std::string good = GoodDigits(count, letters, static_cast<unsigned>(offset * 100 + count));
                std::string buffer(offset, '#');
                buffer += good;
                const std::string_view digits = std::string_view(buffer).substr(offset);
                const std::string what = "offset " + std::to_string(offset) + " count " + std::to_string(count);
                for (const Form& form : kForms)
                    Check(form, digits, count, letters, what);
                for (std::size_t bad = 0; bad < 2 * count; ++bad) {
                    std::string spoilt = buffer;
                    spoilt[offset + bad] = bad % 2 ? 'g' : static_cast<char>(0xC1);
                    for (const Form& form : kForms)
                        Check(form, std::string_view(spoilt).substr(offset), count, letters,
                              what + " bad at " + std::to_string(bad));
                }
                if (::testing::Test::HasFatalFailure())
                    return;
            }
        }
    }
}

// Lower-case letters are digits of either case only: a record written in
// lower case stops at its first letter for the upper-case set.
TEST(HexPairs, TheLettersOfEachSet)
{
    for (const Form& form : kForms) {
        unsigned sum = 0;
        std::uint8_t bytes[16];
        EXPECT_EQ(form.decode("0a1B2c3D4e5F6a7B8c9D0e1F2a3B4c5D", 16, bytes, sum, HexLetters::Upper), 0u) << form.name;
        sum = 0;
        EXPECT_EQ(form.decode("0A1B2C3D4E5F6A7B8C9D0E1F2A3B4C5D", 16, bytes, sum, HexLetters::Upper), 16u) << form.name;
        EXPECT_EQ(bytes[0], 0x0A) << form.name;
        EXPECT_EQ(bytes[15], 0x5D) << form.name;
        sum = 0;
        EXPECT_EQ(form.decode("0a1B2c3D4e5F6a7B8c9D0e1F2a3B4c5D", 16, bytes, sum, HexLetters::EitherCase), 16u)
            << form.name;
        EXPECT_EQ(sum,
                  0x0Au + 0x1B + 0x2C + 0x3D + 0x4E + 0x5F + 0x6A + 0x7B + 0x8C + 0x9D + 0x0E + 0x1F + 0x2A + 0x3B
                      + 0x4C + 0x5D)
            << form.name;
    }
}

// Long runs of the largest byte: the sums of the steps that go four pairs
// at a time must not carry from one into the next.
TEST(HexPairs, LongRunsOfTheLargestByte)
{
    for (const std::size_t count : {std::size_t{255}, std::size_t{256}, std::size_t{257}, std::size_t{4096}}) {
        const std::string digits(2 * count, 'F');
        for (const Form& form : kForms)
            for (const HexLetters letters : kBothLetters)
                Check(form, digits, count, letters, "FF times " + std::to_string(count));
    }
}

} // namespace
