// The operator table and its lookups.
#include "expr/operators.h"

#include <array>
#include <string>

#include "expr/expr.h"

namespace ovik {

namespace {

using P = Precedence;
using R = OperandRule;
using F = FoldFamily;
using E = EmitFamily;

// node, token, name, precedence, bitwise twin, boolean operand, four-byte
// operand, commutes, stops on zero, folding, emitter.
constexpr OperatorInfo kOperators[] = {
    {OP_SHL, TOK_SHL, "SHL", P::kMultiplying, 0, R::kReported, R::kFatal, false, false, F::kShift, E::kArithmetic},
    {OP_SHR, TOK_SHR, "SHR", P::kMultiplying, 0, R::kReported, R::kFatal, false, false, F::kShift, E::kArithmetic},
    {OP_MUL, TOK_STAR, "*", P::kMultiplying, 0, R::kReported, R::kAccepted, true, false, F::kMultiply,
     E::kArithmetic},
    {OP_DIVIDE, TOK_SLASH, "/", P::kMultiplying, 0, R::kReported, R::kAccepted, false, true, F::kQuotient,
     E::kDivision},
    {OP_DIV, TOK_DIV, "DIV", P::kMultiplying, 0, R::kReported, R::kFatal, false, true, F::kDiv, E::kDivision},
    {OP_MOD, TOK_MOD, "MOD", P::kMultiplying, 0, R::kReported, R::kFatal, false, true, F::kMod, E::kDivision},
    {OP_AND, TOK_AND, "AND", P::kMultiplying, OP_BIT_AND, R::kAccepted, R::kFatal, true, false, F::kLogical,
     E::kBoolean},
    {OP_ADD, TOK_PLUS, "+", P::kAdding, 0, R::kAccepted, R::kAccepted, true, false, F::kAdd, E::kArithmetic},
    {OP_SUB, TOK_MINUS, "-", P::kAdding, 0, R::kAccepted, R::kAccepted, false, false, F::kSubtract,
     E::kArithmetic},
    {OP_OR, TOK_OR, "OR", P::kAdding, OP_BIT_OR, R::kAccepted, R::kReported, true, false, F::kLogical,
     E::kBoolean},
    {OP_XOR, TOK_XOR, "XOR", P::kAdding, OP_BIT_XOR, R::kAccepted, R::kReported, true, false, F::kLogical,
     E::kBoolean},
    {OP_LT, TOK_LT, "<", P::kRelational, 0, R::kAccepted, R::kAccepted, false, false, F::kRelation,
     E::kComparison},
    {OP_LE, TOK_LE, "<=", P::kRelational, 0, R::kAccepted, R::kAccepted, false, false, F::kRelation,
     E::kComparison},
    {OP_NE, TOK_NE, "<>", P::kRelational, 0, R::kAccepted, R::kAccepted, true, false, F::kRelation,
     E::kComparison},
    {OP_EQ, TOK_EQ, "=", P::kRelational, 0, R::kAccepted, R::kAccepted, true, false, F::kRelation,
     E::kComparison},
    {OP_GT, TOK_GT, ">", P::kRelational, 0, R::kAccepted, R::kAccepted, false, false, F::kRelation,
     E::kComparison},
    {OP_GE, TOK_GE, ">=", P::kRelational, 0, R::kAccepted, R::kAccepted, false, false, F::kRelation,
     E::kComparison},
    // The bitwise forms have no token of their own: `and`, `or` and `xor`
    // of non-boolean operands become them.
    {OP_BIT_AND, 0, "AND", P::kNone, 0, R::kAccepted, R::kAccepted, true, false, F::kLogical, E::kArithmetic},
    {OP_BIT_OR, 0, "OR", P::kNone, 0, R::kAccepted, R::kAccepted, true, false, F::kLogical, E::kArithmetic},
    {OP_BIT_XOR, 0, "XOR", P::kNone, 0, R::kAccepted, R::kAccepted, true, false, F::kLogical, E::kArithmetic},
    {OP_NOT, TOK_NOT, "NOT", P::kNone, 0, R::kAccepted, R::kReported, false, false, F::kNone, E::kUnary},
};

// Row index + 1 of every node kind below 256 (0: none), built once.
struct NodeIndex {
  // The braces zero every entry, and a zero is what marks a kind without a row, so the constructor
  // needs to write only the kinds that the table lists.
  std::array<uint8_t, 256> row{};
  constexpr NodeIndex() {
    // Storing i + 1 keeps the first row apart from "none": OP_SHL, at index 0, is stored as 1, and
    // OP_NOT, at index 20, as 21. Node kinds must differ in their low byte, since a later row
    // would overwrite an earlier one there, and a byte entry limits the table to 255 rows.
    for (size_t i = 0; i < std::size(kOperators); ++i) row[kOperators[i].node & 0xFF] = static_cast<uint8_t>(i + 1);
  }
};
// Being constexpr, the index is computed at compile time, so lookups work even during static
// initialization.
constexpr NodeIndex kIndex;

// find_binary_operator passes a token straight to the node index, which works only while both
// codes are the same number. Rows with token 0, the bitwise forms, are exempt because no token
// leads to them.
constexpr bool tokens_are_nodes() {
  for (const OperatorInfo& o : kOperators)
    if (o.token != 0 && o.token != o.node) return false;
  return true;
}
static_assert(tokens_are_nodes(), "an operator's node kind is its token code");

}  // namespace

// The pointer refers to the static table, so it stays valid for the whole run and the caller must
// not free it.
const OperatorInfo* find_operator(uint16_t node) {
  // Kinds above 255 have to be turned away first, as they would index past the end of the 256
  // entries.
  if (node > 0xFF) return nullptr;
  const uint8_t r = kIndex.row[node];
  return r ? &kOperators[r - 1] : nullptr;
}

const OperatorInfo* find_binary_operator(TokenCode token, Precedence precedence) {
  const OperatorInfo* o = find_operator(token);
  // The token test rejects a number that is the node kind of a bitwise form, whose row has token
  // 0. The precedence test keeps the levels apart: TOK_STAR asked for with kAdding gives nullptr,
  // and TOK_NOT, being kNone, matches none of the three binary classes.
  return o && o->token == token && o->precedence == precedence ? o : nullptr;
}

const OperatorInfo& operator_of(uint16_t node) {
  const OperatorInfo* o = find_operator(node);
  // The dereference below relies on this call not returning.
  if (!o) Diagnostics::internal_error("no operator row for node kind " + std::to_string(node));
  return *o;
}

}  // namespace ovik
