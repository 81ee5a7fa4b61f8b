/*
 * Runs srecconv as a child process inside a fresh folder and compares its streams, exit status and
 * files with what a test case expects. The inputs are written to the folder, the child starts
 * there with its output streams sent outside it, and once it has ended the streams are read back
 * and the folder's files compared. When the environment names a Windows program, the same run goes
 * through Wine, and the expected text is adapted to it first. A separate object keeps a Windows
 * process alive for as long as the object exists.
 */
#include "tool_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

const std::string k_version_line = "srecconv 1.0.2 (build Jun 14 2016)\n";
// Built from the version line, so that constant has to stay defined above this one: constants in
// one source file are initialised in the order they stand.
const std::string k_usage_text =
    k_version_line +
    "Usage: srecconv [OPTION] input_file\n"
    "  -w ADDRESS=WORD[,WORD...]         Overwrite ADDRESS by 16-bits WORD\n"
    "  -e                                Same as -w\n"
    "  -o NAME                           Specify the output file NAME\n"
    "  -f VALUE                          Fill memory gaps with VALUE\n"
    "                                    Default VALUE is 0xff\n"
    "  -t ADDRESS                        Pad memory up to ADDRESS\n"
    "  -r TYPE                           Remove S-records specified by TYPEs\n"
    "  -s TYPE                           Convert to S-record data TYPE(1/2/3)\n"
    "  -l LENGTH                         Specify LENGTH of the output data record\n"
    "  -h                                Display this output\n"
    "  -v                                Display version number\n";
const std::string k_completion_line = "srecconv:Convert Completed\n";

// mkdtemp replaces the six X in place, so it needs a writable, null-terminated copy of the
// pattern. When it fails, path_ stays empty, which the destructor takes as nothing to remove.
temp_folder::temp_folder() {
  std::string pattern = (fs::temp_directory_path() / "srecconv-test-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) {
    ADD_FAILURE() << "cannot create a temporary folder";
    return;
  }
  path_ = name.data();
}

temp_folder::~temp_folder() {
  if (path_.empty()) return;
  std::error_code ignored;
  // Folders a test made read-only must become writable again to be removed.
  for (const auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
    // The iterator enters a folder only when it moves on, so rights added here already count when
    // it goes down into that folder.
    if (entry.is_directory(ignored)) {
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

// The name may contain subfolders, which are created first. Binary mode keeps the bytes exactly as
// the test gives them.
void temp_folder::write(const std::string& name, const std::string& content) const {
  fs::create_directories((path_ / name).parent_path());
  std::ofstream file(path_ / name, std::ios::binary | std::ios::trunc);
  file << content;
  ASSERT_TRUE(file.good()) << "cannot write " << name;
}

// A file that cannot be opened gives nullopt, while an empty one gives an empty string, so a
// comparison tells the two apart.
std::optional<std::string> temp_folder::read(const std::string& name) const {
  std::ifstream file(path_ / name, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Folders themselves are left out; files inside them appear with their path relative to the root.
// Sorting is needed because directory iteration has no fixed order and callers compare the whole
// list.
std::vector<std::string> temp_folder::entries() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(path_)) {
    if (!entry.is_directory()) names.push_back(entry.path().lexically_relative(path_).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A variable that is set but empty counts as unset. The pointer refers to the environment's own
// storage, so callers must not free it.
const char* windows_program() {
  const char* exe = std::getenv("SRECCONV_WINDOWS_EXE");
  return exe != nullptr && *exe != '\0' ? exe : nullptr;
}

namespace {

const char* const k_wine = "/usr/lib/wine/wine64";

void replace_all(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text. With "\n" to "\r\n" in "a\nb", the match at 1 is
  // replaced and the search goes on at 3; starting again at 1 would find the same line end
  // forever.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// What the Windows program prints and writes instead of what the case
// expects of the POSIX one: its name is srecconv.exe, extension included,
// and its standard streams and the files it writes are text with CR LF line
// ends (of the standard error stream only the warning has one).
std::string as_windows_file(std::string text) {
  replace_all(text, "\n", "\r\n");
  return text;
}

std::string as_windows_output(std::string text) {
  replace_all(text, "srecconv 1.0.2", "srecconv.exe 1.0.2");
  replace_all(text, "Usage: srecconv [", "Usage: srecconv.exe [");
  replace_all(text, "srecconv:Convert Completed", "srecconv.exe:Convert Completed");
  replace_all(text, "srecconv: warning:", "srecconv.exe: warning:");
  return as_windows_file(text);
}

// Runs a program of Wine and returns what it printed on the standard output
// stream.
std::string wine_output(const std::vector<std::string>& args) {
  // Both ends close on exec, and dup2 gives the child copies without that flag, so the program
  // started holds just its three standard streams.
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(out[1], 1);
    ::dup2(null, 2);
    std::vector<std::string> words{k_wine};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execv(k_wine, argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  std::string text;
  char block[4096];
  ssize_t n;
  while ((n = ::read(out[0], block, sizeof block)) > 0) text.append(block, static_cast<std::size_t>(n));
  ::close(out[0]);
  // Waiting comes after the output is read to its end; a child with more output than the pipe
  // holds would otherwise block while this process waits for it.
  int status = 0;
  if (child > 0) ::waitpid(child, &status, 0);
  return text;
}

// The ids of the processes of that name, from the list the management
// command prints (UTF-16 text: the ASCII of it is every other byte).
std::vector<std::string> windows_process_ids(const std::string& name) {
  const std::string listed = wine_output({"wmic.exe", "process", "get", "name,processid"});
  std::string text;
  for (const char c : listed) {
    if (c != '\0') text += c;
  }
  std::vector<std::string> ids;
  std::istringstream lines(text);
  std::string image;
  std::string id;
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    // Lines with fewer than two words are skipped, and the heading line drops out because its
    // first word is not the name asked for.
    if (words >> image >> id && image == name) ids.push_back(id);
  }
  return ids;
}

}  // namespace

live_windows_process::live_windows_process() {
  // Only the child's standard input and output reach it: it sees the end
  // of its input once this object closes the other end.
  int in[2];
  int out[2];
  if (::pipe2(in, O_CLOEXEC) != 0) return;
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    return;
  }
  // Taken before the fork, so that the process started here can be told from those of the same
  // name already running.
  const std::vector<std::string> before = windows_process_ids("cmd.exe");
  child_ = ::fork();
  if (child_ == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(null, 2);
    ::execl(k_wine, k_wine, "cmd.exe", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  // Stored before the fork's result is checked, so the destructor closes both ends even when no
  // child was started.
  input_ = in[1];
  output_ = out[0];
  if (child_ < 0) return;
  // It runs once it answers.
  const std::string command = "echo ready\r\n";
  if (::write(input_, command.data(), command.size()) != static_cast<ssize_t>(command.size())) return;
  std::string said;
  char block[256];
  ssize_t n;
  // The answer may arrive in pieces, so the text is gathered until the word is complete. End of
  // output or a read error also ends the loop.
  while (said.find("ready") == std::string::npos && (n = ::read(output_, block, sizeof block)) > 0) {
    said.append(block, static_cast<std::size_t>(n));
  }
  for (const std::string& id : windows_process_ids("cmd.exe")) {
    if (std::find(before.begin(), before.end(), id) == before.end()) id_ = id;
  }
}

// The order matters: closing the input tells the child to finish, reading its output to the end
// keeps it from blocking on a full pipe, and only then is it waited for.
live_windows_process::~live_windows_process() {
  if (input_ >= 0) ::close(input_);
  if (output_ >= 0) {
    char block[256];
    while (::read(output_, block, sizeof block) > 0) {
    }
    ::close(output_);
  }
  int status = 0;
  if (child_ > 0) ::waitpid(child_, &status, 0);
}

tool_result run_srecconv(const temp_folder& folder, const std::vector<std::string>& args,
                         const tool_options& options) {
  // Both capture files lie beside the folder, named after it, so that entries() does not list them
  // among the files the program wrote.
  const fs::path out_path = folder.path() / ".." /
                            (folder.path().filename().string() + ".stdout");
  const fs::path err_path = folder.path() / ".." /
                            (folder.path().filename().string() + ".stderr");

  std::vector<std::string> words;
  words.push_back(options.argv0);
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers refer into words, which must not change from here until the exec.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  tool_result result;
  const pid_t child = ::fork();
  if (child < 0) {
    ADD_FAILURE() << "fork failed";
    return result;
  }
  if (child == 0) {
    const int out_fd = options.stdout_path.empty()
                           ? ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)
                           : ::open(options.stdout_path.c_str(), O_WRONLY);
    const int err_fd = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Any failure in this setup ends the child with 127, which the caller sees as the exit code.
    if (out_fd < 0 || err_fd < 0 || ::dup2(out_fd, 1) < 0 || ::dup2(err_fd, 2) < 0 ||
        ::chdir(folder.path().c_str()) != 0) {
      ::_exit(127);
    }
    // Set in the child alone, so the test process and later runs keep their own environment.
    for (const auto& [name, value] : options.environment) ::setenv(name.c_str(), value.c_str(), 1);
    // A negative value means no limit. The limit and the signal setting both survive the exec, and
    // the limit also holds for the captured stream files.
    if (options.file_size_limit >= 0) {
      if (options.killed_past_file_size_limit) {
        ::signal(SIGXFSZ, SIG_DFL);
        // The signal's default action also dumps core; a size of zero keeps a core file out of the
        // folder.
        struct rlimit no_core {};
        ::setrlimit(RLIMIT_CORE, &no_core);
      } else {
        // A write past the limit then fails with EFBIG instead of a signal.
        ::signal(SIGXFSZ, SIG_IGN);
      }
      struct rlimit limit {};
      limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(options.file_size_limit);
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (const char* exe = windows_program()) {
      // Wine hands the program its command line as Windows would.
      std::vector<char*> wine_argv{const_cast<char*>(k_wine), const_cast<char*>(exe)};
      // The first word, argv0, is dropped because the program's path takes its place; the closing
      // null pointer is copied along with the arguments.
      wine_argv.insert(wine_argv.end(), argv.begin() + 1, argv.end());
      ::execv(k_wine, wine_argv.data());
      ::_exit(127);
    }
    ::execv(SRECCONV_EXE, argv.data());
    ::_exit(127);
  }
  int status = 0;
  // A wait interrupted by a signal is repeated, since status is not filled in until the child has
  // been reaped.
  while (::waitpid(child, &status, 0) < 0) {
  }
  result.pid = static_cast<long>(child);
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);

  auto slurp = [](const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  };
  // With a stdout_path given, the capture file was never created and this yields an empty string.
  result.out = slurp(out_path);
  result.err = slurp(err_path);
  std::error_code ignored;
  fs::remove(out_path, ignored);
  fs::remove(err_path, ignored);
  return result;
}

void expect_tool_case(const tool_case& c) {
  temp_folder folder;
  for (const auto& [name, content] : c.inputs) folder.write(name, content);

  const tool_result result = run_srecconv(folder, c.args);
  const bool windows = windows_program() != nullptr;
  EXPECT_EQ(result.out, windows ? as_windows_output(c.out) : c.out);
  EXPECT_EQ(result.err, windows ? as_windows_output(c.err) : c.err);
  EXPECT_EQ(result.exit_code, c.exit_code);

  // Starting from the inputs means each must still be there with its content, unless the case
  // lists the same name among its outputs.
  std::map<std::string, std::string> expected = c.inputs;
  for (const auto& [name, content] : c.outputs) {
    // An input listed as an output with the same content keeps its plain line ends, as the test
    // wrote it; other outputs are expected with CR LF under Windows.
    const bool unchanged = c.inputs.count(name) != 0 && c.inputs.at(name) == content;
    expected[name] = windows && !unchanged ? as_windows_file(content) : content;
  }
  std::vector<std::string> expected_names;
  for (const auto& entry : expected) expected_names.push_back(entry.first);
  // The map's keys are in the same order as the sorted names from entries(), so a missing or an
  // extra file shows up here.
  EXPECT_EQ(folder.entries(), expected_names);
  for (const auto& [name, content] : expected) {
    EXPECT_EQ(folder.read(name), std::optional<std::string>(content)) << "file " << name;
  }
}

std::string case_name(const tool_case& c) { return c.name; }

// GoogleTest finds this overload by argument type and prints the name instead of the raw bytes of
// the struct.
void PrintTo(const tool_case& c, std::ostream* os) { *os << c.name; }
