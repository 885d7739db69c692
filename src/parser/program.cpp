// Program and unit structure, and the fixed frame of the output file.
#include "parser/parser.h"

namespace ovik {

// unit-header = "interface" ";" "unit" IDENT [ uses-clause ] routine-headings "end" ";"
//             | "unit" IDENT "interface" ";" [ uses-clause ] routine-headings
void Parser::parse_unit_header() {
  if (tok_.current_token == TOK_INTERFACE) {
    tok_.expect_token(TOK_INTERFACE);
    tok_.expect_token(TOK_SEMICOLON);
    tok_.expect_token(TOK_UNIT);
    note_unit_name();
    tok_.expect_token(TOKEN_IDENT);
    if (tok_.current_token == TOK_USES) parse_uses_list();
    parse_routine_headings();
    tok_.expect_token(TOK_END);
    tok_.expect_token(TOK_SEMICOLON);
  } else if (tok_.current_token == TOK_UNIT) {
    tok_.expect_token(TOK_UNIT);
    note_unit_name();
    tok_.expect_token(TOKEN_IDENT);
    tok_.expect_token(TOK_INTERFACE);
    tok_.expect_token(TOK_SEMICOLON);
    if (tok_.current_token == TOK_USES) parse_uses_list();
    parse_routine_headings();
  }
  parse_program_part();
}

// The first unit name the source gives (after `unit` or `of`).
void Parser::note_unit_name() {
  if (unit_name_.empty() && tok_.current_token == TOKEN_IDENT)
    unit_name_ = sym_.spelling(static_cast<SymbolIndex>(tok_.token_value));
}

// uses-clause = "uses" IDENT { "," IDENT } ";"
void Parser::parse_uses_list() {
  tok_.expect_token(TOK_USES);
  for (;;) {
    SymbolIndex name = sym_.newest_symbol();
    tok_.expect_token(TOKEN_IDENT);
    gen_.add_include(sym_.symbol_name(name));
    if (tok_.current_token != TOK_COMMA) break;
    tok_.expect_token(TOK_COMMA);
  }
  tok_.expect_token(TOK_SEMICOLON);
}

// main-part = "implementation" [ "of" IDENT ] ";" const-section var-section routine-declarations "."
//           | "program" IDENT "(" IDENT { "," IDENT } ")" ";" const-section var-section
//             routine-declarations "begin" [ statement { ";" statement } ] "end" "."
void Parser::parse_program_part() {
  if (tok_.current_token == TOK_IMPLEMENTATION) {
    gen_.begin_unit();
    tok_.declaration_mode = true;
    tok_.expect_token(TOK_IMPLEMENTATION);
    if (tok_.current_token == TOK_OF) {
      tok_.expect_token(TOK_OF);
      note_unit_name();
      tok_.expect_token(TOKEN_IDENT);
    }
    tok_.expect_token(TOK_SEMICOLON);
    // The unit's labels carry its name; a unit without one takes the name
    // of its first routine (parse_routine_declarations).
    in_unit_ = true;
    if (!unit_name_.empty()) gen_.set_unit_name(unit_name_);
    parse_const_section();
    gen_.begin_data();
    parse_var_section(0, 0);
    gen_.begin_code();
    parse_routine_declarations();
    tok_.declaration_mode = false;
    tok_.expect_token(TOK_DOT);
    return;
  }
  if (tok_.current_token != TOK_PROGRAM) tok_.syntax_error_expected(msg::kWordProgram);

  gen_.begin_program(options_.rom_base, options_.initial_sp);

  tok_.declaration_mode = true;
  tok_.expect_token(TOK_PROGRAM);
  tok_.expect_token(TOKEN_IDENT);
  tok_.expect_token(TOK_LPAREN);
  tok_.expect_token(TOKEN_IDENT);
  if (tok_.current_token == TOK_COMMA) {
    tok_.expect_token(TOK_COMMA);
    tok_.expect_token(TOKEN_IDENT);
    parse_identifier_tail();
  }
  tok_.expect_token(TOK_RPAREN);
  tok_.expect_token(TOK_SEMICOLON);
  parse_const_section();
  gen_.begin_data();
  parse_var_section(0, 0);
  gen_.begin_code();
  parse_routine_declarations();
  tok_.declaration_mode = false;
  tok_.expect_token(TOK_BEGIN);
  gen_.enter_main();
  parse_statement_sequence();
  tok_.expect_token(TOK_END);
  gen_.leave_main();
  tok_.expect_token(TOK_DOT);
  gen_.end_program();
}

}  // namespace ovik
