// Free Pascal comparison: every program under cases/ is compiled natively by
// fpc, with prelude.inc supplying the dialect's port built-ins and types, and
// by ovik96 without and with -O; the simulator's port trace of each compiled
// program must equal the lines the native program prints. Cases named in the
// file `known` are registered as disabled tests. README.md tells the layout.
//
// `fpc_test --show NAME` runs one case and prints the three traces side by
// side instead of running the tests.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "sim.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

using ovik::testing_support::read_file;
using ovik::testing_support::write_file;

// The port window of every case: 8000..8191 (1F40h..1FFFh), between the data
// segment at 0400h and the code at 2080h.
const char* const kPortWindow = "8000:8191";
// Kept as text because it goes straight into the simulator's argument list after `--steps`; both
// builds of a case run with the same value.
const char* const kSteps = "20000000";

// `cases/`, `known` and `prelude.inc` are looked up under the first folder; the second receives
// one subfolder per case, named after it.
const fs::path kSourceDir = OVIK_FPC_SOURCE_DIR;
const fs::path kWorkDir = OVIK_FPC_WORK_DIR;

// A non-empty OVIK_FPC environment variable wins over the path fixed at build time. An empty
// result means there is no compiler: the test skips and `--show` gives up. The NOTFOUND check
// catches what CMake stores when its search fails.
std::string fpc_path() {
  const char* over = std::getenv("OVIK_FPC");
  std::string p = over && *over ? over : OVIK_FPC;
  if (p.empty() || p.find("NOTFOUND") != std::string::npos) return "";
  std::error_code ec;
  return fs::exists(p, ec) ? p : "";
}

// A final newline adds no extra entry, so "a\nb\n" and "a\nb" both give two lines; a carriage
// return before the newline is dropped.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// The disabled cases: `name: what goes wrong`, one a line; `#` lines and
// blank lines are comments.
std::map<std::string, std::string> known_cases() {
  std::map<std::string, std::string> known;
  std::string text;
  if (!read_file(kSourceDir / "known", &text)) return known;
  for (const std::string& raw : lines_of(text)) {
    const std::string line = trim(raw);
    if (line.empty() || line[0] == '#') continue;
    const auto colon = line.find(':');
    // Only the first colon splits: `foo: bar: baz` gives the name `foo` and the note `bar: baz`.
    // Without a colon, substr(0, npos) takes the whole line as the name and the note stays empty,
    // which NamesOnlyExistingCases rejects. A repeated name keeps its last note.
    known[trim(line.substr(0, colon))] = colon == std::string::npos ? "" : trim(line.substr(colon + 1));
  }
  return known;
}

// Sorted because directory iteration has no fixed order. With the error code, a folder that cannot
// be opened gives an empty list instead of an exception.
std::vector<std::string> case_names() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(kSourceDir / "cases", ec))
    if (entry.path().extension() == ".pas") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The input list: the numbers of every `# in:` line, in order.
std::vector<long> inputs_of(const std::string& source) {
  std::vector<long> values;
  for (const std::string& line : lines_of(source)) {
    // rfind with position 0 tests for a prefix, so the marker must start in the first column.
    if (line.rfind("# in:", 0) != 0) continue;
    std::string rest = line.substr(5);
    // Commas and blanks both separate numbers: `# in: 1,2 3` gives 1, 2, 3. Reading a line stops
    // at the first word that is no number; later `# in:` lines still add theirs.
    std::replace(rest.begin(), rest.end(), ',', ' ');
    std::istringstream in(rest);
    long v = 0;
    while (in >> v) values.push_back(v);
  }
  return values;
}

// The cast matters: std::isalnum is undefined for negative values, which a plain char can hold.
bool ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Position of the word `word` in `s` at or after `from`, standing alone.
std::size_t find_word(const std::string& s, const std::string& word, std::size_t from = 0) {
  // A hit inside a longer identifier is passed over and the search resumes one character later:
  // for `program` in `programs; program x`, the hit at 0 fails on the `s` after it and 10 is
  // returned. Case counts.
  for (std::size_t p = s.find(word, from); p != std::string::npos; p = s.find(word, p + 1)) {
    const bool left = p == 0 || !ident_char(s[p - 1]);
    const bool right = p + word.size() >= s.size() || !ident_char(s[p + word.size()]);
    if (left && right) return p;
  }
  return std::string::npos;
}

// The program as Free Pascal reads it, line for line: directive lines become
// `//` comments, an `_asm` and the rest of its line a comment, `/` (the
// dialect's four-byte division) `div`, `array [n..` `array [0..` (the dialect
// numbers elements from 0 whatever n is), and the prelude is included right
// after the `;` that ends the program heading.
std::string fpc_source(const std::string& source) {
  // The two groups keep the original spacing around the lower bound, so only the bound changes:
  // `array [1..5]` becomes `array [0..5]`. Static, so the pattern is compiled once.
  static const std::regex array_bound(R"((array\s*\[\s*)[A-Za-z0-9_]+(\s*\.\.))");
  std::string out;
  bool in_heading = false, included = false;
  for (const std::string& line : lines_of(source)) {
    if (!line.empty() && line[0] == '#') {
      out += "//" + line.substr(1) + "\n";
      continue;
    }
    std::string code = line, comment;
    const std::size_t asm_at = find_word(code, "_asm");
    // Cut off before the slash replacement below; otherwise slashes in the assembler text, and the
    // `//` put in front of it, would turn into `div`.
    if (asm_at != std::string::npos) {
      comment = "//" + code.substr(asm_at);
      code = code.substr(0, asm_at);
    }
    std::string replaced;
    for (char c : code) replaced += c == '/' ? std::string(" div ") : std::string(1, c);
    code.clear();
    std::smatch m;
    // Each rewritten part moves to `code` and the search goes on in the remainder only. Searching
    // the rewritten text again would match the new 0 forever. For `a: array [1..4] of byte`,
    // `code` gets `a: array [0..` and `4] of byte` remains. The match points into `replaced`, so
    // it is used up before that string is overwritten.
    while (std::regex_search(replaced, m, array_bound)) {
      code += m.prefix().str() + m[1].str() + "0" + m[2].str();
      replaced = m.suffix().str();
    }
    code += replaced;
    if (!included) {
      std::size_t from = 0;
      // The heading may span several lines: `in_heading` stays set until a `;` turns up. On the
      // line with `program` the search starts at that word, so an earlier `;` is not taken; on
      // later lines it starts at 0.
      if (!in_heading) {
        const std::size_t p = find_word(code, "program");
        if (p != std::string::npos) {
          in_heading = true;
          from = p;
        }
      }
      const std::size_t semi = in_heading ? code.find(';', from) : std::string::npos;
      if (semi != std::string::npos) {
        // Inserted on the same line, not as a new one, so line numbers in fpc's messages still fit
        // the case's source.
        code.insert(semi + 1, " {$I prelude.inc}");
        included = true;
      }
    }
    out += code + comment + "\n";
  }
  return out;
}

// Gives the command's exit code, or -1 when it could not be started or did not end normally; -1
// cannot clash with a real exit code.
int shell(const std::string& command) {
  const int status = std::system(command.c_str());
  if (status == -1 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Single quotes make the shell take blanks and `$` in a path literally.
std::string shell_quoted(const fs::path& p) {
  std::string q(1, '\'');
  q += p.string();
  q += '\'';
  return q;
}

// `code` stays -1 and `trace` empty when compilation fails. `log` holds the compiler's output,
// followed by the program's stderr once it has run.
struct Native {
  bool compiled = false;
  int code = -1;
  std::string trace, log;
};

// `sim_code` stays -1 when the compiler fails, since the simulator is then not started.
struct Compiled {
  int compile_code = -1;
  std::string compile_text;
  int sim_code = -1;
  std::string trace, sim_err;
};

// Both ovik96 builds are judged against the native trace, not against each other.
struct Outcome {
  Native native;
  Compiled plain, optimized;
};

// Restores the working folder however the caller is left.
class InFolder {
 public:
  // The working folder belongs to the whole process, so the old one is saved before the change.
  // Copying is deleted because a second destructor would switch folders again.
  explicit InFolder(const fs::path& dir) : old_(fs::current_path()) { fs::current_path(dir); }
  ~InFolder() { fs::current_path(old_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  fs::path old_;
};

// Leaves its files in `work`: the translated source, the input, the logs and the trace. The native
// program reads its inputs from stdin, one number a line.
Native run_native(const std::string& fpc, const fs::path& work, const std::string& source,
                  const std::vector<long>& inputs) {
  Native n;
  write_file(work / "fpc.pas", fpc_source(source));
  std::string input;
  for (long v : inputs) input += std::to_string(v) + "\n";
  write_file(work / "input.txt", input);
  const std::string cd = "cd " + shell_quoted(work) + " && ";
  n.compiled = shell(cd + shell_quoted(fpc) + " -Mfpc -Fi" + shell_quoted(kSourceDir) + " -ofpc_native fpc.pas > fpc.log 2>&1") == 0;
  read_file(work / "fpc.log", &n.log);
  if (!n.compiled) return n;
  // Stderr goes to its own file, so run-time messages cannot mix with the trace being compared.
  n.code = shell(cd + "./fpc_native < input.txt > fpc.trace 2> fpc.err");
  read_file(work / "fpc.trace", &n.trace);
  std::string err;
  if (read_file(work / "fpc.err", &err)) n.log += err;
  return n;
}

Compiled run_ovik(const fs::path& work, const std::vector<long>& inputs, bool optimize) {
  Compiled c;
  // Separate names keep both assembler texts side by side in the case's folder.
  const std::string asm_name = optimize ? "program-O.asm" : "program.asm";
  // The file names below are relative, so the folder must be entered first; it is restored on the
  // early return too.
  InFolder in(work);
  // The compiler's list starts with the program name, as in argv; the simulator's list below
  // starts directly with its options.
  std::vector<std::string> args{"ovik96"};
  if (optimize) args.push_back("-O");
  args.push_back("program.pas");
  args.push_back(asm_name);
  std::ostringstream out, err;
  c.compile_code = ovik::run_command_line(args, out, err);
  c.compile_text = out.str() + err.str();
  if (c.compile_code != ovik::kExitSuccess) return c;
  std::vector<std::string> sim_args{"--port", kPortWindow, "--steps", kSteps};
  // The same numbers the native program reads line by line are passed here as one comma-separated
  // word; without inputs `--in` is left out.
  if (!inputs.empty()) {
    std::string list;
    for (long v : inputs) {
      if (!list.empty()) list += ',';
      list += std::to_string(v);
    }
    sim_args.push_back("--in");
    sim_args.push_back(list);
  }
  sim_args.push_back(asm_name);
  std::ostringstream sim_out, sim_err;
  c.sim_code = ovik96::sim::run_cli(sim_args, sim_out, sim_err);
  c.trace = sim_out.str();
  c.sim_err = sim_err.str();
  return c;
}

// Runs one case in a fresh folder under the build tree.
Outcome run_case(const std::string& fpc, const std::string& name, fs::path* work_out) {
  Outcome o;
  const fs::path work = kWorkDir / name;
  *work_out = work;
  // A failed run leaves its folder behind, so old logs and traces must go before they could be
  // read as new ones.
  fs::remove_all(work);
  fs::create_directories(work);
  std::string source;
  // An unreadable case returns the default outcome, whose `native.compiled` is false, so the test
  // fails instead of comparing empty traces.
  if (!read_file(kSourceDir / "cases" / (name + ".pas"), &source)) return o;
  write_file(work / "program.pas", source);
  const std::vector<long> inputs = inputs_of(source);
  o.native = run_native(fpc, work, source, inputs);
  o.plain = run_ovik(work, inputs, false);
  o.optimized = run_ovik(work, inputs, true);
  return o;
}

// "line N: fpc `...`, ovik96 `...`" for the first line where the traces part.
std::string first_difference(const std::string& expected, const std::string& actual) {
  const std::vector<std::string> e = lines_of(expected), a = lines_of(actual);
  for (std::size_t i = 0; i < std::max(e.size(), a.size()); ++i) {
    const std::string le = i < e.size() ? "`" + e[i] + "`" : "(no line)";
    const std::string la = i < a.size() ? "`" + a[i] + "`" : "(no line)";
    if (le != la) return "line " + std::to_string(i + 1) + ": fpc " + le + ", ovik96 " + la;
  }
  return "";
}

// A failed ASSERT leaves only this function, so the caller still checks the other build. A failing
// compile ends the check here, as there is no trace to compare.
void check_side(const Native& native, const Compiled& c, const char* label) {
  SCOPED_TRACE(label);
  ASSERT_EQ(c.compile_code, ovik::kExitSuccess) << "ovik96 " << label << " failed:\n" << c.compile_text;
  EXPECT_EQ(c.sim_code, ovik96::sim::kExitOk) << "ovik96-sim " << label << ": " << c.sim_err;
  EXPECT_TRUE(c.trace == native.trace) << "ovik96 " << label << ", first difference: "
                                       << first_difference(native.trace, c.trace) << "\nfpc trace:\n"
                                       << native.trace << "ovik96 " << label << " trace:\n"
                                       << c.trace;
}

struct Param {
  std::string name;
};

void PrintTo(const Param& p, std::ostream* os) { *os << p.name; }

// Called with false and true, it splits the cases in two: each lands in exactly one of the two
// suites below.
std::vector<Param> params(bool known) {
  const std::map<std::string, std::string> k = known_cases();
  std::vector<Param> all;
  for (const std::string& n : case_names())
    if ((k.count(n) != 0) == known) all.push_back({n});
  return all;
}

class Fpc : public testing::TestWithParam<Param> {};
// Keeps GoogleTest from reporting a failure when there are no cases to instantiate.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Fpc);

TEST_P(Fpc, TracesEqual) {
  const std::string fpc = fpc_path();
  if (fpc.empty()) GTEST_SKIP() << "fpc (Free Pascal) not found: the Free Pascal comparison is skipped";
  fs::path work;
  const Outcome o = run_case(fpc, GetParam().name, &work);
  ASSERT_TRUE(o.native.compiled) << "fpc could not compile " << (work / "fpc.pas") << ":\n" << o.native.log;
  ASSERT_EQ(o.native.code, 0) << "the native program failed:\n" << o.native.log;
  check_side(o.native, o.plain, "without -O");
  check_side(o.native, o.optimized, "with -O");
  // After a failure the folder stays, so the generated files can be examined.
  if (!HasFailure()) fs::remove_all(work);
}

// GoogleTest allows only letters, digits and underscores here, and names must stay unique: `a-b`
// and `a_b` would both become `a_b`.
std::string test_name(const testing::TestParamInfo<Param>& info) {
  std::string name;
  for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, Fpc, testing::ValuesIn(params(false)), test_name);
// GoogleTest skips suites whose name starts with DISABLED_ unless told to run disabled tests too.
INSTANTIATE_TEST_SUITE_P(DISABLED_Known, Fpc, testing::ValuesIn(params(true)), test_name);

// A name in `known` that is no case would keep nothing disabled.
TEST(FpcKnownList, NamesOnlyExistingCases) {
  const std::vector<std::string> names = case_names();
  for (const auto& [name, note] : known_cases()) {
    EXPECT_TRUE(std::find(names.begin(), names.end(), name) != names.end()) << "known names no case: " << name;
    EXPECT_FALSE(note.empty()) << "known entry without a note: " << name;
  }
}

// --show NAME: the three traces in columns, `*` where a line differs.
int show(const std::string& name) {
  const std::string fpc = fpc_path();
  if (fpc.empty()) {
    std::cerr << "fpc (Free Pascal) not found\n";
    // Differs from the 0 and 1 returned below for equal and differing traces.
    return 77;
  }
  fs::path work;
  const Outcome o = run_case(fpc, name, &work);
  std::cout << "case " << name << " (files in " << work.string() << ")\n";
  if (!o.native.compiled || o.native.code != 0) std::cout << "fpc side failed:\n" << o.native.log;
  for (const Compiled* c : {&o.plain, &o.optimized}) {
    if (c->compile_code != ovik::kExitSuccess) std::cout << "ovik96 exit " << c->compile_code << ":\n" << c->compile_text;
    if (!c->sim_err.empty()) std::cout << "ovik96-sim: " << c->sim_err;
  }
  const std::vector<std::string> cols[3] = {lines_of(o.native.trace), lines_of(o.plain.trace),
                                            lines_of(o.optimized.trace)};
  const std::size_t rows = std::max({cols[0].size(), cols[1].size(), cols[2].size()});
  // Past the end of a shorter trace the cell is empty, so all three columns can be walked to the
  // longest one's length.
  auto cell = [&](int c, std::size_t r) { return r < cols[c].size() ? cols[c][r] : std::string(); };
  // Fills to 30 characters, so `fpc` gets 27 blanks; longer text is not cut and pushes its row to
  // the right.
  auto pad = [](std::string s) { return s.size() < 30 ? s + std::string(30 - s.size(), ' ') : s; };
  std::cout << "  " << pad("fpc") << " | " << pad("ovik96") << " | ovik96 -O\n";
  bool same = true;
  for (std::size_t r = 0; r < rows; ++r) {
    const bool differs = cell(1, r) != cell(0, r) || cell(2, r) != cell(0, r);
    same = same && !differs;
    std::cout << (differs ? "* " : "  ") << pad(cell(0, r)) << " | " << pad(cell(1, r)) << " | " << cell(2, r) << "\n";
  }
  const char* labels[2] = {"without -O", "with -O"};
  const Compiled* sides[2] = {&o.plain, &o.optimized};
  for (int i = 0; i < 2; ++i) {
    const std::string d = first_difference(o.native.trace, sides[i]->trace);
    // Matching traces are not enough: two sides that both failed to build would have equal, empty
    // ones. Compiler and simulator must both have succeeded, and the native side is held to the
    // same below.
    const bool ran = sides[i]->compile_code == ovik::kExitSuccess && sides[i]->sim_code == ovik96::sim::kExitOk;
    same = same && ran;
    if (!d.empty()) std::cout << "first difference " << labels[i] << ": " << d << "\n";
  }
  same = same && o.native.compiled && o.native.code == 0;
  std::cout << (same ? "traces equal\n" : "traces differ\n");
  return same ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Handled before GoogleTest starts, so no test runs. Any other argument list goes to GoogleTest,
  // including `--show` without a name.
  if (argc == 3 && std::string(argv[1]) == "--show") return show(argv[2]);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
