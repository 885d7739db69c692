// Tree shapes and types built by the expression parser, and the same trees
// after folding, printed as S-expressions.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "expr/expr.h"

namespace ovik {
namespace {

// Parses one expression per call of run, over a symbol table, node pool and diagnostics that live
// as long as the object; the reader, tokenizer and parser are made anew each time. The constructor
// declares the variables the rows use before anything is parsed.
class Trees {
 public:
  Trees() {
    // The same codes are printed in hexadecimal before a tree, so 0x0C appears as c and 0x0D as d.
    declare("w", 0x04);
    declare("v", 0x04);
    declare("b", 0x03);
    declare("i", 0x0C);
    declare("f", 0x01);
    declare("g", 0x01);
    declare("r", 0x0D);
  }

  void declare(const char* name, TypeCode t) { sym_.set_symbol_type(sym_.insert_symbol(TOKEN_IDENT, name), t); }

  // Parses `text` (optionally folds it); returns "type tree".
  std::string run(const std::string& text, bool fold) {
    // The added semicolon ends the expression with a token that is not part of it.
    std::istringstream in(text + " ;");
    SourceReader reader(in);
    Tokenizer tok(reader, sym_, diag_);
    tok.declaration_mode = false;
    tok.advance();
    ExprParser parser(tok, sym_, diag_, pool_);
    ExprNode* root = pool_.allocate();
    TypeCode t = parser.parse_expression(root);
    // The type in t was taken before this step, so the folded column still carries the parser's
    // type and folding shows in the tree alone.
    if (fold) Folder(sym_, diag_, pool_).fold_expression(root);
    std::ostringstream s;
    // The stream stays in hexadecimal after this, so print switches back to decimal for each
    // constant.
    s << std::hex << t << " ";
    print(s, root);
    pool_.free_tree(root);
    return s.str();
  }

 private:
  void print(std::ostream& s, const ExprNode* n) {
    switch (n->op) {
      case OP_CONST_WORD: s << std::dec << n->value; return;
      case OP_CONST_BYTE: s << std::dec << n->value << "b"; return;
      case OP_VAR: s << sym_.spelling(static_cast<SymbolIndex>(n->value)); return;
      default: break;
    }
    // An operator without a case below keeps the ? and so can't match a row, which shows up as a
    // failed comparison.
    const char* name = "?";
    switch (n->op) {
      case OP_ADD: name = "+"; break;
      // Negation and subtraction share OP_SUB, and the missing right operand tells them apart: -w
      // prints as (neg w), w - v as (- w v).
      case OP_SUB: name = n->right ? "-" : "neg"; break;
      case OP_MUL: name = "*"; break;
      case OP_DIVIDE: name = "/"; break;
      case OP_DIV: name = "div"; break;
      case OP_MOD: name = "mod"; break;
      case OP_SHL: name = "shl"; break;
      case OP_SHR: name = "shr"; break;
      case OP_AND: name = "and"; break;
      case OP_OR: name = "or"; break;
      case OP_XOR: name = "xor"; break;
      case OP_BIT_AND: name = "band"; break;
      case OP_BIT_OR: name = "bor"; break;
      case OP_BIT_XOR: name = "bxor"; break;
      case OP_NOT: name = "not"; break;
      case OP_LT: name = "<"; break;
      case OP_EQ: name = "="; break;
      case OP_BYTE_TO_WORD: name = "b2w"; break;
      case OP_WORD_TO_LONG: name = "w2l"; break;
      case OP_BOOL_TO_WORD: name = "f2w"; break;
      default: break;
    }
    // Operands follow recursively, left first, and an absent one is skipped: a sum of b and the
    // byte constant 1 becomes (+ b 1b).
    s << "(" << name;
    if (n->left) { s << " "; print(s, n->left); }
    if (n->right) { s << " "; print(s, n->right); }
    s << ")";
  }

  // Members are initialized in this order: diag_ needs both streams, and sym_ and pool_ need
  // diag_.
  std::ostringstream out_, err_;
  Diagnostics diag_{out_, err_};
  SymbolTable sym_{diag_};
  NodePool pool_{diag_};
};

struct TreeCase {
  const char* text;
  const char* parsed;  // type, then the tree
  // Has the same type prefix as parsed. For w * 8 the tree goes from (* w 8) to (shl w 3), as 8 is
  // 2 to the power 3.
  const char* folded;
};

// Types: 1 boolean, 3 byte, 4 word, c integer, d real.
constexpr TreeCase kCases[] = {
    {"5", "4 5", "4 5"},
    {"-w", "4 (neg w)", "4 (neg w)"},
    {"1 + 2 * 3", "4 (+ 1 (* 2 3))", "4 7"},
    {"w - v - w", "4 (- (- w v) w)", "4 (- (- w v) w)"},
    {"b + 1", "3 (+ b 1b)", "3 (+ b 1b)"},
    {"b + 300", "4 (+ (b2w b) 300)", "4 (+ (b2w b) 300)"},
    {"w + 1", "4 (+ w 1)", "4 (+ w 1)"},
    {"w + b", "4 (+ w (b2w b))", "4 (+ w (b2w b))"},
    {"i + b", "c (+ i (b2w b))", "c (+ i (b2w b))"},
    {"f and g", "1 (and f g)", "1 (and f g)"},
    {"f and w", "4 (band (f2w f) w)", "4 (band (f2w f) w)"},
    {"f or w", "4 (or (f2w f) w)", "4 (or (f2w f) w)"},
    {"w or f", "4 (bor w (f2w f))", "4 (bor w (f2w f))"},
    {"f xor g", "1 (xor f g)", "1 (xor f g)"},
    {"w xor v", "4 (bxor w v)", "4 (bxor w v)"},
    {"w / v", "4 (/ (w2l w) v)", "4 (/ (w2l w) v)"},
    {"w + w / v", "4 (+ w (/ w v))", "4 (+ w (/ w v))"},
    {"10 / w", "4 (/ (w2l 10) w)", "4 (/ (w2l 10) w)"},
    {"w < v", "1 (< w v)", "1 (< w v)"},
    {"3 = w", "1 (= 3 w)", "1 (= w 3)"},
    {"not (w < v)", "1 (not (< w v))", "1 (not (< w v))"},
    {"w * 8", "4 (* w 8)", "4 (shl w 3)"},
    {"w div 4", "4 (div w 4)", "4 (shr w 2)"},
    {"w mod 8", "4 (mod w 8)", "4 (band w 7)"},
    {"w - 5", "4 (- w 5)", "4 (+ w -5)"},
    {"(w + 2) + v", "4 (+ (+ w 2) v)", "4 (+ (+ w v) 2)"},
    {"w + (v + 3)", "4 (+ w (+ v 3))", "4 (+ w (+ v 3))"},
    {"(w + 1) + (v - w)", "4 (+ (+ w 1) (- v w))", "4 (+ (+ w (- v w)) 1)"},
    {"(w + v) + (i - w)", "c (+ (+ w v) (- i w))", "c (+ (- (+ w v) w) i)"},
    {"(w + v) + (v + 3)", "4 (+ (+ w v) (+ v 3))", "4 (+ (+ (+ w v) 3) v)"},
    {"1 < 2", "1 (< 1 2)", "1 -1"},
    {"not 0", "4 (not 0)", "4 -1"},
    {"r + w", "d (+ r (w2l w))", "d (+ r (w2l w))"},
    {"w + r", "d (+ (w2l w) r)", "d (+ (w2l w) r)"},
    {"r / w", "d (/ r (w2l w))", "d (/ r (w2l w))"},
    {"w / b", "4 (/ (w2l w) (b2w b))", "4 (/ (w2l w) (b2w b))"},
    {"r * 2", "d (* r (w2l 2))", "d (* r (w2l 2))"},
    {"(w / v) * 4", "4 (* (/ (w2l w) v) 4)", "4 (shl (/ (w2l w) v) 2)"},
};

TEST(ExpressionTrees, ParsedAndFolded) {
  for (const TreeCase& c : kCases) {
    // Each column gets its own object, so the folded run starts from a fresh symbol table and pool
    // rather than from what the first run left.
    Trees t;
    EXPECT_EQ(t.run(c.text, false), c.parsed) << c.text;
    Trees u;
    EXPECT_EQ(u.run(c.text, true), c.folded) << c.text;
  }
}

}  // namespace
}  // namespace ovik
