// Heap use of whole compilations, measured by counting every byte that goes
// through operator new and delete in this executable: a long program must
// compile in the same memory as a short one, and a compilation, whether it
// succeeds or stops with an error, must give back everything it took.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>

#include "harness.h"

namespace {

std::atomic<size_t> g_live{0};
std::atomic<size_t> g_peak{0};

// Every block carries its size in front of it, so the unsized delete can
// subtract it.
constexpr size_t kHeader = alignof(std::max_align_t);

void* counted_alloc(size_t n) {
  void* p = std::malloc(n + kHeader);
  if (!p) return nullptr;
  *static_cast<size_t*>(p) = n;
  size_t now = g_live.fetch_add(n) + n;
  size_t peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
  return static_cast<char*>(p) + kHeader;
}

void counted_free(void* q) noexcept {
  if (!q) return;
  void* p = static_cast<char*>(q) - kHeader;
  g_live.fetch_sub(*static_cast<size_t*>(p));
  std::free(p);
}

}  // namespace

void* operator new(size_t n) {
  if (void* p = counted_alloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n) {
  if (void* p = counted_alloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new(size_t n, const std::nothrow_t&) noexcept { return counted_alloc(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return counted_alloc(n); }
void operator delete(void* p) noexcept { counted_free(p); }
void operator delete[](void* p) noexcept { counted_free(p); }
void operator delete(void* p, size_t) noexcept { counted_free(p); }
void operator delete[](void* p, size_t) noexcept { counted_free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { counted_free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { counted_free(p); }

namespace ovik::robust {
namespace {

// One block of the main program: assignments of every size class, an array
// element, a call, a port store, a condition and a loop.
const char kBlock[] =
    "x := x + y * 3 - (w div 7); b := b + 1; r := r + x; arr[b and 7] := x xor w;\n"
    "if (x < 10) and c then w := f(x, b) else w := 0; while b > 200 do b := b - 1;\n"
    "outp(b, inp(3)); c := not c or (w >= x)\n";

const char kHead[] =
    "program p(a);\n"
    "var x, y, w: word; var b: byte; var r: real; var c: boolean; var arr: array [0..7] of word;\n"
    "function f(m: word; n: byte): word; var t: word; begin t := m + n; f := t shl 1 end;\n"
    "begin\n";

struct Measured {
  int code = -1;
  size_t growth = 0;       // peak heap above what was live before
  size_t left_behind = 0;  // heap still live after the compilation
  size_t source_bytes = 0;
  size_t output_bytes = 0;
};

// Compiles kHead, `blocks` copies of kBlock and the end, streamed in and
// out: neither the source nor the output is ever held whole.
Measured measure(size_t blocks, bool optimize) {
  Measured m;
  const size_t before = g_live.load();
  {
    GeneratedBuf in_buf([blocks](size_t i) -> std::string {
      if (i == 0) return kHead;
      if (i <= blocks) return std::string(i == 1 ? "" : ";\n") + kBlock;
      if (i == blocks + 1) return "end.\n";
      return "";
    });
    DiscardBuf out_buf, msg_buf;
    std::istream in(&in_buf);
    std::ostream asm_out(&out_buf), msg(&msg_buf);
    Options options;
    options.optimize = optimize;
    g_peak.store(g_live.load());
    const size_t start = g_live.load();
    m.code = compile_file(in, asm_out, options, msg, msg);
    m.growth = g_peak.load() - start;
    m.source_bytes = in_buf.bytes();
    m.output_bytes = out_buf.bytes();
  }
  m.left_behind = g_live.load() - before;
  return m;
}

// Four times the statements may not need more heap: everything a statement
// allocates is released before the next one, and the output goes out in
// bounded pieces. The slack absorbs small fixed buffers.
TEST(Memory, StaysFlatAsTheProgramGrows) {
  constexpr size_t kSlack = 32 * 1024;
  constexpr size_t kBlocks = 6000;  // 18000 lines, about 100000 statements
  for (bool optimize : {false, true}) {
    SCOPED_TRACE(optimize ? "-O" : "no options");
    Measured small = measure(kBlocks, optimize);
    Measured large = measure(4 * kBlocks, optimize);
    ASSERT_EQ(small.code, kExitSuccess);
    ASSERT_EQ(large.code, kExitSuccess);
    EXPECT_GT(large.output_bytes, 4 * kSlack + 3 * small.output_bytes);
    EXPECT_LE(large.growth, small.growth + kSlack)
        << "heap peak " << small.growth << " bytes for " << small.source_bytes << " source bytes, "
        << large.growth << " bytes for " << large.source_bytes;
    // Nowhere near the size of the output: it is not buffered whole.
    EXPECT_LT(small.growth, small.output_bytes / 4);
    EXPECT_EQ(small.left_behind, 0u);
    EXPECT_EQ(large.left_behind, 0u);
  }
}

// Compilations that stop anywhere, including deep inside an expression or a
// statement, leave nothing on the heap; so do the ones that succeed.
TEST(Memory, NothingIsLeftBehindWhereverTheCompilationStops) {
  const std::string deep_expr = "x := " + std::string(5000, '(') + "1";
  const std::string deep_stmt = [] {
    std::string s;
    for (int i = 0; i < 5000; ++i) s += "if c then ";
    return s;
  }();
  const std::string sources[] = {
      "",
      "program p(a);\nvar x: word; var c: boolean;\nbegin " + deep_expr + "\nend.\n",
      "program p(a);\nvar x: word; var c: boolean;\nbegin " + deep_stmt + "x := 1\nend.\n",
      "program p(a);\nvar x: word; var r: real;\nbegin x := x + (r shl 2) * 3\nend.\n",
      "program p(a);\nvar x: word;\nbegin x := (x + 1) * (x div 0)\nend.\n",
      "program p(a);\nvar x: word;\nfunction f(n: word): word; begin f := n end;\nbegin x := f(x + 1, x, \n",
      "program p(a);\nvar x: word;\nbegin x := 1 + " + std::string(300, 'v') + "\nend.\n",
      std::string(kHead) + kBlock + "end",
      std::string(kHead) + kBlock + "end.\n",
  };
  for (const std::string& source : sources) {
    for (bool optimize : {false, true}) {
      SCOPED_TRACE(source.substr(0, 60) + (optimize ? " -O" : ""));
      std::istringstream in(source);
      DiscardBuf out_buf;
      std::ostream asm_out(&out_buf);
      std::ostringstream msg;
      Options options;
      options.optimize = optimize;
      // The message streams' own growth is counted, so they get their room first.
      std::string room(4096, ' ');
      msg << room;
      msg.str("");
      const size_t before = g_live.load();
      int code = compile_file(in, asm_out, options, msg, msg);
      const size_t after = g_live.load();
      EXPECT_TRUE(code == kExitSuccess || code == kExitCompileError) << code;
      EXPECT_EQ(after, before);
    }
  }
}

}  // namespace
}  // namespace ovik::robust
