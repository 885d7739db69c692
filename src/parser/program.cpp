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
    tok_.expect_token(TOKEN_IDENT);
    if (tok_.current_token == TOK_USES) parse_uses_list();
    parse_routine_headings();
    tok_.expect_token(TOK_END);
    tok_.expect_token(TOK_SEMICOLON);
  } else if (tok_.current_token == TOK_UNIT) {
    tok_.expect_token(TOK_UNIT);
    tok_.expect_token(TOKEN_IDENT);
    tok_.expect_token(TOK_INTERFACE);
    tok_.expect_token(TOK_SEMICOLON);
    if (tok_.current_token == TOK_USES) parse_uses_list();
    parse_routine_headings();
  }
  parse_program_part();
}

// uses-clause = "uses" IDENT { "," IDENT } ";"
void Parser::parse_uses_list() {
  tok_.expect_token(TOK_USES);
  for (;;) {
    SymbolIndex name = sym_.newest_symbol();
    tok_.expect_token(TOKEN_IDENT);
    format_to(include_text_, "\n#INCLUDE %s.A96\n", {sym_.symbol_name(name)});
    if (tok_.current_token != TOK_COMMA) break;
    tok_.expect_token(TOK_COMMA);
  }
  tok_.expect_token(TOK_SEMICOLON);
}

void Parser::write_register_block() {
  write("\nRSEG\n", {});
  write("\nORG 00h\n", {});
  write("r0:\tDSW 1\n", {});
  write("\nORG 18h\n", {});
  write("sp:\tDSW 1\n", {});
  write("\nORG 20h\n", {});
  write("bp:\tDSW 1\n", {});
  write("bx:\tDSW 1\nbl\tEQU bx\nbh\tEQU bx+1\n", {});
  write("ax:\tDSW 1\nal\tEQU ax\nah\tEQU ax+1\n", {});
  write("dx:\tDSW 1\ndl\tEQU dx\ndh\tEQU dx+1\n", {});
  write("cx:\tDSW 1\ncl\tEQU cx\nch\tEQU cx+1\n", {});
  write("r28h\tEQU cx\n", {});
  write("r2Ah:\tDSW 1\n", {});
  write("r2Ch:\tDSW 1\n", {});
  write("r2Eh:\tDSW 1\n", {});
}

// main-part = "implementation" [ "of" IDENT ] ";" const-section var-section routine-declarations "."
//           | "program" IDENT "(" IDENT { "," IDENT } ")" ";" const-section var-section
//             routine-declarations "begin" [ statement { ";" statement } ] "end" "."
void Parser::parse_program_part() {
  if (tok_.current_token == TOK_IMPLEMENTATION) {
    write("%s", {include_text_});
    tok_.declaration_mode = true;
    tok_.expect_token(TOK_IMPLEMENTATION);
    if (tok_.current_token == TOK_OF) {
      tok_.expect_token(TOK_OF);
      tok_.expect_token(TOKEN_IDENT);
    }
    tok_.expect_token(TOK_SEMICOLON);
    parse_const_section();
    write("\nDSEG\n", {});
    parse_var_section(0, 0);
    write("\nCSEG\n", {});
    parse_routine_declarations();
    tok_.declaration_mode = false;
    tok_.expect_token(TOK_DOT);
    return;
  }
  if (tok_.current_token != TOK_PROGRAM) tok_.syntax_error_expected("program");

  write_register_block();
  write("\nDSEG\n", {});
  write("\tORG %04Xh\n", {0x400});
  write("\nCSEG %04Xh\n", {options_.rom_base});
  if (options_.initial_sp != 0xFFFF) write("\tld sp, #%05Xh\n", {options_.initial_sp});
  write("\tljmp _main\n", {});
  write("%s", {include_text_});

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
  write("\nDSEG\n", {});
  parse_var_section(0, 0);
  write("\nCSEG\n", {});
  parse_routine_declarations();
  tok_.declaration_mode = false;
  tok_.expect_token(TOK_BEGIN);
  write("\n_main:\n", {});
  parse_statement_sequence();
  tok_.expect_token(TOK_END);
  write("\tret\n", {});
  tok_.expect_token(TOK_DOT);
  write(";;\nEND ;;_main\n", {});
}

}  // namespace ovik
