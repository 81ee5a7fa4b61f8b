// The output rule as ravelist, romprep and devini meet it: an output is
// never a file the run reads nor another output (held by identity, through
// links and letter case), a link stays a link, a FIFO or a device is written
// where it is, a replaced file keeps its permissions, and the leftovers of
// a killed run go with the next run into the folder.

#include "e2e_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <vector>

namespace e2e {
namespace {

const std::string kPacked = "ORD7X1.pa0";

// Every regular file of a folder with its bytes, and every other entry by
// its kind: what a run that stops before writing must leave as it was.
std::map<std::string, std::string> Snapshot(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const std::string& name : FolderEntries(folder)) {
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0)
            continue;
        if (S_ISLNK(st.st_mode)) {
            char target[4096] = {};
            files[name] = "link to " + std::string(target, std::max<ssize_t>(0, ::readlink(path.c_str(), target, sizeof target - 1)));
        } else if (S_ISREG(st.st_mode)) {
            files[name] = ReadFileBytes(path);
        } else {
            files[name] = "(not a regular file)";
        }
    }
    return files;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

std::string WithDir(std::string text, const std::string& dir)
{
    for (std::size_t at = text.find("<dir>"); at != std::string::npos; at = text.find("<dir>"))
        text.replace(at, 5, dir);
    return text;
}

bool UnderWine() { return !WindowsBin().empty(); }

struct ClashCase {
    const char* name;
    bool bPack;
    // The description line replaced, and by what.
    std::string from, to;
    // Makes links and other files in the order's folder.
    std::function<void(const std::string& dir)> prepare;
    std::string err; // "<dir>" stands for the order's folder
};

void PrintTo(const ClashCase& c, std::ostream* out) { *out << c.name; }

class OutputIsAnInput : public OrderTest, public ::testing::WithParamInterface<ClashCase> {};

// Nothing is written, not even a temporary file, and the run says which
// file the output would have destroyed.
TEST_P(OutputIsAnInput, StopsBeforeAnythingIsWritten)
{
    const ClashCase& c = GetParam();
    MakeGoldenOrder();
    BuildIni(Replaced(Golden("device.desc"), c.from, c.to), Ini());
    WriteFileBytes(In(kPacked), Golden("expected.pa0"));
    WriteFileBytes(In("device.properties"), "SECURITY_VERSION=M03\r\n");
    if (c.prepare)
        c.prepare(Dir());
    const auto before = Snapshot(Dir());

    const ProgramRun run = Ravelist({c.bPack ? "-p" : "-u", "-d", Dir(), Ini()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, WithDir(c.err, Dir()) + "\n");
    EXPECT_EQ(Snapshot(Dir()), before);
}

void HardLink(const std::string& from, const std::string& to) { ASSERT_EQ(::link(from.c_str(), to.c_str()), 0); }
void SymLink(const std::string& target, const std::string& link)
{
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OutputIsAnInput,
    ::testing::Values(
        ClashCase{"PackedFileIsTheRomFile", true, "packed_file=ORD7X1.pa0", "packed_file=rom.s", nullptr,
                  "Packed file is an input file : <dir>/rom.s"},
        // The letter-case fallback (Windows: the file system) makes it rom.s.
        ClashCase{"PackedFileIsTheRomFileInCapitals", true, "packed_file=ORD7X1.pa0", "packed_file=ROM.S", nullptr,
                  "Packed file is an input file : <dir>/ROM.S"},
        ClashCase{"PackedFileIsAHardLinkToAnInput", true, "packed_file=ORD7X1.pa0", "packed_file=copy.pa0",
                  [](const std::string& d) { HardLink(d + "/option.fdc", d + "/copy.pa0"); },
                  "Packed file is an input file : <dir>/copy.pa0"},
        ClashCase{"PackedFileIsASymbolicLinkToAnInput", true, "packed_file=ORD7X1.pa0", "packed_file=link.pa0",
                  [](const std::string& d) { SymLink("segment.sdc", d + "/link.pa0"); },
                  "Packed file is an input file : <dir>/link.pa0"},
        ClashCase{"PackedFileIsTheDeviceIniFile", true, "packed_file=ORD7X1.pa0", "packed_file=device.ini", nullptr,
                  "Packed file is the device INI file : <dir>/device.ini"},
        ClashCase{"PackedFileIsThePropertiesFile", true, "packed_file=ORD7X1.pa0", "packed_file=device.properties",
                  nullptr, "Packed file is the properties file : <dir>/device.properties"},
        ClashCase{"OutputFileIsThePackedFile", false, "output[3].path=segment.sdc", "output[3].path=ORD7X1.pa0",
                  nullptr, "Output file is the packed file : <dir>/ORD7X1.pa0"},
        ClashCase{"OutputFileIsAnotherOutputFile", false, "output[5].path=empty.bin", "output[5].path=rom.hex",
                  nullptr, "Output file is another output file : <dir>/rom.hex"},
        // Neither exists yet: once the first is written, the second name
        // would reach it.
        ClashCase{"OutputFileIsAnotherInOtherLetters", false, "output[5].path=empty.bin", "output[5].path=NOTES.USA",
                  nullptr, "Output file is another output file : <dir>/NOTES.USA"},
        ClashCase{"OutputFileIsTheDeviceIniFile", false, "output[4].path=notes.usa", "output[4].path=device.ini",
                  nullptr, "Output file is the device INI file : <dir>/device.ini"},
        ClashCase{"OutputFileIsThePropertiesFile", false, "output[4].path=notes.usa",
                  "output[4].path=device.properties", nullptr,
                  "Output file is the properties file : <dir>/device.properties"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrderTest, RomprepNeverWritesOverTheDeviceIniFileOrAnImage)
{
    MakeGoldenOrder();
    WriteFileBytes(In("image.hex"), ":0410000001020304E2\n:00000001FF\n");
    SymLink("image.hex", In("link.hex"));
    const auto before = Snapshot(Dir());
    struct Case {
        std::string output;
        std::string err;
    };
    const Case cases[] = {
        {Ini(), "romprep: " + Ini() + " is the device INI file " + Ini() + "; give another -o OUT\n"},
        {In("link.hex"), "romprep: " + In("link.hex") + " is the input image " + In("image.hex")
                             + "; give another -o OUT\n"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunProgram(ROMPREP_EXE, {"-o", c.output, Ini(), In("image.hex")}, {});
        EXPECT_EQ(run.exitCode, 1) << c.output;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(Snapshot(Dir()), before) << c.output;
    }
}

TEST_F(OrderTest, DeviniNeverWritesOverItsInput)
{
    MakeGoldenOrder();
    WriteFileBytes(In("plain.txt"), "not scrambled\r\n");
    HardLink(Ini(), In("same.ini"));
    SymLink("device.ini.desc", In("desc.link"));
    const auto before = Snapshot(Dir());
    struct Case {
        std::vector<std::string> args;
        std::string output, input;
    };
    const Case cases[] = {
        {{"decode", Ini(), Ini()}, Ini(), Ini()},
        {{"decode", Ini(), In("same.ini")}, In("same.ini"), Ini()},
        {{"encode", In("plain.txt"), In("PLAIN.TXT")}, In("PLAIN.TXT"), In("plain.txt")},
        {{"build", In("device.ini.desc"), In("desc.link")}, In("desc.link"), In("device.ini.desc")},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunProgram(DEVINI_EXE, c.args, {});
        EXPECT_EQ(run.exitCode, 1) << c.output;
        EXPECT_EQ(run.err, "devini: " + c.output + ": the output would replace the input file " + c.input + "\n");
        EXPECT_EQ(Snapshot(Dir()), before) << c.output;
    }
}

// What stands at the output path decides how it is written.
class OutputForms : public OrderTest {
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        MakeGoldenOrder();
    }
    ProgramRun Pack() { return Ravelist({"-p", "-s1", "M03", "-s2", "Secret#1", "-d", Dir(), Ini()}); }
};

TEST_F(OutputForms, ASymbolicLinkStaysALinkAndTheFileItNamesIsReplaced)
{
    const std::string elsewhere = Sub("elsewhere");
    WriteFileBytes(elsewhere + "/target.pa0", "the earlier packed file\r\n");
    SymLink(elsewhere + "/target.pa0", In(kPacked));
    const ProgramRun run = Pack();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    struct stat st {};
    ASSERT_EQ(::lstat(In(kPacked).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced by a file";
    EXPECT_EQ(ReadFileBytes(elsewhere + "/target.pa0"), Golden("expected.pa0"));
    EXPECT_EQ(FolderEntries(elsewhere), std::vector<std::string>{"target.pa0"});
}

TEST_F(OutputForms, ADanglingLinkGetsTheFileItNames)
{
    if (UnderWine())
        GTEST_SKIP() << "Windows has no dangling POSIX links";
    const std::string elsewhere = Sub("elsewhere");
    SymLink(elsewhere + "/new.pa0", In(kPacked));
    const ProgramRun run = Pack();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    struct stat st {};
    ASSERT_EQ(::lstat(In(kPacked).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadFileBytes(elsewhere + "/new.pa0"), Golden("expected.pa0"));
}

TEST_F(OutputForms, AFifoIsWrittenWhereItIs)
{
    if (UnderWine())
        GTEST_SKIP() << "a FIFO is no Windows file";
    ASSERT_EQ(::mkfifo(In(kPacked).c_str(), 0644), 0);
    std::string received;
    std::thread reader([&] { received = ReadFileBytes(In(kPacked)); });
    const ProgramRun run = Pack();
    reader.join();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(received, Golden("expected.pa0"));
    struct stat st {};
    ASSERT_EQ(::lstat(In(kPacked).c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO was replaced by a file";
}

// A null device and a full one. As root the test makes nodes of its own in
// the order's folder, so that a program that would replace a device replaces
// one of the test's, never the system's; any other user may not replace a
// file in /dev, and takes the system's.
std::pair<std::string, std::string> NullAndFullDevices(const std::string& folder)
{
    if (::geteuid() != 0)
        return {"/dev/null", "/dev/full"};
    const std::string null = folder + "/null", full = folder + "/full";
    if (::mknod(null.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0
        || ::mknod(full.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0)
        return {};
    return {null, full};
}

TEST_F(OutputForms, ADeviceIsWrittenWhereItIs)
{
    if (UnderWine())
        GTEST_SKIP() << "a POSIX device is no Windows file";
    const auto [null, full] = NullAndFullDevices(Sub("devices"));
    if (null.empty())
        GTEST_SKIP() << "no device nodes can be made here";
    // romprep writing to devices: the null device takes it, the full one
    // reports a full disk in the system's words; both stay the devices they
    // are.
    WriteFileBytes(In("image.hex"), ":0410000001020304E2\n:00000001FF\n");
    const ProgramRun toNull = RunProgram(ROMPREP_EXE, {"-o", null, Ini(), In("image.hex")}, {});
    EXPECT_EQ(toNull.exitCode, 0) << toNull.err;
    const ProgramRun toFull = RunProgram(ROMPREP_EXE, {"-o", full, Ini(), In("image.hex")}, {});
    EXPECT_EQ(toFull.exitCode, 1);
    EXPECT_EQ(toFull.err, "romprep: cannot write " + full + ": No space left on device\n");
    for (const std::string& device : {null, full}) {
        struct stat st {};
        ASSERT_EQ(::lstat(device.c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode)) << device;
    }
}

TEST_F(OutputForms, AFolderIsAnError)
{
    MakeFolder(In(kPacked));
    const ProgramRun run = Pack();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "Can't write file : " + In(kPacked) + "\n");
    EXPECT_EQ(TemporaryLeftovers(Dir()), std::vector<std::string>{});
}

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// The packed file holds the password in clear text: a user who closed it
// to others keeps it closed after the next pack.
TEST_F(OutputForms, AReplacedFileKeepsItsPermissionsAndANewOneTakesTheUmask)
{
    if (UnderWine())
        GTEST_SKIP() << "Windows keeps attributes, not POSIX modes (AReplacedFileKeepsItsAttributes)";
    const mode_t before = ::umask(027);
    const ProgramRun first = Pack();
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(ModeOf(In(kPacked)), 0640u);
    ::chmod(In(kPacked).c_str(), 0600);
    ::umask(022);
    const ProgramRun second = Pack();
    ::umask(before);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(ModeOf(In(kPacked)), 0600u);
}

TEST_F(OutputForms, AReplacedFileKeepsItsOwnerWhereTheProcessMaySetIt)
{
    if (UnderWine() || ::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    WriteFileBytes(In(kPacked), "earlier\r\n");
    ASSERT_EQ(::chown(In(kPacked).c_str(), 4321, 4322), 0);
    const ProgramRun run = Pack();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    struct stat st {};
    ASSERT_EQ(::stat(In(kPacked).c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
}

// Windows' attributes (here: hidden) stay with a replaced file.
TEST_F(OutputForms, AReplacedFileKeepsItsAttributes)
{
    if (!UnderWine())
        GTEST_SKIP() << "attributes are Windows'";
    WriteFileBytes(In(kPacked), "earlier\r\n");
    const auto attrib = [&](const std::string& flags) {
        std::vector<std::string> args{"cmd", "/c", "attrib"};
        if (!flags.empty())
            args.push_back(flags);
        args.push_back(ToWindowsPath(In(kPacked)));
        return RunProgram("/usr/lib/wine/wine64", args, {}).out;
    };
    attrib("+h");
    ASSERT_NE(attrib("").find('H'), std::string::npos) << "the hidden attribute did not take";
    const ProgramRun run = Pack();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(In(kPacked)), Golden("expected.pa0"));
    EXPECT_NE(attrib("").find('H'), std::string::npos) << "the replaced file lost its attribute";
}

// A process id that no system gives out (more than any pid_max).
const std::string kGonePid = "999999999";

TEST_F(OrderTest, LeftoversOfAKilledRunGoWithTheNextRunIntoTheFolder)
{
    MakeGoldenOrder();
    const std::vector<std::string> gone{"Pack.tmp." + kGonePid + ".0", "UnPack.tmp." + kGonePid + ".3",
                                        "RomPrep.tmp." + kGonePid + ".1", "DevIni.tmp." + kGonePid + ".0",
                                        "SrecConv.tmp." + kGonePid + ".2", "ravelist.ini.tmp." + kGonePid + ".0"};
    for (const std::string& name : gone)
        WriteFileBytes(In(name), "a killed run's temporary file holding Secret#1\r\n");
    // Not ours, or not gone: these stay.
    std::vector<std::string> kept{"Pack.tmp", "Pack.tmp." + kGonePid, "Pack.tmp.x.0", "notes.Pack.tmp.1.0"};
    if (!UnderWine())
        kept.push_back("Pack.tmp." + std::to_string(::getpid()) + ".0"); // this test's own process runs
    for (const std::string& name : kept)
        WriteFileBytes(In(name), "not a leftover\r\n");
    const std::string linkName = "UnPack.tmp." + kGonePid + ".9";
    if (!UnderWine()) {
        SymLink("rom.s", In(linkName));
        kept.push_back(linkName);
    }

    const ProgramRun run = Ravelist({"-p", "-d", Dir(), Ini()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const std::string& name : gone)
        EXPECT_FALSE(Exists(In(name))) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(Exists(In(name))) << name;
    EXPECT_EQ(ReadFileBytes(In("rom.s")), Golden("rom.s")) << "a link was followed";
}

// While a pack is under way its packed file has no name in the folder
// (Linux): a run killed now leaves nothing behind.
TEST_F(OrderTest, AnUnfinishedPackedFileHasNoNameInTheFolder)
{
    if (UnderWine())
        GTEST_SKIP() << "Windows has no unnamed files";
    MakeGoldenOrder();
    // The ROM data file is a FIFO: the pack waits in the middle of it.
    const std::string rom = Golden("rom.s");
    ::unlink(In("rom.s").c_str());
    ASSERT_EQ(::mkfifo(In("rom.s").c_str(), 0644), 0);
    std::vector<std::string> seen;
    std::thread writer([&] {
        const int fd = ::open(In("rom.s").c_str(), O_WRONLY | O_CLOEXEC);
        const std::size_t half = rom.size() / 2;
        EXPECT_EQ(::write(fd, rom.data(), half), static_cast<ssize_t>(half));
        // The pack has its output open by now, or will have within the
        // wait: the first part of the ROM file was read.
        ::usleep(300000);
        seen = FolderEntries(Dir());
        EXPECT_EQ(::write(fd, rom.data() + half, rom.size() - half), static_cast<ssize_t>(rom.size() - half));
        ::close(fd);
    });
    const ProgramRun run = Ravelist({"-p", "-d", Dir(), Ini()});
    writer.join();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> expected = kGoldenInputs;
    expected.insert(expected.end(), {"device.ini", "device.ini.desc"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
}

} // namespace
} // namespace e2e

namespace e2e {
namespace {

#ifdef RAVELIST_IO_FAULT_SHIM
// The disk's word on a sync, through the fault shim: every program syncs a
// finished file before its rename and the folder after it, and a sync that
// fails is a failed run that leaves the earlier file.
class Durability : public OrderTest {
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        if (UnderWine())
            GTEST_SKIP() << "the fault shim is Linux's";
        MakeGoldenOrder();
        WriteFileBytes(In("image.hex"), ":0410000001020304E2\n:00000001FF\n");
    }
    struct Program {
        std::string name;
        std::string exe;
        std::vector<std::string> args;
        std::string output;
        std::string err; // when a sync fails
    };
    std::vector<Program> Programs() const
    {
        const std::string out = Sub("out");
        WriteFileBytes(out + "/" + kPacked, Golden("expected.pa0"));
        return {
            {"pack", RAVELIST_EXE, {"-p", "-d", Dir(), Ini()}, In(kPacked), "Can't write file : " + In(kPacked) + "\n"},
            {"unpack", RAVELIST_EXE, {"-u", "-d", out, Ini()}, out + "/rom.s", "Can't write file : " + out + "/rom.s\n"},
            {"romprep", ROMPREP_EXE, {"-o", In("rom.out"), Ini(), In("image.hex")}, In("rom.out"),
             "romprep: cannot write " + In("rom.out") + ": Input/output error\n"},
        };
    }
    ProgramRun Run(const Program& p, const EnvironmentChanges& faults) const
    {
        EnvironmentChanges changes{{"XDG_CONFIG_HOME", m_root.File("cfg")},
                                   {"DISPLAY", std::nullopt},
                                   {"LD_PRELOAD", RAVELIST_IO_FAULT_SHIM},
                                   {"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"}};
        changes.insert(changes.end(), faults.begin(), faults.end());
        return RunProgram(p.exe, p.args, changes);
    }
};

TEST_F(Durability, TheFileIsSyncedBeforeItsNameAndTheFolderAfter)
{
    for (const Program& p : Programs()) {
        const std::string log = m_root.File("sync." + p.name);
        const ProgramRun run = Run(p, {{"IO_FAULT_LOG", log}});
        ASSERT_EQ(run.exitCode, 0) << p.name << ": " << run.err;
        const std::string synced = ReadFileBytes(log);
        // pack: the packed file, then the settings file; unpack: each of
        // its six files, then the settings file; romprep: its ROM file.
        const int nFiles = p.name == "pack" ? 2 : p.name == "unpack" ? 7 : 1;
        std::string expected;
        for (int i = 0; i < nFiles; ++i)
            expected += "file\nfolder\n";
        EXPECT_EQ(synced, expected) << p.name;
    }
}

TEST_F(Durability, AFailedSyncIsAFailedRunAndTheEarlierFileStays)
{
    for (const char* fault : {"file", "folder"}) {
        for (const Program& p : Programs()) {
            WriteFileBytes(p.output, "the earlier file\r\n");
            const ProgramRun run = Run(p, {{"IO_FAULT_FSYNC", fault}});
            EXPECT_EQ(run.exitCode, 1) << p.name << ", " << fault;
            EXPECT_EQ(run.err, p.err) << p.name << ", " << fault;
            if (std::string(fault) == "file") {
                EXPECT_EQ(ReadFileBytes(p.output), "the earlier file\r\n") << p.name;
            }
            EXPECT_EQ(TemporaryLeftovers(Dir()), std::vector<std::string>{}) << p.name;
        }
    }
}
#endif

} // namespace
} // namespace e2e
