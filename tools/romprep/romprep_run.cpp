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
#include "model/model_cursor.h"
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

// The reader of the image's format over the file.
Status ReadImageAs(ImageFormat format, const ImageArgument& image, const RomprepOptions& options, IByteSource& source,
                   IDataSink& sink)
{
    TextImageOptions text;
    text.bMissingEndAccepted = options.bMissingEndAccepted;
    switch (format) {
    case ImageFormat::SRecord: return ReadSRecordImage(source, sink, text);
    case ImageFormat::IntelHex: return ReadIntelHexImage(source, sink, text);
    case ImageFormat::Elf: return ReadElfImage(source, sink, ElfImageOptions{options.removedSections});
    case ImageFormat::Unknown: break;
    }
    return ReadBinaryImage(source, *image.binaryAt, sink);
}

// The image's format: raw binary as the options say, else by the content.
Expected<ImageFormat> DetectFormat(const ImageArgument& image, FileByteSource& source)
{
    const ImageFormat format = image.binaryAt ? ImageFormat::Unknown : DetectImageFormat(source);
    if (source.Failed())
        return Status::Failure(image.path + ": read error");
    if (!image.binaryAt && format == ImageFormat::Unknown)
        return Status::Failure(
            image.path
            + ": not an image in a known format (S-records, Intel HEX, ELF; raw binary needs --binary-at ADDRESS)");
    return format;
}

Expected<ImageFormat> ReadImage(const ImageArgument& image, const RomprepOptions& options, AddressViews& views,
                                Placing& placing)
{
    FileByteSource source;
    if (!source.Open(image.path))
        return Status::Failure(image.path + ": cannot open file");
    // A read error is never the end of the file: whatever the reader made
    // of the bytes before it, the image is not taken.
    const Expected<ImageFormat> format = DetectFormat(image, source);
    if (!format)
        return format;
    views.BeginInput(image.path);
    ImagePlacement sink(views.Sink(), placing.romFirst, placing.romSize, image.offset.value_or(AddressOffset{}),
                        image.path);
    if (Status read = ReadImageAs(format.Value(), image, options, source, sink); !read) {
        // A sink that stopped the reading names the image itself.
        return sink.HasStopped() ? read : Status::Failure(image.path + ": " + read.Message());
    }
    if (source.Failed())
        return Status::Failure(image.path + ": read error");
    if (Status ended = views.EndInput(); !ended) {
        // Data outside the ROM: the message that says which option fits.
        const std::string advice = placing.bAdvice ? sink.OutsideAdvice() : "";
        return advice.empty() ? ended : Status::Failure(advice);
    }
    for (const std::string& warning : sink.ZeroWarnings(options.fill))
        placing.warnings.push_back(warning);
    placing.leftOut = sink.LeftOutSections();
    return format;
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

// The device INI file, into the model. Only a file read to its end can be
// no device INI file: one that cannot be opened (missing, unreadable, a
// folder), is too large or could not be read is named as such.
Status LoadIni(const std::string& iniPath)
{
    IniReadFault fault = INI_READ_COMPLETE;
    ModelCursor cursor; // romprep walks no model
    if (LoadDeviceIni(iniPath, fault, cursor))
        return Status::Ok();
    switch (fault) {
    case INI_READ_CANT_OPEN: return Status::Failure(iniPath + ": cannot open file");
    case INI_READ_TOO_LARGE: return Status::Failure(iniPath + ": too large for a device INI file");
    case INI_READ_FAILED: return Status::Failure(iniPath + ": read error");
    case INI_READ_COMPLETE: break;
    }
    return Status::Failure(iniPath + ": not a device INI file");
}

// The file the run writes. Nothing romprep reads is written over: the same
// file by identity, through a link or in another letter case too.
Expected<std::string> ChooseOutput(const RomprepOptions& options, const RomTarget& target)
{
    if (target.dataFilePath.empty() && !options.output)
        return Status::Failure(options.iniPath + ": ROM section " + std::to_string(target.nSection)
                               + " names no data file; give -o OUT");
    std::string outputPath = options.output ? *options.output : DefaultOutputPath(options.iniPath, target.dataFilePath);
    std::vector<std::string> reads{options.iniPath};
    for (const ImageArgument& image : options.images)
        reads.push_back(image.path);
    OutputClash clash;
    if (FindOutputClash(reads, {outputPath}, clash)) {
        if (clash.other == 0)
            return Status::Failure(outputPath + " is the device INI file " + options.iniPath + "; give another -o OUT");
        return Status::Failure(outputPath + " is the input image " + reads[clash.other] + "; give another -o OUT");
    }
    return outputPath;
}

// What the images gave, in the order of the command line.
struct ImagesRead {
    std::vector<ImageFormat> formats;
    std::vector<std::string> notes;
    std::vector<std::string> warnings;
};

// Reads every image into the ROM.
Expected<ImagesRead> ReadImages(const RomprepOptions& options, const RomTarget& target, AddressViews& views)
{
    using Addresses = RomprepOptions::Addresses;
    Placing placing;
    placing.romFirst = options.addresses == Addresses::Relative ? 0 : target.first;
    placing.romSize = target.size;
    placing.bAdvice = !(target.kind == KIND_INTEL_HEX && options.addresses == Addresses::ByRange && target.first != 0);
    ImagesRead read;
    std::vector<std::string> leftOut; // by any image
    for (const ImageArgument& image : options.images) {
        const Expected<ImageFormat> format = ReadImage(image, options, views, placing);
        if (!format)
            return format.Failure();
        read.formats.push_back(format.Value());
        read.notes.push_back(ImageNote(image, placing.leftOut));
        leftOut.insert(leftOut.end(), placing.leftOut.begin(), placing.leftOut.end());
    }
    // A name that matched nothing may be mistyped: the section it meant is in.
    for (const std::string& name : options.removedSections)
        if (std::find(leftOut.begin(), leftOut.end(), name) == leftOut.end())
            placing.warnings.push_back("--remove-section " + name
                                       + ": no ELF image has an allocated section of that name");
    read.warnings = std::move(placing.warnings);
    return read;
}

} // namespace

std::string DefaultOutputPath(const std::string& iniPath, const std::string& dataFilePath)
{
    const platform::PathStyle style = platform::HostPathStyle();
    const platform::PathParts data = platform::SplitPath(dataFilePath, style);
    // A name with a drive or folder is returned unchanged, so a relative one is not taken from the
    // INI file's folder. A bare "rom.hex" with "orders/dev.ini" becomes "orders/rom.hex", which
    // needs ini.dir to keep its trailing separator.
    if (!data.drive.empty() || !data.dir.empty())
        return dataFilePath;
    const platform::PathParts ini = platform::SplitPath(iniPath, style);
    return ini.drive + ini.dir + data.fname + data.ext;
}

Expected<RomprepReport> RunRomprep(const RomprepOptions& options)
{
    switch (options.action) {
    case RomprepOptions::Action::Help: return RomprepReport{RomprepUsage(), {}};
    case RomprepOptions::Action::Version: return RomprepReport{RomprepVersion(), {}};
    case RomprepOptions::Action::Run: break;
    }
    if (Status loaded = LoadIni(options.iniPath); !loaded)
        return loaded;
    const Expected<RomTarget> target = SelectRomTarget(g_deviceInfo, options.nSection);
    if (!target)
        return Status::Failure(options.iniPath + ": " + target.Message());
    const Expected<std::string> outputPath = ChooseOutput(options, target.Value());
    if (!outputPath)
        return outputPath.Failure();

    RomImage rom(target.Value().first, target.Value().size, options.fill);
    // The Intel HEX data file counts from the ROM's first byte, which
    // toolchains do not: its images are taken in the view that holds them.
    using Addresses = RomprepOptions::Addresses;
    AddressViews views(rom, target.Value().kind == KIND_INTEL_HEX && options.addresses == Addresses::ByRange,
                       options.addresses == Addresses::Relative ? AddressView::Relative : AddressView::Absolute);
    Expected<ImagesRead> images = ReadImages(options, target.Value(), views);
    if (!images)
        return images.Failure();
    if (Status written = WriteRomDataFile(target.Value(), rom.Bytes(), outputPath.Value()); !written)
        return written;
    const ImagesRead& read = images.Value();
    return RomprepReport{Summary(options, target.Value(), rom, views, read.formats, read.notes, outputPath.Value()),
                         std::move(images.Value().warnings)};
}

std::string ProgramMessages(const std::string& message) { return "romprep: " + message + "\n"; }

std::string ProgramMessages(const RomprepReport& report)
{
    std::string text;
    for (const std::string& warning : report.warnings)
        text += ProgramMessages("warning: " + warning);
    return text;
}

} // namespace romprep
