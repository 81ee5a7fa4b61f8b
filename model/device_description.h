#pragma once
// The readable description of a device model: one "key=value" line per
// field, in model order, as `devini show` prints it and `devini build` reads
// it. Keys of nested records carry the full prefix, for example
// input[0].section[1].option[2].min_select=3.

#include "model/device_info.h"

#include <cstddef>
#include <string>

// Longest text value a description may give: with its key and "=" it must
// fit into one INI line piece.
constexpr std::size_t DESCRIPTION_TEXT_MAX = 1980;

// The description of a model and its non-sequential data flag; every line
// ends with LF.
std::string DescribeDeviceInfo(const CDeviceInfo& info, int bNonSequential);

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
