// The operator table: each operator of the expression language once, with
// its token, its node kind, its precedence class, what it says of operands
// of the wrong kind, how folding treats it and which emitter family writes
// its code. The expression parser, the folder and the code generator all
// read this one table.
#pragma once

#include <cstdint>
#include <string_view>

#include "lexer/lexer.h"

namespace ovik {

enum class Precedence : uint8_t { kNone, kMultiplying, kAdding, kRelational };

// What an operand of the wrong kind gets: nothing, a reported line (the
// compilation goes on), or a fatal one.
enum class OperandRule : uint8_t { kAccepted, kReported, kFatal };

// The folding rules of a binary operator.
enum class FoldFamily : uint8_t {
  kNone,       // not folded (unary operators and operands are handled apart)
  kLogical,    // and, or, xor and their bitwise forms
  kRelation,   // the six relations
  kShift,      // shl, shr
  kMultiply,   // *
  kAdd,        // +
  kSubtract,   // binary -
  kQuotient,   // /
  kDiv,        // div
  kMod,        // mod
};

// The emitter family that writes a node's code.
enum class EmitFamily : uint8_t {
  kNone,
  kArithmetic,  // register, memory and immediate shapes of the shape table
  kDivision,    // div, mod and /
  kComparison,  // the relations
  kBoolean,     // and, or, xor of booleans
  kUnary,       // not, and - with one operand
};

struct OperatorInfo {
  uint16_t node;           // node kind
  TokenCode token;         // the token that yields it (the same number)
  std::string_view name;   // as the operand messages name it
  Precedence precedence;
  uint16_t bitwise_node;   // the node a non-boolean operand makes of it; 0 none
  OperandRule boolean_operand;
  OperandRule real_operand;
  bool commutes;           // a constant left operand may move to the right
  bool stops_on_zero;      // a constant zero right operand stops the compilation
  FoldFamily fold;
  EmitFamily emit;
};

// The row of a node kind, or nullptr.
const OperatorInfo* find_operator(uint16_t node);
// The row of an operator token by its precedence class, or nullptr.
const OperatorInfo* find_binary_operator(TokenCode token, Precedence precedence);
// The row of a node kind that must have one: an internal error otherwise.
const OperatorInfo& operator_of(uint16_t node);

}  // namespace ovik
