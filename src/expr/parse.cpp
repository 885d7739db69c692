// The expression parser: precedence by recursive descent, trees built in
// place with push_down/pull_up, operand types unified level by level.
#include "expr/expr.h"

namespace ovik {

namespace {


// The conversion that widens class `from` to `to`, 0 for none.
uint16_t conversion_for(TypeCode to, TypeCode from) {
  if (is_array_like(to)) {
    if (from == CLASS_BYTE) return OP_BYTE_TO_WORD;
    if (from == CLASS_BOOLEAN) return OP_BOOL_TO_WORD;
    return 0;
  }
  switch (to) {
    case CLASS_LONG:
      if (from == CLASS_WORD) return OP_WORD_TO_LONG;
      if (from == CLASS_BYTE) return OP_BYTE_TO_LONG;
      if (from == CLASS_BOOLEAN) return OP_BOOL_TO_LONG;
      return 0;
    case CLASS_WORD:
      if (from == CLASS_BYTE) return OP_BYTE_TO_WORD;
      if (from == CLASS_BOOLEAN) return OP_BOOL_TO_WORD;
      return 0;
    case CLASS_BYTE:
      return from == CLASS_BOOLEAN ? OP_BOOL_TO_BYTE : 0;
    default:
      return 0;
  }
}

// A word constant is narrowed only when its value fits the narrower operand.
bool fits_byte(int16_t value, bool is_signed) {
  return is_signed ? (value >= -128 && value <= 127) : (value >= 0 && value <= 255);
}

// Byte arithmetic: a byte-wide `+`, `-`, `*` or `shl` (and the bitwise
// operators over one), whose mathematical value can leave the byte. Where
// such a value is used as a word it is computed in the word.
//
// These walks follow the left operand in a loop and recurse only into right
// operands, so a left-nested chain of any length costs no stack; the order
// in which a pure walk looks at its operands does not change its answer.
bool is_arithmetic(uint16_t op) {
  switch (op) {
    case OP_ADD: case OP_SUB: case OP_MUL: case OP_SHL: case OP_BIT_AND: case OP_BIT_OR: case OP_BIT_XOR:
      return true;
    default:
      return false;
  }
}

// A `/` quotient below: computed in four bytes whatever the parser's type.
bool holds_quotient(const ExprNode* n) {
  for (; n; n = n->left) {
    if (n->op == OP_DIVIDE) return true;
    if (!is_arithmetic(n->op)) return false;
    if (holds_quotient(n->right)) return true;
  }
  return false;
}

bool is_bitwise(uint16_t op) { return op == OP_BIT_AND || op == OP_BIT_OR || op == OP_BIT_XOR; }

bool is_byte_arithmetic(const ExprNode* n) {
  for (;;) {
    switch (n->op) {
      case OP_ADD: case OP_SUB: case OP_MUL: case OP_SHL:
        return !holds_quotient(n);
      case OP_BIT_AND: case OP_BIT_OR: case OP_BIT_XOR:
        if (is_byte_arithmetic(n->right)) return true;
        n = n->left;
        break;
      default:
        return false;
    }
  }
}

// Whether the left operand of `n`, byte arithmetic itself, is byte
// arithmetic. Below a `+`, `-`, `*` or `shl` that holds no quotient, a
// `+`, `-`, `*` or `shl` holds none either: the answer is known without a
// walk, which keeps a long chain of byte arithmetic linear.
bool left_is_byte_arithmetic(const ExprNode* n) {
  const ExprNode* l = n->left;
  if (!is_bitwise(n->op) && is_arithmetic(l->op) && !is_bitwise(l->op)) return true;
  return is_byte_arithmetic(l);
}

bool is_relation(uint16_t op) { return op >= OP_LT && op <= OP_GE; }

// Whether an operand counts as signed in a comparison: a number is neither
// (its value is compared as it is written), a negation is signed, anything
// else by its type.
enum class OperandSign { kNeutral, kUnsigned, kSigned };
// A difference or negation inside byte arithmetic: its value may be negative.
bool has_byte_difference(const ExprNode* n) {
  if (!is_byte_arithmetic(n) && !(n->op == OP_SUB && !n->right)) return false;
  for (;;) {
    // `n` is byte arithmetic or a negation here.
    if (n->op == OP_SUB) return true;
    if (n->right && has_byte_difference(n->right)) return true;
    if (!left_is_byte_arithmetic(n) && !(n->left->op == OP_SUB && !n->left->right)) return false;
    n = n->left;
  }
}

// An expression of numbers alone.
bool numbers_only(const ExprNode* n) {
  for (;;) {
    if (is_constant(n)) return true;
    switch (n->op) {
      case OP_NOT: n = n->left; break;
      case OP_SUB: if (!n->right) { n = n->left; break; } [[fallthrough]];
      case OP_ADD: case OP_MUL: case OP_SHL: case OP_SHR: case OP_BIT_AND: case OP_BIT_OR: case OP_BIT_XOR:
        if (!numbers_only(n->right)) return false;
        n = n->left;
        break;
      default: return false;
    }
  }
}

OperandSign relation_sign(const ExprNode* n, TypeCode t) {
  // Below an arithmetic operator only a signed operand counts: neutral and
  // unsigned operands make the operator unsigned.
  bool below_operator = false;
  auto answer = [&](OperandSign s) {
    return below_operator && s != OperandSign::kSigned ? OperandSign::kUnsigned : s;
  };
  for (;;) {
    if (n->op == OP_SUB && !n->right) return answer(OperandSign::kSigned);
    if (numbers_only(n)) return answer(OperandSign::kNeutral);
    if (size_class(t) == CLASS_BYTE && has_byte_difference(n)) return answer(OperandSign::kSigned);
    if (is_signed(t)) return answer(OperandSign::kSigned);
    // An operator over a negation, and a widened difference of bytes, are
    // signed, as the code generator sees them.
    if (from_bytes(n) && may_be_negative(n, false)) return answer(OperandSign::kSigned);
    switch (n->op) {
      case OP_ADD: case OP_SUB: case OP_MUL: case OP_BIT_AND: case OP_BIT_OR: case OP_BIT_XOR:
      case OP_DIV: case OP_MOD:
        if (relation_sign(n->right, 0) == OperandSign::kSigned) return OperandSign::kSigned;
        below_operator = true;
        break;
      case OP_SHL:
        // A left shift has its left operand's sign (the count has none).
        below_operator = true;
        break;
      case OP_ORD: case OP_WRD:
        break;
      default:
        return answer(OperandSign::kUnsigned);
    }
    n = n->left;
    t = 0;
  }
}

// A number written as 32768 or more (its 16-bit pattern has bit 15 set).
bool is_large_number(const ExprNode* n) { return n->op == OP_CONST_WORD && n->value < 0; }

// A number argument (or a negated one) whose value the ordinal parameter
// of type `e` holds.
bool fits_parameter(TypeCode e, const ExprNode* arg) {
  const bool negated = arg->op == OP_SUB && !arg->right;
  const ExprNode* c = negated ? arg->left : arg;
  if (c->op != OP_CONST_WORD) return false;
  const int value = negated ? -c->value : c->value;
  switch (size_class(e)) {
    case CLASS_BYTE: return is_signed(e) ? value >= -128 && value <= 127 : value >= 0 && value <= 255;
    case CLASS_WORD: return is_signed(e) ? value >= -32768 && value <= 32767 : value >= 0;
    default: return false;
  }
}

}  // namespace

// Widens the byte value at `n` in place with `conv` (a conversion from a
// byte): byte arithmetic is widened operand by operand, so that it is
// computed in the word (and then widened to four bytes); a number narrowed to a byte becomes a word
// number again; anything else moves below the conversion. `is_signed_value`:
// the value's type is signed (byte arithmetic over a sint is sign-extended
// to four bytes).
void ExprParser::widen_node(ExprNode* n, uint16_t conv, bool is_signed_value) {
  // `not` of byte arithmetic: Pascal's `not` of its integer value.
  if ((conv == OP_BYTE_TO_WORD || conv == OP_BYTE_TO_LONG) && n->op == OP_NOT && is_byte_arithmetic(n->left)) {
    widen_node(n->left, OP_BYTE_TO_WORD);
    if (conv == OP_BYTE_TO_LONG) {
      push_down(pool_, n);
      n->op = OP_WORD_TO_LONG;
      n->value = kWidenSigned;
    }
    return;
  }
  if ((conv == OP_BYTE_TO_WORD || conv == OP_BYTE_TO_LONG) && is_byte_arithmetic(n)) {
    // Down the left operands in a loop: each operator's right operand is
    // widened, then its left one.
    for (ExprNode* x = n;;) {
      if (x->right) widen_node(x->right, OP_BYTE_TO_WORD);
      if (!left_is_byte_arithmetic(x)) {
        widen_operand(x->left, OP_BYTE_TO_WORD);
        break;
      }
      x = x->left;
    }
    // To four bytes from the word, by its sign (a difference is signed).
    if (conv == OP_BYTE_TO_LONG) {
      const bool negative = is_signed_value || may_be_negative(n, false);
      push_down(pool_, n);
      n->op = OP_WORD_TO_LONG;
      n->value = negative ? kWidenSigned : kWidenUnsigned;
    }
    return;
  }
  widen_operand(n, conv);
}

// Widens a value that is not byte arithmetic.
void ExprParser::widen_operand(ExprNode* n, uint16_t conv) {
  if ((n->flags & EXPR_BYTE_BY_SINT) && (conv == OP_BYTE_TO_WORD || conv == OP_BYTE_TO_LONG)) {
    n->flags = 0;
    widen_node(n->left, OP_BYTE_TO_WORD);
    widen_node(n->right, OP_BYTE_TO_WORD, true);
    if (conv == OP_BYTE_TO_LONG) {
      push_down(pool_, n);
      n->op = OP_WORD_TO_LONG;
      n->value = kWidenSigned;
    }
    return;
  }
  if (n->op == OP_CONST_BYTE && conv == OP_BYTE_TO_WORD) {
    n->op = OP_CONST_WORD;
    return;
  }
  if (n->op == conv) return;
  push_down(pool_, n);
  n->op = conv;
}

// A value that goes into a word (or, with `want` four bytes, into a
// four-byte place): a byte value is widened, by its own sign. A four-byte
// place widens other byte values itself; only byte arithmetic is widened
// here, so that it is computed wide.
void ExprParser::widen_value(ExprNode* root, TypeCode type, TypeCode want) {
  if (size_class(type) != CLASS_BYTE) return;
  if (size_class(want) == CLASS_WORD) widen_node(root, OP_BYTE_TO_WORD);
  if (size_class(want) == CLASS_LONG && is_byte_arithmetic(root)) widen_node(root, OP_BYTE_TO_LONG, is_signed(type));
}

void ExprParser::check_frame_access(SymbolIndex s) {
  if (is_frame(sym_.symbol_type(s)) && !sym_.encloses(sym_.symbol_owner(s), current_routine))
    diag_.fatal_error(msg::kEnclosingFrame);
}

// The operator's rule for an operand of size class `cls`.
void ExprParser::check_operand(const OperatorInfo& op, TypeCode cls) {
  auto apply = [&](OperandRule rule, std::string_view type_name) {
    if (rule == OperandRule::kAccepted) return;
    const std::string text = format(msg::kOperandType, {op.name, type_name});
    if (rule == OperandRule::kFatal) diag_.fatal_error(text);
    diag_.report_error(text);
  };
  if (cls == CLASS_BOOLEAN) apply(op.boolean_operand, msg::kTypeNameBoolean);
  if (cls == CLASS_LONG) apply(op.real_operand, msg::kTypeNameReal);
}

// Wraps the operand in `slot` in the conversion `conv` (the operand moves
// below the new node).
static void wrap(NodePool& pool, ExprNode*& slot, uint16_t conv) {
  ExprNode* c = pool.allocate();
  c->op = conv;
  c->left = slot;
  slot = c;
}

TypeCode ExprParser::unify_operand_types(TypeCode l, TypeCode r, ExprNode* node) {
  if (l == 0) return r;
  if (r == 0) return l;
  sym_.check_value(l | r);
  TypeCode s = (l | r) & TYPE_SIGNED;
  TypeCode lr = l & ~(TYPE_SIGNED | TYPE_FRAME) & 0xFF;
  TypeCode rr = r & ~(TYPE_SIGNED | TYPE_FRAME) & 0xFF;
  if (lr != rr) {
    if (node->left && node->left->op == OP_CONST_WORD && rr < lr &&
        fits_byte(node->left->value, r & TYPE_SIGNED)) {
      node->left->op = OP_CONST_BYTE;
      lr = CLASS_BYTE;
    }
    if (node->right && node->right->op == OP_CONST_WORD && rr > lr &&
        fits_byte(node->right->value, l & TYPE_SIGNED)) {
      node->right->op = OP_CONST_BYTE;
      rr = CLASS_BYTE;
    }
  }
  // A sint shifted right by a word count shifts its own 8 bits: the count
  // is taken as a byte (its low byte), as a byte count is.
  if (node->op == OP_SHR && node->left && node->right && lr == CLASS_BYTE && is_signed(l) && rr == CLASS_WORD &&
      node->right->op != OP_CONST_WORD && !is_byte_arithmetic(node->left)) {
    wrap(pool_, node->right, OP_CHR);
    rr = CLASS_BYTE;
  }
  // The common class at least: a comparison, a division or a right shift of
  // byte arithmetic works on the word, and a comparison of a signed with an
  // unsigned operand on a class that holds both values.
  TypeCode wide = 0;
  if (node->left && node->right && !is_array_like(lr | rr)) {
    if ((lr | rr) <= CLASS_BYTE) {
      const bool exact_left = node->op == OP_SHR || node->op == OP_DIV || node->op == OP_MOD || is_relation(node->op);
      const bool exact_right = node->op == OP_DIV || node->op == OP_MOD || is_relation(node->op);
      if ((exact_left && is_byte_arithmetic(node->left)) || (exact_right && is_byte_arithmetic(node->right)))
        wide = CLASS_WORD;
      if (node->op == OP_DIV && wide == 0 && lr == CLASS_BYTE && rr == CLASS_BYTE && !is_signed(l) && is_signed(r) &&
          node->left->op != OP_CONST_BYTE)
        node->flags |= EXPR_BYTE_BY_SINT;
      // A relation of such a quotient compares in the word.
      if (is_relation(node->op) && ((node->left->flags | node->right->flags) & EXPR_BYTE_BY_SINT)) wide = CLASS_WORD;
      // A bitwise operator between a byte and a sint works on their integer
      // values (a number already narrowed to a byte stays a byte).
      if (is_bitwise(node->op) && lr == CLASS_BYTE && rr == CLASS_BYTE && is_signed(l) != is_signed(r) &&
          node->left->op != OP_CONST_BYTE && node->right->op != OP_CONST_BYTE)
        wide = CLASS_WORD;
    }
    if (is_relation(node->op)) {
      OperandSign a = relation_sign(node->left, l);
      OperandSign b = relation_sign(node->right, r);
      // A number of 32768 or more as written is that value: next to a signed
      // operand the two are compared as a signed and an unsigned one (in four
      // bytes), not as its 16-bit pattern read signed.
      if (a == OperandSign::kNeutral && b == OperandSign::kSigned && is_large_number(node->left))
        a = OperandSign::kUnsigned;
      if (b == OperandSign::kNeutral && a == OperandSign::kSigned && is_large_number(node->right))
        b = OperandSign::kUnsigned;
      // Signed when an operand is: mixed operands are widened below to a
      // class that holds both values.
      node->value = a == OperandSign::kSigned || b == OperandSign::kSigned ? kSignedRelation : 0;
      const bool mixed = (a == OperandSign::kSigned && b == OperandSign::kUnsigned) ||
                         (a == OperandSign::kUnsigned && b == OperandSign::kSigned);
      if (mixed) {
        // The unsigned operand's values fit a signed word only when it is a byte.
        const TypeCode unsigned_class = a == OperandSign::kUnsigned ? lr : rr;
        if (unsigned_class == CLASS_WORD) wide = CLASS_LONG;
        else if (unsigned_class == CLASS_BYTE && wide == 0 && (lr | rr) <= CLASS_BYTE) wide = CLASS_WORD;
      }
    }
  }
  TypeCode m = lr > rr ? lr : rr;
  if (wide > m) m = wide;
  // An operand already converted to the common class is not converted again.
  for (int side = 0; side < 2; ++side) {
    TypeCode have = side == 0 ? lr : rr;
    ExprNode*& slot = side == 0 ? node->left : node->right;
    if (have == m || !slot) continue;
    uint16_t conv = conversion_for(m, have);
    if (conv == 0) {
      if (is_array_like(m)) return s | m;
      continue;
    }
    if (slot->op == conv) continue;
    if (conv == OP_BYTE_TO_WORD || conv == OP_BYTE_TO_LONG) {
      widen_node(slot, conv, is_signed(side == 0 ? l : r));
    } else {
      // A word compared in four bytes is widened by its sign as written.
      OperandSign sign = relation_sign(slot, side == 0 ? l : r);
      if (sign == OperandSign::kNeutral && is_large_number(slot)) sign = OperandSign::kUnsigned;
      wrap(pool_, slot, conv);
      if (conv == OP_WORD_TO_LONG && is_relation(node->op) && sign != OperandSign::kNeutral)
        slot->value = sign == OperandSign::kSigned ? kWidenSigned : kWidenUnsigned;
    }
  }
  return s | m;
}

// expression = factor multiplying-tail adding-tail
//              [ relational-operator factor multiplying-tail adding-tail ]
TypeCode ExprParser::parse_expression(ExprNode* root) {
  *root = ExprNode{};
  TypeCode t = parse_factor(root);

  push_down(pool_, root);
  TypeCode r = parse_multiplying_tail(t, t, root);
  if (r != 0) t = r;
  if (root->op == OP_NONE) pull_up(pool_, root);

  // The adding tail has unified its operands already; its type stands.
  push_down(pool_, root);
  r = parse_adding_tail(t, root);
  if (r != 0) t = r;
  if (root->op == OP_NONE) pull_up(pool_, root);

  push_down(pool_, root);
  r = parse_relational_tail(t, root);
  if (r != 0) t = r;
  if (root->op == OP_NONE) pull_up(pool_, root);
  return t;
}

// Checks one operand of a multiplying operator (the left and the right one
// alike); `and` on a non-boolean operand becomes the bitwise node.
void ExprParser::check_multiplying_operand(const OperatorInfo& op, TypeCode cls, ExprNode* target) {
  if (cls == CLASS_BOOLEAN) check_operand(op, cls);
  if (op.bitwise_node && cls != CLASS_BOOLEAN) target->op = op.bitwise_node;
  if (cls == CLASS_LONG) check_operand(op, cls);
}

// multiplying-tail = { ( "*" | "/" | "div" | "mod" | "and" | "shl" | "shr" ) factor }
// `t` is the left type the operand rules see (0 in a right operand), `left`
// the type of the operand on the left; each operator of the chain unifies
// its own two operands. Returns the chain's type, 0 when there is none.
// The chain is read in a loop: each operator takes the tree so far as its
// left operand, so a chain of any length costs no recursion.
TypeCode ExprParser::parse_multiplying_tail(TypeCode t, TypeCode left, ExprNode* target) {
  TypeCode result = 0;
  bool any = false;
  for (;;) {
    TokenCode op = tok_.current_token;
    const OperatorInfo* info = find_binary_operator(op, Precedence::kMultiplying);
    if (!info) break;
    if (any) left = result;
    any = true;
    target->op = info->node;
    check_multiplying_operand(*info, size_class(t), target);
    // The chain so far goes into four bytes by its own sign (`b * s / i`
    // sign-extends the product).
    if (op == TOK_SLASH && t != CLASS_LONG)
      t = unify_operand_types(t != 0 ? static_cast<TypeCode>(t | (left & TYPE_SIGNED)) : t, CLASS_LONG, target);
    target->value = tok_.token_value;
    target->right = placeholder();
    tok_.expect_token(op);

    TypeCode tr = parse_factor(target->right);
    check_multiplying_operand(*info, size_class(tr), target);
    result = unify_operand_types(left, tr, target);
    push_down(pool_, target);
  }
  if (any && target->op == OP_NONE) pull_up(pool_, target);
  return result;
}

// adding-tail = { ( "+" | "-" | "or" | "xor" ) factor multiplying-tail }
// A loop like the multiplying tail.
TypeCode ExprParser::parse_adding_tail(TypeCode t, ExprNode* target) {
  bool any = false;
  for (;;) {
    TokenCode op = tok_.current_token;
    const OperatorInfo* info = find_binary_operator(op, Precedence::kAdding);
    if (!info) break;
    any = true;
    target->op = info->node;
    // Only the left operand is checked here.
    if (info->bitwise_node && size_class(t) != CLASS_BOOLEAN) target->op = info->bitwise_node;
    if (size_class(t) == CLASS_LONG) check_operand(*info, CLASS_LONG);
    target->value = tok_.token_value;
    target->right = placeholder();
    tok_.expect_token(op);

    ExprNode* right = target->right;
    TypeCode tf = parse_factor(right);
    push_down(pool_, right);
    TypeCode tm = parse_multiplying_tail(0, tf, right);
    TypeCode tr = tm != 0 ? tm : tf;
    if (right->op == OP_NONE) pull_up(pool_, right);

    t = unify_operand_types(t, tr, target);
    push_down(pool_, target);
  }
  if (!any) return 0;
  if (target->op == OP_NONE) pull_up(pool_, target);
  return t;
}

// relational-tail = [ ( "<" | "<=" | "<>" | "=" | ">" | ">=" ) factor multiplying-tail adding-tail ]
TypeCode ExprParser::parse_relational_tail(TypeCode t, ExprNode* target) {
  TokenCode op = tok_.current_token;
  const OperatorInfo* info = find_binary_operator(op, Precedence::kRelational);
  if (!info) return t;
  target->op = info->node;
  target->value = tok_.token_value;
  target->right = placeholder();
  tok_.expect_token(op);

  ExprNode* right = target->right;
  TypeCode tf = parse_factor(right);
  push_down(pool_, right);
  TypeCode tm = parse_multiplying_tail(0, tf, right);
  TypeCode tr = tm != 0 ? tm : tf;
  if (right->op == OP_NONE) pull_up(pool_, right);
  push_down(pool_, right);
  TypeCode ta = parse_adding_tail(tr, right);
  if (ta != 0) tr = ta;
  if (right->op == OP_NONE) pull_up(pool_, right);

  target->value = 0;  // unify_operand_types marks a signed comparison
  unify_operand_types(t, tr, target);
  return CLASS_BOOLEAN;
}

// factor = number | identifier [ "[" expression "]" | "(" arguments ")" ]
//        | "(" expression ")" | ( "+" | "-" | "not" ) factor
//        | ( "inp" | "inpw" | "chr" | "ord" | "wrd" ) "(" expression ")"
// Every nested expression passes through here: the factors of the
// statement's expression are at depth 1, those inside one pair of
// parentheses (or one prefix operator, index or argument list) at depth 2.
TypeCode ExprParser::parse_factor(ExprNode* target) {
  DepthGuard guard{depth_, kMaxExpressionNesting + 1, diag_, msg::kExpressionTooComplex};
  TokenCode t = tok_.current_token;
  switch (t) {
    case TOKEN_NUMBER:
      *target = ExprNode{OP_CONST_WORD, tok_.token_value, nullptr, nullptr};
      tok_.expect_token(TOKEN_NUMBER);
      return CLASS_WORD;
    case TOKEN_IDENT: {
      SymbolIndex s = static_cast<SymbolIndex>(tok_.token_value);
      sym_.check_defined(s);
      check_frame_access(s);
      *target = ExprNode{OP_VAR, static_cast<int16_t>(s), placeholder(), nullptr};
      tok_.expect_token(TOKEN_IDENT);
      return parse_variable_access(s, target->left);
    }
    case TOK_LPAREN: {
      tok_.expect_token(TOK_LPAREN);
      TypeCode inner = parse_expression(target);
      tok_.expect_token(TOK_RPAREN);
      return inner;
    }
    case TOK_PLUS:
      tok_.expect_token(TOK_PLUS);
      return parse_factor(target);
    case TOK_MINUS:
      *target = ExprNode{OP_SUB, tok_.token_value, placeholder(), nullptr};
      tok_.expect_token(TOK_MINUS);
      return parse_factor(target->left);
    case TOK_NOT: {
      *target = ExprNode{OP_NOT, tok_.token_value, placeholder(), nullptr};
      tok_.expect_token(TOK_NOT);
      TypeCode operand = parse_factor(target->left);
      if (size_class(operand) == CLASS_LONG) check_operand(operator_of(OP_NOT), CLASS_LONG);
      return operand;
    }
    case TOK_INP:
    case TOK_INPW: {
      TypeCode k = sym_.symbol_type(static_cast<SymbolIndex>(tok_.token_value));
      *target = ExprNode{t, tok_.token_value, placeholder(), nullptr};
      tok_.expect_token(t);
      tok_.expect_token(TOK_LPAREN);
      parse_expression(target->left);
      tok_.expect_token(TOK_RPAREN);
      return k;
    }
    case TOK_CHR:
    case TOK_ORD:
    case TOK_WRD: {
      // Each built-in gets a node of its own, so the conversion applies to the
      // whole argument, whatever it is (element, call, operator).
      *target = ExprNode{t, tok_.token_value, placeholder(), nullptr};
      tok_.expect_token(t);
      tok_.expect_token(TOK_LPAREN);
      TypeCode arg = parse_expression(target->left);
      // A routine name (or a call that kept the routine flag) is no value.
      sym_.check_value(arg);
      tok_.expect_token(TOK_RPAREN);
      if (t == TOK_CHR) return CLASS_BYTE;
      // ord and wrd of byte arithmetic give its value as a word.
      if (size_class(arg) == CLASS_BYTE && is_byte_arithmetic(target->left)) widen_node(target->left, OP_BYTE_TO_WORD);
      // ord and wrd of a word or a sint keep its sign.
      return size_class(arg) == CLASS_WORD || size_class(arg) == CLASS_BYTE
                 ? static_cast<TypeCode>(CLASS_WORD | (arg & TYPE_SIGNED))
                 : static_cast<TypeCode>(CLASS_WORD);
    }
    default:
      tok_.syntax_error_expected(msg::kWordIdentifier);
  }
}

TypeCode ExprParser::parse_variable_access(SymbolIndex s, ExprNode* access) {
  TypeCode ty = sym_.symbol_type(s);
  if (tok_.current_token == TOK_LBRACKET) {
    sym_.check_element_access(s);
    *access = ExprNode{OP_INDEX, tok_.token_value, placeholder(), nullptr};
    tok_.expect_token(TOK_LBRACKET);
    widen_value(access->left, parse_expression(access->left), CLASS_WORD);
    tok_.expect_token(TOK_RBRACKET);
    return ty & ~TYPE_ARRAY;
  }
  if (tok_.current_token == TOK_LPAREN) {
    sym_.check_function_call(s);
    *access = ExprNode{OP_CALL, tok_.token_value, placeholder(), nullptr};
    tok_.expect_token(TOK_LPAREN);
    return parse_call_arguments(s, access->left);
  }
  *access = ExprNode{OP_NONE, tok_.token_value, nullptr, nullptr};
  return ty;
}

TypeCode ExprParser::parse_call_arguments(SymbolIndex s, ExprNode* head) {
  TypeCode ty = sym_.symbol_type(s);
  if (tok_.current_token == TOK_RPAREN) {
    diag_.expected_but_found(msg::kWordIdentifier, sym_.token_spelling(TOK_RPAREN));
    tok_.expect_token(TOK_RPAREN);
    return ty;
  }
  sym_.check_routine(s);
  *head = ExprNode{OP_ARG, tok_.token_value, placeholder(), placeholder()};
  TypeCode a = parse_expression(head->left);
  check_argument(sym_.first_parameter_type(s), a, head->left);
  parse_argument_tail(s, head->right);
  if (head->right->op == OP_NONE) {
    pool_.free_node(head->right);
    head->right = nullptr;
  }
  tok_.expect_token(TOK_RPAREN);
  return ty & ~TYPE_ROUTINE;
}

// An argument against its parameter's type: a narrower one is widened to
// the parameter's word (every parameter is one word, so a four-byte
// parameter takes a word), a wider one or one of another sign is reported.
void ExprParser::check_argument(TypeCode e, TypeCode a, ExprNode* arg) {
  TypeCode diff = e ^ a;
  if (diff & ~TYPE_FRAME) {
    if (size_class(e) < size_class(a) || (diff & ~(TYPE_FRAME | 7))) {
      diag_.to_stdout(msg::kArgumentTypes,
                      {e & ~TYPE_FRAME, a & ~TYPE_FRAME});
      diag_.report_error(msg::kWrongArgument);
    } else {
      diag_.to_stdout(msg::kTypePromotion, {});
      TypeCode want = size_class(e) > CLASS_WORD ? static_cast<TypeCode>(CLASS_WORD) : size_class(e);
      uint16_t conv = conversion_for(want, size_class(a));
      if (conv != 0) widen_node(arg, conv);
    }
  }
}

// argument-tail = { "," expression }: each argument that has a parameter is
// checked against it like the first.
void ExprParser::parse_argument_tail(SymbolIndex routine, ExprNode* node) {
  const std::vector<TypeCode>* params = sym_.parameter_types(routine);
  size_t index = 1;
  while (tok_.current_token == TOK_COMMA) {
    *node = ExprNode{OP_ARG, tok_.token_value, placeholder(), placeholder()};
    tok_.expect_token(TOK_COMMA);
    TypeCode a = parse_expression(node->left);
    // A number that fits its parameter is passed as it is.
    if (params && index < params->size() && !fits_parameter((*params)[index], node->left))
      check_argument((*params)[index], a, node->left);
    ++index;
    node = node->right;
  }
}

}  // namespace ovik
