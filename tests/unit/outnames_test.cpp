// Declared names the assembler output cannot hold: refused where the name
// appears alone (or as `_main`) and equals, letter case aside, a register,
// temporary, label, mnemonic or directive name of the output; accepted where
// it appears only qualified (`x@p`) or as a label `_name`.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "driver/driver.h"

namespace ovik {
namespace {

struct NameCase {
  const char* what;
  const char* source;
  const char* error;  // the standard error stream, "" when the source compiles
};

const NameCase kNameCases[] = {
    {"global register", "program p(x);\nvar ax: word;\nbegin end.\n", "line 2: error: ax is a name the assembler output uses\n"},
    {"global register, other case", "program p(x);\nvar Sp: word;\nbegin end.\n",
     "line 2: error: Sp is a name the assembler output uses\n"},
    {"global byte half", "program p(x);\nvar w, CH: byte;\nbegin end.\n",
     "line 2: error: CH is a name the assembler output uses\n"},
    {"global zero register", "program p(x);\nvar r0: word;\nbegin end.\n",
     "line 2: error: r0 is a name the assembler output uses\n"},
    {"temporary", "program p(x);\nvar r2Ah: word;\nbegin end.\n", "line 2: error: r2Ah is a name the assembler output uses\n"},
    {"temporary byte half", "program p(x);\nvar R2bH: byte;\nbegin end.\n",
     "line 2: error: R2bH is a name the assembler output uses\n"},
    {"label", "program p(x);\nvar ll1: word;\nbegin end.\n", "line 2: error: ll1 is a name the assembler output uses\n"},
    {"long-form label", "program p(x);\nvar NLL24: word;\nbegin end.\n",
     "line 2: error: NLL24 is a name the assembler output uses\n"},
    {"mnemonic in a list, on its own line", "program p(x);\nvar a,\n  st: word;\nbegin end.\n",
     "line 3: error: st is a name the assembler output uses\n"},
    {"directive constant", "program p(x);\nconst org = 4;\nbegin end.\n",
     "line 2: error: org is a name the assembler output uses\n"},
    {"directive in a unit", "implementation;\nvar DSW: word;\n.\n", "line 2: error: DSW is a name the assembler output uses\n"},
    {"global _main", "program p(x);\nvar _main: byte;\nbegin end.\n",
     "line 2: error: _main is a name the assembler output uses\n"},
    {"routine main", "program p(x);\nprocedure Main; begin end;\nbegin end.\n",
     "line 2: error: Main is a name the assembler output uses\n"},
    {"function named as a mnemonic", "program p(x);\nfunction neg(v: word): word; begin neg := v end;\nbegin end.\n",
     "line 2: error: neg is a name the assembler output uses\n"},
    {"heading of a function", "interface;\nunit u\nfunction shl8: word;\nfunction ldb: word;\nend;\nprogram p(x);\nbegin end.\n",
     "line 4: error: ldb is a name the assembler output uses\n"},
    {"parameter named as a label", "program p(x);\nprocedure q(a,\n  ll3: word); begin end;\nbegin end.\n",
     "line 3: error: ll3 is a name the assembler output uses\n"},
    {"frame variable named as a label", "program p(x);\nprocedure q; var nll2: word; begin end;\nbegin end.\n",
     "line 2: error: nll2 is a name the assembler output uses\n"},
    {"nested function named as a label",
     "program p(x);\nprocedure q;\n  function ll2: word; begin ll2 := 1 end;\nbegin end;\nbegin end.\n",
     "line 3: error: ll2 is a name the assembler output uses\n"},
    // Names that never stand alone in the output, or that it never defines.
    {"qualified registers and mnemonics",
     "program p(x);\nprocedure q(ax: word); var st, neg, org: word; begin st := ax end;\nbegin q(1) end.\n", ""},
    {"procedure named as a mnemonic (label _st only)", "program p(x);\nprocedure st; begin end;\nbegin st end.\n", ""},
    {"nested routines main and ll2 (labels _main@q, _ll2@q)",
     "program p(x);\nprocedure q;\n  procedure main; begin end;\n  procedure ll2; begin end;\nbegin main; ll2 end;\nbegin q end.\n", ""},
    {"not quite output names", "program p(x);\nvar ll0, ll01, nll, llx, r2Ah1, rxyh, r100h, mains: word;\nbegin end.\n", ""},
    {"program, program parameters and unit names", "program main(ax, st);\nbegin end.\n", ""},
};

class OutputNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(OutputNames, RefusedExactlyWhereTheyClash) {
  const NameCase& c = GetParam();
  std::istringstream source(c.source);
  std::ostringstream output, out, err;
  const int code = compile_file(source, output, Options{}, out, err);
  EXPECT_EQ(err.str(), c.error) << c.what;
  EXPECT_EQ(code, *c.error ? kExitCompileError : kExitSuccess) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, OutputNames, ::testing::ValuesIn(kNameCases));

}  // namespace
}  // namespace ovik
