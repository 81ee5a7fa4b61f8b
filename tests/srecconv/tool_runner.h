// Running the built srecconv program in a folder of its own and capturing
// what it prints.
#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with all its
// contents at the end of the test.
class temp_folder {
 public:
  temp_folder();
  ~temp_folder();
  temp_folder(const temp_folder&) = delete;
  temp_folder& operator=(const temp_folder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes a file, creating the folders of its path.
  void write(const std::string& name, const std::string& content) const;
  std::optional<std::string> read(const std::string& name) const;
  // Paths, relative to the folder, of every file in it and below it.
  std::vector<std::string> entries() const;

 private:
  std::filesystem::path path_;
};

struct tool_result {
  int exit_code = -1;  // -1 when the program did not exit normally
  int signal = 0;      // the signal that ended it, if one did
  long pid = 0;        // its process id
  std::string out;     // standard output
  std::string err;     // standard error
};

struct tool_options {
  std::string argv0 = "srecconv";
  long file_size_limit = -1;  // RLIMIT_FSIZE in bytes for the run; -1 = none
  // A write past that limit ends the program by SIGXFSZ (without a core
  // file), as a kill in the middle of its output would; else it fails with
  // EFBIG.
  bool killed_past_file_size_limit = false;
  // The standard output stream goes to this file instead of being captured
  // (result.out is then empty), such as /dev/full.
  std::string stdout_path;
  // Variables added to the program's environment.
  std::vector<std::pair<std::string, std::string>> environment;
};

// The Windows program to run under Wine instead of the POSIX one: the
// environment variable SRECCONV_WINDOWS_EXE names srecconv.exe
// (scripts/wine_test.sh sets it). Table cases then expect the program name
// srecconv.exe in its texts and CR LF in the files it writes and in the
// lines it prints. Null when unset.
const char* windows_program();

// Under Wine: a Windows process that runs until the object ends, a command
// processor waiting for its next command. id() is its Windows process id,
// empty when it could not be found.
class live_windows_process {
 public:
  live_windows_process();
  ~live_windows_process();
  live_windows_process(const live_windows_process&) = delete;
  live_windows_process& operator=(const live_windows_process&) = delete;

  const std::string& id() const { return id_; }

 private:
  int child_ = -1;
  int input_ = -1;   // its standard input; closing it ends the process
  int output_ = -1;  // its standard output
  std::string id_;
};

// Runs srecconv with the folder as its current folder.
tool_result run_srecconv(const temp_folder& folder, const std::vector<std::string>& args,
                         const tool_options& options = {});

// Usage text and version line of a program named srecconv.
extern const std::string k_version_line;
extern const std::string k_usage_text;
extern const std::string k_completion_line;

// A table case: input files, arguments, and everything the run must leave:
// the standard streams, the exit status and the files of the folder (every
// file not listed among inputs or outputs must be absent afterwards).
struct tool_case {
  std::string name;
  std::map<std::string, std::string> inputs;
  std::vector<std::string> args;
  std::string out;
  std::string err;
  int exit_code = 0;
  std::map<std::string, std::string> outputs;  // files expected afterwards
};

// Runs one case and checks all of it.
void expect_tool_case(const tool_case& c);

std::string case_name(const tool_case& c);
void PrintTo(const tool_case& c, std::ostream* os);
