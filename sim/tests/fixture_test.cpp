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

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sim.h"

namespace fs = std::filesystem;

namespace {

auto read_or_empty(const fs::path& p) -> std::string {
  std::ifstream in(p, std::ios::binary);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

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

auto fixture_names() -> std::vector<std::string> {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(OVIK_SIM_FIXTURES)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Restores the current folder when the test ends, whatever happens.
class InFolder {
 public:
  explicit InFolder(const fs::path& dir) : saved_(fs::current_path()) { fs::current_path(dir); }
  ~InFolder() { fs::current_path(saved_); }
  InFolder(const InFolder&) = delete;
  auto operator=(const InFolder&) -> InFolder& = delete;

 private:
  fs::path saved_;
};

class Fixture : public testing::TestWithParam<std::string> {};

TEST_P(Fixture, MatchesExactly) {
  const fs::path dir = fs::path(OVIK_SIM_FIXTURES) / GetParam();
  std::vector<std::string> args = lines_of(read_or_empty(dir / "args"));
  if (args.empty()) args.push_back("program.asm");
  std::string exit_text = read_or_empty(dir / "exit");
  int expected_exit = exit_text.empty() ? 0 : std::stoi(exit_text);

  std::ostringstream out;
  std::ostringstream err;
  int code = 0;
  {
    InFolder here(dir);
    code = ovik96::sim::run_cli(args, out, err);
  }
  EXPECT_EQ(out.str(), read_or_empty(dir / "stdout"));
  EXPECT_EQ(err.str(), read_or_empty(dir / "stderr"));
  EXPECT_EQ(code, expected_exit);
}

INSTANTIATE_TEST_SUITE_P(Sim, Fixture, testing::ValuesIn(fixture_names()),
                         [](const testing::TestParamInfo<std::string>& p) {
                           std::string name = p.param;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
