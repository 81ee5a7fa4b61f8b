// The application's texts by name, against the texts a user has always
// read: a changed entry, a name given another's text, or a new name without
// its row here fails.

#include "app/app_messages.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace std::string_literals;

// Compares the strings that AppMessageText and FormatAppMessage return with literal texts written
// out here. The rows of two constant maps are walked one by one, and each map's size is then held
// against its enum's Count, so a correct text and a complete table are proved separately. Ranges
// have a small table of their own. The last two tests leave the tables and try an argument with
// awkward bytes and the value Count itself. Nothing is shared but the constant maps, so the tests
// can run in any order.
const std::map<AppMessage, std::string> kPlainTexts = {
    {AppMessage::ArgumentMissing, "Argument is missing"},
    {AppMessage::VersionOptionOmitted, "Can't omit -s1 option"},
    {AppMessage::PackOrUnpack, "Specify one of -p and -u options"},
    {AppMessage::PasswordOrPasswordFile, "Specify one of -s2 and --password-file options"},
    {AppMessage::VersionParameterOmitted, "Can't omit parameter of -s1 option"},
    {AppMessage::PasswordParameterOmitted, "Can't omit parameter of -s2 option"},
    {AppMessage::VersionIllegalCharacter, "Illegal character in parameter of -s1 option"},
    {AppMessage::PasswordIllegalCharacter, "Illegal character in parameter of -s2 option"},
    {AppMessage::PasswordFileParameterOmitted, "Can't omit parameter of --password-file option"},
    {AppMessage::PasswordFilePathNotHeld, "Illegal character in parameter of --password-file option"},
    {AppMessage::PasswordInputTooLong, "Parameter of -s2 option is longer than 4096 characters"},
    {AppMessage::PasswordInputUnreadable, "Can't read parameter of -s2 option from the standard input stream"},
    {AppMessage::WindowTitle, "ZKV(VELMORA)"},
    {AppMessage::IniIllegalCharacter, "Illegal character"},
    {AppMessage::IniNotFound, "INI file is not found"},
    {AppMessage::IniNotLoaded, "INI file does not include ZKV information"},
    {AppMessage::IniTooLarge, "INI file is too large"},
    {AppMessage::NoGui, "ravelist: GUI not available in this build; use -p or -u for a batch run"},
    {AppMessage::WindowModuleMissing, "the window module ravelist-window.so is not installed"},
    {AppMessage::ReportArrow, "=>"},
    {AppMessage::ReportLost, "Can't write the report to the standard output stream"},
    {AppMessage::HelpLost, "Can't write the help text to the standard output stream"},
    {AppMessage::VersionLost, "Can't write the version to the standard output stream"},
    {AppMessage::PleaseInputFileName, "Please input file name"},
    {AppMessage::NoPropertiesFile, "Properties file is not found in the same folder as the INI file."},
    {AppMessage::NoSecurityVersion, "Flash security version is not found in the properties file."},
    {AppMessage::NoPasswordLength, "Password length is not found in the properties file."},
    {AppMessage::PropertiesTooLarge, "Properties file is too large."},
    {AppMessage::FileCountMismatch, "File count does not correct! Please reload INI file!"},
    {AppMessage::PasswordCharacters, "Please input valid character(0-9,a-z,A-Z)."},
    {AppMessage::PleaseInputPassword, "Please input a password."},
    {AppMessage::IniFileDialogTitle, "INI file open"},
    {AppMessage::IniFileFilter, "INI File (*.ini)|*.ini|All Files (*.*)|*.*||"},
    {AppMessage::PackedFileFilter, "*.pa*|*.pa*||"},
};

// Each text filled with an argument that shows where it goes.
const std::map<AppMessageWithText, std::string> kFilledTexts = {
    {AppMessageWithText::UnrecognizedOption, "Unrecognized option -<arg>"},
    {AppMessageWithText::PasswordFileCantOpen, "Can't open password file : <arg>"},
    {AppMessageWithText::PasswordFileCantRead, "Can't read password file : <arg>"},
    {AppMessageWithText::PasswordFileTooLong, "Password of password file is longer than 4096 characters : <arg>"},
    {AppMessageWithText::PasswordFileEmpty, "No password in password file : <arg>"},
    {AppMessageWithText::PasswordFileIllegalLine, "Illegal character in password file : <arg>"},
    {AppMessageWithText::WindowTitleOfIni, "ZKV(VELMORA) - <arg>"},
    {AppMessageWithText::WindowCannotOpen, "ravelist: cannot open the window: <arg>; use -p or -u for a batch run"},
    {AppMessageWithText::ModuleHoldsNoWindow, "<arg> holds no window"},
    {AppMessageWithText::InputFileLine, "Input file <arg>"},
    {AppMessageWithText::PackedToLine, "Packed to <arg>"},
    {AppMessageWithText::UnpackedLine, "Unpacked <arg> to"},
    {AppMessageWithText::OutputFileLine, "Output file <arg>"},
};

// The walk goes from the table to the code, so by itself it can't notice a name that has no row;
// the size check after it closes that gap. A std::map drops a second row with the same key, so a
// copied row whose name was left unchanged doesn't count and the size comes out one short.
TEST(AppMessages, EveryPlainTextAsTheUserReadsIt)
{
    // EXPECT lets the loop go on after a mismatch, so one run shows all the wrong texts. The cast
    // puts the enumerator's number into the failure, which finds the row when two texts look
    // alike.
    for (const auto& [message, text] : kPlainTexts)
        EXPECT_EQ(AppMessageText(message), text) << static_cast<int>(message);
    // Count equals the number of names as long as the enumerators run from 0 without gaps and
    // Count stands last. With the 34 rows above it has to be 34.
    EXPECT_EQ(kPlainTexts.size(), static_cast<std::size_t>(AppMessage::Count)) << "a name without its row here";
}

// The marker stands at the front ("<arg> holds no window"), in the middle ("Unpacked <arg> to")
// and at the end ("Input file <arg>"), so a formatter that merely appended its argument would fail
// on some rows.
TEST(AppMessages, EveryTextWithAnArgumentFilledWhereItGoes)
{
    for (const auto& [message, text] : kFilledTexts)
        EXPECT_EQ(FormatAppMessage(message, "<arg>"), text) << static_cast<int>(message);
    // An enum of its own, with its own Count: a new text with an argument needs a row in
    // kFilledTexts, and one in kPlainTexts wouldn't help.
    EXPECT_EQ(kFilledTexts.size(), static_cast<std::size_t>(AppMessageWithText::Count))
        << "a name without its row here";
}

TEST(AppMessages, RangeFilledWithBothNumbersInOrder)
{
    struct Case {
        int low;
        int high;
        const char* text;
    };
    // 8 and 16 differ, so swapped numbers would read "16 - 8" and fail. The last row has a minus
    // sign next to the dash of the range and the largest 32-bit int, which must come out with all
    // ten digits.
    const Case cases[] = {
        {8, 16, "Password length is invalid. Valid length is 8 - 16."},
        {0, 0, "Password length is invalid. Valid length is 0 - 0."},
        {-1, 2147483647, "Password length is invalid. Valid length is -1 - 2147483647."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatAppMessage(AppMessageWithRange::PasswordLengthInvalid, c.low, c.high), c.text);
    // The loop above names its one message directly, so a second range text would go untested;
    // this line fails until it gets cases too.
    EXPECT_EQ(static_cast<std::size_t>(AppMessageWithRange::Count), 1u) << "a name without its row here";
}

// A path is the user's bytes: a "%" in it is no marker, a NUL does not end
// it, and nothing of it is cut.
TEST(AppMessages, ArgumentTakenByteForByte)
{
    // The s suffix keeps the literal's full length of 21 bytes. Without it the string would end at
    // the NUL, after "/orders/100%s%d/", and the bytes behind it would never be tested. The "x"
    // after \0 is a character of its own, as it is no octal digit.
    const std::string path = "/orders/100%s%d/\0x\r\n%"s;
    EXPECT_EQ(FormatAppMessage(AppMessageWithText::PasswordFileCantOpen, path), "Can't open password file : "s + path);
    // Here text follows the argument, so a copy that stopped at the NUL would show as a lost tail
    // before " to".
    EXPECT_EQ(FormatAppMessage(AppMessageWithText::UnpackedLine, path), "Unpacked "s + path + " to");
    EXPECT_EQ(FormatAppMessage(AppMessageWithText::InputFileLine, ""), "Input file ");
}

// A value that names no text gives an empty one, never a null pointer that
// a std::string would be made from.
TEST(AppMessages, NoTextForAValueThatNamesNone)
{
    const char* text = AppMessageText(AppMessage::Count);
    ASSERT_NE(text, nullptr);
    // Compares characters; EXPECT_EQ on two char pointers would compare addresses.
    EXPECT_STREQ(text, "");
    EXPECT_EQ(FormatAppMessage(AppMessageWithText::Count, "x"), "");
    EXPECT_EQ(FormatAppMessage(AppMessageWithRange::Count, 1, 2), "");
}

} // namespace
