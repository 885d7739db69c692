// Expressions: the tree, its node pool, the expression parser with its type
// rules, and the folding pass used under -O.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "expr/operators.h"
#include "lexer/lexer.h"

namespace ovik {

// Node kinds. Operator nodes carry their operator's token code (the
// operator table checks that the two stay equal); the other kinds have
// numbers of their own.
enum : uint16_t {
  OP_NONE = 0,
  OP_CONST_WORD = 130,
  OP_CONST_BYTE = 131,
  OP_VAR = 132,
  OP_BOOL_TO_BYTE = 150,
  OP_BOOL_TO_WORD = 151,
  OP_BOOL_TO_LONG = 152,
  OP_BYTE_TO_WORD = 153,
  OP_BYTE_TO_LONG = 154,
  OP_WORD_TO_LONG = 155,
  OP_SHL = 158,
  OP_SHR = 159,
  OP_INDEX = 160,
  OP_CALL = 162,
  OP_MUL = 164,
  OP_ADD = 165,
  OP_ARG = 166,
  OP_SUB = 167,
  OP_DIVIDE = 170,
  OP_LT = 174,
  OP_LE = 175,
  OP_NE = 176,
  OP_EQ = 177,
  OP_GT = 178,
  OP_GE = 179,
  OP_AND = 180,
  OP_BIT_AND = 184,
  OP_BIT_OR = 185,
  OP_BIT_XOR = 186,
  OP_CHR = 190,
  OP_DIV = 192,
  OP_INP = 202,
  OP_INPW = 203,
  OP_MOD = 207,
  OP_NOT = 208,
  OP_OR = 210,
  OP_ORD = 211,
  OP_WRD = 233,
  OP_XOR = 234,
};

struct ExprNode {
  uint16_t op = OP_NONE;
  int16_t value = 0;
  ExprNode* left = nullptr;
  ExprNode* right = nullptr;
  uint16_t flags = 0;  // EXPR_SIGNED_CONSTANT, EXPR_FOLDED_DIFFERENCE, EXPR_FOLDED, EXPR_BYTE_BY_SINT
};

// A constant that folding made of a negation (or of operators over one): it
// is signed, as the expression it replaces was, so -O keeps its meaning
// (`w div -2` divides by -2 with and without -O).
constexpr uint16_t EXPR_SIGNED_CONSTANT = 1;
// A constant that folding made of a difference (or of operators over one):
// not a number as written, so 0 - 5 stays the -5 it was, whatever bits it
// has. The code generator does not read it.
constexpr uint16_t EXPR_FOLDED_DIFFERENCE = 2;
// A constant that folding computed (of any operator): not a number as
// written, so it widens to four bytes by its 16-bit sign, as the operator's
// code does; a number written 32768 or more widens as its value.
constexpr uint16_t EXPR_FOLDED = 4;

// A number written 32768 or more, as it stands in the source: widened to
// four bytes it is that value (r := 40000 stores 40000).
inline bool is_large_written_number(const ExprNode* n) {
  return n->op == OP_CONST_WORD && n->flags == 0 && n->value < 0;
}
// A byte divided by a sint in a byte division: its quotient (-255 to 255)
// is the word division of the widened operands wherever it is widened or
// compared.
constexpr uint16_t EXPR_BYTE_BY_SINT = 8;

// Operand and built-in nodes carry the code of the token they come from.
constexpr bool same_code(uint16_t node, TokenCode token) { return node == token; }
static_assert(same_code(OP_CONST_WORD, TOKEN_NUMBER) && same_code(OP_VAR, TOKEN_IDENT) &&
              same_code(OP_INDEX, TOK_LBRACKET) && same_code(OP_CALL, TOK_LPAREN) && same_code(OP_ARG, TOK_COMMA) &&
              same_code(OP_CHR, TOK_CHR) && same_code(OP_INP, TOK_INP) && same_code(OP_INPW, TOK_INPW) &&
              same_code(OP_ORD, TOK_ORD) && same_code(OP_WRD, TOK_WRD));

inline bool is_constant(const ExprNode* n) {
  return n && (n->op == OP_CONST_WORD || n->op == OP_CONST_BYTE);
}
// Under -O, `x + c` that folding made of a difference (`x - 1` is written
// `x + -1`) or of a negated number: a value that may be negative. A number
// written 32768 or more added to x is no difference.
inline bool is_folded_difference(const ExprNode* n) {
  return n->op == OP_ADD && n->right && is_constant(n->right) && n->right->value < 0 &&
         (n->right->flags & (EXPR_SIGNED_CONSTANT | EXPR_FOLDED_DIFFERENCE)) != 0;
}

inline bool is_conversion(uint16_t op) { return op >= OP_BOOL_TO_BYTE && op <= OP_WORD_TO_LONG; }

// Every node of a compilation comes from here; freed nodes are reused, so a
// long program runs in the memory of its largest expression. The pool also
// bounds one expression's size.
class NodePool {
 public:
  static constexpr size_t kMaxLiveNodes = 1000000;

  explicit NodePool(Diagnostics& diag) : diag_(diag) {}
  NodePool(const NodePool&) = delete;
  NodePool& operator=(const NodePool&) = delete;

  ExprNode* allocate();  // a cleared OP_NONE node
  void free_node(ExprNode* n);
  void free_tree(ExprNode* n);      // n and everything below it
  void free_children(ExprNode* n);  // everything below n; n becomes a bare OP_NONE
  size_t live() const { return live_; }

 private:
  Diagnostics& diag_;
  std::vector<std::unique_ptr<ExprNode[]>> chunks_;
  std::vector<ExprNode*> free_;
  std::vector<ExprNode*> pending_;
  size_t live_ = 0;
};

// The in-place reshaping steps shared by the parser and the folder.
void push_down(NodePool& pool, ExprNode* target);
void pull_up(NodePool& pool, ExprNode* target);

// A word computed from widened bytes (and numbers) alone, byte arithmetic
// computed in the word, and whether a value holds a subtraction, a
// negation or (in a folded tree, where `x - 1` is `x + -1`) the addition
// of a negative number: such a word of bytes is signed.
bool from_bytes(const ExprNode* n);
bool may_be_negative(const ExprNode* n, bool folded);

// The value of a relation node whose comparison is signed (the parser
// decides, from the operands as written; 0 otherwise).
constexpr int16_t kSignedRelation = 1;
// The value of a conversion to four bytes whose sign the parser decided:
// sign-extend or zero-extend (0: by the operand's sign, as the code sees it).
constexpr int16_t kWidenSigned = 1;
constexpr int16_t kWidenUnsigned = 2;

// A node kind no rule covers: the "expected ID but found ..." pair naming the
// node's token, then "syntax error".
[[noreturn]] void no_rule(const SymbolTable& symbols, Diagnostics& diag, uint16_t op);

// Bounds the recursion of the expression stages: parentheses, prefix
// operators, indexes, argument lists and built-ins nest at most this deep
// inside an expression (a chain of operators costs no depth). The folder
// and the emitter recurse only where the tree nests; their own bound is a
// backstop far above what the parser lets through.
constexpr int kMaxExpressionNesting = 1000;
constexpr int kMaxTreeDepth = 8 * (kMaxExpressionNesting + 1);

class ExprParser {
 public:
  ExprParser(Tokenizer& tok, SymbolTable& symbols, Diagnostics& diag, NodePool& pool)
      : tok_(tok), sym_(symbols), diag_(diag), pool_(pool) {}

  TypeCode parse_expression(ExprNode* root);
  // The argument list after `(`, up to and including `)`.
  TypeCode parse_call_arguments(SymbolIndex routine, ExprNode* head);
  TypeCode unify_operand_types(TypeCode left, TypeCode right, ExprNode* node);
  // A value of `type` at `root` that goes into a place of class `want`: a
  // byte value is widened to a word, byte arithmetic computed in the word
  // (or in four bytes).
  void widen_value(ExprNode* root, TypeCode type, TypeCode want);

  // The routine whose body is being compiled (0 in the main program).
  SymbolIndex current_routine = 0;
  // Refuses a frame name that belongs to neither that routine nor one of the
  // routines around it.
  void check_frame_access(SymbolIndex s);

 private:
  TypeCode parse_multiplying_tail(TypeCode t, TypeCode left, ExprNode* target);
  void widen_node(ExprNode* n, uint16_t conv, bool is_signed_value = false);
  void widen_operand(ExprNode* n, uint16_t conv);
  void check_argument(TypeCode expected, TypeCode found, ExprNode* arg);
  void check_operand(const OperatorInfo& op, TypeCode cls);
  void check_multiplying_operand(const OperatorInfo& op, TypeCode cls, ExprNode* target);
  TypeCode parse_adding_tail(TypeCode t, ExprNode* target);
  TypeCode parse_relational_tail(TypeCode t, ExprNode* target);
  TypeCode parse_factor(ExprNode* target);
  TypeCode parse_variable_access(SymbolIndex s, ExprNode* access);
  void parse_argument_tail(SymbolIndex routine, ExprNode* node);
  ExprNode* placeholder() { return pool_.allocate(); }

  Tokenizer& tok_;
  SymbolTable& sym_;
  Diagnostics& diag_;
  NodePool& pool_;
  int depth_ = 0;
};

// Folding and simplification of one tree, in place.
class Folder {
 public:
  Folder(SymbolTable& symbols, Diagnostics& diag, NodePool& pool)
      : sym_(symbols), diag_(diag), pool_(pool) {}
  void fold_expression(ExprNode* root) { fold_node(root); }
  // The argument list of a call statement to routine s.
  void fold_arguments(SymbolIndex s, ExprNode* head) { fold_call_arguments(s, head); }

 private:
  void fold_node(ExprNode* n);
  void fold_rounds(ExprNode* n, int first);
  const OperatorInfo* binary_rule(const ExprNode* n) const;
  void fold_call_arguments(SymbolIndex s, ExprNode* head);
  bool fold_binary(const OperatorInfo& info, ExprNode* n);  // true: process the node again
  // One function per folding family.
  bool fold_logical(ExprNode* n);
  bool fold_relation(const OperatorInfo& info, ExprNode* n);
  bool fold_shift(ExprNode* n);
  bool fold_multiply(ExprNode* n);
  bool fold_add(ExprNode* n);
  bool fold_subtract(ExprNode* n);
  bool fold_quotient(ExprNode* n);
  bool fold_div(ExprNode* n);
  bool fold_mod(ExprNode* n);
  static bool both_constant(const ExprNode* n);
  static uint16_t operand_flags(const ExprNode* n);
  static void swap_operands(ExprNode* n);
  void make_constant(ExprNode* n, int v, uint16_t kind = OP_CONST_WORD, uint16_t flags = 0);
  void make_truth(ExprNode* n, bool v);
  void replace_by_left(ExprNode* n);
  bool may_be_long(const ExprNode* n) const;
  bool is_unsigned_value(const ExprNode* n) const;
  bool is_non_negative_long(const ExprNode* n) const;
  bool divides_as_shift(const ExprNode* n) const;
  bool negation_may_go(const ExprNode* negated, const ExprNode* other) const;
  bool is_truth_operand(const ExprNode* n) const;

  SymbolTable& sym_;
  Diagnostics& diag_;
  NodePool& pool_;
  int depth_ = 0;
  std::vector<ExprNode*> chain_;
};

}  // namespace ovik
