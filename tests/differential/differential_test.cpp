// Differential tests of the whole tool chain. Random programs of the dialect
// are built from fixed seeds (generator.h, which lists the rules that keep
// them inside the part of the language the compiled code gets right),
// evaluated by a small reference interpreter written from the language's
// rules (reference.h), compiled in-process without and with -O, and run on
// the simulator; the final value of every global variable must be the
// reference's. A failing program is shrunk before it is reported. At the
// end, wrong values the random programs found, kept disabled.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "generator.h"
#include "program.h"
#include "reference.h"
#include "sim.h"
#include "support/compiler.h"
#include "support/simulator.h"

namespace ovik::differential {
namespace {

// ---------------------------------------------------------------------------
// Compiling and running

struct Run {
  bool ok = false;
  std::string problem;               // why there are no values
  std::vector<uint32_t> values;      // per variable id; globals only
};

Run compile_and_run(const Program& p, const std::string& source, bool optimize) {
  Run run;
  const testing_support::Compilation c = testing_support::compile_source(source, optimize);
  if (c.threw) {
    run.problem = "an exception left compile_file";
    return run;
  }
  if (c.code != kExitSuccess || !c.err.empty()) {
    run.problem = "compiler exit " + std::to_string(c.code) + ":\n" + c.out + c.err;
    return run;
  }
  const testing_support::SimulatedRun sim(c.asm_text, "diff.asm", 5'000'000);
  if (!sim.problem().empty()) {
    run.problem = sim.problem() + "\n" + c.asm_text;
    return run;
  }
  run.values.assign(p.vars.size(), 0);
  for (std::size_t id = 0; id < p.vars.size(); ++id) {
    const Var& v = p.vars[id];
    if (v.owner >= 0) continue;
    const std::optional<uint32_t> value = sim.value(v.name, v.ty == Ty::Real ? 4 : size_class(v.ty) >= 4 ? 2 : 1);
    if (!value) {
      run.problem = "no storage for " + v.name;
      return run;
    }
    run.values[id] = *value;
  }
  run.ok = true;
  return run;
}
// Compares one program's compiled runs with the reference; returns the
// differences, empty when all agree.
std::string check_program(const Program& p, const std::string& source, const Reference& ref, bool optimize) {
  const Run run = compile_and_run(p, source, optimize);
  if (!run.ok) return run.problem;
  std::string diff;
  for (std::size_t id = 0; id < p.vars.size(); ++id) {
    const Var& v = p.vars[id];
    if (v.owner >= 0) continue;
    const uint32_t want = ref.global(static_cast<int>(id)) & mask_of(v.ty);
    if (run.values[id] != want)
      diff += v.name + ": expected " + std::to_string(want) + ", got " + std::to_string(run.values[id]) + "\n";
  }
  return diff;
}

// ---------------------------------------------------------------------------
// Shrinking a failing program, so that a report shows the few statements
// that matter. Routine bodies are kept whole (their frame variables must be
// written before they are read).


// True when the program runs in the reference and its compiled run differs.
bool fails(const Program& p, bool optimize) {
  Reference ref(p);
  try {
    ref.run();
  } catch (const Reject&) {
    return false;
  }
  return !check_program(p, source_text(p), ref, optimize).empty();
}

class Shrinker {
 public:
  Shrinker(Program p, bool optimize) : p_(std::move(p)), optimize_(optimize) {}

  Program run() {
    for (bool changed = true; changed;) {
      changed = false;
      changed |= shrink_list(p_.main);
    }
    return std::move(p_);
  }

 private:
  bool still_fails() { return fails(p_, optimize_); }

  bool shrink_list(std::vector<Stmt>& list) {
    bool changed = false;
    for (std::size_t i = 0; i < list.size();) {
      Stmt saved = clone(list[i]);
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      if (still_fails()) {
        changed = true;
        continue;
      }
      list.insert(list.begin() + static_cast<std::ptrdiff_t>(i), std::move(saved));
      Stmt& s = list[i];
      if (s.kind != Stmt::Kind::Assign && s.kind != Stmt::Kind::Call) {
        // The statement's body in its place.
        std::vector<Stmt> inner;
        for (const auto& b : s.body) inner.push_back(clone(b));
        Stmt whole = clone(s);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        const std::size_t n = inner.size();
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(i), std::make_move_iterator(inner.begin()),
                    std::make_move_iterator(inner.end()));
        if (still_fails()) {
          changed = true;
          continue;
        }
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i), list.begin() + static_cast<std::ptrdiff_t>(i + n));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(i), std::move(whole));
        changed |= shrink_list(list[i].body);
        changed |= shrink_list(list[i].other);
      }
      if (list[i].value) changed |= shrink_expr(list[i].value);
      if (list[i].cond) changed |= shrink_expr(list[i].cond);
      ++i;
    }
    return changed;
  }

  // Replaces the node by one of its operands of the same size class while
  // the failure stays.
  bool shrink_expr(ExprP& e) {
    bool changed = false;
    for (std::size_t k = 0; k < e->kids.size() && e->kind != Expr::Kind::Call; ++k) {
      if (size_class(e->kids[k]->ty) != size_class(e->ty)) continue;
      ExprP saved = std::move(e);
      e = clone(*saved->kids[k]);
      if (still_fails()) return true;
      e = std::move(saved);
    }
    for (auto& kid : e->kids) changed |= shrink_expr(kid);
    return changed;
  }

  Program p_;
  bool optimize_;
};

const Profile kProfiles[] = {
    // name, first seed, programs, statement depth, control %, routines, expression depth
    {"Expressions", 1000, 1500, 0, 0, 0, 3},
    {"ControlFlow", 20000, 1200, 2, 45, 0, 2},
    {"Routines", 30000, 1200, 1, 25, 2, 2},
    {"FourByte", 40000, 1500, 1, 30, 0, 3, true},
    {"FourByteRoutines", 50000, 800, 1, 25, 2, 2, true},
};

class Differential : public testing::TestWithParam<Profile> {};

TEST_P(Differential, CompiledProgramsComputeTheReferenceValues) {
  const Profile& prof = GetParam();
  int accepted = 0;
  for (int i = 0; i < prof.programs; ++i) {
    const uint64_t seed = prof.first_seed + static_cast<uint64_t>(i);
    const Program p = generate(seed, prof);
    Reference ref(p);
    try {
      ref.run();
    } catch (const Reject&) {
      continue;
    }
    ++accepted;
    const std::string source = source_text(p);
    for (bool optimize : {false, true}) {
      const std::string diff = check_program(p, source, ref, optimize);
      if (diff.empty()) continue;
      const Program small = Shrinker(clone(p), optimize).run();
      const std::string small_source = source_text(small);
      Reference small_ref(small);
      small_ref.run();
      ADD_FAILURE() << "seed " << seed << (optimize ? " with -O" : " without -O") << ":\n"
                    << check_program(small, small_source, small_ref, optimize).substr(0, 400) << "shrunk program:\n"
                    << small_source;
    }
  }
  // Most programs must stay inside the safe part, or the test says little.
  EXPECT_GT(accepted, prof.programs / 2);
}

INSTANTIATE_TEST_SUITE_P(Profiles, Differential, testing::ValuesIn(kProfiles),
                         [](const testing::TestParamInfo<Profile>& param_info) { return std::string(param_info.param.name); });

// ---------------------------------------------------------------------------
// Wrong values the random programs and the fpc comparison found, shrunk by
// hand, that the code now computes right: division, widening, byte
// arithmetic and comparisons (derivation beside each case). Each row runs
// without and with -O.

struct KnownFault {
  const char* name;
  const char* source;
  const char* variable;
  bool word;  // read as a word, else a byte
  uint32_t expected;
  bool optimize;
  bool four = false;  // read as four bytes
};

void PrintTo(const KnownFault& k, std::ostream* os) { *os << k.name; }

const KnownFault kMended[] = {
    // 221 div 9 = 24 (24 * 9 = 216): the byte divide is the unsigned divub
    // (signed divb once took 221 for -35: -3 = 253).
    {"ByteDivAbove127", "program k(p); var a, b, q: byte;\n"
     "begin a := 221; b := 9; q := a div b end.\n", "q", false, 24, false},
    // 40000 div 40000 = 1: divu (the signed div once read 40000 as -25536
    // and gave -1 = 65535).
    {"WordDivByDivisorAbove32767", "program k(p); var a, b, q: word;\n"
     "begin a := 40000; b := 40000; q := a div b end.\n", "q", true, 1, false},
    // 42689 / -190 = -224 (truncated), and -224 div 8 = -28 = FFFFFFE4h.
    // Under -O the div by 8 of a value that may be negative stays a
    // division (a logical shrl #3 once gave 1FFFFFE4h).
    {"FourByteDivByPowerOfTwoUnderO", "program k(p); var vw: word; var vi: integer; var q: real;\n"
     "begin vw := 42689; vi := -190; q := (vw / vi) div 8 end.\n", "q", true, 0xFFFFFFE4u, true, true},
    // 7 / -1 = -7, and -7 mod 4 = -3 (the dividend's sign) = FFFFFFFDh.
    // Under -O it stays a division (and 3 once gave 1).
    {"FourByteModByPowerOfTwoUnderO", "program k(p); var vw: word; var vi: integer; var m: real;\n"
     "begin vw := 7; vi := -1; m := (vw / vi) mod 4 end.\n", "m", true, 0xFFFFFFFDu, true, true},
    // 5 < 40000 is true: the widened byte no longer makes the comparison signed.
    {"ByteWidenedNextToWordComparesUnsigned",
     "program k(p); var vw: word; var vb: byte; var f: boolean;\n"
     "begin vw := 40000; vb := 5; f := vb < vw end.\n", "f", false, 0xFF, false},
    // ord(vb) - vi = 192 - 188 = 4 and not vi = -189, both integer: 4 >= -189.
    {"IntegerOperatorResultsCompareSigned",
     "program k(p); var vi: integer; var vb: byte; var f: boolean;\n"
     "begin vi := 188; vb := 192; f := ord(vb) - vi >= not vi end.\n", "f", false, 0xFF, false},
    // -30000 < 30000: the signed ordering jumps on N, right across overflow
    // of the difference.
    {"SignedOrderingAcrossOverflow",
     "program k(p); var i, j: integer; var f: boolean;\n"
     "begin i := -30000; j := 30000; f := i < j end.\n", "f", false, 0xFF, false},
    // 40000 > -1: a word and an integer compare their values (in four bytes).
    {"WordAgainstIntegerComparesValues",
     "program k(p); var w: word; var i: integer; var f: boolean;\n"
     "begin w := 40000; i := -1; f := w > i end.\n", "f", false, 0xFF, false},
    // ord(vb + 190) is the integer 295: byte arithmetic used as a word has
    // its value (Pascal computes vb + 190 as an integer).
    {"BytePlusConstantUsedAsWordHasItsValue",
     "program k(p); var vb: byte; var vi: integer;\n"
     "begin vb := 105; vi := ord(vb + 190) end.\n", "vi", true, 295, false},
    // 200 + 100 = 300 into a word.
    {"ByteSumIntoWord",
     "program k(p); var b1, b2: byte; var w: word;\n"
     "begin b1 := 200; b2 := 100; w := b1 + b2 end.\n", "w", true, 300, false},
    // 100 * 3 > 255 is true: the product is compared in the word.
    {"ByteProductCompared",
     "program k(p); var b: byte; var f: boolean;\n"
     "begin b := 100; f := b * 3 > 255 end.\n", "f", false, 0xFF, false},
    // A sint fills the high byte with its sign: i := s gives -1.
    {"SintIntoIntegerSignExtends",
     "program k(p); var s: sint; var i: integer;\n"
     "begin i := 300; s := 255; i := s end.\n", "i", true, 0xFFFF, false},
    // a[b] with a byte index: the index's high byte is zero (w := 65535
    // leaves FFh in the register's high byte).
    {"ByteIndexWidened",
     "program k(p); var a: array [0..4] of word; var b: byte; var w: word;\n"
     "begin a[2] := 7; b := 2; w := 65535; w := a[b] end.\n", "w", true, 7, false},
    // The second argument is widened to its word parameter like the first.
    {"LaterArgumentWidened",
     "program k(p); var w, got: word; var b: byte;\n"
     "procedure q(x, y: word); begin got := y end;\n"
     "begin b := 200; w := 65535; q(w, b) end.\n", "got", true, 200, false},
    // 1 shl 4 + 2 = 18: under -O the byte variable is not named as a word.
    {"ByteShiftPlusByteVariable",
     "program k(p); var b6, b7: byte;\n"
     "begin b6 := 1; b7 := 2; b6 := b6 shl 4 + b7 end.\n", "b6", false, 18, true},
    // (200 shr 7) and 200 = 1 and 200 = 0: the byte shr shifts the byte's bits.
    {"ByteShrShiftsTheByte",
     "program k(p); var w: word; var b5, b6: byte;\n"
     "begin b5 := 200; w := 65535; b6 := b5 shr 7 and b5 end.\n", "b6", false, 0, false},
    // 0 and 65354 and 65354 = 0: the inner operator of the chain is widened.
    {"MultiplyingChainWidensInnerOperands",
     "program k(p); var w0, w1: word; var b5: byte;\n"
     "begin b5 := 0; w1 := 65354; w0 := b5 and w1 and w1 end.\n", "w0", true, 0, false},
    // -vw of a word 5 is -5: vw / vw - -vw = 1 + 5 = 6, also under -O where
    // `x - -y` becomes `x + y`.
    {"FourByteMinusNegatedWord",
     "program k(p); var vw: word; var s: real;\n"
     "begin vw := 5; s := vw / vw - -vw end.\n", "s", true, 6, true, true},
};

class MendedFaults : public testing::TestWithParam<KnownFault> {};

TEST_P(MendedFaults, ComputesTheSourceValueWithAndWithoutO) {
  const KnownFault& k = GetParam();
  for (bool optimize : {false, true}) {
    SCOPED_TRACE(optimize ? "with -O" : "without -O");
    const testing_support::Compilation c = testing_support::compile_source(k.source, optimize);
    ASSERT_FALSE(c.threw);
    ASSERT_EQ(c.code, kExitSuccess) << c.out << c.err;
    const testing_support::SimulatedRun sim(c.asm_text, "fault.asm", ovik96::sim::RunOptions{}.step_limit);
    ASSERT_EQ(sim.problem(), "");
    const std::optional<uint32_t> value = sim.value(k.variable, k.four ? 4 : k.word ? 2 : 1);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, k.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Mended, MendedFaults, testing::ValuesIn(kMended),
                         [](const testing::TestParamInfo<KnownFault>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace
}  // namespace ovik::differential
