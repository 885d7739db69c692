// Random sources: token soups from the dialect's vocabulary with random
// bytes mixed in, random well-formed expressions of every type, and every
// truncation of a valid program. Fixed seeds keep every run the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "harness.h"

namespace ovik::robust {
namespace {

class Dice {
 public:
  explicit Dice(uint32_t seed) : gen_(seed) {}
  size_t below(size_t n) { return static_cast<size_t>(gen_() % n); }
  bool one_in(size_t n) { return below(n) == 0; }
  template <typename T>
  const T& pick(const std::vector<T>& v) {
    return v[below(v.size())];
  }

 private:
  std::mt19937 gen_;
};

const std::vector<std::string> kVocabulary = {
    "[", "]", "(", ")", "*", "+", ",", "-", ".", "..", "/", ":", ":=", ";", "<", "<=", "<>", "=", ">",
    ">=", "and", "array", "begin", "boolean", "byte", "char", "chr", "const", "div", "do", "else", "end",
    "function", "if", "implementation", "inp", "inpw", "integer", "interface", "mod", "not", "of", "or",
    "ord", "outp", "outpw", "procedure", "program", "real", "repeat", "shl", "shr", "sint", "then", "unit",
    "until", "uses", "var", "while", "word", "wrd", "xor", "_asm",
    // names declared by the prefix below, and some that are not
    "x", "w", "b", "s", "i", "r", "c", "arr", "barr", "f", "g", "q", "k", "zz", "p", "a",
    // numbers
    "0", "1", "2", "7", "255", "256", "32767", "32768", "65535", "70000",
    // separators and lines
    "\n", "\n#note\n", "\r\n", "\t"};

// A program head that declares the names of the vocabulary, so the soup
// reaches expressions, calls and code generation.
const char kPrefix[] =
    "program p(a);\n"
    "const k = 5;\n"
    "var x, w: word; var b: byte; var s: sint; var i: integer; var r: real; var c: boolean;\n"
    "var arr: array [0..9] of word; var barr: array [1..4] of byte;\n"
    "function f(n: word): word; var t: byte; begin f := n + t end;\n"
    "function g(m: byte; n: integer): boolean; begin g := m < n end;\n"
    "procedure q(v: byte); begin outp(v, v) end;\n"
    "begin\n";

// A unit: interface headings, then an implementation part whose
// declarations the soup continues.
const char kUnitPrefix[] =
    "unit io interface;\n"
    "uses lcd, keys;\n"
    "procedure show(v: byte);\n"
    "function key(n: word): byte;\n"
    "implementation;\n"
    "var x, w: word; var b: byte; var c: boolean;\n";

std::string soup(Dice& d, size_t tokens) {
  std::string s;
  for (size_t t = 0; t < tokens; ++t) {
    if (d.one_in(12)) {
      s += static_cast<char>(d.below(256));
    } else {
      s += d.pick(kVocabulary);
    }
    if (!d.one_in(4)) s += ' ';
  }
  return s;
}

// Returns true when the source compiled.
bool expect_sane(const std::string& source, bool optimize) {
  Result r = compile(source, optimize);
  std::string problem = check_invariants(source, r);
  EXPECT_EQ(problem, "") << "source:\n" << source << "\nerror stream:\n" << r.err;
  return r.code == kExitSuccess;
}

TEST(TokenSoup, BareSoupsNeverCrash) {
  Dice d(20240611);
  for (int n = 0; n < 1500; ++n) {
    std::string source = soup(d, 1 + d.below(40));
    for (bool optimize : {false, true}) expect_sane(source, optimize);
    if (HasFailure()) return;
  }
}

TEST(TokenSoup, SoupsInsideAUnitNeverCrash) {
  Dice d(1996);
  for (int n = 0; n < 1000; ++n) {
    std::string source = kUnitPrefix + soup(d, 1 + d.below(30));
    if (!d.one_in(3)) source += "\n.\n";
    for (bool optimize : {false, true}) expect_sane(source, optimize);
    if (HasFailure()) return;
  }
}

TEST(TokenSoup, SoupsAfterADeclaredProgramHeadNeverCrash) {
  Dice d(77);
  for (int n = 0; n < 2500; ++n) {
    std::string source = kPrefix + soup(d, 1 + d.below(30));
    if (!d.one_in(3)) source += "\nend.\n";
    for (bool optimize : {false, true}) expect_sane(source, optimize);
    if (HasFailure()) return;
  }
}

// Random but well-formed expressions over variables of every type, the
// built-ins and calls, in every statement form: they reach the folder and
// every template of the emitter with odd type mixtures.
class ExpressionMaker {
 public:
  explicit ExpressionMaker(Dice& d) : d_(d) {}

  std::string expression(int depth) {
    if (depth <= 0 || d_.one_in(4)) return operand();
    switch (d_.below(6)) {
      case 0:
        return "(" + expression(depth - 1) + ")";
      case 1:
        return d_.pick(kUnary) + " " + expression(depth - 1);
      case 2:
        return d_.pick(kBuiltins) + "(" + expression(depth - 1) + ")";
      default: {
        // Relations do not chain: a relation is put in parentheses.
        const std::string& op = d_.pick(kBinary);
        std::string e = expression(depth - 1) + " " + op + " " + expression(depth - 1);
        return op[0] == '<' || op[0] == '>' || op[0] == '=' ? "(" + e + ")" : e;
      }
    }
  }

  std::string statement(int depth) {
    switch (d_.below(depth > 0 ? 9 : 5)) {
      case 0:
        return d_.pick(kTargets) + " := " + expression(3);
      case 1:
        return "arr[" + expression(2) + "] := " + expression(3);
      case 2:
        return "q(" + expression(3) + ")";
      case 3:
        return "outp" + std::string(d_.one_in(2) ? "w" : "") + "(" + expression(2) + ", " + expression(2) + ")";
      case 4:
        return "_asm nop\n";
      case 5:
        return "if " + expression(3) + " then " + statement(depth - 1) +
               (d_.one_in(2) ? " else " + statement(depth - 1) : "");
      case 6:
        return "while " + expression(3) + " do " + statement(depth - 1);
      case 7:
        return "repeat " + statement(depth - 1) + " until " + expression(3);
      default:
        return "begin " + statement(depth - 1) + "; " + statement(depth - 1) + " end";
    }
  }

 private:
  std::string operand() {
    switch (d_.below(5)) {
      case 0:
        return d_.pick(kNumbers);
      case 1:
        return "arr[" + d_.pick(kNumbers) + "]";
      case 2:
        return d_.one_in(2) ? "f(" + d_.pick(kNames) + ")" : "g(b, " + d_.pick(kNames) + ")";
      default:
        return d_.pick(kNames);
    }
  }

  Dice& d_;
  const std::vector<std::string> kNames = {"x", "w", "b", "s", "i", "r", "c", "k", "barr[2]", "inp(7)",
                                           "inpw(8)"};
  const std::vector<std::string> kNumbers = {"0", "1", "2", "3", "8", "16", "255", "256", "32767", "65535"};
  const std::vector<std::string> kUnary = {"-", "+", "not"};
  const std::vector<std::string> kBuiltins = {"chr", "ord", "wrd"};
  const std::vector<std::string> kBinary = {"*", "/", "div", "mod", "and", "shl", "shr", "+", "-",
                                            "or", "xor", "<", "<=", "<>", "=", ">", ">="};
  const std::vector<std::string> kTargets = {"x", "w", "b", "s", "i", "r", "c"};
};

TEST(TokenSoup, RandomWellFormedStatementsNeverCrash) {
  Dice d(4242);
  ExpressionMaker make(d);
  int compiled = 0;
  for (int n = 0; n < 1500; ++n) {
    std::string source = kPrefix;
    size_t count = 1 + d.below(4);
    for (size_t k = 0; k < count; ++k) source += (k ? ";\n" : "") + make.statement(2);
    source += "\nend.\n";
    for (bool optimize : {false, true}) compiled += expect_sane(source, optimize);
    if (HasFailure()) return;
  }
  // The generator is meant to reach code generation; most of its programs
  // compile.
  EXPECT_GT(compiled, 1500) << "the generated statements rarely compile";
}

// A program that uses every construct once. The only `.` outside `..` is the
// final one, so no shorter prefix is a complete program.
const char kFullProgram[] =
    "# a directive line\n"
    "program demo(port, led);\n"
    "const limit = 10; const mask = 255;\n"
    "var x, y: word; var b: byte; var s: sint; var i: integer; var r: real; var flag: boolean;\n"
    "var table: array [0..15] of word; var bytes: array [1..8] of byte;\n"
    "function twice(n: word): word;\n"
    "var t: word;\n"
    "  procedure inner(z: byte);\n"
    "  begin outp(z, z) end;\n"
    "begin t := n + n; twice := t end;\n"
    "procedure store(k: byte; v: integer);\n"
    "begin table[k] := v; bytes[2] := k end;\n"
    "begin\n"
    "  x := 0; b := 200; s := 0 - 3; i := 1000; r := 70000;\n"
    "  while x < limit do begin\n"
    "    x := x + 1;\n"
    "    if x mod 2 = 0 then y := twice(x) else y := x shl 3\n"
    "  end;\n"
    "  repeat b := b - 1 until (b < 10) or not flag;\n"
    "  store(3, i * 2 div 3);\n"
    "  flag := (x >= y) and (b <> 0);\n"
    "  r := r + x / 3;\n"
    "  outpw(x, inpw(4) xor mask);\n"
    "  b := chr(ord(b) + 1);\n"
    "  y := wrd(table[b]) - inp(2);\n"
    "  _asm nop\n"
    "end.\n";

TEST(Truncation, EveryPrefixOfAValidProgramIsRejectedCleanly) {
  const std::string full = kFullProgram;
  for (bool optimize : {false, true}) {
    Result whole = compile(full, optimize);
    ASSERT_EQ(whole.code, kExitSuccess) << whole.err;
    const size_t complete = full.rfind('.') + 1;
    for (size_t len = 0; len <= full.size(); ++len) {
      SCOPED_TRACE("length " + std::to_string(len) + (optimize ? " -O" : ""));
      const std::string source = full.substr(0, len);
      Result r = compile(source, optimize);
      EXPECT_EQ(check_invariants(source, r), "");
      EXPECT_EQ(r.code, len < complete ? kExitCompileError : kExitSuccess) << r.err;
      if (HasFailure()) return;
    }
  }
}

// Small random edits of the valid program: a byte replaced, deleted or
// inserted, a token inserted, a slice repeated. Most mutants stay close to a
// real program and so reach every stage.
TEST(Mutation, EditedProgramsNeverCrash) {
  Dice d(8096);
  const std::string full = kFullProgram;
  for (int n = 0; n < 2000; ++n) {
    std::string source = full;
    const size_t edits = 1 + d.below(4);
    for (size_t e = 0; e < edits; ++e) {
      const size_t at = d.below(source.size() + 1);
      switch (d.below(5)) {
        case 0:
          if (at < source.size()) source[at] = static_cast<char>(d.below(256));
          break;
        case 1:
          if (at < source.size()) source.erase(at, 1 + d.below(8));
          break;
        case 2:
          source.insert(at, 1, static_cast<char>(d.below(256)));
          break;
        case 3:
          source.insert(at, " " + d.pick(kVocabulary) + " ");
          break;
        default: {
          const size_t len = d.below(40);
          if (at + len <= source.size()) source.insert(at, source.substr(at, len));
          break;
        }
      }
    }
    for (bool optimize : {false, true}) expect_sane(source, optimize);
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace ovik::robust
