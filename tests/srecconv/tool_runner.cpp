/*
 * Runs the program under test as a child process in a throwaway folder and compares everything it
 * leaves behind with a table case. A case writes its input files, starts the child, waits for it,
 * and then checks the captured streams, the exit status and the folder's files. When the
 * environment names a Windows program, the child is started through Wine instead, and the expected
 * texts are rewritten to match before the comparison.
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
// This is built from k_version_line, which must stay defined above it because initialisation
// follows the order in the file. as_windows_output searches for parts of these texts, so a change
// of wording here must be made there too.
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

temp_folder::temp_folder() {
  std::string pattern = (fs::temp_directory_path() / "srecconv-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs a writable buffer that ends in a null.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) {
    ADD_FAILURE() << "cannot create a temporary folder";
    return;
  }
  path_ = name.data();
}

temp_folder::~temp_folder() {
  // The path is empty when the constructor could not create a folder.
  if (path_.empty()) return;
  std::error_code ignored;
  // Folders a test made read-only must become writable again to be removed.
  for (const auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
    if (entry.is_directory(ignored)) {
      // Removing a file needs write permission on its folder, not on the file, so only folders are
      // changed. This happens before the iterator steps down into the folder.
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
  // The iterator visits only what lies below the top folder, so that one is handled separately.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

void temp_folder::write(const std::string& name, const std::string& content) const {
  fs::create_directories((path_ / name).parent_path());
  std::ofstream file(path_ / name, std::ios::binary | std::ios::trunc);
  file << content;
  ASSERT_TRUE(file.good()) << "cannot write " << name;
}

std::optional<std::string> temp_folder::read(const std::string& name) const {
  std::ifstream file(path_ / name, std::ios::binary);
  // A file that cannot be opened gives no value, while an empty file gives an empty string.
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::string> temp_folder::entries() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(path_)) {
    if (!entry.is_directory()) names.push_back(entry.path().lexically_relative(path_).string());
  }
  // Directory order is unspecified. expect_tool_case compares this list with the keys of a map,
  // which are sorted the same way.
  std::sort(names.begin(), names.end());
  return names;
}

const char* windows_program() {
  const char* exe = std::getenv("SRECCONV_WINDOWS_EXE");
  // A variable set to an empty string counts as unset.
  return exe != nullptr && *exe != '\0' ? exe : nullptr;
}

namespace {

const char* const k_wine = "/usr/lib/wine/wine64";

void replace_all(std::string& text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text. Otherwise replacing "\n" by "\r\n" would find its
  // own line feed again and never end. The searched text must not be empty.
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
  // Each pattern includes the text around the name, so that "srecconv" elsewhere in a message
  // stays as it is.
  replace_all(text, "srecconv 1.0.2", "srecconv.exe 1.0.2");
  replace_all(text, "Usage: srecconv [", "Usage: srecconv.exe [");
  replace_all(text, "srecconv:Convert Completed", "srecconv.exe:Convert Completed");
  replace_all(text, "srecconv: warning:", "srecconv.exe: warning:");
  return as_windows_file(text);
}

}  // namespace

tool_result run_srecconv(const temp_folder& folder, const std::vector<std::string>& args,
                         const tool_options& options) {
  // The captured streams go beside the folder, not into it, so entries() does not list them. Their
  // names come from the folder's unique name, which keeps parallel runs apart.
  const fs::path out_path = folder.path() / ".." /
                            (folder.path().filename().string() + ".stdout");
  const fs::path err_path = folder.path() / ".." /
                            (folder.path().filename().string() + ".stderr");

  std::vector<std::string> words;
  words.push_back(options.argv0);
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers refer to the strings in words, so words must be complete before this loop and
  // outlive the exec call.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  tool_result result;
  const pid_t child = ::fork();
  if (child < 0) {
    ADD_FAILURE() << "fork failed";
    return result;
  }
  if (child == 0) {
    const int out_fd = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err_fd = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // _exit ends the child without running the exit handlers or flushing the stream buffers it
    // inherited from the test process.
    if (out_fd < 0 || err_fd < 0 || ::dup2(out_fd, 1) < 0 || ::dup2(err_fd, 2) < 0 ||
        ::chdir(folder.path().c_str()) != 0) {
      ::_exit(127);
    }
    // Zero is a real limit; only a negative value means none. The limit also covers the two
    // capture files, and both it and the ignored signal stay in force across execv.
    if (options.file_size_limit >= 0) {
      // A write past the limit then fails with EFBIG instead of a signal.
      ::signal(SIGXFSZ, SIG_IGN);
      struct rlimit limit {};
      limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(options.file_size_limit);
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (const char* exe = windows_program()) {
      // Wine hands the program its command line as Windows would.
      std::vector<char*> wine_argv{const_cast<char*>(k_wine), const_cast<char*>(exe)};
      // The first word, options.argv0, is dropped here, and the closing null pointer is copied
      // along with the arguments.
      wine_argv.insert(wine_argv.end(), argv.begin() + 1, argv.end());
      ::execv(k_wine, wine_argv.data());
      ::_exit(127);
    }
    ::execv(SRECCONV_EXE, argv.data());
    ::_exit(127);
  }
  int status = 0;
  // A signal can interrupt the wait, so it is repeated until the child has been collected.
  while (::waitpid(child, &status, 0) < 0) {
  }
  // A child killed by a signal keeps the default exit code of -1.
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);

  auto slurp = [](const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  };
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

  // The expectation starts from the inputs, and the outputs replace or extend them. An input not
  // named among the outputs must therefore still be there, unchanged.
  std::map<std::string, std::string> expected = c.inputs;
  for (const auto& [name, content] : c.outputs) {
    // An output equal to its input is taken as a file the program did not write, so it keeps its
    // line ends under Windows too.
    const bool unchanged = c.inputs.count(name) != 0 && c.inputs.at(name) == content;
    expected[name] = windows && !unchanged ? as_windows_file(content) : content;
  }
  std::vector<std::string> expected_names;
  for (const auto& entry : expected) expected_names.push_back(entry.first);
  EXPECT_EQ(folder.entries(), expected_names);
  for (const auto& [name, content] : expected) {
    EXPECT_EQ(folder.read(name), std::optional<std::string>(content)) << "file " << name;
  }
}

std::string case_name(const tool_case& c) { return c.name; }

void PrintTo(const tool_case& c, std::ostream* os) { *os << c.name; }
