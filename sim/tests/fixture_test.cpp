// Runs every folder under fixtures/ through the ovik96-sim command line
// in-process and compares stdout, stderr and the exit code exactly.
//
// A fixture folder holds:
//   program.asm   the program (plus any files it includes)
//   args          optional: the arguments, one per line (default: program.asm)
//   stdout        optional: the expected standard output (default: empty)
//   stderr        optional: the expected standard error (default: empty)
//   exit          optional: the expected exit code (default: 0)
// The tool runs with the fixture folder as the current folder, so messages
// name the files as the arguments do.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/simulator.h"

namespace fs = std::filesystem;

namespace {

using ovik::testing_support::case_names;
using ovik::testing_support::read_or_empty;
using ovik::testing_support::run_simulator;
using ovik::testing_support::test_name;
using ovik::testing_support::ToolRun;

auto lines_of(const std::string& text) -> std::vector<std::string> {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

class Fixture : public testing::TestWithParam<std::string> {};

TEST_P(Fixture, MatchesExactly) {
  const fs::path dir = fs::path(OVIK_SIM_FIXTURES) / GetParam();
  std::vector<std::string> args = lines_of(read_or_empty(dir / "args"));
  if (args.empty()) args.push_back("program.asm");
  std::string exit_text = read_or_empty(dir / "exit");
  int expected_exit = exit_text.empty() ? 0 : std::stoi(exit_text);

  const ToolRun run = run_simulator(args, dir);
  EXPECT_EQ(run.out, read_or_empty(dir / "stdout"));
  EXPECT_EQ(run.err, read_or_empty(dir / "stderr"));
  EXPECT_EQ(run.code, expected_exit);
}

INSTANTIATE_TEST_SUITE_P(Sim, Fixture, testing::ValuesIn(case_names(OVIK_SIM_FIXTURES)),
                         [](const testing::TestParamInfo<std::string>& p) { return test_name(p.param); });

}  // namespace
