#pragma once
// The temporary files of every program: how they are named, which are
// leftovers of a run that was killed, and the ones a signal must take with
// it. A temporary file is named BASE.PID.N in the folder of the file it
// will replace: BASE says which program made it ("Pack.tmp"), PID is that
// process's id and N counts within the process. So a later run can tell a
// file of a process that is gone, and remove it, from one that another run
// is still writing.

#include <string>

namespace platform {

// The BASE of the temporary files of each program, and all of them
// (srecconv, which shares no code, names its own the same way).
inline constexpr const char* kPackTemporaryBase = "Pack.tmp";
inline constexpr const char* kUnpackTemporaryBase = "UnPack.tmp";
inline constexpr const char* kRomprepTemporaryBase = "RomPrep.tmp";
inline constexpr const char* kDeviniTemporaryBase = "DevIni.tmp";
inline constexpr const char* kSrecconvTemporaryBase = "SrecConv.tmp";
inline constexpr const char* kSettingsTemporaryBase = "ravelist.ini.tmp";
extern const char* const kTemporaryBases[6];

std::string TemporaryName(const std::string& base, unsigned long pid, unsigned long n);

// Whether a name is BASE.PID.N for one of kTemporaryBases, digits only in
// PID and N; sets pid.
bool ParseTemporaryName(const std::string& name, unsigned long& pid);

// The id of this process.
unsigned long CurrentProcessId();

// Whether a process of that id runs on this machine (another user's too).
bool ProcessIsRunning(unsigned long pid);

// Removes the leftovers in a folder (a host path; empty is the current
// folder): the entries of our names whose process is gone, regular files
// only, never through a link. Called before an output is made there.
void RemoveLeftoverTemporaries(const std::string& hostFolder);

// The named temporary files that SIGINT, SIGTERM and SIGHUP (on Windows
// Ctrl+C, Ctrl+Break and closing the console) delete before the process
// ends as the signal would end it. A signal ignored when the first name
// was registered stays ignored. Returns a slot for ForgetTemporaryPath, or
// -1 when every slot is taken (the file is then left to the next run's
// clean-up). On Windows `handle` is the file's open handle, which must
// have been opened with DELETE access: an open file cannot be deleted by
// its name there, so the handler marks the handle for deletion instead.
int RegisterTemporaryPath(const std::string& hostPath, void* handle = nullptr);
void ForgetTemporaryPath(int slot);

} // namespace platform
