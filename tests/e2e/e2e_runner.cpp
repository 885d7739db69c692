// Compiles each case folder's Pascal program with ovik96 (once as given, once
// with -O), runs the assembler text on ovik96-sim, both in-process, and
// compares what the simulator prints (port lines, dumps) with the case's
// expect file exactly. The layout of a case folder is told in README.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "sim.h"
#include "support/compiler.h"
#include "support/files.h"
#include "support/simulator.h"

namespace fs = std::filesystem;

namespace {

using namespace ovik::testing_support;

// Blank-separated words of a small control file (args, options, source).
std::vector<std::string> words_of(const fs::path& p) {
  std::vector<std::string> words;
  std::string text;
  if (!read_file(p, &text)) return words;
  std::istringstream in(text);
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

fs::path cases_dir() {
  const char* over = std::getenv("OVIK_E2E_CASES");
  return over && *over ? fs::path(over) : fs::path(OVIK_E2E_CASES_DIR);
}

// One run of the compiler's command line in the working folder.
ToolRun compile(std::vector<std::string> args, const std::string& in, const std::string& out) {
  args.push_back(in);
  args.push_back(out);
  return run_compiler(args);
}

struct Param {
  std::string name;
  bool optimize = false;
  fs::path dir;  // the folder that holds the case folders
};

void PrintTo(const Param& p, std::ostream* os) { *os << p.name << (p.optimize ? " with -O" : " without -O"); }

std::vector<Param> params(const fs::path& dir) {
  std::vector<Param> all;
  for (const std::string& n : case_names(dir)) {
    all.push_back({n, false, dir});
    all.push_back({n, true, dir});
  }
  return all;
}

class EndToEnd : public testing::TestWithParam<Param> {};
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EndToEnd);

TEST_P(EndToEnd, SimulatorPrintsExpected) {
  const Param& p = GetParam();
  const fs::path dir = p.dir / p.name;
  const fs::path work = scratch_folder("e2e", p.name + (p.optimize ? "-O" : "-plain"));

  // The program is program.pas, or the repository file named in `source`;
  // every other .pas file of the folder is a unit.
  std::string text;
  std::vector<std::string> units;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const fs::path& f = entry.path();
    if (f.extension() != ".pas" || !read_file(f, &text)) continue;
    write_file(work / f.filename(), text);
    if (f.filename() != "program.pas") units.push_back(f.filename().string());
  }
  // `source` names repository files: the program first, then its units.
  const std::vector<std::string> source = words_of(dir / "source");
  for (std::size_t i = 0; i < source.size(); ++i) {
    ASSERT_TRUE(read_file(fs::path(OVIK_REPO_DIR) / source[i], &text)) << source[i];
    const std::string name = i == 0 ? "program.pas" : fs::path(source[i]).filename().string();
    write_file(work / name, text);
    if (i != 0) units.push_back(name);
  }
  std::sort(units.begin(), units.end());
  ASSERT_TRUE(fs::exists(work / "program.pas")) << "no program.pas and no source file in " << dir;

  std::vector<std::string> options = words_of(dir / "options");
  if (p.optimize) options.push_back("-O");
  const std::vector<std::string> unit_options = p.optimize ? std::vector<std::string>{"-O"} : std::vector<std::string>{};

  std::vector<std::string> sim_args = words_of(dir / "args");
  sim_args.push_back("program.asm");
  {
    InFolder in(work);
    for (const std::string& u : units) {
      const std::string a96 = fs::path(u).stem().string() + ".A96";
      ToolRun c = compile(unit_options, u, a96);
      ASSERT_EQ(c.code, ovik::kExitSuccess) << "unit " << u << ":\n" << c.out << c.err;
    }
    ToolRun c = compile(options, "program.pas", "program.asm");
    ASSERT_EQ(c.code, ovik::kExitSuccess) << "program.pas:\n" << c.out << c.err;
  }
  const ToolRun sim = run_simulator(sim_args, work);

  int expected_code = ovik96::sim::kExitOk;
  if (read_file(dir / "exit", &text)) expected_code = std::stoi(text);
  std::string expected;
  if (!(p.optimize && read_file(dir / "expect.O", &expected))) {
    ASSERT_TRUE(read_file(dir / "expect", &expected)) << "no expect file in " << dir;
  }

  EXPECT_EQ(sim.code, expected_code) << sim.err;
  EXPECT_EQ(sim.out, expected) << "simulator stderr:\n" << sim.err << "assembler text kept in " << work;
  if (!HasFailure()) fs::remove_all(work);
}

std::string case_test_name(const testing::TestParamInfo<Param>& param_info) {
  return test_name(param_info.param.name) + (param_info.param.optimize ? "_O" : "_plain");
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, testing::ValuesIn(params(cases_dir())), case_test_name);

}  // namespace
