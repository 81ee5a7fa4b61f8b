#include "romprep_run.h"

#include "address_view.h"
#include "file_byte_source.h"
#include "image_placement.h"
#include "rom_checksums.h"
#include "rom_data_writer.h"
#include "rom_image.h"
#include "rom_map.h"
#include "rom_target.h"

#include "model/device_info.h"
#include "model/device_ini.h"
#include "platform/file_system.h"
#include "platform/output_files.h"

#include <algorithm>

namespace romprep {

namespace {

// Where the ROM lies in the images' addresses, for the advice on data
// outside it and the warnings on .bss inside it; what an image left.
struct Placing {
    std::uint64_t romFirst = 0;
    std::uint64_t romSize = 0;
    bool bAdvice = true;                // false where the run chooses a view by the image
    std::vector<std::string> warnings;  // of all images
    std::vector<std::string> leftOut;   // the sections the current image left out
};

bool ReadImage(const ImageArgument& image, const RomprepOptions& options, AddressViews& views, ImageFormat& format,
               Placing& placing, std::string& error)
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
    views.BeginInput(image.path);
    ImagePlacement sink(views.Sink(), placing.romFirst, placing.romSize, image.offset.value_or(AddressOffset{}),
                        image.path);
    const ElfImageOptions elf{options.removedSections};
    TextImageOptions text;
    text.bMissingEndAccepted = options.bMissingEndAccepted;
    std::string problem;
    bool bRead = false;
    switch (format) {
    case ImageFormat::SRecord: bRead = ReadSRecordImage(source, sink, problem, text); break;
    case ImageFormat::IntelHex: bRead = ReadIntelHexImage(source, sink, problem, text); break;
    case ImageFormat::Elf: bRead = ReadElfImage(source, sink, problem, elf); break;
    case ImageFormat::Unknown: bRead = ReadBinaryImage(source, *image.binaryAt, sink, problem); break;
    }
    if (!bRead) {
        // A sink that stopped the reading holds the reason.
        error = !problem.empty() ? image.path + ": " + problem : !sink.Error().empty() ? sink.Error() : views.Error();
        return false;
    }
    if (source.Failed()) {
        error = readError;
        return false;
    }
    if (!views.EndInput()) {
        // Data outside the ROM: the message that says which option fits.
        const std::string advice = placing.bAdvice ? sink.OutsideAdvice() : "";
        error = advice.empty() ? views.Error() : advice;
        return false;
    }
    for (const std::string& warning : sink.ZeroWarnings(options.fill))
        placing.warnings.push_back(warning);
    placing.leftOut = sink.LeftOutSections();
    return true;
}

// What the summary adds to an image's line: the options that changed what
// it gave, as the command line gave them.
std::string ImageNote(const ImageArgument& image, const std::vector<std::string>& leftOut)
{
    std::string note;
    if (image.offset)
        note += " --offset " + OffsetText(*image.offset);
    for (const std::string& name : leftOut)
        note += " --remove-section " + name;
    return note.empty() ? note : " (" + note.substr(1) + ")";
}

std::string Summary(const RomprepOptions& options, const RomTarget& target, const RomImage& rom,
                    const AddressViews& views, const std::vector<ImageFormat>& formats,
                    const std::vector<std::string>& notes, const std::string& outputPath)
{
    std::string text;
    for (std::size_t i = 0; i < rom.Inputs().size(); ++i) {
        const RomImage::InputSummary& input = rom.Inputs()[i];
        const std::string format = options.images[i].binaryAt ? "raw binary" : ImageFormatName(formats[i]);
        // The addresses as the image gives them.
        const AddressView view = views.Taken()[i];
        const std::uint64_t shift = view == AddressView::Relative ? rom.First() : 0;
        text += input.name + ": " + format + ", " + std::to_string(input.bytes) + " bytes at "
            + HexAddress(input.low - shift) + "-" + HexAddress(input.high - shift) + notes[i];
        if (views.ViewsShown())
            text += ", " + ViewText(view, rom.First());
        text += "\n";
    }
    text += "ROM section " + std::to_string(target.nSection) + " of " + options.iniPath + ": "
        + (target.kind == KIND_MOTOROLA_S ? "Motorola S" : "Intel HEX") + ", " + HexAddress(rom.First()) + "-"
        + HexAddress(rom.First() + rom.Size() - 1) + " (" + std::to_string(rom.Size()) + " bytes)\n";
    if (target.sectionSize > target.size)
        text += "note: the section gives a ROM size of " + std::to_string(target.sectionSize)
            + " bytes; its Intel HEX data counts 16-bit addresses, so the ROM is the first "
            + std::to_string(target.size) + "\n";
    if (options.bMap)
        text += FormatRomMap(rom, options.fill);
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
    // The Intel HEX data file counts from the ROM's first byte, which
    // toolchains do not: its images are taken in the view that holds them.
    using Addresses = RomprepOptions::Addresses;
    AddressViews views(rom, target.kind == KIND_INTEL_HEX && options.addresses == Addresses::ByRange,
                       options.addresses == Addresses::Relative ? AddressView::Relative : AddressView::Absolute);
    Placing placing;
    placing.romFirst = options.addresses == Addresses::Relative ? 0 : target.first;
    placing.romSize = target.size;
    placing.bAdvice = !(target.kind == KIND_INTEL_HEX && options.addresses == Addresses::ByRange && target.first != 0);
    std::vector<ImageFormat> formats;
    std::vector<std::string> notes;
    std::vector<std::string> leftOut; // by any image
    for (const ImageArgument& image : options.images) {
        ImageFormat format = ImageFormat::Unknown;
        if (!ReadImage(image, options, views, format, placing, error))
            return Fail(err, error);
        formats.push_back(format);
        notes.push_back(ImageNote(image, placing.leftOut));
        leftOut.insert(leftOut.end(), placing.leftOut.begin(), placing.leftOut.end());
    }
    // A name that matched nothing may be mistyped: the section it meant is in.
    for (const std::string& name : options.removedSections)
        if (std::find(leftOut.begin(), leftOut.end(), name) == leftOut.end())
            placing.warnings.push_back("--remove-section " + name
                                       + ": no ELF image has an allocated section of that name");
    if (!WriteRomDataFile(target, rom.Bytes(), outputPath, error))
        return Fail(err, error);
    for (const std::string& warning : placing.warnings)
        err += "romprep: warning: " + warning + "\n";
    out += Summary(options, target, rom, views, formats, notes, outputPath);
    return 0;
}

} // namespace romprep
