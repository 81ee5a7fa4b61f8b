// The promise behind pack and unpack, tried on thousands of generated
// orders: every valid order packs; its packed file unpacks with the same
// device INI file; every unpacked file holds what its input held, plus
// exactly the fill up to the ROM end; and packing the unpacked files again
// gives the same packed file byte for byte.
//
// The runs go through the device INI loader, the batch name checks, the
// document model check, pack and unpack, on files in a memory volume.
// A failing case names its seed; RAVELIST_PROPERTY_SEED=N with
// RAVELIST_PROPERTY_ORDERS=1 runs that one case alone (and prints it).

#include "app/batch_run.h"
#include "app/order_run.h"
#include "app/run_state_reset.h"
#include "model/device_description.h"
#include "model/device_ini.h"
#include "platform/memory_volume.h"
#include "property/order_generator.h"
#include "state/run_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using property::GeneratedFile;
using property::GeneratedOrder;
using property::GeneratedSection;

const std::string kPackFolder = "/orders/ord.1 x";
const std::string kBackFolder = "/orders/back 2.d";
const std::string kIniPath = kPackFolder + "/device.ini";
constexpr std::int64_t kAddressLimit = 0x1000000;

#ifndef RAVELIST_PROPERTY_DEFAULT_ORDERS
#define RAVELIST_PROPERTY_DEFAULT_ORDERS 3000
#endif

std::uint64_t EnvNumber(const char* name, std::uint64_t fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 0) : fallback;
}

bool HasLine(const std::string& text) { return !text.empty() && text != "NONE"; }
bool IsPacked(const GeneratedSection& s) { return s.kind <= KIND_LCD_SEGMENT; }

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// The lines of a text whose every line ends in CR LF; false when the text
// holds anything else.
bool SplitCrLf(const std::string& text, std::vector<std::string>& lines)
{
    lines.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            return false;
        const std::string line = text.substr(start, end - start);
        if (line.find_first_of("\r\n") != std::string::npos)
            return false;
        lines.push_back(line);
        start = end + 2;
    }
    return true;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads an S2 record of 0xFF bytes: upper-case digits, a count that fits
// the line, the right checksum. Returns its length, or -1.
int FillRecordBytes(const std::string& line, std::uint32_t& address)
{
    if (line.size() < 12 || line.compare(0, 2, "S2") != 0 || line.size() % 2 != 0)
        return -1;
    std::vector<unsigned> bytes;
    for (std::size_t i = 2; i < line.size(); i += 2) {
        const int high = HexValue(line[i]);
        const int low = HexValue(line[i + 1]);
        if (high < 0 || low < 0)
            return -1;
        bytes.push_back(static_cast<unsigned>(high * 16 + low));
    }
    const unsigned count = bytes[0];
    if (count != bytes.size() - 1 || count < 5)
        return -1;
    unsigned sum = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        sum += bytes[i];
    if ((~sum & 0xFF) != bytes.back())
        return -1;
    for (std::size_t i = 4; i + 1 < bytes.size(); ++i)
        if (bytes[i] != 0xFF)
            return -1;
    address = bytes[1] << 16 | bytes[2] << 8 | bytes[3];
    return static_cast<int>(count) - 4;
}

std::string HexText(std::int64_t value)
{
    std::ostringstream out;
    out << "0x" << std::hex << std::uppercase << value;
    return out.str();
}

// The copy of a Motorola section: its S2 records, then S2 records of 0xFF
// that cover exactly the rest of the ROM from the end of the data (and,
// without the non-sequential flag, follow each other by the sequence
// rule), then the end record.
std::string CheckMotorolaCopy(const GeneratedSection& s, const std::vector<std::string>& lines, std::size_t& at,
                              int bNonSequential, std::vector<std::string>& block)
{
    for (const std::string& record : s.copiedLines) {
        if (at >= lines.size() || lines[at] != record)
            return "a data record is missing or changed: " + record;
        block.push_back(lines[at++]);
    }
    std::int64_t highest = 0;
    for (const property::RomRecord& r : s.records)
        highest = std::max<std::int64_t>(highest, std::int64_t(r.address) + r.bytes);
    const std::int64_t romEnd = std::min<std::int64_t>(std::int64_t(s.romStart) + s.romSize, kAddressLimit);
    std::int64_t next = std::max<std::int64_t>(highest, s.romStart);
    std::int64_t previous = s.records.back().address;
    while (at < lines.size() && lines[at] != s.endRecord) {
        std::uint32_t address = 0;
        const int bytes = FillRecordBytes(lines[at], address);
        if (bytes < 0)
            return "not a fill record: " + lines[at];
        if (address != next)
            return "fill record at " + HexText(address) + " where the fill has reached " + HexText(next);
        if (!bNonSequential && std::int64_t(address) != previous + bytes)
            return "fill record breaks the sequence rule: " + lines[at];
        next += bytes;
        previous = address;
        block.push_back(lines[at++]);
    }
    if (next < romEnd)
        return "the fill ends at " + HexText(next) + ", below the ROM end " + HexText(romEnd);
    if (next > romEnd)
        return "the fill runs past the ROM end " + HexText(romEnd);
    if (at >= lines.size())
        return "the end record is missing";
    block.push_back(lines[at++]);
    return std::string();
}

bool EndsWithUsa(const std::string& name)
{
    if (name.size() < 4)
        return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".usa";
}

// An unpacked file: the copies of its sections with CR LF line ends, then
// 0x1A unless its name ends in ".usa". Hands back each section's block.
std::string CheckUnpackedFile(const GeneratedFile& f, const std::string& bytes, int bNonSequential,
                              std::vector<std::vector<std::string>>& blocks)
{
    std::string text = bytes;
    if (!EndsWithUsa(f.name)) {
        if (text.empty() || text.back() != '\x1A')
            return "does not end with 0x1A";
        text.pop_back();
    }
    std::vector<std::string> lines;
    if (!SplitCrLf(text, lines))
        return "holds a line that does not end in CR LF";
    std::size_t at = 0;
    for (const GeneratedSection& s : f.sections) {
        blocks.emplace_back();
        if (!IsPacked(s))
            continue;
        if (s.kind == KIND_MOTOROLA_S) {
            const std::string problem = CheckMotorolaCopy(s, lines, at, bNonSequential, blocks.back());
            if (!problem.empty())
                return problem;
            continue;
        }
        for (const std::string& line : s.copiedLines) {
            if (at >= lines.size() || lines[at] != line)
                return "a line is missing or changed: " + line;
            blocks.back().push_back(lines[at++]);
        }
    }
    if (at != lines.size())
        return "holds more than its sections: " + lines[at];
    return std::string();
}

// The comment line of a ROM section: the first word with three characters
// after it that are neither blanks nor control characters (the packed
// name's three characters before its last ".", where it has them), then
// the other words, each after one blank.
std::string CheckRomComment(const std::string& line, const std::string& comment, const std::string& packedName)
{
    std::vector<std::string> words = Words(comment);
    const std::string first = words.empty() ? std::string() : words[0];
    if (line.size() < first.size() + 3 || line.compare(0, first.size(), first) != 0)
        return "the comment line does not begin with the comment's first word: " + line;
    const std::string suffix = line.substr(first.size(), 3);
    for (char c : suffix)
        if (c == ' ' || static_cast<unsigned char>(c) < 0x20)
            return "the comment suffix holds a blank or control character: " + line;
    const std::size_t dot = packedName.rfind('.');
    if (dot != std::string::npos && dot >= 3) {
        const std::string plain = packedName.substr(dot - 3, 3);
        if (plain.find(' ') == std::string::npos && suffix != plain)
            return "the comment suffix is not " + plain + ": " + line;
    }
    std::string expected = first + suffix;
    for (std::size_t i = 1; i < words.size(); ++i)
        expected += " " + words[i];
    return line == expected ? std::string() : "comment line " + line + ", expected " + expected;
}

// The packed file: header, for every section its framing lines around the
// block its unpack copied, then the security block when one was asked for.
std::string CheckPackedFile(const GeneratedOrder& order, const std::string& packed,
                            const std::vector<std::vector<std::vector<std::string>>>& blocks)
{
    std::vector<std::string> lines;
    if (!SplitCrLf(packed, lines))
        return "the packed file holds a line that does not end in CR LF";
    std::size_t at = 0;
    auto expect = [&](const std::string& line) {
        if (at < lines.size() && lines[at] == line) {
            ++at;
            return std::string();
        }
        return "packed line " + std::to_string(at + 1) + " is "
            + (at < lines.size() ? "\"" + lines[at] + "\"" : std::string("missing")) + ", expected \"" + line + "\"";
    };
    std::string problem;
    for (const std::string& line : {std::string("*"), "* " + order.modelName, std::string("*")})
        if (!(problem = expect(line)).empty())
            return problem;
    for (std::size_t f = 0; f < order.files.size(); ++f) {
        const GeneratedFile& file = order.files[f];
        for (std::size_t i = 0; i < file.sections.size(); ++i) {
            const GeneratedSection& s = file.sections[i];
            if (!IsPacked(s))
                continue;
            if (HasLine(s.startLine) && !(problem = expect(s.startLine)).empty())
                return problem;
            if (HasLine(s.inputComment)) {
                if (at >= lines.size())
                    return "the packed file ends before a comment line";
                problem = s.kind <= KIND_MOTOROLA_S ? CheckRomComment(lines[at++], s.inputComment, order.packedName)
                                                    : expect(s.inputComment);
                if (!problem.empty())
                    return problem;
            }
            for (const std::string& line : blocks[f][i])
                if (!(problem = expect(line)).empty())
                    return problem;
            if (HasLine(s.endLine) && !(problem = expect(s.endLine)).empty())
                return problem;
        }
    }
    if (order.bSecurity) {
        const std::vector<std::string> block{"*\\PASSWORD", "*VERSION " + order.securityVersion,
                                             "*VALUE " + (order.bPassword ? order.password : "#NO_PASSWORD#"),
                                             "*\\END"};
        for (const std::string& line : block)
            if (!(problem = expect(line)).empty())
                return problem;
    }
    return at == lines.size() ? std::string() : "the packed file goes on after its last block: " + lines[at];
}

// One batch operation on the order's INI file with -d folder, as the batch
// run does it, without printing its report.
std::string RunOperation(const GeneratedOrder& order, const std::string& folder, int mode)
{
    ResetRunState(); // each operation is a run of its own, as each batch run is a process of its own
    g_runOptions.m_bBatch = 1;
    g_runOptions.m_bSecurityVersion = order.bSecurity ? 1 : 0;
    g_runOptions.m_strSecurityVersion = order.securityVersion;
    g_runOptions.m_bSecurityPassword = order.bPassword ? 1 : 0;
    g_runOptions.m_strSecurityPassword = order.password;
    IniReadFault fault = INI_READ_COMPLETE;
    if (!LoadDeviceIni(kIniPath, fault))
        return "the device INI file does not load";
    ApplyFolderOption(folder);
    g_nRunMode = mode;
    OrderRun run(mode == RUN_MODE_PACK ? CheckDirection::Pack : CheckDirection::Unpack);
    const int ok = CheckBatchNames(run) && run.Operate();
    const char* what = mode == RUN_MODE_PACK ? "pack" : "unpack";
    if (!ok)
        return std::string(what) + " failed: " + g_runOptions.m_strError;
    if (!g_runOptions.m_strError.empty())
        return std::string(what) + " succeeded but reported: " + g_runOptions.m_strError;
    return std::string();
}

std::string Describe(const GeneratedOrder& order)
{
    CDeviceInfo model;
    order.BuildModel(model);
    std::string text = DescribeDeviceInfo(model, order.bNonSequential);
    for (const GeneratedFile& f : order.files)
        text += "--- " + f.name + "\n" + f.Bytes() + "\n";
    return text;
}

// Everything a folder should hold: the names given, and no temporary file.
std::string CheckFolder(const platform::MemoryVolume& volume, const std::string& folder,
                        std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    const std::vector<std::string> held = volume.List(folder);
    if (held == names)
        return std::string();
    std::string text = folder + " holds";
    for (const std::string& n : held)
        text += " [" + n + "]";
    return text;
}

std::string RoundTrip(const GeneratedOrder& order, platform::MemoryVolume& volume)
{
    volume.Clear();
    CDeviceInfo model;
    order.BuildModel(model);
    std::string ini = FormatDeviceIni(model, order.bNonSequential);
    ScrambleIniBytes(ini, DefaultIniMask());
    volume.PutFile(kIniPath, ini);
    std::vector<std::string> names;
    for (const GeneratedFile& f : order.files) {
        volume.PutFile(kPackFolder + "/" + f.name, f.Bytes());
        names.push_back(f.name);
    }
    volume.PutFolder(kBackFolder);

    std::string problem = RunOperation(order, kPackFolder, RUN_MODE_PACK);
    if (!problem.empty())
        return problem;
    std::string packed;
    if (!volume.GetFile(kPackFolder + "/" + order.packedName, packed))
        return "no packed file";
    names.push_back("device.ini");
    names.push_back(order.packedName);
    if (!(problem = CheckFolder(volume, kPackFolder, names)).empty())
        return "after the pack " + problem;

    volume.PutFile(kBackFolder + "/" + order.packedName, packed);
    if (!(problem = RunOperation(order, kBackFolder, RUN_MODE_UNPACK)).empty())
        return problem;
    std::vector<std::vector<std::vector<std::string>>> blocks;
    std::vector<std::string> backNames{order.packedName};
    for (const GeneratedFile& f : order.files) {
        std::string bytes;
        if (!volume.GetFile(kBackFolder + "/" + f.name, bytes))
            return "unpack wrote no " + f.name;
        blocks.emplace_back();
        if (!(problem = CheckUnpackedFile(f, bytes, order.bNonSequential, blocks.back())).empty())
            return "unpacked " + f.name + " " + problem;
        backNames.push_back(f.name);
    }
    if (!(problem = CheckFolder(volume, kBackFolder, backNames)).empty())
        return "after the unpack " + problem;
    if (!(problem = CheckPackedFile(order, packed, blocks)).empty())
        return problem;

    // The unpacked files packed again (into the same folder, over the
    // packed file that was unpacked) give the same packed file.
    if (!(problem = RunOperation(order, kBackFolder, RUN_MODE_PACK)).empty())
        return "packing the unpacked files: " + problem;
    std::string again;
    volume.GetFile(kBackFolder + "/" + order.packedName, again);
    if (again != packed) {
        std::size_t at = 0;
        while (at < again.size() && at < packed.size() && again[at] == packed[at])
            ++at;
        return "packing the unpacked files gives another packed file, from byte " + std::to_string(at) + ": \""
            + packed.substr(at, 40) + "\" became \"" + again.substr(at, 40) + "\"";
    }
    return CheckFolder(volume, kBackFolder, backNames);
}

// What the orders of a run covered, so that a generator that stopped
// making some kind of order is noticed.
struct Coverage {
    std::map<std::string, int> counts;
    void Count(const GeneratedOrder& order)
    {
        counts["orders"]++;
        if (order.bNonSequential)
            counts["non-sequential"]++;
        if (order.bSecurity)
            counts["security block"]++;
        if (order.packedName.find(' ') != std::string::npos)
            counts["packed name with a blank"]++;
        for (const GeneratedFile& f : order.files) {
            if (f.sections.size() > 1)
                counts["file of several sections"]++;
            for (const GeneratedSection& s : f.sections) {
                counts["kind " + std::to_string(s.kind <= 3 ? s.kind : 4)]++;
                if (!HasLine(s.startLine))
                    counts["no start line"]++;
                if (HasLine(s.inputComment) && Words(s.inputComment).empty())
                    counts["blank comment"]++;
                if (s.kind == KIND_MOTOROLA_S) {
                    const std::uint32_t bytes = s.records.back().bytes;
                    counts[bytes == 32 ? "S-records of 32 bytes" : "S-records of another length"]++;
                    if (s.romStart % 32 != 0 || s.romSize % 32 != 0)
                        counts["ROM off the 32-byte grid"]++;
                    if (s.endRecord == "S804000000FB" && s.inputLines.back() != s.endRecord)
                        counts["end record supplied"]++;
                }
            }
        }
    }
};

TEST(OrderRoundTrip, EveryGeneratedOrderPacksUnpacksAndPacksAgain)
{
    const std::uint64_t firstSeed = EnvNumber("RAVELIST_PROPERTY_SEED", 1);
    const std::uint64_t orders = EnvNumber("RAVELIST_PROPERTY_ORDERS", RAVELIST_PROPERTY_DEFAULT_ORDERS);
    platform::MemoryVolume volume;
    platform::ScopedFileSystem onVolume(volume);
    Coverage coverage;
    int failures = 0;
    for (std::uint64_t seed = firstSeed; seed < firstSeed + orders && failures < 5; ++seed) {
        const GeneratedOrder order = property::GenerateOrder(seed);
        coverage.Count(order);
        const std::string problem = RoundTrip(order, volume);
        if (problem.empty())
            continue;
        ++failures;
        ADD_FAILURE() << "order of seed " << seed << ": " << problem << "\n(run it alone with RAVELIST_PROPERTY_SEED="
                      << seed << " RAVELIST_PROPERTY_ORDERS=1)" << (orders == 1 ? "\n" + Describe(order) : "");
    }
    if (orders >= 400) {
        for (const char* feature : {"non-sequential", "security block", "packed name with a blank",
                                    "file of several sections", "kind 0", "kind 1", "kind 2", "kind 3", "kind 4",
                                    "no start line", "blank comment", "S-records of 32 bytes",
                                    "S-records of another length", "ROM off the 32-byte grid", "end record supplied"})
            EXPECT_GT(coverage.counts[feature], 0) << "no generated order had: " << feature;
    }
    for (const auto& [feature, count] : coverage.counts)
        RecordProperty(feature, count);
}

} // namespace
