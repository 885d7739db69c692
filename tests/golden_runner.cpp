// Runs every case folder under golden/ through the command line in-process
// and compares stdout, stderr, the exit code and the output file exactly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

using ovik::testing_support::read_file;
using ovik::testing_support::write_file;

std::string read_or_empty(const fs::path& p) {
  std::string text;
  read_file(p, &text);
  return text;
}

// Shows control characters so a CR or tab difference is visible.
std::string visible(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\r') out += "<CR>";
    else if (c == '\t') out += "<TAB>";
    else if (c == '\0') out += "<NUL>";
    else out += c;
  }
  return out;
}

std::vector<std::string> case_names() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(OVIK_GOLDEN_DIR))
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class Golden : public testing::TestWithParam<std::string> {};

TEST_P(Golden, MatchesExactly) {
  const fs::path dir = fs::path(OVIK_GOLDEN_DIR) / GetParam();
  const fs::path work = fs::temp_directory_path() / ("ovik96-golden-" + std::to_string(getpid())) / GetParam();
  fs::remove_all(work);
  fs::create_directories(work);

  std::string text;
  if (read_file(dir / "source.pas", &text)) write_file(work / "source.pas", text);
  if (read_file(dir / "before.asm", &text)) write_file(work / "out.asm", text);

  std::vector<std::string> args{"ovik96"};
  if (read_file(dir / "args", &text)) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) args.push_back(line);
  } else {
    args.push_back("source.pas");
    args.push_back("out.asm");
  }
  int expected_exit = 0;
  if (read_file(dir / "exit", &text)) expected_exit = std::stoi(text);

  const fs::path old_cwd = fs::current_path();
  fs::current_path(work);
  std::ostringstream out, err;
  int code = ovik::run_command_line(args, out, err);
  fs::current_path(old_cwd);

  EXPECT_EQ(code, expected_exit);
  EXPECT_EQ(visible(out.str()), visible(read_or_empty(dir / "stdout"))) << "standard output";
  EXPECT_EQ(visible(err.str()), visible(read_or_empty(dir / "stderr"))) << "standard error";
  std::string expected_output;
  std::string actual_output;
  const bool want_output = read_file(dir / "output.asm", &expected_output);
  const bool has_output = read_file(work / "out.asm", &actual_output);
  EXPECT_EQ(has_output, want_output) << "existence of out.asm";
  if (want_output && has_output) {
    EXPECT_EQ(visible(actual_output), visible(expected_output)) << "out.asm";
  }
  fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, testing::ValuesIn(case_names()),
                         [](const testing::TestParamInfo<std::string>& param) {
                           std::string name;
                           for (char c : param.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

}  // namespace
