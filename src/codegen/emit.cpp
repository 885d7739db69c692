// The expression emitter: one recursive walk that writes each instruction
// the moment it is chosen. A subtree leaves its value in the lowest slot it
// was given (the temporary-stack contract: a one-word value takes one slot,
// a four-byte value two consecutive words, low word first).
#include "codegen/codegen.h"

namespace ovik {

namespace {

// Templates of the arithmetic family: the register shape, and the memory
// and immediate shapes of a right operand under -O. Each string is used
// verbatim; a null template is a shape the operator does not have.
struct ShapeTemplates {
  uint16_t op;
  const char* reg_byte;
  const char* reg_word;
  const char* mem_byte_bp;
  const char* mem_byte_r0;
  const char* mem_word_bp;
  const char* mem_word_r0;
  const char* immediate;  // nullptr: see the emitter
  int labels_register;    // label numbers consumed by the register shape
  int labels_other;       // ... by the memory and immediate shapes
};

constexpr ShapeTemplates kShapes[] = {
    {OP_ADD, "\taddb %s, %s\n", "\tadd %s, %s\n", "\taddb %s, %s[bp]\n", "\taddb %s, %s[r0]\n",
     "\tadd %s, %s[bp]\n", "\tadd %s, %s[r0]\n", "\tadd %s, #%05Xh\n", 0, 0},
    {OP_SUB, "\tsubb %s, %s\n", "\tsub %s, %s\n", "\tsubb %s, %s[bp]\n", "\tsubb %s, %s[r0]\n",
     "\tsub %s, %s[bp]\n", "\tsub %s, %s[r0]\n", nullptr, 0, 0},
    {OP_MUL, "\tmulb %s, %s\n", "\tmul %s, %s\n", "\tmulb %s, %s[bp]\n", "\tmulb %s, %s[r0]\n",
     "\tmul %s, %s[bp]\n", "\tmul %s, %s[r0]\n", "\tmul %s, #%d\n", 2, 2},
    {OP_SHL, "\tshlb %s, %s\n", "\tshl %s, %s\n", "\tshlb %s, %s[bp]\n", "\tshlb %s, %s[r0]\n",
     "\tshl %s, %s[bp]\n", "\tshl %s, %s[r0]\n", "\tshl %s, #%d\n", 1, 0},
    {OP_SHR, "\tshrb %s, %s\n", "\tshr %s, %s\n", "\tshrb %s, %s[bp]\n", "\tshrb %s, %s[r0]\n",
     "\tshr %s, %s[bp]\n", "\tshr %s, %s[r0]\n", "\tshr %s, #%d\n", 1, 0},
    {OP_BIT_AND, "\tandb %s, %s\n", "\tand %s, %s\n", nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0},
    {OP_BIT_OR, "\torb %s, %s\n", "\tor %s, %s\n", nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0},
    {OP_BIT_XOR, "\txorb %s, %s\n", "\txor %s, %s\n", nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0},
};

// The row of an arithmetic operator; a node without one is an internal
// error that names it.
const ShapeTemplates& shape_templates(uint16_t op) {
  for (const ShapeTemplates& t : kShapes)
    if (t.op == op) return t;
  Diagnostics::internal_error("no instruction template for node " + std::string(operator_of(op).name));
}

// A template the shape must have.
const char* required(const char* tmpl, uint16_t op) {
  if (!tmpl) Diagnostics::internal_error("no instruction template for node " + std::string(operator_of(op).name));
  return tmpl;
}

// The operators with memory and immediate shapes under -O.
bool has_memory_shape(uint16_t op) {
  const ShapeTemplates* t = nullptr;
  for (const ShapeTemplates& row : kShapes)
    if (row.op == op) t = &row;
  return t && t->mem_word_r0;
}
bool is_shift(uint16_t op) { return operator_of(op).fold == FoldFamily::kShift; }
bool is_comparison(uint16_t op) { return operator_of(op).emit == EmitFamily::kComparison; }
bool is_division(uint16_t op) { return operator_of(op).emit == EmitFamily::kDivision; }

// Comparisons that need labels: (Lx, Rx, n, Lb, n+1, n, Lb, n+1).
struct CompareTemplates {
  uint16_t op;
  const char* signed_byte;
  const char* signed_word;
  const char* unsigned_byte;
  const char* unsigned_word;
};
constexpr CompareTemplates kLabelledCompares[] = {
    {OP_LE, "\tcmpb %s, %s\n\tjle ll%d\n\tldb %s, #0\n\tsjmp ll%d\nll%d:\n\tldb %s, #0FFh\nll%d:\n",
     "\tcmp %s, %s\n\tjle ll%d\n\tldb %s, #0\n\tsjmp ll%d\nll%d:\n\tldb %s, #0FFh\nll%d:\n",
     "\tcmpb %s, %s\n\tjnh ll%d\n\tldb %s, #0\n\tsjmp ll%d\nll%d:\n\tldb %s, #0FFh\nll%d:\n",
     "\tcmp %s, %s\n\tjnh ll%d\n\tldb %s, #0\n\tsjmp ll%d\nll%d:\n\tldb %s, #0FFh\nll%d:\n"},
    {OP_GT, "\tcmpb %s, %s\n\tjgt ll%d\n\tldb %s, #0\n\tsjmp ll%d\nll%d:\n\tldb %s, #0FFh\nll%d:\n",
     "\tcmp %s, %s\n\tjgt ll%d\n\tldb %s, #0\n\tsjmp ll%d\nll%d:\n\tldb %s, #0FFh\nll%d:\n",
     "\tcmpb %s, %s\n\tjh ll%d\n\tldb %s, #0\n\tsjmp ll%d\nll%d:\n\tldb %s, #0FFh\nll%d:\n",
     "\tcmp %s, %s\n\tjh ll%d\n\tldb %s, #0\n\tsjmp ll%d\nll%d:\n\tldb %s, #0FFh\nll%d:\n"},
};

// The jump of a four-byte comparison, taken when the relation holds.
const char* long_compare_jump(uint16_t op, bool is_signed) {
  switch (op) {
    case OP_LT: return is_signed ? "\tjlt ll%d\n" : "\tjnc ll%d\n";
    case OP_LE: return is_signed ? "\tjle ll%d\n" : "\tjnh ll%d\n";
    case OP_GT: return is_signed ? "\tjgt ll%d\n" : "\tjh ll%d\n";
    case OP_GE: return is_signed ? "\tjge ll%d\n" : "\tjc ll%d\n";
    case OP_EQ: return "\tje ll%d\n";
    case OP_NE: return "\tjne ll%d\n";
    default: Diagnostics::internal_error("no comparison jump for node " + std::string(operator_of(op).name));
  }
}

int max_class(int a, int b) { return a > b ? a : b; }

}  // namespace

void CodeGen::undefined_type() { diag_.fatal_error(msg::kUndefinedType); }

bool CodeGen::is_own_result(SymbolIndex s) const {
  TypeCode t = sym_.symbol_type(s);
  return s == current_routine && is_function(t);
}

// The facts below are asked of the same subtrees again and again (every
// operator of a chain asks about its left operand). Each is kept per node
// for the tree being emitted (the emitter never changes a tree), and each
// is worked out down the left operands in a loop, bottom up, recursing only
// into right operands: a chain of any length costs no stack, and each node
// is worked out once.
template <typename Value, typename Step>
Value CodeGen::by_left_operands(const ExprNode* n, std::unordered_map<const ExprNode*, Value>& memo,
                                bool (*follows_left)(const ExprNode*), Step step) {
  if (auto it = memo.find(n); it != memo.end()) return it->second;
  const size_t base = fact_chain_.size();
  const ExprNode* x = n;
  while (follows_left(x)) {
    fact_chain_.push_back(x);
    x = x->left;
    if (memo.count(x)) break;
  }
  Value v{};
  if (auto it = memo.find(x); it != memo.end()) {
    v = it->second;
  } else {
    v = step(x, Value{});
    memo.emplace(x, v);
  }
  while (fact_chain_.size() > base) {
    const ExprNode* b = fact_chain_.back();
    fact_chain_.pop_back();
    v = step(b, v);
    memo.emplace(b, v);
  }
  return v;
}

void CodeGen::forget_facts() {
  sign_facts_.clear();
  byte_facts_.clear();
  negative_facts_.clear();
  bits_facts_.clear();
}

namespace {

bool is_binary_value(const ExprNode* n) {
  switch (n->op) {
    case OP_SUB: return n->right != nullptr;
    case OP_ADD: case OP_MUL: case OP_DIVIDE: case OP_DIV: case OP_MOD: case OP_SHL: case OP_SHR:
    case OP_BIT_AND: case OP_BIT_OR: case OP_BIT_XOR:
      return true;
    default:
      return false;
  }
}

bool sign_follows_left(const ExprNode* n) {
  switch (n->op) {
    case OP_BYTE_TO_WORD: case OP_BYTE_TO_LONG: case OP_WORD_TO_LONG: case OP_NOT: case OP_ORD: case OP_WRD:
      return true;
    default:
      return is_binary_value(n);
  }
}

// byte_leaves of tree.cpp: 0 not a word of bytes, 1 numbers alone, 2 with a
// widened byte.
bool bytes_follow_left(const ExprNode* n) {
  switch (n->op) {
    case OP_SUB: case OP_ADD: case OP_MUL: case OP_SHL: case OP_SHR: case OP_BIT_AND: case OP_BIT_OR: case OP_BIT_XOR:
      return true;
    default:
      return false;
  }
}

// may_be_negative of tree.cpp, on a folded tree or not.
bool negative_stops(const ExprNode* n, bool folded) {
  return is_constant(n) || n->op == OP_SUB || n->op == OP_BYTE_TO_WORD ||
         (folded && is_folded_difference(n));
}
bool negative_follows_left_folded(const ExprNode* n) { return !negative_stops(n, true); }
bool negative_follows_left_plain(const ExprNode* n) { return !negative_stops(n, false); }

bool bits_follow_left(const ExprNode* n) {
  switch (n->op) {
    case OP_BOOL_TO_BYTE: case OP_BOOL_TO_WORD: case OP_BOOL_TO_LONG: case OP_BYTE_TO_WORD:
    case OP_BYTE_TO_LONG: case OP_WORD_TO_LONG: case OP_ORD: case OP_WRD: case OP_DIVIDE: case OP_SHL:
    case OP_SHR: case OP_ADD: case OP_MUL: case OP_BIT_AND: case OP_BIT_OR: case OP_BIT_XOR:
      return true;
    default:
      return false;
  }
}

}  // namespace

// from_bytes and may_be_negative (tree.cpp), kept per node.
bool CodeGen::emitted_from_bytes(const ExprNode* n) { return byte_leaves(n) == 2; }

int CodeGen::byte_leaves(const ExprNode* n) {
  return by_left_operands<int>(n, byte_facts_, bytes_follow_left, [&](const ExprNode* x, int left) {
    switch (x->op) {
      case OP_BYTE_TO_WORD: return 2;
      case OP_CONST_WORD: case OP_CONST_BYTE: return 1;
      // A right shift of a word of bytes is one, whatever its count.
      case OP_SHR: return left;
      case OP_SUB:
        if (!x->right) return left;
        [[fallthrough]];
      case OP_ADD: case OP_MUL: case OP_SHL: case OP_BIT_AND: case OP_BIT_OR: case OP_BIT_XOR: {
        const int b = byte_leaves(x->right);
        return left == 0 || b == 0 ? 0 : left > b ? left : b;
      }
      default: return 0;
    }
  });
}

bool CodeGen::emitted_may_be_negative(const ExprNode* n) {
  return by_left_operands<bool>(
      n, negative_facts_, optimize_ ? negative_follows_left_folded : negative_follows_left_plain,
      [&](const ExprNode* x, bool left) {
        if (is_constant(x)) return false;
        if (x->op == OP_SUB) return true;
        if (x->op == OP_BYTE_TO_WORD) return false;
        // A shift count makes no value negative.
        if (x->op == OP_SHR) return left;
        if (optimize_ && is_folded_difference(x)) return true;
        return left || (x->right && emitted_may_be_negative(x->right));
      });
}

CodeGen::Sign CodeGen::operand_sign(const ExprNode* n) {
  return by_left_operands<Sign>(n, sign_facts_, sign_follows_left, [&](const ExprNode* x, Sign left) {
    switch (x->op) {
      case OP_CONST_WORD:
      case OP_CONST_BYTE:
        // A number is neither, unless folding made it of a negation.
        return (x->flags & EXPR_SIGNED_CONSTANT) ? Sign::kSigned : Sign::kNeutral;
      case OP_VAR:
        return is_signed(sym_.symbol_type(static_cast<SymbolIndex>(x->value))) ? Sign::kSigned : Sign::kUnsigned;
      case OP_BOOL_TO_BYTE: case OP_BOOL_TO_WORD: case OP_BOOL_TO_LONG:
        return Sign::kUnsigned;
      case OP_BYTE_TO_WORD: case OP_BYTE_TO_LONG: case OP_WORD_TO_LONG: case OP_NOT:
        return left;
      case OP_ORD: case OP_WRD:
        return left == Sign::kSigned ? Sign::kSigned : Sign::kUnsigned;
      case OP_SUB:
        // A negation is signed: -w of a word 5 is -5.
        if (!x->right) return Sign::kSigned;
        [[fallthrough]];
      case OP_ADD: case OP_MUL: case OP_DIVIDE: case OP_DIV: case OP_MOD: case OP_SHL: case OP_SHR:
      case OP_BIT_AND: case OP_BIT_OR: case OP_BIT_XOR: {
        // Byte arithmetic computed in the word has Pascal's integer value: a
        // difference of widened bytes may be negative.
        // (Folding writes `x - 1` as `x + -1`.)
        if (emitted_from_bytes(x) && emitted_may_be_negative(x)) return Sign::kSigned;
        Sign b = operand_sign(x->right);
        if (left == Sign::kSigned || b == Sign::kSigned) return Sign::kSigned;
        if (left == Sign::kUnsigned || b == Sign::kUnsigned) return Sign::kUnsigned;
        return Sign::kNeutral;
      }
      default:
        return Sign::kUnsigned;
    }
  });
}

// How many bits a value needs when it is known to be non-negative once
// widened to four bytes, else -1.
int CodeGen::non_negative_bits(const ExprNode* n) {
  return by_left_operands<int>(n, bits_facts_, bits_follow_left, [&](const ExprNode* x, int left) {
    int bits = -1;
    auto both = [&](int extra, bool sum) {
      const int a = left;
      const int b = x->right ? non_negative_bits(x->right) : -1;
      if (a < 0 || b < 0) return -1;
      return (sum ? a + b : (a > b ? a : b)) + extra;
    };
    switch (x->op) {
      case OP_CONST_WORD:
      case OP_CONST_BYTE:
        if (x->value >= 0) {
          bits = 0;
          for (long v = x->value; v != 0; v >>= 1) ++bits;
        }
        break;
      case OP_VAR: {
        const TypeCode t = sym_.symbol_type(static_cast<SymbolIndex>(x->value));
        if (!is_signed(t) && size_class(t) != CLASS_LONG) bits = size_class(t) == CLASS_WORD ? 16 : 8;
        break;
      }
      case OP_BOOL_TO_BYTE: case OP_BOOL_TO_WORD: case OP_BOOL_TO_LONG: case OP_BYTE_TO_WORD:
      case OP_BYTE_TO_LONG: case OP_WORD_TO_LONG: case OP_ORD: case OP_WRD:
        bits = left;
        break;
      case OP_DIVIDE: {
        // A non-negative dividend over a non-negative divisor: the quotient
        // is no larger than the dividend.
        const int d = x->right ? non_negative_bits(x->right) : -1;
        if (d >= 0 && (d <= 15 || operand_sign(x->right) == Sign::kUnsigned)) bits = left;
        break;
      }
      case OP_SHL:
        if (x->right && is_constant(x->right) && x->right->value >= 0 && x->right->value <= 31) {
          const int a = left;
          if (a >= 0) bits = a + static_cast<int>(x->right->value);
        }
        break;
      case OP_SHR:
        bits = left;
        break;
      case OP_ADD: bits = x->right ? both(1, false) : -1; break;
      case OP_MUL: bits = both(0, true); break;
      case OP_BIT_AND: case OP_BIT_OR: case OP_BIT_XOR: bits = both(0, false); break;
      default: break;
    }
    // A word with bit 15 possible is sign-extended unless it is unsigned.
    if (bits >= 16 && operand_sign(x) != Sign::kUnsigned) return -1;
    return bits;
  });
}

// Whether a narrower operand is sign-extended to four bytes: a byte
// constant by its own value (80h-FFh is 128-255 unless it was written
// negative), anything else unless it is unsigned.
bool CodeGen::widens_signed(const ExprNode* n) {
  if (n->op == OP_CONST_BYTE) return n->value < 0;
  if (is_large_written_number(n)) return false;
  return operand_sign(n) != Sign::kUnsigned;
}

bool CodeGen::predicts_long(const ExprNode* n) {
  // Down the left operands in a loop.
  for (;;) {
    switch (n->op) {
      case OP_VAR: {
        TypeCode t = sym_.symbol_type(static_cast<SymbolIndex>(n->value));
        return size_class(t) == CLASS_LONG;
      }
      case OP_BOOL_TO_LONG: case OP_BYTE_TO_LONG: case OP_WORD_TO_LONG: case OP_DIVIDE:
        return true;
      case OP_BOOL_TO_BYTE: case OP_BOOL_TO_WORD: case OP_BYTE_TO_WORD: case OP_NOT: case OP_SHL:
      case OP_SHR:
        break;
      case OP_SUB:
        if (!n->right) break;
        [[fallthrough]];
      case OP_ADD: case OP_MUL: case OP_DIV: case OP_MOD: case OP_BIT_AND: case OP_BIT_OR:
      case OP_BIT_XOR:
        if (predicts_long(n->right)) return true;
        break;
      default:
        return false;
    }
    n = n->left;
  }
}

void CodeGen::widen_to_long(TypeCode type, bool is_signed) {
  if (size_class(type) == CLASS_LONG) return;
  uint16_t x = temps_.below(1);
  uint16_t h = temps_.next();
  temps_.push();
  if (size_class(type) == CLASS_BYTE || size_class(type) == CLASS_BOOLEAN)
    emit(is_signed ? "\tldbse %s, %s\n" : "\tldbze %s, %s\n", {word_temp_name(x), byte_temp_name(x)});
  if (is_signed)
    emit("\tld %s, %s\n\tshra %s, #15\n", {word_temp_name(h), word_temp_name(x), word_temp_name(h)});
  else
    emit("\tld %s, #0\n", {word_temp_name(h)});
}

void CodeGen::narrow_to_word(TypeCode type) {
  if (size_class(type) == CLASS_LONG) temps_.pop();
}

// The node's emitter family when its code starts with its left operand's
// (the binary operators); kNone otherwise.
EmitFamily CodeGen::chain_family(const ExprNode* n) {
  switch (n->op) {
    case OP_CONST_WORD: case OP_CONST_BYTE: case OP_VAR:
    case OP_BOOL_TO_BYTE: case OP_BOOL_TO_WORD: case OP_BOOL_TO_LONG:
    case OP_BYTE_TO_WORD: case OP_BYTE_TO_LONG: case OP_WORD_TO_LONG:
    case OP_INP: case OP_INPW: case OP_CHR: case OP_ORD: case OP_WRD:
      return EmitFamily::kNone;
    case OP_SUB:
      return n->right ? EmitFamily::kArithmetic : EmitFamily::kNone;
    default:
      break;
  }
  const OperatorInfo* info = find_operator(n->op);
  if (!info || info->emit == EmitFamily::kUnary) return EmitFamily::kNone;
  return info->emit;
}

// A binary operator's code is its left operand's, its right operand's and
// its own. Down a left-nested chain the left operands are taken in a loop
// (the chain's nodes kept in emit_chain_), the innermost first, each
// operator finished on the way back up: a chain of any length costs no
// recursion.
TypeCode CodeGen::emit_node(ExprNode* n) {
  DepthGuard guard{depth_, kMaxTreeDepth, diag_, msg::kExpressionTooComplex};
  const size_t base = emit_chain_.size();
  while (chain_family(n) != EmitFamily::kNone) {
    emit_chain_.push_back(n);
    n = n->left;
  }
  TypeCode t = emit_operand(n);
  while (emit_chain_.size() > base) {
    ExprNode* b = emit_chain_.back();
    emit_chain_.pop_back();
    t = chain_family(b) == EmitFamily::kBoolean ? emit_boolean(b, t) : emit_binary(b, t);
  }
  return t;
}

// A node that is no binary operator.
TypeCode CodeGen::emit_operand(ExprNode* n) {
  switch (n->op) {
    case OP_CONST_WORD: {
      const char* t = word_temp_name(temps_.next());
      if (n->value >= 0)
        emit("\tld %s, #%d\n", {t, n->value});
      else
        emit("\tld %s, #%05Xh\n", {t, n->value & 0xFFFF});
      temps_.push();
      return kTypeInteger;
    }
    case OP_CONST_BYTE: {
      // A byte is the constant's low 8 bits: a negated number below -128
      // (folding writes -b - 223 as -223 - b) loads as its byte, 21h = 33.
      const int v = n->value >= -128 && n->value <= 255 ? n->value : n->value & 0xFF;
      emit("\tldb %s, #%d\n", {byte_temp_name(temps_.next()), v});
      temps_.push();
      return kTypeByte;
    }
    case OP_VAR:
      sym_.check_defined(static_cast<SymbolIndex>(n->value));
      return emit_variable(static_cast<SymbolIndex>(n->value), n->left);
    case OP_BOOL_TO_BYTE: case OP_BOOL_TO_WORD: case OP_BOOL_TO_LONG:
    case OP_BYTE_TO_WORD: case OP_BYTE_TO_LONG: case OP_WORD_TO_LONG:
      return emit_conversion(n);
    case OP_INP: case OP_INPW: case OP_CHR: case OP_ORD: case OP_WRD:
      return emit_builtin(n);
    case OP_SUB:
      return emit_unary(n);
    default:
      break;
  }
  const OperatorInfo* info = find_operator(n->op);
  if (info && info->emit == EmitFamily::kUnary) return emit_unary(n);
  no_rule(sym_, diag_, n->op);
}

TypeCode CodeGen::emit_conversion(ExprNode* n) {
  TypeCode ct = emit_node(n->left);
  int k = size_class(ct);
  // A value that is already four bytes wide (a `/` quotient) needs nothing;
  // a byte computed on the whole word under -O is still widened from its
  // low byte.
  if (k == CLASS_LONG) return ct;
  uint16_t x = temps_.below(1);
  switch (n->op) {
    case OP_BOOL_TO_BYTE:
      emit("\tandb %s, #1\n", {byte_temp_name(x)});
      return kTypeByte;
    case OP_BOOL_TO_WORD:
      emit("\tand %s, #1\n", {word_temp_name(x)});
      return kTypeInteger;
    case OP_BYTE_TO_WORD:
      // A signed byte fills the high byte with its sign.
      emit(operand_sign(n->left) == Sign::kSigned ? "\tldbse %s, %s\n" : "\tldbze %s, %s\n",
           {word_temp_name(x), byte_temp_name(x)});
      return kTypeInteger;
    case OP_BOOL_TO_LONG:
      emit("\tand %s, #1\n", {word_temp_name(x)});
      widen_to_long(CLASS_WORD, false);
      return kTypeReal;
    case OP_BYTE_TO_LONG: {
      bool is_signed = operand_sign(n->left) == Sign::kSigned;
      emit(is_signed ? "\tldbse %s, %s\n" : "\tldbze %s, %s\n", {word_temp_name(x), byte_temp_name(x)});
      widen_to_long(CLASS_WORD, is_signed);
      return kTypeReal;
    }
    default:
      // The parser may have decided the sign (a word compared in four bytes).
      widen_to_long(CLASS_WORD, n->value == kWidenSigned ||
                                    (n->value != kWidenUnsigned && !is_large_written_number(n->left) &&
                                     operand_sign(n->left) != Sign::kUnsigned));
      return kTypeReal;
  }
}

TypeCode CodeGen::emit_builtin(ExprNode* n) {
  TypeCode ct = emit_node(n->left);
  int k = size_class(ct);
  uint16_t x = temps_.below(1);
  if (n->op == OP_INP || n->op == OP_INPW) {
    narrow_to_word(ct);
    x = temps_.below(1);
    if (n->op == OP_INP) {
      emit("\tldb %s, [%s]\n", {byte_temp_name(x), word_temp_name(x)});
      return kTypeByte;
    }
    emit("\tld %s, [%s]\n", {word_temp_name(x), word_temp_name(x)});
    return kTypeWord;
  }
  if (k == CLASS_LONG) {
    diag_.to_stdout(msg::kNotOrdinal, {});
    narrow_to_word(ct);
    x = temps_.below(1);
    k = CLASS_WORD;
  } else if (k != CLASS_BOOLEAN && k != CLASS_BYTE && k != CLASS_WORD) {
    undefined_type();
  }
  if (n->op == OP_CHR) {
    if (k == CLASS_BOOLEAN) emit("\tandb %s, #1\n", {byte_temp_name(x)});
    if (k == CLASS_WORD) emit("\tand %s, #255\n", {word_temp_name(x)});
    return kTypeByte;
  }
  // ord and wrd both deliver the whole word.
  if (k == CLASS_BOOLEAN) emit("\tand %s, #1\n", {word_temp_name(x)});
  // A sint fills the high byte with its sign.
  if (k == CLASS_BYTE)
    emit(operand_sign(n->left) == Sign::kSigned ? "\tldbse %s, %s\n" : "\tldbze %s, %s\n",
         {word_temp_name(x), byte_temp_name(x)});
  if (size_class(ct) == CLASS_WORD || (k == CLASS_BYTE && operand_sign(n->left) == Sign::kSigned))
    return static_cast<TypeCode>(CLASS_WORD | (ct & TYPE_SIGNED));
  return CLASS_WORD;
}

void CodeGen::emit_long_negate(uint16_t x) {
  const char* xw = word_temp_name(x);
  emit("\tnot %s\n\tnot %s+2\n\tadd %s, #1\n\taddc %s+2, #0\n", {xw, xw, xw, xw});
}

TypeCode CodeGen::emit_unary(ExprNode* n) {
  TypeCode ct = emit_node(n->left);
  int k = size_class(ct);
  uint16_t x = temps_.below(k == CLASS_LONG ? 2 : 1);
  bool negate = n->op == OP_SUB;
  switch (k) {
    case CLASS_BOOLEAN:
    case CLASS_BYTE:
      emit(negate ? "\tnegb %s\n" : "\tnotb %s\n", {byte_temp_name(x)});
      break;
    case CLASS_WORD:
      emit(negate ? "\tneg %s\n" : "\tnot %s\n", {word_temp_name(x)});
      break;
    case CLASS_LONG:
      if (negate) {
        emit_long_negate(x);
      } else {
        const char* xw = word_temp_name(x);
        emit("\tnot %s\n\tnot %s+2\n", {xw, xw});
      }
      break;
    default:
      undefined_type();
  }
  return static_cast<TypeCode>(k);
}

// and, or, xor of truth values; `lt` is the type of the left operand just
// emitted.
TypeCode CodeGen::emit_boolean(ExprNode* n, TypeCode lt) {
  narrow_to_word(lt);
  narrow_to_word(emit_node(n->right));
  const char* l = byte_temp_name(temps_.below(2));
  const char* r = byte_temp_name(temps_.below(1));
  const char* tmpl = n->op == OP_AND ? "\tandb %s, %s\n" : n->op == OP_OR ? "\torb %s, %s\n" : "\txorb %s, %s\n";
  emit(tmpl, {l, r});
  temps_.pop();
  return kTypeBoolean;
}

// A word product with a memory or immediate operand is a long at a
// multiple of 4: when the value at x is not there, it is copied to the free
// slot above it (and the free word above that), multiplied there and its
// low word copied back by product_back.
uint16_t CodeGen::product_pair(uint16_t op, uint16_t x) {
  if (op != OP_MUL || x % 4 == 0) return x;
  const uint16_t pair = TempStack::word_above(x);
  emit("\tld %s, %s\n", {word_temp_name(pair), word_temp_name(x)});
  return pair;
}

void CodeGen::product_back(uint16_t pair, uint16_t x) {
  if (pair != x) emit("\tld %s, %s\n", {word_temp_name(x), word_temp_name(pair)});
}

bool CodeGen::emit_memory_shape(uint16_t op, ExprNode* var, TypeCode lt, bool left_signed,
                                TypeCode* result) {
  SymbolIndex s = static_cast<SymbolIndex>(var->value);
  // A variable of an enclosing routine is reached through a register, and
  // so is a constant whose word may be odd.
  if (reaches_outer_frame(s) || is_unaligned_constant(s)) return false;
  TypeCode vt = sym_.symbol_type(s);
  int kl = size_class(lt);
  int vr = size_class(vt);
  int k = max_class(kl, vr);
  const bool frame = is_frame(vt);
  if (k == CLASS_LONG) {
    // A four-byte variable added or subtracted in place; everything else
    // goes through a register.
    if (vr != CLASS_LONG || sym_.is_parameter(s) || (op != OP_ADD && op != OP_SUB)) return false;
    if (kl != CLASS_LONG) widen_to_long(lt, left_signed);
    const char* xw = word_temp_name(temps_.below(2));
    std::string_view v = sym_.symbol_name(s);
    if (op == OP_ADD)
      emit(frame ? "\tadd %s, %s[bp]\n\taddc %s+2, %s+2[bp]\n" : "\tadd %s, %s[r0]\n\taddc %s+2, %s+2[r0]\n",
           {xw, v, xw, v});
    else
      emit(frame ? "\tsub %s, %s[bp]\n\tsubc %s+2, %s+2[bp]\n" : "\tsub %s, %s[r0]\n\tsubc %s+2, %s+2[r0]\n",
           {xw, v, xw, v});
    *result = CLASS_LONG;
    return true;
  }
  // A shift count must be an immediate or a byte register: the register
  // shape loads the count first.
  if (is_shift(op)) return false;
  // A byte variable is never named as a word operand: it goes through a
  // register (widened where the parser asked for it).
  if (k == CLASS_WORD && vr != CLASS_WORD) return false;
  const ShapeTemplates& st = shape_templates(op);
  uint16_t x = temps_.below(1);
  std::string_view v = sym_.symbol_name(s);
  if (k == CLASS_BOOLEAN || k == CLASS_BYTE) {
    emit(required(frame ? st.mem_byte_bp : st.mem_byte_r0, op), {byte_temp_name(x), v});
  } else if (k == CLASS_WORD) {
    const uint16_t pair = product_pair(op, x);
    emit(required(frame ? st.mem_word_bp : st.mem_word_r0, op), {word_temp_name(pair), v});
    product_back(pair, x);
  } else {
    undefined_type();
  }
  label_counter += st.labels_other;
  *result = static_cast<TypeCode>(k);
  return true;
}

bool CodeGen::emit_immediate_shape(uint16_t op, ExprNode* c, TypeCode lt, TypeCode* result) {
  const ShapeTemplates& st = shape_templates(op);
  int value = c->value;
  if (size_class(lt) == CLASS_LONG) {
    uint16_t x = temps_.below(2);
    const char* xw = word_temp_name(x);
    const int high = value < 0 && !is_large_written_number(c) ? 0xFFFF : 0;
    if (op == OP_ADD) {
      emit("\tadd %s, #%05Xh\n\taddc %s+2, #%05Xh\n", {xw, value & 0xFFFF, xw, high});
    } else if (op == OP_SUB) {
      emit("\tsub %s, #%05Xh\n\tsubc %s+2, #%05Xh\n", {xw, value & 0xFFFF, xw, high});
    } else if (is_shift(op) && value >= 0 && value <= 15) {
      emit_long_shift(op, x, nullptr, true, value);
    } else {
      return false;
    }
    *result = CLASS_LONG;
    return true;
  }
  // A subtraction of a constant has no immediate form: folding turns it into
  // an addition before it gets here, and nothing is written for it.
  if (op == OP_SUB) {
    *result = size_class(lt);
    return true;
  }
  const uint16_t x = temps_.below(1);
  const uint16_t pair = product_pair(op, x);
  const char* xw = word_temp_name(pair);
  // A byte keeps its class: the word instruction leaves its low byte right,
  // except a right shift, which takes the byte's own bits.
  const bool byte = size_class(lt) == CLASS_BYTE || size_class(lt) == CLASS_BOOLEAN;
  if (is_shift(op)) {
    // The count is taken as a register count would be, by its low five
    // bits; the chip's immediate counts end at 15, and a count of 16 to 31
    // shifts every bit of the word out.
    value &= 31;
    if (value > 15) {
      emit("\tld %s, #0\n", {xw});
      *result = byte ? static_cast<TypeCode>(size_class(lt)) : static_cast<TypeCode>(CLASS_WORD);
      return true;
    }
  }
  if (byte && op == OP_SHR)
    emit("\tshrb %s, #%d\n", {byte_temp_name(x), value});
  else if (op == OP_ADD)
    emit(required(st.immediate, op), {xw, value & 0xFFFF});
  else
    emit(required(st.immediate, op), {xw, value});
  product_back(pair, x);
  label_counter += st.labels_other;
  *result = byte ? static_cast<TypeCode>(size_class(lt)) : static_cast<TypeCode>(CLASS_WORD);
  return true;
}

// Shifts the four-byte value at x: by the constant c, or by the byte count
// in the slot above it (x + 4). A long operand must sit at a multiple of 4;
// from an odd word the value moves up one word for the shift, into the free
// word at the next free slot (constant count) or into the count's word, the count
// going to x (register count), and comes back afterwards.
void CodeGen::emit_long_shift(uint16_t op, uint16_t x, const char* count, bool immediate, int c) {
  const bool left = op == OP_SHL;
  auto shift = [&](const char* target, const char* by) {
    if (immediate)
      emit(left ? "\tshll %s, #%d\n" : "\tshrl %s, #%d\n", {target, c});
    else
      emit(left ? "\tshll %s, %s\n" : "\tshrl %s, %s\n", {target, by});
  };
  if (x % 4 == 0) {
    shift(word_temp_name(x), count);
    return;
  }
  const char* lo = word_temp_name(x);
  const char* hi = word_temp_name(TempStack::word_above(x));
  const char* up = word_temp_name(TempStack::word_above(x, 2));
  if (immediate) {
    emit("\tld %s, %s\n\tld %s, %s\n", {up, hi, hi, lo});
    shift(hi, "");
  } else {
    emit("\tpush %s\n\tld %s, %s\n\tld %s, %s\n\tpop %s\n", {lo, lo, up, up, hi, hi});
    shift(hi, byte_temp_name(x));
  }
  emit("\tld %s, %s\n\tld %s, %s\n", {lo, hi, hi, up});
}

// Four-byte dividend in L (the fourth slot below the top), one-word divisor D (the slot below the top):
// quotient (div, /) or remainder (mod) as a four-byte value in L. The only
// scratch is the free word N at the next free slot, as in the word division. The
// division is done in place in two divu steps on the aligned long at L
// (or, when L is not at a multiple of 4, at L+2, with the divisor moved to
// N): the high word first, then the remainder and the low word; an xor swap
// puts the words where the next step wants them. The signed form divides
// the magnitudes and applies the signs afterwards: the quotient's from the
// dividend's high word (xor the divisor when that is signed), the
// remainder's from the dividend's. An unsigned divisor keeps its full
// 16-bit value.
void CodeGen::emit_long_divide(uint16_t op, bool is_signed, bool divisor_signed) {
  const uint16_t l = temps_.below(3);
  const uint16_t d = temps_.below(1);
  const char* lw = word_temp_name(l);
  const char* hw = word_temp_name(TempStack::word_above(l));
  const char* dw = word_temp_name(d);
  const char* nw = word_temp_name(temps_.next());
  const bool aligned = l % 4 == 0;
  const bool remainder = op == OP_MOD;
  long n = label_counter;
  if (is_signed) {
    label_counter += 4;
    if (divisor_signed)
      emit("\tld %s, %s+2\n\txor %s, %s\n\tpush %s\n\tpush %s+2\n", {nw, lw, nw, dw, nw, lw});
    else
      emit("\tpush %s+2\n\tpush %s+2\n", {lw, lw});
    emit("\tcmp %s+2, #0\n\tjge ll%d\n", {lw, n});
    emit_long_negate(l);
    emit("ll%d:\n", {n});
    if (divisor_signed) emit("\tcmp %s, #0\n\tjge ll%d\n\tneg %s\nll%d:\n", {dw, n + 1, dw, n + 1});
  }
  if (aligned) {
    // L = (l, h): N = l; L = (h, 0) / D; swap L and N; L = (l, h % D) / D.
    emit("\tld %s, %s\n\tld %s, %s+2\n\tld %s+2, #0\n\tdivu %s, %s\n", {nw, lw, lw, lw, lw, lw, dw});
    emit("\txor %s, %s\n\txor %s, %s\n\txor %s, %s\n\tdivu %s, %s\n", {lw, nw, nw, lw, lw, nw, lw, dw});
    // Quotient low in L, high in N; remainder in L+2.
    if (remainder)
      emit("\tld %s, %s+2\n\tld %s+2, #0\n", {lw, lw, lw});
    else
      emit("\tld %s+2, %s\n", {lw, nw});
  } else {
    // H = L+2 is aligned: divisor to N; H = (h, 0) / N; swap L and H;
    // H = (l, h % N) / N.
    emit("\tld %s, %s\n\tld %s, #0\n\tdivu %s, %s\n", {nw, dw, dw, hw, nw});
    emit("\txor %s, %s\n\txor %s, %s\n\txor %s, %s\n\tdivu %s, %s\n", {lw, hw, hw, lw, lw, hw, hw, nw});
    // Quotient high in L, low in H; remainder in D.
    if (remainder)
      emit("\tld %s, %s\n\tld %s, #0\n", {lw, dw, hw});
    else
      emit("\txor %s, %s\n\txor %s, %s\n\txor %s, %s\n", {lw, hw, hw, lw, lw, hw});
  }
  if (is_signed) {
    // The dividend's sign (remainder), then the quotient's sign.
    if (remainder) {
      emit("\tpop %s\n\tcmp %s, #0\n\tjge ll%d\n", {nw, nw, n + 2});
      emit_long_negate(l);
      emit("ll%d:\n\tpop %s\n", {n + 2, nw});
    } else {
      emit("\tpop %s\n\tpop %s\n\tcmp %s, #0\n\tjge ll%d\n", {nw, nw, nw, n + 3});
      emit_long_negate(l);
      emit("ll%d:\n", {n + 3});
    }
  }
  temps_.pop();
}

namespace {

// Whether an operand made of numbers alone may stand for a negative value:
// it holds a difference or a negation (or is a constant folding made of
// one). A number as written is 0..65535.
bool numbers_may_be_negative(const ExprNode* n) {
  for (; n; n = n->left) {
    if (is_constant(n)) return (n->flags & (EXPR_SIGNED_CONSTANT | EXPR_FOLDED_DIFFERENCE)) != 0;
    if (n->op == OP_SUB) return true;
    if (n->right && numbers_may_be_negative(n->right)) return true;
  }
  return false;
}

}  // namespace

// Whether the operands of a word or byte div or mod divide as signed
// values: a signed operand does, an unsigned one does not, and one of
// numbers alone takes the other operand's sign.
void CodeGen::division_signs(const ExprNode* n, bool* dividend_signed, bool* divisor_signed) {
  const Sign a = operand_sign(n->left);
  const Sign b = operand_sign(n->right);
  if (a == Sign::kNeutral && b == Sign::kNeutral) {
    // Numbers alone: as written they are non-negative, and divide unsigned
    // (63077 mod 2235), as folding does; a difference of them is signed.
    const bool negative = numbers_may_be_negative(n->left) || numbers_may_be_negative(n->right);
    *dividend_signed = negative;
    *divisor_signed = negative;
    return;
  }
  const Sign other = a == Sign::kNeutral ? b : a;
  *dividend_signed = (a == Sign::kNeutral ? other : a) != Sign::kUnsigned;
  *divisor_signed = (b == Sign::kNeutral ? other : b) != Sign::kUnsigned;
}

// Word div and mod of L (the slot below the top) by R (the top): the
// dividend is a long at a multiple of 4, L and R when L is there, else R
// and the free word N above it, the divisor then moving to L. Unsigned
// operands divide with divu and a cleared high word, signed ones with div
// and the dividend sign-extended; a signed operand next to an unsigned one
// divides the magnitudes with divu and gives the quotient and the
// remainder their signs afterwards (truncation toward zero, the remainder
// with the dividend's sign).
void CodeGen::emit_word_divide(uint16_t op, bool dividend_signed, bool divisor_signed) {
  const uint16_t l = temps_.below(2);
  const uint16_t r = temps_.below(1);
  const char* lw = word_temp_name(l);
  const char* rw = word_temp_name(r);
  const char* nw = word_temp_name(temps_.next());
  uint16_t d = l;
  uint16_t s = temps_.next();
  if (l % 4 == 0) {
    emit("\tld %s, %s\n", {nw, rw});
  } else {
    d = r;
    s = l;
    emit("\tld %s, %s\n\tld %s, %s\n\tld %s, %s\n", {nw, lw, lw, rw, rw, nw});
  }
  const char* dw = word_temp_name(d);
  const char* hw = word_temp_name(TempStack::word_above(d));
  const char* sw = word_temp_name(s);
  if (dividend_signed && divisor_signed) {
    emit("\text %s\n\tdiv %s, %s\n", {dw, dw, sw});
  } else if (!dividend_signed && !divisor_signed) {
    emit("\tld %s, #0\n\tdivu %s, %s\n", {hw, dw, sw});
  } else {
    const long m = new_labels(2);
    emit("\tld %s, #0\n", {hw});
    if (dividend_signed)
      emit("\tcmp %s, #0\n\tjge ll%d\n\tneg %s\n\tdivu %s, %s\n\tneg %s\n\tneg %s\n", {dw, m, dw, dw, sw, dw, hw});
    else
      emit("\tcmp %s, #0\n\tjge ll%d\n\tneg %s\n\tdivu %s, %s\n\tneg %s\n", {sw, m, sw, dw, sw, dw});
    emit("\tsjmp ll%d\nll%d:\n\tdivu %s, %s\nll%d:\n", {m + 1, m, dw, sw, m + 1});
  }
  // The quotient is in D, the remainder in the word above it.
  const uint16_t result = op == OP_MOD ? TempStack::word_above(d) : d;
  if (result != l) emit("\tld %s, %s\n", {lw, word_temp_name(result)});
}

// Byte div and mod of the byte in L by the byte in R: the dividend is
// widened into the whole word L, the quotient comes back in its low byte
// and the remainder in its high byte (copied down with ldb for mod). The
// signs are handled as in the word division.
void CodeGen::emit_byte_divide(uint16_t op, bool dividend_signed, bool divisor_signed) {
  const uint16_t l = temps_.below(2);
  const char* lw = word_temp_name(l);
  const char* lb = byte_temp_name(l);
  const char* hb = byte_temp_name(TempStack::high_byte(l));
  const char* rb = byte_temp_name(temps_.below(1));
  if (dividend_signed && divisor_signed) {
    emit("\tldbse %s, %s\n\tdivb %s, %s\n", {lw, lb, lw, rb});
  } else if (!dividend_signed && !divisor_signed) {
    emit("\tldbze %s, %s\n\tdivub %s, %s\n", {lw, lb, lw, rb});
  } else {
    const long m = new_labels(2);
    if (dividend_signed)
      emit("\tldbse %s, %s\n\tcmp %s, #0\n\tjge ll%d\n\tneg %s\n\tdivub %s, %s\n\tnegb %s\n\tnegb %s\n",
           {lw, lb, lw, m, lw, lw, rb, lb, hb});
    else
      emit("\tldbze %s, %s\n\tcmpb %s, #0\n\tjge ll%d\n\tnegb %s\n\tdivub %s, %s\n\tnegb %s\n",
           {lw, lb, rb, m, rb, lw, rb, lb});
    emit("\tsjmp ll%d\nll%d:\n\tdivub %s, %s\nll%d:\n", {m + 1, m, lw, rb, m + 1});
  }
  if (op == OP_MOD) emit("\tldb %s, %s\n", {lb, hb});
}

TypeCode CodeGen::emit_long_binary(uint16_t op, ExprNode* n, TypeCode lt, TypeCode rt) {
  const uint16_t l = temps_.below(4);
  const uint16_t r = temps_.below(2);
  const char* lw = word_temp_name(l);
  const char* rw = word_temp_name(r);
  switch (op) {
    case OP_ADD:
      emit("\tadd %s, %s\n\taddc %s+2, %s+2\n", {lw, rw, lw, rw});
      break;
    case OP_SUB:
      emit("\tsub %s, %s\n\tsubc %s+2, %s+2\n", {lw, rw, lw, rw});
      break;
    case OP_BIT_AND:
      emit("\tand %s, %s\n\tand %s+2, %s+2\n", {lw, rw, lw, rw});
      break;
    case OP_BIT_OR:
      emit("\tor %s, %s\n\tor %s+2, %s+2\n", {lw, rw, lw, rw});
      break;
    case OP_BIT_XOR:
      emit("\txor %s, %s\n\txor %s+2, %s+2\n", {lw, rw, lw, rw});
      break;
    case OP_MUL: {
      // Low 32 bits of the product: a0 * b0 plus the low words of a0 * b1
      // and a1 * b0 in the high word, from three unsigned products formed
      // in place, with the words still needed saved on the stack.
      if (l % 4 == 0) {
        emit("\tpush %s\n\tpush %s\n\tpush %s+2\n\tmulu %s, %s+2\n\tpop %s+2\n", {lw, rw, lw, lw, rw, lw});
        emit("\tmulu %s, %s+2\n\tadd %s, %s\n\tpop %s\n\tpop %s+2\n\tmulu %s, %s+2\n", {rw, lw, lw, rw, rw, rw, rw, rw});
        emit("\tadd %s+2, %s\n\tld %s, %s\n\tld %s+2, %s+2\n", {rw, lw, lw, rw, lw, rw});
      } else {
        // L+2 and R+2 are the aligned longs; the last product reaches N.
        const char* m1 = word_temp_name(TempStack::word_above(l));
        const char* m2 = word_temp_name(TempStack::word_above(r));
        const char* nw = word_temp_name(temps_.next());
        emit("\tpush %s\n\tpush %s\n\tmulu %s, %s\n\tmulu %s, %s\n\tadd %s, %s\n", {lw, rw, m2, lw, m1, rw, m1, m2});
        emit("\tpop %s\n\tpop %s\n\tmulu %s, %s\n\tld %s, %s\n\tadd %s, %s\n", {rw, m2, m2, rw, lw, m2, m1, nw});
      }
      label_counter += 2;
      break;
    }
    default: {
      // Comparisons: subtract across both words, then test the flags. Four
      // bytes are signed, and N is the true sign even when the difference
      // overflows. Two operands known to lie in 0..7FFFFFFFh compare the
      // same either way; they keep the unsigned jump.
      const int lb_bits = non_negative_bits(n->left);
      const int rb_bits = non_negative_bits(n->right);
      const bool is_signed = lb_bits < 0 || lb_bits > 31 || rb_bits < 0 || rb_bits > 31;
      (void)lt;
      (void)rt;
      long m = label_counter;
      label_counter += 2;
      emit("\tsub %s, %s\n\tsubc %s+2, %s+2\n", {lw, rw, lw, rw});
      emit(long_compare_jump(op, is_signed), {m});
      const char* lb = byte_temp_name(l);
      emit("\tldb %s, #0\n\tsjmp ll%d\nll%d:\n\tldb %s, #0FFh\nll%d:\n", {lb, m + 1, m, lb, m + 1});
      temps_.pop(3);
      return kTypeBoolean;
    }
  }
  temps_.pop(2);
  return CLASS_LONG;
}

TypeCode CodeGen::emit_comparison(ExprNode* n, TypeCode lt, TypeCode rt, int k) {
  // Signed when an operand is signed, as the parser decided from the
  // operands as written (it has widened mixed operands to a class that holds
  // both values). Numbers alone compare unsigned.
  const bool signed_compare = n->value == kSignedRelation;
  (void)lt;
  (void)rt;
  const bool byte = k == CLASS_BOOLEAN || k == CLASS_BYTE;
  if (!byte && k != CLASS_WORD) undefined_type();
  const uint16_t l = temps_.below(2);
  const uint16_t r = temps_.below(1);
  const char* lx = byte ? byte_temp_name(l) : word_temp_name(l);
  const char* rx = byte ? byte_temp_name(r) : word_temp_name(r);
  const char* lb = byte_temp_name(l);
  long m = label_counter;
  switch (n->op) {
    case OP_LT:
    case OP_GE:
      if (signed_compare) {
        // N is the true sign of the difference, also when it overflows.
        const char* jump = n->op == OP_LT ? "jlt" : "jge";
        emit(byte ? "\tcmpb %s, %s\n\t%s ll%d\n\tldb %s, #0\n\tsjmp ll%d\nll%d:\n\tldb %s, #0FFh\nll%d:\n"
                  : "\tcmp %s, %s\n\t%s ll%d\n\tldb %s, #0\n\tsjmp ll%d\nll%d:\n\tldb %s, #0FFh\nll%d:\n",
             {lx, rx, jump, m, lb, m + 1, m, lb, m + 1});
        label_counter += 2;
      } else if (n->op == OP_LT) {
        emit(byte ? "\tsubb %s, %s\n\tsubcb %s, %s\n" : "\tsub %s, %s\n\tsubcb %s, %s\n", {lx, rx, lb, lb});
      } else
        emit(byte ? "\tsubb %s, %s\n\tsubcb %s, %s\n\tnotb %s\n" : "\tsub %s, %s\n\tsubcb %s, %s\n\tnotb %s\n",
             {lx, rx, lb, lb, lb});
      break;
    case OP_LE:
    case OP_GT: {
      const CompareTemplates& ct = kLabelledCompares[n->op == OP_LE ? 0 : 1];
      const char* tmpl = signed_compare ? (byte ? ct.signed_byte : ct.signed_word)
                                   : (byte ? ct.unsigned_byte : ct.unsigned_word);
      emit(tmpl, {lx, rx, m, lb, m + 1, m, lb, m + 1});
      label_counter += 2;
      break;
    }
    case OP_EQ:
      emit(byte ? "\tsubb %s, %s\n\tje ll%d\n\tldb %s, #0FFh\nll%d:\n\tnotb %s\n"
                : "\tsub %s, %s\n\tje ll%d\n\tldb %s, #0FFh\nll%d:\n\tnotb %s\n",
           {lx, rx, m, lb, m, lb});
      label_counter += 2;
      break;
    default:  // OP_NE
      emit(byte ? "\tsubb %s, %s\n\tje ll%d\n\tldb %s, #0FFh\nll%d:\n"
                : "\tsub %s, %s\n\tje ll%d\n\tldb %s, #0FFh\nll%d:\n",
           {lx, rx, m, lb, m});
      label_counter += 2;
      break;
  }
  temps_.pop();
  return kTypeBoolean;
}

// The operator at n, its left operand just emitted with type `lt`.
TypeCode CodeGen::emit_binary(ExprNode* n, TypeCode lt) {
  const uint16_t op = n->op;
  const bool left_long = size_class(lt) == CLASS_LONG;
  TypeCode result = 0;

  if (optimize_ && has_memory_shape(op)) {
    ExprNode* r = n->right;
    if (r->op == OP_VAR && r->left && r->left->op == OP_NONE) {
      if (emit_memory_shape(op, r, lt, operand_sign(n->left) != Sign::kUnsigned, &result)) return result;
    } else if (is_constant(r)) {
      if (emit_immediate_shape(op, r, lt, &result)) return result;
    }
  }

  // Register shape. A four-byte operation needs both operands in two words:
  // the left one is widened before the right one takes the words above it.
  if (size_class(lt) != CLASS_LONG && (op == OP_DIVIDE || (!is_shift(op) && predicts_long(n->right)))) {
    widen_to_long(lt, widens_signed(n->left));
    lt = CLASS_LONG;
  }
  TypeCode rt = emit_node(n->right);
  int kl = size_class(lt);
  int kr = size_class(rt);

  if (is_shift(op) && kr == CLASS_LONG) {
    narrow_to_word(rt);
    kr = CLASS_WORD;
  }
  int k = max_class(kl, kr);
  if (k == CLASS_LONG && kl != CLASS_LONG) {
    // The right operand came out four bytes wide unforeseen: move it up one
    // word and widen the left operand into the gap.
    uint16_t x = temps_.below(3);
    const char* a = word_temp_name(TempStack::word_above(x));
    const char* b = word_temp_name(TempStack::word_above(x, 2));
    const char* c = word_temp_name(TempStack::word_above(x, 3));
    emit("\tld %s, %s\n\tld %s, %s\n", {c, b, b, a});
    temps_.set_next(TempStack::word_above(x));
    widen_to_long(lt, widens_signed(n->left));
    temps_.set_next(TempStack::word_above(x, 4));
    lt = CLASS_LONG;
    kl = CLASS_LONG;
  }
  if (is_division(op) && k == CLASS_LONG) {
    narrow_to_word(rt);
    if (kr == CLASS_BOOLEAN || kr == CLASS_BYTE) {
      uint16_t d = temps_.below(1);
      emit(operand_sign(n->right) == Sign::kSigned ? "\tldbse %s, %s\n" : "\tldbze %s, %s\n",
           {word_temp_name(d), byte_temp_name(d)});
    }
    // A constant divisor is signed when its 16-bit value is negative.
    // A number written 32768 or more is that value (also under a widening).
    Sign ds = operand_sign(n->right);
    const ExprNode* dn = n->right;
    while (is_conversion(dn->op) && dn->left) dn = dn->left;
    if (ds == Sign::kNeutral && is_constant(dn))
      ds = dn->value < 0 && !is_large_written_number(dn) ? Sign::kSigned : Sign::kUnsigned;
    const bool divisor_signed = ds != Sign::kUnsigned;
    // A four-byte dividend, or one of numbers alone, is signed unless it is
    // known to be non-negative (a difference of unsigned values is not).
    const int bits = non_negative_bits(n->left);
    const bool known_non_negative = bits >= 0 && bits <= 31;
    const Sign ls = operand_sign(n->left);
    const bool dividend_signed =
        ls == Sign::kSigned || (!known_non_negative && (left_long || ls == Sign::kNeutral));
    emit_long_divide(op, dividend_signed || divisor_signed, divisor_signed);
    return CLASS_LONG;
  }
  if (k == CLASS_LONG) {
    if (is_shift(op)) {
      uint16_t x = temps_.below(3);
      emit_long_shift(op, x, byte_temp_name(temps_.below(1)), false, 0);
      temps_.pop();
      label_counter += 1;
      return CLASS_LONG;
    }
    if (kr != CLASS_LONG) widen_to_long(rt, widens_signed(n->right));
    return emit_long_binary(op, n, lt, rt);
  }

  if (is_comparison(op)) return emit_comparison(n, lt, rt, k);

  const bool byte = k == CLASS_BOOLEAN || k == CLASS_BYTE;
  if (!byte && k != CLASS_WORD) undefined_type();
  const uint16_t l = temps_.below(2);
  const uint16_t r = temps_.below(1);
  if (op == OP_DIV || op == OP_MOD) {
    bool dividend_signed = false;
    bool divisor_signed = false;
    division_signs(n, &dividend_signed, &divisor_signed);
    if (byte)
      emit_byte_divide(op, dividend_signed, divisor_signed);
    else
      emit_word_divide(op, dividend_signed, divisor_signed);
    temps_.pop();
    return static_cast<TypeCode>(k);
  }
  const ShapeTemplates& st = shape_templates(op);
  if (byte)
    emit(required(st.reg_byte, op), {byte_temp_name(l), byte_temp_name(r)});
  else if (op == OP_MUL && l % 4 != 0)
    // The product is a long at a multiple of 4: it forms in R and the free
    // word above it, and its low word goes back to L.
    emit("\tmul %s, %s\n\tld %s, %s\n", {word_temp_name(r), word_temp_name(l), word_temp_name(l), word_temp_name(r)});
  else
    emit(required(st.reg_word, op), {word_temp_name(l), word_temp_name(r)});
  label_counter += st.labels_register;
  temps_.pop();
  return static_cast<TypeCode>(k);
}

}  // namespace ovik
