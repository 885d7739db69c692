// The whole flow, source to image to run: every end-to-end program and every
// bundled example is compiled (without and with -O), assembled by ovik96-asm,
// and run by ovik96-sim twice, from its text and from its image and map. The
// two runs must print the same port lines (with their step numbers), dumps and
// messages and end with the same exit code; the image must read back in
// srecord. A program the assembler refuses must be refused by the simulator
// with the same message.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "asm.h"
#include "machine.h"
#include "sim.h"
#include "srecord_check.h"
#include "support/compiler.h"
#include "support/files.h"
#include "support/simulator.h"

namespace fs = std::filesystem;
using namespace ovik::testing_support;

namespace {

auto words_of(const fs::path& p) -> std::vector<std::string> {
  std::vector<std::string> words;
  std::string text;
  if (!read_file(p, &text)) return words;
  std::istringstream in(text);
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

// One program: its Pascal files (the program first, then its units, as paths
// from the repository root or in a case folder) and the simulator's options.
struct Flow {
  std::string name;
  std::vector<fs::path> sources;
  std::vector<std::string> sim_args;
  bool optimize = false;
  std::string expect;  // when given: what both runs print, without the step stamps
};

void PrintTo(const Flow& f, std::ostream* os) { *os << f.name << (f.optimize ? " -O" : ""); }

auto flows() -> std::vector<Flow> {
  std::vector<Flow> all;
  const fs::path repo(OVIK_REPO_DIR);
  const fs::path cases = repo / "tests/e2e/cases";
  for (const std::string& n : case_names(cases)) {
    Flow f;
    f.name = "e2e_" + n;
    const fs::path dir = cases / n;
    if (fs::exists(dir / "program.pas")) f.sources.push_back(dir / "program.pas");
    for (const std::string& s : words_of(dir / "source")) f.sources.push_back(repo / s);
    std::vector<fs::path> units;
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.path().extension() == ".pas" && e.path().filename() != "program.pas") units.push_back(e.path());
    }
    std::sort(units.begin(), units.end());
    f.sources.insert(f.sources.end(), units.begin(), units.end());
    f.sim_args = words_of(dir / "args");
    for (const std::string& o : words_of(dir / "options")) f.sim_args.insert(f.sim_args.begin(), "#" + o);
    all.push_back(f);
  }
  // The examples as their README runs them.
  all.push_back({"example_blink", {repo / "examples/blink.pas"}, {"--port", "8000:8003", "--in", "1,1,0,1,0,0,1,1"}, false, {}});
  all.push_back({"example_average", {repo / "examples/average.pas"}, {"--port", "8000:8003", "--in", "10,20,30,40,50,60,70,80", "--dump", "total,round"}, false, {}});
  all.push_back({"example_meter", {repo / "examples/meter.pas", repo / "examples/scale.pas"},
                 {"--port", "8000:8003", "--in", "100,200,50,150", "--dump", "mv,n,conversions"}, false, {}});
  // Bodies longer than a conditional jump reaches (see the program's comment).
  all.push_back({"long_loop", {fs::path(OVIK_ASM_TEST_PROGRAMS) / "long_loop.pas"}, {"--port", "8000:8001", "--dump", "h"},
                 false,
                 "out word 1F40h = 0002h (2)\nout word 1F40h = 0004h (4)\nout word 1F40h = 0006h (6)\n"
                 "out word 1F40h = 0006h (6)\nh = 6 (0006h)\n"});
  std::vector<Flow> both;
  for (Flow f : all) {
    both.push_back(f);
    f.optimize = true;
    both.push_back(f);
  }
  return both;
}

class RoundTrip : public testing::TestWithParam<Flow> {};

TEST_P(RoundTrip, ImageRunsAsTheText) {
  const Flow& f = GetParam();
  const fs::path work = scratch_folder("asm-roundtrip", f.name + (f.optimize ? "-O" : ""));
  std::vector<std::string> options;
  std::vector<std::string> sim_args;
  for (const std::string& a : f.sim_args) {
    if (a[0] == '#') {
      options.push_back(a.substr(1));
    } else {
      sim_args.push_back(a);
    }
  }
  if (f.optimize) options.push_back("-O");
  std::string text;
  for (std::size_t i = 0; i < f.sources.size(); ++i) {
    ASSERT_TRUE(read_file(f.sources[i], &text)) << f.sources[i];
    write_file(work / (i == 0 ? fs::path("program.pas") : f.sources[i].filename()), text);
  }
  {
    InFolder in(work);
    for (std::size_t i = 1; i < f.sources.size(); ++i) {
      const std::string unit = f.sources[i].filename().string();
      std::vector<std::string> args = f.optimize ? std::vector<std::string>{"-O"} : std::vector<std::string>{};
      args.push_back(unit);
      args.push_back(fs::path(unit).stem().string() + ".A96");
      ToolRun c = run_compiler(args);
      ASSERT_EQ(c.code, 0) << unit << ":\n" << c.out << c.err;
    }
    std::vector<std::string> args = options;
    args.push_back("program.pas");
    args.push_back("program.asm");
    ToolRun c = run_compiler(args);
    ASSERT_EQ(c.code, 0) << c.out << c.err;
  }
  sim_args.insert(sim_args.begin(), {"--stamps", "--count"});
  std::vector<std::string> from_text = sim_args;
  from_text.push_back("program.asm");
  const ToolRun text_run = run_simulator(from_text, work);

  std::string assembled_error;
  {
    InFolder in(work);
    try {
      ovik96::assembler::Assembly a = ovik96::assembler::assemble_file("program.asm");
      write_file("program.hex", a.hex);
      write_file("program.map", a.map);
      if (!f.expect.empty()) {
        EXPECT_FALSE(a.program.data().rewrites.empty()) << "no jump needed rewriting";
      }
      expect_srecord_reads_back(a, f.name + (f.optimize ? "-O" : ""));
    } catch (const ovik96::sim::LoadError& e) {
      assembled_error = e.what();
    }
  }
  if (!assembled_error.empty()) {
    EXPECT_EQ(text_run.code, ovik96::sim::kExitLoadError);
    EXPECT_EQ(text_run.err, assembled_error + "\n");
    return;
  }
  std::vector<std::string> from_image = sim_args;
  for (const char* a : {"--hex", "program.hex", "--map", "program.map"}) from_image.emplace_back(a);
  const ToolRun image_run = run_simulator(from_image, work);
  EXPECT_EQ(image_run.code, text_run.code) << image_run.err;
  EXPECT_EQ(image_run.out, text_run.out);
  EXPECT_EQ(image_run.err, text_run.err);
  EXPECT_NE(text_run.out, "");
  if (!f.expect.empty()) {
    std::string plain;
    std::istringstream lines(image_run.out);
    std::string line;
    while (std::getline(lines, line)) {
      if (line.rfind("steps = ", 0) == 0) continue;
      if (!line.empty() && line[0] == '[') line = line.substr(line.find("] ") + 2);
      plain += line + "\n";
    }
    EXPECT_EQ(plain, f.expect);
  }
  if (!HasFailure()) fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(Asm, RoundTrip, testing::ValuesIn(flows()), [](const testing::TestParamInfo<Flow>& p) {
  return test_name(p.param.name) + (p.param.optimize ? "_O" : "_plain");
});

}  // namespace
