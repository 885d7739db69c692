// Node pool and the two reshaping steps.
#include "expr/expr.h"

namespace ovik {

namespace {
constexpr size_t kChunk = 256;
}

ExprNode* NodePool::allocate() {
  if (live_ >= kMaxLiveNodes) diag_.fatal_error(msg::kExpressionTooComplex);
  if (free_.empty()) {
    chunks_.push_back(std::make_unique<ExprNode[]>(kChunk));
    ExprNode* chunk = chunks_.back().get();
    for (size_t i = kChunk; i > 0; --i) free_.push_back(&chunk[i - 1]);
  }
  ExprNode* n = free_.back();
  free_.pop_back();
  *n = ExprNode{};
  ++live_;
  return n;
}

void NodePool::free_node(ExprNode* n) {
  if (!n) return;
  --live_;
  free_.push_back(n);
}

void NodePool::free_tree(ExprNode* n) {
  if (!n) return;
  free_children(n);
  free_node(n);
}

void NodePool::free_children(ExprNode* n) {
  // An explicit stack: deep trees and long argument chains cost no recursion.
  pending_.clear();
  if (n->left) pending_.push_back(n->left);
  if (n->right) pending_.push_back(n->right);
  *n = ExprNode{};
  while (!pending_.empty()) {
    ExprNode* x = pending_.back();
    pending_.pop_back();
    if (x->left) pending_.push_back(x->left);
    if (x->right) pending_.push_back(x->right);
    free_node(x);
  }
}

void push_down(NodePool& pool, ExprNode* target) {
  if (target->op == OP_NONE) return;
  ExprNode* n = pool.allocate();
  *n = *target;
  *target = ExprNode{OP_NONE, 0, n, nullptr};
}

void pull_up(NodePool& pool, ExprNode* target) {
  ExprNode* child = target->left;
  *target = *child;
  pool.free_node(child);
}

// A word computed from widened bytes and numbers alone, and whether it
// holds a subtraction, a negation or a negative number (the code
// generator's rule for the sign of such a word).
namespace {
// 0: not a word of bytes; 1: numbers alone; 2: with a widened byte. Both
// walks follow left operands in a loop, so a long chain costs no stack.
int byte_leaves(const ExprNode* n) {
  int most = 1;
  for (;;) {
    switch (n->op) {
      case OP_BYTE_TO_WORD:
        return 2;
      case OP_CONST_WORD: case OP_CONST_BYTE:
        return most;
      case OP_SUB:
        if (!n->right) {
          n = n->left;
          break;
        }
        [[fallthrough]];
      case OP_ADD: case OP_MUL: case OP_SHL: case OP_BIT_AND: case OP_BIT_OR: case OP_BIT_XOR: {
        const int b = byte_leaves(n->right);
        if (b == 0) return 0;
        if (b > most) most = b;
        n = n->left;
        break;
      }
      default:
        return 0;
    }
  }
}
}  // namespace

bool from_bytes(const ExprNode* n) { return byte_leaves(n) == 2; }

bool may_be_negative(const ExprNode* n, bool folded) {
  for (;;) {
    if (is_constant(n)) return false;
    if (n->op == OP_SUB) return true;
    if (n->op == OP_BYTE_TO_WORD) return false;
    if (folded && is_folded_difference(n)) return true;
    if (n->right && may_be_negative(n->right, folded)) return true;
    n = n->left;
  }
}

void no_rule(const SymbolTable& symbols, Diagnostics& diag, uint16_t op) {
  diag.syntax_error(msg::kWordIdentifier, symbols.token_spelling(op));
}

}  // namespace ovik
