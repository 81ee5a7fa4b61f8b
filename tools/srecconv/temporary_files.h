// The temporary files srecconv writes its output into, and those that other
// runs left behind. A temporary file is named BASE.PID.N in the folder of the
// file it replaces: BASE says which program made it, PID is the id of the
// process that made it and N counts within that process. So a later run can
// tell a leftover of a process that is gone from a file another run is still
// writing, and remove only the leftover.
//
// The tools of the ravelist package name their temporary files the same way;
// srecconv removes their leftovers too, as they remove its own.
#pragma once

#include <string>
#include <string_view>

// The BASE of srecconv's temporary files.
inline constexpr std::string_view k_temporary_base = "SrecConv.tmp";

// "SrecConv.tmp.PID.N".
std::string temporary_name(unsigned long pid, unsigned long n);

// Whether a file name is BASE.PID.N for the BASE of any of the tools, PID and
// N decimal digits only; sets pid.
bool parse_temporary_name(std::string_view name, unsigned long& pid);

unsigned long current_process_id();

// Whether a process of that id runs on this machine (another user's too).
bool process_is_running(unsigned long pid);

// Removes the leftovers in a folder (empty: the current folder; else ending
// in its separator): the entries named as above whose process is gone, other
// than this process's. Regular files only, never through a link.
void remove_leftover_temporaries(const std::string& folder);

// The named temporary files that an interrupt takes with it: SIGINT, SIGTERM
// and SIGHUP on POSIX hosts, Ctrl+C, Ctrl+Break and closing the console on
// Windows. The handler deletes every registered file, then the process ends
// as the signal would have ended it. A signal ignored when the first file is
// registered stays ignored. Returns a slot for forget_temporary, or -1 when
// every slot is taken (the file is then left to the next run's clean-up).
int register_temporary(const std::string& path);
void forget_temporary(int slot);
