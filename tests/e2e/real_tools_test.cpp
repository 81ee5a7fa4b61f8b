// Orders made with the tools users have: a ROM image written by GNU objcopy
// (16 data bytes per record, an S0 header, an S8 end record), packed and
// unpacked by ravelist, and the unpacked image read back by srecconv. The
// test is skipped where objcopy is not installed.

#include "e2e_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {
namespace {

constexpr std::uint32_t kRomStart = 0x4000;
constexpr std::uint32_t kRomSize = 0x20000;
constexpr std::uint32_t kProgramSize = 0x10000;

std::string FindOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && ::access((folder + "/" + name).c_str(), X_OK) == 0)
            return folder + "/" + name;
    return std::string();
}

// The bytes of the S2 records of a file, by address; false when a line is
// none of S0, S2, S8 or its checksum is wrong.
bool ReadImage(const std::string& text, std::map<std::uint32_t, unsigned>& image, std::string& problem)
{
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\x1A'))
            line.pop_back();
        if (line.empty() || line.compare(0, 2, "S0") == 0 || line.compare(0, 2, "S8") == 0)
            continue;
        std::vector<unsigned> bytes;
        for (std::size_t i = 2; i + 1 < line.size(); i += 2)
            bytes.push_back(static_cast<unsigned>(std::stoul(line.substr(i, 2), nullptr, 16)));
        unsigned sum = 0;
        for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
            sum += bytes[i];
        if (line.compare(0, 2, "S2") != 0 || bytes.size() < 5 || bytes[0] + 1 != bytes.size()
            || (~sum & 0xFF) != bytes.back()) {
            problem = "bad record " + line;
            return false;
        }
        const std::uint32_t address = bytes[1] << 16 | bytes[2] << 8 | bytes[3];
        for (std::size_t i = 4; i + 1 < bytes.size(); ++i)
            if (!image.emplace(address + static_cast<std::uint32_t>(i - 4), bytes[i]).second) {
                problem = "a byte given twice at " + std::to_string(address + i - 4);
                return false;
            }
    }
    return true;
}

class RealToolsOrder : public OrderTest {
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        m_objcopy = FindOnPath("objcopy");
        if (m_objcopy.empty())
            GTEST_SKIP() << "objcopy is not installed";
    }

    // A program of pseudo-random bytes at the ROM start, as objcopy
    // writes it from a binary file.
    void MakeProgram()
    {
        m_program.resize(kProgramSize);
        std::uint32_t x = 12345;
        for (char& c : m_program) {
            x = x * 1103515245u + 12345u;
            c = static_cast<char>(x >> 16);
        }
        WriteFileBytes(In("prog.bin"), m_program);
        const ProgramRun run = RunProgram(m_objcopy, {"-I", "binary", "-O", "srec", "--change-addresses", "0x4000",
                                                      In("prog.bin"), In("my prog.v2.s19")},
                                          {});
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }

    void BuildRomIni()
    {
        CDeviceInfo model;
        auto in = std::make_unique<CInputFile>();
        in->m_strPath = "my prog.v2.s19";
        auto section = std::make_unique<CInputSection>();
        section->m_nKind = KIND_MOTOROLA_S;
        section->m_strStartLine = "*\\ROM";
        section->m_strEndLine = "*\\END";
        section->m_strComment = "PROG rev 2";
        section->m_dwRomStart = kRomStart;
        section->m_dwRomSize = kRomSize;
        in->m_aSections.push_back(std::move(section));
        model.m_aInputFiles.push_back(std::move(in));
        // The output side is the same file and section.
        const CInputSection& rom = *model.m_aInputFiles[0]->m_aSections[0];
        auto out = std::make_unique<COutputFile>();
        out->m_strPath = model.m_aInputFiles[0]->m_strPath;
        auto outSection = std::make_unique<COutputSection>();
        outSection->m_nKind = rom.m_nKind;
        outSection->m_strStartLine = rom.m_strStartLine;
        outSection->m_strEndLine = rom.m_strEndLine;
        outSection->m_strComment = rom.m_strComment;
        out->m_aSections.push_back(std::move(outSection));
        model.m_aOutputFiles.push_back(std::move(out));
        model.m_strModelName = "KORVEL 42A";
        model.m_strPackedFile = "ORD 1.pa0";
        model.m_strUnpackSource = "ORD 1.pa0";
        BuildIni(model, Ini());
    }

    std::string m_objcopy;
    std::string m_program;
};

TEST_F(RealToolsOrder, LinkerImagePacksAndUnpacksToTheWholeRom)
{
    MakeProgram();
    BuildRomIni();
    const ProgramRun pack = Ravelist({"-p", "-d", Dir(), Ini()});
    ASSERT_EQ(pack.exitCode, 0) << pack.err;

    const std::string back = Sub("back.d");
    WriteFileBytes(back + "/ORD 1.pa0", ReadFileBytes(In("ORD 1.pa0")));
    const ProgramRun unpack = Ravelist({"-u", "-d", back, Ini()});
    ASSERT_EQ(unpack.exitCode, 0) << unpack.err;

    // The program, then 0xFF up to the ROM end: every byte once, none past.
    std::map<std::uint32_t, unsigned> image;
    std::string problem;
    ASSERT_TRUE(ReadImage(ReadFileBytes(back + "/my prog.v2.s19"), image, problem)) << problem;
    ASSERT_EQ(image.size(), kRomSize);
    EXPECT_EQ(image.begin()->first, kRomStart);
    EXPECT_EQ(image.rbegin()->first, kRomStart + kRomSize - 1);
    std::uint32_t wrong = 0;
    for (const auto& [address, value] : image) {
        const std::uint32_t offset = address - kRomStart;
        const unsigned expected = offset < kProgramSize ? static_cast<unsigned char>(m_program[offset]) : 0xFF;
        wrong += value != expected;
    }
    EXPECT_EQ(wrong, 0u) << "bytes that differ from the program and its fill";

    // srecconv reads what ravelist wrote, and its 32-byte records pack too.
    const ProgramRun convert =
        RunProgram(SRECCONV_EXE, {"-s", "2", "-l", "32", "-o", In("my prog.v2.s19"), back + "/my prog.v2.s19"}, {});
    ASSERT_EQ(convert.exitCode, 0) << convert.err;
    const ProgramRun again = Ravelist({"-p", "-d", Dir(), Ini()});
    EXPECT_EQ(again.exitCode, 0) << again.err;
}

} // namespace
} // namespace e2e
