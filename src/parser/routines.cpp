// Procedures and functions: headings, parameter offsets, frames, prologues
// and epilogues.
#include "parser/parser.h"

namespace ovik {

// Turns routine headings and declarations into symbol table entries and, for declarations, into
// frame layouts and code. A declaration is parsed in source order: name, parameters, result type,
// variables, nested routines, then its own body, so nested routines are emitted before the
// prologue of the one holding them. Parameters get positive offsets, the function result a
// negative one below the locals. The code generator and the expression parser each hold the
// current routine, and both copies must change together.
void Parser::set_current_routine(SymbolIndex r) {
  gen_.current_routine = r;
  exprs_.current_routine = r;
}

// routine-headings = { ( "procedure" | "function" ) IDENT parameter-list [ ":" type-name ] ";" }
void Parser::parse_routine_headings() {
  while (tok_.current_token == TOK_FUNCTION || tok_.current_token == TOK_PROCEDURE) {
    const bool is_function = tok_.current_token == TOK_FUNCTION;
    // Set before the keyword is consumed, because consuming it scans the name, which must be
    // entered as a new symbol.
    tok_.declaration_mode = true;
    tok_.expect_token(tok_.current_token);
    // The name is already scanned here, so it belongs to the enclosing scope and only the
    // parameters fall into the new one.
    sym_.enter_scope();
    SymbolIndex r = sym_.newest_symbol();
    check_routine_name(is_function);
    tok_.expect_token(TOKEN_IDENT);
    sym_.set_symbol_type(r, TYPE_ROUTINE);
    parse_parameter_list(r);
    if (is_function) {
      tok_.expect_token(TOK_COLON);
      sym_.set_symbol_type(r, TYPE_ROUTINE | parse_type_name());
    }
    tok_.expect_token(TOK_SEMICOLON);
    sym_.leave_scope();
  }
}

// routine-declarations = { ( "procedure" | "function" ) IDENT parameter-list [ ":" type-name ] ";"
//                          var-section routine-declarations "begin" [ statement { ";" statement } ]
//                          "end" ";" }
void Parser::parse_routine_declarations() {
  while (tok_.current_token == TOK_FUNCTION || tok_.current_token == TOK_PROCEDURE) {
    const bool is_function = tok_.current_token == TOK_FUNCTION;
    tok_.declaration_mode = true;
    tok_.expect_token(tok_.current_token);
    sym_.enter_scope();
    SymbolIndex r = sym_.newest_symbol();
    check_routine_name(is_function);
    tok_.expect_token(TOKEN_IDENT);
    sym_.set_symbol_type(r, TYPE_ROUTINE);
    // A unit that gives no name is named by its first routine, whose label
    // no other unit of the same program can define.
    if (in_unit_ && !gen_.has_unit_name()) gen_.set_unit_name(sym_.spelling(r));
    gen_.begin_routine();
    parse_parameter_list(r);
    TypeCode result = 0;
    if (is_function) {
      tok_.expect_token(TOK_COLON);
      result = parse_type_name();
      sym_.set_symbol_type(r, TYPE_ROUTINE | result);
    }
    tok_.expect_token(TOK_SEMICOLON);
    int frame_size = parse_var_section(TYPE_FRAME, 0);
    parse_routine_declarations();
    // Switched off before `begin` is consumed, since that scans the first token of the body, where
    // names are uses and not declarations.
    tok_.declaration_mode = false;
    tok_.expect_token(TOK_BEGIN);

    gen_.declare_display(r);
    gen_.enter_routine(sym_.symbol_name(r));
    if (is_function) {
      const int k = size_class(result);
      // The result slot comes after the locals, so the function's name stands for the negative
      // offset of the grown frame.
      frame_size = grow_frame(frame_size, class_bytes(k), k == CLASS_WORD || k == CLASS_LONG);
      gen_.declare_offset(sym_.symbol_name(r), -frame_size);
    }
    // Rounds up to an even size: 5 becomes 6, while 6 stays 6.
    frame_size = static_cast<int16_t>(static_cast<uint16_t>((frame_size + 1) & 0xFFFE));
    gen_.reserve_frame(frame_size);
    gen_.save_display(r);

    // Nested routines are finished by now, so r is current only while its own statements are
    // parsed.
    const SymbolIndex outer = gen_.current_routine;
    set_current_routine(r);
    parse_statement_sequence();
    tok_.expect_token(TOK_END);
    tok_.expect_token(TOK_SEMICOLON);

    // The result lies in the frame, so it is loaded before the frame is given up.
    if (is_function) gen_.load_result(sym_.symbol_name(r), result);
    gen_.restore_display(r);
    gen_.leave_routine();
    set_current_routine(outer);
    sym_.leave_scope();
  }
}

// One group "IDENT { "," IDENT } ":" type-denoter": types and chains the
// parameters; returns the first, and the last through `last`.
SymbolIndex Parser::parse_parameter_group(SymbolIndex routine, SymbolIndex* last) {
  SymbolIndex first = sym_.newest_symbol();
  check_declared_name(NameUse::kQualified);
  tok_.expect_token(TOKEN_IDENT);
  if (tok_.current_token == TOK_COMMA) parse_identifier_tail(true, NameUse::kQualified);
  *last = sym_.newest_symbol();
  tok_.expect_token(TOK_COLON);
  TypeCode code = parse_type_denoter();
  // Relies on the names of a group having consecutive symbol indices.
  for (SymbolIndex s = first; s <= *last && s != 0; ++s) {
    sym_.set_symbol_type(s, code | TYPE_FRAME);
    sym_.add_parameter(routine, s);
    sym_.mark_parameter(s);
  }
  return first;
}

// Each parameter takes two bytes whatever its type, and the first lies highest: three names from
// offset 6 get 10, 8 and 6.
void Parser::write_parameter_equates(SymbolIndex first, SymbolIndex last, int offset) {
  const int k = last - first + 1;
  for (int j = 0; j < k; ++j)
    gen_.declare_offset(sym_.symbol_name(static_cast<SymbolIndex>(first + j)), offset + 2 * (k - 1 - j));
}

// parameter-list = [ "(" group { ";" group } ")" ]
void Parser::parse_parameter_list(SymbolIndex routine) {
  if (tok_.current_token != TOK_LPAREN) return;
  tok_.expect_token(TOK_LPAREN);
  SymbolIndex last = 0;
  SymbolIndex first = parse_parameter_group(routine, &last);
  // For (a, b: word; c: byte), c gets 6 and the call returns 8, so b gets 8 and a gets 10.
  int next = parse_parameter_groups(routine, 6);
  sym_.finish_parameters(routine);
  write_parameter_equates(first, last, next);
  tok_.expect_token(TOK_RPAREN);
}

// The later groups first: their parameters lie nearer to bp.
int Parser::parse_parameter_groups(SymbolIndex routine, int offset) {
  if (tok_.current_token != TOK_SEMICOLON) return offset;
  tok_.expect_token(TOK_SEMICOLON);
  SymbolIndex last = 0;
  SymbolIndex first = parse_parameter_group(routine, &last);
  // Recursion parses the groups in source order but assigns their offsets from the last group
  // back.
  int next = parse_parameter_groups(routine, offset);
  write_parameter_equates(first, last, next);
  return next + 2 * (last - first + 1);
}

}  // namespace ovik
