// The temporary stack: register-file words from bx upward that hold the
// values of a statement while its code runs. A one-word value takes one
// slot, a four-byte value two consecutive slots, low word first. Every
// statement starts with the stack at its target slot and ends there again.
#pragma once

#include <cstdint>

namespace ovik {

class TempStack {
 public:
  // bx: the target address of an assignment, or the condition of a test.
  static constexpr uint16_t kTarget = 0x22;
  // ax: the first temporary; the value of an assignment, a function result.
  static constexpr uint16_t kFirst = 0x24;

  // The word `n` slots above the register-file address `a`.
  static constexpr uint16_t word_above(uint16_t a, int n = 1) { return static_cast<uint16_t>(a + 2 * n); }
  // The high byte of the word at `a`.
  static constexpr uint16_t high_byte(uint16_t a) { return static_cast<uint16_t>(a + 1); }

  // Back to the target slot, at the start of a statement.
  void reset() { next_ = kTarget; }
  bool balanced() const { return next_ == kTarget; }

  // The next free slot.
  uint16_t next() const { return next_; }
  // The slot `n` words below the next free one: below(1) holds the value
  // computed last, below(2) the one before it.
  uint16_t below(int n) const { return static_cast<uint16_t>(next_ - 2 * n); }

  void push(int words = 1) { next_ = word_above(next_, words); }
  void pop(int words = 1) { next_ = static_cast<uint16_t>(next_ - 2 * words); }
  // For the shapes that move values between slots: the next free slot is `a`.
  void set_next(uint16_t a) { next_ = a; }

 private:
  uint16_t next_ = kTarget;
};

}  // namespace ovik
