// Arbitrary input to the loader and the description reader: no crash, and
// the results keep their invariants.

#include "ini_test_support.h"
#include "model/device_description.h"
#include "model/device_info.h"
#include "model/device_ini.h"
#include "model/model_cursor.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Adds up files, sections, options and address ranges. A range is held as one entry in each of two
// parallel arrays, so only the low array is counted. If the two differ in length the result is the
// largest size_t, which makes the upper bound check in the test below fail.
std::size_t RecordCount(const CDeviceInfo& info)
{
    std::size_t n = info.m_aInputFiles.size() + info.m_aOutputFiles.size();
    for (const auto& file : info.m_aInputFiles) {
        n += file->m_aSections.size();
        for (const auto& s : file->m_aSections) {
            n += s->m_aOptions.size() + s->m_awAddrLow.size();
            if (s->m_awAddrLow.size() != s->m_awAddrHigh.size())
                return static_cast<std::size_t>(-1);
        }
    }
    for (const auto& file : info.m_aOutputFiles)
        n += file->m_aSections.size();
    return n;
}

TEST(LoaderRobustness, RandomLinesLoadIntoABoundedModel)
{
    ModelCursor cursor;
    const char* const pieces[] = {"[VERSION]", "[ZKV PASSWORD]", "k=99999999", "k=-1", "k=abc",
                                  "=", "k=FFFFFFFFF", "", " ", "k=2147483647", "k=1", "k=3"};
    std::mt19937 random(20240607u);
    test_support::TempFolder folder;
    for (int round = 0; round < 300; ++round) {
        std::string plain = "[VERSION]\n[ZKV PASSWORD]\n";
        const int nLines = static_cast<int>(random() % 120);
        for (int i = 0; i < nLines; ++i) {
            if (random() % 10 == 0) {
                for (int b = static_cast<int>(random() % 40); b > 0; --b)
                    plain.push_back(static_cast<char>(random() & 0xFF));
            } else {
                plain += pieces[random() % std::size(pieces)];
            }
            plain += '\n';
        }
        const std::string path = ini_test::WriteIni(folder, "r.ini", plain);
        ASSERT_EQ(LoadDeviceIni(path, cursor), 1);
        IniLines lines;
        ASSERT_EQ(ReadIniLines(path, lines), 1);
        // Every count is capped at the lines after it plus one, and a group
        // takes at least one position: the model stays linear in the file.
        EXPECT_LE(RecordCount(g_deviceInfo), 4 * (lines.size() + 1)) << round;
    }
}

TEST(DescriptionRobustness, WhateverIsAcceptedDescribesItselfAgain)
{
    const std::string base =
        test_support::ReadFileBytes(std::string(RAVELIST_TEST_DATA) + "/fixtures/order_of_three.desc");
    ASSERT_FALSE(base.empty());
    std::mt19937 random(77u);
    int nAccepted = 0;
    for (int round = 0; round < 400; ++round) {
        std::string text = base;
        for (int edits = 1 + static_cast<int>(random() % 3); edits > 0; --edits) {
            // The remainder needs a text that is not empty; the refill with "x" at the end of each
            // edit guarantees that for the next one.
            const std::size_t at = random() % text.size();
            switch (random() % 4) {
            case 0: text.erase(at, 1 + random() % 60); break;
            case 1: text.insert(at, text.substr(random() % text.size(), random() % 80)); break;
            case 2: text[at] = static_cast<char>(random() & 0xFF); break;
            // The literal has eight characters, so the index never reaches its terminating zero.
            default: text.insert(at, 1, "=\n0x[]-9"[random() % 8]); break;
            }
            if (text.empty())
                text = "x";
        }
        CDeviceInfo info;
        int bNonSequential = 0;
        CDescriptionError error;
        if (ParseDeviceDescription(text, info, bNonSequential, error)) {
            ++nAccepted;
            std::string expected = text;
            // An edit may remove the final line feed. The reader accepts that, while the
            // description always ends with one, so it is added before comparing.
            if (expected.back() != '\n')
                expected += '\n';
            EXPECT_EQ(DescribeDeviceInfo(info, bNonSequential), expected) << round;
        } else {
            EXPECT_GE(error.m_nLine, 1u) << round;
            EXPECT_FALSE(error.m_strMessage.empty()) << round;
        }
    }
    // Without this check the test could pass with every round rejected and the round trip never
    // tried.
    EXPECT_GT(nAccepted, 0); // some edits only change text values
}

} // namespace
