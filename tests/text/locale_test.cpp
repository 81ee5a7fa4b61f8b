// The text rules under the C locales that change letter case: the window's
// toolkit sets the locale from the environment, and a Turkish or a German
// one must change nothing. The locales are compiled from the system's
// locale sources (localedef, package locales) into a temporary folder and
// found there through LOCPATH, so the test needs none installed.

#include "text/ascii_case.h"
#include "text/hex_digits.h"
#include "text/hex_pairs.h"
#include "text/words.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct LocaleCase {
    const char* source;  // localedef -i
    const char* charmap; // localedef -f
    // A letter whose case the locale changes otherwise than ASCII does, and
    // what std::toupper makes of it there: the proof that the locale is in
    // force.
    unsigned char letter;
    unsigned char localeUpper;
};

const LocaleCase kLocales[] = {
    {"tr_TR", "ISO-8859-9", 'i', 0xDD},  // dotted capital I
    {"tr_TR", "ISO-8859-9", 0xE7, 0xC7}, // c cedilla
    {"de_DE", "ISO-8859-1", 0xE4, 0xC4}, // a umlaut
};

class LocaleFolder {
public:
    LocaleFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "ravelist-locales-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~LocaleFolder()
    {
        std::setlocale(LC_ALL, "C");
        if (m_bLocPathSet)
            ::unsetenv("LOCPATH");
        std::error_code ignored;
        if (!m_path.empty())
            fs::remove_all(m_path, ignored);
    }
    LocaleFolder(const LocaleFolder&) = delete;
    LocaleFolder& operator=(const LocaleFolder&) = delete;

    // Compiles the locale and makes it the C locale of the process.
    // Returns its name, or an empty text (with the reason in `why`).
    std::string Use(const LocaleCase& c, std::string& why)
    {
        if (m_path.empty()) {
            why = "no temporary folder";
            return std::string();
        }
        const std::string name = std::string(c.source) + "." + c.charmap;
        const std::string command = "localedef -c -i " + std::string(c.source) + " -f " + c.charmap + " '"
            + (m_path / name).string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0 && !fs::exists(m_path / name)) {
            why = "localedef could not compile " + name + " (it needs the package locales)";
            return std::string();
        }
        ::setenv("LOCPATH", m_path.c_str(), 1);
        m_bLocPathSet = true;
        if (!std::setlocale(LC_ALL, name.c_str())) {
            why = "setlocale refused " + name;
            return std::string();
        }
        return name;
    }

private:
    fs::path m_path;
    bool m_bLocPathSet = false;
};

TEST(TextRulesUnderALocale, ChangeNothing)
{
    // What the rules give in the "C" locale, the program's start.
    std::setlocale(LC_ALL, "C");
    std::vector<int> lower, upper, digit, hex, letterOrDigit, space;
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        lower.push_back(static_cast<unsigned char>(text::LowerAscii(c)));
        upper.push_back(static_cast<unsigned char>(text::UpperAscii(c)));
        digit.push_back(text::IsDigit(c));
        hex.push_back(text::HexDigitValue(c, text::HexLetters::EitherCase));
        letterOrDigit.push_back(text::IsLetterOrDigit(c));
        space.push_back(text::IsCSpace(c));
    }
    const std::string word = "rom.s19 \xE4i\xE7I";

    LocaleFolder folder;
    for (const LocaleCase& c : kLocales) {
        std::string why;
        const std::string name = folder.Use(c, why);
        ASSERT_FALSE(name.empty()) << why;
        ASSERT_EQ(std::toupper(c.letter), c.localeUpper) << name << " is not in force";

        for (int b = 0; b < 256; ++b) {
            const char ch = static_cast<char>(b);
            const auto i = static_cast<std::size_t>(b);
            EXPECT_EQ(static_cast<unsigned char>(text::LowerAscii(ch)), lower[i]) << name << " " << b;
            EXPECT_EQ(static_cast<unsigned char>(text::UpperAscii(ch)), upper[i]) << name << " " << b;
            EXPECT_EQ(text::IsDigit(ch), digit[i] != 0) << name << " " << b;
            EXPECT_EQ(text::HexDigitValue(ch, text::HexLetters::EitherCase), hex[i]) << name << " " << b;
            EXPECT_EQ(text::IsLetterOrDigit(ch), letterOrDigit[i] != 0) << name << " " << b;
            EXPECT_EQ(text::IsCSpace(ch), space[i] != 0) << name << " " << b;
        }
        EXPECT_EQ(text::UpperAscii(word), "ROM.S19 \xE4I\xE7I") << name;
        EXPECT_EQ(text::LowerAscii(word), "rom.s19 \xE4i\xE7i") << name;
        EXPECT_TRUE(text::EqualIgnoringAsciiCase("DEVICE.INI", "device.ini")) << name;
        EXPECT_FALSE(text::EqualIgnoringAsciiCase("\xE4", "\xC4")) << name;
        unsigned sum = 0;
        std::uint8_t bytes[2] = {};
        EXPECT_EQ(text::DecodeHexPairs("aFIi", 2, bytes, sum, text::HexLetters::EitherCase), 1u) << name;
        EXPECT_EQ(bytes[0], 0xAF) << name;
        EXPECT_EQ(text::SplitAtBlanks("OPT01 \xA0 02"), (std::vector<std::string>{"OPT01", "\xA0", "02"})) << name;
    }
}

} // namespace
