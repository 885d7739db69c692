// The documented limits: a chain of operators of any length compiles;
// parentheses, statements and routines nest 1000 deep; one level more ends
// with the line-numbered message of that limit.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "harness.h"
#include "support/simulator.h"

namespace ovik::robust {
namespace {

std::string repeat(const std::string& s, int n) {
  std::string r;
  r.reserve(s.size() * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// Lines that start with `prefix`.
long count_lines(const std::string& text, const std::string& prefix) {
  long n = 0;
  for (size_t at = 0; at < text.size();) {
    if (text.compare(at, prefix.size(), prefix) == 0) ++n;
    const size_t nl = text.find('\n', at);
    if (nl == std::string::npos) break;
    at = nl + 1;
  }
  return n;
}

constexpr int kTerms = 100000;

const char kDeclarations[] =
    "program p(a);\n"
    "var x, y: word; var b: byte; var c, d: boolean;\n";

struct ChainCase {
  const char* name;
  std::string statement;  // on line 4
  const char* instruction;  // written once per operator (0: not counted)
  long operators;
};

// Each chain has kTerms operands; it compiles with and without -O, and the
// whole chain is in the output.
TEST(Limits, ChainsOfAHundredThousandTermsCompile) {
  const ChainCase cases[] = {
      {"sum", "x := x" + repeat(" + y", kTerms - 1), "\tadd ", kTerms - 1},
      {"product", "x := x" + repeat(" * y", kTerms - 1), "\tmul ", kTerms - 1},
      {"and", "c := c" + repeat(" and d", kTerms - 1), "\tandb ", kTerms - 1},
      {"or", "c := c" + repeat(" or d", kTerms - 1), "\torb ", kTerms - 1},
      {"relations in a chain", "c := x < y" + repeat(" and (x <= y) or (y <> x)", (kTerms - 1) / 2), nullptr, 0},
      {"sum compared", "c := x" + repeat(" + y", kTerms - 2) + " > x", nullptr, 0},
      {"mixed", "x := x" + repeat(" + y * 2 - x div 3 or y", (kTerms - 1) / 4), nullptr, 0},
      {"bytes into a word", "x := b" + repeat(" + b", kTerms - 1), nullptr, 0},
  };
  for (const ChainCase& cc : cases) {
    for (bool optimize : {false, true}) {
      SCOPED_TRACE(std::string(cc.name) + (optimize ? " -O" : ""));
      const std::string source = std::string(kDeclarations) + "begin\n" + cc.statement + "\nend.\n";
      Result r = compile(source, optimize);
      EXPECT_EQ(check_invariants(source, r), "");
      ASSERT_EQ(r.code, kExitSuccess) << r.err;
      if (cc.instruction) {
        EXPECT_EQ(count_lines(r.asm_text, cc.instruction), cc.operators);
      }
    }
  }
}

// Shorter chains run on the simulator (one program each, to fit the
// code space): the values are those of the operators applied left to right
// in 16 bits, truth values in the low bit.
TEST(Limits, ChainsComputeTheirValue) {
  constexpr int kShort = 1000;
  uint16_t sum = 5;
  for (int i = 1; i < kShort; ++i) sum = static_cast<uint16_t>(sum + 7);
  uint16_t mixed = 5;
  for (int i = 0; i < kShort / 3; ++i) mixed = static_cast<uint16_t>(((mixed + 7 * 3) - 7) ^ 5);
  uint16_t product = 5;
  for (int i = 1; i < 20; ++i) product = static_cast<uint16_t>(product * 7);
  struct {
    const char* name;
    std::string statement;
    const char* variable;
    uint32_t value;
    uint32_t mask;
  } cases[] = {
      {"sum", "x := x" + repeat(" + y", kShort - 1), "x", sum, 0xFFFF},
      {"product", "x := x" + repeat(" * y", 19), "x", product, 0xFFFF},
      {"mixed", "x := x" + repeat(" + y * 3 - y xor 5", kShort / 3), "x", mixed, 0xFFFF},
      {"and", "c := (x < y)" + repeat(" and (y > x)", kShort / 2 - 1), "c", 1, 1},
      {"or", "c := (x > y)" + repeat(" or (y < x)", kShort / 2 - 1), "c", 0, 1},
      {"relation after a sum", "c := x" + repeat(" + y", kShort - 1) + " = " + std::to_string(sum), "c", 1, 1},
  };
  for (const auto& tc : cases) {
    for (bool optimize : {false, true}) {
      SCOPED_TRACE(std::string(tc.name) + (optimize ? " -O" : ""));
      const std::string source =
          std::string(kDeclarations) + "begin\nx := 5; y := 7;\n" + tc.statement + "\nend.\n";
      Result r = compile(source, optimize);
      ASSERT_EQ(r.code, kExitSuccess) << r.err;
      const testing_support::SimulatedRun sim(r.asm_text, "chain.asm", 10'000'000);
      ASSERT_EQ(sim.problem(), "");
      const int bytes = tc.mask == 1 ? 1 : 2;
      EXPECT_EQ(sim.value(tc.variable, bytes).value_or(0xDEAD) & tc.mask, tc.value);
    }
  }
}

struct NestCase {
  const char* name;
  // The source nested `depth` levels deep.
  std::string (*source)(int depth);
  const char* message;  // past the limit
  long line;            // of the message
};

std::string parentheses(int n) {
  return std::string(kDeclarations) + "begin\nx := " + repeat("(", n) + "x + 1" + repeat(")", n) + "\nend.\n";
}
std::string prefixes(int n) { return std::string(kDeclarations) + "begin\nx := " + repeat("- ", n) + "x\nend.\n"; }
// (Nested indexes hold a temporary each: the register file bounds them.)
std::string builtins(int n) {
  return std::string(kDeclarations) + "begin\nx := " + repeat("ord(", n) + "x" + repeat(")", n) + "\nend.\n";
}
std::string begins(int n) {
  return std::string(kDeclarations) + "begin\n" + repeat("begin ", n) + "x := 1" + repeat(" end", n) + "\nend.\n";
}
std::string ifs(int n) { return std::string(kDeclarations) + "begin\n" + repeat("if c then ", n) + "x := 1\nend.\n"; }
std::string whiles(int n) {
  return std::string(kDeclarations) + "begin\n" + repeat("while c do ", n) + "x := 1\nend.\n";
}
std::string routines(int n) {
  // The headings on line 3, the bodies on line 4.
  return std::string(kDeclarations) + repeat("procedure q; ", n) + "\n" + repeat("begin x := 1 end; ", n) +
         "\nbegin q end.\n";
}

// 1000 levels compile; 1001 end with the limit's message on their line.
TEST(Limits, ThousandLevelsNestAndOneMoreStops) {
  const NestCase cases[] = {
      {"parentheses", parentheses, "expression too complex", 4},
      {"prefix operators", prefixes, "expression too complex", 4},
      {"built-ins", builtins, "expression too complex", 4},
      {"begin", begins, "statements nested too deeply", 4},
      {"if", ifs, "statements nested too deeply", 4},
      {"while", whiles, "statements nested too deeply", 4},
      {"routines", routines, "routines nested too deeply", 3},
  };
  for (const NestCase& nc : cases) {
    for (bool optimize : {false, true}) {
      SCOPED_TRACE(std::string(nc.name) + (optimize ? " -O" : ""));
      const std::string deep = nc.source(1000);
      Result r = compile(deep, optimize);
      EXPECT_EQ(check_invariants(deep, r), "");
      EXPECT_EQ(r.code, kExitSuccess) << r.err;
      const std::string deeper = nc.source(1001);
      r = compile(deeper, optimize);
      EXPECT_EQ(check_invariants(deeper, r), "");
      EXPECT_EQ(r.code, kExitCompileError);
      EXPECT_EQ(r.err, "line " + std::to_string(nc.line) + ": " + nc.message + "\n");
    }
  }
}

// Every limit reached at once: 1000 routines around 999 statements around
// 1000 parentheses.
TEST(Limits, AllThreeLimitsAtOnce) {
  std::string source = std::string(kDeclarations) + repeat("procedure q; ", 1000) + "\nbegin " +
                       repeat("if c then while c do begin ", 333) + "x := " + repeat("(", 1000) + "x + 1" +
                       repeat(")", 1000) + repeat(" end", 333) + " end; " + repeat("begin end; ", 999) +
                       "\nbegin end.\n";
  for (bool optimize : {false, true}) {
    Result r = compile(source, optimize);
    EXPECT_EQ(r.code, kExitSuccess) << r.err;
  }
}

}  // namespace
}  // namespace ovik::robust
