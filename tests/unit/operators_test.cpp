// The operator table's lookups, and the loud failures of the code generator:
// a node kind with no row, and a statement that leaves the temporary stack
// unbalanced (debug builds).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "codegen/codegen.h"

namespace ovik {
namespace {

TEST(OperatorTable, PrecedenceClassesFollowTheGrammar) {
  struct Row {
    TokenCode token;
    Precedence precedence;
  };
  const Row rows[] = {
      {TOK_STAR, Precedence::kMultiplying}, {TOK_SLASH, Precedence::kMultiplying},
      {TOK_DIV, Precedence::kMultiplying},  {TOK_MOD, Precedence::kMultiplying},
      {TOK_AND, Precedence::kMultiplying},  {TOK_SHL, Precedence::kMultiplying},
      {TOK_SHR, Precedence::kMultiplying},  {TOK_PLUS, Precedence::kAdding},
      {TOK_MINUS, Precedence::kAdding},     {TOK_OR, Precedence::kAdding},
      {TOK_XOR, Precedence::kAdding},       {TOK_LT, Precedence::kRelational},
      {TOK_LE, Precedence::kRelational},    {TOK_NE, Precedence::kRelational},
      {TOK_EQ, Precedence::kRelational},    {TOK_GT, Precedence::kRelational},
      {TOK_GE, Precedence::kRelational},
  };
  for (const Row& r : rows) {
    const OperatorInfo* o = find_binary_operator(r.token, r.precedence);
    ASSERT_NE(o, nullptr) << r.token;
    EXPECT_EQ(o->node, r.token);
  }
  // `not` is no binary operator, and a token is found only in its own class.
  EXPECT_EQ(find_binary_operator(TOK_NOT, Precedence::kMultiplying), nullptr);
  EXPECT_EQ(find_binary_operator(TOK_PLUS, Precedence::kMultiplying), nullptr);
  EXPECT_EQ(find_binary_operator(TOK_ASSIGN, Precedence::kRelational), nullptr);
}

TEST(OperatorTable, NodeWithoutARowIsAnInternalError) {
  EXPECT_THROW(operator_of(OP_VAR), InternalError);
  EXPECT_THROW(operator_of(0x1FF), InternalError);
  EXPECT_EQ(operator_of(OP_BIT_AND).fold, FoldFamily::kLogical);
}

TEST(TempStack, StatementThatLeavesASlotIsCaughtInDebugBuilds) {
#ifdef NDEBUG
  GTEST_SKIP() << "the statement check is compiled into debug builds only";
#else
  std::ostringstream out, err, asm_text;
  Diagnostics diag(out, err);
  SymbolTable sym(diag);
  DosWriter writer(asm_text);
  NodePool pool(diag);
  CodeGen gen(writer, sym, diag, pool, false);
  const SymbolIndex x = sym.insert_symbol(TOKEN_IDENT, "x");
  sym.set_symbol_type(x, kTypeWord);

  gen.begin_statement();
  gen.load_target_address(x);  // takes the target slot and never gives it back
  EXPECT_THROW(gen.end_statement(), InternalError);

  // x := 1 takes the target and the value slot and gives both back.
  gen.begin_statement();
  gen.load_target_address(x);
  ExprNode one{OP_CONST_WORD, 1, nullptr, nullptr};
  gen.store(x, kTypeWord, gen.emit_expression(&one));
  EXPECT_NO_THROW(gen.end_statement());
#endif
}

}  // namespace
}  // namespace ovik
