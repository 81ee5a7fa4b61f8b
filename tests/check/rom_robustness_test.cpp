// Any byte sequence fed to a ROM checker ends in an accepted copy or in
// exactly one reported data error with both files closed. Inputs are random
// bytes and garbled valid images, from a fixed seed.

#include "rom/support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

using rom_test::Format;
using rom_test::IntelLine;
using rom_test::Pattern;
using rom_test::RomModel;
using rom_test::SRecordLine;

constexpr int kRunsPerFormat = 300;

// Characters that steer the parsers into their branches, besides any byte.
const std::string kInteresting = "S0128:0123456789ABCDEFabcdef \r\n\x1a";

std::string ValidImage(Format format)
{
    std::string text;
    if (format == Format::SRecord) {
        text += "S00600004844521B\n";
        for (std::uint32_t a = 0x100; a < 0x180; a += 0x20)
            text += SRecordLine(a, Pattern(a, 32)) + "\n";
        text += "S804000000FB\n";
    } else {
        for (std::uint32_t a = 0; a < 0x40; a += 0x10)
            text += IntelLine(a, Pattern(a, 16)) + "\n";
        text += ":00000001FF\n";
    }
    return text;
}

class Garbler {
public:
    explicit Garbler(std::uint32_t seed) : m_random(seed) {}

    unsigned Below(unsigned n) { return static_cast<unsigned>(m_random() % n); }

    char AnyChar()
    {
        if (Below(2) == 0)
            return kInteresting[Below(static_cast<unsigned>(kInteresting.size()))];
        return static_cast<char>(Below(256));
    }

    std::string RandomBytes()
    {
        std::string text(Below(400), '\0');
        for (char& c : text)
            c = AnyChar();
        return text;
    }

    // A valid image with a few characters replaced, inserted or removed, or
    // cut short.
    std::string Garbled(std::string text)
    {
        const unsigned edits = 1 + Below(3);
        for (unsigned i = 0; i < edits && !text.empty(); ++i) {
            const std::size_t at = Below(static_cast<unsigned>(text.size()));
            switch (Below(7)) {
            case 0: case 1: text[at] = AnyChar(); break;
            case 2: case 3: text.insert(at, 1, AnyChar()); break;
            case 4: case 5: text.erase(at, 1); break;
            default: text.resize(at); break;
            }
        }
        return text;
    }

    // ROM ranges stay small so that no run writes a long fill. Half of the
    // runs use the range of the valid image.
    RomModel Model(Format format)
    {
        static const std::uint32_t kSizes[] = {0, 0x20, 0x40, 0x60, 0x80, 0x100, 0x1000, 0x20000};
        RomModel model;
        model.format = format;
        if (Below(2)) {
            model.romStart = format == Format::SRecord ? 0x100 : 0;
            model.romSize = format == Format::SRecord ? 0x80 : 0x40;
        } else {
            model.romStart = Below(3) ? 0x100 : 0;
            model.romSize = kSizes[Below(8)];
            if (format == Format::SRecord && model.romSize > 0x1000)
                model.romSize = 0x1000;
        }
        model.nonSequential = Below(4) == 0;
        model.otherKind = Below(16) == 0;
        return model;
    }

private:
    std::mt19937 m_random;
};

void ExpectOrderlyEnd(const std::string& input, const RomModel& model)
{
    const rom_test::RomRun batch = rom_test::RunRomChecker(input, model);
    ASSERT_TRUE(batch.run.result == 0 || batch.run.result == 1);
    if (batch.run.result == 1) {
        EXPECT_EQ(batch.run.error, "");
        ASSERT_GE(batch.run.written.size(), 2u);
        EXPECT_EQ(batch.run.written.substr(batch.run.written.size() - 2), "\r\n");
        for (std::size_t i = 0; i < batch.run.written.size(); ++i) {
            if (batch.run.written[i] == '\n') {
                ASSERT_TRUE(i > 0 && batch.run.written[i - 1] == '\r') << "line end at " << i;
            }
        }
    } else {
        EXPECT_NE(batch.run.error, "");
        EXPECT_FALSE(batch.run.sourceOpen);
        EXPECT_FALSE(batch.targetOpen);
    }

    const rom_test::RomRun gui = rom_test::RunRomChecker(input, model, true);
    EXPECT_EQ(gui.run.result, batch.run.result);
    EXPECT_EQ(gui.entries.size(), batch.run.result == 1 ? 0u : 2u);
    EXPECT_EQ(gui.run.written, batch.run.written);
}

class RomRobustnessTest : public ::testing::TestWithParam<Format> {};

TEST_P(RomRobustnessTest, RandomAndGarbledInputEndInOneOutcome)
{
    const Format format = GetParam();
    Garbler garbler(format == Format::SRecord ? 20240611u : 20240612u);
    const std::string valid = ValidImage(format);
    for (int i = 0; i < kRunsPerFormat; ++i) {
        // Random bytes, garbled images, and the valid image itself under a
        // random model.
        const std::string input = i % 4 == 0 ? garbler.RandomBytes() : i % 4 == 3 ? valid : garbler.Garbled(valid);
        const RomModel model = garbler.Model(format);
        SCOPED_TRACE("run " + std::to_string(i));
        ExpectOrderlyEnd(input, model);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(BothFormats, RomRobustnessTest, ::testing::Values(Format::SRecord, Format::IntelHex),
                         [](const ::testing::TestParamInfo<Format>& info) {
                             return std::string(info.param == Format::SRecord ? "SRecord" : "IntelHex");
                         });

} // namespace
