#pragma once
// The command line of romprep, GNU style:
//
//   romprep [-o OUT] [--section N] [--fill BYTE] DEVICE.INI IMAGE...
//
// Options may stand anywhere before "--"; "--binary-at ADDRESS" makes the
// next image raw binary loaded at ADDRESS. Long options take their value
// after "=" or as the next word, -o also glued to it (-oOUT).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace romprep {

struct ImageArgument {
    std::string path;
    std::optional<std::uint64_t> binaryAt; // raw binary at this address
};

struct RomprepOptions {
    enum class Action { Run, Help, Version };
    Action action = Action::Run;
    std::optional<std::string> output;
    int nSection = 1;
    std::uint8_t fill = 0xFF;
    std::string iniPath;
    std::vector<ImageArgument> images;
};

// Returns false with `error` set (one line, without the program's name)
// when the command line is wrong.
bool ParseRomprepArgs(int argc, const char* const* argv, RomprepOptions& options, std::string& error);

// Reads a number as written in C: 0x for hexadecimal, else decimal. False
// when the text is not wholly such a number or exceeds `max`.
bool ParseNumber(const std::string& text, std::uint64_t max, std::uint64_t& value);

std::string RomprepUsage();
std::string RomprepVersion();

} // namespace romprep
