// Statements, assignments and procedure calls.
#include "parser/parser.h"

namespace ovik {

namespace {

struct RootNode {
  NodePool& pool;
  ExprNode* node;
  explicit RootNode(NodePool& p) : pool(p), node(p.allocate()) {}
  ~RootNode() { pool.free_tree(node); }
  RootNode(const RootNode&) = delete;
  RootNode& operator=(const RootNode&) = delete;
};

}  // namespace

// Parse, fold under -O, emit; the tree is released at once. With want_long
// a narrower value is widened to four bytes in its slot.
TypeCode Parser::compile_expression(ExprNode* root, bool want_long) {
  exprs_.parse_expression(root);
  if (options_.optimize) folder_.fold_expression(root);
  TypeCode t = gen_.emit_expression(root);
  if (want_long && size_class(t) != CLASS_LONG) {
    gen_.widen_value(root, t);
    t = static_cast<TypeCode>((t & ~7) | CLASS_LONG);
  }
  pool_.free_children(root);
  return t;
}

void Parser::write_condition_test(bool long_form, long n) {
  if (long_form)
    write("\tcmpb bl, #0\n\tjne nll%d\n\tsjmp ll%d\nnll%d:\n", {n, n, n});
  else
    write("\tcmpb bl, #0\n\tje ll%d\n", {n});
}

// statement-sequence = [ statement { ";" statement } ]   (empty before "end")
void Parser::parse_statement_sequence() {
  if (tok_.current_token == TOK_END) return;
  parse_statement();
  parse_statement_tail();
}

void Parser::parse_statement_tail() {
  while (tok_.current_token == TOK_SEMICOLON) {
    tok_.expect_token(TOK_SEMICOLON);
    parse_statement();
  }
}

// statement = assignment | call | "begin" sequence "end" | if | while | repeat
//           | outp | outpw | "_asm" text
void Parser::parse_statement() {
  DepthGuard guard{statement_depth_, kMaxStatementDepth, diag_, "statements nested too deeply"};

  switch (tok_.current_token) {
    case TOKEN_IDENT: {
      gen_.temp_top = 0x22;
      SymbolIndex s = static_cast<SymbolIndex>(tok_.token_value);
      if (sym_.symbol_type(s) == 0) {
        diag_.to_stderr("error: %s undefined\n", {sym_.symbol_name(s)});
        diag_.fatal_error("error: undefined symbol");
      }
      tok_.expect_token(TOKEN_IDENT);
      parse_assignment_or_call(s);
      return;
    }
    case TOK_BEGIN:
      tok_.expect_token(TOK_BEGIN);
      parse_statement_sequence();
      tok_.expect_token(TOK_END);
      return;
    case TOK_IF:
      parse_if();
      return;
    case TOK_WHILE:
      parse_while();
      return;
    case TOK_REPEAT:
      parse_repeat();
      return;
    case TOK_OUTP:
    case TOK_OUTPW:
      parse_port_store(tok_.current_token == TOK_OUTPW);
      return;
    case TOK_ASM:
      parse_asm();
      return;
    default:
      tok_.syntax_error_expected("statement");
  }
}

// if = "if" expression "then" statement [ "else" statement ]
void Parser::parse_if() {
  RootNode root(pool_);
  gen_.temp_top = 0x22;
  const long l = gen_.label_counter;
  gen_.label_counter += 2;
  tok_.expect_token(TOK_IF);
  compile_expression(root.node);
  tok_.expect_token(TOK_THEN);
  write_condition_test(tok_.current_token == TOK_BEGIN, l);
  gen_.temp_top = static_cast<uint16_t>(gen_.temp_top - 2);
  parse_statement();
  if (tok_.current_token == TOK_ELSE) {
    tok_.expect_token(TOK_ELSE);
    write("\tsjmp ll%d\n", {l + 1});
    write("ll%d:\n", {l});
    parse_statement();
    write("ll%d:\n", {l + 1});
  } else {
    write("ll%d:\n", {l});
  }
}

// while = "while" expression "do" statement
void Parser::parse_while() {
  RootNode root(pool_);
  const long l = gen_.label_counter;
  gen_.label_counter += 2;
  tok_.expect_token(TOK_WHILE);
  write("ll%d:\n", {l});
  gen_.temp_top = 0x22;
  compile_expression(root.node);
  tok_.expect_token(TOK_DO);
  write_condition_test(tok_.current_token == TOK_BEGIN, l + 1);
  gen_.temp_top = static_cast<uint16_t>(gen_.temp_top - 2);
  parse_statement();
  write("\tsjmp ll%d\n", {l});
  write("ll%d:\n", {l + 1});
}

// repeat = "repeat" statement { ";" statement } "until" expression
void Parser::parse_repeat() {
  RootNode root(pool_);
  const long l = gen_.label_counter;
  gen_.label_counter += 2;
  tok_.expect_token(TOK_REPEAT);
  write("ll%d:\n", {l});
  const bool long_form = tok_.current_token == TOK_BEGIN;
  parse_statement();
  parse_statement_tail();
  tok_.expect_token(TOK_UNTIL);
  gen_.temp_top = 0x22;
  compile_expression(root.node);
  write_condition_test(long_form, l);
  gen_.temp_top = static_cast<uint16_t>(gen_.temp_top - 2);
}

// outp = "outp" "(" expression "," expression ")"; outpw likewise
void Parser::parse_port_store(bool word) {
  RootNode root(pool_);
  gen_.temp_top = 0x22;
  tok_.expect_token(tok_.current_token);
  tok_.expect_token(TOK_LPAREN);
  gen_.narrow_to_word(compile_expression(root.node));
  tok_.expect_token(TOK_COMMA);
  gen_.narrow_to_word(compile_expression(root.node));
  const uint16_t top = gen_.temp_top;
  if (word)
    write("\tst %s, [%s]\n", {gen_.word_reg_name(static_cast<uint16_t>(top - 2)),
                              gen_.word_reg_name(static_cast<uint16_t>(top - 4))});
  else
    write("\tstb %s, [%s]\n", {gen_.byte_reg_name(static_cast<uint16_t>(top - 2)),
                               gen_.word_reg_name(static_cast<uint16_t>(top - 4))});
  tok_.expect_token(TOK_RPAREN);
  gen_.temp_top = static_cast<uint16_t>(gen_.temp_top - 4);
}

// "_asm" and the rest of its line, copied after the separator character.
void Parser::parse_asm() {
  gen_.temp_top = 0x22;
  std::string_view text = tok_.read_asm_line();
  if (text.size() > 1) write("%s", {text.substr(1)});
  tok_.advance();
}

void Parser::write_target_address(SymbolIndex s) {
  TypeCode t = sym_.symbol_type(s);
  std::string_view name = sym_.symbol_name(s);
  if ((t & TYPE_FRAME) || ((t & TYPE_ROUTINE) && size_class(t) != 0))
    write("\tld bx, #%s\n\tadd bx, bp\n", {name});
  else
    write("\tld bx, #%s\n", {name});
}

// assignment-or-call = "[" expression "]" ":=" expression | ":=" expression
//                    | "(" arguments ")" | (nothing)
void Parser::parse_assignment_or_call(SymbolIndex s) {
  RootNode root(pool_);
  const TypeCode t = sym_.symbol_type(s);
  switch (tok_.current_token) {
    case TOK_LBRACKET: {
      if (t & TYPE_ROUTINE) diag_.fatal_error("error: function/procedure unexpected");
      exprs_.check_frame_access(s);
      write_target_address(s);
      gen_.temp_top = static_cast<uint16_t>(gen_.temp_top + 2);
      tok_.expect_token(TOK_LBRACKET);
      gen_.narrow_to_word(compile_expression(root.node));
      tok_.expect_token(TOK_RBRACKET);
      const uint16_t top = gen_.temp_top;
      if (size_class(t) == CLASS_WORD) write("\tshl %s, #1\n", {gen_.word_reg_name(static_cast<uint16_t>(top - 2))});
      if (size_class(t) == CLASS_LONG) write("\tshl %s, #2\n", {gen_.word_reg_name(static_cast<uint16_t>(top - 2))});
      write("\tadd %s, %s\n", {gen_.word_reg_name(static_cast<uint16_t>(top - 4)),
                               gen_.word_reg_name(static_cast<uint16_t>(top - 2))});
      gen_.temp_top = static_cast<uint16_t>(gen_.temp_top - 2);
      break;
    }
    case TOK_ASSIGN:
      if (size_class(t) == 0) diag_.fatal_error("error: expected function");
      // A function's name is its result slot only inside its own body.
      if ((t & TYPE_ROUTINE) && s != gen_.current_routine)
        diag_.fatal_error("error: function/procedure unexpected");
      exprs_.check_frame_access(s);
      write_target_address(s);
      gen_.temp_top = static_cast<uint16_t>(gen_.temp_top + 2);
      break;
    case TOK_LPAREN:
      if (!(t & TYPE_ROUTINE)) diag_.fatal_error("error: expected function/procedure");
      tok_.expect_token(TOK_LPAREN);
      exprs_.parse_call_arguments(s, root.node);
      gen_.emit_call_statement(s, root.node);
      return;
    default:
      if (!(t & TYPE_ROUTINE)) diag_.fatal_error("error: expected function/procedure");
      write("\tlcall _%s\n", {sym_.symbol_name(s)});
      return;
  }

  tok_.expect_token(TOK_ASSIGN);
  const bool long_target = size_class(t) == CLASS_LONG;
  compile_expression(root.node, long_target);
  switch (size_class(t)) {
    case CLASS_WORD:
      write("\tst ax, [bx]\n", {});
      break;
    case CLASS_LONG:
      // A four-byte parameter is one word of the caller's pushes.
      if (sym_.is_parameter(s))
        write("\tst ax, [bx]\n", {});
      else
        write("\tst ax, [bx]\n\tst dx, [bx+2]\n", {});
      gen_.temp_top = static_cast<uint16_t>(gen_.temp_top - 2);
      break;
    default:
      write("\tstb al, [bx]\n", {});
      break;
  }
  gen_.temp_top = static_cast<uint16_t>(gen_.temp_top - 4);
}

}  // namespace ovik
