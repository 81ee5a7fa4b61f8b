// romprep's options as one table: each option's names, whether it takes a
// value, what it sets and its lines in --help. The parser and the option
// list of --help are both read from it, so an option cannot be taken
// without being shown, nor shown in other words than it is taken.

#include "romprep_options.h"

#include <cstring>
#include <utility>

namespace romprep {

namespace {

// What a parse keeps beside the options: the operands, and the --binary-at
// and --offset that wait for the image after them.
struct ArgumentParse {
    RomprepOptions options;
    std::vector<std::string> operands;
    std::vector<std::optional<std::uint64_t>> binaryAt; // per operand
    std::vector<std::optional<AddressOffset>> offsets;  // per operand
    std::optional<std::uint64_t> pendingBinary;
    std::string pendingBinaryText;
    std::optional<AddressOffset> pendingOffset;
    std::string pendingOffsetText;
    bool bDone = false; // --help or --version: the words after it are not read
};

using ApplyOption = Status (*)(ArgumentParse& parse, const std::string& value);

struct OptionEntry {
    const char* name;      // "--output"
    const char* shortName; // "-o", or nullptr; one with a value may be glued to it (-oOUT)
    bool bShortShown;      // whether --help names the short name too
    const char* valueName; // "OUT" in --help; nullptr: the option takes no value
    ApplyOption apply;
    const char* help; // its text in --help, lines parted by '\n'
};

Status TakeOutput(ArgumentParse& parse, const std::string& value)
{
    if (value.empty())
        return Status::Failure("the output file name is empty");
    parse.options.output = value;
    return Status::Ok();
}

Status TakeSection(ArgumentParse& parse, const std::string& value)
{
    std::uint64_t number = 0;
    if (!ParseNumber(value, 0x7FFFFFFF, number) || number == 0)
        return Status::Failure("invalid section number '" + value + "' (1 is the first ROM section)");
    parse.options.nSection = static_cast<int>(number);
    return Status::Ok();
}

Status TakeFill(ArgumentParse& parse, const std::string& value)
{
    std::uint64_t number = 0;
    if (!ParseNumber(value, 0xFF, number))
        return Status::Failure("invalid fill byte '" + value + "' (0 to 255, or 0x00 to 0xFF)");
    parse.options.fill = static_cast<std::uint8_t>(number);
    return Status::Ok();
}

Status TakeBinaryAt(ArgumentParse& parse, const std::string& value)
{
    std::uint64_t number = 0;
    if (!ParseNumber(value, ~0ull, number))
        return Status::Failure("invalid address '" + value + "' for --binary-at");
    parse.pendingBinary = number;
    parse.pendingBinaryText = value;
    return Status::Ok();
}

Status TakeOffset(ArgumentParse& parse, const std::string& value)
{
    AddressOffset offset;
    if (!ParseAddressOffset(value, offset))
        return Status::Failure("invalid offset '" + value + "' for --offset (an address, - before it to move down)");
    parse.pendingOffset = offset;
    parse.pendingOffsetText = value;
    return Status::Ok();
}

Status TakeRemovedSection(ArgumentParse& parse, const std::string& value)
{
    if (value.empty())
        return Status::Failure("the section name of --remove-section is empty");
    parse.options.removedSections.push_back(value);
    return Status::Ok();
}

Status TakeMissingEnd(ArgumentParse& parse, const std::string&)
{
    parse.options.bMissingEndAccepted = true;
    return Status::Ok();
}

Status TakeAddresses(ArgumentParse& parse, const std::string& value)
{
    if (value == "absolute")
        parse.options.addresses = RomprepOptions::Addresses::Absolute;
    else if (value == "relative")
        parse.options.addresses = RomprepOptions::Addresses::Relative;
    else
        return Status::Failure("invalid value '" + value + "' for --addresses (absolute or relative)");
    return Status::Ok();
}

Status TakeMap(ArgumentParse& parse, const std::string&)
{
    parse.options.bMap = true;
    return Status::Ok();
}

Status TakeHelp(ArgumentParse& parse, const std::string&)
{
    parse.options.action = RomprepOptions::Action::Help;
    parse.bDone = true;
    return Status::Ok();
}

Status TakeVersion(ArgumentParse& parse, const std::string&)
{
    parse.options.action = RomprepOptions::Action::Version;
    parse.bDone = true;
    return Status::Ok();
}

// In the order --help lists them.
constexpr OptionEntry kOptions[] = {
    {"--output", "-o", true, "OUT", TakeOutput,
     "write OUT (default: the data file that DEVICE.INI names\n"
     "for the section, beside DEVICE.INI when it has no folder)"},
    {"--section", nullptr, false, "N", TakeSection, "the N-th ROM section of DEVICE.INI, from 1 (default 1)"},
    {"--fill", nullptr, false, "BYTE", TakeFill, "the byte for gaps (default 0xFF)"},
    {"--binary-at", nullptr, false, "ADDRESS", TakeBinaryAt, "read the next IMAGE as raw binary loaded at ADDRESS"},
    {"--offset", nullptr, false, "ADDRESS", TakeOffset,
     "add ADDRESS to the addresses of the next IMAGE\n"
     "(-ADDRESS: take it off), for a program linked for\n"
     "other addresses than the ROM's"},
    {"--remove-section", nullptr, false, "NAME", TakeRemovedSection,
     "leave out the section NAME (exactly) of every ELF\n"
     "IMAGE, as objcopy -R does; repeatable"},
    {"--allow-missing-end", nullptr, false, nullptr, TakeMissingEnd,
     "take an S-record or Intel HEX image that has no end\n"
     "record after its data (refused: it looks cut short)"},
    {"--addresses", nullptr, false, "absolute|relative", TakeAddresses,
     "take the images' addresses as the ROM's own, or as\n"
     "counted from its start (default: the ROM's own; for\n"
     "an Intel HEX ROM off 0, the view that holds the image)"},
    {"--map", nullptr, false, nullptr, TakeMap, "add a map of the ROM to the summary"},
    {"--help", "-h", false, nullptr, TakeHelp, "print this text"},
    {"--version", nullptr, false, nullptr, TakeVersion, "print the version"},
};

// Where the help texts of the options begin, and the longest name column
// that leaves two blanks before it; a longer one stands on a line of its own.
constexpr std::size_t kHelpColumn = 23;
constexpr std::size_t kNameColumnsBeside = kHelpColumn - 2;

// The entry a word names and where its value begins in the word (0: the
// value, if any, is the next word); nullptr for a word that names none.
const OptionEntry* FindOption(const std::string& word, std::size_t& valueAt)
{
    valueAt = 0;
    for (const OptionEntry& entry : kOptions) {
        if (word == entry.name || (entry.shortName && word == entry.shortName))
            return &entry;
        if (!entry.valueName)
            continue;
        // "--name=VALUE"; a short name's value may follow it at once
        // ("-oOUT"), or after "=" ("-o=OUT").
        const std::size_t n = std::strlen(entry.name);
        if (word.compare(0, n, entry.name) == 0 && word.size() > n && word[n] == '=') {
            valueAt = n + 1;
            return &entry;
        }
        if (entry.shortName && word.compare(0, 2, entry.shortName) == 0) {
            valueAt = word[2] == '=' ? 3 : 2;
            return &entry;
        }
    }
    return nullptr;
}

Status TakeOptionWord(ArgumentParse& parse, const std::string& word, int argc, const char* const* argv, int& next)
{
    std::size_t valueAt = 0;
    const OptionEntry* entry = FindOption(word, valueAt);
    if (!entry)
        return Status::Failure("unknown option '" + word + "'");
    std::string value;
    if (entry->valueName) {
        if (valueAt > 0) {
            value = word.substr(valueAt);
        } else {
            if (next >= argc)
                return Status::Failure("option '" + word + "' needs a value");
            value = argv[next++];
        }
    }
    return entry->apply(parse, value);
}

// An operand takes the --binary-at and --offset that stand before it.
void TakeOperand(ArgumentParse& parse, const std::string& word)
{
    parse.operands.push_back(word);
    parse.binaryAt.push_back(parse.pendingBinary);
    parse.pendingBinary.reset();
    parse.offsets.push_back(parse.pendingOffset);
    parse.pendingOffset.reset();
}

// The operands once every word is read: the device INI file, then the
// images, each with the options that name it.
Expected<RomprepOptions> FinishOperands(ArgumentParse& parse)
{
    if (parse.pendingBinary)
        return Status::Failure("--binary-at " + parse.pendingBinaryText + " names no image after it");
    if (parse.pendingOffset)
        return Status::Failure("--offset " + parse.pendingOffsetText + " names no image after it");
    if (parse.operands.empty())
        return Status::Failure("no device INI file given");
    const std::string& ini = parse.operands[0];
    if (parse.offsets[0])
        return Status::Failure("--offset stands before the device INI file " + ini + "; it names the image after it");
    if (parse.binaryAt[0])
        return Status::Failure("--binary-at stands before the device INI file " + ini
                               + "; it names the image after it");
    if (parse.operands.size() < 2)
        return Status::Failure("no image given");
    RomprepOptions& options = parse.options;
    options.iniPath = ini;
    for (std::size_t i = 1; i < parse.operands.size(); ++i)
        options.images.push_back(ImageArgument{parse.operands[i], parse.binaryAt[i], parse.offsets[i]});
    return std::move(options);
}

// One option's lines in --help.
std::string OptionHelp(const OptionEntry& entry)
{
    std::string names = "  ";
    if (entry.shortName && entry.bShortShown)
        names += std::string(entry.shortName) + ", ";
    names += entry.name;
    if (entry.valueName)
        names += std::string(" ") + entry.valueName;
    const std::string indent(kHelpColumn, ' ');
    std::string text = names.size() <= kNameColumnsBeside ? names + std::string(kHelpColumn - names.size(), ' ')
                                                          : names + "\n" + indent;
    for (const char* c = entry.help; *c; ++c) {
        text += *c;
        if (*c == '\n')
            text += indent;
    }
    return text + "\n";
}

} // namespace

Expected<RomprepOptions> ParseRomprepArgs(int argc, const char* const* argv)
{
    ArgumentParse parse;
    bool bOptionsEnd = false;
    int next = 1;
    while (next < argc && !parse.bDone) {
        const std::string word = argv[next++];
        if (bOptionsEnd || word.empty() || word[0] != '-' || word == "-") {
            TakeOperand(parse, word);
        } else if (word == "--") {
            bOptionsEnd = true;
        } else if (Status taken = TakeOptionWord(parse, word, argc, argv, next); !taken) {
            return taken;
        }
    }
    if (parse.bDone)
        return std::move(parse.options);
    return FinishOperands(parse);
}

std::string RomprepUsage()
{
    std::string text = "Usage: romprep [OPTION]... DEVICE.INI [--binary-at ADDRESS] IMAGE...\n"
                       "       romprep --help | --version\n"
                       "\n"
                       "Merges toolchain images (Motorola S-records, Intel HEX, ELF executables; raw\n"
                       "binary with --binary-at) into the ROM of a section of DEVICE.INI and writes\n"
                       "the order's ROM data file exactly as that section's check accepts it: the\n"
                       "whole ROM, gaps filled. Data outside the ROM, and an address that two images\n"
                       "give different bytes, are errors; nothing is cut.\n"
                       "\n";
    for (const OptionEntry& entry : kOptions)
        text += OptionHelp(entry);
    return text
        + "\n"
          "Prints each image's bytes and range, the ROM, the bytes filled, and the\n"
          "16-bit sum and CRC-32 of the whole ROM image. Exit status 0, or 1 after an\n"
          "error. See romprep(1).\n";
}

} // namespace romprep
