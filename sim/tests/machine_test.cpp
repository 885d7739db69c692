// The instruction set on small programs: results and PSW flags after one
// operation, the conditional jumps on every flag state, multiply and divide
// with their register pairs, the stack and the addressing modes. Every expected
// value is worked out from the MCS-96 rules for that instruction.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "sim.h"

namespace {

using ovik96::sim::Flags;
using ovik96::sim::load_text;
using ovik96::sim::Outcome;
using ovik96::sim::Program;
using ovik96::sim::RunResult;
using ovik96::sim::Simulation;
using ovik96::sim::Width;

// The register block of the compiler's output, then the lines under test.
auto program_text(const std::string& body) -> std::string {
  return "RSEG\nORG 00h\nr0: DSW 1\nORG 18h\nsp: DSW 1\nORG 20h\n"
         "bp: DSW 1\nbx: DSW 1\nbl EQU bx\nbh EQU bx+1\n"
         "ax: DSW 1\nal EQU ax\nah EQU ax+1\ndx: DSW 1\ndl EQU dx\ndh EQU dx+1\n"
         "cx: DSW 1\ncl EQU cx\nch EQU cx+1\nr2Ah: DSW 1\n"
         "DSEG\nORG 0400h\nbuf: DSW 4\nCSEG 2080h\n" +
         body + "\nret\nEND\n";
}

struct Executed {
  Program program;
  Simulation sim;
  RunResult result;
  explicit Executed(const std::string& body)
      : program(load_text(program_text(body), "t.asm")), sim(program, {}) {
    std::ostringstream out;
    result = sim.run(out);
  }
  auto word(const char* name) const -> std::uint32_t {
    return sim.read(static_cast<std::uint16_t>(program.address_of(name)), Width::Word);
  }
};

// Flags as "ZNCVTIS", '-' for clear; '.' in an expectation means "not checked",
// and an expectation of five letters leaves I and ST unchecked.
auto flag_text(const Flags& f) -> std::string {
  std::string s;
  s += f.z ? 'Z' : '-';
  s += f.n ? 'N' : '-';
  s += f.c ? 'C' : '-';
  s += f.v ? 'V' : '-';
  s += f.vt ? 'T' : '-';
  s += f.i ? 'I' : '-';
  s += f.st ? 'S' : '-';
  return s;
}

auto matches(const std::string& want, const std::string& got) -> bool {
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (want[i] != '.' && want[i] != got[i]) return false;
  }
  return true;
}

struct AluCase {
  const char* name;
  const char* code;
  const char* reg;   // register (or label) to read afterwards
  Width width;
  std::uint32_t value;
  const char* flags;
};

// Test names and failure messages show the case's own text, not its bytes.
void PrintTo(const AluCase& c, std::ostream* os) { *os << c.code; }

constexpr Width B = Width::Byte;
constexpr Width W = Width::Word;
constexpr Width L = Width::Long;

// Flags of additions: C is the carry out, V the overflow, N the sign of the
// true (unbounded) result; of subtractions: C set when there is no borrow.
const AluCase kAluCases[] = {
    {"add_into_sign_overflows", "ld ax, #7FFFh\nld dx, #1\nadd ax, dx", "ax", W, 0x8000, "---VT"},
    {"add_carry_to_zero", "ld ax, #0FFFFh\nld dx, #1\nadd ax, dx", "ax", W, 0x0000, "Z-C--"},
    {"add_two_negatives_overflows", "ld ax, #8000h\nld dx, #8000h\nadd ax, dx", "ax", W, 0x0000, "ZNCVT"},
    {"add_immediate", "ld ax, #1234h\nadd ax, #00001h", "ax", W, 0x1235, "-----"},
    {"sub_with_borrow", "ld ax, #5\nld dx, #7\nsub ax, dx", "ax", W, 0xFFFE, "-N---"},
    {"sub_without_borrow", "ld ax, #7\nld dx, #5\nsub ax, dx", "ax", W, 0x0002, "--C--"},
    {"sub_overflow_keeps_true_sign", "ld ax, #8000h\nld dx, #1\nsub ax, dx", "ax", W, 0x7FFF, "-NCVT"},
    {"sub_equal", "ld ax, #5\nld dx, #5\nsub ax, dx", "ax", W, 0x0000, "Z-C--"},
    {"cmp_leaves_destination", "ld ax, #7FFFh\nld dx, #0FFFFh\ncmp ax, dx", "ax", W, 0x7FFF, "---VT"},
    {"addb_overflow", "ld ax, #0\nldb al, #7Fh\nldb dl, #1\naddb al, dl", "ax", W, 0x0080, "---VT"},
    {"subb_borrow", "ld ax, #0\nldb dl, #1\nsubb al, dl", "ax", W, 0x00FF, "-N---"},
    {"cmpb_equal", "ldb al, #-3\ncmpb al, #0FDh", "al", B, 0xFD, "Z-C--"},
    // Multi-word arithmetic: C carries in, Z can only be cleared.
    {"addc_carry_in", "ld ax, #0FFFFh\nld dx, #1\nld cx, #0\nld r2Ah, #0\nadd ax, dx\naddc cx, r2Ah", "cx", W, 1,
     "-----"},
    {"addc_keeps_zero", "ld ax, #0\nld dx, #0\nld cx, #0\nld r2Ah, #0\nadd ax, dx\naddc cx, r2Ah", "cx", W, 0,
     "Z----"},
    {"addc_does_not_set_zero", "ld ax, #1\nld dx, #0\nld cx, #0\nld r2Ah, #0\nadd ax, dx\naddc cx, r2Ah", "cx", W,
     0, "-----"},
    {"subc_borrow_in", "ld ax, #0\nld dx, #1\nsub ax, dx\nld cx, #5\nld r2Ah, #2\nsubc cx, r2Ah", "cx", W, 2,
     "--C--"},
    {"subc_keeps_zero", "ld ax, #5\nld dx, #5\nsub ax, dx\nld cx, #3\nld r2Ah, #3\nsubc cx, r2Ah", "cx", W, 0,
     "Z-C--"},
    {"subcb_spreads_the_borrow", "ld bx, #3\nld ax, #5\nsub bx, ax\nsubcb bl, bl", "bl", B, 0xFF, "-N---"},
    {"subcb_no_borrow", "ld bx, #5\nld ax, #3\nsub bx, ax\nsubcb bl, bl", "bl", B, 0x00, "--C--"},
    // Logical operations: Z and N from the result, C and V cleared, VT kept.
    {"and_clears_c_and_v", "ld ax, #8000h\nld dx, #8000h\nadd ax, dx\nld ax, #8000h\nand ax, #0FFFFh", "ax", W,
     0x8000, "-N--T"},
    {"xor_to_zero", "ld ax, #1234h\nxor ax, #1234h", "ax", W, 0, "Z----"},
    {"orb_sign", "ld ax, #0\norb al, #80h", "ax", W, 0x0080, "-N---"},
    {"not_word", "ld ax, #00FFh\nnot ax", "ax", W, 0xFF00, "-N---"},
    {"notb_byte", "ld ax, #0\nnotb al", "ax", W, 0x00FF, "-N---"},
    // Negation is 0 - d.
    {"neg_one", "ld ax, #1\nneg ax", "ax", W, 0xFFFF, "-N---"},
    {"neg_most_negative", "ld ax, #8000h\nneg ax", "ax", W, 0x8000, "---VT"},
    {"neg_zero", "ld ax, #0\nneg ax", "ax", W, 0, "Z-C--"},
    {"negb_most_negative", "ld ax, #0\nldb al, #80h\nnegb al", "ax", W, 0x0080, "---VT"},
    // Shifts: C is the last bit shifted out, N the top bit of the result.
    {"shl_carry_out", "ld ax, #0C000h\nshl ax, #1", "ax", W, 0x8000, "-NC.."},
    {"shl_to_zero", "ld ax, #8000h\nshl ax, #1", "ax", W, 0, "Z-C.."},
    {"shr_carry_out", "ld ax, #0018h\nshr ax, #4", "ax", W, 0x0001, "--C.."},
    {"shr_is_logical", "ld ax, #8000h\nshr ax, #15", "ax", W, 0x0001, "---.."},
    {"shra_spreads_sign", "ld ax, #8000h\nshra ax, #15", "ax", W, 0xFFFF, "-N-.."},
    {"shrb_byte", "ld ax, #0\nldb al, #81h\nshrb al, #1", "ax", W, 0x0040, "--C.."},
    {"shrab_byte", "ld ax, #0\nldb al, #80h\nshrab al, #7", "ax", W, 0x00FF, "-N-.."},
    {"shlb_byte", "ld ax, #0\nldb al, #81h\nshlb al, #1", "ax", W, 0x0002, "--C.."},
    {"shll_long", "ld ax, #1234h\nld dx, #8765h\nshll ax, #4", "ax", L, 0x76512340, "---.."},
    {"shrl_long", "ld ax, #0001h\nld dx, #8000h\nshrl ax, #1", "ax", L, 0x40000000, "--C.."},
    {"shral_long", "ld ax, #0\nld dx, #8000h\nshral ax, #15", "ax", L, 0xFFFF0000, "-N-.."},
    {"shift_count_in_register", "ld ax, #1\nldb cl, #3\nshl ax, cl", "ax", W, 8, "---.."},
    {"shift_count_low_five_bits", "ld ax, #1\nldb cl, #23h\nshl ax, cl", "ax", W, 8, "---.."},
    {"shift_count_word_name", "ld bx, #1\nld ax, #4\nshl bx, ax", "bx", W, 16, "---.."},
    // Loads, stores, extensions on load, PUSH and POP keep the flags.
    {"moves_keep_flags",
     "ld ax, #0FFFFh\nld dx, #1\nadd ax, dx\nld ax, #5\nldb al, #-1\nldbse dx, al\nldbze cx, al\n"
     "st ax, buf[r0]\npush ax\npop ax",
     "dx", W, 0xFFFF, "Z-C--"},
    {"ldbze_zero_extends", "ld ax, #0\nldb al, #-128\nldbze dx, al", "dx", W, 0x0080, "-----"},
    {"ldbse_sign_extends", "ld ax, #0\nldb al, #-128\nldbse dx, al", "dx", W, 0xFF80, "-----"},
    {"ext_word_to_long", "ld ax, #8001h\nld dx, #1234h\next ax", "ax", L, 0xFFFF8001, "....."},
    {"extb_byte_to_word", "ld ax, #0080h\nextb ax", "ax", W, 0xFF80, "....."},
    {"clr_word", "ld ax, #1234h\nclr ax", "ax", W, 0, "....."},
    {"clrb_byte", "ld ax, #1234h\nclrb al", "ax", W, 0x1200, "....."},
    {"inc_wraps", "ld ax, #0FFFFh\ninc ax", "ax", W, 0, "....."},
    {"dec_wraps", "ld ax, #0\ndec ax", "ax", W, 0xFFFF, "....."},
    // Three-operand forms: d := s1 op s2.
    {"add_three_operands", "ld dx, #5\nld cx, #7\nadd ax, dx, cx", "ax", W, 12, "-----"},
    {"sub_three_operands", "ld dx, #5\nld cx, #7\nsub ax, dx, cx", "ax", W, 0xFFFE, "-N---"},
    {"andb_three_operands", "ld ax, #0\nldb dl, #0F0h\nldb cl, #3Ch\nandb al, dl, cl", "ax", W, 0x0030, "-----"},
    // Multiplication: the long (or word) destination receives the full product.
    {"mul_signed", "ld ax, #0FFFEh\nld dx, #3\nmul ax, dx", "ax", L, 0xFFFFFFFA, "....."},
    {"mulu_unsigned", "ld ax, #0FFFEh\nld dx, #3\nmulu ax, dx", "ax", L, 0x0002FFFA, "....."},
    {"mul_immediate", "ld ax, #300\nmul ax, #300", "ax", L, 90000, "....."},
    {"mulb_signed", "ld ax, #0\nldb al, #-2\nldb dl, #3\nmulb ax, dl", "ax", W, 0xFFFA, "....."},
    {"mulub_unsigned", "ld ax, #0\nldb al, #0FEh\nldb dl, #3\nmulub ax, dl", "ax", W, 0x02FA, "....."},
    {"mul_three_operands", "ld cx, #0FFFFh\nld r2Ah, #7\nmul ax, cx, r2Ah", "ax", L, 0xFFFFFFF9, "....."},
    {"mulu_three_operands", "ld cx, #0FFFFh\nld r2Ah, #0FFFFh\nmulu ax, cx, r2Ah", "ax", L, 0xFFFE0001,
     "....."},
    // Division: quotient to the low half, remainder (with the dividend's sign) to the high half.
    {"div_signed", "ld ax, #0FFF9h\nld dx, #0FFFFh\nld cx, #2\ndiv ax, cx", "ax", L, 0xFFFFFFFD, "...-."},
    {"divu_quotient_and_remainder", "ld ax, #100\nld dx, #0\nld cx, #7\ndivu ax, cx", "ax", L, 0x0002000E,
     "...-."},
    {"divu_large_dividend", "ld ax, #0\nld dx, #1\nld cx, #2\ndivu ax, cx", "ax", L, 0x00008000, "...-."},
    {"divb_signed", "ld ax, #0FFF9h\nldb dl, #2\ndivb ax, dl", "ax", W, 0xFFFD, "...-."},
    {"divub_unsigned", "ld ax, #0107h\nldb dl, #2\ndivub ax, dl", "ax", W, 0x0183, "...-."},
    // Addressing modes and the stack.
    {"zero_register_ignores_writes", "ld r0, #5\nld ax, r0", "ax", W, 0, "-----"},
    {"absolute_through_r0", "ld ax, #4321h\nst ax, buf+2[r0]\nld dx, buf+2[r0]", "dx", W, 0x4321, "-----"},
    {"indexed_from_pointer", "ld bx, #buf\nld ax, #0BEEFh\nst ax, [bx+4]\nld dx, 4[bx]", "dx", W, 0xBEEF, "-----"},
    {"indirect_auto_increment", "ld bx, #buf\nld ax, #0BEEFh\nst ax, [bx]+\nst ax, [bx]+", "bx", W, 0x0404,
     "-----"},
    {"immediate_label_plus_offset", "ld ax, #buf+6", "ax", W, 0x0406, "-----"},
    {"push_pop_round_trip", "ld ax, #1234h\npush ax\npush #5678h\npop cx\npop dx", "dx", W, 0x1234, "-----"},
    {"push_pop_restores_sp", "ld ax, #1234h\npush ax\npush ax\npop dx\npop dx", "sp", W, 0x0400, "-----"},
    {"djnz_counts_down", "ld ax, #0\nldb cl, #3\nagain: add ax, #2\ndjnz cl, again", "ax", W, 6, "-----"},
    {"lcall_and_ret", "ld ax, #1\nlcall twice\nsjmp done\ntwice: add ax, ax\nret\ndone: nop", "ax", W, 2,
     "-----"},
    // Shifts by a count past the width keep shifting; V says the value times
    // 2^n is not representable, which a right shift never is.
    {"shl_out_of_the_sign_overflows", "ld ax, #4000h\nshl ax, #1", "ax", W, 0x8000, "-N-VT"},
    {"shl_negative_that_still_fits", "ld ax, #0E000h\nshl ax, #2", "ax", W, 0x8000, "-NC--"},
    {"shl_by_16_carries_bit_0", "ld ax, #1\nldb cl, #16\nshl ax, cl", "ax", W, 0, "Z-CVT"},
    {"shr_by_17_carries_a_zero", "ld ax, #8000h\nldb cl, #17\nshr ax, cl", "ax", W, 0, "Z----"},
    {"shra_by_20_carries_the_sign", "ld ax, #8000h\nldb cl, #20\nshra ax, cl", "ax", W, 0xFFFF, "-NC--"},
    {"shrab_carries_the_last_bit_out", "ld ax, #0\nldb al, #0C5h\nshrab al, #3", "ax", W, 0x00F8, "-NC--"},
    {"shll_moves_across_the_words", "ld ax, #8000h\nld dx, #0\nshll ax, #1", "ax", L, 0x00010000, "-----"},
    // INC and DEC are an addition and a subtraction of 1.
    {"inc_into_the_sign_overflows", "ld ax, #7FFFh\ninc ax", "ax", W, 0x8000, "---VT"},
    {"dec_out_of_the_sign_overflows", "ld ax, #8000h\ndec ax", "ax", W, 0x7FFF, "-NCVT"},
    {"incb_carries_out", "ld ax, #0\nldb al, #0FFh\nincb al", "ax", W, 0x0000, "Z-C--"},
    {"decb_borrows", "ld ax, #0\ndecb al", "ax", W, 0x00FF, "-N---"},
    // The byte forms of the multi-word operations: Z is only ever cleared.
    {"addcb_keeps_zero", "ld ax, #0\nld dx, #0\nadd ax, dx\naddcb al, dl", "ax", W, 0, "Z----"},
    {"addcb_clears_zero", "ld ax, #0\nld dx, #0\nadd ax, dx\nldb dl, #1\naddcb al, dl", "ax", W, 1, "-----"},
    {"subcb_keeps_zero", "ld ax, #5\nld dx, #5\nsub ax, dx\nsubcb al, #0", "ax", W, 0, "Z-C--"},
    // VT stays set after an operation without overflow clears V; JV reads V.
    {"vt_outlives_v", "ld ax, #7FFFh\nadd ax, #1\nadd ax, #1", "ax", W, 0x8001, "-N--T"},
    {"jv_reads_v_not_vt",
     "ld ax, #7FFFh\nadd ax, #1\nadd ax, #1\nld cx, #0\njv yes\nsjmp done\nyes: ld cx, #1\ndone: nop", "cx", W,
     0, "-N--T"},
    // Auto-increment steps by the operand width.
    {"auto_increment_byte_steps_one", "ld bx, #buf\nldb al, [bx]+", "bx", W, 0x0401, "-----"},
    // PUSH stores at SP - 2 (SP starts at 0400h); LCALL pushes the address after itself.
    {"push_stores_below_sp", "ld ax, #1234h\npush ax\npop cx\nld dx, 3FEh[r0]", "dx", W, 0x1234, "-----"},
    {"lcall_pushes_the_next_address", "lcall f\nsjmp e\nf: ld dx, [sp]\nret\ne: nop", "dx", W, 0x2083, "-----"},
    // The zero register ignores every kind of write.
    {"pop_into_zero_register", "push #1234h\npop r0\nld ax, r0", "ax", W, 0, "-----"},
    {"store_through_pointer_to_zero_register", "ld dx, #5\nld bx, #0\nst dx, [bx]\nld ax, [bx]", "ax", W, 0,
     "-----"},
    {"auto_increment_of_zero_register", "ld dx, #7\nld ax, [r0]+\nld dx, r0", "dx", W, 0, "-----"},
    // Quotients at the edge of the signed range still fit.
    {"div_most_negative_quotient", "ld ax, #0\nld dx, #0FFFFh\nld cx, #2\ndiv ax, cx", "ax", L, 0x00008000,
     "...-."},
    {"divb_most_negative_quotient", "ld ax, #0080h\nldb dl, #0FFh\ndivb ax, dl", "ax", W, 0x0080, "...-."},
    // A three-operand form with a memory source.
    // ST (the sixth letter after I): a right shift sets it when a 1 went
    // through C, that is, when a bit shifted out before the last one was 1;
    // left shifts leave it alone, a shift by 0 clears C, V and ST.
    {"shr_sticky_from_an_earlier_bit", "ld ax, #0003h\nshr ax, #3", "ax", W, 0, "Z-----S"},
    {"shr_last_bit_only_is_not_sticky", "ld ax, #0004h\nshr ax, #3", "ax", W, 0, "Z-C----"},
    {"shra_sticky_past_the_width", "ld ax, #8000h\nldb cl, #18\nshra ax, cl", "ax", W, 0xFFFF, "-NC---S"},
    {"shrl_sticky_across_the_words", "ld ax, #0001h\nld dx, #0\nshrl ax, #2", "ax", L, 0, "Z-----S"},
    {"shl_keeps_sticky", "ld ax, #0003h\nshr ax, #3\nld ax, #1\nshl ax, #1", "ax", W, 2, "------S"},
    {"shift_by_zero_clears_c_v_and_st",
     "ld ax, #0003h\nshr ax, #3\nsetc\nld ax, #8001h\nldb cl, #0\nshr ax, cl", "ax", W, 0x8001, "-N-----"},
    {"shl_by_zero_immediate", "setc\nld ax, #4000h\nshl ax, #0", "ax", W, 0x4000, "-------"},
    // NORML: shift left until the top bit is 1 (at most 31 times), count to the byte.
    {"norml_value", "ld ax, #0\nld dx, #0010h\nnorml ax, cl", "ax", L, 0x80000000, "-N-----"},
    {"norml_count", "ld ax, #0\nld dx, #0010h\nnorml ax, cl", "cl", B, 11, "-N-----"},
    {"norml_already_normal", "ld ax, #0\nld dx, #8000h\nsetc\nnorml ax, cl", "cl", B, 0, "-N-----"},
    {"norml_zero_counts_31", "ld ax, #0\nld dx, #0\nnorml ax, cl", "cl", B, 31, "Z------"},
    {"norml_keeps_v", "ld ax, #7FFFh\nadd ax, #1\nld ax, #1\nld dx, #0\nnorml ax, cl", "cl", B, 31, "-N-VT--"},
    // DI and EI keep the interrupt enable bit; nothing else changes.
    {"ei_sets_i", "ei", "ax", W, 0, "-----I-"},
    {"di_clears_i", "ei\ndi", "ax", W, 0, "-------"},
    // PUSHF stores the PSW word (Z N V VT C - I ST from bit 15 down, INT_MASK
    // in the low byte) and clears it; POPF loads it back.
    {"pushf_word", "ld ax, #0FFFFh\nadd ax, #1\nei\nldb 08h, #5Ah\npushf\npop dx", "dx", W, 0x8A5A, "-------"},
    {"pushf_clears_int_mask", "ldb 08h, #5Ah\npushf\npop dx\nldbze ax, 08h", "ax", W, 0, "-------"},
    {"popf_restores", "ld ax, #7FFFh\nadd ax, #1\nshr ax, #3\nei\npushf\nclrc\npopf", "ax", W, 0x1000,
     "----TI-"},
    {"popf_loads_every_bit", "push #0FB3Ch\npopf\nldbze ax, 08h", "ax", W, 0x3C, "ZNCVTIS"},
    // JBC and JBS test one bit of a byte register and leave the flags alone.
    {"jbs_taken", "ld cx, #0\nldb al, #08h\njbs al, 3, yes\nsjmp done\nyes: ld cx, #1\ndone: nop", "cx", W, 1,
     "-------"},
    {"jbs_not_taken", "ld cx, #0\nldb al, #0F7h\njbs al, 3, yes\nsjmp done\nyes: ld cx, #1\ndone: nop", "cx", W,
     0, "-------"},
    {"jbc_taken", "ld cx, #0\nldb al, #7Fh\njbc al, 7, yes\nsjmp done\nyes: ld cx, #1\ndone: nop", "cx", W, 1,
     "-------"},
    {"jbc_not_taken", "ld cx, #0\nldb al, #80h\njbc al, 7, yes\nsjmp done\nyes: ld cx, #1\ndone: nop", "cx", W,
     0, "-------"},
    // JST and JNST read the sticky bit.
    {"jst_after_sticky_shift",
     "ld cx, #0\nld ax, #3\nshr ax, #3\njst yes\nsjmp done\nyes: ld cx, #1\ndone: nop", "cx", W, 1, "Z-----S"},
    {"jnst_without_sticky",
     "ld cx, #0\nld ax, #4\nshr ax, #3\njnst yes\nsjmp done\nyes: ld cx, #1\ndone: nop", "cx", W, 1, "Z-C----"},
    // SKIP steps over one byte; BR jumps to the address in a word register.
    {"skip_is_a_no_operation", "ld ax, #3\nskip\nskip 0\nadd ax, #1", "ax", W, 4, "-------"},
    {"br_indirect", "ld cx, #0\nld bx, #yes\nbr [bx]\nld cx, #2\nyes: add cx, #1", "cx", W, 1, "-------"},
    // TRAP calls through the vector at 2010h; its RET comes back after it.
    {"trap_calls_the_vector",
     "sjmp go\nhandler: ld cx, #7\nret\ngo: ld cx, #0\ntrap\nadd cx, #1\nsjmp past\nCSEG 2010h\nDW handler\nCSEG 2100h\npast: nop", "cx", W,
     8, "-------"},
    {"sub_three_operands_indexed", "ld bx, #buf\nld ax, #7\nst ax, [bx+2]\nld dx, #5\nsub cx, dx, 2[bx]", "cx",
     W, 0xFFFE, "-N---"},
};

class Alu : public testing::TestWithParam<AluCase> {};

TEST_P(Alu, ResultAndFlags) {
  const AluCase& c = GetParam();
  Executed run(c.code);
  ASSERT_EQ(run.result.outcome, Outcome::Finished) << run.result.message;
  const auto address = static_cast<std::uint16_t>(run.program.address_of(c.reg));
  EXPECT_EQ(run.sim.read(address, c.width), c.value);
  std::string got = flag_text(run.sim.flags());
  EXPECT_TRUE(matches(c.flags, got)) << "flags " << got << ", expected " << c.flags;
}

INSTANTIATE_TEST_SUITE_P(Sim, Alu, testing::ValuesIn(kAluCases),
                         [](const testing::TestParamInfo<AluCase>& p) { return std::string(p.param.name); });

// Conditional jumps on the flag states that cmp ax, dx leaves.
struct JumpState {
  const char* name;
  const char* a;
  const char* b;
  const char* taken;  // for je jne jc jnc jh jnh jgt jle jge jlt jv jnv
};

void PrintTo(const JumpState& s, std::ostream* os) { *os << s.name; }

const char* const kJumps[] = {"je", "jne", "jc", "jnc", "jh", "jnh", "jgt", "jle", "jge", "jlt", "jv", "jnv"};

const JumpState kJumpStates[] = {
    {"equal", "5", "5", "TFTFFTFTTFFT"},                // Z C
    {"below", "3", "5", "FTFTFTFTFTFT"},                // N, borrow
    {"above", "5", "3", "FTTFTFTFTFFT"},                // C
    {"negative_overflow", "8000h", "1", "FTTFTFFTFTTF"},  // C N V
    {"positive_overflow", "7FFFh", "0FFFFh", "FTFTFTTFTFTF"},  // borrow, V, N clear
};

class Jump : public testing::TestWithParam<JumpState> {};

TEST_P(Jump, TakenExactlyWhenItsConditionHolds) {
  const JumpState& s = GetParam();
  for (std::size_t j = 0; j < std::size(kJumps); ++j) {
    std::string body = std::string("ld ax, #") + (s.a[0] >= 'A' ? "0" : "") + s.a + "\nld dx, #" +
                       (s.b[0] >= 'A' ? "0" : "") + s.b + "\nld cx, #0\ncmp ax, dx\n" + kJumps[j] +
                       " yes\nsjmp done\nyes: ld cx, #1\ndone: nop";
    Executed run(body);
    ASSERT_EQ(run.result.outcome, Outcome::Finished) << run.result.message;
    EXPECT_EQ(run.word("cx"), s.taken[j] == 'T' ? 1u : 0u) << kJumps[j] << " after cmp " << s.a << ", " << s.b;
  }
}

INSTANTIATE_TEST_SUITE_P(Sim, Jump, testing::ValuesIn(kJumpStates),
                         [](const testing::TestParamInfo<JumpState>& p) { return std::string(p.param.name); });

// Whether a body loads, and if not, which of its lines the error names.
struct LoadCase {
  const char* name;
  const char* code;
  int bad_line;  // 0: loads; otherwise the body line (from 1) of the error
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.code; }

// The body starts on line 25 of program_text.
constexpr int kFirstBodyLine = 25;

// Jump displacements count from the end of the jump: a conditional jump
// (2 bytes) and DJNZ (3 bytes) reach -128..+127, SJMP (2 bytes) -1024..+1023.
// ljmp is 3 bytes, ldb cl, #1 is 3 bytes, nop 1.
const LoadCase kLoadCases[] = {
    {"je_forward_127", "je t\nDSB 127\nt: nop", 0},
    {"je_forward_128", "je t\nDSB 128\nt: nop", 1},
    {"je_backward_128", "ljmp s\nt: nop\nDSB 125\nje t\ns: nop", 0},
    {"je_backward_129", "ljmp s\nt: nop\nDSB 126\nje t\ns: nop", 4},
    {"sjmp_forward_1023", "sjmp t\nDSB 1023\nt: nop", 0},
    {"sjmp_forward_1024", "sjmp t\nDSB 1024\nt: nop", 1},
    {"sjmp_backward_1024", "ljmp s\nt: nop\nDSB 1021\nsjmp t\ns: nop", 0},
    {"sjmp_backward_1025", "ljmp s\nt: nop\nDSB 1022\nsjmp t\ns: nop", 4},
    {"djnz_forward_127", "ldb cl, #1\ndjnz cl, u\nDSB 127\nu: nop", 0},
    {"djnz_forward_128", "ldb cl, #1\ndjnz cl, u\nDSB 128\nu: nop", 2},
    // An indexed displacement has at most 16 bits.
    {"displacement_above_16_bits", "ld bx, #buf\nld ax, 70000[bx]", 2},
    {"absolute_address_below_16_bits", "ld ax, -40000[r0]", 1},
    {"displacement_at_the_top_of_16_bits", "ld bx, #buf\nldb al, 0FFFFh[bx]", 0},
    // Alignment of the operands that are words or longs.
    {"three_operand_product_at_22h", "mul bx, cx, dx", 1},
    {"mulb_product_at_odd_address", "mulb ah, dl", 1},
    {"divb_dividend_at_odd_address", "divb bh, dl", 1},
    {"ext_long_at_26h", "ext dx", 1},
    {"extb_word_at_odd_address", "extb ah", 1},
    {"ldbze_destination_at_odd_address", "ldbze ah, al", 1},
    {"pointer_at_odd_address", "ld ax, [bh]", 1},
    {"push_word_at_odd_address", "push ah", 1},
    // Only the last operand may be memory or immediate; shift counts are 0-15.
    {"first_source_immediate", "add ax, #1, dx", 1},
    {"shifted_operand_in_memory", "ld bx, #buf\nshl [bx], #1", 2},
    {"negative_shift_count", "shl ax, #-1", 1},
    {"djnz_counter_in_memory", "t: djnz buf, t", 1},
    // The count byte of a shift below 10h is the immediate count on the chip.
    {"shift_count_register_below_10h", "shl ax, 0Fh", 1},
    {"shift_count_register_at_10h", "shl ax, 10h", 0},
    {"shift_count_zero_register", "shl ax, r0", 1},
    // Bit jumps: a bit 0-7 of a byte register and a conditional jump's reach.
    {"jbs_bit_8", "t: jbs al, 8, t", 1},
    {"jbc_bit_immediate", "t: jbc al, #1, t", 1},
    {"jbc_forward_127", "jbc al, 0, t\nDSB 127\nt: nop", 0},
    {"jbc_forward_128", "jbc al, 0, t\nDSB 128\nt: nop", 1},
    {"br_to_a_label", "t: br t", 1},
    {"br_through_odd_register", "br [bh]", 1},
    {"norml_long_at_22h", "norml bx, cl", 1},
    {"skip_byte_too_big", "skip 256", 1},
    {"skip_two_operands", "skip 1, 2", 1},
    {"pushf_takes_nothing", "pushf ax", 1},
    // Of several bad names the first in the text is reported.
    {"first_undefined_name_in_the_text", "a1 EQU zz1\na2 EQU zz2\na3 EQU zz3\na4 EQU zz4\na5 EQU zz5\na6 EQU zz6", 1},
};

class Load : public testing::TestWithParam<LoadCase> {};

// Without jump rewriting, so that a jump out of reach is an error (relax_test.cpp
// has the same limits with rewriting).
TEST_P(Load, AcceptsOrNamesTheLine) {
  const LoadCase& c = GetParam();
  const ovik96::sim::LoadOptions strict{.align_storage = false, .relax = false};
  if (c.bad_line == 0) {
    EXPECT_NO_THROW(load_text(program_text(c.code), "t.asm", strict));
    return;
  }
  try {
    load_text(program_text(c.code), "t.asm", strict);
    ADD_FAILURE() << "loaded, expected an error on body line " << c.bad_line;
  } catch (const ovik96::sim::LoadError& e) {
    std::string want = "t.asm:" + std::to_string(kFirstBodyLine + c.bad_line - 1) + ": error: ";
    EXPECT_EQ(std::string(e.what()).substr(0, want.size()), want) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Sim, Load, testing::ValuesIn(kLoadCases),
                         [](const testing::TestParamInfo<LoadCase>& p) { return std::string(p.param.name); });

// Instruction lengths, seen in the address of the label after one instruction
// placed at 2080h: opcode (two bytes for the signed multiply and divide), one
// byte per register, and for the last operand a short (8-bit signed) or long
// (16-bit) displacement, or an immediate of the source width.
struct LengthCase {
  const char* code;
  int length;
};

TEST(Layout, InstructionLengthsFollowTheOperands) {
  const LengthCase cases[] = {
      {"ld ax, 127[bx]", 4},       {"ld ax, 128[bx]", 5},    {"ld ax, -128[bx]", 4},
      {"ld ax, -129[bx]", 5},      {"ld ax, buf[r0]", 5},    {"ld ax, 7Eh[r0]", 4},
      {"ld ax, [bx]", 3},          {"ld ax, [bx]+", 3},      {"ld ax, #1", 4},
      {"ldb al, #1", 3},           {"ldbze ax, #1", 3},      {"add ax, dx, cx", 4},
      {"add ax, dx, #1", 5},       {"mul ax, dx", 4},        {"mulu ax, dx", 3},
      {"divb ax, dl", 4},          {"mul ax, cx, 2[bx]", 6}, {"push #1", 3},
      {"push 2[bx]", 3},           {"pop ax", 2},            {"shl ax, #3", 3},
      {"neg ax", 2},               {"lcall t", 3},           {"sjmp t", 2},
      {"je t", 2},                 {"djnz cl, t", 3},        {"setc", 1},
      {"jbs al, 1, t", 3},         {"jbc al, 1, t", 3},      {"jst t", 2},
      {"br [bx]", 2},              {"norml ax, cl", 3},      {"skip", 2},
      {"skip 5", 2},               {"trap", 1},              {"pushf", 1},
      {"popf", 1},                 {"di", 1},                {"ei", 1},
      {"rst", 1},
  };
  for (const LengthCase& c : cases) {
    Program p = load_text(program_text(std::string(c.code) + "\nt: nop"), "t.asm");
    EXPECT_EQ(p.address_of("t"), 0x2080 + c.length) << c.code;
  }
}

TEST(Names, MatchWithoutRegardToCase) {
  Executed run("LD AX, #5\nld Dx, aX\nST dx, BUF[R0]");
  ASSERT_EQ(run.result.outcome, Outcome::Finished) << run.result.message;
  EXPECT_EQ(run.word("buf"), 5u);
}

TEST(Layout, StorageGoesWhereTheCounterIsAndSegmentsKeepTheirCounters) {
  Program p = load_text(program_text("nop\nk: DW 7\nDSEG\nb1: DSB 1\nw1: DSW 1\nd1: DSD 1\nCSEG\npast: nop"),
                        "t.asm");
  // buf (DSW 4) ends at 0408h; b1 takes 0408h, w1 the next two bytes, d1 the four after them.
  EXPECT_EQ(p.address_of("b1"), 0x0408);
  EXPECT_EQ(p.address_of("w1"), 0x0409);
  EXPECT_EQ(p.address_of("d1"), 0x040B);
  // nop at 2080h is 1 byte; the word constant follows at 2081h; code continues at 2083h.
  EXPECT_EQ(p.address_of("k"), 0x2081);
  EXPECT_EQ(p.address_of("past"), 0x2083);
}

TEST(Layout, AligningAssemblerPlacementOnRequest) {
  Program p = load_text(program_text("nop\nk: DW 7\nDSEG\nb1: DSB 1\nw1: DSW 1\nd1: DSD 1\nCSEG\npast: nop"),
                        "t.asm", {.align_storage = true});
  EXPECT_EQ(p.address_of("b1"), 0x0408);
  EXPECT_EQ(p.address_of("w1"), 0x040A);
  EXPECT_EQ(p.address_of("d1"), 0x040C);
  EXPECT_EQ(p.address_of("k"), 0x2082);
  EXPECT_EQ(p.address_of("past"), 0x2084);
}

TEST(Layout, CrLfAndLfReadAlike) {
  std::string lf = program_text("ld ax, #3\nst ax, buf[r0]");
  std::string crlf;
  for (char c : lf) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  Program a = load_text(lf, "lf.asm");
  Program b = load_text(crlf, "crlf.asm");
  EXPECT_EQ(a.instruction_count(), b.instruction_count());
  EXPECT_EQ(a.address_of("buf"), b.address_of("buf"));
}

TEST(StepLimit, StopsBeforeTheNextInstruction) {
  Program p = load_text(program_text("loop: sjmp loop"), "t.asm");
  ovik96::sim::RunOptions o;
  o.step_limit = 25;
  Simulation sim(p, o);
  std::ostringstream out;
  RunResult r = sim.run(out);
  EXPECT_EQ(r.outcome, Outcome::StepLimit);
  EXPECT_EQ(r.steps, 25u);
}

}  // namespace
