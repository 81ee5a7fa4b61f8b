// romprep's command line: options anywhere, values after "=" or as the next
// word, --binary-at for the image after it, and a message for each mistake.

#include "romprep_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using romprep::ParseRomprepArgs;
using romprep::RomprepOptions;

// Feeds word lists to the option parser and checks the options it fills in or the exact message it
// fails with. Parse turns a list into an argv, calls ParseRomprepArgs and flattens the result into
// a Parsed, so a test first looks at ok and then compares either options or error. Mistakes are
// kept in tables of words and expected message. The number and offset functions are also called
// directly, without a command line around them.
struct Parsed {
    bool ok = false;
    RomprepOptions options;
    std::string error;
};

Parsed Parse(std::vector<std::string> words)
{
    // The program name takes argv[0], so a test lists just the words after it. It has to go in
    // before the loop below takes pointers, because inserting moves the strings and would leave
    // those pointers stale.
    words.insert(words.begin(), "romprep");
    std::vector<const char*> argv;
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    Expected<RomprepOptions> parsed = ParseRomprepArgs(static_cast<int>(argv.size()), argv.data());
    Parsed p;
    p.ok = parsed.IsOk();
    // Value is read just on success; after a failure options keeps its default-constructed state.
    if (p.ok)
        p.options = parsed.Value();
    p.error = parsed.Message();
    return p;
}

TEST(RomprepOptions, OptionsAnywhereAndInBothForms)
{
    // The first word that is neither an option nor an option's value is the INI file, and the
    // later ones are images in order. The blank in "out dir/rom.s" must not split the value.
    const Parsed p = Parse({"--fill=0x00", "dev.ini", "-o", "out dir/rom.s", "boot.s19", "--section", "2",
                            "--binary-at", "0x4000", "app.bin", "last.hex"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.iniPath, "dev.ini");
    EXPECT_EQ(p.options.output, "out dir/rom.s");
    EXPECT_EQ(p.options.nSection, 2);
    // 0 differs from the default 0xFF checked further down, so this shows that the given value was
    // stored.
    EXPECT_EQ(p.options.fill, 0);
    ASSERT_EQ(p.options.images.size(), 3u);
    EXPECT_EQ(p.options.images[0].path, "boot.s19");
    EXPECT_FALSE(p.options.images[0].binaryAt);
    EXPECT_EQ(p.options.images[1].path, "app.bin");
    EXPECT_EQ(p.options.images[1].binaryAt, 0x4000u);
    EXPECT_FALSE(p.options.images[2].binaryAt) << "--binary-at names one image";

    // A short option may have its value glued on: -orom.s sets rom.s, which --output=x then
    // replaces.
    const Parsed glued = Parse({"-orom.s", "--output=x", "--section=3", "--fill", "255", "dev.ini", "a"});
    ASSERT_TRUE(glued.ok) << glued.error;
    EXPECT_EQ(glued.options.output, "x") << "the last one counts";
    EXPECT_EQ(glued.options.nSection, 3);
    EXPECT_EQ(glued.options.fill, 255);

    // A lone "-" counts as an image name, not as an option. After "--" nothing is an option any
    // more, so "--odd name" becomes the second image.
    const Parsed defaults = Parse({"dev.ini", "-", "--", "--odd name"});
    ASSERT_TRUE(defaults.ok) << defaults.error;
    EXPECT_EQ(defaults.options.nSection, 1);
    EXPECT_EQ(defaults.options.fill, 0xFF);
    // Without -o the output is unset, which is distinct from the empty name that "--output=" is
    // rejected for.
    EXPECT_FALSE(defaults.options.output);
    ASSERT_EQ(defaults.options.images.size(), 2u);
    EXPECT_EQ(defaults.options.images[1].path, "--odd name");
}

TEST(RomprepOptions, HelpAndVersionWinOverTheRest)
{
    // This line names no image and the next has an unknown option; either would be an error
    // without the help or version request.
    EXPECT_EQ(Parse({"dev.ini", "--help"}).options.action, RomprepOptions::Action::Help);
    EXPECT_EQ(Parse({"--version", "--bogus"}).options.action, RomprepOptions::Action::Version);
}

TEST(RomprepOptions, EachMistakeHasItsMessage)
{
    struct Case {
        std::vector<std::string> words;
        const char* error;
    };
    // A word after an option that takes a value is its value even when it starts with a dash, so
    // "--fill -1" is a bad fill byte and not an unknown option. 0x10000000000000000 is 2^64, one
    // more than 64 bits hold, and must be refused rather than wrap to 0.
    const Case cases[] = {
        {{}, "no device INI file given"},
        {{"dev.ini"}, "no image given"},
        {{"--bogus", "dev.ini", "a"}, "unknown option '--bogus'"},
        {{"dev.ini", "a", "-o"}, "option '-o' needs a value"},
        {{"dev.ini", "a", "--output="}, "the output file name is empty"},
        {{"--section", "0", "dev.ini", "a"}, "invalid section number '0' (1 is the first ROM section)"},
        {{"--section", "two", "dev.ini", "a"}, "invalid section number 'two' (1 is the first ROM section)"},
        {{"--fill", "0x100", "dev.ini", "a"}, "invalid fill byte '0x100' (0 to 255, or 0x00 to 0xFF)"},
        {{"--fill", "-1", "dev.ini", "a"}, "invalid fill byte '-1' (0 to 255, or 0x00 to 0xFF)"},
        {{"dev.ini", "--binary-at", "0x1G", "a"}, "invalid address '0x1G' for --binary-at"},
        {{"dev.ini", "a", "--binary-at", "0x4000"}, "--binary-at 0x4000 names no image after it"},
        {{"--binary-at", "0", "dev.ini", "a"},
         "--binary-at stands before the device INI file dev.ini; it names the image after it"},
        {{"dev.ini", "--binary-at", "0x10000000000000000", "a"}, "invalid address '0x10000000000000000' for --binary-at"},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.words);
        // The rows have no names, so the expected message labels a failure.
        EXPECT_FALSE(p.ok) << c.error;
        EXPECT_EQ(p.error, c.error);
    }
}

TEST(RomprepOptions, NumbersAreDecimalOrHexadecimal)
{
    struct Case {
        const char* text;
        bool ok;
        std::uint64_t value;
    };
    // The limit passed below is ~0ull, or 18446744073709551615: that value is accepted and the
    // next one refused. "0x" and the empty text have no digits and must fail instead of reading as
    // 0.
    const Case cases[] = {{"0", true, 0},          {"4096", true, 4096}, {"0x1000", true, 0x1000},
                          {"0XfF", true, 255},     {"0x", false, 0},     {"", false, 0},
                          {"12a", false, 0},       {"0x08000000", true, 0x08000000},
                          {"18446744073709551615", true, ~0ull}, {"18446744073709551616", false, 0}};
    for (const Case& c : cases) {
        // No row expects 7, so a call that reports success without storing a number is caught.
        std::uint64_t value = 7;
        EXPECT_EQ(romprep::ParseNumber(c.text, ~0ull, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// --offset moves the next image, either way; --remove-section names a
// section of every ELF image, as often as given.
TEST(RomprepOptions, OffsetForTheNextImageAndSectionsToRemove)
{
    // --remove-section may stand before the INI file because it belongs to no single image, while
    // --offset there is an error. The second image takes both an offset and a binary address, in
    // either order of the two "=" and next-word forms.
    const Parsed p = Parse({"--remove-section", ".eeprom", "dev.ini", "--offset", "-0x08000000", "app.elf",
                            "--offset=0x100", "--binary-at", "0x4000", "boot.bin", "--remove-section=.fuse",
                            "--offset", "+16", "last.hex", "plain.s19"});
    ASSERT_TRUE(p.ok) << p.error;
    ASSERT_EQ(p.options.images.size(), 4u);
    // The offset is optional, so its presence is asserted before it is dereferenced.
    ASSERT_TRUE(p.options.images[0].offset);
    EXPECT_TRUE(p.options.images[0].offset->bNegative);
    EXPECT_EQ(p.options.images[0].offset->amount, 0x08000000u);
    ASSERT_TRUE(p.options.images[1].offset);
    EXPECT_FALSE(p.options.images[1].offset->bNegative);
    EXPECT_EQ(p.options.images[1].offset->amount, 0x100u);
    EXPECT_EQ(p.options.images[1].binaryAt, 0x4000u);
    ASSERT_TRUE(p.options.images[2].offset);
    EXPECT_FALSE(p.options.images[2].offset->bNegative);
    EXPECT_EQ(p.options.images[2].offset->amount, 16u);
    EXPECT_FALSE(p.options.images[3].offset) << "--offset names one image";
    EXPECT_EQ(p.options.removedSections, (std::vector<std::string>{".eeprom", ".fuse"}));

    // A repeated offset replaces the earlier one and is not added to it: 1 and then -2 gives -2,
    // not -1.
    const Parsed later = Parse({"dev.ini", "--offset", "1", "--offset", "-2", "a"});
    ASSERT_TRUE(later.ok) << later.error;
    ASSERT_TRUE(later.options.images[0].offset);
    EXPECT_TRUE(later.options.images[0].offset->bNegative) << "the last one counts";
    EXPECT_EQ(later.options.images[0].offset->amount, 2u);
    EXPECT_TRUE(Parse({"dev.ini", "a"}).options.removedSections.empty());

    struct Case {
        std::vector<std::string> words;
        const char* error;
    };
    // One sign is allowed and digits must follow it, so "-" and "--0x10" both fail. The 64-bit
    // limit applies to the amount after the sign.
    const Case cases[] = {
        {{"dev.ini", "--offset", "-", "a"}, "invalid offset '-' for --offset (an address, - before it to move down)"},
        {{"dev.ini", "--offset", "--0x10", "a"},
         "invalid offset '--0x10' for --offset (an address, - before it to move down)"},
        {{"dev.ini", "--offset", "-0x10000000000000000", "a"},
         "invalid offset '-0x10000000000000000' for --offset (an address, - before it to move down)"},
        {{"dev.ini", "a", "--offset", "-0x100"}, "--offset -0x100 names no image after it"},
        {{"--offset", "0x10", "dev.ini", "a"},
         "--offset stands before the device INI file dev.ini; it names the image after it"},
        {{"dev.ini", "a", "--offset"}, "option '--offset' needs a value"},
        {{"dev.ini", "a", "--remove-section"}, "option '--remove-section' needs a value"},
        {{"dev.ini", "a", "--remove-section="}, "the section name of --remove-section is empty"},
    };
    for (const Case& c : cases) {
        const Parsed bad = Parse(c.words);
        EXPECT_FALSE(bad.ok) << c.error;
        EXPECT_EQ(bad.error, c.error);
    }
}

TEST(RomprepOptions, OffsetsAreShownAsTheCommandLineTakesThem)
{
    // The digits are padded with zeros: 0x4000 is shown with six, 0x08000000 with eight. A zero
    // amount loses its minus sign.
    EXPECT_EQ(romprep::OffsetText({true, 0x08000000}), "-0x08000000");
    EXPECT_EQ(romprep::OffsetText({false, 0x4000}), "0x004000");
    EXPECT_EQ(romprep::OffsetText({true, 0}), "0x000000");
    // Parsing a shown offset and showing it again must give the same text, so an offset copied
    // from a message works as an argument.
    for (const char* text : {"-0x08000000", "0x004000", "0x000000123456789A"}) {
        romprep::AddressOffset offset;
        ASSERT_TRUE(romprep::ParseAddressOffset(text, offset)) << text;
        EXPECT_EQ(romprep::OffsetText(offset), text);
    }
}

} // namespace
