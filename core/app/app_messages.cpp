#include "app/app_messages.h"

#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// The messages of a password line that is too long name the longest one.
static_assert(kPasswordLineMax == 4096);

// Which enumeration a row's name belongs to, and so which markers its text
// holds: none, one %s, or two %d.
enum class Form { Plain, WithText, WithRange };

struct MessageRow {
    Form form;
    int name; // the name's value in the enumeration of its form
    const char* text;
};

constexpr MessageRow Row(AppMessage name, const char* text) { return {Form::Plain, static_cast<int>(name), text}; }
constexpr MessageRow Row(AppMessageWithText name, const char* text)
{
    return {Form::WithText, static_cast<int>(name), text};
}
constexpr MessageRow Row(AppMessageWithRange name, const char* text)
{
    return {Form::WithRange, static_cast<int>(name), text};
}

// Every text by its name; each row goes to the entry its name gives.
constexpr MessageRow kMessageRows[] = {
    // The command line.
    Row(AppMessageWithText::UnrecognizedOption, "Unrecognized option -%s"),
    Row(AppMessage::ArgumentMissing, "Argument is missing"),
    Row(AppMessage::VersionOptionOmitted, "Can't omit -s1 option"),
    Row(AppMessage::PackOrUnpack, "Specify one of -p and -u options"),
    Row(AppMessage::PasswordOrPasswordFile, "Specify one of -s2 and --password-file options"),
    Row(AppMessage::VersionParameterOmitted, "Can't omit parameter of -s1 option"),
    Row(AppMessage::PasswordParameterOmitted, "Can't omit parameter of -s2 option"),
    Row(AppMessage::VersionIllegalCharacter, "Illegal character in parameter of -s1 option"),
    Row(AppMessage::PasswordIllegalCharacter, "Illegal character in parameter of -s2 option"),
    Row(AppMessage::PasswordFileParameterOmitted, "Can't omit parameter of --password-file option"),
    Row(AppMessage::PasswordFilePathNotHeld, "Illegal character in parameter of --password-file option"),
    Row(AppMessage::PasswordInputTooLong, "Parameter of -s2 option is longer than 4096 characters"),
    Row(AppMessage::PasswordInputUnreadable, "Can't read parameter of -s2 option from the standard input stream"),
    Row(AppMessageWithText::PasswordFileCantOpen, "Can't open password file : %s"),
    Row(AppMessageWithText::PasswordFileCantRead, "Can't read password file : %s"),
    Row(AppMessageWithText::PasswordFileTooLong, "Password of password file is longer than 4096 characters : %s"),
    Row(AppMessageWithText::PasswordFileEmpty, "No password in password file : %s"),
    Row(AppMessageWithText::PasswordFileIllegalLine, "Illegal character in password file : %s"),
    // Start-up, the window's title and the Device INI selection.
    Row(AppMessage::WindowTitle, "ZKV(VELMORA)"),
    Row(AppMessageWithText::WindowTitleOfIni, "ZKV(VELMORA) - %s"),
    Row(AppMessage::IniIllegalCharacter, "Illegal character"),
    Row(AppMessage::IniNotFound, "INI file is not found"),
    Row(AppMessage::IniNotLoaded, "INI file does not include ZKV information"),
    Row(AppMessage::IniTooLarge, "INI file is too large"),
    Row(AppMessage::NoGui, "ravelist: GUI not available in this build; use -p or -u for a batch run"),
    Row(AppMessageWithText::WindowCannotOpen, "ravelist: cannot open the window: %s; use -p or -u for a batch run"),
    Row(AppMessage::WindowModuleMissing, "the window module ravelist-window.so is not installed"),
    Row(AppMessageWithText::ModuleHoldsNoWindow, "%s holds no window"),
    // The batch run's report, and what is said when an output stream is lost.
    Row(AppMessageWithText::InputFileLine, "Input file %s"),
    Row(AppMessage::ReportArrow, "=>"),
    Row(AppMessageWithText::PackedToLine, "Packed to %s"),
    Row(AppMessageWithText::UnpackedLine, "Unpacked %s to"),
    Row(AppMessageWithText::OutputFileLine, "Output file %s"),
    Row(AppMessage::ReportLost, "Can't write the report to the standard output stream"),
    Row(AppMessage::HelpLost, "Can't write the help text to the standard output stream"),
    Row(AppMessage::VersionLost, "Can't write the version to the standard output stream"),
    // The dialogs' rules.
    Row(AppMessage::PleaseInputFileName, "Please input file name"),
    Row(AppMessage::NoPropertiesFile, "Properties file is not found in the same folder as the INI file."),
    Row(AppMessage::NoSecurityVersion, "Flash security version is not found in the properties file."),
    Row(AppMessage::NoPasswordLength, "Password length is not found in the properties file."),
    Row(AppMessage::PropertiesTooLarge, "Properties file is too large."),
    Row(AppMessage::FileCountMismatch, "File count does not correct! Please reload INI file!"),
    Row(AppMessage::PasswordCharacters, "Please input valid character(0-9,a-z,A-Z)."),
    Row(AppMessage::PleaseInputPassword, "Please input a password."),
    Row(AppMessageWithRange::PasswordLengthInvalid, "Password length is invalid. Valid length is %d - %d."),
    Row(AppMessage::IniFileDialogTitle, "INI file open"),
    Row(AppMessage::IniFileFilter, "INI File (*.ini)|*.ini|All Files (*.*)|*.*||"),
    Row(AppMessage::PackedFileFilter, "*.pa*|*.pa*||"),
};

constexpr std::size_t kPlainCount = static_cast<std::size_t>(AppMessage::Count);
constexpr std::size_t kWithTextCount = static_cast<std::size_t>(AppMessageWithText::Count);
constexpr std::size_t kWithRangeCount = static_cast<std::size_t>(AppMessageWithRange::Count);

constexpr std::size_t CountOf(Form form)
{
    switch (form) {
    case Form::Plain: return kPlainCount;
    case Form::WithText: return kWithTextCount;
    case Form::WithRange: return kWithRangeCount;
    }
    return 0;
}

// How often `marker` ("%s", "%d") stands in `text`, and whether any other
// "%" does.
constexpr int MarkerCount(std::string_view text, char marker)
{
    int count = 0;
    for (std::size_t at = text.find('%'); at != std::string_view::npos; at = text.find('%', at + 1))
        if (at + 1 < text.size() && text[at + 1] == marker)
            ++count;
    return count;
}

constexpr bool HasMarkersOfItsForm(const MessageRow& row)
{
    const std::string_view text = row.text;
    const int texts = MarkerCount(text, 's');
    const int numbers = MarkerCount(text, 'd');
    const int percents = static_cast<int>(std::ranges::count(text, '%'));
    switch (row.form) {
    case Form::Plain: return percents == 0;
    case Form::WithText: return texts == 1 && percents == 1;
    case Form::WithRange: return numbers == 2 && percents == 2;
    }
    return false;
}

// Each row names a name of its form, no two rows the same one, and its text
// holds the markers of its form; with as many rows as names, every name
// then has exactly one text.
constexpr bool EachNameHasOneTextOfItsForm()
{
    std::array<int, kPlainCount> plain{};
    std::array<int, kWithTextCount> withText{};
    std::array<int, kWithRangeCount> withRange{};
    for (const MessageRow& row : kMessageRows) {
        if (row.name < 0 || static_cast<std::size_t>(row.name) >= CountOf(row.form) || !HasMarkersOfItsForm(row))
            return false;
        int* rows = row.form == Form::Plain ? plain.data()
            : row.form == Form::WithText    ? withText.data()
                                            : withRange.data();
        if (rows[row.name]++ != 0)
            return false;
    }
    return true;
}
static_assert(std::size(kMessageRows) == kPlainCount + kWithTextCount + kWithRangeCount);
static_assert(EachNameHasOneTextOfItsForm());

template <std::size_t N>
constexpr std::array<const char*, N> TableOf(Form form)
{
    std::array<const char*, N> table{};
    for (const MessageRow& row : kMessageRows)
        if (row.form == form)
            table[static_cast<std::size_t>(row.name)] = row.text;
    return table;
}

constexpr auto kPlainTexts = TableOf<kPlainCount>(Form::Plain);
constexpr auto kWithTextTexts = TableOf<kWithTextCount>(Form::WithText);
constexpr auto kWithRangeTexts = TableOf<kWithRangeCount>(Form::WithRange);

// A window title is the bare title, and the INI file's name after it.
static_assert(std::string_view(kWithTextTexts[static_cast<std::size_t>(AppMessageWithText::WindowTitleOfIni)])
                  .starts_with(kPlainTexts[static_cast<std::size_t>(AppMessage::WindowTitle)]));

// `text` with each marker ("%" and a letter; the table checks them) replaced
// by the next of `arguments`, in order.
template <std::size_t N>
std::string Fill(std::string_view text, const std::array<std::string_view, N>& arguments)
{
    std::string result;
    std::size_t next = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && next < N) {
            result += arguments[next++];
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

} // namespace

const char* AppMessageText(AppMessage message)
{
    const auto entry = static_cast<std::size_t>(message);
    return entry < kPlainCount ? kPlainTexts[entry] : "";
}

std::string FormatAppMessage(AppMessageWithText message, std::string_view text)
{
    const auto entry = static_cast<std::size_t>(message);
    if (entry >= kWithTextCount)
        return std::string();
    return Fill(kWithTextTexts[entry], std::array<std::string_view, 1>{text});
}

std::string FormatAppMessage(AppMessageWithRange message, int low, int high)
{
    const auto entry = static_cast<std::size_t>(message);
    if (entry >= kWithRangeCount)
        return std::string();
    const std::string lowText = std::to_string(low);
    const std::string highText = std::to_string(high);
    return Fill(kWithRangeTexts[entry], std::array<std::string_view, 2>{lowText, highText});
}
