// The reference interpreter of the differential test: runs a generated
// program by the meaning the compiled code must have, Free Pascal's in its
// fpc mode (16-bit `integer`, `sint` = shortint, `real` = longint, `word`
// and `byte` unsigned, checks off, every value stored wrapping to its
// variable's type), with the limits docs/choices.md documents: word and
// `integer` arithmetic, and byte arithmetic once it leaves 16 bits, wraps to
// 16 bits (read signed when an operand is signed, a negation or a difference
// of bytes), a number takes the sign of the operand next to it, and the
// four-byte rules of "Four-byte (`real`) operators" and "`/`". It keeps the
// final value of every global variable. Where Pascal gives no value
// (division by zero, a quotient beyond its type, an index outside its
// array), or where a shape is refused (the generator's rules in
// generator.h), the program is refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "program.h"

namespace ovik::differential {

// The program reaches a shape without a value at run time.
struct Reject {
  std::string why;
};

class Reference {
 public:
  explicit Reference(const Program& p);

  // Throws Reject.
  void run();
  uint32_t global(int id) const { return globals_[static_cast<std::size_t>(id)]; }

 private:
  const Program& p_;
  std::vector<uint32_t> globals_;
  std::vector<std::vector<uint32_t>> arrays_;  // per variable id: the elements of a global array
};

}  // namespace ovik::differential
