// Folding and simplification under -O: constant operators are evaluated in
// 16-bit two's complement, identities and powers of two are rewritten, and
// constants gather on the right. Truth values come out as the byte constants
// 0FFh (true) and 0 (false), the values compiled relations deliver.
#include "expr/expr.h"

namespace ovik {

namespace {

constexpr int kMaxRewritesPerNode = 256;

int16_t wrap16(int v) { return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF)); }

bool is_word_constant(const ExprNode* n) { return n && n->op == OP_CONST_WORD; }
bool is_negation(const ExprNode* n) { return n && n->op == OP_SUB && n->right == nullptr; }

// k with 2 to the power k equal to v, for k from 1 to max_k; 0 otherwise.
int power_of_two(int v, int max_k) {
  for (int k = 1; k <= max_k; ++k)
    if (v == (1 << k)) return k;
  return 0;
}

int quotient(int a, int b) { return b == -1 ? -a : a / b; }  // truncates; -32768/-1 wraps later
int remainder(int a, int b) { return b == -1 ? 0 : a % b; }

}  // namespace

void Folder::make_constant(ExprNode* n, int v, uint16_t kind) {
  pool_.free_children(n);
  n->op = kind;
  n->value = wrap16(v);
}

void Folder::make_truth(ExprNode* n, bool v) { make_constant(n, v ? -1 : 0, OP_CONST_BYTE); }

void Folder::replace_by_left(ExprNode* n) {
  pool_.free_tree(n->right);
  n->right = nullptr;
  pull_up(pool_, n);
}

void Folder::no_rule(uint16_t op) {
  diag_.to_stderr("error: expected %s but found %s\n", {"ID", sym_.token_spelling(op)});
  diag_.fatal_error("syntax error");
}

void Folder::fold_call_arguments(SymbolIndex s, ExprNode* head) {
  if (!(sym_.symbol_type(s) & TYPE_ROUTINE)) diag_.fatal_error("error: expected function/procedure");
  for (ExprNode* link = head; link && link->op == OP_ARG; link = link->right) fold_node(link->left);
}

void Folder::fold_node(ExprNode* n) {
  DepthGuard guard{depth_, kMaxExpressionDepth, diag_, "expression too complex"};

  for (int round = 0; round < kMaxRewritesPerNode; ++round) {
    switch (n->op) {
      case OP_CONST_WORD:
      case OP_CONST_BYTE:
        return;
      case OP_VAR: {
        SymbolIndex s = static_cast<SymbolIndex>(n->value);
        TypeCode t = sym_.symbol_type(s);
        if (t == 0) diag_.fatal_error("error: undefined symbol");
        ExprNode* access = n->left;
        if (access && access->op == OP_INDEX) {
          if (t & TYPE_ROUTINE) diag_.fatal_error("error: function/procedure unexpected");
          if (!(t & TYPE_ARRAY)) diag_.fatal_error("error: expected array name");
          fold_node(access->left);
        } else if (access && access->op == OP_CALL) {
          if (!(t & TYPE_ROUTINE)) diag_.fatal_error("error: expected function/procedure");
          if (size_class(t) == 0) diag_.fatal_error("error: expected function");
          fold_call_arguments(s, access->left);
        }
        return;
      }
      case OP_BOOL_TO_BYTE:
      case OP_BOOL_TO_WORD:
      case OP_BOOL_TO_LONG:
      case OP_BYTE_TO_WORD:
      case OP_BYTE_TO_LONG:
      case OP_WORD_TO_LONG:
      case OP_INP:
      case OP_INPW:
      case OP_CHR:
      case OP_ORD:
      case OP_WRD:
        fold_node(n->left);
        return;
      case OP_NOT:
        fold_node(n->left);
        if (is_constant(n->left)) make_constant(n, ~n->left->value, n->left->op);
        return;
      case OP_SUB:
        if (n->right == nullptr) {
          fold_node(n->left);
          if (is_constant(n->left)) make_constant(n, -n->left->value, n->left->op);
          return;
        }
        [[fallthrough]];
      default:
        switch (n->op) {
          case OP_SHL: case OP_SHR: case OP_MUL: case OP_ADD: case OP_SUB: case OP_DIVIDE:
          case OP_LT: case OP_LE: case OP_NE: case OP_EQ: case OP_GT: case OP_GE:
          case OP_AND: case OP_OR: case OP_XOR: case OP_BIT_AND: case OP_BIT_OR: case OP_BIT_XOR:
          case OP_DIV: case OP_MOD:
            break;
          default:
            no_rule(n->op);
        }
        fold_node(n->left);
        fold_node(n->right);
        if (!fold_binary(n)) return;
    }
  }
}

// The rules of one binary node, in order; true when the node is to be
// processed again.
bool Folder::fold_binary(ExprNode* n) {
  ExprNode* l = n->left;
  ExprNode* r = n->right;
  const bool both = is_constant(l) && is_constant(r);
  const int a = l->value;
  const int b = r->value;
  auto swap = [&] { std::swap(n->left, n->right); };

  // Every division by the constant zero stops the compilation, whatever the
  // dividend is.
  if ((n->op == OP_DIVIDE || n->op == OP_DIV || n->op == OP_MOD) && is_constant(r) && b == 0)
    diag_.fatal_error("divide by zero detected");

  switch (n->op) {
    case OP_AND:
    case OP_OR:
    case OP_XOR:
    case OP_BIT_AND:
    case OP_BIT_OR:
    case OP_BIT_XOR:
      if (both) {
        switch (n->op) {
          case OP_AND: make_truth(n, a != 0 && b != 0); break;
          case OP_OR: make_truth(n, a != 0 || b != 0); break;
          case OP_XOR: make_truth(n, (a != 0) != (b != 0)); break;
          case OP_BIT_AND: make_constant(n, a & b); break;
          case OP_BIT_OR: make_constant(n, a | b); break;
          default: make_constant(n, a ^ b); break;
        }
        return false;
      }
      if (is_constant(l) && !is_word_constant(r)) {
        swap();
        return true;
      }
      return false;

    case OP_LT: case OP_LE: case OP_NE: case OP_EQ: case OP_GT: case OP_GE:
      if (both) {
        bool v = false;
        switch (n->op) {
          case OP_LT: v = a < b; break;
          case OP_LE: v = a <= b; break;
          case OP_NE: v = a != b; break;
          case OP_EQ: v = a == b; break;
          case OP_GT: v = a > b; break;
          default: v = a >= b; break;
        }
        make_truth(n, v);
        return false;
      }
      if ((n->op == OP_EQ || n->op == OP_NE) && is_constant(l) && !is_word_constant(r)) {
        swap();
        return true;
      }
      return false;

    case OP_SHL:
    case OP_SHR:
      if (both) {
        int count = b & 31;
        if (n->op == OP_SHL)
          make_constant(n, count >= 16 ? 0 : (a << count));
        else
          make_constant(n, count >= 16 ? (a < 0 ? -1 : 0) : (a >> count));
      }
      return false;

    case OP_MUL: {
      if (both) {
        make_constant(n, a * b);
        return false;
      }
      if (is_constant(l)) {
        swap();
        return true;
      }
      if (is_constant(r)) {
        if (b == 0) {
          make_constant(n, 0);
          return false;
        }
        if (b == 1) {
          replace_by_left(n);
          return true;
        }
        if (int k = power_of_two(b, 7)) {
          n->op = OP_SHL;
          r->value = static_cast<int16_t>(k);
          return true;
        }
      }
      if (l->op == OP_MUL && is_word_constant(l->right)) {
        if (is_constant(r)) {
          l->right->value = wrap16(l->right->value * b);
          replace_by_left(n);
          return true;
        }
        if (!is_word_constant(r)) {
          std::swap(n->right, l->right);
          return true;
        }
      }
      if (l->op == OP_MUL && is_word_constant(l->left) && is_constant(r)) {
        l->left->value = wrap16(l->left->value * b);
        replace_by_left(n);
        return true;
      }
      return false;
    }

    case OP_ADD: {
      if (both) {
        make_constant(n, a + b);
        return false;
      }
      if (is_constant(l) && !is_word_constant(r)) {
        swap();
        return true;
      }
      if (is_constant(r) && b == 0) {
        replace_by_left(n);
        return true;
      }
      if (is_negation(r)) {
        n->op = OP_SUB;
        n->right = r->left;
        pool_.free_node(r);
        return true;
      }
      if (is_negation(l)) {
        n->op = OP_SUB;
        n->left = l->left;
        pool_.free_node(l);
        swap();
        return true;
      }
      if (l->op == OP_ADD && is_word_constant(l->right)) {
        if (is_constant(r)) {
          l->right->value = wrap16(l->right->value + b);
          replace_by_left(n);
          return true;
        }
        if (!is_word_constant(r)) {
          std::swap(n->right, l->right);
          return true;
        }
      }
      if (l->op == OP_SUB && l->right && is_word_constant(l->left) && is_constant(r)) {
        l->left->value = wrap16(l->left->value + b);
        replace_by_left(n);
        return true;
      }
      if (l->op == OP_ADD && (r->op == OP_ADD || r->op == OP_SUB) && r->right) {
        // L + (c op d) becomes (L op d) + c.
        ExprNode* c = r->left;
        r->left = l;
        n->left = r;
        n->right = c;
        return false;
      }
      return false;
    }

    case OP_SUB:
      if (both) {
        make_constant(n, a - b);
        return false;
      }
      if (is_constant(r)) {
        if (b == 0) {
          replace_by_left(n);
          return true;
        }
        n->op = OP_ADD;
        r->value = wrap16(-b);
        return true;
      }
      if (is_negation(r)) {
        n->op = OP_ADD;
        n->right = r->left;
        pool_.free_node(r);
        return true;
      }
      return false;

    case OP_DIVIDE:
      if (both) make_constant(n, quotient(a, b));
      return false;

    case OP_DIV:
      if (both) {
        make_constant(n, quotient(a, b));
        return false;
      }
      if (is_constant(r)) {
        if (b == 1) {
          replace_by_left(n);
          return true;
        }
        if (int k = power_of_two(b, 8)) {
          n->op = OP_SHR;
          r->value = static_cast<int16_t>(k);
          return true;
        }
      }
      return false;

    case OP_MOD:
      if (both) {
        make_constant(n, remainder(a, b));
        return false;
      }
      if (is_constant(r)) {
        if (b == 1) {
          make_constant(n, 0);
          return false;
        }
        if (int k = power_of_two(b, 7)) {
          n->op = OP_BIT_AND;
          r->value = static_cast<int16_t>((1 << k) - 1);
          return true;
        }
      }
      return false;

    default:
      return false;
  }
}

}  // namespace ovik
