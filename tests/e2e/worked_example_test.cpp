// docs/worked-example.md run as a reader follows it: its fenced blocks, in
// the document's order, in one empty folder. A block "text file=NAME"
// writes NAME as shown; each line of a block "sh" is a command, run by the
// shell with the built programs first on the PATH, and must succeed
// quietly; a block "text output" is what the command before it prints.
// Then the order is checked apart from the programs: the unpacked ROM holds
// the linked program (objcopy's view of the ELF file) and 0xFF up to the
// ROM end, the checksums printed are those of that ROM, and the unpacked
// documents are the ones written, with CR LF line ends and the closing 0x1A.

#include "support/documented_commands.h"
#include "toolchain_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace e2e {
namespace {

const std::string kDocument = std::string(RAVELIST_SOURCE_DIR) + "/docs/worked-example.md";

// One fenced block of the document.
struct Block {
    enum Kind { kFile, kCommands, kOutput, kUnknown } kind = kUnknown;
    std::string info; // the fence's info string
    std::string name; // the file that a file block writes
    std::vector<std::string> lines;
};

std::vector<Block> FencedBlocks(const std::string& markdown)
{
    std::vector<Block> blocks;
    bool bInside = false;
    std::istringstream in(markdown);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("```", 0) != 0) {
            if (bInside)
                blocks.back().lines.push_back(line);
            continue;
        }
        bInside = !bInside;
        if (!bInside)
            continue;
        Block block;
        block.info = line.substr(3);
        if (block.info == "sh")
            block.kind = Block::kCommands;
        else if (block.info == "text output")
            block.kind = Block::kOutput;
        else if (block.info.rfind("text file=", 0) == 0) {
            block.kind = Block::kFile;
            block.name = block.info.substr(10);
        }
        blocks.push_back(block);
    }
    EXPECT_FALSE(bInside) << "a fenced block is not closed";
    return blocks;
}

std::string LfText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// A text file as unpack writes it: CR LF line ends and the byte 0x1A.
std::string AsUnpacked(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text + "\x1A";
}

// The value of a key of a device description, as written.
std::string DescriptionValue(const std::string& description, const std::string& key)
{
    std::istringstream in(description);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    ADD_FAILURE() << "no key " << key;
    return "0";
}

std::string FolderOf(const std::string& program) { return program.substr(0, program.rfind('/')); }

class WorkedExample : public ToolchainOrder {
protected:
    void SetUp() override
    {
        ToolchainOrder::SetUp();
        if (IsSkipped())
            return;
        if (!WindowsBin().empty())
            GTEST_SKIP() << "the document runs the Linux programs as a user types them";
        if (FindHostTool("as").empty() || FindHostTool("ld").empty())
            GTEST_SKIP() << "as or ld is not installed";
    }

    // One command line of the document, run by the shell in the order's
    // folder, the built programs first on the PATH.
    ProgramRun Shell(const std::string& command) const
    {
        const char* path = std::getenv("PATH");
        const std::string programs = FolderOf(RAVELIST_EXE) + ":" + FolderOf(DEVINI_EXE) + ":"
            + FolderOf(ROMPREP_EXE) + ":" + FolderOf(SRECCONV_EXE);
        return RunProgram("/bin/sh", {"-c", command},
                          {{"PATH", programs + ":" + (path ? path : "/usr/bin:/bin")},
                           {"XDG_CONFIG_HOME", m_root.File("cfg")},
                           {"DISPLAY", std::nullopt},
                           {"WAYLAND_DISPLAY", std::nullopt}},
                          "", Dir());
    }
};

TEST_F(WorkedExample, RunsAsWrittenAndGivesTheOrderBack)
{
    const std::vector<Block> blocks = FencedBlocks(ReadFileBytes(kDocument));
    ASSERT_FALSE(blocks.empty()) << kDocument;

    std::vector<std::string> commands;     // as run, in order
    std::vector<std::string> romprepRuns;  // what each romprep command printed
    std::vector<Block> documents;          // the option and segment documents written
    std::string description;
    ProgramRun last;
    for (const Block& block : blocks) {
        switch (block.kind) {
        case Block::kFile:
            WriteFileBytes(In(block.name), LfText(block.lines));
            if (block.name.ends_with(".desc"))
                description = LfText(block.lines);
            if (block.name.ends_with(".fdc") || block.name.ends_with(".sdc"))
                documents.push_back(block);
            break;
        case Block::kCommands:
            for (const std::string& line : block.lines) {
                if (line.empty() || line[0] == '#')
                    continue;
                last = Shell(line);
                commands.push_back(line);
                ASSERT_EQ(last.exitCode, 0) << line << "\n" << last.out << last.err;
                EXPECT_EQ(last.err, "") << line;
                if (line.rfind("romprep ", 0) == 0)
                    romprepRuns.push_back(last.out);
            }
            break;
        case Block::kOutput:
            ASSERT_FALSE(commands.empty()) << "an output block before any command";
            EXPECT_EQ(last.out, LfText(block.lines)) << "what " << commands.back() << " prints";
            break;
        case Block::kUnknown:
            ADD_FAILURE() << "a block that the reader cannot tell what to do with: ```" << block.info;
            break;
        }
    }
    for (const test_support::DocumentedCommand& listed : test_support::kWorkedExampleCommands)
        EXPECT_NE(std::find(commands.begin(), commands.end(), listed.command), commands.end())
            << "not run: " << listed.command;

    // The ROM: the linked program at the ROM start, as objcopy reads the
    // ELF file, and 0xFF from its end up to the ROM end.
    const std::string rom = "input[0].section[0].";
    const std::uint32_t romStart = std::stoul(DescriptionValue(description, rom + "rom_start"), nullptr, 16);
    const std::uint32_t romSize = std::stoul(DescriptionValue(description, rom + "rom_size"), nullptr, 16);
    const ProgramRun oracle =
        RunProgram(m_objcopy, {"-O", "binary", "--gap-fill", "0xff", In("clock.elf"), In("oracle.bin")}, {});
    ASSERT_EQ(oracle.exitCode, 0) << oracle.err;
    const std::string program = ReadFileBytes(In("oracle.bin"));
    ASSERT_FALSE(program.empty());
    ASSERT_LE(program.size(), romSize);
    std::vector<std::uint8_t> expected(romSize, 0xFF);
    std::copy(program.begin(), program.end(), expected.begin());

    RomBytes unpacked;
    std::string problem;
    ASSERT_TRUE(ReadRomDataFile(ReadFileBytes(In("back/rom.s")), true, unpacked, problem)) << problem;
    EXPECT_EQ(WrongBytes(unpacked, romStart, romSize, [&](std::uint64_t a) { return expected[a - romStart]; }), 0u)
        << "bytes of the unpacked ROM that differ from the program and the fill";

    // Both romprep runs, on the toolchain's image and on the unpacked ROM
    // data file, print the checksums of that ROM.
    ASSERT_EQ(romprepRuns.size(), 2u);
    for (const std::string& summary : romprepRuns)
        EXPECT_EQ(ChecksumsIn(summary), ChecksumLines(expected)) << summary;

    ASSERT_EQ(documents.size(), 2u) << "the function option and the LCD segment option document";
    for (const Block& document : documents)
        EXPECT_EQ(ReadFileBytes(In("back/" + document.name)), AsUnpacked(document.lines)) << document.name;
}

} // namespace
} // namespace e2e
