// The rules cited by number are the generator's, listed in generator.h.
#include "program.h"

#include <algorithm>

namespace ovik::differential {

// Builds the syntax trees of the random programs, measures them, prints them as source text and
// copies them. The node builders work bottom-up: each takes finished operands, derives the new
// node's type from theirs through `combine`, then takes ownership of them. The measuring functions
// and `Printer` only read the finished tree, and `Printer` sets parentheses by the operator levels
// given here. The numbers for a type's size rise with its width, so the wider of two types is
// found with a plain maximum.
int size_class(Ty t) { return t == Ty::Bool ? 1 : t == Ty::Byte || t == Ty::Sint ? 3 : t == Ty::Real ? 5 : 4; }
bool is_signed_type(Ty t) { return t == Ty::Sint || t == Ty::Int || t == Ty::Real; }
// A boolean shares the 0xFF mask of the byte types, so its whole byte pattern is kept and not just
// bit 0.
uint32_t mask_of(Ty t) { return size_class(t) == 5 ? 0xFFFFFFFFu : size_class(t) == 4 ? 0xFFFFu : 0xFFu; }
const char* type_name(Ty t) {
  switch (t) {
    case Ty::Bool: return "boolean";
    case Ty::Byte: return "byte";
    case Ty::Sint: return "sint";
    case Ty::Word: return "word";
    case Ty::Int: return "integer";
    case Ty::Real: return "real";
  }
  return "?";
}

// Rests on the order of `Op`: the relations are its last members, from `Lt` on. An operator added
// after `Lt` would count as a relation.
bool is_relation(Op op) { return op >= Op::Lt; }
int level_of(Op op) {
  switch (op) {
    case Op::Mul: case Op::Div: case Op::Mod: case Op::And: case Op::Shl: case Op::Shr: case Op::Slash: return 1;
    case Op::Add: case Op::Sub: case Op::Or: case Op::Xor: return 2;
    default: return 3;
  }
}
const char* spelling(Op op) {
  static const char* const names[] = {"+", "-", "and", "or", "xor", "*", "div", "mod",
                                      "shl", "shr", "/", "<", "<=", "<>", "=", ">", ">="};
  // The table is indexed by the enum's value, so its entries must stay in the order of `Op`.
  return names[static_cast<int>(op)];
}

namespace {
// A number fits next to a byte operand: 0..255, or 0..127 next to a `sint`.
bool fits_byte(const Expr& n, Ty other) {
  // 200 fits next to a byte but not next to a `sint`, where it keeps its type Word.
  return n.kind == Expr::Kind::Num && size_class(other) == 3 && n.value <= (other == Ty::Sint ? 127u : 255u);
}
}  // namespace

Ty combine(const Expr& l, const Expr& r) {
  Ty tl = l.ty, tr = r.ty;
  // `num` types every number Word, and here a fitting one takes its neighbour's type: byte + 200
  // is Byte, while `sint` + 200 stays `sint` with Word and gives Int. Two numbers stay Word, since
  // neither has a byte neighbour.
  if (fits_byte(l, tr)) tl = tr;
  if (fits_byte(r, tl)) tr = tl;
  if (tl == Ty::Bool && tr == Ty::Bool) return Ty::Bool;
  if (tl == Ty::Real || tr == Ty::Real) return Ty::Real;
  const int c = std::max(size_class(tl), size_class(tr));
  const bool s = is_signed_type(tl) || is_signed_type(tr);
  return c == 4 ? (s ? Ty::Int : Ty::Word) : (s ? Ty::Sint : Ty::Byte);
}

ExprP num(uint32_t v) {
  auto e = std::make_unique<Expr>();
  e->kind = Expr::Kind::Num;
  // Only the low 16 bits are kept, so 65541 becomes 5.
  e->value = v & 0xFFFFu;
  e->ty = Ty::Word;
  return e;
}

ExprP var_ref(const Program& p, int id) {
  auto e = std::make_unique<Expr>();
  e->kind = Expr::Kind::Var;
  e->ref = id;
  e->ty = p.vars[id].ty;
  return e;
}

ExprP element(const Program& p, int id, ExprP index) {
  auto e = std::make_unique<Expr>();
  e->kind = Expr::Kind::Index;
  e->ref = id;
  e->ty = p.vars[id].ty;
  e->kids.push_back(std::move(index));
  return e;
}

ExprP unary(Expr::Kind k, ExprP a) {
  auto e = std::make_unique<Expr>();
  e->kind = k;
  // The type is read from `a` before `a` is moved into the node. A negation or `not` keeps its
  // operand's type, so a negated byte is still typed Byte.
  e->ty = k == Expr::Kind::Ord ? (is_signed_type(a->ty) ? Ty::Int : Ty::Word) : k == Expr::Kind::Chr ? Ty::Byte : a->ty;
  e->kids.push_back(std::move(a));
  return e;
}

ExprP binary(Op op, ExprP l, ExprP r) {
  auto e = std::make_unique<Expr>();
  e->kind = Expr::Kind::Bin;
  e->op = op;
  // `/` is Real whatever its operands are. The operands must still be in place here, as they are
  // moved away below.
  const Ty t = op == Op::Slash ? Ty::Real : combine(*l, *r);
  if (is_relation(op)) {
    // A relation has two types: a word compared with a `real` has `cmp` Real, while the node
    // itself is Bool.
    e->cmp = t;
    e->ty = Ty::Bool;
  } else {
    e->ty = t;
  }
  e->kids.push_back(std::move(l));
  e->kids.push_back(std::move(r));
  return e;
}

// Calls and array elements count as variables even when their arguments or index are plain
// numbers.
bool has_var(const Expr& e) {
  if (e.kind == Expr::Kind::Var || e.kind == Expr::Kind::Call || e.kind == Expr::Kind::Index) return true;
  for (const auto& k : e.kids)
    if (has_var(*k)) return true;
  return false;
}

namespace {
// Whether a value may count as signed: an integer, a negation, a byte
// difference, or an operator over one.
bool maybe_signed(const Expr& e) {
  if (is_signed_type(e.ty) || e.kind == Expr::Kind::Neg) return true;
  // A byte difference is typed Byte but can be negative: 3 - 5 is -2.
  if (e.kind == Expr::Kind::Bin && e.op == Op::Sub && e.ty == Ty::Byte) return true;
  // The result is a boolean, so signed operands below a relation do not matter.
  if (e.kind == Expr::Kind::Bin && is_relation(e.op)) return false;
  if (e.kind == Expr::Kind::Bin || e.kind == Expr::Kind::Ord || e.kind == Expr::Kind::Not)
    for (const auto& k : e.kids)
      if (maybe_signed(*k)) return true;
  return false;
}
}  // namespace

int temps_needed(const Expr& e) {
  // A four-byte value takes two words.
  const int words = e.ty == Ty::Real || (e.kind == Expr::Kind::Bin && is_relation(e.op) && e.cmp == Ty::Real) ? 2 : 1;
  if (e.kind == Expr::Kind::Bin && is_relation(e.op) && e.cmp != Ty::Real) {
    // A signed operand next to an unsigned one may be compared in four
    // bytes: two words for each operand.
    const bool both_int = is_signed_type(e.kids[0]->ty) && is_signed_type(e.kids[1]->ty);
    // For a word compared with an integer this gives max(2, 2 + 2) = 4, against 2 for two
    // integers. A number is typed Word, so an integer compared with 5 also counts 4.
    if (!both_int && (maybe_signed(*e.kids[0]) || maybe_signed(*e.kids[1])))
      return std::max(std::max(temps_needed(*e.kids[0]), 2), 2 + std::max(temps_needed(*e.kids[1]), 2));
  }
  switch (e.kind) {
    // The left result is held while the right side is computed. With words, (a + b) + c needs
    // max(2, 1 + 1) = 2, but a + (b + c) needs max(1, 2 + 1) = 3.
    case Expr::Kind::Bin: return std::max(temps_needed(*e.kids[0]), temps_needed(*e.kids[1]) + words);
    case Expr::Kind::Call: {
      int n = 1;
      // The needs of the arguments are not added up; the neediest one decides.
      for (const auto& k : e.kids) n = std::max(n, temps_needed(*k));
      return n;
    }
    case Expr::Kind::Num: case Expr::Kind::Var: return words;
    case Expr::Kind::Index: return std::max(2, temps_needed(*e.kids[0]) + 1);
    default: return std::max(words, temps_needed(*e.kids[0]));
  }
}

int node_count(const Expr& e) {
  int n = 1;
  for (const auto& k : e.kids) n += node_count(*k);
  return n;
}

// ---------------------------------------------------------------------------
// Source text

namespace {

// Expression methods return their text, while statement and routine methods append to `out_`. The
// program is held by reference and must outlive the printer.
class Printer {
 public:
  explicit Printer(const Program& p) : p_(p) {}

  std::string program() {
    out_ = "program diff(port);\n";
    for (const Var& v : p_.vars)
      if (v.owner < 0) out_ += declaration(v);
    // Nested routines are left to `routine`, which prints them inside their parent; here they
    // would be declared a second time.
    for (const Routine& r : p_.routines)
      if (r.parent < 0) routine(r);
    out_ += "begin\n";
    block_items(p_.main, 1);
    out_ += "\nend.\n";
    return out_;
  }

  std::string expr(const Expr& e) {
    switch (e.kind) {
      case Expr::Kind::Num: return std::to_string(e.value);
      case Expr::Kind::Var: return p_.vars[e.ref].name;
      case Expr::Kind::Index: return p_.vars[e.ref].name + "[" + expr(*e.kids[0]) + "]";
      case Expr::Kind::Neg: {
        std::string a = operand(*e.kids[0], 0);
        // Only a nested negation starts with a minus sign, and it is printed as -(-a) so that two
        // signs never meet.
        return a[0] == '-' ? "-(" + a + ")" : "-" + a;
      }
      case Expr::Kind::Not: return "not " + operand(*e.kids[0], 0);
      case Expr::Kind::Ord: return "ord(" + expr(*e.kids[0]) + ")";
      case Expr::Kind::Chr: return "chr(" + expr(*e.kids[0]) + ")";
      case Expr::Kind::Call: return call(e.ref, e.kids);
      case Expr::Kind::Bin: {
        const int l = level_of(e.op);
        // A `/` operand of a multiplying operator stands in parentheses
        // (rule 19).
        auto side = [&](const Expr& k, int max_level) {
          const bool quotient = l == 1 && k.kind == Expr::Kind::Bin && k.op == Op::Slash;
          return quotient ? "(" + expr(k) + ")" : operand(k, max_level);
        };
        // Operators of one level group from the left, so the left side may have the same level but
        // the right side must bind tighter: (a - b) - c prints without parentheses, a - (b - c)
        // keeps them.
        return side(*e.kids[0], l) + " " + spelling(e.op) + " " + side(*e.kids[1], l - 1);
      }
    }
    return "?";
  }

 private:
  // Everything but a binary operator has level 0, so a limit of 0 in `operand` puts parentheses
  // around any binary operand, as in not (a and b).
  static int level(const Expr& e) { return e.kind == Expr::Kind::Bin ? level_of(e.op) : 0; }
  // The operand text, in parentheses when it binds looser than `max_level`.
  std::string operand(const Expr& e, int max_level) {
    std::string s = expr(e);
    return level(e) > max_level ? "(" + s + ")" : s;
  }
  std::string call(int routine, const std::vector<ExprP>& args) {
    std::string s = p_.routines[routine].name;
    // Pascal has no empty argument list, so a call without arguments is the bare name.
    if (args.empty()) return s;
    s += "(";
    for (std::size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + expr(*args[i]);
    return s + ")";
  }
  void indent(int depth) { out_.append(static_cast<std::size_t>(depth) * 2, ' '); }
  static std::string declaration(const Var& v) {
    if (v.elements == 0) return "var " + v.name + ": " + type_name(v.ty) + ";\n";
    // `elements` is the upper bound plus one, not the count: low 1 and elements 5 print as [1..4].
    return "var " + v.name + ": array [" + std::to_string(v.low) + ".." + std::to_string(v.elements - 1) + "] of " +
           type_name(v.ty) + ";\n";
  }

  void routine(const Routine& r) {
    out_ += r.is_function ? "function " : "procedure ";
    out_ += r.name;
    if (!r.params.empty()) {
      out_ += "(";
      for (std::size_t i = 0; i < r.params.size(); ++i) {
        const Var& v = p_.vars[r.params[i]];
        out_ += (i ? "; " : "") + v.name + ": " + type_name(v.ty);
      }
      out_ += ")";
    }
    if (r.is_function) out_ += std::string(": ") + type_name(r.result);
    out_ += ";\n";
    // Locals come before the nested routines, whose bodies may name them and must find them
    // declared.
    for (int id : r.locals) out_ += declaration(p_.vars[id]);
    for (int n : r.nested) routine(p_.routines[static_cast<std::size_t>(n)]);
    out_ += "begin\n";
    block_items(r.body, 1);
    out_ += "\nend;\n";
  }

  // Statements separated by ";", without a closing line end.
  void block_items(const std::vector<Stmt>& list, int depth) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i) out_ += ";\n";
      stmt(list[i], depth);
    }
  }

  void block(const std::vector<Stmt>& list, int depth, const std::string& extra = "") {
    out_ += "begin\n";
    block_items(list, depth + 1);
    if (!extra.empty()) {
      // With an empty list `extra` is the only statement and needs no separator before it.
      if (!list.empty()) out_ += ";";
      out_ += "\n";
      indent(depth + 1);
      out_ += extra;
    }
    out_ += "\n";
    indent(depth);
    out_ += "end";
  }

  // A then- or else-part: one short assignment alone, else a block.
  void part(const std::vector<Stmt>& list, int depth) {
    // Only a lone assignment goes without begin and end. A nested `if` therefore gets a block, and
    // a following `else` cannot attach to it. The limit of 5 nodes admits a + b * c.
    if (list.size() == 1 && list[0].kind == Stmt::Kind::Assign && node_count(*list[0].value) <= 5) {
      out_ += "\n";
      stmt(list[0], depth + 1);
    } else {
      block(list, depth);
    }
  }

  void stmt(const Stmt& s, int depth) {
    // Expects `out_` to be at the start of a line, and leaves the statement's last line open so
    // that the caller can add a separator or an `else`.
    indent(depth);
    // Other statements have counter -1, which must not index `vars`.
    const std::string cnt = s.counter >= 0 ? p_.vars[s.counter].name : "";
    switch (s.kind) {
      case Stmt::Kind::Assign:
        out_ += p_.vars[s.target].name;
        if (s.index) out_ += "[" + expr(*s.index) + "]";
        out_ += " := " + expr(*s.value);
        return;
      case Stmt::Kind::Call:
        out_ += call(s.routine, s.args);
        return;
      case Stmt::Kind::If:
        out_ += "if " + expr(*s.cond) + " then ";
        part(s.body, depth);
        if (s.has_else) {
          // No semicolon goes before `else`, since it would end the `if`.
          out_ += "\n";
          indent(depth);
          out_ += "else ";
          part(s.other, depth);
        }
        return;
      case Stmt::Kind::While: {
        // A loop prints as two statements, the reset and the loop itself, so it must stand in a
        // statement list; `part` ensures this by giving it a block.
        out_ += cnt + " := 0;\n";
        indent(depth);
        std::string c = cnt + " < " + std::to_string(s.bound);
        // The parentheses are needed because `and` binds tighter than `<` in Pascal.
        if (s.cond) c = "(" + c + ") and (" + expr(*s.cond) + ")";
        out_ += "while " + c + " do ";
        // The increment comes last in the body, so bound 3 gives passes with the counter at 0, 1
        // and 2.
        block(s.body, depth, cnt + " := " + cnt + " + 1");
        return;
      }
      case Stmt::Kind::Repeat: {
        out_ += cnt + " := 0;\n";
        indent(depth);
        out_ += "repeat\n";
        indent(depth + 1);
        block(s.body, depth + 1);
        out_ += ";\n";
        indent(depth + 1);
        out_ += cnt + " := " + cnt + " + 1\n";
        indent(depth);
        // The counter is tested after its increment: bound 3 gives three passes, and bound 0 still
        // gives one. The extra condition ends this loop, whereas in `while` it keeps the loop
        // going.
        std::string c = cnt + " >= " + std::to_string(s.bound);
        if (s.cond) c = "(" + c + ") or (" + expr(*s.cond) + ")";
        out_ += "until " + c;
        return;
      }
    }
  }

  const Program& p_;
  std::string out_;
};

}  // namespace

std::string source_text(const Program& p) { return Printer(p).program(); }

// ---------------------------------------------------------------------------
// Deep copies, for shrinking a failing program

ExprP clone(const Expr& e) {
  // Fields are copied one by one because `kids` holds unique pointers. A field added to `Expr`
  // must be added here too, or the copy silently keeps its default.
  auto c = std::make_unique<Expr>();
  c->kind = e.kind;
  c->op = e.op;
  c->value = e.value;
  c->ref = e.ref;
  c->ty = e.ty;
  c->cmp = e.cmp;
  for (const auto& k : e.kids) c->kids.push_back(clone(*k));
  return c;
}

Stmt clone(const Stmt& s) {
  Stmt c;
  c.kind = s.kind;
  c.target = s.target;
  // Index, value and condition are null where the statement has none, so each is tested before it
  // is dereferenced.
  if (s.index) c.index = clone(*s.index);
  if (s.value) c.value = clone(*s.value);
  if (s.cond) c.cond = clone(*s.cond);
  for (const auto& b : s.body) c.body.push_back(clone(b));
  for (const auto& b : s.other) c.other.push_back(clone(b));
  c.has_else = s.has_else;
  c.counter = s.counter;
  c.bound = s.bound;
  c.routine = s.routine;
  for (const auto& a : s.args) c.args.push_back(clone(*a));
  return c;
}

Program clone(const Program& p) {
  Program c;
  // Variables and routines refer to each other by position, so copying both lists in order keeps
  // every id valid in the copy.
  c.vars = p.vars;
  for (const Routine& r : p.routines) {
    Routine k;
    k.name = r.name;
    k.parent = r.parent;
    k.nested = r.nested;
    k.is_function = r.is_function;
    k.result = r.result;
    k.result_var = r.result_var;
    k.params = r.params;
    k.locals = r.locals;
    for (const auto& b : r.body) k.body.push_back(clone(b));
    c.routines.push_back(std::move(k));
  }
  for (const auto& b : p.main) c.main.push_back(clone(b));
  return c;
}

}  // namespace ovik::differential
