// docs/messages.md must quote every text the programs print. The message
// table is read through the core; every other text is found as a string
// literal in the programs' sources, so that a new message fails this test
// until the guide explains it.

#include "check/messages.h"
#include "support/checker_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kSource = RAVELIST_SOURCE_DIR;

std::string Guide() { return test_support::ReadFileBytes(kSource + "/docs/messages.md"); }

// The folders of program code; tests, fuzz targets and the benchmark's
// tool print nothing a user meets.
const char* const kCodeFolders[] = {"core/app",      "gui",        "core/check",     "core/pack",    "core/model",
                                    "core/platform", "core/state", "tools/srecconv", "tools/devini", "tools/romprep"};

// Programs that run at build time on the build machine (the icons of the
// Windows window); no user meets their texts.
const std::set<std::string> kBuildTools = {"gui/icons/make_icons.cpp"};

// Literals with a blank that are not texts shown to a user.
const std::set<std::string> kNotMessages = {
    "Courier New",      // dialog font families
    "Liberation Mono",
    "[ZKV PASSWORD]",   // device INI and packed file syntax
    "*VALUE",
    "*VERSION",
    "INI key too long", // compile-time checks
    "RAVELIST_INI_MASK must be one byte",
    "QGroupBox { border: 1px solid palette(mid); margin-top:", // style sheet
    "QGroupBox::title { subcontrol-origin: margin; left:",
    "padding: 0 2px; background-color: palette(window); }",
    // A file dialog's filters in their Windows form; the dialog shows the
    // names ("INI File (*.ini)"), which the guide quotes.
    "INI File (*.ini)|*.ini|All Files (*.*)|*.*||",
};

// Every source file below the code folders, at any depth: the windows' own
// texts live in gui/qt and gui/win32.
std::vector<std::string> SourceFiles()
{
    std::vector<std::string> files;
    for (const char* folder : kCodeFolders) {
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(kSource + "/" + folder, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            const std::string name = it->path().filename().string();
            const bool bCode = name.size() > 4 && (name.ends_with(".cpp") || name.ends_with(".h"));
            const std::string file = it->path().string();
            if (bCode && it->is_regular_file() && !kBuildTools.count(file.substr(kSource.size() + 1)))
                files.push_back(file);
        }
        EXPECT_FALSE(error) << folder << ": " << error.message();
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string Unescape(const std::string& literal)
{
    std::string text;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] != '\\' || i + 1 == literal.size()) {
            text += literal[i];
            continue;
        }
        const char c = literal[++i];
        text += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
    }
    return text;
}

// The pieces of the texts a source file prints: its string literals (not
// those of comments, #include lines or character literals), cut at line
// ends and at printf and Qt argument markers, trimmed; the pieces that
// hold a blank between words.
std::vector<std::string> PrintedPieces(const std::string& file)
{
    static const std::regex kCharLiteral(R"re('(\\.|[^'\\])')re");
    static const std::regex kString(R"re("((\\.|[^"\\])*)")re");
    static const std::regex kMarker(R"re(%[-0-9.*]*[sdXx]|%[0-9])re");
    static const std::regex kWords(R"re([A-Za-z]{2,}.* .*[A-Za-z0-9]|[A-Za-z0-9].* .*[A-Za-z]{2,})re");
    std::vector<std::string> pieces;
    std::string text = test_support::ReadFileBytes(file);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line.compare(first, 2, "//") == 0 || line.compare(first, 1, "#") == 0)
            continue;
        line = std::regex_replace(line, kCharLiteral, "''");
        for (auto it = std::sregex_iterator(line.begin(), line.end(), kString); it != std::sregex_iterator(); ++it) {
            const std::string literal = std::regex_replace(Unescape((*it)[1].str()), kMarker, "\n");
            std::size_t at = 0;
            while (at <= literal.size()) {
                std::size_t stop = literal.find('\n', at);
                if (stop == std::string::npos)
                    stop = literal.size();
                std::string piece = literal.substr(at, stop - at);
                at = stop + 1;
                const std::size_t b = piece.find_first_not_of(' ');
                const std::size_t e = piece.find_last_not_of(' ');
                piece = b == std::string::npos ? std::string() : piece.substr(b, e - b + 1);
                if (std::regex_search(piece, kWords) && !kNotMessages.count(piece))
                    pieces.push_back(piece);
            }
        }
    }
    return pieces;
}

TEST(MessagesGuide, QuotesEveryEntryOfTheMessageTable)
{
    const std::string guide = Guide();
    ASSERT_FALSE(guide.empty());
    for (std::size_t i = 0; i < kMessageCount; ++i)
        EXPECT_NE(guide.find(std::string("\"") + g_apszMessages[i] + "\""), std::string::npos) << g_apszMessages[i];
    const char* fileError = DataErrorMessage(DATA_ERROR_FILE, 0);
    EXPECT_NE(guide.find(std::string("\"") + fileError + "\""), std::string::npos) << fileError;
}

TEST(MessagesGuide, QuotesEveryTextOfThePrograms)
{
    const std::string guide = Guide();
    const std::vector<std::string> files = SourceFiles();
    ASSERT_GT(files.size(), 50u);
    std::size_t pieces = 0;
    for (const std::string& file : files) {
        for (const std::string& piece : PrintedPieces(file)) {
            ++pieces;
            EXPECT_NE(guide.find(piece), std::string::npos)
                << "\"" << piece << "\" (" << file.substr(kSource.size() + 1) << ") is not in docs/messages.md";
        }
    }
    // The scan sees the texts at all: the command line's, srecconv's usage.
    EXPECT_GT(pieces, 150u);
}

} // namespace
