// The words of a command line checked against the wide command line, over
// a code page of the test's own: Latin-1, which holds every character below
// U+0100 as its byte and nothing else. The C runtime's words stand where
// every word converts exactly; else each word is its conversion, with a "?"
// for what the code page lacks, and is marked.

#include "platform/command_line_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::CAnsiText;
using platform::CCommandLineWords;

// Checks how CCommandLineWords chooses between the narrow words the C runtime gives and the wide
// words of the same command line. A small code page converts wide text and reports whether
// anything was lost, which decides both the choice and the mark on each word. Two helpers copy the
// words and marks into vectors so that a table of cases can compare them whole. The remaining
// tests cover copying, the closing null of Argv and the constructor that takes narrow words alone.
class Latin1 final : public platform::IAnsiCodePage {
public:
    CAnsiText FromWide(const std::wstring& wide) const override
    {
        CAnsiText result;
        for (const wchar_t c : wide) {
            // The cast to an unsigned type matters where wchar_t is signed: a negative value
            // becomes a huge one and takes the "?" branch instead of passing as below 0x100.
            if (static_cast<unsigned long>(c) < 0x100) {
                result.text += static_cast<char>(c);
            } else {
                result.text += '?';
                // One lost character makes the whole word inexact, and later characters never set
                // the flag back.
                result.bExact = false;
            }
        }
        return result;
    }
};

std::vector<std::string> Words(const CCommandLineWords& words)
{
    std::vector<std::string> out;
    for (int i = 0; i < words.Count(); ++i)
        out.push_back(words.Word(i));
    return out;
}

std::vector<bool> HeldFlags(const CCommandLineWords& words)
{
    std::vector<bool> out;
    for (int i = 0; i < words.Count(); ++i)
        out.push_back(words.Held(i));
    return out;
}

// One command line seen both ways, with the expected outcome. The runtime and wide lists may
// differ in length, because the two can split the same line differently.
struct WordsCase {
    const char* what;
    std::vector<std::string> runtime; // the C runtime's words, best fit and all
    std::vector<std::wstring> wide;   // the wide command line's words
    std::vector<std::string> words;   // what the program takes
    std::vector<bool> held;
    // 0 stands for "every word held". It cannot be confused with an index, since word 0, the
    // program's name, counts as held in every case.
    int firstNotHeld;
};

TEST(CommandLineWords, ARuntimeWordIsTakenOnlyWhereEveryWideWordConvertsExactly)
{
    const WordsCase cases[] = {
        {"every word held: the runtime's words stand",
         {"ravelist.exe", "-p", "D:\\\xE9x\\dev.ini"},
         {L"C:\\bin\\ravelist.exe", L"-p", L"D:\\\u00E9x\\dev.ini"},
         {"ravelist.exe", "-p", "D:\\\xE9x\\dev.ini"},
         {true, true, true},
         0},
        {"held, but split otherwise: still the runtime's words",
         {"ravelist.exe", "-p", "a b.ini"},
         {L"ravelist.exe", L"-p", L"a", L"b.ini"},
         {"ravelist.exe", "-p", "a b.ini"},
         {true, true, true},
         0},
        {"a look-alike is the word's conversion, not held",
         {"ravelist.exe", "-p", "-d", "D:\\Ox", "D:\\Ox\\device.ini"},
         {L"ravelist.exe", L"-p", L"-d", L"D:\\\u03A9x", L"D:\\\u03A9x\\device.ini"},
         {"ravelist.exe", "-p", "-d", "D:\\?x", "D:\\?x\\device.ini"},
         {true, true, true, false, false},
         3},
        {"a character without look-alike, the other words held",
         {"ravelist.exe", "-u", "?.ini"},
         {L"ravelist.exe", L"-u", L"\u4E2D.ini"},
         {"ravelist.exe", "-u", "?.ini"},
         {true, true, false},
         2},
        {"split otherwise with a word not held: the wide words, converted",
         {"ravelist.exe", "-p", "O b.ini"},
         {L"ravelist.exe", L"-p", L"\u03A9", L"b.ini"},
         {"ravelist.exe", "-p", "?", "b.ini"},
         {true, true, false, true},
         2},
        {"the program's name is the runtime's, even where the wide one is not held",
         {"ravelist.exe", "-p"},
         {L"C:\\\u03A9\\ravelist.exe", L"-p", L"\u03A9.ini"},
         {"ravelist.exe", "-p", "?.ini"},
         {true, true, false},
         2},
    };
    for (const auto& c : cases) {
        // The pointers borrow from the strings of the case, which outlive the words object built
        // from them.
        std::vector<const char*> argv;
        for (const std::string& word : c.runtime)
            argv.push_back(word.c_str());
        // Ends the array as main's argv ends; the null is not part of the count passed below.
        argv.push_back(nullptr);
        const CCommandLineWords words(static_cast<int>(c.runtime.size()), argv.data(), c.wide, Latin1());
        EXPECT_EQ(Words(words), c.words) << c.what;
        EXPECT_EQ(HeldFlags(words), c.held) << c.what;
        EXPECT_EQ(words.FirstNotHeld(), c.firstNotHeld) << c.what;
    }
}

TEST(CommandLineWords, ArgvHoldsTheWordsAndAnEndAndOutlivesTheOriginalInACopy)
{
    const char* runtime[] = {"ravelist.exe", "-d", "D:\\Ox", nullptr};
    CCommandLineWords* original =
        new CCommandLineWords(3, runtime, {L"ravelist.exe", L"-d", L"D:\\\u03A9x"}, Latin1());
    const CCommandLineWords copy(*original);
    // Destroying the source first proves that the copy's Argv points into the copy's own strings
    // and not into those of the original.
    delete original;
    ASSERT_EQ(copy.Count(), 3);
    const char* const* argv = copy.Argv();
    EXPECT_STREQ(argv[0], "ravelist.exe");
    EXPECT_STREQ(argv[1], "-d");
    EXPECT_STREQ(argv[2], "D:\\?x");
    EXPECT_EQ(argv[3], nullptr);
    EXPECT_FALSE(copy.Held(2));
    EXPECT_TRUE(copy.Held(3)) << "past the last word";
}

TEST(CommandLineWords, TheBytesOfAPosixHostAreHeldAsTheyStand)
{
    // The bytes CE A9 are one Omega in UTF-8. With no wide words to compare against, they must
    // come through unchanged and count as held.
    const char* argv[] = {"ravelist", "-p", "/orders/\xCE\xA9x/device.ini", nullptr};
    const CCommandLineWords words(3, argv);
    EXPECT_EQ(Words(words), (std::vector<std::string>{"ravelist", "-p", "/orders/\xCE\xA9x/device.ini"}));
    EXPECT_EQ(words.FirstNotHeld(), 0);
    EXPECT_EQ(words.Argv()[3], nullptr);
#ifndef _WIN32
    const CCommandLineWords host = platform::HostCommandLine(3, argv);
    EXPECT_EQ(Words(host), Words(words));
    EXPECT_EQ(host.FirstNotHeld(), 0);
#endif
}

} // namespace
