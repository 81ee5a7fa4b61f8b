// The folder order_dump writes for an order: what the programs need to
// pack it as the property test packs it in memory.

#include "model/device_description.h"
#include "property/order_folder.h"
#include "support/checker_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using property::GeneratedOrder;
using test_support::FolderEntries;
using test_support::ReadFileBytes;

// Which of the two security options the order must have. The name becomes the suffix of the test
// name.
struct SecurityCase {
    const char* name;
    bool bSecurity;
    bool bPassword;
};

// The first generated order with the security block and password asked.
GeneratedOrder FirstOrderWith(const SecurityCase& c)
{
    // The search has no upper end, so the generator must be able to make the combination asked
    // for. Orders without files are passed over, since the checks per file would then test
    // nothing.
    for (std::uint64_t seed = 1;; ++seed) {
        GeneratedOrder order = property::GenerateOrder(seed);
        if (order.bSecurity == c.bSecurity && order.bPassword == c.bPassword && !order.files.empty())
            return order;
    }
}

// Runs the same folder check once for each kind of security options.
class OrderFolder : public ::testing::TestWithParam<SecurityCase> {};

TEST_P(OrderFolder, HoldsTheDataFilesTheDescriptionAndThePackOptions)
{
    const GeneratedOrder order = FirstOrderWith(GetParam());
    test_support::TempFolder temp;
    // Only a name inside the temporary folder: the order's own folder must not exist before the
    // call.
    const std::string folder = temp.File("order");
    std::string error;
    ASSERT_TRUE(property::WriteOrderFolder(order, folder, error)) << error;

    EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"device.desc", "files", "pack.args", "packed.name"}));
    std::vector<std::string> names;
    for (const property::GeneratedFile& file : order.files) {
        names.push_back(file.name);
        EXPECT_EQ(ReadFileBytes(folder + "/files/" + file.name), file.Bytes()) << file.name;
    }
    // The order lists its files in its own sequence, while the folder entries are compared in
    // sorted order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(FolderEntries(folder + "/files"), names);

    // The options as ravelist takes them, one argument a line.
    std::string args;
    // Built by hand and not with PackArguments, so an error there cannot hide in both sides of the
    // comparison. Without security the file is expected to be empty.
    if (GetParam().bSecurity)
        args += "-s1\n" + order.securityVersion + "\n";
    if (GetParam().bPassword)
        args += "-s2\n" + order.password + "\n";
    EXPECT_EQ(ReadFileBytes(folder + "/pack.args"), args);
    EXPECT_EQ(ReadFileBytes(folder + "/packed.name"), order.packedName + "\n");

    // The description reads back into the order's model.
    CDeviceInfo read;
    // Starts at a value that is neither true nor false, so the check below also shows that the
    // parser set it.
    int bNonSequential = -1;
    CDescriptionError descriptionError;
    ASSERT_EQ(ParseDeviceDescription(ReadFileBytes(folder + "/device.desc"), read, bNonSequential, descriptionError), 1)
        << "line " << descriptionError.m_nLine << ": " << descriptionError.m_strMessage;
    EXPECT_EQ(bNonSequential, order.bNonSequential);
    EXPECT_EQ(read.m_strModelName, order.modelName);
    EXPECT_EQ(read.m_strPackedFile, order.packedName);
    // Asserted and not just expected, as the loop indexes both lists by the same number.
    ASSERT_EQ(read.m_aInputFiles.size(), order.files.size());
    for (std::size_t i = 0; i < order.files.size(); ++i)
        EXPECT_EQ(read.m_aInputFiles[i]->m_strPath, order.files[i].name);
}

// There is no case with a password but no version, because the pack options carry a password only
// together with a security block.
INSTANTIATE_TEST_SUITE_P(Security, OrderFolder,
                         ::testing::Values(SecurityCase{"None", false, false},
                                           SecurityCase{"VersionOnly", true, false},
                                           SecurityCase{"VersionAndPassword", true, true}),
                         [](const ::testing::TestParamInfo<SecurityCase>& info) { return info.param.name; });

TEST(OrderFolderWrite, RefusesAFolderThatExists)
{
    test_support::TempFolder temp;
    std::string error;
    // The temporary folder exists but is empty, which is already enough for a refusal.
    EXPECT_FALSE(property::WriteOrderFolder(property::GenerateOrder(1), temp.Path(), error));
    EXPECT_NE(error, "");
    // The refusal must come before anything is made, so not even the files folder may appear.
    EXPECT_EQ(FolderEntries(temp.Path()), std::vector<std::string>{});
}

} // namespace
