// Which ROM a run fills: the ROM sections of a device model counted from 1,
// their limits, and the record length that covers each ROM exactly.

#include "rom_target.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using romprep::RecordLengthFor;
using romprep::RomTarget;
using romprep::SelectRomTarget;

// Appends the section, so the order of the calls decides the number a ROM section gets. The file
// owns it afterwards, and tests change it through m_aSections.
void AddSection(CInputFile& file, std::uint16_t kind, std::uint32_t start, std::uint32_t size)
{
    auto section = std::make_unique<CInputSection>();
    section->m_nKind = kind;
    section->m_dwRomStart = start;
    section->m_dwRomSize = size;
    file.m_aSections.push_back(std::move(section));
}

// The file lives on the heap behind a unique_ptr, so the returned reference stays valid when more
// files are added to the model.
CInputFile& AddFile(CDeviceInfo& model, const std::string& path)
{
    model.m_aInputFiles.push_back(std::make_unique<CInputFile>());
    model.m_aInputFiles.back()->m_strPath = path;
    return *model.m_aInputFiles.back();
}

TEST(RecordLength, DividesTheRomExactly)
{
    struct Case {
        std::uint64_t size;
        int preferred, expected;
    };
    // The expected length is the largest divisor of the size that is not above the preferred one.
    // For 8208, none of 32 down to 28 divides it and 27 does; 37 is prime and above 32, which
    // leaves 1.
    const Case cases[] = {
        {0x20000, 32, 32}, {0x2000, 32, 32}, {0x2010, 32, 27}, // 0x2010 = 8208 = 27 * 304
        {0x30, 32, 24},    {17, 32, 17},     {37, 32, 1},      {0x10000, 16, 16},
        {0x1234, 16, 10},  {1, 16, 1}, // 0x1234 = 4660 = 2 * 2 * 5 * 233
    };
    for (const Case& c : cases) {
        const int length = RecordLengthFor(c.size, c.preferred);
        EXPECT_EQ(length, c.expected) << c.size;
        // Checks the rule itself, apart from the table: a remainder would mean a last record
        // shorter than the others.
        EXPECT_EQ(c.size % static_cast<std::uint64_t>(length), 0u) << c.size;
    }
}

class RomTargetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The section that is no ROM comes first on purpose: ROM section 1 is then m_aSections[1]
        // of file 0, the index the tests below use to change its start and size.
        CInputFile& rom = AddFile(model, "rom.s");
        AddSection(rom, KIND_NOT_PACKED, 0, 0x100);
        AddSection(rom, KIND_MOTOROLA_S, 0x4000, 0x20000);
        AddSection(AddFile(model, "option.fdc"), KIND_FUNCTION_OPTION, 0, 0);
        AddSection(AddFile(model, "C:\\order\\rom.hex"), KIND_INTEL_HEX, 0, 0x20000);
    }
    // Chooses section n of `from` into target, or its failure into error.
    bool Select(const CDeviceInfo& from, int n)
    {
        // On failure the target keeps what an earlier call left in it, so look at it only after a
        // true result.
        Expected<RomTarget> chosen = SelectRomTarget(from, n);
        error = chosen.Message();
        if (chosen)
            target = chosen.Value();
        return chosen.IsOk();
    }

    CDeviceInfo model;
    RomTarget target;
    std::string error;
};

TEST_F(RomTargetTest, CountsOnlyTheRomSectionsFromOne)
{
    ASSERT_TRUE(Select(model, 1)) << error;
    EXPECT_EQ(target.kind, KIND_MOTOROLA_S);
    EXPECT_EQ(target.first, 0x4000u);
    EXPECT_EQ(target.size, 0x20000u);
    EXPECT_EQ(target.recordBytes, 32);
    EXPECT_EQ(target.dataFilePath, "rom.s");

    // Number 2 skips the function option file between the two ROMs. The section says 0x20000
    // bytes, and the target takes half of that.
    ASSERT_TRUE(Select(model, 2)) << error;
    EXPECT_EQ(target.kind, KIND_INTEL_HEX);
    EXPECT_EQ(target.size, 0x10000u) << "the Intel HEX checker counts 64 KiB at most";
    EXPECT_EQ(target.recordBytes, 16);
    EXPECT_EQ(target.dataFilePath, "C:\\order\\rom.hex");
}

TEST_F(RomTargetTest, RefusesWhatCannotBeWritten)
{
    EXPECT_FALSE(Select(model, 3));
    EXPECT_EQ(error, "the device INI file has no ROM section 3 (it has 2)");

    // The size is still 0x20000, so the last address is 0xFF0000 + 0x20000 - 1 = 0x0100FFFF.
    model.m_aInputFiles[0]->m_aSections[1]->m_dwRomStart = 0xFF0000;
    EXPECT_FALSE(Select(model, 1));
    EXPECT_EQ(error, "ROM section 1 (0xFF0000-0x0100FFFF) reaches beyond 0xFFFFFF, the last address of S2 records");

    model.m_aInputFiles[0]->m_aSections[1]->m_dwRomSize = 0;
    EXPECT_FALSE(Select(model, 1));
    EXPECT_EQ(error, "ROM section 1 has a ROM size of 0");

    // With no ROM section at all the message differs from the one for a number that is too high.
    CDeviceInfo documentsOnly;
    AddSection(AddFile(documentsOnly, "option.fdc"), KIND_FUNCTION_OPTION, 0, 0);
    EXPECT_FALSE(Select(documentsOnly, 1));
    EXPECT_EQ(error, "the device INI file has no ROM section");
}

// A ROM's size and its end as the INI file gives them: a size no ROM has is
// refused before anything is held for it, and no ROM runs past the 32-bit
// addresses the images can give (its range is named without a 33-bit one).
TEST_F(RomTargetTest, ARomIsBoundedBySizeAndByTheAddressSpace)
{
    struct Case {
        std::uint16_t kind;
        std::uint32_t start;
        std::uint32_t size;
        const char* error; // nullptr: taken
        // Read only for the rows that are taken; the refused ones put 0 here.
        std::uint64_t takenSize;
    };
    // The rows also fix the order of the checks. The 16 MiB limit applies to the size in the INI
    // file, so 0x01000001 is refused even for Intel HEX, which would count only 64 KiB of it. The
    // end is worked out from the counted size: 0xFFFF0000 with 0x10000 bytes ends at 0xFFFFFFFF
    // and is taken, and one byte higher is refused. An S-record ROM past 32 bits gets the address
    // space message, not the S2 one.
    const Case cases[] = {
        {KIND_INTEL_HEX, 0, 0xFFFFFFFF,
         "ROM section 1 has a ROM size of 0xFFFFFFFF bytes, larger than any ROM (16 MiB at most)", 0},
        {KIND_MOTOROLA_S, 0, 0xFFFFFFFF,
         "ROM section 1 has a ROM size of 0xFFFFFFFF bytes, larger than any ROM (16 MiB at most)", 0},
        {KIND_INTEL_HEX, 0, 0x01000001,
         "ROM section 1 has a ROM size of 0x01000001 bytes, larger than any ROM (16 MiB at most)", 0},
        {KIND_INTEL_HEX, 0, 0x01000000, nullptr, 0x10000},
        {KIND_MOTOROLA_S, 0, 0x01000000, nullptr, 0x01000000},
        {KIND_INTEL_HEX, 0xFFFF0000, 0x10000, nullptr, 0x10000},
        {KIND_INTEL_HEX, 0xFFFF0000, 0x20000, nullptr, 0x10000}, // 64 KiB counted: it still ends at 0xFFFFFFFF
        {KIND_INTEL_HEX, 0xFFFFFF00, 0x1000,
         "ROM section 1 (4096 bytes from 0xFFFFFF00) reaches beyond 0xFFFFFFFF, the end of the 32-bit address space",
         0},
        {KIND_INTEL_HEX, 0xFFFF0001, 0x10000,
         "ROM section 1 (65536 bytes from 0xFFFF0001) reaches beyond 0xFFFFFFFF, the end of the 32-bit address "
         "space",
         0},
        {KIND_MOTOROLA_S, 0xFFFFFF00, 0x1000,
         "ROM section 1 (4096 bytes from 0xFFFFFF00) reaches beyond 0xFFFFFFFF, the end of the 32-bit address space",
         0},
    };
    for (const Case& c : cases) {
        // A new model for each row keeps its section the only one, and so number 1.
        CDeviceInfo one;
        AddSection(AddFile(one, "rom.s"), c.kind, c.start, c.size);
        const bool bTaken = Select(one, 1);
        const std::string what = std::to_string(c.kind) + " " + std::to_string(c.start) + "+" + std::to_string(c.size);
        if (!c.error) {
            EXPECT_TRUE(bTaken) << what << ": " << error;
            EXPECT_EQ(target.size, c.takenSize) << what;
        } else {
            EXPECT_FALSE(bTaken) << what;
            EXPECT_EQ(error, c.error) << what;
        }
    }
}

TEST_F(RomTargetTest, AnSRecordRomMayEndExactlyAtTheLastAddress)
{
    // 0xFE0000 + 0x20000 is 0x1000000, one past the last byte, so the ROM's last address is
    // 0xFFFFFF, which S2 records still reach.
    model.m_aInputFiles[0]->m_aSections[1]->m_dwRomStart = 0xFE0000;
    ASSERT_TRUE(Select(model, 1)) << error;
    EXPECT_EQ(target.first + target.size, 0x1000000u);
}

} // namespace
