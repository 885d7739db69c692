// Compile throughput on generated programs, in bytes of source per second.
// Each program is compiled from memory into a stream that discards its
// bytes, so only the compiler itself is measured.
#include <benchmark/benchmark.h>

#include <sstream>
#include <streambuf>
#include <string>

#include "driver/driver.h"

namespace {

// No put area is ever set up, so everything the compiler writes arrives at overflow (single
// characters) or xsputn (runs of them), and both drop it.
class DiscardBuf : public std::streambuf {
 protected:
  // Returning eof would mean failure and set badbit on the stream; not_eof gives back a value that
  // can never be eof.
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  // Claims all n bytes as written, since a smaller count would put the stream in a failed state.
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

std::string num(int i) { return std::to_string(i); }

// Global constants, scalars and arrays of every type, up to what the symbol
// table holds.
std::string declarations_program() {
  std::string s = "program decls(port);\n";
  // The largest value is 149 * 37 = 5513, so the modulo does not yet bite; it keeps the constants
  // within a word if the count is raised.
  for (int i = 0; i < 150; ++i) s += "const limit" + num(i) + " = " + num(i * 37 % 65536) + ";\n";
  const char* types[] = {"boolean", "byte", "char", "sint", "word", "integer", "real"};
  // The type follows i % 7 and the shape i % 3. As 3 and 7 share no factor, every 21 declarations
  // pair each type with both shapes: boolean is an array at i = 0 and two scalars at i = 7. The
  // 450 rounds give 150 arrays and 600 scalars.
  for (int i = 0; i < 450; ++i) {
    const std::string t = types[i % 7];
    if (i % 3 == 0)
      s += "var table" + num(i) + ": array [0.." + num(8 + i % 50) + "] of " + t + ";\n";
    else
      s += "var value" + num(i) + ", other" + num(i) + ": " + t + ";\n";
  }
  return s + "begin end.\n";
}

// Routines with parameters, frame variables and a nested helper, each with
// a body of assignments, calls and conditions.
std::string routines_program() {
  std::string s = "program routines(port);\nvar g, h: word; var k: byte; var flag: boolean;\n";
  // The number in each name keeps the 120 functions and their helpers distinct.
  for (int i = 0; i < 120; ++i) {
    const std::string n = num(i);
    s += "function calc" + n + "(a, b: word; c: byte): word;\n";
    s += "var t, u: word; var v: byte;\n";
    s += "  procedure help" + n + "(z: byte); begin outp(z, z + 1) end;\n";
    s += "begin\n";
    s += "  t := a + b * 3; u := t - (a div 5); v := c and 15;\n";
    s += "  if t > u then t := u else u := t;\n";
    s += "  help" + n + "(v); g := g + t;\n";
    s += "  calc" + n + " := t + u + v\n";
    s += "end;\n";
  }
  s += "begin\n";
  // Calls every function once, each result in g being an argument of the next call.
  for (int i = 0; i < 120; ++i) s += "  g := calc" + num(i) + "(g, h, k);\n";
  return s + "  h := g\nend.\n";
}

// Long expressions of every operator and type mixture in the main block.
std::string expressions_program() {
  std::string s =
      "program exprs(port);\n"
      "var x, y, z: word; var i, j: integer; var b, d: byte; var s: sint; var r, q: real;\n"
      "var flag, ok: boolean; var w: array [0..15] of word; var bs: array [0..15] of byte;\n"
      "function f(n: word): word; begin f := n + 1 end;\n"
      "begin\n";
  for (int i = 0; i < 1500; ++i) {
    // Literals repeat after 200 rounds, running from 0 to 199.
    const std::string n = num(i % 200);
    s += "  x := (x + y * " + n + " - z div 7) shl 1 or (y and 255) xor w[b and 15];\n";
    s += "  i := -i + j * (i - " + n + ") mod 13; b := bs[d] + d * 2 - chr(ord(b) + 1);\n";
    s += "  r := r + x * 3 - q / 7; flag := (x < y) and not ok or (b <> d) and (i >= j);\n";
    s += "  y := f(x + " + n + ") + wrd(b) + inpw(8) - inp(2) * 4 + (7 * 8 + 2 - 1) * z;\n";
  }
  return s + "  z := x\nend.\n";
}

// Loops and conditions, nested a few levels deep.
std::string loops_program() {
  std::string s =
      "program loops(port);\nvar i, j, n: word; var b: byte; var done: boolean;\nbegin\n";
  // The text does not depend on k: 800 identical copies of one loop nest.
  for (int k = 0; k < 800; ++k) {
    s += "  i := 0; while i < 10 do begin\n";
    s += "    j := i; repeat j := j + 1; b := b + 1 until (j > 20) or done;\n";
    s += "    if i mod 2 = 0 then begin n := n + i end else if b > 100 then n := n - 1 else done := not done;\n";
    s += "    i := i + 1\n";
    s += "  end;\n";
  }
  return s + "  outp(1, b)\nend.\n";
}

void compile_program(benchmark::State& state, const std::string& source) {
  ovik::Options options;
  options.optimize = state.range(0) != 0;
  DiscardBuf discard;
  std::ostream sink(&discard);
  for (auto _ : state) {
    // A compilation uses up its input, so each pass needs a new stream; the copy of the source it
    // makes is part of the measured time.
    std::istringstream in(source);
    int code = ovik::compile_file(in, sink, options, sink, sink);
    // The compiler's own message went to the sink, so only this fixed text reaches the report. The
    // library wants the loop left after SkipWithError.
    if (code != ovik::kExitSuccess) {
      state.SkipWithError("the generated program does not compile");
      break;
    }
  }
  // Ten passes over 50,000 bytes count as 500,000; the library divides by the time.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
  state.SetLabel(options.optimize ? "-O" : "no options");
}

void BM_Declarations(benchmark::State& state) {
  // Static, because the library may call this function several times; the text is generated once,
  // outside the timed loop.
  static const std::string source = declarations_program();
  compile_program(state, source);
}
void BM_Routines(benchmark::State& state) {
  static const std::string source = routines_program();
  compile_program(state, source);
}
void BM_Expressions(benchmark::State& state) {
  static const std::string source = expressions_program();
  compile_program(state, source);
}
void BM_Loops(benchmark::State& state) {
  static const std::string source = loops_program();
  compile_program(state, source);
}

// The argument is what compile_program reads as range(0): 0 compiles without -O, 1 with it.
BENCHMARK(BM_Declarations)->Arg(0)->Arg(1);
BENCHMARK(BM_Routines)->Arg(0)->Arg(1);
BENCHMARK(BM_Expressions)->Arg(0)->Arg(1);
BENCHMARK(BM_Loops)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
