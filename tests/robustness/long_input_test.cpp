// Very long identifiers, numbers, directive lines, runs of directive lines
// and `_asm` lines.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"

namespace ovik::robust {
namespace {

constexpr size_t kMegabyte = 1 << 20;

std::string with_name(const std::string& name) {
  return "program p(a);\nvar " + name + ": word;\nbegin " + name + " := 1 end.\n";
}

TEST(LongIdentifier, UpTo255CharactersIsAccepted) {
  for (size_t length : {size_t{1}, size_t{254}, size_t{255}}) {
    SCOPED_TRACE(length);
    const std::string name(length, 'v');
    Result r = compile(with_name(name));
    EXPECT_EQ(r.code, kExitSuccess) << r.err;
    EXPECT_NE(r.asm_text.find("\r\n" + name + ":\tDSW 1\r\n"), std::string::npos);
  }
}

// The 256th character of an identifier stops the compilation, whatever
// follows; the name is on line 2.
TEST(LongIdentifier, From256CharactersIsACompilerError) {
  for (size_t length : {size_t{256}, size_t{257}, size_t{100000}, kMegabyte}) {
    SCOPED_TRACE(length);
    const std::string source = with_name(std::string(length, 'v'));
    Result r = compile(source);
    EXPECT_EQ(check_invariants(source, r), "");
    EXPECT_EQ(r.code, kExitCompileError);
    EXPECT_EQ(r.err, "line 2: compiler error\n");
  }
}

// Digits beyond the sixteenth bit are kept modulo 65536: 10^9999 is a
// multiple of 2^16, and 10^10000 - 1 leaves 65535.
TEST(LongNumber, TenThousandDigitsAreReducedModulo65536) {
  const std::string ten_pow = "1" + std::string(9999, '0');
  const std::string nines(10000, '9');
  const std::string zeros = std::string(9999, '0') + "7";
  struct {
    std::string digits;
    const char* same_as;
  } cases[] = {{ten_pow, "0"}, {nines, "65535"}, {zeros, "7"}};
  for (const auto& tc : cases) {
    for (bool optimize : {false, true}) {
      SCOPED_TRACE(std::string(tc.same_as) + (optimize ? " -O" : ""));
      const std::string head = "program p(a);\nvar x: word; var y: real;\nbegin\nx := ";
      const std::string tail = "; y := x + 1\nend.\n";
      Result big = compile(head + tc.digits + tail, optimize);
      Result small = compile(head + tc.same_as + tail, optimize);
      EXPECT_EQ(big.code, kExitSuccess) << big.err;
      EXPECT_EQ(big.asm_text, small.asm_text);
    }
  }
}

const char kProgram[] = "program p(a);\nvar x: word;\nbegin x := x + 1 end.\n";

// A directive line of up to 255 characters is skipped with its line end.
TEST(LongDirective, LineOf255CharactersIsSkipped) {
  Result plain = compile(kProgram);
  ASSERT_EQ(plain.code, kExitSuccess);
  for (char fill : {'x', ' ', '#', ';'}) {
    SCOPED_TRACE(fill);
    Result r = compile("#" + std::string(254, fill) + "\n" + kProgram);
    EXPECT_EQ(r.code, kExitSuccess) << r.err;
    EXPECT_EQ(r.asm_text, plain.asm_text);
  }
}

// Beyond 255 characters the rest of the line may be read as source text;
// either way the compilation ends cleanly.
TEST(LongDirective, MegabyteLineEndsCleanly) {
  for (char fill : {'x', ' ', '(', '\t'}) {
    SCOPED_TRACE(static_cast<int>(fill));
    const std::string source = "#" + std::string(kMegabyte, fill) + "\n" + kProgram;
    Result r = compile(source);
    EXPECT_EQ(check_invariants(source, r), "");
  }
}

// The dialect has no comment brackets; a block of text is commented out
// as a run of directive lines. A megabyte of them is skipped and every one
// counts as a line: the missing final `.` is reported on the line after them.
TEST(LongDirective, MegabyteOfDirectiveLinesCountsEveryLine) {
  const std::string line = "# " + std::string(61, '-') + "\n";
  const size_t count = kMegabyte / line.size();
  std::string source;
  for (size_t i = 0; i < count; ++i) source += line;
  source += "program p(a); begin end";
  Result r = compile(source);
  EXPECT_EQ(check_invariants(source, r), "");
  EXPECT_EQ(r.err, "error: expected . but found ID\nline " + std::to_string(count + 1) + ": syntax error\n");
}

// The line counter keeps up with long sources: past line 32767 a message
// still names the true line (a 16-bit counter would print 60001 as -5535).
TEST(LongDirective, LineNumbersOfLongSources) {
  struct {
    size_t blank_lines;
    const char* line;
  } cases[] = {{32766, "32767"}, {32767, "32768"}, {60000, "60001"}, {65535, "65536"}, {65536, "65537"}};
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.line);
    const std::string source = std::string(tc.blank_lines, '\n') + "program p(a); begin end";
    Result r = compile(source);
    EXPECT_EQ(r.err, "error: expected . but found ID\nline " + std::string(tc.line) + ": syntax error\n");
  }
}

// A megabyte of text after `_asm` is copied or cut, but never breaks the run.
TEST(LongAsmLine, MegabyteLineEndsCleanly) {
  const std::string text(kMegabyte, 'n');
  const std::string source = "program p(a);\nbegin\n_asm " + text + "\nend.\n";
  Result r = compile(source);
  EXPECT_EQ(check_invariants(source, r), "");
}

}  // namespace
}  // namespace ovik::robust
