// The generator of the differential test's random programs: the same seed
// and profile give the same program on every platform.
//
// The programs mix every type of the dialect (bytes, `sint`, words,
// integers, booleans and, in the four-byte profiles, `real`) in every
// operator and relation, with global arrays indexed by bytes and words,
// routines with parameters and locals of mixed sizes, nested routines that
// use the frames around them, and shifts by variables. The generator stays
// away only from what has no value in Pascal, from the documented limits
// (docs/choices.md) and from faults still open (each named with its case in
// differential_test.cpp, `kOpen`). Its rules, and why each one is there:
//  1. Division by zero, a signed quotient beyond its type (-32768 div -1,
//     `sint` -128 div -1), an index outside its array and a shift count
//     outside 0..31 have no value: the reference refuses the program when
//     one is reached. A divisor of numbers alone is a single number other
//     than 0 (under -O a constant 0 divisor stops the compilation even where
//     it is never run, a documented rule), and one with a 0 in it is made
//     nonzero with `or 1`, since -O may fold it to 0; an index is a number
//     inside the array or an expression `and` a mask that keeps it inside.
//  2. Word and `integer` arithmetic is 16 bits wide, and so is byte
//     arithmetic once it leaves 16 bits (a documented limit): a value that
//     left them may be stored (it wraps to its variable), but where it is
//     compared, divided, shifted right or widened to four bytes the
//     reference refuses the program. A number takes the sign of the operand
//     next to it (documented), and two numbers are compared by their values.
//  3. Every variable is written before it is read (RAM holds anything at
//     reset); array elements are all set first.
//  4. Functions write no variable outside their own frame (nor do the
//     routines nested in them), and procedures are called only as
//     statements outside functions: Pascal leaves the order of evaluation
//     of operands open, so a side effect in an expression has no one value.
//  5. Loops are bounded by counters of their own that no other statement
//     reads or writes; routines do not call themselves or the routines
//     around them (every call path is still taken: a routine nested in
//     another is called from it and from its nested siblings).
//  6. Every function has parameters: a bare function name inside an
//     expression is refused with "function/procedure unexpected" (language
//     rule, docs/choices.md "A function's name outside its body").
//  7. Four-byte (`real`) operands take only `+`, `-`, `*`, `/`, negation and
//     the relations: `div`, `mod`, `and`, `shl` and `shr` on a four-byte
//     operand stop the compilation, and `not`, or `or`/`xor` with a
//     four-byte left operand, are reported (the dialect's rules, documented).
//     So `or` and `xor` appear only as `narrow or real`, and the other
//     multiplying operators only on `(a / b)` with a narrower `b`, always
//     in parentheses. A `real` parameter is one word and a `real` argument a
//     `real` variable, and a number next to a four-byte operand is
//     sign-extended (documented; the reference reads it so).
//  8. A call argument has its parameter's type, or for a word or integer
//     parameter that of a byte or `sint` of the same signedness, which is
//     widened ("doing type promotion"): other pairs draw "expected
//     different argument type" (language rule, docs/language.md).
//  9. An expression needs at most the profile's number of temporaries
//     (`temps`); far past the register file the compiler stops with
//     "expression too complex", a limit.
// 10. Open faults kept out of the programs until they are mended (see
//     `kOpen` in differential_test.cpp):
//     - no `div` or `mod` of a byte with a `sint` (the compiler works on
//       the bytes and reads the result by one type);
//     - no negation (of a byte or a word) nor difference of bytes inside an
//       operand of `div` or `mod` (the quotient is compared as unsigned),
//       nor in the left operand of a shift (compared as unsigned too);
//     - a number next to a byte value fits the byte (under -O a byte with a
//       larger number keeps its byte class and is read by another sign);
//     - `div` and `mod` have a variable operand (-O folds two numbers
//       signed, the code divides them by their values), and no negated
//       number next to an unsigned operand (under -O it becomes unsigned);
//     - a relation has a variable operand (-O folds a relation of numbers
//       signed, the code compares their values);
//     - a number subtracted from a negation is below 128 (under -O
//       `-b - 223` loads the byte immediate #-223, which no assembler takes);
//     - `not` over a byte operator other than byte arithmetic (a byte
//       quotient, shift right or bitwise operator alone) goes through
//       `ord` (the reference keeps it a byte, the code a word);
//     - no bitwise operator between a byte and a `sint` (the reference
//       works on the byte, the code on their integer values).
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
  int temps = 6;       // temporaries an expression may need
  bool nested = false; // routines declared inside routines
  int arrays = 1;      // at most this many global arrays
};

Program generate(uint64_t seed, const Profile& prof);

}  // namespace ovik::differential
