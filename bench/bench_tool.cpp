// The benchmark's helper: writes the orders that bench/run times, and checks
// that two S-record files hold the same data record by record.
//
//   bench_tool order KIND KIB FOLDER
//       Writes FOLDER/device.desc and the order's ROM image (rom.s, or
//       rom.hex for Intel HEX). KIND is one of
//         dense32  KIB of data from address 0 in S2 records of 32 bytes
//         dense16  the same in records of 16 bytes (as GNU objcopy writes)
//         half     KIB/2 of data in records of 32 bytes; pack fills the rest
//         sparse   64 KiB at the start of every MiB (non-sequential order)
//         ihex     KIB (at most 64) of Intel HEX in records of 16 bytes
//       The function option and LCD segment documents are the example
//       order's; the script copies them beside.
//   bench_tool same-records A B
//       Exit 0 when the data records (S1, S2, S3) of A and B, in order, hold
//       the same bytes at the same addresses, an address compared in the
//       narrower of the two records' widths (an S1 file of a large image
//       keeps the low 16 bits of each address). Else prints the first
//       difference and exits 1.
//   bench_tool crafted KIND MIB MASK FILE
//       Writes one of the inputs that no real file resembles, on which the
//       suite measures the readers' peak memory. KIND is one of
//         ini-lines   a device INI file: "[VERSION]", "[ZKV PASSWORD]", then
//                     one-character lines up to MIB MiB
//         ini-line    the same two lines, then one line of MIB MiB
//         ini-counts  the largest model a device INI file within the
//                     loader's bounds makes: 16384 lines from the marker
//                     on (the line bound), a count of 99999999 at positions
//                     7, 9 and 16 (input files, sections, options), one-
//                     character lines elsewhere (MIB is not used)
//         text-lines  ini-lines as plain text, not scrambled
//         desc-line   a device description of one line of MIB MiB
//       The ini- kinds are scrambled with MASK (0xNN, the build's mask).
//
// The data bytes come from a fixed xorshift sequence, so every run of the
// suite times the same files.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

const char kHex[] = "0123456789ABCDEF";

void AppendByte(std::string& out, unsigned byte)
{
    out.push_back(kHex[(byte >> 4) & 0xF]);
    out.push_back(kHex[byte & 0xF]);
}

class DataSource {
public:
    unsigned Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state & 0xFF;
    }

private:
    std::uint32_t m_state = 0x2545F491u;
};

// One S-record line without its line end: type, address of `width` bytes,
// then the data.
std::string SRecord(int type, int width, std::uint32_t address, const std::vector<unsigned>& data)
{
    std::string line = "S";
    line.push_back(static_cast<char>('0' + type));
    const unsigned count = static_cast<unsigned>(width + data.size() + 1);
    unsigned sum = count;
    AppendByte(line, count);
    for (int i = width - 1; i >= 0; --i) {
        const unsigned byte = (address >> (8 * i)) & 0xFF;
        AppendByte(line, byte);
        sum += byte;
    }
    for (unsigned byte : data) {
        AppendByte(line, byte);
        sum += byte;
    }
    AppendByte(line, ~sum & 0xFF);
    return line;
}

std::string IntelRecord(int type, std::uint32_t address, const std::vector<unsigned>& data)
{
    std::string line = ":";
    unsigned sum = static_cast<unsigned>(data.size()) + ((address >> 8) & 0xFF) + (address & 0xFF) +
                   static_cast<unsigned>(type);
    AppendByte(line, static_cast<unsigned>(data.size()));
    AppendByte(line, (address >> 8) & 0xFF);
    AppendByte(line, address & 0xFF);
    AppendByte(line, static_cast<unsigned>(type));
    for (unsigned byte : data) {
        AppendByte(line, byte);
        sum += byte;
    }
    AppendByte(line, (0x100 - (sum & 0xFF)) & 0xFF);
    return line;
}

struct Block {
    std::uint32_t start;
    std::uint32_t size;
};

bool WriteSRecordImage(const std::string& path, const std::vector<Block>& blocks, unsigned recordBytes)
{
    std::ofstream out(path, std::ios::binary);
    DataSource source;
    std::string text;
    text.reserve(1u << 20);
    const std::string name = "rom.s";
    text += SRecord(0, 2, 0, std::vector<unsigned>(name.begin(), name.end())) + "\n";
    std::vector<unsigned> data;
    for (const Block& block : blocks) {
        for (std::uint32_t at = block.start; at < block.start + block.size; at += recordBytes) {
            data.clear();
            for (unsigned i = 0; i < recordBytes && at + i < block.start + block.size; ++i)
                data.push_back(source.Next());
            text += SRecord(2, 3, at, data);
            text.push_back('\n');
            if (text.size() > (1u << 20) - 256) {
                out << text;
                text.clear();
            }
        }
    }
    text += SRecord(8, 3, 0, {}) + "\n";
    out << text;
    return static_cast<bool>(out.flush());
}

bool WriteIntelImage(const std::string& path, std::uint32_t size)
{
    std::ofstream out(path, std::ios::binary);
    DataSource source;
    std::vector<unsigned> data;
    for (std::uint32_t at = 0; at < size; at += 16) {
        data.clear();
        for (unsigned i = 0; i < 16 && at + i < size; ++i)
            data.push_back(source.Next());
        out << IntelRecord(0, at, data) << "\n";
    }
    out << IntelRecord(1, 0, {}) << "\n";
    return static_cast<bool>(out.flush());
}

// The device description that `devini build` turns into the order's INI
// file: the example order's documents around a ROM of the given kind.
std::string Description(const std::string& romFile, int kind, std::uint32_t romSize, bool nonSequential)
{
    char size[16];
    std::snprintf(size, sizeof size, "0x%08X", romSize);
    std::string rom = "section[0].start_line=*\\ROM\n"
                      "section[0].end_line=*\\END\n"
                      "section[0].kind=" + std::to_string(kind) + "\n"
                      "section[0].comment=ROM bench image\n";
    std::string text = "model_name=TANVIK 8C52\noption_version=1.20\nsegment_version=1.00\n";
    // Each line of the ROM section's text, behind the prefix of its file.
    auto romLines = [&rom](const std::string& prefix) {
        std::string lines;
        for (std::size_t at = 0, next; at < rom.size(); at = next + 1) {
            next = rom.find('\n', at);
            lines += prefix + rom.substr(at, next - at + 1);
        }
        return lines;
    };
    text += "input[0].path=" + romFile + "\n" + romLines("input[0].");
    text += std::string("input[0].section[0].rom_size=") + size + "\n"
            "input[0].section[0].rom_start=0x00000000\n"
            "input[0].section[0].first_segment=0\ninput[0].section[0].last_segment=0\n"
            "input[0].section[0].last_area=0\n"
            "input[0].section[0].allow_s=0\ninput[0].section[0].allow_c=0\n"
            "input[0].section[0].allow_p=0\ninput[0].section[0].allow_n=0\n"
            "input[0].section[0].allow_m=0\n";
    text += R"(input[1].path=option.fdc
input[1].section[0].start_line=*\OPTION
input[1].section[0].end_line=*\END
input[1].section[0].kind=2
input[1].section[0].comment=NONE
input[1].section[0].rom_size=0x00000000
input[1].section[0].rom_start=0x00000000
input[1].section[0].option[0].number=1
input[1].section[0].option[0].min_select=1
input[1].section[0].option[0].max_select=2
input[1].section[0].option[0].max_count=1
input[1].section[0].option[0].optional=0
input[1].section[0].option[1].number=2
input[1].section[0].option[1].min_select=1
input[1].section[0].option[1].max_select=3
input[1].section[0].option[1].max_count=1
input[1].section[0].option[1].optional=0
input[1].section[0].option[2].number=3
input[1].section[0].option[2].min_select=1
input[1].section[0].option[2].max_select=8
input[1].section[0].option[2].max_count=8
input[1].section[0].option[2].optional=0
input[1].section[0].option[3].number=4
input[1].section[0].option[3].min_select=0
input[1].section[0].option[3].max_select=1
input[1].section[0].option[3].max_count=1
input[1].section[0].option[3].optional=1
input[1].section[0].first_segment=0
input[1].section[0].last_segment=0
input[1].section[0].last_area=0
input[1].section[0].allow_s=0
input[1].section[0].allow_c=0
input[1].section[0].allow_p=0
input[1].section[0].allow_n=0
input[1].section[0].allow_m=0
input[2].path=segment.sdc
input[2].section[0].start_line=*\SEGMENT
input[2].section[0].end_line=*\END
input[2].section[0].kind=3
input[2].section[0].comment=NONE
input[2].section[0].rom_size=0x00000000
input[2].section[0].rom_start=0x00000000
input[2].section[0].first_segment=0
input[2].section[0].last_segment=11
input[2].section[0].last_area=3
input[2].section[0].range[0]=0x0000-0x0007
input[2].section[0].range[1]=0x0010-0x0013
input[2].section[0].allow_s=1
input[2].section[0].allow_c=1
input[2].section[0].allow_p=1
input[2].section[0].allow_n=0
input[2].section[0].allow_m=0
packed_file=bench.pa0
)";
    text += "output[0].path=" + romFile + "\n" + romLines("output[0].");
    text += R"(output[1].path=option.fdc
output[1].section[0].start_line=*\OPTION
output[1].section[0].end_line=*\END
output[1].section[0].kind=2
output[1].section[0].comment=NONE
output[2].path=segment.sdc
output[2].section[0].start_line=*\SEGMENT
output[2].section[0].end_line=*\END
output[2].section[0].kind=3
output[2].section[0].comment=NONE
unpack_source=bench.pa0
)";
    text += std::string("non_sequential=") + (nonSequential ? "1" : "0") + "\n";
    return text;
}

int MakeOrder(const std::string& kind, unsigned long kib, const std::string& folder)
{
    const std::uint32_t size = static_cast<std::uint32_t>(kib * 1024);
    if (kib == 0 || size > 0x1000000) {
        std::cerr << "bench_tool: the size must be 1 to 16384 KiB\n";
        return 2;
    }
    std::string romFile = "rom.s";
    int romKind = 1;
    bool nonSequential = false;
    bool ok;
    if (kind == "dense32" || kind == "dense16") {
        ok = WriteSRecordImage(folder + "/rom.s", {{0, size}}, kind == "dense32" ? 32 : 16);
    } else if (kind == "half") {
        ok = WriteSRecordImage(folder + "/rom.s", {{0, size / 2}}, 32);
    } else if (kind == "sparse") {
        std::vector<Block> blocks;
        for (std::uint32_t at = 0; at < size; at += 0x100000)
            blocks.push_back({at, size - at < 0x10000 ? size - at : 0x10000});
        ok = WriteSRecordImage(folder + "/rom.s", blocks, 32);
        nonSequential = true;
    } else if (kind == "ihex") {
        if (size > 0x10000) {
            std::cerr << "bench_tool: an Intel HEX image holds at most 64 KiB\n";
            return 2;
        }
        romFile = "rom.hex";
        romKind = 0;
        ok = WriteIntelImage(folder + "/rom.hex", size);
    } else {
        std::cerr << "bench_tool: unknown order kind " << kind << "\n";
        return 2;
    }
    std::ofstream desc(folder + "/device.desc", std::ios::binary);
    desc << Description(romFile, romKind, size, nonSequential);
    if (!ok || !desc.flush()) {
        std::cerr << "bench_tool: cannot write into " << folder << "\n";
        return 1;
    }
    return 0;
}

struct DataRecord {
    int width = 0;
    std::uint32_t address = 0;
    std::string data; // hex text of the data bytes
};

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The next S1, S2 or S3 record of the stream; false at its end.
bool NextDataRecord(std::istream& in, DataRecord& record)
{
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() < 4 || line[0] != 'S' || line[1] < '1' || line[1] > '3')
            continue;
        record.width = line[1] - '0' + 1;
        const std::size_t count = static_cast<std::size_t>(HexValue(line[2]) * 16 + HexValue(line[3]));
        if (line.size() < 4 + 2 * count || count < static_cast<std::size_t>(record.width) + 1)
            return false;
        record.address = 0;
        for (int i = 0; i < 2 * record.width; ++i)
            record.address = record.address * 16 + static_cast<std::uint32_t>(HexValue(line[4 + i]));
        record.data = line.substr(4 + 2 * record.width, 2 * (count - record.width - 1));
        return true;
    }
    return false;
}

int SameRecords(const std::string& pathA, const std::string& pathB)
{
    std::ifstream a(pathA, std::ios::binary), b(pathB, std::ios::binary);
    if (!a || !b) {
        std::cerr << "bench_tool: cannot read " << (!a ? pathA : pathB) << "\n";
        return 2;
    }
    DataRecord ra, rb;
    for (long n = 1;; ++n) {
        const bool hasA = NextDataRecord(a, ra);
        const bool hasB = NextDataRecord(b, rb);
        if (!hasA && !hasB)
            return 0;
        const int width = ra.width < rb.width ? ra.width : rb.width;
        const std::uint32_t mask = width >= 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1;
        if (hasA != hasB || (ra.address & mask) != (rb.address & mask) || ra.data != rb.data) {
            std::cerr << "data record " << n << " differs: " << pathA << " and " << pathB << "\n";
            return 1;
        }
    }
}

// Writes the crafted input KIND (see the head of this file).
int MakeCrafted(const std::string& kind, unsigned long mib, const std::string& maskText,
                const std::string& path)
{
    const unsigned long mask = std::strtoul(maskText.c_str(), nullptr, 16);
    const bool bScrambled = kind.rfind("ini-", 0) == 0;
    const std::string markers = "[VERSION]\n[ZKV PASSWORD]\n";
    std::string head;
    std::string unit; // repeated up to MIB MiB
    if (kind == "ini-lines" || kind == "text-lines") {
        head = markers;
        unit = "a\n";
    } else if (kind == "ini-line") {
        head = markers;
        unit = "a";
    } else if (kind == "desc-line") {
        head = "model_name=";
        unit = "a";
    } else if (kind == "ini-counts") {
        head = markers;
        for (int position = 1; position < 16384; ++position)
            head += position == 7 || position == 9 || position == 16 ? "n=99999999\n" : "a\n";
        mib = 0;
    } else {
        std::cerr << "bench_tool: unknown crafted input " << kind << "\n";
        return 2;
    }
    std::ofstream out(path, std::ios::binary);
    auto put = [&](std::string text) {
        if (bScrambled)
            for (char& c : text)
                c = static_cast<char>(static_cast<unsigned char>(c) ^ mask);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    };
    put(head);
    if (mib > 0) {
        std::string chunk;
        while (chunk.size() < (1u << 20))
            chunk += unit;
        chunk.resize(1u << 20);
        for (unsigned long i = 0; i < mib; ++i)
            put(chunk);
    }
    out.close();
    if (!out) {
        std::cerr << "bench_tool: cannot write " << path << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "order")
        return MakeOrder(args[1], std::strtoul(args[2].c_str(), nullptr, 10), args[3]);
    if (args.size() == 3 && args[0] == "same-records")
        return SameRecords(args[1], args[2]);
    if (args.size() == 5 && args[0] == "crafted")
        return MakeCrafted(args[1], std::strtoul(args[2].c_str(), nullptr, 10), args[3], args[4]);
    std::cerr << "usage: bench_tool order KIND KIB FOLDER\n"
                 "       bench_tool same-records A B\n"
                 "       bench_tool crafted KIND MIB MASK FILE\n";
    return 2;
}
