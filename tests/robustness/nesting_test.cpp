// Nesting far beyond any limit, long operator chains and lists, and full
// tables: each ends in one line-numbered message, never in a stack overflow.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "harness.h"

namespace ovik::robust {
namespace {

constexpr int kDeep = 100000;

std::string repeat(const std::string& s, int n) {
  std::string r;
  r.reserve(s.size() * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// Declarations on lines 1 and 2; the construct under test is all on line 3.
const char kHead[] =
    "program p(a);\n"
    "var x: word; var c: boolean; var arr: array [0..9] of word; "
    "function f(n: word): word; begin f := n end; procedure q(n: word); begin end;\n";

struct DeepCase {
  const char* name;
  std::function<std::string()> line3;  // the body of the main block
};

// Each source nests one construct kDeep times: the compilation must stop
// with a line-numbered message on line 3.
TEST(DeepNesting, StopsWithAMessageOnTheLineOfTheNesting) {
  const DeepCase cases[] = {
      {"parentheses", [] { return "x := " + repeat("(", kDeep) + "1" + repeat(")", kDeep); }},
      {"unary minus", [] { return "x := " + repeat("- ", kDeep) + "1"; }},
      {"unary plus", [] { return "x := " + repeat("+ ", kDeep) + "1"; }},
      {"not", [] { return "c := " + repeat("not ", kDeep) + "c"; }},
      {"mixed unary", [] { return "x := " + repeat("- not + ", kDeep / 3) + "x"; }},
      {"array index", [] { return "x := " + repeat("arr[", kDeep) + "0" + repeat("]", kDeep); }},
      {"function call", [] { return "x := " + repeat("f(", kDeep) + "1" + repeat(")", kDeep); }},
      {"built-in", [] { return "x := " + repeat("ord(", kDeep) + "1" + repeat(")", kDeep); }},
      {"call argument", [] { return "q(" + repeat("f(", kDeep) + "x" + repeat(")", kDeep) + ")"; }},
      {"port address", [] { return "outp(" + repeat("(", kDeep) + "1" + repeat(")", kDeep) + ", 2)"; }},
      {"begin", [] { return repeat("begin ", kDeep) + "x := 1" + repeat(" end", kDeep); }},
      {"if", [] { return repeat("if c then ", kDeep) + "x := 1"; }},
      {"if else", [] { return repeat("if c then x := 1 else ", kDeep) + "x := 2"; }},
      {"while", [] { return repeat("while c do ", kDeep) + "x := 1"; }},
      {"repeat", [] { return repeat("repeat ", kDeep) + "x := 1" + repeat(" until c", kDeep); }},
      {"mixed statements",
       [] { return repeat("begin if c then while c do repeat ", kDeep / 4) + "x := 1" +
                   repeat(" until c end", kDeep / 4); }},
      {"condition", [] { return "if " + repeat("(", kDeep) + "c" + repeat(")", kDeep) + " then x := 1"; }},
  };
  for (const DeepCase& dc : cases) {
    for (bool optimize : {false, true}) {
      SCOPED_TRACE(std::string(dc.name) + (optimize ? " -O" : ""));
      const std::string source = kHead + std::string("begin ") + dc.line3() + "\nend.\n";
      Result r = compile(source, optimize);
      EXPECT_EQ(check_invariants(source, r), "");
      EXPECT_EQ(r.code, kExitCompileError);
      EXPECT_EQ(message_line(last_line(r.err)), std::optional<long>(3)) << r.err;
    }
  }
}

TEST(DeepNesting, RoutinesNestedInRoutines) {
  // The routine headings are all on line 2.
  const std::string source = "program p(a);\n" + repeat("procedure n; ", kDeep) + "\nbegin end.\n";
  for (bool optimize : {false, true}) {
    Result r = compile(source, optimize);
    EXPECT_EQ(check_invariants(source, r), "");
    EXPECT_EQ(r.code, kExitCompileError);
    EXPECT_EQ(message_line(last_line(r.err)), std::optional<long>(2)) << r.err;
  }
}

// Long flat chains build deep trees without deep recursion in the parser:
// the compiler either translates them or stops with a line-numbered
// message on their line.
TEST(LongChains, CompileOrStopOnTheirLine) {
  const DeepCase cases[] = {
      {"sum of constants", [] { return "x := 1" + repeat(" + 1", kDeep); }},
      {"sum of variables", [] { return "x := x" + repeat(" + x", kDeep); }},
      {"differences", [] { return "x := x" + repeat(" - 1", kDeep); }},
      {"products", [] { return "x := x" + repeat(" * x", kDeep); }},
      {"shifts", [] { return "x := x" + repeat(" shl 1", kDeep); }},
      {"boolean and", [] { return "c := c" + repeat(" and c", kDeep); }},
      {"boolean or", [] { return "c := c" + repeat(" or c", kDeep); }},
      {"mixed", [] { return "x := x" + repeat(" + x * 2 - x div 3 or x", kDeep / 4); }},
      {"argument list", [] { return "q(x" + repeat(", x", kDeep) + ")"; }},
      {"statement list", [] { return "x := 1" + repeat("; x := x + 1", kDeep); }},
      {"empty compound statements", [] { return "begin end" + repeat("; begin end", kDeep); }},
  };
  for (const DeepCase& dc : cases) {
    for (bool optimize : {false, true}) {
      SCOPED_TRACE(std::string(dc.name) + (optimize ? " -O" : ""));
      const std::string source = kHead + std::string("begin ") + dc.line3() + "\nend.\n";
      Result r = compile(source, optimize);
      EXPECT_EQ(check_invariants(source, r), "");
      if (r.code == kExitCompileError) {
        EXPECT_EQ(message_line(last_line(r.err)), std::optional<long>(3)) << r.err;
      }
    }
  }
}

// The symbol table holds 1024 entries and the lexemes array 16384 bytes;
// both end with their own message on the line of the name that no longer
// fits.
TEST(FullTables, SymbolTableAndLexemesArray) {
  std::string many = "var v0";
  for (int i = 1; i < 2000; ++i) many += ", v" + std::to_string(i);
  std::string longer = "var " + std::string(200, 'a') + "0";
  for (int i = 1; i < 200; ++i) longer += ", " + std::string(200, 'a') + std::to_string(i);
  struct {
    const char* name;
    std::string line2;
    const char* message;
  } cases[] = {
      {"many short names", many + ": word;", "line 2: symbol table full"},
      {"long names", longer + ": word;", "line 2: lexemes array full"},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    const std::string source = "program p(a);\n" + tc.line2 + "\nbegin end.\n";
    Result r = compile(source);
    EXPECT_EQ(check_invariants(source, r), "");
    EXPECT_EQ(r.code, kExitCompileError);
    EXPECT_EQ(r.err, std::string(tc.message) + "\n");
  }
}

// Lists whose length is bounded only by the tables.
TEST(LongLists, ParametersUsesAndProgramParameters) {
  std::string groups = "procedure r(a0: byte";
  for (int i = 1; i < 3000; ++i) groups += "; a" + std::to_string(i) + ": byte";
  groups += "); begin end;";
  std::string uses = "unit io interface; uses u0";
  for (int i = 1; i < 3000; ++i) uses += ", u" + std::to_string(i);
  uses += ";";
  std::string params = "program p(a0";
  for (int i = 1; i < 3000; ++i) params += ", a" + std::to_string(i);
  params += ");";
  const std::string sources[] = {
      "program p(a);\n" + groups + "\nbegin end.\n",
      uses + "\nimplementation;\n.\n",
      params + "\nbegin end.\n",
  };
  for (const std::string& source : sources) {
    Result r = compile(source);
    EXPECT_EQ(check_invariants(source, r), "");
    if (r.code == kExitCompileError) {
      EXPECT_TRUE(message_line(last_line(r.err)).has_value()) << r.err;
    }
  }
}

}  // namespace
}  // namespace ovik::robust
