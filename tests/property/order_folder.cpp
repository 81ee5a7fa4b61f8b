/*
 * Writes a generated order to disk as the files a pack needs. WriteOrderFolder makes the folder,
 * builds the device model and stores its description, the options from PackArguments and the data
 * files. The first failed write ends the work and leaves what was already written in place.
 */
#include "property/order_folder.h"

#include "model/device_description.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace property {

namespace {

// The bytes exactly as given (no line-end translation).
bool WriteBytes(const std::filesystem::path& path, const std::string& bytes, std::string& error)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the check, because buffered bytes may fail only when they are flushed.
    out.close();
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

} // namespace

std::vector<std::string> PackArguments(const GeneratedOrder& order)
{
    std::vector<std::string> args;
    if (order.bSecurity) {
        args.insert(args.end(), {"-s1", order.securityVersion});
        // A password counts only inside a security block; bPassword alone adds nothing.
        if (order.bPassword)
            args.insert(args.end(), {"-s2", order.password});
    }
    return args;
}

bool WriteOrderFolder(const GeneratedOrder& order, const std::string& folder, std::string& error)
{
    const std::filesystem::path root(folder);
    std::error_code code;
    // Even an empty existing folder is refused. Making files also makes the root above it.
    if (std::filesystem::exists(root, code) || !std::filesystem::create_directories(root / "files", code)) {
        error = "cannot make the new folder " + (root / "files").string();
        return false;
    }
    CDeviceInfo model;
    order.BuildModel(model);
    if (!WriteBytes(root / "device.desc", DescribeDeviceInfo(model, order.bNonSequential), error)
        || !WriteBytes(root / "pack.args", Lines(PackArguments(order)), error)
        || !WriteBytes(root / "packed.name", order.packedName + "\n", error))
        return false;
    for (const GeneratedFile& file : order.files)
        if (!WriteBytes(root / "files" / file.name, file.Bytes(), error))
            return false;
    return true;
}

} // namespace property
