// The reference interpreter of the differential test: runs a generated
// program by the language's rules (16-bit two's-complement words, 8-bit
// bytes, booleans 0FFh/0, 32-bit two's-complement `real` values) and keeps
// the final value of every global variable. Where the compiled code is known
// to compute something else (the generator's rules in generator.h, checked
// at run time), the program is refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "program.h"

namespace ovik::differential {

// The program leaves the safe part of the language at run time (rules 3, 4,
// 17, 18 and 20).
struct Reject {
  std::string why;
};

class Reference {
 public:
  explicit Reference(const Program& p) : p_(p), globals_(p.vars.size(), 0) {}

  // Throws Reject.
  void run();
  uint32_t global(int id) const { return globals_[id]; }

 private:
  const Program& p_;
  std::vector<uint32_t> globals_;
};

}  // namespace ovik::differential
