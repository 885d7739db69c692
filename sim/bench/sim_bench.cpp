// Simulated instructions per second on programs shaped like the compiler's
// output. items_per_second in the report is that rate.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "sim.h"

namespace {

using ovik96::sim::load_text;
using ovik96::sim::Outcome;
using ovik96::sim::Program;
using ovik96::sim::RunOptions;
using ovik96::sim::Simulation;

// Goes in front of both program bodies, which use these names. Each DSW 1 takes one word, so from
// ORG 20h on bp is 20h, bx 22h, ax 24h, dx 26h and cx 28h, which is what r28h relies on; inserting
// a register shifts the later ones. The byte names are the two halves of their word: bl at bx, bh
// at bx+1.
const char* const kRegisters =
    "RSEG\nORG 00h\nr0:\tDSW 1\nORG 18h\nsp:\tDSW 1\nORG 20h\nbp:\tDSW 1\n"
    "bx:\tDSW 1\nbl\tEQU bx\nbh\tEQU bx+1\nax:\tDSW 1\nal\tEQU ax\nah\tEQU ax+1\n"
    "dx:\tDSW 1\ndl\tEQU dx\ndh\tEQU dx+1\ncx:\tDSW 1\ncl\tEQU cx\nch\tEQU cx+1\n"
    "r28h\tEQU cx\nr2Ah:\tDSW 1\nr2Ch:\tDSW 1\nr2Eh:\tDSW 1\n";

// while count < 60000 do begin total := count * 3 + total; count := count + 1 end
// as the code generator writes it (global word variables, no -O).
const char* const kLoop =
    "\nDSEG\n\tORG 0400h\n\nCSEG 2080h\n\tld sp, #00300h\n\tljmp _main\n"
    "\nDSEG\ncount:\tDSW 1\ntotal:\tDSW 1\n\nCSEG\n\n_main:\n"
    "ll1:\n"
    "\tld bx, count[r0]\n\tld ax, #60000\n\tsub bx, ax\n\tsubcb bl, bl\n"
    "\tcmpb bl, #0\n\tjne nll2\n\tsjmp ll2\nnll2:\n"
    "\tld bx, #total\n\tld ax, count[r0]\n\tld dx, #3\n\tmul ax, dx\n\tld dx, total[r0]\n"
    "\tadd ax, dx\n\tst ax, [bx]\n"
    "\tld bx, #count\n\tld ax, count[r0]\n\tld dx, #1\n\tadd ax, dx\n\tst ax, [bx]\n"
    "\tsjmp ll1\nll2:\n\tret\n;;\nEND ;;_main\n";

// A function with a bp frame called in a loop: pushes, lcall, frame accesses, ret.
const char* const kCalls =
    "\nDSEG\n\tORG 0400h\n\nCSEG 2080h\n\tld sp, #00300h\n\tljmp _main\n"
    "\nDSEG\ni:\tDSW 1\ns:\tDSW 1\n\nCSEG\n\n"
    "a@twice EQU 00006h\n_twice:\n\tpush bp\n\tpush bx\n\tld bp, sp\ntwice EQU 0FFFEh\n\tsub sp, #002h\n"
    "\tld bx, #twice\n\tadd bx, bp\n\tld ax, a@twice[bp]\n\tld dx, a@twice[bp]\n\tadd ax, dx\n\tst ax, [bx]\n"
    "\tld ax, twice[bp]\n\tld sp, bp\n\tpop bx\n\tpop bp\n\tret\n"
    "\n_main:\nll1:\n"
    "\tld bx, i[r0]\n\tld ax, #20000\n\tsub bx, ax\n\tshra bx, #15\n\tcmpb bl, #0\n\tje ll2\n"
    "\tld bx, #s\n\tld ax, i[r0]\n\tpush ax\n\tlcall _twice\n\tadd sp, #002h\n\tst ax, [bx]\n"
    "\tld bx, #i\n\tld ax, i[r0]\n\tld dx, #1\n\tadd ax, dx\n\tst ax, [bx]\n"
    "\tsjmp ll1\nll2:\n\tret\n;;\nEND ;;_main\n";

void run_program(benchmark::State& state, const char* body) {
  // Loaded once before the timed loop, so the rate covers running only.
  Program program = load_text(std::string(kRegisters) + body, "bench.asm");
  std::uint64_t steps = 0;
  for (auto _ : state) {
    // A new Simulation for each pass: neither body sets its counter to zero, and one left at its
    // end value would finish the loop at once.
    Simulation sim(program, RunOptions{});
    std::ostringstream out;
    auto result = sim.run(out);
    // A run cut short would give a rate for some other amount of work, so it voids the benchmark.
    if (result.outcome != Outcome::Finished) {
      state.SkipWithError(result.message.c_str());
      break;
    }
    // Counts instructions, not passes: a turn of kLoop takes 19, so 60000 turns make about 1.14
    // million steps per pass.
    steps += result.steps;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(steps));
}

void BM_CompiledLoop(benchmark::State& state) { run_program(state, kLoop); }
// In _twice the frame holds the saved bx at bp, the saved bp at bp+2, the return address at bp+4
// and the argument at bp+6, hence a@twice = 6; the result sits at bp-2, written 0FFFEh.
void BM_CallsWithFrames(benchmark::State& state) { run_program(state, kCalls); }

void BM_Load(benchmark::State& state) {
  std::string text = std::string(kRegisters) + kCalls;
  // DoNotOptimize keeps the unused result alive, so the load cannot be dropped as dead code.
  for (auto _ : state) benchmark::DoNotOptimize(load_text(text, "bench.asm"));
}

}  // namespace

BENCHMARK(BM_CompiledLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CallsWithFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
