// The generator of the differential test's random programs: the same seed
// and profile give the same program on every platform.
//
// The generator stays inside the part of the language whose compiled code
// computes what the source says; docs/choices.md ("Known behaviours kept as
// documented") lists the traditional code shapes that do not. Its rules, and
// why each one is there:
//  1. `*`, `div` and `mod` appear as the whole right side `x := a op b`,
//     and for words as `x := v + a op b`, with a and b variables or
//     numbers (deeper products and quotients bring in the rules below).
//  2. (Byte `mod` is generated like byte `div`.)
//  3. Division by zero is refused by the reference at run time, and so is
//     a signed quotient beyond the operation's width (-32768 div -1).
//  4. (Signed orderings are right across overflow; no rule.)
//  5. Shifts only by numbers 0..15 (under -O a count from memory is not a
//     valid instruction), and the shifted operand is a variable (folding
//     shifts `shr` arithmetically, the code logically).
//  6. No `sint`, and `real` only in the four-byte profiles; a byte reaches a word only through `ord(...)`
//     or as the operand of an operator next to a word (zero-extended, right
//     for unsigned bytes). A word variable is never assigned a byte-typed
//     value: its high byte would be undefined.
//  7. Call arguments have exactly their parameter's type: only the first
//     argument is checked and widened.
//  8. Procedure call statements take no subtraction in an argument: under -O
//     a subtracted constant is dropped there.
//  9. An expression needs at most four temporaries (its right-nesting
//     depth), so nothing lands above r2Eh.
// 10. Routines are not nested (an inner routine cannot reach the outer
//     frame); their frame variables are words only (a word after a byte
//     would sit at an odd address); functions write no global variable, so
//     the order of evaluation around a call cannot matter.
// 11. Names declared with `const` are not used: they are integer-typed words
//     in ROM, a use reads the word, and nothing about them is arithmetic.
// 12. Then-parts, else-parts and loop bodies are one short assignment or a
//     begin..end block, and a repeat body starts with a block, so every
//     conditional jump reaches. Loops are bounded by counters of their own
//     that no other statement reads or writes.
// 13. Every variable is written before it is read (RAM holds anything at
//     reset), and no relation compares two constant expressions (folding).
// 14. No number is an operand of a byte operator or relation (a number next
//     to a byte is a byte constant, and under -O the immediate and memory
//     shapes apply byte operands with word instructions), and bytes are
//     not shifted (the byte shift is done on the whole word register).
// 15. Every function has parameters: a bare function name in an expression
//     is refused with "function/procedure unexpected".
// 16. A byte meets a word only through an adding operator: in a chain of
//     multiplying operators (`x and b and y`) the inner node's operands are
//     not widened.
// 17. (Word and byte `div`/`mod` take any operands: each divides by its
//     own sign, a number by the other operand's.)
// 18. (Relations compare their operands' values; no rule. A relation
//     with a negated number in a bitwise operator next to an operand of the
//     other sign is refused: -O folds the negation to a plain number.)
// 19. Four-byte (`real`) operands take only `+`, `-`, `*`, `/`, negation and
//     the relations: `div`, `mod`, `and`, `shl` and `shr` on a four-byte
//     operand stop the compilation, and `not`, or `or`/`xor` with a
//     four-byte left operand, are reported. So `or` and `xor` appear only
//     as `narrow or real`, and the other multiplying operators only on
//     `(a / b)` with a narrower `b` (the parser types that quotient by its
//     divisor; the code works on four bytes), always in parentheses.
// 20. (Under -O, `div`/`mod` by a power of two and `x - -y` are rewritten
//     only where the rewrite keeps the value, so both are generated freely.)
#pragma once

#include <cstdint>

#include "program.h"

namespace ovik::differential {

struct Profile {
  const char* name;
  uint64_t first_seed;
  int programs;
  int max_depth;       // statement nesting
  int control_percent; // statements that are if/while/repeat
  int routines;        // at most this many functions and as many procedures
  int expr_depth;
  bool reals = false;  // four-byte variables and operators, `/`
};

Program generate(uint64_t seed, const Profile& prof);

}  // namespace ovik::differential
