// Jumps out of reach are rewritten: a conditional jump into the inverted jump
// over an LJMP (DJNZ: DJNZ to an LJMP with an SJMP over it), SJMP into LJMP,
// SCALL into LCALL; the layout is repeated until every jump reaches. Each case
// sits at a limit of the reach, counted from the end of the jump: 8 bits
// (-128..127) for the conditional jumps, DJNZ, JBC and JBS, 11 bits
// (-1024..1023) for SJMP and SCALL. The size of the jump shows in the address
// of the label after it; the run shows that the rewritten jump still goes where
// the text says.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "sim.h"

namespace {

using ovik96::sim::load_text;
using ovik96::sim::Outcome;
using ovik96::sim::Program;
using ovik96::sim::RunOptions;
using ovik96::sim::Simulation;

auto text_of(const std::string& body) -> std::string {
  return "RSEG\nORG 00h\nr0: DSW 1\nORG 18h\nsp: DSW 1\nORG 20h\nax: DSW 1\nal EQU ax\ncx: DSW 1\ncl EQU cx\n"
         "CSEG 2080h\n" +
         body + "\nEND\n";
}

struct RelaxCase {
  const char* name;
  const char* body;
  const char* label;
  int address;  // of the label
};

void PrintTo(const RelaxCase& c, std::ostream* os) { *os << c.body; }

// Code starts at 2080h; ljmp and ldb cl, #2 are 3 bytes, jne and sjmp 2, djnz and
// jbc 3, ret 1. A rewritten conditional jump is 5 bytes, JBC 6, DJNZ 8, SJMP and
// SCALL 3.
const RelaxCase kRelaxCases[] = {
    // jne at 2080h ends at 2082h; the target is N bytes on.
    {"jne_forward_127", "jne t\nDSB 127\nt: ret", "t", 0x2082 + 127},
    {"jne_forward_128", "jne t\nDSB 128\nt: ret", "t", 0x2085 + 128},
    // t at 2083h; the jne at 2084h+N ends at 2086h+N: displacement -(N+3).
    {"jne_backward_128", "ljmp s\nt: ret\nDSB 125\ns: jne t\ne: nop", "e", 0x2084 + 125 + 2},
    {"jne_backward_129", "ljmp s\nt: ret\nDSB 126\ns: jne t\ne: nop", "e", 0x2084 + 126 + 5},
    {"sjmp_forward_1023", "sjmp t\nDSB 1023\nt: ret", "t", 0x2082 + 1023},
    {"sjmp_forward_1024", "sjmp t\nDSB 1024\nt: ret", "t", 0x2083 + 1024},
    {"sjmp_backward_1024", "ljmp s\nt: ret\nDSB 1021\ns: sjmp t\ne: nop", "e", 0x2084 + 1021 + 2},
    {"sjmp_backward_1025", "ljmp s\nt: ret\nDSB 1022\ns: sjmp t\ne: nop", "e", 0x2084 + 1022 + 3},
    // scall at 2080h ends at 2082h, the ret there is 1 byte: displacement N+1.
    {"scall_forward_1023", "scall t\nret\nDSB 1022\nt: ret", "t", 0x2083 + 1022},
    {"scall_forward_1024", "scall t\nret\nDSB 1023\nt: ret", "t", 0x2084 + 1023},
    // djnz at 2083h ends at 2086h; cl counts 2 -> 1, so it jumps.
    {"djnz_forward_127", "ldb cl, #2\ndjnz cl, u\nDSB 127\nu: ret", "u", 0x2086 + 127},
    {"djnz_forward_128", "ldb cl, #2\ndjnz cl, u\nDSB 128\nu: ret", "u", 0x208B + 128},
    // al is 0, so jbc jumps; jbc at 2080h ends at 2083h.
    {"jbc_forward_127", "jbc al, 0, t\nDSB 127\nt: ret", "t", 0x2083 + 127},
    {"jbc_forward_128", "jbc al, 0, t\nDSB 128\nt: ret", "t", 0x2086 + 128},
    // The second jne reaches far only as rewritten (5 bytes); that pushes t 3 bytes
    // on, to 128 bytes past the first jne, which is then rewritten too: jne 2080h-2084h,
    // DSB 2085h-2100h, jne 2100h-2104h, t at 2105h.
    {"rewriting_one_pushes_another_out", "jne t\nDSB 123\njne far\nt: ret\nDSB 200\nfar: ret", "t", 0x2105},
};

class Relax : public testing::TestWithParam<RelaxCase> {};

TEST_P(Relax, JumpGrowsOnlyPastItsReachAndStillArrives) {
  const RelaxCase& c = GetParam();
  Program p = load_text(text_of(c.body), "t.asm");
  EXPECT_EQ(p.address_of(c.label), c.address);
  Simulation sim(p, RunOptions{});
  std::ostringstream out;
  auto result = sim.run(out);
  EXPECT_EQ(result.outcome, Outcome::Finished) << result.message;
}

INSTANTIATE_TEST_SUITE_P(Sim, Relax, testing::ValuesIn(kRelaxCases),
                         [](const testing::TestParamInfo<RelaxCase>& p) { return std::string(p.param.name); });

TEST(Relax, OffMakesAJumpOutOfReachAnErrorWithItsDistance) {
  try {
    load_text(text_of("jne t\nDSB 128\nt: ret"), "t.asm", {.align_storage = false, .relax = false});
    ADD_FAILURE() << "loaded";
  } catch (const ovik96::sim::LoadError& e) {
    EXPECT_STREQ(e.what(), "t.asm:12: error: jump to 't' is out of range: displacement 128 bytes, the limit is -128..127");
  }
}

}  // namespace
