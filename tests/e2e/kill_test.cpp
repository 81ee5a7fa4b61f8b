// Runs cut short: each program is killed 25 times at random moments of a
// 16 MiB run, by SIGKILL, SIGINT, SIGTERM and SIGHUP in turn (devini, whose
// files are small, gets 25 runs however few of them a kill cuts short). Afterwards
// every output is either the earlier file or the complete new one, and no
// temporary file is left: none at all after the three signals, and after a
// SIGKILL none that the next run into the folder does not remove. Once as
// the programs run, and once with unnamed temporary files refused
// (IO_FAULT_NO_TMPFILE of the fault shim), as on a file system without
// them, where the signal handlers and the next run's clean-up must do it.

#include "e2e_support.h"

#include "platform/temporary_names.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace e2e {
namespace {

constexpr int kKills = 25;
constexpr int kSignals[] = {SIGKILL, SIGINT, SIGTERM, SIGHUP};

// One program's run: what it is started with, and the files it writes.
struct KilledRun {
    std::string exe;
    std::vector<std::string> args;
    std::vector<std::string> outputs;
    bool bQuick = false; // done in a moment: most kills come after its end
};

std::string Earlier(const std::string& path) { return "the earlier file at " + path + "\r\n"; }

// A whole file in large reads (the outputs are 40 MB of text).
std::string ReadWhole(const std::string& path)
{
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "(no file)";
    char block[1 << 16];
    ssize_t n;
    while ((n = ::read(fd, block, sizeof block)) > 0)
        bytes.append(block, static_cast<std::size_t>(n));
    ::close(fd);
    return bytes;
}

// The folder of a path.
std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

pid_t Start(const KilledRun& run, const EnvironmentChanges& changes)
{
    std::vector<std::string> env = ChangedEnvironment(changes);
    std::vector<char*> argv{const_cast<char*>(run.exe.c_str())};
    for (const std::string& a : run.args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        // The signals as a shell gives them to a command it starts.
        for (const int signal : kSignals)
            if (signal != SIGKILL)
                std::signal(signal, SIG_DFL);
        ::execve(run.exe.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

int Wait(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// The entries of the outputs' folders.
std::vector<std::string> Entries(const KilledRun& run)
{
    std::vector<std::string> found;
    std::vector<std::string> folders;
    for (const std::string& output : run.outputs) {
        const std::string folder = FolderOf(output);
        if (std::find(folders.begin(), folders.end(), folder) != folders.end())
            continue;
        folders.push_back(folder);
        for (const std::string& name : FolderEntries(folder))
            found.push_back(folder + "/" + name);
    }
    std::sort(found.begin(), found.end());
    return found;
}

// What a run left in the folders beyond what was there before it.
std::vector<std::string> LeftBehind(const KilledRun& run, const std::vector<std::string>& before)
{
    std::vector<std::string> left;
    for (const std::string& entry : Entries(run))
        if (!std::binary_search(before.begin(), before.end(), entry))
            left.push_back(entry);
    return left;
}

class KilledRuns : public OrderTest, public ::testing::WithParamInterface<bool> {
protected:
    // The 16 MiB order of the benchmark: a dense ROM image and the
    // example order's documents.
    void MakeLargeOrder()
    {
        const ProgramRun order = RunProgram(BENCH_TOOL_EXE, {"order", "dense32", "16384", Dir()}, {});
        ASSERT_EQ(order.exitCode, 0) << order.err;
        for (const char* name : {"option.fdc", "segment.sdc"})
            WriteFileBytes(In(name), ReadFileBytes(std::string(RAVELIST_SOURCE_DIR) + "/examples/order/" + name));
        const ProgramRun ini = RunProgram(DEVINI_EXE, {"build", In("device.desc"), Ini()}, {});
        ASSERT_EQ(ini.exitCode, 0) << ini.err;
    }

    EnvironmentChanges Environment() const
    {
        EnvironmentChanges changes{{"XDG_CONFIG_HOME", m_root.File("cfg")}, {"DISPLAY", std::nullopt}};
        if (GetParam()) {
#ifdef RAVELIST_IO_FAULT_SHIM
            changes.emplace_back("LD_PRELOAD", RAVELIST_IO_FAULT_SHIM);
#endif
            changes.emplace_back("IO_FAULT_NO_TMPFILE", "1");
            changes.emplace_back("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0");
        }
        return changes;
    }

    // Runs the program to its end for the new files and its duration (the
    // shortest of three runs), then kills it kKills times.
    void KillAtRandom(const KilledRun& run, unsigned seed)
    {
#ifdef __SANITIZE_ADDRESS__
        // What a kill leaves is the same in every build; the sanitizers'
        // programs run it three times slower and find nothing more here.
        GTEST_SKIP() << "the Release build's test";
#endif
#ifndef RAVELIST_IO_FAULT_SHIM
        if (GetParam())
            GTEST_SKIP() << "no fault shim in this build";
#endif
        auto duration = std::chrono::steady_clock::duration::max();
        for (int i = 0; i < 3; ++i) {
            for (const std::string& output : run.outputs)
                WriteFileBytes(output, Earlier(output));
            const auto start = std::chrono::steady_clock::now();
            const int status = Wait(Start(run, Environment()));
            duration = std::min(duration, std::chrono::steady_clock::now() - start);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << run.exe << " did not run through";
        }
        const std::vector<std::string> before = Entries(run);
        std::vector<std::string> complete;
        for (const std::string& output : run.outputs) {
            complete.push_back(ReadWhole(output));
            ASSERT_NE(complete.back(), Earlier(output)) << output;
        }

        // The moment of each kill is drawn from the length of a run; a run
        // that ends before its moment (the machine is less busy now) ends
        // uncut and makes the later moments fit the shorter runs. The runs
        // go on until kKills of them were cut short (at most three times as
        // many; a program done in a moment gets kKills runs).
        std::mt19937 random(seed);
        using std::chrono::microseconds;
        long long span = std::chrono::duration_cast<microseconds>(duration).count() * 11 / 10;
        int killedMidway = 0;
        const int nRuns = run.bQuick ? kKills : 3 * kKills;
        for (int i = 0; i < nRuns && killedMidway < kKills; ++i) {
            const int signal = kSignals[i % std::size(kSignals)];
            for (const std::string& output : run.outputs)
                WriteFileBytes(output, Earlier(output));
            const std::vector<std::string> beforeThisRun = Entries(run);
            const auto begin = std::chrono::steady_clock::now();
            const auto deadline = begin + microseconds(std::uniform_int_distribution<long long>(0, span)(random));
            const pid_t pid = Start(run, Environment());
            int ended = 0;
            bool bExited = false;
            while (!bExited && std::chrono::steady_clock::now() < deadline) {
                bExited = ::waitpid(pid, &ended, WNOHANG) == pid;
                if (!bExited)
                    std::this_thread::sleep_for(microseconds(200));
            }
            if (bExited) {
                const auto took = std::chrono::steady_clock::now() - begin;
                span = std::max<long long>(1, std::chrono::duration_cast<microseconds>(took).count() * 9 / 10);
            } else {
                ::kill(pid, signal);
                ended = Wait(pid);
            }
            if (WIFSIGNALED(ended))
                ++killedMidway;
            for (std::size_t k = 0; k < run.outputs.size(); ++k) {
                const std::string now = ReadWhole(run.outputs[k]);
                EXPECT_TRUE(now == Earlier(run.outputs[k]) || now == complete[k])
                    << run.outputs[k] << " is neither the earlier nor the new file after signal " << signal
                    << " (" << now.size() << " bytes)";
            }
            // After a SIGKILL only a temporary file of ours may stay, which
            // the next run removes.
            for (const std::string& left : LeftBehind(run, beforeThisRun)) {
                unsigned long owner = 0;
                const std::string name = left.substr(left.rfind('/') + 1);
                EXPECT_TRUE(signal == SIGKILL && platform::ParseTemporaryName(name, owner)
                            && owner == static_cast<unsigned long>(pid))
                    << left << " left after signal " << signal;
            }
        }
        // A SIGKILL may leave a named file; the next run removes it.
        ASSERT_EQ(Wait(Start(run, Environment())), 0);
        EXPECT_EQ(LeftBehind(run, before), std::vector<std::string>{});
        if (!run.bQuick) {
            EXPECT_EQ(killedMidway, kKills) << run.exe << ": too few kills fell in a run";
        }
    }
};

TEST_P(KilledRuns, PackLeavesTheEarlierOrTheNewPackedFile)
{
    if (!WindowsBin().empty())
        GTEST_SKIP() << "POSIX signals";
    MakeLargeOrder();
    KillAtRandom({RAVELIST_EXE, {"-p", "-s1", "M03", "-s2", "Secret#1", "-d", Dir(), Ini()}, {In("bench.pa0")}}, 1);
}

TEST_P(KilledRuns, UnpackLeavesTheEarlierOrTheNewFiles)
{
    if (!WindowsBin().empty())
        GTEST_SKIP() << "POSIX signals";
    MakeLargeOrder();
    const ProgramRun pack = Ravelist({"-p", "-d", Dir(), Ini()});
    ASSERT_EQ(pack.exitCode, 0) << pack.err;
    const std::string out = Sub("unpacked");
    WriteFileBytes(out + "/bench.pa0", ReadFileBytes(In("bench.pa0")));
    KillAtRandom({RAVELIST_EXE, {"-u", "-d", out, Ini()},
                  {out + "/rom.s", out + "/option.fdc", out + "/segment.sdc"}},
                 2);
}

TEST_P(KilledRuns, RomprepLeavesTheEarlierOrTheNewRomFile)
{
    if (!WindowsBin().empty())
        GTEST_SKIP() << "POSIX signals";
    MakeLargeOrder();
    std::string image(16u << 20, '\0');
    std::mt19937 bytes(7);
    for (char& c : image)
        c = static_cast<char>(bytes() & 0xFF);
    WriteFileBytes(In("app.bin"), image);
    KillAtRandom({ROMPREP_EXE, {"-o", In("out.s"), Ini(), "--binary-at", "0", In("app.bin")}, {In("out.s")}}, 3);
}

TEST_P(KilledRuns, SrecconvLeavesTheEarlierOrTheNewFile)
{
    if (!WindowsBin().empty())
        GTEST_SKIP() << "POSIX signals";
    MakeLargeOrder();
    KillAtRandom({SRECCONV_EXE, {"-f", "0xFF", "-s", "3", "-l", "32", "-o", In("out.s37"), In("rom.s")},
                  {In("out.s37")}},
                 4);
}

TEST_P(KilledRuns, DeviniLeavesTheEarlierOrTheNewFile)
{
    if (!WindowsBin().empty())
        GTEST_SKIP() << "POSIX signals";
    MakeLargeOrder();
    KillAtRandom({DEVINI_EXE, {"build", In("device.desc"), In("built.ini")}, {In("built.ini")}, true}, 5);
}

INSTANTIATE_TEST_SUITE_P(Temporaries, KilledRuns, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Named" : "AsTheProgramsMakeThem"; });

} // namespace
} // namespace e2e
