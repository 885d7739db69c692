// The recursive-descent parser of everything but expressions: program and
// unit structure, declarations, routines, statements and assignments. It
// keeps grammar, symbols and types, and asks the code generator for the
// code of each construct the moment it has been read.
#pragma once

#include <string>

#include "codegen/codegen.h"

namespace ovik {

struct FrameOptions {
  uint16_t rom_base = 0x2080;
  uint16_t initial_sp = 0xFFFF;  // FFFFh: no stack-pointer load
  bool optimize = false;
};

class Parser {
 public:
  Parser(Tokenizer& tok, SymbolTable& symbols, Diagnostics& diag, NodePool& pool, CodeGen& gen,
         ExprParser& exprs, Folder& folder, const FrameOptions& options)
      : tok_(tok), sym_(symbols), diag_(diag), pool_(pool), gen_(gen), exprs_(exprs), folder_(folder),
        options_(options) {}

  // source = [ unit-header ] main-part
  void parse_unit_header();

 private:
  // A statement may lie inside 1000 others.
  static constexpr int kMaxStatementDepth = 1001;

  // program.cpp
  void parse_uses_list();
  void parse_program_part();
  void note_unit_name();
  // declarations.cpp
  void parse_const_section();
  int parse_var_section(TypeCode flags, int frame_size);
  int grow_frame(int frame, int bytes, bool aligned);
  void parse_identifier_tail(bool check = false, NameUse use = NameUse::kQualified);
  // Refuses the identifier about to be declared when the output cannot hold
  // it where it appears (checked while it is the current token, so the
  // message names its line).
  void check_declared_name(NameUse use);
  void check_routine_name(bool is_function);
  TypeCode parse_type_name();
  TypeCode parse_type_denoter();
  // routines.cpp
  void parse_routine_headings();
  void parse_routine_declarations();
  void parse_parameter_list(SymbolIndex routine);
  int parse_parameter_groups(SymbolIndex routine, int offset);
  SymbolIndex parse_parameter_group(SymbolIndex routine, SymbolIndex* last);
  void write_parameter_equates(SymbolIndex first, SymbolIndex last, int offset);
  void set_current_routine(SymbolIndex r);
  // statements.cpp
  void parse_statement();
  void parse_statement_tail();
  void parse_statement_sequence();
  TypeCode compile_expression(ExprNode* root, TypeCode want = 0);
  void parse_if();
  void parse_while();
  void parse_repeat();
  void parse_port_store(bool word);
  void parse_asm();
  void parse_assignment_or_call(SymbolIndex s);

  Tokenizer& tok_;
  SymbolTable& sym_;
  Diagnostics& diag_;
  NodePool& pool_;
  CodeGen& gen_;
  ExprParser& exprs_;
  Folder& folder_;
  const FrameOptions& options_;
  int element_count_ = 0;
  int statement_depth_ = 0;
  // The unit's name as the source gives it, and whether an implementation
  // part is being compiled.
  std::string unit_name_;
  bool in_unit_ = false;
};

}  // namespace ovik
