#pragma once
// End-to-end helpers: run the built ravelist and devini programs with their
// output captured, on an order made in a temporary folder. Every run gets
// its own settings folder (XDG_CONFIG_HOME) and no display.

#include "model/device_description.h"
#include "model/device_info.h"
#include "support/checker_harness.h"
#include "support/golden_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace e2e {

using test_support::FolderEntries;
using test_support::ReadFileBytes;
using test_support::TempFolder;
using test_support::WriteFileBytes;

using test_support::kGolden;
using test_support::kGoldenInputs;

// The files the unpack of the golden order writes.
inline const std::vector<std::string> kGoldenOutputs{"rom.s",       "rom.hex",   "option.fdc",
                                                     "segment.sdc", "notes.usa", "empty.bin"};

inline std::string Golden(const std::string& name) { return ReadFileBytes(kGolden + name); }
inline std::string GoldenUnpacked(const std::string& name) { return ReadFileBytes(kGolden + "unpacked/" + name); }

struct ProgramRun {
    int exitCode = -1; // -1: did not end normally
    int signal = 0;    // the signal that ended the program, or 0
    std::string out;
    std::string err;
};

using EnvironmentChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

// The folder of the Windows programs (ravelist.exe, devini.exe, romprep.exe) when the
// environment variable RAVELIST_WINDOWS_BIN names it (scripts/wine_test.sh
// sets it): then every run goes to the Windows program under Wine. Empty
// otherwise.
inline std::string WindowsBin()
{
    const char* bin = std::getenv("RAVELIST_WINDOWS_BIN");
    return bin ? std::string(bin) : std::string();
}

// A POSIX path as the Windows program sees it: on drive Z:, which Wine maps
// to the root, with backslashes.
inline std::string ToWindowsPath(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return path;
    std::string windows = "Z:" + path;
    std::replace(windows.begin(), windows.end(), '/', '\\');
    return windows;
}

// What a Windows program printed, as the POSIX one would print it: its
// standard streams are text (CR LF becomes LF), and on every line the paths
// on drive Z: become POSIX paths again.
inline std::string FromWindowsOutput(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    std::size_t at = 0;
    while ((at = out.find("Z:\\", at)) != std::string::npos) {
        out.erase(at, 2);
        // Up to the end of the line, or to the next path on drive Z:.
        const std::size_t lineEnd = std::min(out.find('\n', at), out.size());
        const std::size_t end = std::min(lineEnd, out.find("Z:\\", at));
        for (std::size_t i = at; i < end; ++i)
            if (out[i] == '\\')
                out[i] = '/';
    }
    return out;
}

// A device description with the values of its path keys (input and output
// file paths, the packed file, the unpack source) in Windows form.
inline std::string WithWindowsPaths(const std::string& description)
{
    std::string out;
    std::size_t start = 0;
    while (start < description.size()) {
        std::size_t end = description.find('\n', start);
        if (end == std::string::npos)
            end = description.size();
        std::string line = description.substr(start, end - start);
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos) {
            const std::string key = line.substr(0, eq);
            const bool bPath = key.ends_with(".path") || key == "packed_file" || key == "unpack_source";
            if (bPath)
                line = key + "=" + ToWindowsPath(line.substr(eq + 1));
        }
        out += line;
        if (end < description.size())
            out += '\n';
        start = end + 1;
    }
    return out;
}

// This process's environment with the changes made: a variable named there
// takes its value, or is dropped where the value is none.
inline std::vector<std::string> ChangedEnvironment(const EnvironmentChanges& changes)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        const bool bChanged = std::any_of(changes.begin(), changes.end(),
                                          [&](const auto& change) { return change.first == name; });
        if (!bChanged)
            env.push_back(entry);
    }
    for (const auto& [name, value] : changes)
        if (value)
            env.push_back(name + "=" + *value);
    return env;
}

// A standard output that is a pipe whose reading end is already closed, as
// after `| head -1` has read its line and gone.
inline const std::string kClosedPipe = "<closed pipe>";

// Runs a program with the arguments, in the current folder (or in `folder`
// when one is named), with the environment changed as given; standard input
// is empty, or a pipe that holds `standardInput` and is closed behind it
// (a short text: what a pipe holds at once, 64 KiB), both output streams
// are captured (the standard output goes to `stdoutDevice` instead when one
// is named, /dev/full say, or kClosedPipe).
inline ProgramRun RunProgram(const std::string& posixExe, const std::vector<std::string>& posixArgs,
                             const EnvironmentChanges& changes, const std::string& stdoutDevice = "",
                             const std::string& folder = "",
                             const std::optional<std::string>& standardInput = std::nullopt)
{
    // Under Wine: the program of the same name with ".exe", the arguments'
    // paths in Windows form.
    const std::string name = posixExe.substr(posixExe.rfind('/') + 1);
    const bool bOurs = name == "ravelist" || name == "devini" || name == "srecconv" || name == "romprep";
    const std::string windowsBin = bOurs ? WindowsBin() : std::string();
    std::string exe = posixExe;
    std::vector<std::string> args = posixArgs;
    if (!windowsBin.empty()) {
        exe = "/usr/lib/wine/wine64";
        args = {windowsBin + "/" + name + ".exe"};
        for (const std::string& a : posixArgs)
            args.push_back(ToWindowsPath(a));
    }
    TempFolder capture;
    const std::string outPath = capture.File("stdout");
    const std::string errPath = capture.File("stderr");

    std::vector<std::string> env = ChangedEnvironment(changes);

    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    ProgramRun run;
    int outFd = -1;
    if (stdoutDevice == kClosedPipe) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) == 0) {
            ::close(ends[0]);
            outFd = ends[1];
        }
    } else {
        outFd = stdoutDevice.empty() ? ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)
                                     : ::open(stdoutDevice.c_str(), O_WRONLY | O_CLOEXEC);
    }
    const int errFd = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int inFd = -1;
    if (standardInput) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) == 0) {
            const bool bWritten = ::write(ends[1], standardInput->data(), standardInput->size())
                                  == static_cast<ssize_t>(standardInput->size());
            ::close(ends[1]);
            inFd = ends[0];
            if (!bWritten) {
                ::close(inFd);
                inFd = -1;
            }
        }
    } else {
        inFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    }
    if (outFd < 0 || errFd < 0 || inFd < 0) {
        run.err = "cannot open the capture files";
        return run;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(inFd, 0);
        ::dup2(outFd, 1);
        ::dup2(errFd, 2);
        if (!folder.empty() && ::chdir(folder.c_str()) != 0)
            ::_exit(126);
        ::execve(exe.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(outFd);
    ::close(errFd);
    ::close(inFd);
    int status = 0;
    if (pid > 0) {
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status))
            run.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status))
            run.signal = WTERMSIG(status);
    }
    run.out = ReadFileBytes(outPath);
    run.err = ReadFileBytes(errPath);
    if (!windowsBin.empty()) {
        run.out = FromWindowsOutput(run.out);
        run.err = FromWindowsOutput(run.err);
    }
    return run;
}

// Entries of a folder that a pack or unpack run would have left behind.
inline std::vector<std::string> TemporaryLeftovers(const std::string& folder)
{
    std::vector<std::string> left;
    for (const std::string& name : FolderEntries(folder))
        if (name.rfind("Pack.tmp", 0) == 0 || name.rfind("UnPack.tmp", 0) == 0)
            left.push_back(name);
    return left;
}

inline bool Exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

inline void MakeFolder(const std::string& path) { ::mkdir(path.c_str(), 0755); }

// The lines of a text that ends each line with CR LF, without their ends.
inline std::vector<std::string> CrLfLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

inline std::string JoinCrLf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// The text with one whole line (without its line end) replaced; the test
// fails when the line does not occur exactly once.
inline std::string ReplaceLine(const std::string& text, const std::string& from, const std::string& to)
{
    std::vector<std::string> lines = CrLfLines(text);
    const auto count = std::count(lines.begin(), lines.end(), from);
    EXPECT_EQ(count, 1) << "line " << from;
    std::replace(lines.begin(), lines.end(), from, to);
    return JoinCrLf(lines);
}

// The device model of the golden order, read from its description into an
// empty model.
inline void LoadGoldenModel(CDeviceInfo& model)
{
    int bNonSequential = 0;
    CDescriptionError error;
    const int ok = ParseDeviceDescription(Golden("device.desc"), model, bNonSequential, error);
    EXPECT_EQ(ok, 1) << "line " << error.m_nLine << ": " << error.m_strMessage;
}

// An order in a temporary folder: its files in order/, its settings folder
// in cfg/.
class OrderTest : public ::testing::Test {
protected:
    void SetUp() override { MakeFolder(Dir()); }

    std::string Dir() const { return m_root.File("order"); }
    std::string In(const std::string& name) const { return Dir() + "/" + name; }
    std::string Sub(const std::string& folder) const
    {
        const std::string path = m_root.File(folder);
        MakeFolder(path);
        return path;
    }
    std::string Ini() const { return In("device.ini"); }
    std::string SettingsPath() const { return m_root.File("cfg") + "/ravelist/ravelist.ini"; }
    std::string Settings() const
    {
        return Exists(SettingsPath()) ? ReadFileBytes(SettingsPath()) : std::string("(no settings file)");
    }
    // Checks the settings file after a run. Under Wine it lives beside
    // ravelist.exe, shared by every run, and holds the path upper-cased
    // (the Windows rule): there a written path is compared ignoring letter
    // case, and its absence cannot be told.
    void ExpectSettings(const std::string& expected, const std::string& note = "") const
    {
        if (WindowsBin().empty()) {
            EXPECT_EQ(Settings(), expected) << note;
            return;
        }
        if (expected == "(no settings file)")
            return;
        std::string actual = ReadFileBytes(WindowsBin() + "/ravelist.ini");
        if (actual.rfind("Z:\\", 0) == 0)
            actual.erase(0, 2);
        std::replace(actual.begin(), actual.end(), '\\', '/');
        auto upper = [](std::string text) {
            for (char& c : text)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return text;
        };
        EXPECT_EQ(upper(actual), upper(expected)) << note;
    }

    // Copies files of the golden order into a folder under new names.
    void CopyGolden(const std::string& folder, const std::vector<std::string>& names,
                    const std::string& newBase = "") const
    {
        for (const std::string& name : names) {
            const std::string target =
                newBase.empty() ? name : newBase + name.substr(name.rfind('.'));
            WriteFileBytes(folder + "/" + target, Golden(name));
        }
    }

    // Writes a description and builds the device INI file from it with devini.
    // Under Wine the absolute paths it names become Windows paths, as a
    // device INI file on Windows holds them.
    void BuildIni(const std::string& description, const std::string& iniPath)
    {
        const std::string descPath = iniPath + ".desc";
        WriteFileBytes(descPath, WindowsBin().empty() ? description : WithWindowsPaths(description));
        const ProgramRun run = RunProgram(DEVINI_EXE, {"build", descPath, iniPath}, {});
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }
    void BuildIni(const CDeviceInfo& model, const std::string& iniPath)
    {
        BuildIni(DescribeDeviceInfo(model, 0), iniPath);
    }

    // The golden order in order/: its data files and its INI file.
    void MakeGoldenOrder()
    {
        CopyGolden(Dir(), kGoldenInputs);
        BuildIni(Golden("device.desc"), Ini());
    }

    ProgramRun Ravelist(const std::vector<std::string>& args, const std::string& stdoutDevice = "") const
    {
        return RunProgram(RAVELIST_EXE, args,
                          {{"XDG_CONFIG_HOME", m_root.File("cfg")},
                           {"DISPLAY", std::nullopt},
                           {"WAYLAND_DISPLAY", std::nullopt}},
                          stdoutDevice);
    }

    TempFolder m_root;
};

} // namespace e2e
