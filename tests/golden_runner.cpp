// Runs every case folder under golden/ through the command line in-process
// and compares stdout, stderr, the exit code and the output file exactly.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/compiler.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

using namespace ovik::testing_support;

// Shows control characters so a CR or tab difference is visible.
std::string visible(const std::string& s) {
  std::string out;
  for (char c : s) {
    // Line feeds stay as they are, so "a\r\n" becomes "a<CR>" plus a real line break and a
    // mismatch still reads line by line.
    if (c == '\r') out += "<CR>";
    else if (c == '\t') out += "<TAB>";
    else if (c == '\0') out += "<NUL>";
    else out += c;
  }
  return out;
}

class Golden : public testing::TestWithParam<std::string> {};

TEST_P(Golden, MatchesExactly) {
  const fs::path dir = fs::path(OVIK_GOLDEN_DIR) / GetParam();
  const fs::path work = scratch_folder("golden", GetParam());

  std::string text;
  if (read_file(dir / "source.pas", &text)) write_file(work / "source.pas", text);
  // An earlier out.asm is put in place before the run, so a case can pin down what happens to an
  // existing output file.
  if (read_file(dir / "before.asm", &text)) write_file(work / "out.asm", text);

  std::vector<std::string> args;
  if (read_file(dir / "args", &text)) {
    std::istringstream lines(text);
    // One argument per line, so an argument may contain blanks, and an empty line passes an empty
    // argument.
    std::string line;
    while (std::getline(lines, line)) args.push_back(line);
  } else {
    args.push_back("source.pas");
    args.push_back("out.asm");
  }
  int expected_exit = 0;
  // std::stoi stops at the first non-digit, so a line end after the number does no harm.
  if (read_file(dir / "exit", &text)) expected_exit = std::stoi(text);

  ToolRun run;
  {
    // The default arguments are relative names, so the run must happen while this object is alive.
    InFolder here(work);
    run = run_compiler(args);
  }

  EXPECT_EQ(run.code, expected_exit);
  EXPECT_EQ(visible(run.out), visible(read_or_empty(dir / "stdout"))) << "standard output";
  EXPECT_EQ(visible(run.err), visible(read_or_empty(dir / "stderr"))) << "standard error";
  std::string expected_output;
  std::string actual_output;
  const bool want_output = read_file(dir / "output.asm", &expected_output);
  const bool has_output = read_file(work / "out.asm", &actual_output);
  // Without output.asm the case demands that no out.asm remains, not even one copied from
  // before.asm.
  EXPECT_EQ(has_output, want_output) << "existence of out.asm";
  if (want_output && has_output) {
    EXPECT_EQ(visible(actual_output), visible(expected_output)) << "out.asm";
  }
  // The EXPECT checks do not return early, so a mismatch still reaches this cleanup.
  fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, testing::ValuesIn(case_names(OVIK_GOLDEN_DIR)),
                         [](const testing::TestParamInfo<std::string>& param) { return test_name(param.param); });

}  // namespace
