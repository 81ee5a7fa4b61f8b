// The messages guide quotes `ravelist --help` (its section 8) as the
// program prints it, in each of its builds: a change of the help that the
// guide does not follow, or the other way round, fails here.

#include "app/program_info.h"
#include "support/checker_harness.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

std::string HelpSection()
{
    const std::string guide = test_support::ReadFileBytes(std::string(RAVELIST_SOURCE_DIR) + "/docs/messages.md");
    const std::size_t start = guide.find("## 8. ravelist --help");
    if (start == std::string::npos)
        return std::string();
    const std::size_t end = guide.find("\n## ", start + 1);
    return guide.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST(HelpText, TheGuideQuotesTheHelpOfTheProgramWithTheWindow)
{
    const std::string section = HelpSection();
    ASSERT_FALSE(section.empty()) << "docs/messages.md has no section on --help";
    const std::size_t open = section.find("```\n");
    ASSERT_NE(open, std::string::npos);
    const std::size_t close = section.find("```", open + 4);
    ASSERT_NE(close, std::string::npos);
    EXPECT_EQ(section.substr(open + 4, close - open - 4), RavelistUsage(platform::PathStyle::Posix, true));
}

TEST(HelpText, TheGuideQuotesEveryLineOfTheOtherBuilds)
{
    const std::string section = HelpSection();
    for (const auto& [name, help] : {std::pair{"batch-only", RavelistUsage(platform::PathStyle::Posix, false)},
                                     std::pair{"Windows", RavelistUsage(platform::PathStyle::Windows, true)}}) {
        std::istringstream lines(help);
        for (std::string line; std::getline(lines, line);)
            EXPECT_NE(section.find(line + "\n"), std::string::npos) << name << ": " << line;
    }
}

} // namespace
