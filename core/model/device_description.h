#pragma once
// The readable description of a device model: one "key=value" line per
// field, in model order, as `devini show` prints it and `devini build` reads
// it. Keys of nested records carry the full prefix, for example
// input[0].section[1].option[2].min_select=3.

#include "model/device_info.h"

#include <cstddef>
#include <functional>
#include <string>

// Longest text value a description may give: with its key and "=" it must
// fit into one INI line piece.
constexpr std::size_t DESCRIPTION_TEXT_MAX = 1980;

// Most bytes a description may hold (devini build reads no more). A real
// one is a few KiB. A description line gives at most two INI lines of at
// most twice its bytes, so the device INI file built from any description
// within the bound stays within the loader's bounds (device_ini.h).
constexpr std::size_t DESCRIPTION_FILE_MAX = 64u << 10;

// The description of a model and its non-sequential data flag; every line
// ends with LF.
std::string DescribeDeviceInfo(const CDeviceInfo& info, int bNonSequential);

// Takes the next piece of a description; returns false to stop the rest.
using DescriptionSink = std::function<bool(const std::string& piece)>;
// The same description handed to the sink in pieces of some KiB as it is
// made, so that the text of a large model never stands in memory whole.
// Returns 1 when the sink took every piece, 0 when it stopped.
int DescribeDeviceInfo(const CDeviceInfo& info, int bNonSequential, const DescriptionSink& sink);

struct CDescriptionError {
    std::size_t m_nLine = 0; // 1-based line of the description
    std::string m_strMessage;
};

// Reads a description into an empty model. Only the exact form that
// DescribeDeviceInfo writes is accepted (lines end with LF; the last one
// may lack it), so a model built from a description describes itself with
// the same text. Returns 1, or 0 with the line and the reason in error.
int ParseDeviceDescription(const std::string& text, CDeviceInfo& info, int& bNonSequential,
                           CDescriptionError& error);

// The positional INI text, not yet scrambled, that LoadDeviceIni reads
// back into the same model: "[VERSION]", the "[ZKV PASSWORD]" marker and one
// "key=value" line per position, LF line ends. Text values must not be
// longer than DESCRIPTION_TEXT_MAX nor hold an LF.
std::string FormatDeviceIni(const CDeviceInfo& info, int bNonSequential);
