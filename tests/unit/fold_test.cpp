// The folding pass as a function on trees: each row builds a tree from a
// small S-expression, folds it, and compares the printed result. Rows follow
// the rules of each operator in the order the folder tries them.
//
// Notation: 5 is a word constant, 5b a byte constant, x y z v are word
// variables; (op left right), (neg e) and (not e) for the unary forms;
// (idx a e) an array element, (call f e...) a function call; (w2l e),
// (b2w e) conversions; (inp e), (chr e), (ord e) built-ins. Relations and
// boolean operators fold to the truth values -1b (0FFh) and 0b. A number
// is as written (-7 is 65529) unless it ends in s, a constant a negation
// made (-7s); a relation compares unsigned unless the parser made it signed
// (s< and so on).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "expr/expr.h"

namespace ovik {
namespace {

// Maps a spelling to its operator code and serves both directions: build looks a spelling up,
// print searches for the code. A binary operator added to the rows needs its one entry here. The
// relations are listed without the s of the signed forms, which build strips first.
const std::map<std::string, uint16_t>& binary_ops() {
  static const std::map<std::string, uint16_t> ops = {
      {"+", OP_ADD},      {"-", OP_SUB},       {"*", OP_MUL},      {"/", OP_DIVIDE},  {"div", OP_DIV},
      {"mod", OP_MOD},    {"shl", OP_SHL},     {"shr", OP_SHR},    {"and", OP_AND},   {"or", OP_OR},
      {"xor", OP_XOR},    {"band", OP_BIT_AND}, {"bor", OP_BIT_OR}, {"bxor", OP_BIT_XOR},
      {"<", OP_LT},       {"<=", OP_LE},       {"<>", OP_NE},      {"=", OP_EQ},      {">", OP_GT},
      {">=", OP_GE},
  };
  return ops;
}

// The operators with one operand that have a code of their own. neg is absent because it shares
// OP_SUB with binary minus; build and print treat it by hand.
const std::map<std::string, uint16_t>& unary_ops() {
  static const std::map<std::string, uint16_t> ops = {
      {"not", OP_NOT}, {"w2l", OP_WORD_TO_LONG}, {"b2w", OP_BYTE_TO_WORD}, {"inp", OP_INP},
      {"chr", OP_CHR}, {"ord", OP_ORD},
  };
  return ops;
}

// Turns the text of a row into a tree, folds it and turns the result back into text. build
// descends recursively through text_, with word and at_close moving the shared cursor pos_; the
// nodes come from pool_, and fold gives them back before it returns. err_ is never cleared, so a
// second stop on the same bench would report the first message as well; the tests make a new bench
// for each row.
class FoldBench {
 public:
  // Gives the names in the rows their types. The codes combine: a is 0x20 with the word type 0x04,
  // f is 0x40 with 0x04, and p is 0x40 with no result type. u has type 0, which the fold reports
  // as an undefined symbol.
  FoldBench() {
    for (const char* name : {"x", "y", "z", "v"}) declare(name, 0x04);
    declare("i", 0x0C);  // integer
    declare("r", 0x0D);  // real
    declare("g", 0x01);  // boolean
    declare("a", 0x24);  // word array
    declare("f", 0x44);  // word function
    declare("p", 0x40);  // procedure
    declare("u", 0x00);  // entered but never declared
  }

  // Folds the tree written in `text`; returns the printed result, or the
  // error stream's text when the fold stopped the compilation.
  std::string fold(const std::string& text) {
    // Starts the cursor again, since an earlier call leaves it at the end of its own text.
    pos_ = 0;
    text_ = text;
    ExprNode* root = pool_.allocate();
    build(root);
    std::string result;
    try {
      // A CompileStop leaves before print runs, so a stopped fold reports the exit code and
      // message and no tree.
      Folder(sym_, diag_, pool_).fold_expression(root);
      result = print(root);
    } catch (const CompileStop& stop) {
      result = "stop " + std::to_string(stop.exit_code) + ": " + err_.str();
    }
    // Reached on both paths, and only after printing, which still needs the nodes. After a stop
    // the tree may be partly rewritten, and it is released the same way.
    pool_.free_tree(root);
    return result;
  }

  // Nodes allocated and not yet given back. Once fold has returned, a count above zero means nodes
  // that were cut from the tree without being freed.
  size_t live_nodes() const { return pool_.live(); }

 private:
  void declare(const char* name, TypeCode t) { sym_.set_symbol_type(sym_.insert_symbol(TOKEN_IDENT, name), t); }

  // Returns the next word and moves past it. A parenthesis is a word by itself even with no space
  // around it, so (idx a 5) is read as five words, the first and last being the parentheses. At
  // the end of the text the result is empty.
  std::string word() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    size_t start = pos_;
    if (pos_ < text_.size() && (text_[pos_] == '(' || text_[pos_] == ')')) return text_.substr(pos_++, 1);
    while (pos_ < text_.size() && text_[pos_] != ' ' && text_[pos_] != '(' && text_[pos_] != ')') ++pos_;
    return text_.substr(start, pos_ - start);
  }

  // Looks ahead without taking the parenthesis, which stays for the last word() call in build. The
  // end of the text does not count as a close, so the argument list of a row must have its
  // parenthesis.
  bool at_close() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    return pos_ < text_.size() && text_[pos_] == ')';
  }

  // Hands the new node to the caller, who has to link it into the tree, because free_tree releases
  // only what it can reach from the root.
  ExprNode* child() {
    ExprNode* n = pool_.allocate();
    build(n);
    return n;
  }

  // Fills `n` from the text.
  void build(ExprNode* n) {
    std::string w = word();
    if (w != "(") {
      // A leading minus means a number here, because the operator - is read only after an opening
      // parenthesis, further down.
      if (std::isdigit(static_cast<unsigned char>(w[0])) || w[0] == '-') {
        const bool byte = w.back() == 'b';
        // strtol stops at a b or s suffix. The low 16 bits are then stored as a signed value:
        // 40000 becomes -25536, and 65529 is stored just like -7, so print shows both spellings as
        // the negative number.
        long v = std::strtol(w.c_str(), nullptr, 10);
        *n = ExprNode{byte ? OP_CONST_BYTE : OP_CONST_WORD, static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF)),
                      nullptr, nullptr};
        // With the mark the fold takes the value as negative: (div -7s 2) gives -3, while (div -7
        // 2) divides 65529 and gives 32764.
        if (w.back() == 's') n->flags = EXPR_SIGNED_CONSTANT;
        return;
      }
      *n = ExprNode{OP_VAR, static_cast<int16_t>(sym_.lookup_symbol(w)), pool_.allocate(), nullptr};
      return;
    }
    // Two forms below have no entry in the operator tables. neg is an OP_SUB with no right
    // operand. raw-index is an OP_INDEX with no variable above it, a tree made to reach the
    // folder's answer to a node kind it has no rule for.
    std::string op = word();
    if (op == "idx" || op == "call") {
      *n = ExprNode{OP_VAR, static_cast<int16_t>(sym_.lookup_symbol(word())), pool_.allocate(), nullptr};
      // The symbol's type is not checked against the form, so a row can index a scalar or call a
      // variable, as (idx x 1) and (call x 1) do, and reach the folder's own checks.
      ExprNode* access = n->left;
      access->op = op == "idx" ? OP_INDEX : OP_CALL;
      if (op == "idx") {
        access->left = child();
      } else {
        access->left = pool_.allocate();  // stays OP_NONE for an empty list
        // Arguments form a chain: each OP_ARG link holds its argument in left and the next link in
        // right. The first link already exists, so a new one is allocated from the second argument
        // on.
        ExprNode* link = access->left;
        int count = 0;
        while (!at_close()) {
          if (count > 0) {
            link->right = pool_.allocate();
            link = link->right;
          }
          link->op = OP_ARG;
          link->left = child();
          ++count;
        }
        // Two or more arguments end in an unfilled link, a single one ends in null. The row with
        // three arguments therefore has three OP_ARG links and a fourth that holds nothing.
        if (count > 1) link->right = pool_.allocate();  // the unfilled terminator
      }
    } else if (op == "neg") {
      *n = ExprNode{OP_SUB, -1, child(), nullptr};
    } else if (op == "raw-index") {
      *n = ExprNode{OP_INDEX, -1, child(), nullptr};
    } else if (unary_ops().count(op)) {
      *n = ExprNode{unary_ops().at(op), 0, child(), nullptr};
    } else {
      // An s counts as the signed mark only when the rest is itself an operator: s< leaves <,
      // which is in the table, but shl leaves hl, which is not, so shifts keep their full name. A
      // misspelled operator makes at() throw, which fails the test.
      const bool signed_relation = op.size() > 1 && op[0] == 's' && binary_ops().count(op.substr(1));
      // The left operand has to be read first, since both calls move the same cursor and it comes
      // first in the text.
      ExprNode* l = child();
      ExprNode* r = child();
      *n = ExprNode{binary_ops().at(signed_relation ? op.substr(1) : op), -1, l, r};
      // The mark travels in value, which is otherwise -1 in a binary node. (s> 40000 1) compares
      // -25536 with 1 and folds to 0, whereas (> 40000 1) compares 40000 and folds to -1.
      if (signed_relation) n->value = kSignedRelation;
    }
    // Ends every parenthesized form, nested ones included; numbers and plain names have returned
    // before this point.
    word();  // ")"
  }

  // Writes the notation that build reads, except for the signed marks: a constant loses its s and
  // a signed relation prints like the unsigned one, so the expected text can't tell whether a mark
  // survived. An operator node must have a left operand; only the right one may be absent.
  std::string print(const ExprNode* n) {
    switch (n->op) {
      case OP_CONST_WORD: return std::to_string(n->value);
      case OP_CONST_BYTE: return std::to_string(n->value) + "b";
      case OP_VAR: {
        std::string name(sym_.spelling(static_cast<SymbolIndex>(n->value)));
        // build gives a plain variable an access node too, left unfilled, so op can be read
        // without a null check. Neither OP_INDEX nor OP_CALL then means the bare name.
        const ExprNode* access = n->left;
        if (access->op == OP_INDEX) return "(idx " + name + " " + print(access->left) + ")";
        if (access->op != OP_CALL) return name;
        std::string s = "(call " + name;
        // Stops at null after a single argument and at the unfilled link after several. For an
        // empty list the first link is not an OP_ARG, so nothing is added.
        for (const ExprNode* link = access->left; link && link->op == OP_ARG; link = link->right)
          s += " " + print(link->left);
        return s + ")";
      }
      default: break;
    }
    std::string name = "?";
    if (n->op == OP_SUB && !n->right) name = "neg";
    // The test for ? protects neg: the entry for - has the same code, OP_SUB, and would replace
    // it. A code found in neither table prints as ?.
    for (const auto& [k, v] : binary_ops())
      if (v == n->op && name == "?") name = k;
    for (const auto& [k, v] : unary_ops())
      if (v == n->op) name = k;
    std::string s = "(" + name + " " + print(n->left);
    if (n->right) s += " " + print(n->right);
    return s + ")";
  }

  // The order matters: diag_ is built on the two streams, and sym_ and pool_ on diag_.
  std::ostringstream out_, err_;
  Diagnostics diag_{out_, err_};
  SymbolTable sym_{diag_};
  NodePool pool_{diag_};
  std::string text_;
  size_t pos_ = 0;
};

struct FoldCase {
  // Only labels a failure. Several rows may share one label, so the tests print the tree beside
  // it.
  const char* rule;
  const char* tree;
  // What print makes of the folded tree, or "stop", the exit code and the text of the error
  // stream.
  const char* folded;
};

const std::string kDivideByZero = "stop 1: line 0: divide by zero detected\n";

// Results wrap at 16 bits, and some rewrites are followed by another pass, so a row can take
// several steps. In (* (* x 3) 43691) the constants give 131073, which wraps to 1, and multiplying
// by 1 leaves x; with 21848 the product 65544 wraps to 8 and becomes a shift by 3. 30000 added
// twice gathers to 60000, printed as -5536. A shift by 35 uses the low five bits, 3, so 1 becomes
// 8. Unsigned, 63077 is 28 times 2235 with 497 left over, which gives the div and mod rows.
const FoldCase kCases[] = {
    // Leaves, references and nodes whose operand alone is processed.
    {"word constant", "5", "5"},
    {"byte constant", "5b", "5b"},
    {"plain variable", "x", "x"},
    {"index expression folded", "(idx a (+ 2 3))", "(idx a 5)"},
    {"arguments folded, one", "(call f (* 2 3))", "(call f 6)"},
    {"arguments folded, three", "(call f (+ 1 1) x (- x 0))", "(call f 2 x x)"},
    {"empty argument list", "(call f)", "(call f)"},
    {"conversion over a constant stays", "(w2l 10)", "(w2l 10)"},
    {"conversion: operand folded", "(b2w (+ 1 2))", "(b2w 3)"},
    {"inp: operand folded", "(inp (+ 8000 2))", "(inp 8002)"},
    {"chr over a constant stays", "(chr 300)", "(chr 300)"},
    {"ord: operand folded", "(ord (* 2 2))", "(ord 4)"},

    // Unary operators.
    {"not of a constant", "(not 0)", "-1"},
    {"not of a constant", "(not 5)", "-6"},
    {"not of a truth value", "(not (< 1 2))", "0"},
    {"not of a variable", "(not x)", "(not x)"},
    {"negation of a constant", "(neg 5)", "-5"},
    {"negation wraps", "(neg -32768)", "-32768"},
    {"negation of a variable", "(neg x)", "(neg x)"},

    // Boolean and bitwise operators: 1. both constant, 2. swap.
    {"and: both constant", "(and 5 3)", "-1"},
    {"and: both constant", "(and 5 0)", "0"},
    {"or: both constant", "(or 0 7)", "-1"},
    {"or: both constant", "(or 0 0)", "0"},
    {"xor: both constant", "(xor 3 0)", "-1"},
    {"xor: both constant", "(xor 3 5)", "0"},
    {"xor of truth values", "(xor (< 1 2) (< 2 1))", "-1"},
    {"ord of a truth value is 1", "(ord (< 1 2))", "(ord 1)"},
    {"ord of not of a truth value", "(ord (not (< 2 1)))", "(ord 1)"},
    {"ord of a number keeps it", "(ord (+ 1 2))", "(ord 3)"},
    {"a truth compared with a boolean is a byte", "(= (< 1 2) g)", "(= g -1b)"},
    {"a truth compared with a word stays a word", "(= (< 1 2) x)", "(= x -1)"},
    {"bitwise and", "(band 12 10)", "8"},
    {"bitwise or", "(bor 12 10)", "14"},
    {"bitwise xor", "(bxor 12 10)", "6"},
    {"bitwise and of bytes gives a word", "(band 12b 10)", "8"},
    {"swap a constant to the right", "(band 5 x)", "(band x 5)"},
    {"swap a byte constant", "(bor 5b x)", "(bor x 5b)"},
    {"swap, boolean xor", "(xor (< 2 1) x)", "(xor x 0)"},

    // Comparisons: 1. both constant (signed as the parser decided, else
    // unsigned, like the code), 2. = and <> swap.
    {"< holds", "(< 1 2)", "-1"},
    {"< fails", "(< 2 1)", "0"},
    {"unsigned: 40000 is a number", "(> 40000 1)", "-1"},
    {"unsigned: 39760 < 17 fails", "(< 39760 17)", "0"},
    {"signed: 40000 is negative", "(s> 40000 1)", "0"},
    {"<=", "(<= 3 3)", "-1"},
    {"<>", "(<> 3 3)", "0"},
    {"=", "(= 3 3)", "-1"},
    {">= signed", "(s>= -1s 0)", "0"},
    {">= unsigned: 65535", "(>= 65535 0)", "-1"},
    {"unsigned relation of bytes", "(< 200b 100b)", "0"},
    {"= swaps", "(= 3 x)", "(= x 3)"},
    {"<> swaps", "(<> 3 x)", "(<> x 3)"},
    {"< never swaps", "(< 3 x)", "(< 3 x)"},
    {">= never swaps", "(>= 3 x)", "(>= 3 x)"},

    // Shifts: both constant; the count is the low five bits.
    {"shl", "(shl 1 4)", "16"},
    {"shl wraps at 16 bits", "(shl 16384 1)", "-32768"},
    {"shl by 16", "(shl 1 16)", "0"},
    {"shl by 35 is by 3", "(shl 1 35)", "8"},
    {"shl by 255 is by 31", "(shl 1 255)", "0"},
    {"shl by -1 is by 31", "(shl 1 -1)", "0"},
    {"shl by -28 is by 4", "(shl 1 -28)", "16"},
    {"shr is logical", "(shr -2 1)", "32767"},
    {"shr by 15", "(shr -32768 15)", "1"},
    {"shr by 16, negative", "(shr -32768 16)", "0"},
    {"shr by 16, positive", "(shr 32767 16)", "0"},
    {"shr by 35 is by 3", "(shr 16 35)", "2"},
    {"shr by 255 is by 31", "(shr 100 255)", "0"},
    {"shr by -1 is by 31", "(shr -100 -1)", "0"},
    {"shift of a variable", "(shl x 3)", "(shl x 3)"},

    // *: 1. both constant, 2. swap, 3. by 0, 4. by 1, 5. powers of two,
    // 6. and 7. nested with a constant, 8. nested constant on the left.
    {"* both constant wraps", "(* 300 300)", "24464"},
    {"* -32768 by -1", "(* -32768 -1)", "-32768"},
    {"* 256 by 256", "(* 256 256)", "0"},
    {"* swap", "(* 3 x)", "(* x 3)"},
    {"* swap, again: shift", "(* 8 x)", "(shl x 3)"},
    {"* by 0", "(* x 0)", "0"},
    {"* by 1", "(* x 1)", "x"},
    {"* by 2", "(* x 2)", "(shl x 1)"},
    {"* by 128", "(* x 128)", "(shl x 7)"},
    {"* by a byte 4", "(* x 4b)", "(shl x 2b)"},
    {"* by 256 stays", "(* x 256)", "(* x 256)"},
    {"* by 3 stays", "(* x 3)", "(* x 3)"},
    {"(x * c1) * c2", "(* (* x 3) 5)", "(* x 15)"},
    {"(x * c1) * c2, again: by 1", "(* (* x 3) 43691)", "x"},
    {"(x * c1) * c2, again: shift", "(* (* x 3) 21848)", "(shl x 3)"},
    {"(x * c1) * y", "(* (* x 3) y)", "(* (* x y) 3)"},
    {"(c1 * x) * c2: the inner swap comes first", "(* (* 3 x) 5)", "(* x 15)"},
    {"(x * c1) * c2 wraps", "(* (* x 256) 256)", "0"},

    // +: 1. both constant, 2. swap, 3. + 0, 4. and 5. negations,
    // 6. and 7. nested with a constant, 8. (c1 - x) + c2, 9. regrouping.
    {"+ both constant", "(+ 2 (* 3 4))", "14"},
    {"+ wraps", "(+ 32767 1)", "-32768"},
    {"+ swap", "(+ 5 x)", "(+ x 5)"},
    {"+ swap of a number above 32767", "(+ 40000 x)", "(+ x -25536)"},
    {"a number above 32767 goes right of bytes too", "(+ 48687 (b2w 5b))", "(+ (b2w 5b) -16849)"},
    {"a negated number goes right of bytes", "(+ -5s (b2w 5b))", "(+ (b2w 5b) -5)"},
    {"a difference of numbers goes right of bytes", "(+ (- 0 5) (b2w 5b))", "(+ (b2w 5b) -5)"},
    {"a number above 32767 stays right of bytes", "(+ (b2w 5b) 48687)", "(+ (b2w 5b) -16849)"},
    {"a byte minus a number stays a difference", "(- (b2w 5b) 16849)", "(+ (b2w 5b) -16849)"},
    {"+ swap, again: + 0", "(+ 0 x)", "x"},
    {"+ 0", "(+ x 0)", "x"},
    {"x + (-y)", "(+ x (neg y))", "(- x y)"},
    {"(-x) + y", "(+ (neg x) y)", "(- y x)"},
    {"four-byte x + (-y) of a word keeps the negation", "(+ r (neg x))", "(+ r (neg x))"},
    {"(-y) + four-byte x of a word keeps the negation", "(+ (neg x) r)", "(+ (neg x) r)"},
    {"(x + c1) + c2", "(+ (+ x 2) 3)", "(+ x 5)"},
    {"(x + c1) + c2, again: + 0", "(+ (+ x 2) -2)", "x"},
    {"(x + c1) + c2 wraps", "(+ (+ x 32767) 1)", "(+ x -32768)"},
    {"(b + c1) + c2 above 32767 gathered", "(+ (+ (b2w 5b) 30000) 30000)", "(+ (b2w 5b) -5536)"},
    {"(b + c1) - c2 gathered", "(- (+ (b2w 5b) 5) 10)", "(+ (b2w 5b) -5)"},
    {"(x + c1) + y", "(+ (+ x 2) y)", "(+ (+ x y) 2)"},
    {"(c1 - x) + c2", "(+ (- 5 x) 3)", "(- 8 x)"},
    {"L + (c + d)", "(+ (+ x y) (+ z v))", "(+ (+ (+ x y) v) z)"},
    {"L + (c - d)", "(+ (+ x y) (- z v))", "(+ (- (+ x y) v) z)"},
    {"L + (c + 3): no further pass", "(+ (+ x y) (+ z 3))", "(+ (+ (+ x y) 3) z)"},

    // Binary -: 1. both constant, 2. - 0, 3. - c, 4. - (-y).
    {"- both constant", "(- 5 7)", "-2"},
    {"- wraps", "(- -32768 1)", "32767"},
    {"- 0", "(- x 0)", "x"},
    {"- c becomes + (-c)", "(- x 5)", "(+ x -5)"},
    {"- -32768 negates to itself", "(- x -32768)", "(+ x -32768)"},
    {"- c, again: (x + c1) + c2", "(- (+ x 5) 5)", "x"},
    {"x - (-y)", "(- x (neg y))", "(+ x y)"},
    {"four-byte x - (-y) of a word keeps the negation", "(- r (neg x))", "(- r (neg x))"},
    {"four-byte x - (-y) of an integer", "(- r (neg i))", "(+ r i)"},
    {"four-byte x - (-y) of four bytes", "(- x (neg r))", "(+ x r)"},
    {"constant on the left stays", "(- 5 x)", "(- 5 x)"},

    // /: only both constant.
    {"/ both constant", "(/ 10 2)", "5"},
    {"/ truncates", "(/ -7 2)", "-3"},
    {"/ -32768 by -1 wraps", "(/ -32768 -1)", "-32768"},
    {"/ of a variable stays", "(/ x 2)", "(/ x 2)"},
    {"/ of a converted constant stays", "(/ (w2l 10) 2)", "(/ (w2l 10) 2)"},
    {"/ by the constant 0", "(/ 5 0)", kDivideByZero.c_str()},
    {"/ of a variable by 0", "(/ x 0)", kDivideByZero.c_str()},
    {"/ of a converted constant by 0", "(/ (w2l 10) 0)", kDivideByZero.c_str()},

    // div: 1. both constant, 2. by 0, 3. by 1, 4. powers of two up to 256.
    {"div truncates", "(div -7s 2)", "-3"},
    {"div by a negative", "(div 7 -2s)", "-3"},
    {"div -32768 by -1 wraps", "(div -32768s -1s)", "-32768"},
    {"div of two numbers is unsigned", "(div 63077 2235)", "28"},
    {"div of two numbers: 65529 by 2", "(div -7 2)", "32764"},
    {"div of a difference of numbers is signed", "(div (- 0 7) 2)", "-3"},
    {"div constant by 0", "(div 6 0)", kDivideByZero.c_str()},
    {"div by 0", "(div x 0)", kDivideByZero.c_str()},
    {"div by 1", "(div x 1)", "x"},
    {"div by 2", "(div x 2)", "(shr x 1)"},
    {"div by 256", "(div x 256)", "(shr x 8)"},
    {"div by 512 stays", "(div x 512)", "(div x 512)"},
    {"div by 2 of a signed value stays", "(div i 2)", "(div i 2)"},
    {"div by 2 of a signed sum stays", "(div (+ x i) 2)", "(div (+ x i) 2)"},
    {"div by 2 of a negation stays", "(div (neg x) 2)", "(div (neg x) 2)"},
    {"div by 8 of a four-byte value stays", "(div r 8)", "(div r 8)"},
    {"div by 8 of a widened word", "(div (w2l x) 8)", "(shr (w2l x) 3)"},
    {"div by 8 of a quotient of words", "(div (/ (w2l x) y) 8)", "(shr (/ (w2l x) y) 3)"},
    {"div by 8 of a quotient by a signed word stays", "(div (/ (w2l x) i) 8)", "(div (/ (w2l x) i) 8)"},

    // mod: 1. both constant, 2. by 0, 3. by 1, 4. powers of two up to 128.
    {"mod has the dividend's sign", "(mod -7s 2)", "-1"},
    {"mod by a negative", "(mod 7 -2s)", "1"},
    {"mod -32768 by -1", "(mod -32768s -1s)", "0"},
    {"mod of two numbers is unsigned", "(mod 63077 2235)", "497"},
    {"mod of two numbers: 65529 by 2", "(mod -7 2)", "1"},
    {"mod constant by 0", "(mod 6 0)", kDivideByZero.c_str()},
    {"mod by 0", "(mod x 0)", kDivideByZero.c_str()},
    {"mod by 1", "(mod x 1)", "0"},
    {"mod by 16", "(mod x 16)", "(band x 15)"},
    {"mod by 128", "(mod x 128)", "(band x 127)"},
    {"mod by 256 stays", "(mod x 256)", "(mod x 256)"},
    {"mod by 4 of a signed value stays", "(mod i 4)", "(mod i 4)"},
    {"mod by 4 of a four-byte value stays", "(mod r 4)", "(mod r 4)"},
    {"mod by 2 of a constant-led sum", "(mod (+ 1 x) 2)", "(band (+ x 1) 1)"},

    // The reference checks repeated on trees the parser would not build.
    {"undefined symbol", "u", "stop 1: line 0: error: undefined symbol\n"},
    {"index of a routine", "(idx p 1)", "stop 1: line 0: error: function/procedure unexpected\n"},
    {"index of a scalar", "(idx x 1)", "stop 1: line 0: error: expected array name\n"},
    {"call of a variable", "(call x 1)", "stop 1: line 0: error: expected function/procedure\n"},
    {"call of a procedure", "(call p 1)", "stop 1: line 0: error: expected function\n"},
    {"a node kind without a rule", "(+ x (raw-index 1))",
     "stop 1: error: expected ID but found [\nline 0: syntax error\n"},
};

TEST(Folding, RulesInOrder) {
  for (const FoldCase& c : kCases) {
    // A bench per row keeps the error text of one stopped fold out of the next row's result.
    FoldBench bench;
    EXPECT_EQ(bench.fold(c.tree), c.folded) << c.rule << ": " << c.tree;
  }
}

// Every node a rewrite drops goes back to the pool.
TEST(Folding, DroppedNodesAreFreed) {
  for (const FoldCase& c : kCases) {
    FoldBench bench;
    // The text is ignored here, as the test above compares it. Rows that stop count as well: their
    // trees must also be released in full after the exception.
    bench.fold(c.tree);
    // fold has already freed what the root still reached. (* x 0) is built from four nodes, the
    // product, x, its access node and the 0, and prints as a single constant; a node the rewrite
    // unlinked and did not free would still be counted here.
    EXPECT_EQ(bench.live_nodes(), 0u) << c.rule << ": " << c.tree;
  }
}

}  // namespace
}  // namespace ovik
