// MCS-96 code generation: every byte of instruction and directive text the
// compiler writes. The parsers call the named operations below (the output
// frame, storage, routine entry and exit, statement code) and the
// expression emitter; nothing else writes to the output.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "codegen/temps.h"
#include "common/textio.h"
#include "expr/expr.h"

namespace ovik {

// Register names. Those of the register file (addresses below 100h) are
// made once and stay valid; others come from sixteen buffers used
// round-robin, so a returned name stays intact for the next fifteen calls.
class NameRing {
 public:
  const char* byte_name(uint16_t address) { return name(address, false); }
  const char* word_name(uint16_t address) { return name(address, true); }

 private:
  static constexpr uint16_t kTabled = 0x100;
  const char* name(uint16_t address, bool word);
  static std::array<char, 12> make(uint16_t address, bool word);
  std::array<std::array<std::array<char, 12>, kTabled>, 2> tabled_{};
  std::array<std::array<char, 12>, 16> buffers_{};
  int index_ = 0;
};

class CodeGen {
 public:
  CodeGen(DosWriter& out, SymbolTable& symbols, Diagnostics& diag, NodePool& pool, bool optimize)
      : out_(out), sym_(symbols), diag_(diag), pool_(pool), optimize_(optimize) {}

  // --- The output frame and storage ---------------------------------------
  // The first line of every output file.
  void write_header();
  // A unit named by a `uses` clause; its include line goes out with the frame.
  void add_include(std::string_view unit);
  // The register block, the data origin, the code origin with the optional
  // stack-pointer load and the jump to _main, then the include lines.
  void begin_program(uint16_t rom_base, uint16_t initial_sp);
  // The include lines alone, where a unit's implementation begins.
  void begin_unit();
  void begin_data();
  void begin_code();
  void enter_main();
  void leave_main();
  void end_program();
  // `name: DW value`.
  // A constant whose address the compiler cannot know to be even (in a unit,
  // or after included units) is read and written a byte at a time.
  void declare_constant(SymbolIndex s, int value);
  // Global storage for `count` values of the type's size class.
  void declare_global(std::string_view name, TypeCode type, int count);
  // `name EQU offset`: a frame variable, parameter or result slot.
  void declare_offset(std::string_view name, int offset);

  // --- Routines ------------------------------------------------------------
  // The empty line before a routine's parameter equates.
  void begin_routine();
  // The routine's label and the prologue that saves bp and bx.
  void enter_routine(std::string_view name);
  // Reserves `bytes` of frame below bp (nothing for 0).
  void reserve_frame(int bytes);
  // Loads a function's result from its slot into al, ax or dx:ax.
  void load_result(std::string_view name, TypeCode result);
  // Restores sp, bx and bp and returns.
  void leave_routine();
  // A nested routine reaches the frame of a routine around it through that
  // routine's display word, which holds the bp of the routine's latest
  // activation. Only a routine whose frame a nested routine used has one:
  // its storage goes before the routine's label, the prologue saves it and
  // sets it to bp (after the frame is reserved), the epilogue restores it
  // (before sp is reset). For any other routine these write nothing.
  void declare_display(SymbolIndex routine);
  void save_display(SymbolIndex routine);
  void restore_display(SymbolIndex routine);

  // --- Statements ----------------------------------------------------------
  // Every statement starts with the temporary stack at its target slot and
  // must leave it there; debug builds check it after each statement.
  void begin_statement() { temps_.reset(); }
  void end_statement();
  // `count` fresh label numbers; returns the first.
  long new_labels(int count);
  void place_label(long n);
  void jump(long n);
  // Tests the condition in the target slot and jumps to label n when it is
  // false; the long form reaches further by an sjmp. Releases the slot
  // (both of a four-byte condition, whose low byte is tested).
  void jump_if_false(TypeCode condition, bool long_form, long n);
  // Stores the value just computed at the port address computed before it,
  // as a byte or a word; releases both.
  void store_port(bool word);
  // One line of inline assembler text, as it stands.
  void copy_asm(std::string_view text);
  // The address of a variable or result slot into the target slot.
  void load_target_address(SymbolIndex s);
  // Adds the scaled index just computed to the target address; releases it.
  void index_target(TypeCode element);
  // Stores the value just computed through the target address; releases
  // both. A four-byte value stored into a narrower target gives its low part.
  void store(SymbolIndex s, TypeCode target, TypeCode value);
  // A procedure called without an argument list.
  void call_procedure(SymbolIndex s);
  // A procedure-call statement with an argument list.
  void emit_call_statement(SymbolIndex s, ExprNode* head);

  // --- Expressions ---------------------------------------------------------
  // Emits the tree from the next free slot; the value ends in that slot.
  // Returns the value's type.
  TypeCode emit_expression(ExprNode* root) {
    forget_facts();
    return emit_node(root);
  }
  // Widens the one-word value just computed to four bytes.
  void widen_to_long(TypeCode type, bool is_signed);
  // Widens the emitted value of `root` to four bytes, by its signedness.
  void widen_value(const ExprNode* root, TypeCode type) {
    widen_to_long(type, !is_large_written_number(root) && operand_sign(root) != Sign::kUnsigned);
  }
  // Drops the high word of a four-byte value just computed.
  void narrow_to_word(TypeCode type);

  bool optimize() const { return optimize_; }

  // A unit's labels carry its name ("ll1@name", "nll1@name"), so they never
  // clash with those of the program or of another unit; the first name set
  // stands. A program's labels keep their plain names.
  void set_unit_name(std::string_view unit);
  bool has_unit_name() const { return !label_suffix_.empty(); }

  long label_counter = 1;
  // The routine whose body is being compiled; 0 in the main program.
  SymbolIndex current_routine = 0;

 private:
  TypeCode emit_node(ExprNode* n);
  TypeCode emit_operand(ExprNode* n);
  static EmitFamily chain_family(const ExprNode* n);
  TypeCode emit_conversion(ExprNode* n);
  TypeCode emit_builtin(ExprNode* n);
  TypeCode emit_unary(ExprNode* n);
  TypeCode emit_binary(ExprNode* n, TypeCode lt);
  TypeCode emit_boolean(ExprNode* n, TypeCode lt);
  TypeCode emit_comparison(ExprNode* n, TypeCode lt, TypeCode rt, int k);
  TypeCode emit_long_binary(uint16_t op, ExprNode* n, TypeCode lt, TypeCode rt);
  void emit_long_shift(uint16_t op, uint16_t x, const char* count, bool immediate, int c);
  void emit_long_divide(uint16_t op, bool is_signed, bool divisor_signed);
  void emit_long_negate(uint16_t x);
  void division_signs(const ExprNode* n, bool* dividend_signed, bool* divisor_signed);
  uint16_t product_pair(uint16_t op, uint16_t x);
  void product_back(uint16_t pair, uint16_t x);
  void emit_word_divide(uint16_t op, bool dividend_signed, bool divisor_signed);
  void emit_byte_divide(uint16_t op, bool dividend_signed, bool divisor_signed);
  bool emit_memory_shape(uint16_t op, ExprNode* var, TypeCode lt, bool left_signed, TypeCode* result);
  bool emit_immediate_shape(uint16_t op, ExprNode* c, TypeCode lt, TypeCode* result);
  [[noreturn]] void undefined_type();

  // Writes one output template through the checked formatter.
  void emit(std::string_view tmpl, std::initializer_list<FmtArg> args);
  // The template with the unit's suffix after every label name.
  std::string label_template(std::string_view tmpl) const;
  // Names for statement and routine code, and for expression code.
  const char* byte_reg_name(uint16_t a) { return reg_ring_.byte_name(a); }
  const char* word_reg_name(uint16_t a) { return reg_ring_.word_name(a); }
  const char* byte_temp_name(uint16_t a) { return temp_ring_.byte_name(in_register_file(a, 1)); }
  const char* word_temp_name(uint16_t a) { return temp_ring_.word_name(in_register_file(a, 2)); }
  // A temporary must lie in the register file (up to FFh): an expression
  // that needs more stops with "expression too complex".
  uint16_t in_register_file(uint16_t a, int bytes) {
    if (a + bytes > 0x100) diag_.fatal_error(msg::kExpressionTooComplex);
    return a;
  }

  // Frames: the routine whose frame holds `s` (a function's own name: its
  // result slot), whether that is a routine around the current one, and the
  // base of the frame ("bp", or the display word "ll12[r0]").
  SymbolIndex frame_owner(SymbolIndex s) const;
  bool reaches_outer_frame(SymbolIndex s) const;
  std::string frame_base(SymbolIndex s);
  std::string display_name(SymbolIndex routine);

  // Operands (variables, elements, calls).
  TypeCode emit_variable(SymbolIndex s, ExprNode* access);
  TypeCode emit_plain_variable(SymbolIndex s, TypeCode t);
  TypeCode emit_outer_variable(SymbolIndex s, TypeCode t);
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
  bool emitted_from_bytes(const ExprNode* n);
  int byte_leaves(const ExprNode* n);
  bool emitted_may_be_negative(const ExprNode* n);
  template <typename Value, typename Step>
  Value by_left_operands(const ExprNode* n, std::unordered_map<const ExprNode*, Value>& memo,
                         bool (*follows_left)(const ExprNode*), Step step);
  // Drops the facts kept for the previous tree.
  void forget_facts();
  bool widens_signed(const ExprNode* n);
  bool is_own_result(SymbolIndex s) const;
  // A constant placed after code of unknown length: its word may be odd.
  bool is_unaligned_constant(SymbolIndex s) const {
    return s < unaligned_constants_.size() && unaligned_constants_[s];
  }

  DosWriter& out_;
  SymbolTable& sym_;
  Diagnostics& diag_;
  NodePool& pool_;
  bool optimize_;
  NameRing reg_ring_;
  NameRing temp_ring_;
  TempStack temps_;
  std::string includes_;
  std::vector<bool> unaligned_constants_;
  // "@unit" in a unit's compilation, empty in a program's.
  std::string label_suffix_;
  // The label number of each display word a nested routine has used and
  // its routine has not yet restored.
  std::map<SymbolIndex, long> display_;
  // Bytes of data this compilation has reserved, and the code address of
  // the next constant (-1 where it is not known: after included units and
  // in a unit); the storage directives pad from these.
  long data_at_ = 0;
  long code_at_ = -1;
  bool unit_ = false;
  void pad(long bytes, long* at);
  int depth_ = 0;
  // The operators of the chain being emitted, and the facts kept per node
  // of the tree being emitted.
  std::vector<ExprNode*> emit_chain_;
  std::vector<const ExprNode*> fact_chain_;
  std::unordered_map<const ExprNode*, Sign> sign_facts_;
  std::unordered_map<const ExprNode*, int> byte_facts_;
  std::unordered_map<const ExprNode*, bool> negative_facts_;
  std::unordered_map<const ExprNode*, int> bits_facts_;
};

}  // namespace ovik
