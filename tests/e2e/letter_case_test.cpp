// An order whose device INI file was written on Windows: it names its files
// in upper case under a Windows folder, while on this host they are stored
// in lower case. Packed and unpacked with -d, every file is found under its
// namesake, every file written replaces its namesake and keeps that name,
// and the report shows the names as the INI file writes them.

#include "e2e_support.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace e2e {
namespace {

using Files = std::map<std::string, std::string>;

std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

Files FolderFiles(const std::string& folder)
{
    Files files;
    for (const std::string& name : FolderEntries(folder))
        files[name] = ReadFileBytes(folder + "/" + name);
    return files;
}

class WindowsWrittenOrder : public OrderTest {
protected:
    // The golden model with every file named in upper case in C:\ORDERS.
    void BuildUpperCaseIni()
    {
        CDeviceInfo model;
        LoadGoldenModel(model);
        for (auto& file : model.m_aInputFiles)
            file->m_strPath = "C:\\ORDERS\\" + Upper(file->m_strPath);
        for (auto& file : model.m_aOutputFiles)
            file->m_strPath = "C:\\ORDERS\\" + Upper(file->m_strPath);
        model.m_strPackedFile = "C:\\ORDERS\\ORD7X1.PA0";
        model.m_strUnpackSource = "C:\\ORDERS\\ORD7X1.PA0";
        BuildIni(model, Ini());
    }

    // The files of the order folder other than the INI file and its
    // description.
    Files OrderFiles() const
    {
        Files files = FolderFiles(Dir());
        files.erase("device.ini");
        files.erase("device.ini.desc");
        return files;
    }

    static Files GoldenInputs()
    {
        Files files;
        for (const std::string& name : kGoldenInputs)
            files[name] = Golden(name);
        return files;
    }
};

std::string PackReport(const std::string& folder)
{
    std::string text = "Pack completed!\n";
    for (const std::string& input : kGoldenInputs)
        text += "Input file " + folder + "/" + Upper(input) + "\n";
    return text + "=>\nPacked to " + folder + "/ORD7X1.PA0\n\n";
}

TEST_F(WindowsWrittenOrder, PackReadsTheLowerCaseFilesAndReplacesTheEarlierPackedFile)
{
    BuildUpperCaseIni();
    CopyGolden(Dir(), kGoldenInputs);
    WriteFileBytes(In("ord7x1.pa0"), "an earlier packed file\r\n");

    const ProgramRun run = Ravelist({"-p", "-s1", "M03", "-s2", "Secret#1", "-d", Dir(), Ini()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, PackReport(Dir()));
    Files expected = GoldenInputs();
    expected["ord7x1.pa0"] = Golden("expected.pa0");
    EXPECT_EQ(OrderFiles(), expected);
}

TEST_F(WindowsWrittenOrder, PackWithoutAnEarlierPackedFileWritesTheNameAsWritten)
{
    BuildUpperCaseIni();
    CopyGolden(Dir(), kGoldenInputs);
    const ProgramRun run = Ravelist({"-p", "-s1", "M03", "-s2", "Secret#1", "-d", Dir(), Ini()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    Files expected = GoldenInputs();
    expected["ORD7X1.PA0"] = Golden("expected.pa0");
    EXPECT_EQ(OrderFiles(), expected);
}

TEST_F(WindowsWrittenOrder, ReadOnlyEarlierPackedFileIsKept)
{
    BuildUpperCaseIni();
    CopyGolden(Dir(), kGoldenInputs);
    WriteFileBytes(In("ord7x1.pa0"), "kept\r\n");
    ASSERT_EQ(::chmod(In("ord7x1.pa0").c_str(), 0444), 0);

    const ProgramRun run = Ravelist({"-p", "-d", Dir(), Ini()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Can't write file : " + Dir() + "/ORD7X1.PA0\n");
    Files expected = GoldenInputs();
    expected["ord7x1.pa0"] = "kept\r\n";
    EXPECT_EQ(OrderFiles(), expected);
}

TEST_F(WindowsWrittenOrder, UnpackReplacesTheLowerCaseOutputs)
{
    BuildUpperCaseIni();
    const std::string u = Sub("unpacked");
    WriteFileBytes(u + "/ord7x1.pa0", Golden("expected.pa0"));
    // Every output but the last exists from an earlier run, in lower case.
    for (std::size_t i = 0; i + 1 < kGoldenOutputs.size(); ++i)
        WriteFileBytes(u + "/" + kGoldenOutputs[i], std::string(3000, 'x'));

    const ProgramRun run = Ravelist({"-u", "-d", u, Ini()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    std::string report = "Unpack completed!\nUnpacked " + u + "/ORD7X1.PA0 to\n=>\n";
    for (const std::string& output : kGoldenOutputs)
        report += "Output file " + u + "/" + Upper(output) + "\n";
    EXPECT_EQ(run.out, report + "\n");

    Files expected{{"ord7x1.pa0", Golden("expected.pa0")}};
    for (std::size_t i = 0; i + 1 < kGoldenOutputs.size(); ++i)
        expected[kGoldenOutputs[i]] = GoldenUnpacked(kGoldenOutputs[i]);
    // The one without a namesake is made under the name as written.
    expected[Upper(kGoldenOutputs.back())] = GoldenUnpacked(kGoldenOutputs.back());
    EXPECT_EQ(FolderFiles(u), expected);
}

TEST_F(WindowsWrittenOrder, IniArgumentInOtherLetterCase)
{
    BuildUpperCaseIni();
    CopyGolden(Dir(), kGoldenInputs);
    for (const std::string& argument : {Dir() + "/DEVICE.INI", Dir() + "/DEV?CE.INI"}) {
        const ProgramRun run = Ravelist({"-p", "-d", Dir(), argument});
        EXPECT_EQ(run.exitCode, 0) << argument << ": " << run.err;
        EXPECT_EQ(run.out, PackReport(Dir())) << argument;
        // The path remembered is that of the file found.
        ExpectSettings(Ini() + "\r\n", argument);
    }
}

} // namespace
} // namespace e2e
