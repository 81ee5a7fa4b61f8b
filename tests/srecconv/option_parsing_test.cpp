// Option values and the settings the command line produces, checked on the
// settings record itself where the program's output cannot show them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conv_settings.h"
#include "mem_image.h"
#include "number_text.h"
#include "parse_args.h"

namespace {

// Checks the command line in layers: reading a number, skipping separators, finding an option
// letter, taking its value, and then whole argument lists parsed into g_conv and g_image. The last
// tests derive the program name from argv[0] and the default output name from the input name. Both
// records are global, so conv_start runs before each parse or name derivation that uses them, and
// image_clear runs afterwards.
struct number_case {
  std::string text;
  std::optional<std::uint32_t> value;  // none: no digit
  // Characters consumed, counting leading blanks, the sign and any prefix: " \t+12" uses 5. Not
  // compared when no number is expected.
  std::size_t used = 0;
};

// "08" stops after the octal 0, and "0x" without a hex digit is just the 0 before the x. A minus
// sign wraps modulo 2^32, so -0x10 gives 0xFFFFFFF0. Values too large for 32 bits become
// 0xFFFFFFFF with or without a sign, and all their digits still count as used.
const std::vector<number_case> k_number_cases = {
    {"0x1F", 0x1F, 4},          {"0X1f", 0x1F, 4},         {"017", 15, 3},
    {"08", 0, 1},               {"0", 0, 1},               {"0x", 0, 1},
    {"0xg", 0, 1},              {"12abc", 12, 2},          {" \t+12", 12, 5},
    {"\v5", 5, 2},              {"-1", 0xFFFFFFFFu, 2},    {"-0x10", 0xFFFFFFF0u, 5},
    {"4294967295", 0xFFFFFFFFu, 10},
    {"4294967296", 0xFFFFFFFFu, 10},
    {"0x123456789", 0xFFFFFFFFu, 11},
    {"-4294967296", 0xFFFFFFFFu, 11},
    {"zz", std::nullopt},       {"", std::nullopt},        {"-", std::nullopt},
    {"+", std::nullopt},        {" ", std::nullopt},       {"x10", std::nullopt},
};

TEST(SrecconvNumbers, ReadLikeStrtoulBaseZero) {
  for (const number_case& c : k_number_cases) {
    std::uint32_t value = 0;
    std::size_t used = 0;
    const int ok = read_number(c.text, value, used);
    EXPECT_EQ(ok, c.value ? 1 : 0) << '"' << c.text << '"';
    if (ok && c.value) {
      EXPECT_EQ(value, *c.value) << '"' << c.text << '"';
      EXPECT_EQ(used, c.used) << '"' << c.text << '"';
    }
  }
}

TEST(SrecconvNumbers, SkipSeparators) {
  EXPECT_EQ(skip_separators("=:;,@(){} \t\r\nX="), std::optional<std::string_view>("X="));
  EXPECT_EQ(skip_separators("abc"), std::optional<std::string_view>("abc"));
  // A vertical tab is not a separator, although read_number skips it as a blank.
  EXPECT_EQ(skip_separators("\v1"), std::optional<std::string_view>("\v1"));
  EXPECT_EQ(skip_separators("-x"), std::optional<std::string_view>("-x"));
  EXPECT_EQ(skip_separators("=(){} "), std::nullopt);
  EXPECT_EQ(skip_separators(""), std::nullopt);
}

TEST(SrecconvOptions, LookupOrder) {
  // The position of a letter in this string is the index find_option must return, so 'o' gives 2
  // and 'v' gives 9.
  const std::string order = "ewoftrslhv";
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(find_option(order[i]), static_cast<int>(i)) << order[i];
  }
  // Upper-case letters do not match, and neither does '\0', which a search that included a
  // string's terminator would find.
  for (const char other : {'a', 'z', 'E', 'W', 'H', '-', '\0'}) {
    EXPECT_EQ(find_option(other), -1) << other;
  }
}

struct value_case {
  std::string name;
  std::vector<const char*> argv;  // argv[1] is the option
  std::optional<std::string> value;
  int next_index;  // index after option_value
};

// A joined value leaves the index at 1; a value from the next argument moves it to 2. Only leading
// separators are dropped, so "(name)" becomes "name)". An argument starting with '-' is not taken
// and the index stays, but an empty one or one of separators alone is used up although it gives no
// value.
const std::vector<value_case> k_value_cases = {
    {"Joined", {"p", "-oname", "x"}, "name", 1},
    {"AfterSeparators", {"p", "-o=:name"}, "name", 1},
    {"NextArgument", {"p", "-o", "name"}, "name", 2},
    {"NextArgumentSeparators", {"p", "-o=", "(name)"}, "name)", 2},
    {"NextIsOption", {"p", "-o", "-f"}, std::nullopt, 1},
    {"NextOnlySeparators", {"p", "-o", "=="}, std::nullopt, 2},
    {"NextEmpty", {"p", "-o", ""}, std::nullopt, 2},
    {"Last", {"p", "-o"}, std::nullopt, 1},
};

void PrintTo(const value_case& c, std::ostream* os) { *os << c.name; }

class SrecconvOptionValue : public testing::TestWithParam<value_case> {};

TEST_P(SrecconvOptionValue, TakesValue) {
  const value_case& c = GetParam();
  int index = 1;
  const auto value = option_value(static_cast<int>(c.argv.size()), c.argv.data(), index);
  EXPECT_EQ(value ? std::optional<std::string>(std::string(*value)) : std::nullopt, c.value);
  EXPECT_EQ(index, c.next_index);
}

INSTANTIATE_TEST_SUITE_P(Srecconv, SrecconvOptionValue, testing::ValuesIn(k_value_cases),
                         [](const auto& info) { return info.param.name; });

class SrecconvSettings : public testing::Test {
 protected:
  void TearDown() override { image_clear(); }

  // Puts the program name in front as argv[0] and runs conv_start before parsing. Tests that parse
  // twice rely on the second call not keeping what the first one set, such as pad_set in
  // PadToLimits. The tests expect 0 when no option was accepted and RESULT_OK when at least one
  // was.
  static int parse(std::vector<const char*> args) {
    args.insert(args.begin(), "srecconv");
    conv_start(args.front());
    return parse_args(static_cast<int>(args.size()), args.data());
  }
};

TEST_F(SrecconvSettings, Defaults) {
  EXPECT_EQ(parse({"in.mot"}), 0);
  EXPECT_EQ(g_conv.input_name, std::optional<std::string>("in.mot"));
  EXPECT_EQ(g_conv.output_name, std::nullopt);
  EXPECT_EQ(g_conv.max_data_type, 1);
  // Bits 4, 5 and 6 are set by default; bit n stands for digit n of an -r value.
  EXPECT_EQ(g_conv.remove_mask, 0x70);
  EXPECT_EQ(g_conv.out_type, 0);
  EXPECT_EQ(g_conv.rec_len_opt, 0);
  EXPECT_EQ(g_image.fill, 0xFF);
  EXPECT_FALSE(g_image.pad_set);
  EXPECT_FALSE(g_conv.work_requested);
}

TEST_F(SrecconvSettings, OverwritesInCommandLineOrder) {
  // -w and -e append to the same list. Words keep their low 16 bits, so 0x12345 is stored as
  // 0x2345, and the last -w has an address but no words and adds no entry.
  EXPECT_EQ(parse({"-w", "0x10=1,0x12345", "-e0x20:3", "-w", "0x30", "in"}), RESULT_OK);
  ASSERT_EQ(g_conv.overwrites.size(), 2u);
  EXPECT_EQ(g_conv.overwrites[0].addr, 0x10u);
  EXPECT_EQ(g_conv.overwrites[0].words, (std::vector<std::uint16_t>{1, 0x2345}));
  EXPECT_EQ(g_conv.overwrites[1].addr, 0x20u);
  EXPECT_EQ(g_conv.overwrites[1].words, std::vector<std::uint16_t>{3});
}

TEST_F(SrecconvSettings, FailedWordCancelsRequest) {
  // The words 1 and 2 were readable, but the bad third one drops the whole request.
  EXPECT_EQ(parse({"-w", "0x10=1,2,zz", "in"}), 0);
  EXPECT_TRUE(g_conv.overwrites.empty());
}

TEST_F(SrecconvSettings, ValuesTakeTheirLowBits) {
  // Fill and length keep their low 8 bits: 0x1AB becomes 0xAB and 0x110 becomes 0x10.
  EXPECT_EQ(parse({"-f", "0x1AB", "-l", "0x110", "-s", "0x3", "in"}), RESULT_OK);
  EXPECT_EQ(g_image.fill, 0xAB);
  EXPECT_EQ(g_conv.rec_len_opt, 0x10);
  EXPECT_EQ(g_conv.out_type, 3);
}

TEST_F(SrecconvSettings, RemoveAddsEveryDigit) {
  // Digits 1 and 9 add 0x02 and 0x200 to the default mask, giving 0x272; the letters add nothing
  // and are no error.
  EXPECT_EQ(parse({"-r", "1a9", "-r", "x", "in"}), RESULT_OK);
  EXPECT_EQ(g_conv.remove_mask, 0x70 | 0x02 | 0x200);
}

TEST_F(SrecconvSettings, PadToLimits) {
  EXPECT_EQ(parse({"-t", "0xFFFFFF", "in"}), RESULT_OK);
  EXPECT_TRUE(g_image.pad_set);
  EXPECT_EQ(g_image.pad_to, 0xFFFFFFu);

  // One past the last address is ignored as a setting, yet the option still counts as accepted.
  EXPECT_EQ(parse({"-t", "0x1000000", "in"}), RESULT_OK);
  EXPECT_FALSE(g_image.pad_set);
}

TEST_F(SrecconvSettings, LengthZeroIsNotGivenButCounts) {
  // The low 8 bits of 256 are 0, the same value as when -l is absent.
  EXPECT_EQ(parse({"-l", "256", "in"}), RESULT_OK);
  EXPECT_EQ(g_conv.rec_len_opt, 0);
}

TEST_F(SrecconvSettings, TypeOutsideOneToThreeIgnored) {
  // -1 is joined to its option because a separate argument starting with '-' would not be taken as
  // a value. 0x100000001 becomes 0xFFFFFFFF when read, so it is not mistaken for type 1.
  EXPECT_EQ(parse({"-s", "0", "-s", "4", "-s=-1", "-s", "0x100000001", "in"}), 0);
  EXPECT_EQ(g_conv.out_type, 0);
}

struct program_case {
  std::string argv0;
  std::string prog_name;
  // Length of the name up to its last dot, or of the whole name without one: "a.b.c" gives 3.
  int prog_stem_len;
};

TEST(SrecconvProgramName, FromArgvZero) {
  // A slash, a backslash and a drive colon each end the folder part, and a dot in a folder name,
  // as in "dir.x/tool", does not shorten the stem.
  const std::vector<program_case> cases = {
      {"C:\\tools\\srecconv.exe", "srecconv.exe", 8},
      {"C:srec.exe", "srec.exe", 4},
      {"/usr/bin/srecconv", "srecconv", 8},
      {"tools/a.b.c", "a.b.c", 3},
      {"dir.x/tool", "tool", 4},
      {"", "", 0},
  };
  for (const program_case& c : cases) {
    conv_start(c.argv0.c_str());
    EXPECT_EQ(g_conv.prog_name, c.prog_name) << c.argv0;
    EXPECT_EQ(g_conv.prog_stem_len, c.prog_stem_len) << c.argv0;
  }
  image_clear();
}

// The host's rule, as make_output_name applies it: only "/" ends a folder in
// these names, so they give the same result on every host.
TEST(SrecconvOutputName, FromInputName) {
  // An underscore and the program's stem go in before the last dot of the file name, or at the end
  // if it has none. With "my.conv.exe" the stem is "my.conv", so "x.s19" becomes "x_my.conv.s19".
  const std::vector<std::vector<std::string>> cases = {
      // program file, input, output
      {"srecconv.exe", "prog.mot", "prog_srecconv.mot"},
      {"srecconv", "prog", "prog_srecconv"},
      {"srecconv", "a.b.mot", "a.b_srecconv.mot"},
      {"srecconv", "dir.v1/prog", "dir.v1/prog_srecconv"},
      {"srecconv", "dir.x/prog.mot", "dir.x/prog_srecconv.mot"},
      {"my.conv.exe", "x.s19", "x_my.conv.s19"},
      {"srecconv", "prog.", "prog_srecconv."},
  };
  for (const auto& c : cases) {
    conv_start(c[0].c_str());
    // Set by hand in place of parse_args; make_output_name combines it with the program name that
    // conv_start stored.
    g_conv.input_name = c[1];
    make_output_name();
    EXPECT_EQ(g_conv.output_name, std::optional<std::string>(c[2])) << c[1];
  }
  image_clear();
}

struct output_name_case {
  std::string input;
  bool backslash_ends_folder;
  std::string output;
};

// Both folder rules on any host: a slash always ends a folder, a backslash
// only where it is a folder separator (Windows); elsewhere it is part of the
// file name.
TEST(SrecconvOutputName, DotCountsOnlyInFileName) {
  // In "fw.v2/rom" the only dot comes before the slash, so the suffix goes at the end. An empty
  // file name, as in "out/", receives the suffix alone, and the leading dot of ".mot" counts as
  // the start of an extension.
  const std::vector<output_name_case> cases = {
      {"fw.v2/rom", false, "fw.v2/rom_srecconv"},
      {"fw.v2/rom", true, "fw.v2/rom_srecconv"},
      {"fw.v2/rom.mot", false, "fw.v2/rom_srecconv.mot"},
      {"a.b/c.d/rom", true, "a.b/c.d/rom_srecconv"},
      {"./rom", false, "./rom_srecconv"},
      {"../rom", false, "../rom_srecconv"},
      {"out/", false, "out/_srecconv"},
      {"dir/.mot", false, "dir/_srecconv.mot"},
      {"fw.v2\\rom", true, "fw.v2\\rom_srecconv"},
      {"C:\\fw.v2\\rom.mot", true, "C:\\fw.v2\\rom_srecconv.mot"},
      {"fw.v2\\sub/rom", true, "fw.v2\\sub/rom_srecconv"},
      {"fw.v2/sub\\rom", true, "fw.v2/sub\\rom_srecconv"},
      // Without the backslash rule the whole text is one file name.
      {"fw.v2\\rom", false, "fw_srecconv.v2\\rom"},
      {"fw.v2/a.b\\rom", false, "fw.v2/a_srecconv.b\\rom"},
  };
  for (const output_name_case& c : cases) {
    // The stem and the folder rule are passed as arguments, so this check needs no conv_start and
    // no clean-up.
    EXPECT_EQ(output_name_for(c.input, "srecconv", c.backslash_ends_folder), c.output)
        << c.input << (c.backslash_ends_folder ? " (backslash ends a folder)" : "");
  }
}

}  // namespace
