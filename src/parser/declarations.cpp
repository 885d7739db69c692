// Constant and variable declarations, type names and array denoters.
#include "parser/parser.h"

namespace ovik {

namespace {

}  // namespace

// The frame after a value of `bytes` bytes below the `frame` bytes in use:
// a word or four-byte value starts at an even offset from bp (which is even).
// More than 32767 bytes stop the compilation.
int Parser::grow_frame(int frame, int bytes, bool aligned) {
  if (aligned) frame += frame % 2;
  frame += bytes;
  if (frame > 32767) diag_.fatal_error(msg::kFrameTooLarge);
  return frame;
}

// type-name = "boolean" | "byte" | "char" | "integer" | "real" | "sint" | "word"
TypeCode Parser::parse_type_name() {
  TypeCode code;
  switch (tok_.current_token) {
    case TOK_BOOLEAN: code = kTypeBoolean; break;
    case TOK_BYTE: code = kTypeByte; break;
    case TOK_CHAR: code = kTypeChar; break;
    case TOK_INTEGER: code = kTypeInteger; break;
    case TOK_REAL: code = kTypeReal; break;
    case TOK_SINT: code = kTypeSint; break;
    case TOK_WORD: code = kTypeWord; break;
    default: tok_.syntax_error_expected(msg::kWordType);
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
  // Elements 0 to m, the upper bound read as an unsigned number.
  element_count_ = static_cast<uint16_t>(tok_.token_value) + 1;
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
    check_declared_name(NameUse::kAlone);
    tok_.expect_token(TOKEN_IDENT);
    tok_.expect_token(TOK_EQ);
    // A constant is an integer word in storage.
    sym_.set_symbol_type(s, kTypeInteger);
    gen_.declare_constant(s, tok_.token_value);
    tok_.expect_token(TOKEN_NUMBER);
    tok_.expect_token(TOK_SEMICOLON);
  }
}

// var-section = { "var" IDENT { "," IDENT } ":" type-denoter ";" }
int Parser::parse_var_section(TypeCode flags, int frame_size) {
  while (tok_.current_token == TOK_VAR) {
    tok_.expect_token(TOK_VAR);
    SymbolIndex first = sym_.newest_symbol();
    const NameUse use = flags == TYPE_FRAME ? NameUse::kQualified : NameUse::kAlone;
    check_declared_name(use);
    tok_.expect_token(TOKEN_IDENT);
    if (tok_.current_token == TOK_COMMA) parse_identifier_tail(true, use);
    SymbolIndex last = sym_.newest_symbol();
    tok_.expect_token(TOK_COLON);
    TypeCode code = parse_type_denoter();
    for (SymbolIndex s = first; s <= last && s != 0; ++s) sym_.set_symbol_type(s, flags | code);
    for (SymbolIndex s = first; s <= last && s != 0; ++s) {
      if (flags == TYPE_FRAME) {
        const int k = size_class(code);
        frame_size = grow_frame(frame_size, element_count_ * class_bytes(k), k == CLASS_WORD || k == CLASS_LONG);
        gen_.declare_offset(sym_.symbol_name(s), -frame_size);
      } else {
        gen_.declare_global(sym_.symbol_name(s), code, element_count_);
      }
    }
    tok_.expect_token(TOK_SEMICOLON);
  }
  return frame_size;
}

// identifier-tail = { "," IDENT }
void Parser::parse_identifier_tail(bool check, NameUse use) {
  while (tok_.current_token == TOK_COMMA) {
    tok_.expect_token(TOK_COMMA);
    if (check) check_declared_name(use);
    tok_.expect_token(TOKEN_IDENT);
  }
}

void Parser::check_declared_name(NameUse use) {
  if (tok_.current_token == TOKEN_IDENT) sym_.check_output_name(static_cast<SymbolIndex>(tok_.token_value), use);
}

// A top-level routine's label is `_name` and a function's result equate its
// name alone; nested ones are qualified, and a nested procedure's name
// appears only in its label `_name@...`.
void Parser::check_routine_name(bool is_function) {
  if (tok_.current_token != TOKEN_IDENT) return;
  const bool top = sym_.symbol_owner(static_cast<SymbolIndex>(tok_.token_value)) == 0;
  if (top) check_declared_name(is_function ? NameUse::kTopFunction : NameUse::kTopProcedure);
  else if (is_function) check_declared_name(NameUse::kQualified);
}

}  // namespace ovik
