/*
 * Runs the devini commands, which convert, print or build device INI files under a one-byte mask.
 * RunDevini parses the arguments into a CCommand, checks the file count and hands it to Decode,
 * Encode, Show or Build. Those that write a file go through WriteFileInPlace and turn its result
 * into a message and exit status with Written. Show and Build load through LoadDeviceIni and then
 * read the model from the globals g_deviceInfo and g_bNonSequentialData.
 */
#include "devini_commands.h"

#include "devini_files.h"
#include "model/device_description.h"
#include "model/device_info.h"
#include "model/device_ini.h"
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
const char kCannotWrite[] = "cannot write file";

// The command functions index m_aFiles without a check, so its size must match the command before
// one is called.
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
    // At most two digits are let through, so the value cannot exceed 255. "0x1F" gives 1, then 1 *
    // 16 + 15 = 31. The caller's mask is left unchanged on failure.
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

// Lets Show tell a file that cannot be opened from one that the loader rejects.
bool CanOpen(const std::string& path)
{
    CTextInputFile file;
    return file.Open(path, false) != 0;
}

// The result of WriteFileInPlace as the exit status, with its message.
int Written(std::FILE* err, int result, const std::string& out, const std::string& rejected,
            const std::string& reason)
{
    if (result == 1)
        return 0;
    // A negative result means the accept check refused the temporary file. The caller picks which
    // file to blame: Encode names its input, Build its output.
    if (result < 0)
        return Complain(err, rejected, reason);
    return Complain(err, out, kCannotWrite);
}

int Decode(const CCommand& c, std::FILE* err)
{
    const std::string& in = c.m_aFiles[0];
    std::string bytes;
    if (!ReadWholeFile(in, bytes))
        return Complain(err, in, kCannotOpen);
    // Checked under the same mask before anything is written, so a rejected input leaves the
    // output file untouched. No accept check is passed below for that reason.
    if (!ReadIniLines(in, c.m_nMask))
        return Complain(err, in, kNotIni);
    // The same call serves Encode; the direction depends only on what the bytes hold.
    ScrambleIniBytes(bytes, c.m_nMask);
    return Written(err, WriteFileInPlace(c.m_aFiles[1], bytes), c.m_aFiles[1], in, kNotIni);
}

int Encode(const CCommand& c, std::FILE* err)
{
    const std::string& in = c.m_aFiles[0];
    std::string bytes;
    if (!ReadWholeFile(in, bytes))
        return Complain(err, in, kCannotOpen);
    ScrambleIniBytes(bytes, c.m_nMask);
    // The scrambled result must be a file the loader accepts.
    const unsigned char mask = c.m_nMask;
    const int result = WriteFileInPlace(c.m_aFiles[1], bytes, [mask](const std::string& temp) {
        return ReadIniLines(temp, mask);
    });
    return Written(err, result, c.m_aFiles[1], in, kNotIni);
}

int Show(const CCommand& c, std::FILE* out, std::FILE* err)
{
    const std::string& in = c.m_aFiles[0];
    if (!CanOpen(in))
        return Complain(err, in, kCannotOpen);
    if (!LoadDeviceIni(in, c.m_nMask))
        return Complain(err, in, kNotIni);
    // Must follow the load, which fills these globals.
    const std::string text = DescribeDeviceInfo(g_deviceInfo, g_bNonSequentialData);
    // The flush brings out errors that buffering would hide until after the exit status is chosen.
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0)
        return Complain(err, "standard output", kCannotWrite);
    return 0;
}

int Build(const CCommand& c, std::FILE* err)
{
    const std::string& in = c.m_aFiles[0];
    std::string text;
    if (!ReadWholeFile(in, text))
        return Complain(err, in, kCannotOpen);
    CDeviceInfo model;
    int bNonSequential = 0;
    CDescriptionError error;
    if (!ParseDeviceDescription(text, model, bNonSequential, error))
        return Complain(err, in + ":" + std::to_string(error.m_nLine), error.m_strMessage);
    std::string bytes = FormatDeviceIni(model, bNonSequential);
    ScrambleIniBytes(bytes, c.m_nMask);
    // The written file must load back to the very model described.
    const std::string expected = DescribeDeviceInfo(model, bNonSequential);
    const unsigned char mask = c.m_nMask;
    const int result = WriteFileInPlace(c.m_aFiles[1], bytes, [&](const std::string& temp) {
        // The load has to come first, since the comparison reads the globals it sets. Comparing
        // the descriptions as text covers whatever DescribeDeviceInfo prints.
        return LoadDeviceIni(temp, mask) &&
               DescribeDeviceInfo(g_deviceInfo, g_bNonSequentialData) == expected;
    });
    return Written(err, result, c.m_aFiles[1], c.m_aFiles[1],
                   "the written file does not load back to the description");
}

} // namespace

int RunDevini(const std::vector<std::string>& args, std::FILE* out, std::FILE* err)
{
    // Recognised only as the sole argument; with others after it, the word is taken as a command
    // name and ends in the usage text.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "--version")) {
        const std::string text = args[0] == "--help" ? kUsage : std::string("devini ") + RAVELIST_VERSION + "\n";
        return std::fputs(text.c_str(), out) >= 0 && std::fflush(out) == 0 ? 0 : 1;
    }
    if (args.empty())
        return Usage(err);
    CCommand c;
    c.m_strName = args[0];
    // Set before the loop so that --mask can override it. The option may stand anywhere after the
    // command, and the last one given wins.
    c.m_nMask = DefaultIniMask();
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--mask") {
            if (i + 1 >= args.size())
                return Usage(err);
            // The increment consumes the value, so it is not also collected as a file name.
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
    // An unknown option was collected as a file, so it normally shows up here as a wrong count.
    // Past this point the command functions can rely on their file names being present.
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
