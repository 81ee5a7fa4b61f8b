#include "romprep_options.h"

#include "text/ascii_case.h"
#include "text/hex_digits.h"

#include <cstring>

namespace romprep {

bool ParseNumber(const std::string& text, std::uint64_t max, std::uint64_t& value)
{
    std::size_t at = 0;
    unsigned base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        at = 2;
    }
    if (at == text.size())
        return false;
    std::uint64_t result = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        const int value = base == 16 ? text::HexDigitValue(c, text::HexLetters::EitherCase)
                                     : text::IsDigit(c) ? c - '0' : -1;
        if (value < 0)
            return false;
        const auto digit = static_cast<unsigned>(value);
        if (result > (max - digit) / base)
            return false;
        result = result * base + digit;
    }
    value = result;
    return true;
}

namespace {

struct ArgumentWalk {
    int argc;
    const char* const* argv;
    int next = 1;
};

// The value of an option: after "=" in the same word, else the next word.
bool TakeValue(ArgumentWalk& walk, const std::string& word, std::size_t nameLength, std::string& value,
               std::string& error)
{
    if (word.size() > nameLength) {
        value = word.substr(nameLength + (word[nameLength] == '=' ? 1 : 0));
        return true;
    }
    if (walk.next >= walk.argc) {
        error = "option '" + word + "' needs a value";
        return false;
    }
    value = walk.argv[walk.next++];
    return true;
}

// Whether `word` is the long option `name`, alone or with "=VALUE".
bool IsLong(const std::string& word, const char* name)
{
    const std::size_t n = std::strlen(name);
    return word.compare(0, n, name) == 0 && (word.size() == n || word[n] == '=');
}

} // namespace

bool ParseRomprepArgs(int argc, const char* const* argv, RomprepOptions& options, std::string& error)
{
    options = RomprepOptions();
    ArgumentWalk walk{argc, argv};
    std::vector<std::string> operands;
    std::vector<std::optional<std::uint64_t>> binaryAt; // per operand
    std::optional<std::uint64_t> pendingBinary;
    std::string pendingBinaryText;
    std::vector<std::optional<AddressOffset>> offsets; // per operand
    std::optional<AddressOffset> pendingOffset;
    std::string pendingOffsetText;
    bool bOptionsEnd = false;
    while (walk.next < argc) {
        const std::string word = argv[walk.next++];
        if (bOptionsEnd || word.empty() || word[0] != '-' || word == "-") {
            operands.push_back(word);
            binaryAt.push_back(pendingBinary);
            pendingBinary.reset();
            offsets.push_back(pendingOffset);
            pendingOffset.reset();
            continue;
        }
        std::string value;
        std::uint64_t number = 0;
        if (word == "--") {
            bOptionsEnd = true;
        } else if (word == "--help" || word == "-h") {
            options.action = RomprepOptions::Action::Help;
            return true;
        } else if (word == "--version") {
            options.action = RomprepOptions::Action::Version;
            return true;
        } else if (word.compare(0, 2, "-o") == 0 || IsLong(word, "--output")) {
            const std::size_t nameLength = word[1] == 'o' ? 2 : std::strlen("--output");
            if (!TakeValue(walk, word, nameLength, value, error))
                return false;
            if (value.empty()) {
                error = "the output file name is empty";
                return false;
            }
            options.output = value;
        } else if (IsLong(word, "--section")) {
            if (!TakeValue(walk, word, std::strlen("--section"), value, error))
                return false;
            if (!ParseNumber(value, 0x7FFFFFFF, number) || number == 0) {
                error = "invalid section number '" + value + "' (1 is the first ROM section)";
                return false;
            }
            options.nSection = static_cast<int>(number);
        } else if (IsLong(word, "--fill")) {
            if (!TakeValue(walk, word, std::strlen("--fill"), value, error))
                return false;
            if (!ParseNumber(value, 0xFF, number)) {
                error = "invalid fill byte '" + value + "' (0 to 255, or 0x00 to 0xFF)";
                return false;
            }
            options.fill = static_cast<std::uint8_t>(number);
        } else if (word == "--map") {
            options.bMap = true;
        } else if (word == "--allow-missing-end") {
            options.bMissingEndAccepted = true;
        } else if (IsLong(word, "--addresses")) {
            if (!TakeValue(walk, word, std::strlen("--addresses"), value, error))
                return false;
            if (value == "absolute") {
                options.addresses = RomprepOptions::Addresses::Absolute;
            } else if (value == "relative") {
                options.addresses = RomprepOptions::Addresses::Relative;
            } else {
                error = "invalid value '" + value + "' for --addresses (absolute or relative)";
                return false;
            }
        } else if (IsLong(word, "--binary-at")) {
            if (!TakeValue(walk, word, std::strlen("--binary-at"), value, error))
                return false;
            if (!ParseNumber(value, ~0ull, number)) {
                error = "invalid address '" + value + "' for --binary-at";
                return false;
            }
            pendingBinary = number;
            pendingBinaryText = value;
        } else if (IsLong(word, "--offset")) {
            if (!TakeValue(walk, word, std::strlen("--offset"), value, error))
                return false;
            AddressOffset offset;
            if (!ParseAddressOffset(value, offset)) {
                error = "invalid offset '" + value + "' for --offset (an address, - before it to move down)";
                return false;
            }
            pendingOffset = offset;
            pendingOffsetText = value;
        } else if (IsLong(word, "--remove-section")) {
            if (!TakeValue(walk, word, std::strlen("--remove-section"), value, error))
                return false;
            if (value.empty()) {
                error = "the section name of --remove-section is empty";
                return false;
            }
            options.removedSections.push_back(value);
        } else {
            error = "unknown option '" + word + "'";
            return false;
        }
    }
    if (pendingBinary) {
        error = "--binary-at " + pendingBinaryText + " names no image after it";
        return false;
    }
    if (pendingOffset) {
        error = "--offset " + pendingOffsetText + " names no image after it";
        return false;
    }
    if (operands.empty()) {
        error = "no device INI file given";
        return false;
    }
    if (offsets[0]) {
        error = "--offset stands before the device INI file " + operands[0] + "; it names the image after it";
        return false;
    }
    if (binaryAt[0]) {
        error = "--binary-at stands before the device INI file " + operands[0] + "; it names the image after it";
        return false;
    }
    if (operands.size() < 2) {
        error = "no image given";
        return false;
    }
    options.iniPath = operands[0];
    for (std::size_t i = 1; i < operands.size(); ++i)
        options.images.push_back(ImageArgument{operands[i], binaryAt[i], offsets[i]});
    return true;
}

std::string RomprepUsage()
{
    return "Usage: romprep [OPTION]... DEVICE.INI [--binary-at ADDRESS] IMAGE...\n"
           "       romprep --help | --version\n"
           "\n"
           "Merges toolchain images (Motorola S-records, Intel HEX, ELF executables; raw\n"
           "binary with --binary-at) into the ROM of a section of DEVICE.INI and writes\n"
           "the order's ROM data file exactly as that section's check accepts it: the\n"
           "whole ROM, gaps filled. Data outside the ROM, and an address that two images\n"
           "give different bytes, are errors; nothing is cut.\n"
           "\n"
           "  -o, --output OUT     write OUT (default: the data file that DEVICE.INI names\n"
           "                       for the section, beside DEVICE.INI when it has no folder)\n"
           "  --section N          the N-th ROM section of DEVICE.INI, from 1 (default 1)\n"
           "  --fill BYTE          the byte for gaps (default 0xFF)\n"
           "  --binary-at ADDRESS  read the next IMAGE as raw binary loaded at ADDRESS\n"
           "  --offset ADDRESS     add ADDRESS to the addresses of the next IMAGE\n"
           "                       (-ADDRESS: take it off), for a program linked for\n"
           "                       other addresses than the ROM's\n"
           "  --remove-section NAME\n"
           "                       leave out the section NAME (exactly) of every ELF\n"
           "                       IMAGE, as objcopy -R does; repeatable\n"
           "  --allow-missing-end  take an S-record or Intel HEX image that has no end\n"
           "                       record after its data (refused: it looks cut short)\n"
           "  --addresses absolute|relative\n"
           "                       take the images' addresses as the ROM's own, or as\n"
           "                       counted from its start (default: the ROM's own; for\n"
           "                       an Intel HEX ROM off 0, the view that holds the image)\n"
           "  --map                add a map of the ROM to the summary\n"
           "  --help               print this text\n"
           "  --version            print the version\n"
           "\n"
           "Prints each image's bytes and range, the ROM, the bytes filled, and the\n"
           "16-bit sum and CRC-32 of the whole ROM image. Exit status 0, or 1 after an\n"
           "error. See romprep(1).\n";
}

std::string RomprepVersion() { return std::string("romprep ") + RAVELIST_VERSION + "\n"; }

} // namespace romprep
