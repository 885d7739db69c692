// Constant and variable declarations, type names and array denoters.
#include "parser/parser.h"

namespace ovik {

namespace {

int element_size(TypeCode code) {
  switch (size_class(code)) {
    case CLASS_WORD: return 2;
    case CLASS_LONG: return 4;
    default: return 1;
  }
}

int to_int16(int v) { return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF)); }

}  // namespace

// type-name = "boolean" | "byte" | "char" | "integer" | "real" | "sint" | "word"
TypeCode Parser::parse_type_name() {
  TypeCode code;
  switch (tok_.current_token) {
    case TOK_BOOLEAN: code = 0x01; break;
    case TOK_BYTE: code = 0x03; break;
    case TOK_CHAR: code = 0x03; break;
    case TOK_INTEGER: code = 0x0C; break;
    case TOK_REAL: code = 0x0D; break;
    case TOK_SINT: code = 0x0B; break;
    case TOK_WORD: code = 0x04; break;
    default: tok_.syntax_error_expected("type");
  }
  tok_.expect_token(tok_.current_token);
  return code;
}

// type-denoter = "array" "[" NUMBER ".." NUMBER "]" "of" type-name | type-name
TypeCode Parser::parse_type_denoter() {
  if (tok_.current_token != TOK_ARRAY) {
    element_count_ = 1;
    return parse_type_name();
  }
  tok_.expect_token(TOK_ARRAY);
  tok_.expect_token(TOK_LBRACKET);
  tok_.expect_token(TOKEN_NUMBER);
  tok_.expect_token(TOK_DOTDOT);
  element_count_ = tok_.token_value;
  tok_.expect_token(TOKEN_NUMBER);
  tok_.expect_token(TOK_RBRACKET);
  tok_.expect_token(TOK_OF);
  return parse_type_name() | TYPE_ARRAY;
}

// const-section = { "const" IDENT "=" NUMBER ";" }
void Parser::parse_const_section() {
  while (tok_.current_token == TOK_CONST) {
    tok_.expect_token(TOK_CONST);
    SymbolIndex s = sym_.newest_symbol();
    tok_.expect_token(TOKEN_IDENT);
    tok_.expect_token(TOK_EQ);
    sym_.set_symbol_type(s, 0x0C);
    write("%s:\tDW %d\n", {sym_.symbol_name(s), tok_.token_value});
    tok_.expect_token(TOKEN_NUMBER);
    tok_.expect_token(TOK_SEMICOLON);
  }
}

// var-section = { "var" IDENT { "," IDENT } ":" type-denoter ";" }
int Parser::parse_var_section(TypeCode flags, int frame_size) {
  while (tok_.current_token == TOK_VAR) {
    tok_.expect_token(TOK_VAR);
    SymbolIndex first = sym_.newest_symbol();
    tok_.expect_token(TOKEN_IDENT);
    if (tok_.current_token == TOK_COMMA) parse_identifier_tail();
    SymbolIndex last = sym_.newest_symbol();
    tok_.expect_token(TOK_COLON);
    TypeCode code = parse_type_denoter();
    for (SymbolIndex s = first; s <= last && s != 0; ++s) sym_.set_symbol_type(s, flags | code);
    for (SymbolIndex s = first; s <= last && s != 0; ++s) {
      if (flags == TYPE_FRAME) {
        frame_size = to_int16(frame_size + element_count_ * element_size(code));
        write("%s EQU %05Xh\n", {sym_.symbol_name(s), (-frame_size) & 0xFFFF});
      } else {
        const char* directive = size_class(code) == CLASS_WORD   ? "%s:\tDSW %d\n"
                                : size_class(code) == CLASS_LONG ? "%s:\tDSD %d\n"
                                                                 : "%s:\tDSB %d\n";
        write(directive, {sym_.symbol_name(s), element_count_});
      }
    }
    tok_.expect_token(TOK_SEMICOLON);
  }
  return frame_size;
}

// identifier-tail = { "," IDENT }
void Parser::parse_identifier_tail() {
  while (tok_.current_token == TOK_COMMA) {
    tok_.expect_token(TOK_COMMA);
    tok_.expect_token(TOKEN_IDENT);
  }
}

}  // namespace ovik
