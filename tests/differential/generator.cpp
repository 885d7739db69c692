#include "generator.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace ovik::differential {

namespace {

// splitmix64: the same sequence on every platform and library.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
  bool chance(int percent) { return below(100) < percent; }

 private:
  uint64_t state_;
};

class Generator {
 public:
  Generator(uint64_t seed, const Profile& prof) : rng_(seed), prof_(prof) {}

  Program make() {
    for (int i = 0; i < 3; ++i) add_global(Ty::Word);
    for (int i = 0; i < 2 + rng_.below(2); ++i) add_global(Ty::Int);
    if (prof_.reals)
      for (int i = 0; i < 2 + rng_.below(2); ++i) add_global(Ty::Real);
    for (int i = 0; i < 2 + rng_.below(2); ++i) add_global(Ty::Byte);
    for (int i = 0; i < 1 + rng_.below(2); ++i) add_global(Ty::Sint);
    for (int i = 0; i < 2; ++i) add_global(Ty::Bool);
    const int na = prof_.arrays > 0 ? rng_.below(prof_.arrays + 1) : 0;
    for (int i = 0; i < na; ++i) add_array();
    if (prof_.routines > 0) {
      const int nf = 1 + rng_.below(prof_.routines);
      for (int i = 0; i < nf; ++i) make_routine(true, -1, 0);
      const int np = rng_.below(prof_.routines + 1);
      for (int i = 0; i < np; ++i) make_routine(false, -1, 0);
    }
    current_ = -1;
    // Every global gets a value first (rule 3; counters are set by their
    // loops, and to 0 here so that a loop never reached still has a
    // defined counter).
    std::vector<Stmt> body;
    std::vector<int> globals;
    for (std::size_t id = 0; id < p_.vars.size(); ++id)
      if (p_.vars[id].owner < 0 && !p_.vars[id].counter) globals.push_back(static_cast<int>(id));
    for (int id : globals) {
      const Var& v = p_.vars[static_cast<std::size_t>(id)];
      if (v.elements == 0) {
        body.push_back(assign(id, initial_value(v.ty)));
        continue;
      }
      for (int i = 0; i < v.elements; ++i) {
        Stmt s = assign(id, initial_value(v.ty));
        s.index = num(static_cast<uint32_t>(i));
        body.push_back(std::move(s));
      }
    }
    const int n = 3 + rng_.below(6);
    for (int i = 0; i < n; ++i) body.push_back(statement(prof_.max_depth));
    // The elements end in globals of their own, which the test compares.
    for (int id : globals) {
      // Copies: add_var grows the table the variable lives in.
      const int elements = p_.vars[static_cast<std::size_t>(id)].elements;
      const Ty ty = p_.vars[static_cast<std::size_t>(id)].ty;
      for (int i = 0; i < elements; ++i) {
        const int copy = add_var("ka" + std::to_string(id) + "x" + std::to_string(i), ty, -1, true);
        body.push_back(assign(copy, element(p_, id, num(static_cast<uint32_t>(i)))));
      }
    }
    // Counters and copies are globals too: set them first.
    std::vector<Stmt> init;
    for (std::size_t id = 0; id < p_.vars.size(); ++id)
      if (p_.vars[id].counter) init.push_back(assign(static_cast<int>(id), num(0)));
    for (auto& s : body) init.push_back(std::move(s));
    p_.main = std::move(init);
    return std::move(p_);
  }

 private:
  int add_var(const std::string& name, Ty ty, int owner, bool counter = false) {
    p_.vars.push_back({name, ty, owner, counter});
    return static_cast<int>(p_.vars.size()) - 1;
  }
  static const char* prefix(Ty t) {
    switch (t) {
      case Ty::Word: return "vw";
      case Ty::Int: return "vi";
      case Ty::Byte: return "vb";
      case Ty::Sint: return "vs";
      case Ty::Real: return "vr";
      case Ty::Bool: return "vf";
    }
    return "v";
  }
  void add_global(Ty t) { add_var(prefix(t) + std::to_string(p_.vars.size()), t, -1); }
  void add_array() {
    static const Ty types[] = {Ty::Byte, Ty::Sint, Ty::Word, Ty::Int, Ty::Byte};
    const Ty t = types[rng_.below(5)];
    const int id = add_var(std::string("a") + prefix(t) + std::to_string(p_.vars.size()), t, -1);
    p_.vars[static_cast<std::size_t>(id)].elements = 4;
    p_.vars[static_cast<std::size_t>(id)].low = rng_.below(2);
    arrays_.push_back(id);
  }
  int new_counter() { return add_var("cn" + std::to_string(p_.vars.size()), Ty::Word, -1, true); }

  ExprP initial_value(Ty t) {
    switch (t) {
      case Ty::Bool: return var_truth();
      case Ty::Byte: return num(static_cast<uint32_t>(rng_.below(256)));
      case Ty::Sint: {
        const uint32_t v = static_cast<uint32_t>(rng_.below(128));
        return rng_.chance(50) ? unary(Expr::Kind::Neg, num(v + 1)) : num(v);
      }
      case Ty::Int: {
        const uint32_t v = static_cast<uint32_t>(rng_.chance(50) ? rng_.below(200) : rng_.below(20000));
        return rng_.chance(40) ? unary(Expr::Kind::Neg, num(v)) : num(v);
      }
      case Ty::Word: return num(literal());
      case Ty::Real: {
        // The words and integers are declared, and so set, before.
        ExprP v = rng_.chance(40) ? num(literal()) : pick_var(rng_.chance(50) ? Ty::Word : Ty::Int);
        return v ? std::move(v) : num(literal());
      }
    }
    return num(0);
  }
  // A first value for a boolean: a relation of the first word variable,
  // which is declared, and so set, before every boolean (rule 3).
  ExprP var_truth() {
    return binary(rng_.chance(50) ? Op::Lt : Op::Ge, var_ref(p_, 0), num(literal()));
  }

  uint32_t literal() {
    switch (rng_.below(8)) {
      case 0: case 1: case 2: return static_cast<uint32_t>(rng_.below(21));
      case 3: case 4: return static_cast<uint32_t>(rng_.below(256));
      case 5: return static_cast<uint32_t>(rng_.below(4096));
      case 6: return static_cast<uint32_t>(32768 + rng_.below(32768));
      default: return static_cast<uint32_t>(rng_.below(65536));
    }
  }

  Stmt assign(int target, ExprP value) {
    Stmt s;
    s.kind = Stmt::Kind::Assign;
    s.target = target;
    s.value = std::move(value);
    return s;
  }

  // ---- scopes

  // The routine and the routines around it.
  bool in_chain(int routine) const {
    for (int r = current_; r >= 0; r = p_.routines[static_cast<std::size_t>(r)].parent)
      if (r == routine) return true;
    return false;
  }
  // A function is the current routine or around it (rule 4).
  bool inside_function() const {
    for (int r = current_; r >= 0; r = p_.routines[static_cast<std::size_t>(r)].parent)
      if (p_.routines[static_cast<std::size_t>(r)].is_function) return true;
    return false;
  }
  bool is_result(int id) const {
    const int owner = p_.vars[static_cast<std::size_t>(id)].owner;
    return owner >= 0 && p_.routines[static_cast<std::size_t>(owner)].result_var == id;
  }
  // A frame name that has a value: the current routine's parameters and the
  // locals written so far, and everything of the routines around it, which
  // call it only once their locals are set.
  bool ready(int id) const {
    const int owner = p_.vars[static_cast<std::size_t>(id)].owner;
    if (owner < 0) return true;
    if (!in_chain(owner) || is_result(id)) return false;
    if (owner != current_) return true;
    return std::find(ready_.begin(), ready_.end(), id) != ready_.end();
  }

  // Single variables of type t that may be read.
  std::vector<int> readable(Ty t) const {
    std::vector<int> ids;
    for (std::size_t id = 0; id < p_.vars.size(); ++id) {
      const Var& v = p_.vars[id];
      if (v.ty != t || v.counter || v.elements > 0) continue;
      if (ready(static_cast<int>(id))) ids.push_back(static_cast<int>(id));
    }
    return ids;
  }
  // Variables the current scope may write (rule 4): in a function, its own
  // frame; elsewhere also the frames around and the globals.
  std::vector<int> writable() const {
    std::vector<int> ids;
    const bool function = inside_function();
    for (std::size_t id = 0; id < p_.vars.size(); ++id) {
      const Var& v = p_.vars[id];
      if (v.counter || is_result(static_cast<int>(id))) continue;
      if (v.owner < 0 ? function : (function ? v.owner != current_ : !in_chain(v.owner))) continue;
      ids.push_back(static_cast<int>(id));
    }
    return ids;
  }

  // Inside a routine, half the picks go to frame names (its own and those
  // of the routines around it) when there are some.
  ExprP pick_var(Ty t) {
    std::vector<int> ids = readable(t);
    if (ids.empty()) return nullptr;
    if (current_ >= 0 && rng_.chance(50)) {
      std::vector<int> frame;
      for (int id : ids)
        if (p_.vars[static_cast<std::size_t>(id)].owner >= 0) frame.push_back(id);
      if (!frame.empty()) ids = frame;
    }
    return var_ref(p_, ids[static_cast<std::size_t>(rng_.below(static_cast<int>(ids.size())))]);
  }
  ExprP var_of(Ty t) {
    ExprP v = pick_var(t);
    return v ? std::move(v) : var_ref(p_, first_of(t));
  }
  int first_of(Ty t) const {
    for (std::size_t id = 0; id < p_.vars.size(); ++id)
      if (p_.vars[id].owner < 0 && p_.vars[id].ty == t && !p_.vars[id].counter && p_.vars[id].elements == 0)
        return static_cast<int>(id);
    return 0;
  }

  // Routines the current scope sees: declared at the top level or in the
  // current routine or one around it (rule 5: not itself nor those around).
  bool visible(int i) const {
    const Routine& r = p_.routines[static_cast<std::size_t>(i)];
    return declared_[static_cast<std::size_t>(i)] && (r.parent < 0 || in_chain(r.parent));
  }
  std::vector<int> callable_functions(int cls) const {
    std::vector<int> ids;
    for (std::size_t i = 0; i < p_.routines.size(); ++i)
      if (visible(static_cast<int>(i)) && p_.routines[i].is_function && size_class(p_.routines[i].result) == cls)
        ids.push_back(static_cast<int>(i));
    return ids;
  }

  // ---- expressions

  // An argument for a parameter of type t (rule 8): of its type, or for a
  // word or integer parameter a byte or `sint` of the same signedness,
  // which the compiler widens ("doing type promotion").
  ExprP argument(Ty t) {
    if (t == Ty::Real) {
      ExprP base = var_of(Ty::Real);
      if (rng_.chance(50)) return base;
      return binary(rng_.chance(50) ? Op::Add : Op::Sub, std::move(base), num(static_cast<uint32_t>(rng_.below(1000))));
    }
    const Ty narrow = t == Ty::Word ? Ty::Byte : t == Ty::Int ? Ty::Sint : t;
    const int r = rng_.below(10);
    if (t == Ty::Word && r < 2) return num(literal());
    if (r < 4) return var_of(r < 3 ? t : narrow);
    for (int tries = 0; tries < 4; ++tries) {
      ExprP e = rng_.chance(50) ? gen_word(1) : gen_byte(1);
      if (e->ty == t || e->ty == narrow) return e;
    }
    return var_of(rng_.chance(60) ? t : narrow);
  }

  ExprP call_expr(int routine) {
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Kind::Call;
    e->ref = routine;
    const Routine& r = p_.routines[static_cast<std::size_t>(routine)];
    e->ty = r.result;
    const std::vector<int> params = r.params;
    for (int prm : params) e->kids.push_back(argument(p_.vars[static_cast<std::size_t>(prm)].ty));
    return e;
  }

  // A call of a visible function, when there is one; it takes one of the
  // calls left to the statement.
  ExprP function_call(int cls) {
    if (no_calls_) return nullptr;
    const std::vector<int> fs = callable_functions(cls);
    if (fs.empty()) return nullptr;
    --calls_left_;
    return call_expr(fs[static_cast<std::size_t>(rng_.below(static_cast<int>(fs.size())))]);
  }

  // An index that stays inside a four-element array (rule 1): a number, or
  // an expression masked with `and 3` (`mod 4` for an unsigned byte).
  ExprP index_expr() {
    const int r = rng_.below(10);
    if (r < 2) return num(static_cast<uint32_t>(rng_.below(4)));
    if (r < 4) return binary(Op::Mod, var_of(Ty::Byte), num(4));
    ExprP x;
    if (r < 6) x = var_of(Ty::Byte);
    else if (r < 7) x = var_of(Ty::Sint);
    else if (r < 8) x = var_of(rng_.chance(50) ? Ty::Word : Ty::Int);
    else x = rng_.chance(50) ? gen_byte(1) : gen_word(1);
    return binary(Op::And, std::move(x), num(3));
  }
  // An element of an array of type t, when there is one.
  ExprP element_of(Ty t) {
    std::vector<int> ids;
    for (int a : arrays_)
      if (p_.vars[static_cast<std::size_t>(a)].ty == t) ids.push_back(a);
    if (ids.empty()) return nullptr;
    const int id = ids[static_cast<std::size_t>(rng_.below(static_cast<int>(ids.size())))];
    return element(p_, id, index_expr());
  }

  ExprP atom_word() {
    const int r = rng_.below(100);
    if (r < 12 && calls_left_ > 0)
      if (ExprP c = function_call(4)) return c;
    if (r < 20) {
      return unary(Expr::Kind::Ord, atom_byte());
    }
    if (r < 28) {
      if (ExprP a = element_of(rng_.chance(50) ? Ty::Word : Ty::Int)) return a;
    }
    if (r < 34) return atom_byte();  // a byte value where a word goes
    if (r < 55) return num(literal());
    ExprP v = pick_var(rng_.chance(60) ? Ty::Word : Ty::Int);
    return v ? std::move(v) : num(literal());
  }

  ExprP atom_byte() {
    const int r = rng_.below(100);
    if (r < 8 && calls_left_ > 0)
      if (ExprP c = function_call(3)) return c;
    if (r < 14) {
      ExprP v = pick_var(rng_.chance(50) ? Ty::Word : Ty::Int);
      if (v) return unary(Expr::Kind::Chr, std::move(v));
    }
    if (r < 24) {
      if (ExprP a = element_of(rng_.chance(60) ? Ty::Byte : Ty::Sint)) return a;
    }
    if (r < 38) return var_of(Ty::Sint);
    return var_of(Ty::Byte);
  }
  // A number for a byte operation: a byte constant next to a byte.
  ExprP byte_number() { return num(static_cast<uint32_t>(rng_.chance(70) ? rng_.below(128) : rng_.below(256))); }

  // A shift count (rule 1 keeps it within 0..31 at run time); a byte one
  // for a byte-typed operand (rule 10).
  // Byte arithmetic shifted left by at most 7 stays within 16 bits.
  ExprP shift_count(bool byte, bool left) {
    const int r = rng_.below(20);
    const uint32_t most = byte && left ? 7u : rng_.chance(70) ? 15u : 31u;
    if (r < 8) return num(static_cast<uint32_t>(rng_.below(static_cast<int>(most) + 1)));
    if (r < 14 || byte) return binary(Op::And, var_of(Ty::Byte), num(most));
    if (r < 19) return binary(Op::And, var_of(Ty::Word), num(most));
    return var_of(Ty::Byte);
  }

  ExprP shift(ExprP v) {
    // Rule 10: no shift of a negation.
    if (holds_negation(*v)) v = var_of(size_class(v->ty) == 3 ? Ty::Byte : Ty::Int);
    const bool byte = size_class(v->ty) == 3;
    const bool left = rng_.chance(50);
    return binary(left ? Op::Shl : Op::Shr, std::move(v), shift_count(byte, left));
  }

  // Rule 1: a divisor of numbers alone is one number other than 0.
  // A divisor with a variable is often made nonzero with `or 1`, and is
  // always so when a 0 in it could fold it to the constant 0 under -O.
  static bool holds_zero(const Expr& e) {
    if (e.kind == Expr::Kind::Num) return e.value == 0;
    for (const auto& k : e.kids)
      if (holds_zero(*k)) return true;
    return false;
  }
  ExprP divisor(ExprP d) {
    if (has_var(*d)) {
      const bool wrap = size_class(d->ty) != 5 && (holds_zero(*d) || rng_.chance(40));
      return wrap ? binary(Op::Or, std::move(d), num(1)) : std::move(d);
    }
    if (d->kind == Expr::Kind::Num && d->value != 0) return d;
    return num(static_cast<uint32_t>(1 + rng_.below(300)));
  }
  // Rule 10: a `div`/`mod` operand of numbers alone is a plain number.
  static ExprP plain_number(ExprP e) {
    if (has_var(*e) || e->kind == Expr::Kind::Num) return e;
    return num(static_cast<uint32_t>(1 + e->kids.size()));
  }

  // A binary operator of any of the adding or multiplying operators but
  // `/`, with the open faults of rule 10 avoided.
  ExprP mixed(Op op, ExprP l, ExprP r) {
    if (op == Op::Shl || op == Op::Shr) {
      if (holds_negation(*l)) l = var_of(size_class(l->ty) == 3 ? Ty::Byte : Ty::Int);
      const bool byte = size_class(l->ty) == 3;
      return binary(op, std::move(l), shift_count(byte, op == Op::Shl));
    }
    if (op == Op::Div || op == Op::Mod) {
      l = plain_number(std::move(l));
      r = divisor(plain_number(std::move(r)));
    }
    const bool bitwise = op == Op::And || op == Op::Or || op == Op::Xor || op == Op::Div || op == Op::Mod;
    // Rule 10: a number next to a byte value fits it (a byte constant),
    // and a quotient has a variable.
    const bool lb = size_class(l->ty) == 3 && has_var(*l), rb = size_class(r->ty) == 3 && has_var(*r);
    if (lb && r->kind == Expr::Kind::Num) r->value &= l->ty == Ty::Sint ? 0x7Fu : 0xFFu;
    if (rb && l->kind == Expr::Kind::Num) l->value &= r->ty == Ty::Sint ? 0x7Fu : 0xFFu;
    if (op == Op::Sub && l->kind == Expr::Kind::Neg && r->kind == Expr::Kind::Num) r->value &= 0x7Fu;
    if ((op == Op::Div || op == Op::Mod) && !has_var(*l) && !has_var(*r)) l = var_of(Ty::Word);
    if ((op == Op::Div || op == Op::Mod) && r->kind == Expr::Kind::Num && r->value == 0) r->value = 1;
    if (op == Op::Div || op == Op::Mod) {
      // Rule 10: no negation or difference of bytes in an operand.
      if (holds_negation(*l)) l = var_of(size_class(l->ty) == 3 ? Ty::Byte : Ty::Word);
      if (holds_negation(*r)) r = var_of(size_class(r->ty) == 3 ? Ty::Byte : Ty::Word);
    }
    ExprP e = binary(op, std::move(l), std::move(r));
    if (bitwise && size_class(e->ty) == 3) {
      const Ty a = e->kids[0]->ty, b = e->kids[1]->ty;
      const bool byte_and_sint = size_class(a) == 3 && size_class(b) == 3 && a != b && e->kids[0]->kind != Expr::Kind::Num &&
                                 e->kids[1]->kind != Expr::Kind::Num;
      if (byte_and_sint) e->op = Op::Add;
    }
    return e;
  }

  // A byte-class negation or difference, or byte arithmetic over one.
  static bool byte_difference(const Expr& e) {
    if (size_class(e.ty) != 3) return false;
    if (e.kind == Expr::Kind::Neg) return true;
    if (e.kind != Expr::Kind::Bin) return false;
    if (e.op == Op::Sub) return true;
    if (e.op == Op::Add || e.op == Op::Mul || e.op == Op::Shl || e.op == Op::And || e.op == Op::Or || e.op == Op::Xor)
      return byte_difference(*e.kids[0]) || byte_difference(*e.kids[1]);
    return false;
  }

  // Byte arithmetic: `+`, `-`, `*`, `shl`, a negation, and the bitwise
  // operators over them.
  static bool arithmetic(const Expr& e) {
    if (size_class(e.ty) != 3) return false;
    if (e.kind == Expr::Kind::Neg) return true;
    if (e.kind != Expr::Kind::Bin) return false;
    if (e.op == Op::Add || e.op == Op::Sub || e.op == Op::Mul || e.op == Op::Shl) return true;
    if (e.op == Op::And || e.op == Op::Or || e.op == Op::Xor) return arithmetic(*e.kids[0]) || arithmetic(*e.kids[1]);
    return false;
  }
  // A `sint` operand among the byte arithmetic.
  static bool holds_sint(const Expr& e) {
    if (e.ty == Ty::Sint && !arithmetic(e)) return true;
    if (!arithmetic(e)) return false;
    for (const auto& k : e.kids)
      if (holds_sint(*k)) return true;
    return false;
  }
  static bool holds_negation(const Expr& e) {
    if (byte_difference(e) || e.kind == Expr::Kind::Neg) return true;
    for (const auto& k : e.kids)
      if (holds_negation(*k)) return true;
    return false;
  }

  Op any_op() {
    static const Op ops[] = {Op::Add, Op::Sub, Op::And, Op::Or, Op::Xor, Op::Add, Op::Sub,
                             Op::Mul, Op::Div, Op::Mod, Op::Shl, Op::Shr, Op::Xor, Op::Div};
    return ops[rng_.below(14)];
  }

  // A word-class expression (word or integer), or now and then a byte one
  // where a word goes.
  ExprP gen_word(int depth) {
    if (depth <= 0 || rng_.chance(20)) return atom_word();
    const int r = rng_.below(12);
    if (r <= 4) {
      ExprP l = gen_word(depth - 1);
      ExprP rr = rng_.chance(60) ? atom_word() : gen_word(depth - 1);
      return mixed(any_op(), std::move(l), std::move(rr));
    }
    if (r == 5) return shift(rng_.chance(70) ? gen_word(depth - 1) : atom_word());
    if (r == 6) {
      ExprP k = rng_.chance(60) ? atom_word() : gen_word(depth - 1);
      // Rule 10: `not` over a byte operator other than byte arithmetic
      // goes through ord.
      if (size_class(k->ty) == 3 && (k->kind == Expr::Kind::Bin || k->kind == Expr::Kind::Neg) && !arithmetic(*k))
        k = k->ty == Ty::Byte && !holds_sint(*k) ? unary(Expr::Kind::Ord, std::move(k)) : var_of(Ty::Word);
      return unary(rng_.chance(50) ? Expr::Kind::Neg : Expr::Kind::Not, std::move(k));
    }
    if (r == 7) {
      // A word next to a byte value.
      ExprP w = gen_word(depth - 1);
      ExprP b = rng_.chance(60) ? atom_byte() : gen_byte(depth - 1);
      const Op op = any_op();
      return rng_.chance(50) ? mixed(op, std::move(w), std::move(b)) : mixed(op, std::move(b), std::move(w));
    }
    if (r == 8) {
      return unary(Expr::Kind::Ord, gen_byte(depth - 1));
    }
    if (r == 9) return gen_byte(depth - 1);
    return mixed(any_op(), gen_word(depth - 1), gen_word(depth - 1));
  }

  // A byte-class expression; a number may make it word-typed.
  ExprP gen_byte(int depth) {
    if (depth <= 0 || rng_.chance(20)) return atom_byte();
    const int r = rng_.below(10);
    if (r <= 5) {
      ExprP l = gen_byte(depth - 1);
      ExprP rr = rng_.chance(25) ? byte_number() : rng_.chance(70) ? atom_byte() : gen_byte(depth - 1);
      return rng_.chance(80) ? mixed(any_op(), std::move(l), std::move(rr)) : mixed(any_op(), std::move(rr), std::move(l));
    }
    if (r <= 7) return unary(rng_.chance(50) ? Expr::Kind::Neg : Expr::Kind::Not, atom_byte());
    if (r == 8) return shift(atom_byte());
    return unary(Expr::Kind::Chr, gen_word(depth - 1));
  }

  ExprP relation() {
    static const Op rel[] = {Op::Lt, Op::Le, Op::Ne, Op::Eq, Op::Gt, Op::Ge};
    const Op op = rel[rng_.below(6)];
    if (prof_.reals && rng_.chance(50)) {
      // Four-byte values, or a four-byte value and a narrower one.
      const int d = std::max(1, prof_.expr_depth - 1);
      ExprP l = real_operand(d);
      ExprP r = rng_.chance(50) ? gen_real(d) : narrow_operand();
      if (!has_var(*l) && !has_var(*r)) l = real_var();
      return rng_.chance(50) ? binary(op, std::move(l), std::move(r)) : binary(op, std::move(r), std::move(l));
    }
    const int kind = rng_.below(10);
    const int d = std::max(1, prof_.expr_depth - 1);
    ExprP l = kind < 6 ? gen_word(d) : gen_byte(d);
    ExprP r = kind < 4 ? gen_word(d) : kind < 9 ? gen_byte(d) : gen_word(d);
    if (rng_.chance(10)) r = num(literal());
    // Rule 10: a relation has a variable operand.
    if (!has_var(*l) && !has_var(*r)) r = rng_.chance(50) ? var_of(Ty::Word) : var_of(Ty::Byte);
    return binary(op, std::move(l), std::move(r));
  }
  // A four-byte variable.
  ExprP real_var() { return var_of(Ty::Real); }

  // A narrower operand next to a four-byte one: a number, a variable, or a
  // word or byte expression.
  ExprP narrow_operand() {
    const int r = rng_.below(100);
    if (r < 25) return num(literal());
    if (r < 30) {
      ExprP e = gen_word(1);
      if (size_class(e->ty) == 4) return e;
    }
    if (r < 35) return unary(Expr::Kind::Neg, num(literal() & 0x7FFFu));
    if (r < 48) return var_of(rng_.chance(70) ? Ty::Byte : Ty::Sint);
    if (r < 55) {
      ExprP e = gen_byte(1);
      if (has_var(*e) && size_class(e->ty) == 3) return e;
    }
    ExprP v = pick_var(rng_.chance(50) ? Ty::Word : Ty::Int);
    return v ? std::move(v) : num(literal());
  }

  // `/` of narrower operands: a four-byte quotient.
  ExprP narrow_quotient() {
    ExprP l = narrow_operand();
    if (!has_var(*l)) l = var_of(Ty::Word);
    return binary(Op::Slash, std::move(l), divisor(narrow_operand()));
  }

  ExprP real_atom() {
    if (calls_left_ > 0 && rng_.chance(12))
      if (ExprP c = function_call(5)) return c;
    return rng_.chance(60) ? real_var() : narrow_operand();
  }

  // A four-byte-typed expression with a variable in it.
  ExprP real_operand(int depth) {
    ExprP e = gen_real(depth);
    return e->ty == Ty::Real && has_var(*e) ? std::move(e) : real_var();
  }

  // An expression of four-byte class: every operator has a four-byte
  // operand, or is `/` (rule 7).
  ExprP gen_real(int depth) {
    if (depth <= 0 || rng_.chance(20)) return real_atom();
    const int r = rng_.below(12);
    if (r <= 4) {
      static const Op ops[] = {Op::Add, Op::Sub, Op::Mul};
      const Op op = ops[rng_.below(3)];
      ExprP l = real_operand(depth - 1);
      ExprP rr = rng_.chance(50) ? gen_real(depth - 1) : real_atom();
      return rng_.chance(70) ? binary(op, std::move(l), std::move(rr)) : binary(op, std::move(rr), std::move(l));
    }
    if (r == 5) {
      ExprP l = narrow_operand();
      return binary(rng_.chance(50) ? Op::Or : Op::Xor, std::move(l), real_operand(depth - 1));
    }
    if (r == 6) return unary(Expr::Kind::Neg, real_operand(depth - 1));
    if (r <= 8) {
      // `/`: the dividend is four-byte or a narrower expression with a
      // variable; the divisor any operand.
      ExprP l = rng_.chance(70) ? real_operand(depth - 1) : narrow_operand();
      if (!has_var(*l)) l = real_var();
      ExprP rr = rng_.chance(30) ? real_var() : narrow_operand();
      return binary(Op::Slash, std::move(l), divisor(std::move(rr)));
    }
    if (r == 9) {
      // `(w / v)` with a narrower divisor takes the other multiplying
      // operators; they work on its four-byte quotient.
      static const Op ops[] = {Op::Shl, Op::Shr, Op::Div, Op::Mod, Op::And};
      const Op op = ops[rng_.below(5)];
      ExprP l = narrow_quotient();
      if (op == Op::Shl || op == Op::Shr) return binary(op, std::move(l), num(static_cast<uint32_t>(rng_.below(32))));
      // A four-byte divisor of div/mod gives its low word only, as for `/`.
      ExprP rr = op == Op::And && rng_.chance(40) ? narrow_quotient() : narrow_operand();
      if (op != Op::And) rr = divisor(plain_number(std::move(rr)));
      return binary(op, std::move(l), std::move(rr));
    }
    const Op op = rng_.chance(50) ? Op::Add : Op::Sub;
    ExprP l = real_operand(depth - 1);
    ExprP n = narrow_operand();
    return rng_.chance(50) ? binary(op, std::move(l), std::move(n)) : binary(op, std::move(n), std::move(l));
  }

  ExprP gen_bool(int depth) {
    const int r = rng_.below(10);
    if (depth <= 0 || r < 5) {
      if (r < 2) {
        ExprP v = pick_var(Ty::Bool);
        if (v) return v;
      }
      return relation();
    }
    if (r < 7) return unary(Expr::Kind::Not, gen_bool(depth - 1));
    static const Op ops[] = {Op::And, Op::Or, Op::Xor};
    return binary(ops[rng_.below(3)], gen_bool(depth - 1), gen_bool(depth - 1));
  }

  // An expression for a value of type t within the temporaries (rule 9).
  ExprP value_for(Ty t) {
    const int depth = prof_.expr_depth;
    for (int tries = 0;; ++tries) {
      calls_left_ = 2;
      ExprP e = t == Ty::Bool ? gen_bool(2)
                : size_class(t) == 3 ? (rng_.chance(85) ? gen_byte(depth) : gen_word(depth))
                : t == Ty::Real ? (rng_.chance(20) ? narrow_operand() : gen_real(depth))
                                : gen_word(depth);
      if (temps_needed(*e) <= prof_.temps || tries > 20) return e;
    }
  }

  ExprP condition(int depth) {
    for (int tries = 0;; ++tries) {
      ExprP e = gen_bool(depth);
      if (temps_needed(*e) <= prof_.temps || tries > 20) return e;
    }
  }

  std::vector<Stmt> block(int depth, int most) {
    std::vector<Stmt> list;
    const int n = 1 + rng_.below(most);
    for (int i = 0; i < n; ++i) list.push_back(statement(depth));
    return list;
  }

  Stmt statement(int depth) {
    calls_left_ = 2;
    const int r = rng_.below(100);
    if (depth > 0 && r < prof_.control_percent) {
      const int k = rng_.below(10);
      Stmt s;
      if (k < 5) {
        s.kind = Stmt::Kind::If;
        s.cond = condition(2);
        s.body = block(depth - 1, 3);
        s.has_else = rng_.chance(50);
        if (s.has_else) s.other = block(depth - 1, 3);
        return s;
      }
      s.kind = k < 8 ? Stmt::Kind::While : Stmt::Kind::Repeat;
      s.counter = new_counter();
      s.bound = static_cast<uint32_t>(s.kind == Stmt::Kind::While ? rng_.below(5) : 1 + rng_.below(4));
      if (rng_.chance(50)) s.cond = condition(1);
      s.body = block(depth - 1, 3);
      return s;
    }
    const bool function = inside_function();
    if (r >= 88 && !function && !no_calls_) {
      // A procedure call statement.
      std::vector<int> ps;
      for (std::size_t i = 0; i < p_.routines.size(); ++i)
        if (visible(static_cast<int>(i)) && !p_.routines[i].is_function) ps.push_back(static_cast<int>(i));
      if (!ps.empty()) {
        Stmt s;
        s.kind = Stmt::Kind::Call;
        s.routine = ps[static_cast<std::size_t>(rng_.below(static_cast<int>(ps.size())))];
        const std::vector<int> params = p_.routines[static_cast<std::size_t>(s.routine)].params;
        for (int prm : params) s.args.push_back(argument(p_.vars[static_cast<std::size_t>(prm)].ty));
        return s;
      }
    }
    if (r >= 80 && !function && !arrays_.empty()) {
      const int a = arrays_[static_cast<std::size_t>(rng_.below(static_cast<int>(arrays_.size())))];
      Stmt s = assign(a, nullptr);
      s.index = index_expr();
      s.value = value_for(p_.vars[static_cast<std::size_t>(a)].ty);
      return s;
    }
    std::vector<int> targets;
    for (int id : writable())
      if (p_.vars[static_cast<std::size_t>(id)].elements == 0) targets.push_back(id);
    const int target = targets[static_cast<std::size_t>(rng_.below(static_cast<int>(targets.size())))];
    return assign(target, value_for(p_.vars[static_cast<std::size_t>(target)].ty));
  }

  void make_routine(bool function, int parent, int level) {
    const int id = static_cast<int>(p_.routines.size());
    p_.routines.emplace_back();
    declared_.push_back(false);
    {
      Routine& r = p_.routines[static_cast<std::size_t>(id)];
      r.is_function = function;
      r.parent = parent;
      r.name = (function ? "fn" : "pr") + std::to_string(id);
    }
    if (parent >= 0) p_.routines[static_cast<std::size_t>(parent)].nested.push_back(id);
    const std::string tag = "r" + std::to_string(id);
    std::vector<Ty> param_types = {Ty::Word, Ty::Int, Ty::Byte, Ty::Sint};
    if (prof_.reals) param_types.push_back(Ty::Real);
    // Rule 6: a function has parameters.
    const int np = function ? 1 + rng_.below(3) : rng_.below(4);
    for (int i = 0; i < np; ++i) {
      const Ty t = param_types[static_cast<std::size_t>(rng_.below(static_cast<int>(param_types.size())))];
      const int v = add_var("pa" + std::to_string(i) + tag, t, id);
      p_.routines[static_cast<std::size_t>(id)].params.push_back(v);
    }
    // Locals of mixed sizes: words after bytes.
    static const Ty local_types[] = {Ty::Byte, Ty::Word, Ty::Sint, Ty::Int, Ty::Byte, Ty::Word};
    const int nl = rng_.below(4);
    for (int i = 0; i < nl; ++i) {
      const Ty t = prof_.reals && rng_.chance(25) ? Ty::Real : local_types[rng_.below(6)];
      const int v = add_var("lo" + std::to_string(i) + tag, t, id);
      p_.routines[static_cast<std::size_t>(id)].locals.push_back(v);
    }
    if (function) {
      static const Ty results[] = {Ty::Word, Ty::Int, Ty::Byte, Ty::Sint, Ty::Word, Ty::Real};
      const Ty t = results[rng_.below(prof_.reals ? 6 : 5)];
      p_.routines[static_cast<std::size_t>(id)].result = t;
      p_.routines[static_cast<std::size_t>(id)].result_var = add_var(p_.routines[static_cast<std::size_t>(id)].name, t, id);
    }
    // Routines nested in it, which reach its frame; a function's are
    // functions (rule 4).
    if (prof_.nested && level < 2) {
      const int nn = rng_.below(3);
      for (int i = 0; i < nn; ++i) make_routine(function || rng_.chance(50), id, level + 1);
    }
    const int saved_current = current_;
    const std::vector<int> saved_ready = ready_;
    current_ = id;
    ready_ = p_.routines[static_cast<std::size_t>(id)].params;
    std::vector<Stmt> body;
    const std::vector<int> locals = p_.routines[static_cast<std::size_t>(id)].locals;
    // The locals are set before anything is called (rule 3).
    no_calls_ = true;
    for (int lo : locals) {
      body.push_back(assign(lo, value_for(p_.vars[static_cast<std::size_t>(lo)].ty)));
      ready_.push_back(lo);
    }
    no_calls_ = false;
    const int n = rng_.below(4);
    for (int i = 0; i < n; ++i) body.push_back(statement(1));
    // A nested routine is called from its parent (rule 5).
    for (int nested : p_.routines[static_cast<std::size_t>(id)].nested) {
      const Routine& nr = p_.routines[static_cast<std::size_t>(nested)];
      if (nr.is_function) {
        const int target = function ? (locals.empty() ? -1 : locals.back()) : first_of(size_class(nr.result) == 3 ? Ty::Byte : Ty::Word);
        if (target >= 0 && size_class(p_.vars[static_cast<std::size_t>(target)].ty) >= 3) {
          calls_left_ = 1;
          body.push_back(assign(target, call_expr(nested)));
        }
      } else if (!function) {
        Stmt s;
        s.kind = Stmt::Kind::Call;
        s.routine = nested;
        calls_left_ = 1;
        for (int prm : nr.params) s.args.push_back(argument(p_.vars[static_cast<std::size_t>(prm)].ty));
        body.push_back(std::move(s));
      }
    }
    if (function) {
      const int rv = p_.routines[static_cast<std::size_t>(id)].result_var;
      body.push_back(assign(rv, value_for(p_.vars[static_cast<std::size_t>(rv)].ty)));
    }
    p_.routines[static_cast<std::size_t>(id)].body = std::move(body);
    declared_[static_cast<std::size_t>(id)] = true;
    ready_ = saved_ready;
    current_ = saved_current;
  }

  Rng rng_;
  const Profile& prof_;
  Program p_;
  std::vector<int> arrays_;      // the global arrays
  std::vector<bool> declared_;   // per routine: its body is written, so it may be called
  int current_ = -1;             // the routine being generated, -1 for the main body
  std::vector<int> ready_;       // the current routine's frame names written so far
  int calls_left_ = 2;
  bool no_calls_ = false;        // setting a routine's locals
};

}  // namespace

Program generate(uint64_t seed, const Profile& prof) { return Generator(seed, prof).make(); }

}  // namespace ovik::differential
