// Internal: the instruction set the simulator accepts, as one table.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "machine.h"

namespace ovik96::sim {

// How the operands of an instruction are read; the loader decodes each form.
enum class Form : std::uint8_t {
  Alu,     // d, s  or (three) d, s1, s2: d and s1 direct, s any mode
  Load,    // d, s: d direct, s any mode
  Store,   // r, m: r direct, m direct/indirect/indexed
  Mul,     // d, s  or (three) d, s1, s2: product twice the source width
  Div,     // d, s: dividend d twice the divisor width
  Shift,   // d, count: count immediate 0-15 or a byte register
  Unary,   // d
  Push,    // s any mode
  Pop,     // m direct/indirect/indexed
  Branch,  // label (DJNZ: register, label; JBC/JBS: register, bit, label;
           // BR: [register]; RET, TRAP: none)
  Flag,    // no operands
  Norml,   // long, byte register
  Skip,    // an optional byte that the chip skips
};

struct InsnDef {
  std::string_view mnemonic;  // lower case
  Form form;
  std::uint8_t op;     // AluOp, LoadOp, ShiftOp, UnaryOp, BranchOp or FlagOp; 1 = signed for Mul/Div
  Width width;         // destination width
  bool three;          // has a three-operand form
  std::uint8_t opcode_bytes;  // 2 for the signed multiply and divide (prefix byte)
  std::uint8_t opcode;        // of the direct form (the byte after the FEh prefix, if any)
};

inline constexpr std::uint8_t kSignedPrefix = 0xFE;  // before MUL, MULB, DIV, DIVB

// The definition for a mnemonic (any case), or nullptr.
auto find_insn(std::string_view mnemonic) -> const InsnDef*;

// Every row of the table.
auto all_insns() -> std::span<const InsnDef>;

// Source-operand width of an instruction: the destination width for most forms,
// half of it for Mul/Div, a byte for LDBZE/LDBSE.
auto source_width(const InsnDef& def) -> Width;

// Byte length of a branch (they have no other operands that change it).
auto branch_size(BranchOp op) -> std::uint8_t;

}  // namespace ovik96::sim
