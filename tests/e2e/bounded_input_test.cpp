// The device INI file past the loader's bounds, without end, or failing to
// read: a batch pack or unpack stops at start-up with one message and exit
// code 1, and writes nothing but the settings file.

#include "e2e_support.h"
#include "model/device_description.h"
#include "model/device_ini.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace e2e {
namespace {

const std::string kPrevious = "the previous packed file\r\n";
constexpr unsigned char kMask = static_cast<unsigned char>(RAVELIST_INI_MASK);

std::string Scrambled(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ kMask);
    return text;
}

class BoundedInput : public OrderTest {
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        MakeGoldenOrder();
        WriteFileBytes(In("ORD7X1.pa0"), kPrevious);
        m_ini = ReadFileBytes(Ini());
        ASSERT_FALSE(m_ini.empty());
    }

    // Runs a pack and an unpack of the order with `ini` as the device INI
    // file; each must print `err` alone and leave the order as it was.
    void ExpectRefused(const std::string& ini, const std::string& err, const EnvironmentChanges& changes = {})
    {
        for (const char* mode : {"-p", "-u"}) {
            EnvironmentChanges all{{"XDG_CONFIG_HOME", m_root.File("cfg")},
                                   {"DISPLAY", std::nullopt},
                                   {"WAYLAND_DISPLAY", std::nullopt}};
            all.insert(all.end(), changes.begin(), changes.end());
            const ProgramRun run = RunProgram(RAVELIST_EXE, {mode, "-d", Dir(), ini}, all);
            EXPECT_EQ(run.exitCode, 1) << mode << " " << ini;
            EXPECT_EQ(run.out, "") << mode << " " << ini;
            EXPECT_EQ(run.err, err) << mode << " " << ini;
            EXPECT_EQ(ReadFileBytes(In("ORD7X1.pa0")), kPrevious) << mode;
            for (const std::string& name : kGoldenInputs)
                EXPECT_EQ(ReadFileBytes(In(name)), Golden(name)) << mode << " " << name;
            EXPECT_FALSE(Exists(In("notes.usa"))) << mode;
            EXPECT_EQ(TemporaryLeftovers(Dir()), std::vector<std::string>{}) << mode;
        }
    }

    std::string m_ini; // the golden order's device INI file, scrambled
};

// The golden device INI file with more after its last value: the loader
// never reads it, but past a bound the file is none.
TEST_F(BoundedInput, AnIniFilePastABoundIsTooLarge)
{
    std::string manyLines;
    for (std::size_t n = 0; n < INI_LINES_MAX; ++n)
        manyLines += "z\n";
    struct Case {
        const char* name;
        std::string appended; // plain text after the golden INI file
    };
    const Case cases[] = {
        {"past the byte bound", std::string(INI_FILE_MAX, 'x')},
        {"past the line bound", manyLines},
        {"past the byte bound in empty lines", std::string(INI_FILE_MAX, '\n')},
    };
    for (const Case& c : cases) {
        const std::string path = In("large.ini");
        WriteFileBytes(path, m_ini + Scrambled(c.appended));
        SCOPED_TRACE(c.name);
        ExpectRefused(path, "INI file is too large\n");
    }
}

TEST_F(BoundedInput, AnEndlessIniFileIsTooLarge)
{
    if (!WindowsBin().empty())
        GTEST_SKIP() << "no /dev/zero for the Windows programs";
    struct stat st {};
    if (::stat("/dev/zero", &st) != 0)
        GTEST_SKIP() << "no /dev/zero";
    ExpectRefused("/dev/zero", "INI file is too large\n");
}

// devini on the same kind of files: each command names its input as too
// large and writes nothing.
TEST_F(BoundedInput, DeviniRefusesFilesPastTheBounds)
{
    std::string manyLines = "[VERSION]\n[ZKV PASSWORD]\n";
    for (std::size_t n = 0; n < INI_LINES_MAX; ++n)
        manyLines += "z\n";
    const std::string longLine = "[VERSION]\n[ZKV PASSWORD]\n" + std::string(INI_FILE_MAX, 'x');
    WriteFileBytes(In("many.ini"), Scrambled(manyLines));
    WriteFileBytes(In("long.ini"), Scrambled(longLine));
    WriteFileBytes(In("many.txt"), manyLines);
    WriteFileBytes(In("long.txt"), longLine);
    WriteFileBytes(In("long.desc"), "model_name=" + std::string(DESCRIPTION_FILE_MAX, 'm') + "\n");
    const std::string ini =
        ": too large for a device INI file (over 1 MiB, or over 16384 lines from its marker line on)\n";
    const std::string desc = ": too large for a device description (over 64 KiB)\n";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    std::vector<Case> cases = {
        {{"show", In("many.ini")}, In("many.ini") + ini},
        {{"show", In("long.ini")}, In("long.ini") + ini},
        {{"decode", In("many.ini"), In("out.txt")}, In("many.ini") + ini},
        {{"decode", In("long.ini"), In("out.txt")}, In("long.ini") + ini},
        {{"encode", In("many.txt"), In("out.ini")}, In("many.txt") + ini},
        {{"encode", In("long.txt"), In("out.ini")}, In("long.txt") + ini},
        {{"build", In("long.desc"), In("out.ini")}, In("long.desc") + desc},
    };
    struct stat st {};
    if (WindowsBin().empty() && ::stat("/dev/zero", &st) == 0) {
        cases.push_back({{"show", "/dev/zero"}, "/dev/zero" + ini});
        cases.push_back({{"decode", "/dev/zero", In("out.txt")}, "/dev/zero" + ini});
        cases.push_back({{"encode", "/dev/zero", In("out.ini")}, "/dev/zero" + ini});
        cases.push_back({{"build", "/dev/zero", In("out.ini")}, "/dev/zero" + desc});
    }
    for (const Case& c : cases) {
        const ProgramRun run = RunProgram(DEVINI_EXE, c.args, {});
        EXPECT_EQ(run.exitCode, 1) << c.err;
        EXPECT_EQ(run.err, "devini: " + c.err);
        EXPECT_EQ(run.out, "") << c.err;
        EXPECT_FALSE(Exists(In("out.ini")) || Exists(In("out.txt"))) << c.err;
    }
}

// A read of the device INI file that fails part-way: the values before it
// are never taken for the whole file.
TEST_F(BoundedInput, AReadErrorInTheIniFileIsNamed)
{
    if (!WindowsBin().empty())
        GTEST_SKIP() << "the fault shim is preloaded into the Linux programs only";
#ifndef RAVELIST_IO_FAULT_SHIM
    GTEST_SKIP() << "no fault shim in this build";
#else
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string sanitizer =
        std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "verify_asan_link_order=0";
    // After the markers; just before the last value (the non-sequential
    // flag); and at the first byte.
    for (const std::size_t after : {std::size_t(64), m_ini.size() - 2, std::size_t(0)}) {
        SCOPED_TRACE(after);
        ExpectRefused(Ini(), "Can't read file : " + Ini() + "\n",
                      {{"LD_PRELOAD", RAVELIST_IO_FAULT_SHIM},
                       {"ASAN_OPTIONS", sanitizer},
                       {"IO_FAULT_READ_PATH", "/device.ini"},
                       {"IO_FAULT_READ_AFTER", std::to_string(after)}});
    }
    // Read whole, the same order packs.
    const ProgramRun run = Ravelist({"-p", "-d", Dir(), Ini()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
#endif
}

} // namespace
} // namespace e2e
