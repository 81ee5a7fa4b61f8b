#include "devini_commands.h"

#include "devini_files.h"
#include "model/device_description.h"
#include "model/device_info.h"
#include "model/device_ini.h"
#include "model/model_cursor.h"
#include "platform/text_input_file.h"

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
const char kCannotWrite[] = "cannot write file";
// The bounds of device_ini.h and device_description.h, in words.
const char kIniTooLarge[] =
    "too large for a device INI file (over 1 MiB, or over 16384 lines from its marker line on)";
const char kDescriptionTooLarge[] = "too large for a device description (over 64 KiB)";
static_assert(INI_FILE_MAX == 1u << 20 && INI_LINES_MAX == 16384); // the numbers of kIniTooLarge
static_assert(DESCRIPTION_FILE_MAX == 64u << 10);                  // the number of kDescriptionTooLarge

struct CCommand {
    std::string m_strName;
    std::vector<std::string> m_aFiles;
    unsigned char m_nMask = 0;
};

int Complain(std::FILE* err, const std::string& file, const std::string& message)
{
    std::fprintf(err, "devini: %s: %s\n", file.c_str(), message.c_str());
    return 1;
}

int Usage(std::FILE* err)
{
    std::fputs(kUsage, err);
    return 1;
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "0x" followed by one or two hex digits.
bool ParseMask(const std::string& text, unsigned char& mask)
{
    if (text.size() < 3 || text.size() > 4 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return false;
    int value = 0;
    for (std::size_t i = 2; i < text.size(); ++i) {
        const int d = HexDigitValue(text[i]);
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

// Streams an open input through the mask into the file, no more than a
// device INI file may hold; sets read to how the reading ended.
bool ScrambleInto(CRawOutputFile& out, CTextInputFile& in, unsigned char mask, DeviniRead& read)
{
    read = StreamFile(in, INI_FILE_MAX, [&out, mask](char* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i)
            data[i] = static_cast<char>(static_cast<unsigned char>(data[i]) ^ mask);
        out.Write(data, size);
    });
    return read == DEVINI_READ_DONE;
}

// The result of WriteFileInPlace as the exit status, with its message.
// result -2: the input failed (in and inputReason name it).
int Written(std::FILE* err, int result, const std::string& out, const std::string& in = "",
            const char* inputReason = nullptr)
{
    if (result == 1)
        return 0;
    if (result == -2)
        return Complain(err, in, inputReason);
    return Complain(err, out, kCannotWrite);
}

// An output that is the input would destroy what it is made from.
int RefuseOutputOverInput(std::FILE* err, const CCommand& c)
{
    return Complain(err, c.m_aFiles[1], "the output would replace the input file " + c.m_aFiles[0]);
}

int Decode(const CCommand& c, std::FILE* err)
{
    const std::string& in = c.m_aFiles[0];
    if (OutputIsInput(in, c.m_aFiles[1]))
        return RefuseOutputOverInput(err, c);
    // Nothing is written for a file that is no device INI file.
    IniReadFault fault = INI_READ_COMPLETE;
    IniLines lines;
    if (!ReadIniLines(in, c.m_nMask, fault, lines))
        return Complain(err, in, IniFaultMessage(fault));
    CTextInputFile file;
    if (!file.Open(in, false))
        return Complain(err, in, kCannotOpen);
    DeviniRead read = DEVINI_READ_DONE;
    const int result = WriteFileInPlace(
        c.m_aFiles[1], [&](CRawOutputFile& out) { return ScrambleInto(out, file, c.m_nMask, read); });
    return Written(err, result, c.m_aFiles[1], in, ReadMessage(read, kIniTooLarge));
}

int Encode(const CCommand& c, std::FILE* err)
{
    const std::string& in = c.m_aFiles[0];
    if (OutputIsInput(in, c.m_aFiles[1]))
        return RefuseOutputOverInput(err, c);
    CTextInputFile file;
    if (!file.Open(in, false))
        return Complain(err, in, kCannotOpen);
    // The scrambled text, no larger than a device INI file may be, must be
    // a file the loader accepts before it is written.
    std::string bytes;
    const DeviniRead read = StreamFile(file, INI_FILE_MAX, [&](char* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i)
            data[i] = static_cast<char>(static_cast<unsigned char>(data[i]) ^ c.m_nMask);
        bytes.append(data, size);
    });
    if (read != DEVINI_READ_DONE)
        return Complain(err, in, ReadMessage(read, kIniTooLarge));
    IniReadFault fault = INI_READ_COMPLETE;
    IniLines lines;
    if (!TextPasses(bytes, [&](const std::string& path) { return ReadIniLines(path, c.m_nMask, fault, lines); }))
        return Complain(err, in, IniFaultMessage(fault));
    const int result = WriteFileInPlace(c.m_aFiles[1], [&bytes](CRawOutputFile& out) {
        out.Write(bytes);
        return true;
    });
    return Written(err, result, c.m_aFiles[1]);
}

int Show(const CCommand& c, std::FILE* out, std::FILE* err)
{
    const std::string& in = c.m_aFiles[0];
    IniReadFault fault = INI_READ_COMPLETE;
    ModelCursor cursor;
    if (!LoadDeviceIni(in, c.m_nMask, fault, cursor))
        return Complain(err, in, IniFaultMessage(fault));
    // The description goes out in pieces: a model built from a crafted
    // file can be large, its text several times larger.
    const auto write = [out](const std::string& piece) {
        return std::fwrite(piece.data(), 1, piece.size(), out) == piece.size();
    };
    const int bWritten = DescribeDeviceInfo(g_deviceInfo, g_deviceInfo.m_bNonSequentialData, write);
    if (!bWritten || std::fflush(out) != 0)
        return Complain(err, "standard output", kCannotWrite);
    return 0;
}

int Build(const CCommand& c, std::FILE* err)
{
    const std::string& in = c.m_aFiles[0];
    if (OutputIsInput(in, c.m_aFiles[1]))
        return RefuseOutputOverInput(err, c);
    std::string text;
    const DeviniRead read = ReadWholeFile(in, DESCRIPTION_FILE_MAX, text);
    if (read != DEVINI_READ_DONE)
        return Complain(err, in, ReadMessage(read, kDescriptionTooLarge));
    CDeviceInfo model;
    int bNonSequential = 0;
    CDescriptionError error;
    if (!ParseDeviceDescription(text, model, bNonSequential, error))
        return Complain(err, in + ":" + std::to_string(error.m_nLine), error.m_strMessage);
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
        return Complain(err, c.m_aFiles[1], "the written file does not load back to the description");
    const int result = WriteFileInPlace(c.m_aFiles[1], [&bytes](CRawOutputFile& out) {
        out.Write(bytes);
        return true;
    });
    return Written(err, result, c.m_aFiles[1]);
}

} // namespace

int RunDevini(const std::vector<std::string>& args, std::FILE* out, std::FILE* err)
{
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "--version")) {
        const std::string text = args[0] == "--help" ? kUsage : std::string("devini ") + RAVELIST_VERSION + "\n";
        return std::fputs(text.c_str(), out) >= 0 && std::fflush(out) == 0 ? 0 : 1;
    }
    if (args.empty())
        return Usage(err);
    CCommand c;
    c.m_strName = args[0];
    c.m_nMask = DefaultIniMask();
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--mask") {
            if (i + 1 >= args.size())
                return Usage(err);
            if (!ParseMask(args[++i], c.m_nMask)) {
                std::fprintf(err, "devini: invalid mask '%s' (expected 0x00 to 0xFF)\n",
                             args[i].c_str());
                return 1;
            }
        } else {
            c.m_aFiles.push_back(args[i]);
        }
    }
    const std::size_t nFiles = c.m_strName == "show" ? 1 : 2;
    const bool bKnown = c.m_strName == "decode" || c.m_strName == "encode" ||
                        c.m_strName == "show" || c.m_strName == "build";
    if (!bKnown || c.m_aFiles.size() != nFiles)
        return Usage(err);
    if (c.m_strName == "decode")
        return Decode(c, err);
    if (c.m_strName == "encode")
        return Encode(c, err);
    if (c.m_strName == "show")
        return Show(c, out, err);
    return Build(c, err);
}
