#include "romprep_run.h"

#include "file_byte_source.h"
#include "rom_checksums.h"
#include "rom_data_writer.h"
#include "rom_image.h"
#include "rom_target.h"

#include "model/device_info.h"
#include "model/device_ini.h"
#include "platform/file_system.h"
#include "platform/output_files.h"

#include <cctype>

namespace romprep {

namespace {

bool ReadImage(const ImageArgument& image, RomImage& rom, ImageFormat& format, std::string& error)
{
    FileByteSource source;
    if (!source.Open(image.path)) {
        error = image.path + ": cannot open file";
        return false;
    }
    // A read error is never the end of the file: whatever the reader made
    // of the bytes before it, the image is not taken.
    const std::string readError = image.path + ": read error";
    format = image.binaryAt ? ImageFormat::Unknown : DetectImageFormat(source);
    if (source.Failed()) {
        error = readError;
        return false;
    }
    if (!image.binaryAt && format == ImageFormat::Unknown) {
        error = image.path
            + ": not an image in a known format (S-records, Intel HEX, ELF; raw binary needs --binary-at ADDRESS)";
        return false;
    }
    rom.BeginInput(image.path);
    std::string problem;
    bool bRead = false;
    switch (format) {
    case ImageFormat::SRecord: bRead = ReadSRecordImage(source, rom, problem); break;
    case ImageFormat::IntelHex: bRead = ReadIntelHexImage(source, rom, problem); break;
    case ImageFormat::Elf: bRead = ReadElfImage(source, rom, problem); break;
    case ImageFormat::Unknown: bRead = ReadBinaryImage(source, *image.binaryAt, rom, problem); break;
    }
    if (!bRead) {
        error = problem.empty() ? rom.Error() : image.path + ": " + problem;
        return false;
    }
    if (source.Failed()) {
        error = readError;
        return false;
    }
    if (!rom.EndInput()) {
        error = rom.Error();
        return false;
    }
    return true;
}

std::string Summary(const RomprepOptions& options, const RomTarget& target, const RomImage& rom,
                    const std::vector<ImageFormat>& formats, const std::string& outputPath)
{
    std::string text;
    for (std::size_t i = 0; i < rom.Inputs().size(); ++i) {
        const RomImage::InputSummary& input = rom.Inputs()[i];
        const std::string format = options.images[i].binaryAt ? "raw binary" : ImageFormatName(formats[i]);
        text += input.name + ": " + format + ", " + std::to_string(input.bytes) + " bytes at "
            + HexAddress(input.low) + "-" + HexAddress(input.high) + "\n";
    }
    text += "ROM section " + std::to_string(target.nSection) + " of " + options.iniPath + ": "
        + (target.kind == KIND_MOTOROLA_S ? "Motorola S" : "Intel HEX") + ", " + HexAddress(rom.First()) + "-"
        + HexAddress(rom.First() + rom.Size() - 1) + " (" + std::to_string(rom.Size()) + " bytes)\n";
    text += "filled: " + std::to_string(rom.FilledBytes()) + " bytes of " + HexAddress(options.fill, 2) + "\n";
    text += "16-bit sum: " + HexAddress(Sum16(rom.Bytes(), rom.Size()), 4) + "\n";
    text += "CRC-32: " + HexAddress(Crc32(rom.Bytes(), rom.Size()), 8) + "\n";
    text += "written: " + outputPath + "\n";
    return text;
}

int Fail(std::string& err, const std::string& message)
{
    err += "romprep: " + message + "\n";
    return 1;
}

} // namespace

std::string DefaultOutputPath(const std::string& iniPath, const std::string& dataFilePath)
{
    const platform::PathStyle style = platform::HostPathStyle();
    const platform::PathParts data = platform::SplitPath(dataFilePath, style);
    if (!data.drive.empty() || !data.dir.empty())
        return dataFilePath;
    const platform::PathParts ini = platform::SplitPath(iniPath, style);
    return ini.drive + ini.dir + data.fname + data.ext;
}

int RunRomprep(const RomprepOptions& options, std::string& out, std::string& err)
{
    switch (options.action) {
    case RomprepOptions::Action::Help: out += RomprepUsage(); return 0;
    case RomprepOptions::Action::Version: out += RomprepVersion(); return 0;
    case RomprepOptions::Action::Run: break;
    }
    // Only a file read to its end can be no device INI file: one that
    // cannot be opened (missing, unreadable, a folder), is too large or
    // could not be read is named as such.
    IniReadFault fault = INI_READ_COMPLETE;
    if (!LoadDeviceIni(options.iniPath, fault)) {
        switch (fault) {
        case INI_READ_CANT_OPEN: return Fail(err, options.iniPath + ": cannot open file");
        case INI_READ_TOO_LARGE: return Fail(err, options.iniPath + ": too large for a device INI file");
        case INI_READ_FAILED: return Fail(err, options.iniPath + ": read error");
        case INI_READ_COMPLETE: break;
        }
        return Fail(err, options.iniPath + ": not a device INI file");
    }
    RomTarget target;
    std::string error;
    if (!SelectRomTarget(g_deviceInfo, options.nSection, target, error))
        return Fail(err, options.iniPath + ": " + error);
    if (target.dataFilePath.empty() && !options.output)
        return Fail(err, options.iniPath + ": ROM section " + std::to_string(target.nSection)
                             + " names no data file; give -o OUT");
    const std::string outputPath = options.output ? *options.output : DefaultOutputPath(options.iniPath, target.dataFilePath);
    // Nothing romprep reads is written over: the same file by identity,
    // through a link or in another letter case too.
    std::vector<std::string> reads{options.iniPath};
    for (const ImageArgument& image : options.images)
        reads.push_back(image.path);
    OutputClash clash;
    if (FindOutputClash(reads, {outputPath}, clash)) {
        if (clash.other == 0)
            return Fail(err, outputPath + " is the device INI file " + options.iniPath + "; give another -o OUT");
        return Fail(err, outputPath + " is the input image " + reads[clash.other] + "; give another -o OUT");
    }

    RomImage rom(target.first, target.size, options.fill);
    std::vector<ImageFormat> formats;
    for (const ImageArgument& image : options.images) {
        ImageFormat format = ImageFormat::Unknown;
        if (!ReadImage(image, rom, format, error))
            return Fail(err, error);
        formats.push_back(format);
    }
    if (!WriteRomDataFile(target, rom.Bytes(), outputPath, error))
        return Fail(err, error);
    out += Summary(options, target, rom, formats, outputPath);
    return 0;
}

} // namespace romprep
