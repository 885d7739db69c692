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

// Parse, fold under -O, emit; the tree is released at once. `want` is the
// class of the place the value goes to (0: as it is): a byte value is
// widened to a word there, and a narrower value to four bytes in its slot.
TypeCode Parser::compile_expression(ExprNode* root, TypeCode want) {
  exprs_.widen_value(root, exprs_.parse_expression(root), want);
  if (options_.optimize) folder_.fold_expression(root);
  TypeCode t = gen_.emit_expression(root);
  if (size_class(want) == CLASS_LONG && size_class(t) != CLASS_LONG) {
    gen_.widen_value(root, t);
    t = with_class(t, CLASS_LONG);
  }
  pool_.free_children(root);
  return t;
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
  DepthGuard guard{statement_depth_, kMaxStatementDepth, diag_, msg::kStatementsTooDeep};

  switch (tok_.current_token) {
    case TOKEN_IDENT: {
      gen_.begin_statement();
      SymbolIndex s = static_cast<SymbolIndex>(tok_.token_value);
      if (sym_.symbol_type(s) == 0) diag_.to_stderr(msg::kNameUndefined, {sym_.symbol_name(s)});
      sym_.check_defined(s);
      tok_.expect_token(TOKEN_IDENT);
      parse_assignment_or_call(s);
      break;
    }
    case TOK_BEGIN:
      tok_.expect_token(TOK_BEGIN);
      parse_statement_sequence();
      tok_.expect_token(TOK_END);
      break;
    case TOK_IF:
      parse_if();
      break;
    case TOK_WHILE:
      parse_while();
      break;
    case TOK_REPEAT:
      parse_repeat();
      break;
    case TOK_OUTP:
    case TOK_OUTPW:
      parse_port_store(tok_.current_token == TOK_OUTPW);
      break;
    case TOK_ASM:
      parse_asm();
      break;
    default:
      tok_.syntax_error_expected(msg::kWordStatement);
  }
  gen_.end_statement();
}

// if = "if" expression "then" statement [ "else" statement ]
void Parser::parse_if() {
  RootNode root(pool_);
  gen_.begin_statement();
  const long l = gen_.new_labels(2);
  tok_.expect_token(TOK_IF);
  const TypeCode condition = compile_expression(root.node);
  tok_.expect_token(TOK_THEN);
  gen_.jump_if_false(condition, tok_.current_token == TOK_BEGIN, l);
  parse_statement();
  if (tok_.current_token == TOK_ELSE) {
    tok_.expect_token(TOK_ELSE);
    gen_.jump(l + 1);
    gen_.place_label(l);
    parse_statement();
    gen_.place_label(l + 1);
  } else {
    gen_.place_label(l);
  }
}

// while = "while" expression "do" statement
void Parser::parse_while() {
  RootNode root(pool_);
  const long l = gen_.new_labels(2);
  tok_.expect_token(TOK_WHILE);
  gen_.place_label(l);
  gen_.begin_statement();
  const TypeCode condition = compile_expression(root.node);
  tok_.expect_token(TOK_DO);
  gen_.jump_if_false(condition, tok_.current_token == TOK_BEGIN, l + 1);
  parse_statement();
  gen_.jump(l);
  gen_.place_label(l + 1);
}

// repeat = "repeat" statement { ";" statement } "until" expression
void Parser::parse_repeat() {
  RootNode root(pool_);
  const long l = gen_.new_labels(2);
  tok_.expect_token(TOK_REPEAT);
  gen_.place_label(l);
  const bool long_form = tok_.current_token == TOK_BEGIN;
  parse_statement();
  parse_statement_tail();
  tok_.expect_token(TOK_UNTIL);
  gen_.begin_statement();
  gen_.jump_if_false(compile_expression(root.node), long_form, l);
}

// outp = "outp" "(" expression "," expression ")"; outpw likewise
void Parser::parse_port_store(bool word) {
  RootNode root(pool_);
  gen_.begin_statement();
  tok_.expect_token(tok_.current_token);
  tok_.expect_token(TOK_LPAREN);
  gen_.narrow_to_word(compile_expression(root.node));
  tok_.expect_token(TOK_COMMA);
  gen_.narrow_to_word(compile_expression(root.node, word ? CLASS_WORD : 0));
  gen_.store_port(word);
  tok_.expect_token(TOK_RPAREN);
}

// "_asm" and the rest of its line, copied after the separator character.
void Parser::parse_asm() {
  gen_.begin_statement();
  std::string_view text = tok_.read_asm_line();
  if (text.size() > 1) gen_.copy_asm(text.substr(1));
  tok_.advance();
}

// assignment-or-call = "[" expression "]" ":=" expression | ":=" expression
//                    | "(" arguments ")" | (nothing)
void Parser::parse_assignment_or_call(SymbolIndex s) {
  RootNode root(pool_);
  const TypeCode t = sym_.symbol_type(s);
  switch (tok_.current_token) {
    case TOK_LBRACKET: {
      sym_.check_value(t);
      exprs_.check_frame_access(s);
      gen_.load_target_address(s);
      tok_.expect_token(TOK_LBRACKET);
      gen_.narrow_to_word(compile_expression(root.node, CLASS_WORD));
      tok_.expect_token(TOK_RBRACKET);
      gen_.index_target(t);
      break;
    }
    case TOK_ASSIGN:
      if (size_class(t) == CLASS_NONE) diag_.fatal_error(msg::kExpectedFunction);
      // A function's name is its result slot only inside its own body and
      // the routines nested in it.
      if (is_routine(t) && !sym_.encloses(s, gen_.current_routine)) diag_.fatal_error(msg::kRoutineUnexpected);
      exprs_.check_frame_access(s);
      gen_.load_target_address(s);
      break;
    case TOK_LPAREN:
      sym_.check_routine(s);
      tok_.expect_token(TOK_LPAREN);
      exprs_.parse_call_arguments(s, root.node);
      if (options_.optimize) folder_.fold_arguments(s, root.node);
      gen_.emit_call_statement(s, root.node);
      return;
    default:
      sym_.check_routine(s);
      gen_.call_procedure(s);
      return;
  }

  tok_.expect_token(TOK_ASSIGN);
  const TypeCode value = compile_expression(root.node, size_class(t) == CLASS_LONG || size_class(t) == CLASS_WORD
                                                           ? size_class(t) : static_cast<TypeCode>(0));
  gen_.store(s, t, value);
}

}  // namespace ovik
