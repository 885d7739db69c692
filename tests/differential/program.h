// The random programs of the differential test: a small syntax tree of the
// dialect (types, operators, expressions, statements, routines), the typing
// rules the generator builds it by, its source text and a deep copy.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ovik::differential {

enum class Ty { Bool, Byte, Sint, Word, Int, Real };

enum class Op { Add, Sub, And, Or, Xor, Mul, Div, Mod, Shl, Shr, Slash, Lt, Le, Ne, Eq, Gt, Ge };

struct Expr;
using ExprP = std::unique_ptr<Expr>;

struct Expr {
  enum class Kind { Num, Var, Neg, Not, Bin, Ord, Chr, Call, Index };
  Kind kind = Kind::Num;
  Op op = Op::Add;
  uint32_t value = 0;   // Num
  int ref = -1;         // Var, Index: variable id; Call: routine id
  std::vector<ExprP> kids;  // Index: the index expression
  Ty ty = Ty::Word;     // the expression's type by the dialect's rules
  Ty cmp = Ty::Word;    // a relation: the type its operands are compared in
};

struct Var {
  std::string name;
  Ty ty = Ty::Word;
  int owner = -1;  // -1: global; else the routine whose frame holds it
  bool counter = false;  // a loop counter, or a copy of an array element: no statement reads or writes it
  int elements = 0;      // an array `array [low..elements - 1]`; 0 for a single value
  int low = 0;
};

struct Stmt {
  enum class Kind { Assign, If, While, Repeat, Call };
  Kind kind = Kind::Assign;
  int target = -1;             // Assign: variable id
  ExprP index;                 // Assign to an array element: its index
  ExprP value;                 // Assign
  ExprP cond;                  // If; While and Repeat: the extra condition, or none
  std::vector<Stmt> body;      // If: then-part; loops: body
  std::vector<Stmt> other;     // If: else-part
  bool has_else = false;
  int counter = -1;            // loops
  uint32_t bound = 0;
  int routine = -1;            // Call
  std::vector<ExprP> args;
};

struct Routine {
  std::string name;
  int parent = -1;  // the routine it is declared in; -1 at the top level
  bool is_function = false;
  Ty result = Ty::Word;
  int result_var = -1;
  std::vector<int> params, locals;
  std::vector<int> nested;  // the routines declared inside it, in order
  std::vector<Stmt> body;
};

struct Program {
  std::vector<Var> vars;
  std::vector<Routine> routines;  // a routine comes before the routines nested in it
  std::vector<Stmt> main;
};

int size_class(Ty t);
bool is_signed_type(Ty t);
uint32_t mask_of(Ty t);
const char* type_name(Ty t);
bool is_relation(Op op);
// 1 multiplying, 2 adding, 3 relational.
int level_of(Op op);
const char* spelling(Op op);

// Types of expressions, by the dialect's rules: the wider operand wins, the
// result is signed when either operand is; a number next to a byte operand
// is a byte when it is 0..255 (0..127 next to a `sint`).
Ty combine(const Expr& l, const Expr& r);

// Nodes with their types set by those rules.
ExprP num(uint32_t v);
ExprP var_ref(const Program& p, int id);
ExprP element(const Program& p, int id, ExprP index);
ExprP unary(Expr::Kind k, ExprP a);
ExprP binary(Op op, ExprP l, ExprP r);

bool has_var(const Expr& e);
// Register words the expression needs, counting its own result.
int temps_needed(const Expr& e);
int node_count(const Expr& e);

// The program's source text.
std::string source_text(const Program& p);

// Deep copies.
ExprP clone(const Expr& e);
Stmt clone(const Stmt& s);
Program clone(const Program& p);

}  // namespace ovik::differential
