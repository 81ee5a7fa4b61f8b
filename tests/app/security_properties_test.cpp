// The flash-security properties file beside a device INI file.

#include "app/security_properties.h"
#include "platform/file_system_seam.h"
#include "platform/memory_volume.h"
#include "support/checker_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using test_support::TempFolder;
using test_support::WriteFileBytes;

// One row of the table below. The name becomes the suffix of the test's name, so it must be unique
// and hold only letters, digits and underscores. The text is written to the properties file as it
// stands, line ends included.
struct PropertiesCase {
    const char* name;
    std::string text;
    PropertiesResult result;
    // Rows that expect a failure fill both lengths with 0, and that 0 is not compared with
    // anything.
    int minLen; // expected on PROPS_OK
    int maxLen;
};

// Ends with its own line feed, so a row can put it before or after other lines without joining two
// of them.
const std::string kVersion = "usersecurity.version=M03\n";

class SecurityPropertiesCases : public ::testing::TestWithParam<PropertiesCase> {};

TEST_P(SecurityPropertiesCases, ReadsTheFileBesideTheIni)
{
    const PropertiesCase& c = GetParam();
    TempFolder folder;
    WriteFileBytes(folder.File("DEV1.properties"), c.text);
    // No row expects -99, so a length the reader left alone can be told from one it read. 0 or -3
    // would not do: the rows NonNumericValueIsZero and NegativeMinimum yield them.
    PasswordLengths lengths{-99, -99};

    // DEV1.INI is never created here. Its path alone leads to DEV1.properties in the same folder.
    EXPECT_EQ(ReadSecurityProperties(folder.File("DEV1.INI"), lengths), c.result);
    if (c.result == PROPS_OK) {
        EXPECT_EQ(lengths.nMin, c.minLen);
        EXPECT_EQ(lengths.nMax, c.maxLen);
    } else {
        // A failed read leaves the lengths given alone.
        EXPECT_EQ(lengths.nMin, -99);
        EXPECT_EQ(lengths.nMax, -99);
    }
}

// The version must be the whole line: a blank on either side refuses it, a CR before the line feed
// does not. Numbers are read leniently: "  +5x" gives 5, "\t10 chars" gives 10 and "abc" gives 0,
// but an empty value counts as a missing key. Only the order of the two lengths is checked, so -3
// and 0 pass while 8 and 4 do not. The byte 0x1A ends the text, and keys after it are not found.
// In "\x1Ausersecurity" the escape stops at the u, which is no hex digit; a key starting with a to
// f would be swallowed into it.
INSTANTIATE_TEST_SUITE_P(
    Table, SecurityPropertiesCases,
    ::testing::Values(
        PropertiesCase{"Plain", kVersion + "usersecurity.length_min=4\nusersecurity.length_max=16\n",
                       PROPS_OK, 4, 16},
        PropertiesCase{"EqualLengths", kVersion + "usersecurity.length_min=8\nusersecurity.length_max=8\n",
                       PROPS_OK, 8, 8},
        PropertiesCase{"CrLfLineEnds",
                       "usersecurity.version=M03\r\nusersecurity.length_min=4\r\nusersecurity.length_max=6\r\n",
                       PROPS_OK, 4, 6},
        PropertiesCase{"LastLineWithoutLineEnd",
                       "usersecurity.length_min=1\nusersecurity.length_max=2\nusersecurity.version=M03",
                       PROPS_OK, 1, 2},
        PropertiesCase{"LengthsBeforeVersion",
                       "usersecurity.length_max=12\nother=1\nusersecurity.length_min=3\n" + kVersion,
                       PROPS_OK, 3, 12},
        PropertiesCase{"LaterLineReplacesEarlier",
                       kVersion + "usersecurity.length_min=2\nusersecurity.length_max=9\n"
                                  "usersecurity.length_min=6\n",
                       PROPS_OK, 6, 9},
        PropertiesCase{"NonNumericValueIsZero",
                       kVersion + "usersecurity.length_min=abc\nusersecurity.length_max=4\n", PROPS_OK, 0, 4},
        PropertiesCase{"BlanksSignAndTrailingText",
                       kVersion + "usersecurity.length_min=  +5x\nusersecurity.length_max=\t10 chars\n",
                       PROPS_OK, 5, 10},
        PropertiesCase{"NegativeMinimum",
                       kVersion + "usersecurity.length_min=-3\nusersecurity.length_max=0\n", PROPS_OK, -3, 0},
        PropertiesCase{"EmptyFile", "", PROPS_NO_VERSION, 0, 0},
        PropertiesCase{"VersionWithTrailingBlank",
                       "usersecurity.version=M03 \nusersecurity.length_min=4\nusersecurity.length_max=6\n",
                       PROPS_NO_VERSION, 0, 0},
        PropertiesCase{"VersionWithLeadingBlank",
                       " usersecurity.version=M03\nusersecurity.length_min=4\nusersecurity.length_max=6\n",
                       PROPS_NO_VERSION, 0, 0},
        PropertiesCase{"VersionInLowerCase",
                       "usersecurity.version=m03\nusersecurity.length_min=4\nusersecurity.length_max=6\n",
                       PROPS_NO_VERSION, 0, 0},
        PropertiesCase{"OtherVersion",
                       "usersecurity.version=M02\nusersecurity.length_min=4\nusersecurity.length_max=6\n",
                       PROPS_NO_VERSION, 0, 0},
        PropertiesCase{"VersionAfterEndOfFileByte",
                       "usersecurity.length_min=4\nusersecurity.length_max=6\n\x1A" + kVersion,
                       PROPS_NO_VERSION, 0, 0},
        PropertiesCase{"MinimumAboveMaximum",
                       kVersion + "usersecurity.length_min=8\nusersecurity.length_max=4\n", PROPS_NO_LENGTH, 0, 0},
        PropertiesCase{"NoMaximum", kVersion + "usersecurity.length_min=8\n", PROPS_NO_LENGTH, 0, 0},
        PropertiesCase{"NoMinimum", kVersion + "usersecurity.length_max=8\n", PROPS_NO_LENGTH, 0, 0},
        PropertiesCase{"KeyWithoutValueIsNotFound",
                       kVersion + "usersecurity.length_min=\nusersecurity.length_max=8\n", PROPS_NO_LENGTH, 0, 0},
        PropertiesCase{"KeyAfterBlankIsNotFound",
                       kVersion + " usersecurity.length_min=1\nusersecurity.length_max=8\n", PROPS_NO_LENGTH, 0, 0},
        PropertiesCase{"LengthsAfterEndOfFileByte",
                       kVersion + "usersecurity.length_min=1\n\x1Ausersecurity.length_max=8\n", PROPS_NO_LENGTH, 0,
                       0}),
    [](const ::testing::TestParamInfo<PropertiesCase>& info) { return std::string(info.param.name); });

// DEV2.properties holds a valid version line, so a reader that took a file of another base name
// would answer PROPS_NO_LENGTH instead.
TEST(SecurityProperties, MissingFileIsReported)
{
    TempFolder folder;
    WriteFileBytes(folder.File("DEV1.INI"), "not read");
    WriteFileBytes(folder.File("DEV2.properties"), kVersion);
    EXPECT_EQ(ReadSecurityProperties(folder.File("DEV1.INI")), PROPS_NO_FILE);
}

// Linux lets a folder be opened for reading and fails only the read itself, so this case could
// come out as PROPS_READ_ERROR if folders were not told apart.
TEST(SecurityProperties, FolderOfThatNameIsNoFile)
{
    TempFolder folder;
    ASSERT_EQ(::mkdir(folder.File("DEV1.properties").c_str(), 0755), 0);
    EXPECT_EQ(ReadSecurityProperties(folder.File("DEV1.INI")), PROPS_NO_FILE);
}

TEST(SecurityProperties, VeryLongLinesAreReadWhole)
{
    TempFolder folder;
    // A key split across the reader's pieces must still be found whole, and a
    // long line holding the key later in it must not count.
    const std::string padding(10000, 'x');
    // The minimum is 9005 zeros and then a 7. A reader that dropped the tail of the line would get
    // 0, not 7.
    WriteFileBytes(folder.File("d.properties"),
                   padding + "usersecurity.version=M03\n" + kVersion + "usersecurity.length_min=00000" +
                       std::string(9000, '0') + "7\nusersecurity.length_max=9\n");
    PasswordLengths lengths;
    EXPECT_EQ(ReadSecurityProperties(folder.File("d.ini"), lengths), PROPS_OK);
    EXPECT_EQ(lengths.nMin, 7);
    EXPECT_EQ(lengths.nMax, 9);
}

// The value has 20 digits, more than 64 bits can hold. Saturated, it lies above the maximum of 1
// and the pair is refused; wrapped or cut to a negative number, it would pass as a minimum.
TEST(SecurityProperties, HugeValuesSaturate)
{
    TempFolder folder;
    WriteFileBytes(folder.File("d.properties"),
                   kVersion + "usersecurity.length_min=99999999999999999999\nusersecurity.length_max=1\n");
    EXPECT_EQ(ReadSecurityProperties(folder.File("d.ini")), PROPS_NO_LENGTH);
}

// The tests below compare with 4 and 6 as literals, so these values and those checks must change
// together.
const std::string kLengths = "usersecurity.length_min=4\nusersecurity.length_max=6\n";

// Past PROPERTIES_FILE_MAX characters a properties file says nothing, even
// where its first lines give everything; at the bound it is read whole.
TEST(SecurityProperties, AFilePastTheBoundIsTooLarge)
{
    // These lines take 77 characters, line feeds included, and the padding is counted from that.
    // The bound must not be smaller, or the unsigned subtraction would wrap.
    const std::string lines = kVersion + kLengths;
    const struct {
        const char* name;
        std::string text;
        PropertiesResult result;
    } cases[] = {
        {"at the bound", lines + std::string(PROPERTIES_FILE_MAX - lines.size(), 'x'), PROPS_OK},
        {"a character past the bound", lines + std::string(PROPERTIES_FILE_MAX - lines.size() + 1, 'x'),
         PROPS_TOO_LARGE},
        {"a line past the bound before the version", std::string(PROPERTIES_FILE_MAX + 1, 'y') + "\n" + lines,
         PROPS_TOO_LARGE},
        {"empty lines past the bound", lines + std::string(PROPERTIES_FILE_MAX, '\n'), PROPS_TOO_LARGE},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        WriteFileBytes(folder.File("DEV1.properties"), c.text);
        // Declared inside the loop so that each row starts from -99 and not from the lengths an
        // earlier row read.
        PasswordLengths lengths{-99, -99};
        EXPECT_EQ(ReadSecurityProperties(folder.File("DEV1.INI"), lengths), c.result) << c.name;
        EXPECT_EQ(lengths.nMin, c.result == PROPS_OK ? 4 : -99) << c.name;
        EXPECT_EQ(lengths.nMax, c.result == PROPS_OK ? 6 : -99) << c.name;
    }
}

// The device yields zero bytes for ever and no line feed, so the bound has to stop the reader
// inside its first line. A check made only between lines would never be reached.
TEST(SecurityProperties, AFileWithoutEndIsTooLarge)
{
    struct stat st {};
    if (::stat("/dev/zero", &st) != 0)
        GTEST_SKIP() << "no /dev/zero";
    TempFolder folder;
    ASSERT_EQ(::symlink("/dev/zero", folder.File("DEV1.properties").c_str()), 0);
    EXPECT_EQ(ReadSecurityProperties(folder.File("DEV1.INI")), PROPS_TOO_LARGE);
}

// A read that fails part-way is no end of the file: what the rest would say
// is unknown, so no lengths are taken.
TEST(SecurityProperties, AReadErrorGivesNoLengths)
{
    // The closing line holds no key the reader needs, so a fault in its last byte comes after the
    // version and both lengths.
    const std::string text = kVersion + kLengths + "other=1\n";
    platform::MemoryVolume volume;
    // While this object lives, the /dev paths below are on the volume and not in the real folder
    // of the disk. It is declared after the volume, so it is destroyed first.
    platform::ScopedFileSystem selected(volume);
    // The offsets are 0, 10, 25 and 84 of 85 bytes: before anything, inside the version line,
    // right after it, and at the last line feed, when all the values have already been read.
    for (const std::size_t after : {std::size_t(0), std::size_t(10), kVersion.size(), text.size() - 1}) {
        volume.PutFile("/dev/DEV1.properties", text);
        volume.SetReadFault("/dev/DEV1.properties", after);
        PasswordLengths lengths{-99, -99};
        EXPECT_EQ(ReadSecurityProperties("/dev/DEV1.INI", lengths), PROPS_READ_ERROR) << after;
        EXPECT_EQ(lengths.nMin, -99) << after;
        EXPECT_EQ(lengths.nMax, -99) << after;
        // Clearing the fault after the last pass also leaves the file readable for the check
        // below, which shows that the same text is accepted without a fault.
        volume.ClearReadFaults();
    }
    PasswordLengths lengths;
    EXPECT_EQ(ReadSecurityProperties("/dev/DEV1.INI", lengths), PROPS_OK);
    EXPECT_EQ(lengths.nMin, 4);
}

// Rows carry no name, so gtest numbers these tests from 0 in table order.
struct PathCase {
    std::string ini;
    std::string properties;
};

class SecurityPropertiesPaths : public ::testing::TestWithParam<PathCase> {};

// Compares text only: none of these files exist.
TEST_P(SecurityPropertiesPaths, TakeTheIniBaseName)
{
    EXPECT_EQ(SecurityPropertiesPath(GetParam().ini), GetParam().properties);
}

// Only the last extension is replaced, so dev.x.ini keeps its ".x", and a name without one gets
// the new extension added. The folder part is kept as written, with slashes or backslashes.
INSTANTIATE_TEST_SUITE_P(Table, SecurityPropertiesPaths,
                         ::testing::Values(PathCase{"/work/dev/DEV1.INI", "/work/dev/DEV1.properties"},
                                           PathCase{"C:\\dev\\DEV1.INI", "C:\\dev\\DEV1.properties"},
                                           PathCase{"/a.b/dev.x.ini", "/a.b/dev.x.properties"},
                                           PathCase{"/dev/noext", "/dev/noext.properties"},
                                           PathCase{"dev1.ini", "dev1.properties"}));

} // namespace
