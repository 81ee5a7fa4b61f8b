#pragma once
// The texts that the application layer writes itself: the command line's
// errors, start-up's, the dialogs' rules, the batch run's report lines and
// the lines said of a lost output stream. The data and file errors of a
// pack or unpack are check/messages.h's; the help text is program_info.cpp's.
//
// Each text has a name. The names are split by what a text takes, so that a
// text is filled with the arguments its markers stand for, and a text
// without markers is never formatted: the table (app_messages.cpp) checks
// each text's markers against its enumeration when it is compiled.

#include <cstddef>
#include <string>
#include <string_view>

// Texts that stand as they are.
enum class AppMessage {
    // the command line
    ArgumentMissing,              // Argument is missing
    VersionOptionOmitted,         // Can't omit -s1 option
    PackOrUnpack,                 // Specify one of -p and -u options
    PasswordOrPasswordFile,       // Specify one of -s2 and --password-file options
    VersionParameterOmitted,      // Can't omit parameter of -s1 option
    PasswordParameterOmitted,     // Can't omit parameter of -s2 option
    VersionIllegalCharacter,      // Illegal character in parameter of -s1 option
    PasswordIllegalCharacter,     // Illegal character in parameter of -s2 option
    PasswordFileParameterOmitted, // Can't omit parameter of --password-file option
    PasswordFilePathNotHeld,      // Illegal character in parameter of --password-file option
    PasswordInputTooLong,         // Parameter of -s2 option is longer than 4096 characters
    PasswordInputUnreadable,      // Can't read parameter of -s2 option from the standard input stream
    // start-up and the Device INI selection
    WindowTitle,         // ZKV(VELMORA)
    IniIllegalCharacter, // Illegal character
    IniNotFound,         // INI file is not found
    IniNotLoaded,        // INI file does not include ZKV information
    IniTooLarge,         // INI file is too large
    NoGui,               // ravelist: GUI not available in this build; ...
    WindowModuleMissing, // the window module ravelist-window.so is not installed
    // the batch run's report, and the output streams
    ReportArrow, // =>
    ReportLost,  // Can't write the report to the standard output stream
    HelpLost,    // Can't write the help text to the standard output stream
    VersionLost, // Can't write the version to the standard output stream
    // the dialogs' rules
    PleaseInputFileName, // Please input file name
    NoPropertiesFile,    // Properties file is not found in the same folder as the INI file.
    NoSecurityVersion,   // Flash security version is not found in the properties file.
    NoPasswordLength,    // Password length is not found in the properties file.
    PropertiesTooLarge,  // Properties file is too large.
    FileCountMismatch,   // File count does not correct! Please reload INI file!
    PasswordCharacters,  // Please input valid character(0-9,a-z,A-Z).
    PleaseInputPassword, // Please input a password.
    IniFileDialogTitle,  // INI file open
    IniFileFilter,       // INI File (*.ini)|*.ini|All Files (*.*)|*.*||
    PackedFileFilter,    // *.pa*|*.pa*||
    Count                // not a text: the number of names
};

// Texts with one %s: a path, an option's letters, a reason.
enum class AppMessageWithText {
    UnrecognizedOption,      // Unrecognized option -%s
    PasswordFileCantOpen,    // Can't open password file : %s
    PasswordFileCantRead,    // Can't read password file : %s
    PasswordFileTooLong,     // Password of password file is longer than 4096 characters : %s
    PasswordFileEmpty,       // No password in password file : %s
    PasswordFileIllegalLine, // Illegal character in password file : %s
    WindowTitleOfIni,        // ZKV(VELMORA) - %s
    WindowCannotOpen,        // ravelist: cannot open the window: %s; use -p or -u for a batch run
    ModuleHoldsNoWindow,     // %s holds no window
    InputFileLine,           // Input file %s
    PackedToLine,            // Packed to %s
    UnpackedLine,            // Unpacked %s to
    OutputFileLine,          // Output file %s
    Count                    // not a text: the number of names
};

// Texts with two %d: a range of numbers, the lower first.
enum class AppMessageWithRange {
    PasswordLengthInvalid, // Password length is invalid. Valid length is %d - %d.
    Count                  // not a text: the number of names
};

// The text of `message`; empty (never null) for a value that names none,
// as the formatting functions are.
const char* AppMessageText(AppMessage message);

// The text with its marker replaced by `text`, byte for byte: what `text`
// holds (a "%", a NUL) is never read as a marker.
std::string FormatAppMessage(AppMessageWithText message, std::string_view text);
// The text with its markers replaced by the two numbers in decimal.
std::string FormatAppMessage(AppMessageWithRange message, int low, int high);
