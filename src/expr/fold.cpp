// Folding and simplification under -O: constant operators are evaluated in
// 16-bit two's complement, identities and powers of two are rewritten, and
// constants gather on the right. Truth values come out as the word constants
// 0FFFFh (true) and 0 (false): the low byte is what compiled relations
// deliver, and not of either is the other.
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

// A number as written, 0 to 65535: a word constant no negation or
// difference made.
bool is_plain_number(const ExprNode* n) {
  return is_word_constant(n) && (n->flags & (EXPR_SIGNED_CONSTANT | EXPR_FOLDED_DIFFERENCE)) == 0;
}


// The operands of a div or mod of two constants: two numbers as written
// divide unsigned (63077 mod 2235 is 497), else as 16-bit signed values.
void division_operands(const ExprNode* n, int* a, int* b) {
  const bool plain = is_plain_number(n->left) && is_plain_number(n->right);
  *a = plain ? n->left->value & 0xFFFF : n->left->value;
  *b = plain ? n->right->value & 0xFFFF : n->right->value;
}

bool is_relation(uint16_t op) { return op >= OP_LT && op <= OP_GE; }

// A subtree whose value is a truth value: a relation, and, or, xor of truth
// values, and not of one.
bool is_truth(const ExprNode* n) {
  while (n->op == OP_NOT) n = n->left;
  return is_relation(n->op) || n->op == OP_AND || n->op == OP_OR || n->op == OP_XOR;
}

}  // namespace

// Whether the value may be four bytes wide, as the emitter will see it.
// The walks below follow left operands in a loop and recurse only into
// right ones, so a long chain costs no stack.
bool Folder::may_be_long(const ExprNode* n) const {
  for (;;) {
    switch (n->op) {
      case OP_VAR: return size_class(sym_.symbol_type(static_cast<SymbolIndex>(n->value))) == CLASS_LONG;
      case OP_BOOL_TO_LONG: case OP_BYTE_TO_LONG: case OP_WORD_TO_LONG: case OP_DIVIDE: return true;
      case OP_BOOL_TO_BYTE: case OP_BOOL_TO_WORD: case OP_BYTE_TO_WORD: case OP_NOT: case OP_SHL: case OP_SHR:
        break;
      case OP_SUB: case OP_ADD: case OP_MUL: case OP_DIV: case OP_MOD: case OP_BIT_AND: case OP_BIT_OR:
      case OP_BIT_XOR:
        if (n->right && may_be_long(n->right)) return true;
        break;
      default: return false;
    }
    n = n->left;
  }
}

// Whether a one-word or byte value is plainly unsigned: built from unsigned
// variables, port reads and constants by operators that keep a value
// unsigned (a negation does not). Such a value divides unsigned in the
// emitted code, so its div and mod by 2^k are its logical shift and mask.
bool Folder::is_unsigned_value(const ExprNode* n) const {
  // Below an operator that may not be long, through operators and the
  // conversions may_be_long looks through, nothing may be long either: the
  // walk asks once, not at every operator of a chain.
  bool known_short = false;
  for (;;) {
    switch (n->op) {
      case OP_CONST_WORD: case OP_CONST_BYTE: return true;
      case OP_VAR: {
        const TypeCode t = sym_.symbol_type(static_cast<SymbolIndex>(n->value));
        return !is_signed(t) && size_class(t) != CLASS_LONG;
      }
      case OP_INP: case OP_INPW: case OP_CHR: case OP_BOOL_TO_BYTE: case OP_BOOL_TO_WORD: return true;
      case OP_BYTE_TO_WORD: case OP_NOT: break;
      case OP_ORD: case OP_WRD: known_short = false; break;
      case OP_SUB:
        if (!n->right) return false;
        [[fallthrough]];
      case OP_ADD: case OP_MUL: case OP_BIT_AND: case OP_BIT_OR: case OP_BIT_XOR: case OP_SHL: case OP_SHR:
        if (is_constant(n->left) && is_constant(n->right)) return false;
        if (!known_short && may_be_long(n)) return false;
        known_short = true;
        if (!is_unsigned_value(n->right)) return false;
        break;
      default: return false;
    }
    n = n->left;
  }
}

// Whether a four-byte value is plainly non-negative: an unsigned variable,
// port read or non-negative constant widened, or the `/` quotient of such a
// dividend by such a divisor.
bool Folder::is_non_negative_long(const ExprNode* n) const {
  auto leaf = [&](const ExprNode* x) {
    if (is_constant(x)) return x->value >= 0;
    return (x->op == OP_VAR || x->op == OP_INP || x->op == OP_INPW || x->op == OP_CHR) && is_unsigned_value(x);
  };
  switch (n->op) {
    case OP_BYTE_TO_LONG: case OP_WORD_TO_LONG: return leaf(n->left);
    case OP_BOOL_TO_LONG: return true;
    case OP_DIVIDE: {
      // Down a chain of quotients in a loop.
      for (; n->op == OP_DIVIDE; n = n->left)
        if (!leaf(n->right)) return false;
      return is_non_negative_long(n);
    }
    default: return false;
  }
}

// A truth value, or a boolean variable, element or call.
bool Folder::is_truth_operand(const ExprNode* n) const {
  if (n->op == OP_VAR) return size_class(sym_.symbol_type(static_cast<SymbolIndex>(n->value))) == CLASS_BOOLEAN;
  return is_truth(n);
}

// Whether div and mod by a power of two may become a shift and a mask.
bool Folder::divides_as_shift(const ExprNode* n) const {
  return may_be_long(n) ? is_non_negative_long(n) : is_unsigned_value(n);
}

// Whether `x - -y`, `x + -y` and `-y + x` may drop the negation: not where a
// negation of a narrower unsigned y would be widened next to a four-byte x
// (zero-extended, -y is then 65536 - y).
bool Folder::negation_may_go(const ExprNode* negated, const ExprNode* other) const {
  if (!may_be_long(other) || may_be_long(negated)) return true;
  if (negated->op == OP_VAR) return is_signed(sym_.symbol_type(static_cast<SymbolIndex>(negated->value)));
  return false;
}

void Folder::make_constant(ExprNode* n, int v, uint16_t kind, uint16_t flags) {
  pool_.free_children(n);
  n->op = kind;
  n->value = wrap16(v);
  n->flags = flags;
}

// True is the word 0FFFFh, whose low byte is the 0FFh of a compiled relation
// and whose complement is false; false is 0.
void Folder::make_truth(ExprNode* n, bool v) { make_constant(n, v ? -1 : 0, OP_CONST_WORD, EXPR_FOLDED); }

void Folder::replace_by_left(ExprNode* n) {
  pool_.free_tree(n->right);
  n->right = nullptr;
  pull_up(pool_, n);
}

void Folder::fold_call_arguments(SymbolIndex s, ExprNode* head) {
  sym_.check_routine(s);
  for (ExprNode* link = head; link && link->op == OP_ARG; link = link->right) fold_node(link->left);
}

// A node whose first round goes to the binary rules, with its operator's
// row; nullptr for the other kinds. A binary node without rules stops the
// compilation.
const OperatorInfo* Folder::binary_rule(const ExprNode* n) const {
  switch (n->op) {
    case OP_CONST_WORD: case OP_CONST_BYTE: case OP_VAR: case OP_BOOL_TO_BYTE: case OP_BOOL_TO_WORD:
    case OP_BOOL_TO_LONG: case OP_BYTE_TO_WORD: case OP_BYTE_TO_LONG: case OP_WORD_TO_LONG: case OP_INP:
    case OP_INPW: case OP_CHR: case OP_ORD: case OP_WRD: case OP_NOT:
      return nullptr;
    case OP_SUB:
      if (n->right == nullptr) return nullptr;
      break;
    default:
      break;
  }
  const OperatorInfo* info = find_operator(n->op);
  if (!info || info->fold == FoldFamily::kNone) no_rule(sym_, diag_, n->op);
  return info;
}

// Folds the subtree at n. A binary node's first round folds its left
// operand first; down a left-nested chain those first rounds are taken in a
// loop (the chain's nodes kept in chain_), from the bottom up, so a chain
// of any length costs no recursion. Everything else is fold_rounds.
void Folder::fold_node(ExprNode* n) {
  DepthGuard guard{depth_, kMaxTreeDepth, diag_, msg::kExpressionTooComplex};
  const size_t base = chain_.size();
  ExprNode* x = n;
  while (binary_rule(x)) {
    chain_.push_back(x);
    x = x->left;
  }
  fold_rounds(x, 0);
  while (chain_.size() > base) {
    ExprNode* b = chain_.back();
    chain_.pop_back();
    fold_node(b->right);
    if (fold_binary(*find_operator(b->op), b)) fold_rounds(b, 1);
  }
}

// The rounds of one node from `first` on: each round applies the node's
// rules once; a rewrite that asks for it processes the node again.
void Folder::fold_rounds(ExprNode* n, int first) {
  for (int round = first; round < kMaxRewritesPerNode; ++round) {
    switch (n->op) {
      case OP_CONST_WORD:
      case OP_CONST_BYTE:
        return;
      case OP_VAR: {
        SymbolIndex s = static_cast<SymbolIndex>(n->value);
        sym_.check_defined(s);
        ExprNode* access = n->left;
        if (access && access->op == OP_INDEX) {
          sym_.check_element_access(s);
          fold_node(access->left);
        } else if (access && access->op == OP_CALL) {
          sym_.check_function_call(s);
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
        fold_node(n->left);
        return;
      case OP_CHR:
      case OP_ORD:
      case OP_WRD: {
        // A truth value converts to 1 or 0, as the emitted code masks it.
        const bool truth = is_truth(n->left);
        fold_node(n->left);
        if (truth && is_constant(n->left)) n->left->value = static_cast<int16_t>(n->left->value & 1);
        return;
      }
      case OP_NOT:
        fold_node(n->left);
        if (is_constant(n->left)) make_constant(n, ~n->left->value, n->left->op, static_cast<uint16_t>(n->left->flags | EXPR_FOLDED));
        return;
      case OP_SUB:
        if (n->right == nullptr) {
          fold_node(n->left);
          if (is_constant(n->left)) make_constant(n, -n->left->value, n->left->op, EXPR_SIGNED_CONSTANT | EXPR_FOLDED);
          return;
        }
        [[fallthrough]];
      default: {
        const OperatorInfo* info = find_operator(n->op);
        if (!info || info->fold == FoldFamily::kNone) no_rule(sym_, diag_, n->op);
        fold_node(n->left);
        fold_node(n->right);
        if (!fold_binary(*info, n)) return;
      }
    }
  }
}

// The rules of one binary node, by the operator's family; true when the
// node is to be processed again.
bool Folder::fold_binary(const OperatorInfo& info, ExprNode* n) {
  // Every division by the constant zero stops the compilation, whatever the
  // dividend is.
  if (info.stops_on_zero && is_constant(n->right) && n->right->value == 0) diag_.fatal_error(msg::kDivideByZero);

  switch (info.fold) {
    case FoldFamily::kLogical: return fold_logical(n);
    case FoldFamily::kRelation: return fold_relation(info, n);
    case FoldFamily::kShift: return fold_shift(n);
    case FoldFamily::kMultiply: return fold_multiply(n);
    case FoldFamily::kAdd: return fold_add(n);
    case FoldFamily::kSubtract: return fold_subtract(n);
    case FoldFamily::kQuotient: return fold_quotient(n);
    case FoldFamily::kDiv: return fold_div(n);
    case FoldFamily::kMod: return fold_mod(n);
    case FoldFamily::kNone: break;
  }
  return false;
}

// The sign flags a constant made of the two operands of `n` carries.
uint16_t Folder::operand_flags(const ExprNode* n) {
  return static_cast<uint16_t>(n->left->flags | (n->right ? n->right->flags : 0) | EXPR_FOLDED);
}

bool Folder::both_constant(const ExprNode* n) { return is_constant(n->left) && is_constant(n->right); }

void Folder::swap_operands(ExprNode* n) { std::swap(n->left, n->right); }

// and, or, xor: truth values of booleans, bits of the rest; a constant
// moves to the right.
bool Folder::fold_logical(ExprNode* n) {
  const int a = n->left->value;
  const int b = n->right->value;
  if (both_constant(n)) {
    switch (n->op) {
      case OP_AND: make_truth(n, a != 0 && b != 0); break;
      case OP_OR: make_truth(n, a != 0 || b != 0); break;
      case OP_XOR: make_truth(n, (a != 0) != (b != 0)); break;
      case OP_BIT_AND: make_constant(n, a & b, OP_CONST_WORD, operand_flags(n)); break;
      case OP_BIT_OR: make_constant(n, a | b, OP_CONST_WORD, operand_flags(n)); break;
      default: make_constant(n, a ^ b, OP_CONST_WORD, operand_flags(n)); break;
    }
    return false;
  }
  if (is_constant(n->left) && !is_word_constant(n->right)) {
    swap_operands(n);
    return true;
  }
  return false;
}

// The relations of two constants; = and <> take their constant to the right.
bool Folder::fold_relation(const OperatorInfo& info, ExprNode* n) {
  if (both_constant(n)) {
    // Compared as the parser decided, like the code: unsigned unless an
    // operand was signed (39760 < 17 is false).
    const bool by_sign = n->value == kSignedRelation;
    const int mask = n->left->op == OP_CONST_BYTE && n->right->op == OP_CONST_BYTE ? 0xFF : 0xFFFF;
    const int a = by_sign ? n->left->value : n->left->value & mask;
    const int b = by_sign ? n->right->value : n->right->value & mask;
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
  // A folded truth value compared with a truth value is compared as a byte,
  // like the compiled one.
  for (ExprNode* side : {n->left, n->right}) {
    ExprNode* other = side == n->left ? n->right : n->left;
    if (is_word_constant(side) && (side->value == 0 || side->value == -1) && is_truth_operand(other))
      side->op = OP_CONST_BYTE;
  }
  if (info.commutes && is_constant(n->left) && !is_word_constant(n->right)) {
    swap_operands(n);
    return true;
  }
  return false;
}

bool Folder::fold_shift(ExprNode* n) {
  if (both_constant(n)) {
    const int a = n->left->value;
    const int count = n->right->value & 31;
    // shr is logical, over the constant's own width, as the code shifts.
    const int bits = n->left->op == OP_CONST_BYTE ? a & 0xFF : a & 0xFFFF;
    if (n->op == OP_SHL)
      make_constant(n, count >= 16 ? 0 : (a << count), OP_CONST_WORD, operand_flags(n));
    else
      make_constant(n, count >= 16 ? 0 : (bits >> count), OP_CONST_WORD, operand_flags(n));
  }
  return false;
}

// Constants to the right, 0 and 1 and powers of two, constant factors of a
// chain gathered into one.
bool Folder::fold_multiply(ExprNode* n) {
  ExprNode* l = n->left;
  ExprNode* r = n->right;
  const int b = r->value;
  if (both_constant(n)) {
    make_constant(n, l->value * b, OP_CONST_WORD, operand_flags(n));
    return false;
  }
  if (is_constant(l)) {
    swap_operands(n);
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
      l->right->flags |= static_cast<uint16_t>(r->flags | EXPR_FOLDED);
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
    l->left->flags |= static_cast<uint16_t>(r->flags | EXPR_FOLDED);
    replace_by_left(n);
    return true;
  }
  return false;
}

// Constants to the right and gathered, + 0 dropped, + -x made a subtraction.
bool Folder::fold_add(ExprNode* n) {
  ExprNode* l = n->left;
  ExprNode* r = n->right;
  const int b = r->value;
  if (both_constant(n)) {
    make_constant(n, l->value + b, OP_CONST_WORD, operand_flags(n));
    return false;
  }
  if (is_constant(l) && !is_word_constant(r)) {
    swap_operands(n);
    return true;
  }
  if (is_constant(r) && b == 0) {
    replace_by_left(n);
    return true;
  }
  if (is_negation(r) && negation_may_go(r->left, l)) {
    n->op = OP_SUB;
    n->right = r->left;
    pool_.free_node(r);
    return true;
  }
  if (is_negation(l) && negation_may_go(l->left, r)) {
    n->op = OP_SUB;
    n->left = l->left;
    pool_.free_node(l);
    swap_operands(n);
    return true;
  }
  if (l->op == OP_ADD && is_word_constant(l->right)) {
    if (is_constant(r)) {
      l->right->value = wrap16(l->right->value + b);
      l->right->flags |= static_cast<uint16_t>(r->flags | EXPR_FOLDED);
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
    l->left->flags |= static_cast<uint16_t>(r->flags | EXPR_FOLDED);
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

// - 0 dropped, - c made + -c, - -x made + x.
bool Folder::fold_subtract(ExprNode* n) {
  ExprNode* r = n->right;
  const int b = r->value;
  if (both_constant(n)) {
    const uint16_t flags = static_cast<uint16_t>(operand_flags(n) | EXPR_FOLDED_DIFFERENCE);
    make_constant(n, n->left->value - b, OP_CONST_WORD, flags);
    return false;
  }
  if (is_constant(r)) {
    if (b == 0) {
      replace_by_left(n);
      return true;
    }
    n->op = OP_ADD;
    r->value = wrap16(-b);
    r->flags |= EXPR_FOLDED_DIFFERENCE;
    return true;
  }
  if (is_negation(r) && negation_may_go(r->left, n->left)) {
    n->op = OP_ADD;
    n->right = r->left;
    pool_.free_node(r);
    return true;
  }
  return false;
}

bool Folder::fold_quotient(ExprNode* n) {
  if (both_constant(n)) make_constant(n, quotient(n->left->value, n->right->value), OP_CONST_WORD, operand_flags(n));
  return false;
}

bool Folder::fold_div(ExprNode* n) {
  ExprNode* r = n->right;
  const int b = r->value;
  if (both_constant(n)) {
    int x = 0, y = 0;
    division_operands(n, &x, &y);
    make_constant(n, quotient(x, y), OP_CONST_WORD, operand_flags(n));
    return false;
  }
  if (is_constant(r)) {
    if (b == 1) {
      replace_by_left(n);
      return true;
    }
    if (int k = power_of_two(b, 8); k && divides_as_shift(n->left)) {
      n->op = OP_SHR;
      r->value = static_cast<int16_t>(k);
      return true;
    }
  }
  return false;
}

bool Folder::fold_mod(ExprNode* n) {
  ExprNode* r = n->right;
  const int b = r->value;
  if (both_constant(n)) {
    int x = 0, y = 0;
    division_operands(n, &x, &y);
    make_constant(n, remainder(x, y), OP_CONST_WORD, operand_flags(n));
    return false;
  }
  if (is_constant(r)) {
    if (b == 1) {
      make_constant(n, 0);
      return false;
    }
    if (int k = power_of_two(b, 7); k && divides_as_shift(n->left)) {
      n->op = OP_BIT_AND;
      r->value = static_cast<int16_t>((1 << k) - 1);
      return true;
    }
  }
  return false;
}

}  // namespace ovik
