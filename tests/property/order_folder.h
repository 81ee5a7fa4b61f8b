#pragma once
// A generated order written as a folder of real files, for packing by the
// programs themselves (order_dump, scripts/compare_builds.sh):
//   device.desc  the readable description of its device model (bare file
//                names), from which `devini build` makes the INI file
//   files/       the data files, by the names the model gives them
//   pack.args    the options of its pack, one a line: -s1 and the version
//                when it has a security block, then -s2 and the password
//                when it has one
//   packed.name  the name of the packed file its pack writes

#include "property/order_generator.h"

#include <string>
#include <vector>

namespace property {

// The options of the order's pack (pack.args), in order.
std::vector<std::string> PackArguments(const GeneratedOrder& order);

// Writes the order into folder, which must not exist yet. Returns true, or
// false with the reason in error.
bool WriteOrderFolder(const GeneratedOrder& order, const std::string& folder, std::string& error);

} // namespace property
