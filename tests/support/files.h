// Files and folders for the test runners: whole-file reads and writes byte
// for byte (no newline translation either way), the case folders of a
// data-driven suite, test names made from folder names, scratch folders and
// the working folder of a run. Nothing here knows the compiler or the
// simulator, so both subsystems' tests may use it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ovik::testing_support {

// True and the file's bytes in *text when the file can be read.
bool read_file(const std::filesystem::path& p, std::string* text);
// The file's bytes, or an empty string when it cannot be read.
std::string read_or_empty(const std::filesystem::path& p);
void write_file(const std::filesystem::path& p, const std::string& text);

// The names of the folders directly inside `dir`, sorted; none when `dir`
// cannot be read.
std::vector<std::string> case_names(const std::filesystem::path& dir);

// A name usable as a test name: every character other than a letter or a
// digit becomes '_'.
std::string test_name(const std::string& name);

// An empty folder `name` under a folder of the system's temporary folder
// that is this process's own ("ovik96-<suite>-<process id>").
std::filesystem::path scratch_folder(const std::string& suite, const std::string& name);

// Makes `dir` the working folder and restores the previous one however the
// scope is left.
class InFolder {
 public:
  explicit InFolder(const std::filesystem::path& dir);
  ~InFolder();
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path saved_;
};

// One in-process run of a command line: its exit code and what it printed.
struct ToolRun {
  int code = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

}  // namespace ovik::testing_support
