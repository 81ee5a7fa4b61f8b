#pragma once
// The command line of romprep, GNU style:
//
//   romprep [OPTION]... DEVICE.INI [--binary-at ADDRESS] IMAGE...
//
// Options may stand anywhere before "--"; "--binary-at ADDRESS" makes the
// next image raw binary loaded at ADDRESS, "--offset ADDRESS" moves the
// addresses of the next image, and "--remove-section NAME" (repeatable)
// leaves that section of every ELF image out. Long options take their value
// after "=" or as the next word, -o also glued to it (-oOUT).

#include "address_offset.h"

#include "platform/status.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace romprep {

struct ImageArgument {
    std::string path;
    std::optional<std::uint64_t> binaryAt; // raw binary at this address
    std::optional<AddressOffset> offset;   // added to its addresses
};

struct RomprepOptions {
    enum class Action { Run, Help, Version };
    Action action = Action::Run;
    std::optional<std::string> output;
    int nSection = 1;
    std::uint8_t fill = 0xFF;
    bool bMap = false;               // --map: the ROM map in the summary
    bool bMissingEndAccepted = false; // --allow-missing-end
    // --addresses: how the images' addresses are taken (address_view.h);
    // ByRange unless the user chose.
    enum class Addresses { ByRange, Absolute, Relative };
    Addresses addresses = Addresses::ByRange;
    std::vector<std::string> removedSections; // --remove-section: of every ELF image
    std::string iniPath;
    std::vector<ImageArgument> images;
};

// The options of a command line (romprep_option_table.cpp), or the failure
// that says what is wrong with it: one line, without the program's name.
Expected<RomprepOptions> ParseRomprepArgs(int argc, const char* const* argv);

// Reads a number as written in C: 0x for hexadecimal, else decimal. False
// when the text is not wholly such a number or exceeds `max`.
bool ParseNumber(const std::string& text, std::uint64_t max, std::uint64_t& value);

// The text of --help, its option list from the same table as the parser.
std::string RomprepUsage();
std::string RomprepVersion();

} // namespace romprep
