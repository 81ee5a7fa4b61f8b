/*
 * Checks CRawOutputFile on the host's disk: the bytes that reach the file, which directory entry a
 * create opens or refuses, and when a full disk is reported. Written bytes are read back only
 * after Close, because small writes wait in a buffer until then. Two table-driven suites derive
 * from the plain fixture and so work in the same kind of temporary folder. The failure tests set a
 * byte limit through static functions of the class before they create their file.
 */
#include "platform/raw_output_file.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using test_support::FolderEntries;
using test_support::ReadFileBytes;
using test_support::TempFolder;
using test_support::WriteFileBytes;

namespace {

using namespace std::string_literals;

class RawOutputFile : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test and each parameter, so no test sees
    // files left by another.
    TempFolder m_folder;
};

// A text of `size` bytes holding every byte value.
std::string AllBytes(std::size_t size)
{
    std::string bytes(size, '\0');
    // As 7 is odd, 256 consecutive indexes give 256 different values, so a size below 256 cannot
    // hold them all. The i / 256 term shifts each following stretch by one: byte 0 is 0, byte 256
    // is 1.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return bytes;
}

TEST_F(RawOutputFile, WritesTheBytesExactly)
{
    // The s suffix keeps the length of 13 bytes; a plain literal would end at its NUL when
    // converted to a string.
    const std::string small = "line\r\nnul\0\x1A\xFF\n"s;
    const std::string large = AllBytes(600000); // more than two blocks in one write
    const std::string path = m_folder.File("out.bin");
    CRawOutputFile file;
    ASSERT_EQ(file.Create(path), 1);
    EXPECT_EQ(file.Write(small), 1);
    EXPECT_EQ(file.Write(large), 1);
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(file.Write(small.data(), small.size()), 1);
    EXPECT_EQ(file.Close(), 1);
    EXPECT_FALSE(file.IsOpen());
    std::string expected = small + large;
    for (int i = 0; i < 1000; ++i)
        expected += small;
    EXPECT_EQ(ReadFileBytes(path), expected);
}

TEST_F(RawOutputFile, CreateTruncatesAnExistingFile)
{
    const std::string path = m_folder.File("out.bin");
    // The old text is longer than the new one on purpose: without truncation the file would read
    // "new contents that are long".
    WriteFileBytes(path, "old contents that are long");
    CRawOutputFile file;
    ASSERT_EQ(file.Create(path), 1);
    EXPECT_EQ(file.Write("new"), 1);
    EXPECT_EQ(file.Close(), 1);
    EXPECT_EQ(ReadFileBytes(path), "new");
}

TEST_F(RawOutputFile, CreateExclusiveRefusesAnExistingEntry)
{
    const std::string path = m_folder.File("Pack.tmp");
    WriteFileBytes(path, "someone else's");
    CRawOutputFile file;
    EXPECT_EQ(file.CreateExclusive(path), 0);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(ReadFileBytes(path), "someone else's");
    EXPECT_EQ(file.CreateExclusive(m_folder.Path()), 0);

    const std::string fresh = m_folder.File("Pack2.tmp");
    ASSERT_EQ(file.CreateExclusive(fresh), 1);
    EXPECT_EQ(file.Write("mine"), 1);
    EXPECT_EQ(file.Close(), 1);
    EXPECT_EQ(ReadFileBytes(fresh), "mine");
}

struct NamesakeCreateCase {
    const char* name;
    std::map<std::string, std::string> before; // name, contents
    std::string target;
    std::map<std::string, std::string> after;
};

class CreateOverANamesake : public RawOutputFile, public ::testing::WithParamInterface<NamesakeCreateCase> {};

TEST_P(CreateOverANamesake, TruncatesTheEntryTheNameMeans)
{
    const NamesakeCreateCase& c = GetParam();
    for (const auto& [name, bytes] : c.before)
        WriteFileBytes(m_folder.File(name), bytes);
    CRawOutputFile file;
    // The target is joined with a backslash, so the search for a namesake also has to cope with
    // that separator.
    ASSERT_EQ(file.Create(m_folder.Path() + "\\" + c.target), 1);
    EXPECT_EQ(file.Write("new"), 1);
    EXPECT_EQ(file.Close(), 1);
    std::map<std::string, std::string> after;
    for (const std::string& name : FolderEntries(m_folder.Path()))
        after[name] = ReadFileBytes(m_folder.File(name));
    // Whole maps are compared, so an extra entry or a changed spelling fails as well as wrong
    // contents. A single namesake keeps its own spelling, while two namesakes without an exact
    // match stay untouched and a third file appears.
    EXPECT_EQ(after, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Platform, CreateOverANamesake,
    ::testing::Values(
        NamesakeCreateCase{"OneNamesake", {{"rom.hex", "old contents"}}, "ROM.HEX", {{"rom.hex", "new"}}},
        NamesakeCreateCase{"TwoNamesakes",
                           {{"rom.hex", "a"}, {"Rom.hex", "b"}},
                           "ROM.HEX",
                           {{"ROM.HEX", "new"}, {"Rom.hex", "b"}, {"rom.hex", "a"}}},
        NamesakeCreateCase{"ExactNameWins", {{"rom.hex", "a"}, {"ROM.HEX", "b"}}, "ROM.HEX",
                           {{"ROM.HEX", "new"}, {"rom.hex", "a"}}}),
    [](const ::testing::TestParamInfo<NamesakeCreateCase>& info) { return std::string(info.param.name); });

TEST_F(RawOutputFile, CreateExclusiveKeepsTheExactName)
{
    // A temporary file is never taken for a namesake.
    WriteFileBytes(m_folder.File("pack.tmp"), "theirs");
    CRawOutputFile file;
    ASSERT_EQ(file.CreateExclusive(m_folder.File("Pack.tmp")), 1);
    EXPECT_EQ(file.Close(), 1);
    // Both names must be able to exist side by side, so this needs a file system that tells letter
    // case apart.
    EXPECT_EQ(FolderEntries(m_folder.Path()), (std::vector<std::string>{"Pack.tmp", "pack.tmp"}));
    EXPECT_EQ(ReadFileBytes(m_folder.File("pack.tmp")), "theirs");
}

TEST_F(RawOutputFile, CreateFailsWhereNoFileCanBe)
{
    CRawOutputFile file;
    EXPECT_EQ(file.Create(m_folder.File("missing/out.bin")), 0);
    EXPECT_EQ(file.Create(m_folder.Path()), 0);
    EXPECT_EQ(file.Write("x"), 0);
    EXPECT_EQ(file.Close(), 1); // nothing was open
}

TEST_F(RawOutputFile, BackslashesReachTheFileSystemAsSlashes)
{
    CRawOutputFile file;
    ASSERT_EQ(file.Create(m_folder.Path() + "\\out.bin"), 1);
    EXPECT_EQ(file.Write("x"), 1);
    EXPECT_EQ(file.Close(), 1);
    // Reading through the slash path shows that the backslash acted as a separator and did not
    // become part of a file name.
    EXPECT_EQ(ReadFileBytes(m_folder.File("out.bin")), "x");
}

struct FailureCase {
    const char* name;
    // A value of -1 sets no limit, as the NeverFails case shows.
    long long failAfter;              // bytes the disk takes
    std::vector<std::size_t> writes;  // sizes written in order
    std::vector<int> writeResults;    // what each write returns
    int closeResult;
    std::size_t bytesOnDisk;
};

class RawOutputFailure : public RawOutputFile, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RawOutputFailure, IsReportedByWriteOrClose)
{
    const FailureCase& c = GetParam();
    const std::string path = m_folder.File("out.bin");
    CRawOutputFile::SetFailAfterBytes(c.failAfter);
    CRawOutputFile file;
    ASSERT_EQ(file.Create(path), 1);
    std::string written;
    for (std::size_t i = 0; i < c.writes.size(); ++i) {
        const std::string chunk = AllBytes(c.writes[i]);
        written += chunk;
        EXPECT_EQ(file.Write(chunk), c.writeResults[i]) << "write " << i;
    }
    EXPECT_EQ(file.Close(), c.closeResult);
    // The failure has to stay readable after Close, which has already ended the file.
    EXPECT_EQ(file.HasFailed(), c.closeResult == 0);
    // What was taken before the failure must be an exact prefix: with a limit of 10 and writes of
    // 5 and 20 bytes, the first 10 of the 25.
    EXPECT_EQ(ReadFileBytes(path), written.substr(0, c.bytesOnDisk));
}

// The cases depend on this matching the size at which CRawOutputFile passes its buffer on. In the
// spill case 262134 + 20 = 262154 bytes exceed 262144, so the second write already reports the
// full disk.
constexpr std::size_t kBlock = 256 * 1024;

INSTANTIATE_TEST_SUITE_P(
    Platform, RawOutputFailure,
    ::testing::Values(
        // Small writes are buffered: the full disk shows at the close.
        FailureCase{"FullAtClose", 10, {5, 20}, {1, 1}, 0, 10},
        FailureCase{"NoRoomAtAll", 0, {1}, {1}, 0, 0},
        FailureCase{"ExactlyEnough", 25, {5, 20}, {1, 1}, 1, 25},
        // A write of a whole block, or one that makes the buffer spill,
        // goes out at once and reports at once; every write after a
        // failure fails too.
        FailureCase{"LargeWriteFails", 100, {kBlock, 3}, {0, 0}, 0, 100},
        FailureCase{"FailsWhenTheBufferSpills", 1000, {kBlock - 10, 20, 1}, {1, 0, 0}, 0, 1000},
        FailureCase{"NeverFails", -1, {kBlock - 10, 20, kBlock}, {1, 1, 1}, 1, 2 * kBlock + 10}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(RawOutputFile, FailureDoesNotCarryOverToTheNextFile)
{
    CRawOutputFile::SetFailAfterBytes(0);
    CRawOutputFile file;
    ASSERT_EQ(file.Create(m_folder.File("a.bin")), 1);
    file.Write("x");
    EXPECT_EQ(file.Close(), 0);
    CRawOutputFile::ClearFailure();
    // The same object is used again, so Create must also reset the failed state that the first
    // file left in it.
    ASSERT_EQ(file.Create(m_folder.File("b.bin")), 1);
    EXPECT_EQ(file.Write("y"), 1);
    EXPECT_EQ(file.Close(), 1);
    EXPECT_EQ(ReadFileBytes(m_folder.File("b.bin")), "y");
}

} // namespace
