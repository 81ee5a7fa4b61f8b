#include "devini_commands.h"

#include "devini_files.h"
#include "model/device_description.h"
#include "model/device_info.h"
#include "model/device_ini.h"
#include "model/model_cursor.h"
#include "platform/text_input_file.h"
#include "text/hex_digits.h"

namespace devini {

namespace {

const char kUsage[] =
    "usage: devini decode IN OUT [--mask 0xNN]   unscramble a device INI file\n"
    "       devini encode IN OUT [--mask 0xNN]   scramble a plain device INI text\n"
    "       devini show INI [--mask 0xNN]        print the model the loader builds\n"
    "       devini build DESC OUT [--mask 0xNN]  write a device INI file from a description\n"
    "       devini --help | --version\n";

const char kNotIni[] = "not a device INI file";
const char kCannotOpen[] = "cannot open file";
const char kCannotRead[] = "cannot read file";
// The bounds of device_ini.h and device_description.h, in words.
const char kIniTooLarge[] =
    "too large for a device INI file (over 1 MiB, or over 16384 lines from its marker line on)";
const char kDescriptionTooLarge[] = "too large for a device description (over 64 KiB)";
static_assert(INI_FILE_MAX == 1u << 20 && INI_LINES_MAX == 16384); // the numbers of kIniTooLarge
static_assert(DESCRIPTION_FILE_MAX == 64u << 10);                  // the number of kDescriptionTooLarge

// The words of a command line: the command, its files and its mask.
struct CCommand {
    std::string m_strName;
    std::vector<std::string> m_aFiles;
    unsigned char m_nMask = 0;
    bool m_bMaskWithoutValue = false; // "--mask" was the last word
};

// The failure of a file, with what went wrong.
Status Failure(const std::string& file, const std::string& message) { return Status::Failure(file + ": " + message); }

// "0x" followed by one or two hex digits.
bool ParseMask(const std::string& text, unsigned char& mask)
{
    if (text.size() < 3 || text.size() > 4 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return false;
    int value = 0;
    for (std::size_t i = 2; i < text.size(); ++i) {
        const int d = text::HexDigitValue(text[i], text::HexLetters::EitherCase);
        if (d < 0)
            return false;
        value = value * 16 + d;
    }
    mask = static_cast<unsigned char>(value);
    return true;
}

// The message for a device INI file that did not load or read.
const char* IniFaultMessage(IniReadFault fault)
{
    switch (fault) {
    case INI_READ_CANT_OPEN: return kCannotOpen;
    case INI_READ_TOO_LARGE: return kIniTooLarge;
    case INI_READ_FAILED: return kCannotRead;
    case INI_READ_COMPLETE: break;
    }
    return kNotIni;
}

// The message for an input that did not read whole; tooLarge for one past
// its bound.
const char* ReadMessage(DeviniRead read, const char* tooLarge)
{
    switch (read) {
    case DEVINI_READ_CANT_OPEN: return kCannotOpen;
    case DEVINI_READ_TOO_LARGE: return tooLarge;
    case DEVINI_READ_FAILED: return kCannotRead;
    case DEVINI_READ_DONE: break;
    }
    return kCannotRead;
}

// Streams the open input `in` (read from inPath) through the mask into the
// file, no more than a device INI file may hold; a reading that did not end
// well fails with the input's message.
Status ScrambleInto(CRawOutputFile& out, CTextInputFile& in, const std::string& inPath, unsigned char mask)
{
    const DeviniRead read = StreamFile(in, INI_FILE_MAX, [&out, mask](char* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i)
            data[i] = static_cast<char>(static_cast<unsigned char>(data[i]) ^ mask);
        out.Write(data, size);
    });
    return read == DEVINI_READ_DONE ? Status::Ok() : Failure(inPath, ReadMessage(read, kIniTooLarge));
}

// Writes bytes held whole in memory as the file at path.
Status WriteBytes(const std::string& path, const std::string& bytes)
{
    return WriteFileInPlace(path, [&bytes](CRawOutputFile& out) {
        out.Write(bytes);
        return Status::Ok();
    });
}

// An output that is the input would destroy what it is made from.
Status RefuseOutputOverInput(const CCommand& c)
{
    return Failure(c.m_aFiles[1], "the output would replace the input file " + c.m_aFiles[0]);
}

Status Decode(const CCommand& c)
{
    const std::string& in = c.m_aFiles[0];
    if (OutputIsInput(in, c.m_aFiles[1]))
        return RefuseOutputOverInput(c);
    // Nothing is written for a file that is no device INI file.
    IniReadFault fault = INI_READ_COMPLETE;
    IniLines lines;
    if (!ReadIniLines(in, c.m_nMask, fault, lines))
        return Failure(in, IniFaultMessage(fault));
    CTextInputFile file;
    if (!file.Open(in, false))
        return Failure(in, kCannotOpen);
    return WriteFileInPlace(c.m_aFiles[1], [&](CRawOutputFile& out) { return ScrambleInto(out, file, in, c.m_nMask); });
}

Status Encode(const CCommand& c)
{
    const std::string& in = c.m_aFiles[0];
    if (OutputIsInput(in, c.m_aFiles[1]))
        return RefuseOutputOverInput(c);
    CTextInputFile file;
    if (!file.Open(in, false))
        return Failure(in, kCannotOpen);
    // The scrambled text, no larger than a device INI file may be, must be
    // a file the loader accepts before it is written.
    std::string bytes;
    const DeviniRead read = StreamFile(file, INI_FILE_MAX, [&](char* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i)
            data[i] = static_cast<char>(static_cast<unsigned char>(data[i]) ^ c.m_nMask);
        bytes.append(data, size);
    });
    if (read != DEVINI_READ_DONE)
        return Failure(in, ReadMessage(read, kIniTooLarge));
    IniReadFault fault = INI_READ_COMPLETE;
    IniLines lines;
    if (!TextPasses(bytes, [&](const std::string& path) { return ReadIniLines(path, c.m_nMask, fault, lines); }))
        return Failure(in, IniFaultMessage(fault));
    return WriteBytes(c.m_aFiles[1], bytes);
}

Status Show(const CCommand& c, std::FILE* out)
{
    const std::string& in = c.m_aFiles[0];
    IniReadFault fault = INI_READ_COMPLETE;
    ModelCursor cursor;
    if (!LoadDeviceIni(in, c.m_nMask, fault, cursor))
        return Failure(in, IniFaultMessage(fault));
    // The description goes out in pieces: a model built from a crafted
    // file can be large, its text several times larger.
    const auto write = [out](const std::string& piece) {
        return std::fwrite(piece.data(), 1, piece.size(), out) == piece.size();
    };
    const int bWritten = DescribeDeviceInfo(g_deviceInfo, g_deviceInfo.m_bNonSequentialData, write);
    if (!bWritten || std::fflush(out) != 0)
        return Failure("standard output", kCannotWrite);
    return Status::Ok();
}

Status Build(const CCommand& c)
{
    const std::string& in = c.m_aFiles[0];
    if (OutputIsInput(in, c.m_aFiles[1]))
        return RefuseOutputOverInput(c);
    std::string text;
    const DeviniRead read = ReadWholeFile(in, DESCRIPTION_FILE_MAX, text);
    if (read != DEVINI_READ_DONE)
        return Failure(in, ReadMessage(read, kDescriptionTooLarge));
    CDeviceInfo model;
    int bNonSequential = 0;
    CDescriptionError error;
    if (!ParseDeviceDescription(text, model, bNonSequential, error))
        return Failure(in + ":" + std::to_string(error.m_nLine), error.m_strMessage);
    std::string bytes = FormatDeviceIni(model, bNonSequential);
    ScrambleIniBytes(bytes, c.m_nMask);
    // The file must load back to the very model described before it is
    // written.
    const std::string expected = DescribeDeviceInfo(model, bNonSequential);
    const unsigned char mask = c.m_nMask;
    const bool bLoadsBack = TextPasses(bytes, [&](const std::string& path) {
        ModelCursor cursor;
        return LoadDeviceIni(path, mask, cursor)
            && DescribeDeviceInfo(g_deviceInfo, g_deviceInfo.m_bNonSequentialData) == expected;
    });
    if (!bLoadsBack)
        return Failure(c.m_aFiles[1], "the written file does not load back to the description");
    return WriteBytes(c.m_aFiles[1], bytes);
}

// The words of a command line. The one failure is a mask that is no byte,
// told before anything else the command line holds.
Expected<CCommand> ReadCommandLine(const std::vector<std::string>& args)
{
    CCommand c;
    c.m_strName = args.empty() ? std::string() : args[0];
    c.m_nMask = DefaultIniMask();
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] != "--mask") {
            c.m_aFiles.push_back(args[i]);
        } else if (i + 1 >= args.size()) {
            c.m_bMaskWithoutValue = true;
        } else if (!ParseMask(args[++i], c.m_nMask)) {
            return Status::Failure("invalid mask '" + args[i] + "' (expected 0x00 to 0xFF)");
        }
    }
    return c;
}

// Whether the command line is one devini runs: a known command with its
// number of files, every --mask with its value.
bool IsRunnable(const CCommand& c)
{
    const std::size_t nFiles = c.m_strName == "show" ? 1 : 2;
    const bool bKnown =
        c.m_strName == "decode" || c.m_strName == "encode" || c.m_strName == "show" || c.m_strName == "build";
    return bKnown && c.m_aFiles.size() == nFiles && !c.m_bMaskWithoutValue;
}

} // namespace

Outcome RunDevini(const std::vector<std::string>& args, std::FILE* out)
{
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "--version")) {
        const std::string text = args[0] == "--help" ? kUsage : std::string("devini ") + RAVELIST_VERSION + "\n";
        if (std::fputs(text.c_str(), out) >= 0 && std::fflush(out) == 0)
            return Status::Ok();
        return Outcome::Failure(FailureKind::Unreported);
    }
    const Expected<CCommand> command = ReadCommandLine(args);
    if (!command)
        return command.Failure();
    const CCommand& c = command.Value();
    if (!IsRunnable(c))
        return Outcome::Failure(FailureKind::Usage);
    if (c.m_strName == "decode")
        return Decode(c);
    if (c.m_strName == "encode")
        return Encode(c);
    if (c.m_strName == "show")
        return Show(c, out);
    return Build(c);
}

std::string ProgramMessages(const Outcome& outcome)
{
    if (outcome.IsOk())
        return "";
    switch (outcome.Kind()) {
    case FailureKind::Message: return "devini: " + outcome.Message() + "\n";
    case FailureKind::Usage: return kUsage;
    case FailureKind::Unreported: break;
    }
    return "";
}

} // namespace devini
