// The commands that the documents give a user to run on their files
// (romprep and srecconv command lines) are exactly those of the list that
// the end-to-end test runs: a command added to a document fails here until
// a test runs it, and one removed from the documents must leave the list.
//
// Where commands stand: in docs/messages.md the last column of a table (the
// fix of the message in its first column); in README.md and the guides of
// docs/ every code span and code line; in a manual page every line of its
// EXAMPLES section.

#include "support/checker_harness.h"
#include "support/documented_commands.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string kSource = RAVELIST_SOURCE_DIR;

using Command = std::pair<std::string, std::string>; // where, command

bool IsToolCommand(const std::string& text)
{
    return text.rfind("romprep ", 0) == 0 || text.rfind("srecconv ", 0) == 0;
}

std::string Trim(const std::string& text)
{
    const std::size_t b = text.find_first_not_of(" \t");
    const std::size_t e = text.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : text.substr(b, e - b + 1);
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> CodeSpans(const std::string& text)
{
    static const std::regex kSpan("`([^`\n]*)`");
    std::vector<std::string> spans;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kSpan); it != std::sregex_iterator(); ++it)
        spans.push_back((*it)[1].str());
    return spans;
}

void FromMessagesGuide(std::set<Command>& found)
{
    for (const std::string& line : Lines(test_support::ReadFileBytes(kSource + "/docs/messages.md"))) {
        if (line.rfind("| ", 0) != 0)
            continue;
        std::vector<std::string> cells;
        std::string cell;
        for (std::size_t i = 1; i < line.size(); ++i) {
            if (line[i] == '|' && (i + 1 == line.size() || line[i - 1] == ' ')) {
                cells.push_back(Trim(cell));
                cell.clear();
            } else {
                cell += line[i];
            }
        }
        if (cells.size() < 3)
            continue;
        std::string message = cells.front();
        if (message.size() >= 2 && (message.front() == '"' || message.front() == '`'))
            message = message.substr(1, message.size() - 2);
        for (const std::string& span : CodeSpans(cells.back()))
            if (IsToolCommand(span))
                found.insert({message, span});
    }
}

// A markdown document: its code spans, the lines of its fenced blocks and
// its indented code lines.
void FromMarkdown(const std::string& document, std::set<Command>& found)
{
    const std::string text = test_support::ReadFileBytes(kSource + "/" + document);
    EXPECT_FALSE(text.empty()) << document;
    for (const std::string& span : CodeSpans(text))
        if (IsToolCommand(span))
            found.insert({document, span});
    bool bFence = false;
    for (const std::string& line : Lines(text)) {
        if (line.rfind("```", 0) == 0) {
            bFence = !bFence;
            continue;
        }
        if (!bFence && line.rfind("    ", 0) != 0)
            continue;
        std::string code = Trim(line);
        if (code.rfind("$ ", 0) == 0)
            code = code.substr(2);
        code = Trim(code.substr(0, code.find(" #")));
        if (IsToolCommand(code))
            found.insert({document, code});
    }
}

void FromReadmeAndGuides(std::set<Command>& found)
{
    for (const char* document : {"README.md", "docs/worked-example.md", "docs/device-description.md",
                                 "docs/document-formats.md"})
        FromMarkdown(document, found);
}

void FromManualPages(std::set<Command>& found)
{
    for (const char* page : {"ravelist.1", "srecconv.1", "devini.1", "romprep.1"}) {
        const std::string text = test_support::ReadFileBytes(kSource + "/man/" + page);
        EXPECT_FALSE(text.empty()) << page;
        bool bExamples = false;
        for (const std::string& line : Lines(text)) {
            if (line.rfind(".SH", 0) == 0) {
                bExamples = line.rfind(".SH EXAMPLES", 0) == 0;
                continue;
            }
            if (!bExamples)
                continue;
            const std::string code = Trim(std::regex_replace(line, std::regex(R"(\\-)"), "-"));
            if (IsToolCommand(code))
                found.insert({std::string("man/") + page, code});
        }
    }
}

TEST(DocumentedCommands, EveryCommandOfTheDocumentsIsInTheTestedList)
{
    std::set<Command> found;
    FromMessagesGuide(found);
    FromReadmeAndGuides(found);
    FromManualPages(found);
    std::set<Command> listed;
    using Commands = std::span<const test_support::DocumentedCommand>;
    for (const Commands list : {Commands(test_support::kDocumentedCommands),
                                Commands(test_support::kWorkedExampleCommands)})
        for (const test_support::DocumentedCommand& c : list)
            EXPECT_TRUE(listed.insert({c.where, c.command}).second)
                << "listed twice: " << c.where << ": " << c.command;

    for (const Command& c : found)
        EXPECT_TRUE(listed.count(c)) << "no test runs " << c.first << ": " << c.second;
    for (const Command& c : listed)
        EXPECT_TRUE(found.count(c)) << "no document gives " << c.first << ": " << c.second;
    // The search itself finds commands in every kind of place.
    EXPECT_GT(found.size(), 10u);
}

} // namespace
