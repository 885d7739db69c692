// MCS-96 code generation: register names with their name rings, the
// temporary stack, the expression emitter, operands, array elements and calls.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "common/textio.h"
#include "expr/expr.h"

namespace ovik {

// Sixteen name buffers used round-robin: a returned name stays intact for
// the next fifteen calls on the same ring.
class NameRing {
 public:
  const char* byte_name(uint16_t address) { return name(address, false); }
  const char* word_name(uint16_t address) { return name(address, true); }

 private:
  const char* name(uint16_t address, bool word);
  std::array<std::array<char, 8>, 16> buffers_{};
  int index_ = 0;
};

class CodeGen {
 public:
  CodeGen(DosWriter& out, SymbolTable& symbols, Diagnostics& diag, NodePool& pool, bool optimize)
      : out_(out), sym_(symbols), diag_(diag), pool_(pool), optimize_(optimize) {}

  // Writes one output template through the checked formatter.
  void emit(std::string_view tmpl, std::initializer_list<FmtArg> args);

  // Names for statement and routine code, and for expression code.
  const char* byte_reg_name(uint16_t a) { return reg_ring_.byte_name(a); }
  const char* word_reg_name(uint16_t a) { return reg_ring_.word_name(a); }
  const char* byte_temp_name(uint16_t a) { return temp_ring_.byte_name(a); }
  const char* word_temp_name(uint16_t a) { return temp_ring_.word_name(a); }

  // Emits the tree from the current temp_top; the value ends in the slot at
  // the entry temp_top. Returns the value's type.
  TypeCode emit_expression(ExprNode* root) { return emit_node(root); }
  // A procedure-call statement with an argument list.
  TypeCode emit_call_statement(SymbolIndex s, ExprNode* head);
  // Widens the one-word value just below temp_top to four bytes.
  void widen_to_long(TypeCode type, bool is_signed);
  // Widens the emitted value of `root` to four bytes, by its signedness.
  void widen_value(const ExprNode* root, TypeCode type) {
    widen_to_long(type, operand_sign(root) != Sign::kUnsigned);
  }
  // Drops the high word of a four-byte value just below temp_top.
  void narrow_to_word(TypeCode type);

  bool optimize() const { return optimize_; }

  uint16_t temp_top = 0x22;
  long label_counter = 1;
  // The routine whose body is being compiled; 0 in the main program.
  SymbolIndex current_routine = 0;

 private:
  TypeCode emit_node(ExprNode* n);
  TypeCode emit_conversion(ExprNode* n);
  TypeCode emit_builtin(ExprNode* n);
  TypeCode emit_unary(ExprNode* n);
  TypeCode emit_binary(ExprNode* n);
  TypeCode emit_boolean(ExprNode* n);
  TypeCode emit_comparison(ExprNode* n, TypeCode lt, TypeCode rt, int k);
  TypeCode emit_long_binary(uint16_t op, ExprNode* n, TypeCode lt, TypeCode rt);
  void emit_long_shift(uint16_t op, uint16_t x, const char* count, bool immediate, int c);
  void emit_long_divide(uint16_t op, bool is_signed, bool divisor_signed);
  void emit_long_negate(uint16_t x);
  bool emit_memory_shape(uint16_t op, ExprNode* var, TypeCode lt, bool left_signed, TypeCode* result);
  bool emit_immediate_shape(uint16_t op, ExprNode* c, TypeCode lt, TypeCode* result);
  [[noreturn]] void undefined_type();
  [[noreturn]] void no_rule(uint16_t op);

  // Operands (variables, elements, calls).
  TypeCode emit_variable(SymbolIndex s, ExprNode* access);
  TypeCode emit_plain_variable(SymbolIndex s, TypeCode t);
  TypeCode emit_element(SymbolIndex s, TypeCode t, ExprNode* index);
  TypeCode emit_call_value(SymbolIndex s, ExprNode* head);
  long push_first_arguments(ExprNode* head);
  long push_arguments(long count, ExprNode* link);
  void push_argument_value(ExprNode* arg);

  // Signedness of an operand as the four-byte forms see it.
  enum class Sign { kNeutral, kUnsigned, kSigned };
  Sign operand_sign(const ExprNode* n);
  bool predicts_long(const ExprNode* n);
  int non_negative_bits(const ExprNode* n);
  bool widens_signed(const ExprNode* n);
  bool is_own_result(SymbolIndex s) const;

  DosWriter& out_;
  SymbolTable& sym_;
  Diagnostics& diag_;
  NodePool& pool_;
  bool optimize_;
  NameRing reg_ring_;
  NameRing temp_ring_;
  std::string line_;
  int depth_ = 0;
};

}  // namespace ovik
