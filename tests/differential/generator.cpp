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
    for (int i = 0; i < 2; ++i) add_global(Ty::Bool);
    if (prof_.routines > 0) {
      const int nf = 1 + rng_.below(prof_.routines);
      for (int i = 0; i < nf; ++i) make_routine(true);
      const int np = rng_.below(prof_.routines + 1);
      for (int i = 0; i < np; ++i) make_routine(false);
    }
    current_ = -1;
    // Every global gets a value first (counters are set by their loops, and
    // to 0 here so that a loop never reached still has a defined counter).
    std::vector<Stmt> body;
    std::vector<int> globals;
    for (std::size_t id = 0; id < p_.vars.size(); ++id)
      if (p_.vars[id].owner < 0) globals.push_back(static_cast<int>(id));
    for (int id : globals) body.push_back(assign(id, initial_value(p_.vars[id].ty)));
    const int n = 3 + rng_.below(6);
    for (int i = 0; i < n; ++i) body.push_back(statement(prof_.max_depth));
    // Counters made while generating are globals too: set them first.
    std::vector<Stmt> init;
    for (std::size_t id = 0; id < p_.vars.size(); ++id)
      if (p_.vars[id].counter && std::find(globals.begin(), globals.end(), static_cast<int>(id)) == globals.end())
        init.push_back(assign(static_cast<int>(id), num(0)));
    for (auto& s : body) init.push_back(std::move(s));
    p_.main = std::move(init);
    return std::move(p_);
  }

 private:
  int add_var(const std::string& name, Ty ty, int owner, bool counter = false) {
    p_.vars.push_back({name, ty, owner, counter});
    return static_cast<int>(p_.vars.size()) - 1;
  }
  void add_global(Ty t) {
    const char* prefix = t == Ty::Word ? "vw" : t == Ty::Int ? "vi" : t == Ty::Byte ? "vb" : t == Ty::Real ? "vr" : "vf";
    add_var(prefix + std::to_string(p_.vars.size()), t, -1);
  }
  int new_counter() { return add_var("cn" + std::to_string(p_.vars.size()), Ty::Word, -1, true); }

  ExprP initial_value(Ty t) {
    switch (t) {
      case Ty::Bool: return var_truth();
      case Ty::Byte: return num(static_cast<uint32_t>(rng_.below(256)));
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
  // which is declared, and so set, before every boolean (rule 13).
  ExprP var_truth() {
    return binary(rng_.chance(50) ? Op::Lt : Op::Ge, var_ref(p_, 0), num(literal()));
  }

  uint32_t literal() {
    switch (rng_.below(3)) {
      case 0: return static_cast<uint32_t>(rng_.below(21));
      case 1: return static_cast<uint32_t>(rng_.below(256));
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

  // Variables of the current scope with type t that may be read.
  std::vector<int> readable(Ty t) const {
    std::vector<int> ids;
    for (std::size_t id = 0; id < p_.vars.size(); ++id) {
      const Var& v = p_.vars[id];
      if (v.ty != t || v.counter) continue;
      if (v.owner >= 0 && v.owner != current_) continue;
      if (v.owner >= 0 && current_ >= 0 && static_cast<int>(id) == p_.routines[current_].result_var) continue;
      if (v.owner >= 0 && std::find(ready_.begin(), ready_.end(), static_cast<int>(id)) == ready_.end()) continue;
      ids.push_back(static_cast<int>(id));
    }
    return ids;
  }
  // Variables the current scope may write (rule 10: functions keep to
  // their own frame).
  std::vector<int> writable() const {
    std::vector<int> ids;
    const bool in_function = current_ >= 0 && p_.routines[current_].is_function;
    for (std::size_t id = 0; id < p_.vars.size(); ++id) {
      const Var& v = p_.vars[id];
      if (v.counter) continue;
      if (v.owner < 0 && in_function) continue;
      if (v.owner >= 0 && v.owner != current_) continue;
      if (current_ >= 0 && static_cast<int>(id) == p_.routines[current_].result_var) continue;
      ids.push_back(static_cast<int>(id));
    }
    return ids;
  }

  ExprP pick_var(Ty t) {
    const std::vector<int> ids = readable(t);
    if (ids.empty()) return nullptr;
    return var_ref(p_, ids[static_cast<std::size_t>(rng_.below(static_cast<int>(ids.size())))]);
  }

  // Functions the current scope may call, with a result of class `cls`.
  std::vector<int> callable_functions(int cls) const {
    std::vector<int> ids;
    const int limit = current_ >= 0 ? current_ : static_cast<int>(p_.routines.size());
    for (int i = 0; i < limit; ++i)
      if (p_.routines[i].is_function && size_class(p_.routines[i].result) == cls) ids.push_back(i);
    return ids;
  }

  // An argument of exactly type t (rule 7), without a subtraction when it
  // belongs to a call statement (rule 8).
  ExprP argument(Ty t, bool statement) {
    // A number is a word, so a byte or integer argument needs a variable.
    ExprP base = t == Ty::Word && rng_.chance(30) ? num(literal()) : pick_var(t);
    if (!base) base = var_ref(p_, first_of(t));
    if (rng_.chance(50)) return base;
    const uint32_t k = static_cast<uint32_t>(t == Ty::Byte ? rng_.below(256) : rng_.below(1000));
    Op op = statement ? (rng_.chance(50) ? Op::Add : Op::Xor) : (rng_.chance(50) ? Op::Add : Op::Sub);
    if (t == Ty::Real && op == Op::Xor) op = Op::Add;  // rule 19
    ExprP e = binary(op, std::move(base), num(k));
    return e->ty == t ? std::move(e) : std::move(e->kids[0]);
  }
  int first_of(Ty t) const {
    for (std::size_t id = 0; id < p_.vars.size(); ++id)
      if (p_.vars[id].owner < 0 && p_.vars[id].ty == t && !p_.vars[id].counter) return static_cast<int>(id);
    return 0;
  }

  ExprP call_expr(int routine) {
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Kind::Call;
    e->ref = routine;
    const Routine& r = p_.routines[routine];
    e->ty = r.result;
    for (int prm : r.params) e->kids.push_back(argument(p_.vars[prm].ty, false));
    return e;
  }

  // A call of one of the functions above, when there is one; it takes one
  // of the calls left to the statement.
  ExprP function_call(int cls) {
    const std::vector<int> fs = callable_functions(cls);
    if (fs.empty()) return nullptr;
    --calls_left_;
    return call_expr(fs[static_cast<std::size_t>(rng_.below(static_cast<int>(fs.size())))]);
  }

  ExprP atom_word() {
    const int r = rng_.below(100);
    if (r < 15 && calls_left_ > 0)
      if (ExprP c = function_call(4)) return c;
    if (r < 25) return unary(Expr::Kind::Ord, atom_byte());
    if (r < 50) return num(literal());
    ExprP v = pick_var(rng_.chance(60) ? Ty::Word : Ty::Int);
    return v ? std::move(v) : num(literal());
  }

  ExprP atom_byte() {
    const int r = rng_.below(100);
    if (r < 8 && calls_left_ > 0)
      if (ExprP c = function_call(3)) return c;
    if (r < 16) {
      ExprP v = pick_var(rng_.chance(50) ? Ty::Word : Ty::Int);
      if (v) return unary(Expr::Kind::Chr, std::move(v));
    }
    // Rule 14: no number as a byte operand.
    ExprP v = pick_var(Ty::Byte);
    return v ? std::move(v) : var_ref(p_, first_of(Ty::Byte));
  }

  ExprP shift(Ty t) {
    ExprP v = pick_var(t);
    if (!v) return nullptr;
    const int limit = size_class(t) == 4 ? 16 : 8;
    return binary(rng_.chance(50) ? Op::Shl : Op::Shr, std::move(v), num(static_cast<uint32_t>(rng_.below(limit))));
  }

  Op adding_op() {
    static const Op ops[] = {Op::Add, Op::Sub, Op::And, Op::Or, Op::Xor, Op::Add, Op::Sub};
    return ops[rng_.below(7)];
  }

  // A word-class expression (word or integer).
  ExprP gen_word(int depth) {
    if (depth <= 0 || rng_.chance(25)) return atom_word();
    const int r = rng_.below(10);
    if (r <= 4) {
      ExprP l = gen_word(depth - 1);
      ExprP rr = rng_.chance(70) ? atom_word() : gen_word(depth - 1);
      return binary(adding_op(), std::move(l), std::move(rr));
    }
    if (r == 5) {
      ExprP s = shift(rng_.chance(50) ? Ty::Word : Ty::Int);
      if (s) return s;
    }
    if (r == 6) return unary(rng_.chance(50) ? Expr::Kind::Neg : Expr::Kind::Not, rng_.chance(60) ? atom_word() : gen_word(depth - 1));
    if (r == 7) {
      // A word next to a byte: the byte is zero-extended.
      ExprP w = gen_word(depth - 1);
      ExprP b = atom_byte();
      if (b->kind == Expr::Kind::Num) b = num(b->value + 256);  // stays a word
      // Rule 16: not `and` (a multiplying operator): see generator.h.
      static const Op mix[] = {Op::Add, Op::Sub, Op::Or, Op::Xor};
      const Op op = mix[rng_.below(4)];
      return rng_.chance(50) ? binary(op, std::move(w), std::move(b)) : binary(op, std::move(b), std::move(w));
    }
    if (r == 8) return unary(Expr::Kind::Ord, gen_byte(depth - 1));
    return binary(adding_op(), gen_word(depth - 1), gen_word(depth - 1));
  }

  // A byte-class expression; a number may make it word-typed (two numbers).
  ExprP gen_byte(int depth) {
    if (depth <= 0 || rng_.chance(25)) return atom_byte();
    const int r = rng_.below(10);
    if (r <= 5) {
      ExprP l = gen_byte(depth - 1);
      ExprP rr = rng_.chance(70) ? atom_byte() : gen_byte(depth - 1);
      return binary(adding_op(), std::move(l), std::move(rr));
    }
    if (r <= 7) return unary(rng_.chance(50) ? Expr::Kind::Neg : Expr::Kind::Not, atom_byte());
    return unary(Expr::Kind::Chr, gen_word(depth - 1));
  }

  ExprP relation() {
    static const Op rel[] = {Op::Lt, Op::Le, Op::Ne, Op::Eq, Op::Gt, Op::Ge};
    const Op op = rel[rng_.below(6)];
    if (prof_.reals && !word_relations_ && rng_.chance(50)) {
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
    if (!has_var(*l) && !has_var(*r)) r = rng_.chance(50) ? atom_var_word() : atom_var_byte();
    return binary(op, std::move(l), std::move(r));
  }
  // A four-byte variable.
  ExprP real_var() {
    ExprP v = pick_var(Ty::Real);
    return v ? std::move(v) : var_ref(p_, first_of(Ty::Real));
  }

  // A narrower operand next to a four-byte one: a number, a variable, or a
  // word or byte expression.
  ExprP narrow_operand() {
    const int r = rng_.below(100);
    if (r < 25) return num(literal());
    if (r < 30) {
      ExprP e = gen_word(1);
      if (size_class(e->ty) == 4) return e;
    }
    if (r < 35) return unary(Expr::Kind::Neg, num(literal()));
    if (r < 48) return atom_var_byte();
    if (r < 55) {
      ExprP e = gen_byte(1);
      if (has_var(*e) && e->ty == Ty::Byte) return e;
    }
    ExprP v = pick_var(rng_.chance(50) ? Ty::Word : Ty::Int);
    return v ? std::move(v) : num(literal());
  }

  // `/` of narrower operands: a four-byte quotient.
  ExprP narrow_quotient() {
    ExprP l = narrow_operand();
    if (!has_var(*l)) l = atom_var_word();
    return binary(Op::Slash, std::move(l), divisor(narrow_operand()));
  }

  // A divisor of numbers alone is a single number other than 0: under -O
  // a constant 0 divisor stops the compilation even where it is never run.
  ExprP divisor(ExprP d) {
    if (has_var(*d) || (d->kind == Expr::Kind::Num && d->value != 0)) return d;
    return num(static_cast<uint32_t>(1 + rng_.below(300)));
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
  // operand, or is `/`.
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
      // Rule 19: a word `or`/`xor` a four-byte value.
      ExprP l = narrow_operand();
      return binary(rng_.chance(50) ? Op::Or : Op::Xor, std::move(l), real_operand(depth - 1));
    }
    if (r == 6) return unary(Expr::Kind::Neg, real_operand(depth - 1));
    // Rule 12: a body keeps away from the long division sequences.
    if (r <= 8 && !shallow_) {
      // `/`: the dividend is four-byte or a narrower expression with a
      // variable; the divisor any operand.
      ExprP l = rng_.chance(70) ? real_operand(depth - 1) : narrow_operand();
      if (!has_var(*l)) l = real_var();
      ExprP rr = rng_.chance(30) ? real_var() : narrow_operand();
      return binary(Op::Slash, std::move(l), divisor(std::move(rr)));
    }
    if (r == 9 && !shallow_) {
      // Rule 19: `(w / v)` with a narrower divisor takes the other
      // multiplying operators; they work on its four-byte quotient.
      static const Op ops[] = {Op::Shl, Op::Shr, Op::Div, Op::Mod, Op::And};
      const Op op = ops[rng_.below(5)];
      ExprP l = narrow_quotient();
      if (op == Op::Shl || op == Op::Shr) return binary(op, std::move(l), num(static_cast<uint32_t>(rng_.below(32))));
      // A four-byte divisor of div/mod gives its low word only, as for `/`.
      ExprP rr = op == Op::And && rng_.chance(40) ? narrow_quotient() : narrow_operand();
      if (op != Op::And) rr = divisor(std::move(rr));
      return binary(op, std::move(l), std::move(rr));
    }
    const Op op = rng_.chance(50) ? Op::Add : Op::Sub;
    ExprP l = real_operand(depth - 1);
    ExprP n = narrow_operand();
    return rng_.chance(50) ? binary(op, std::move(l), std::move(n)) : binary(op, std::move(n), std::move(l));
  }

  ExprP atom_var_word() {
    ExprP v = pick_var(Ty::Word);
    return v ? std::move(v) : var_ref(p_, first_of(Ty::Word));
  }
  ExprP atom_var_byte() {
    ExprP v = pick_var(Ty::Byte);
    return v ? std::move(v) : var_ref(p_, first_of(Ty::Byte));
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

  // An expression of the class of type t within the temporaries limit (rule 9).
  ExprP value_for(Ty t) {
    // Four-byte code is long: bodies keep to small expressions so that the
    // conditional jump over them reaches (rule 12).
    const int depth = shallow_ ? 1 : prof_.expr_depth;
    word_relations_ = shallow_ && t == Ty::Bool;
    for (int tries = 0;; ++tries) {
      calls_left_ = 2;
      ExprP e = t == Ty::Bool ? gen_bool(2)
                : t == Ty::Byte ? gen_byte(depth)
                : t == Ty::Real ? (rng_.chance(20) ? narrow_operand() : gen_real(depth))
                                : gen_word(depth);
      if (size_class(t) == 4 && e->ty == Ty::Byte) e = unary(Expr::Kind::Ord, std::move(e));  // rule 6
      if (temps_needed(*e) <= 4 || tries > 20) {
        word_relations_ = false;
        return e;
      }
    }
  }

  ExprP condition(int depth) {
    for (int tries = 0;; ++tries) {
      ExprP e = gen_bool(depth);
      if (temps_needed(*e) <= 4 || tries > 20) return e;
    }
  }

  // Rule 1: `x := a op b` with variables or numbers, for a word also
  // `x := v + a op b`, whose product or quotient is formed in dx.
  Stmt arithmetic(int target) {
    const Ty t = p_.vars[target].ty;
    const bool byte = t == Ty::Byte;
    const Op op = rng_.chance(40) ? Op::Mul : rng_.chance(50) ? Op::Div : Op::Mod;
    auto operand = [&](bool divisor) -> ExprP {
      if (!byte && rng_.chance(35)) {
        const int hi = divisor ? 300 : 65536;
        return num(static_cast<uint32_t>(1 + rng_.below(hi - 1)));
      }
      ExprP v = pick_var(byte ? Ty::Byte : (rng_.chance(50) ? Ty::Word : Ty::Int));
      return v ? std::move(v) : byte ? var_ref(p_, first_of(Ty::Byte)) : num(static_cast<uint32_t>(1 + rng_.below(200)));
    };
    ExprP l = operand(false);
    ExprP r = operand(op != Op::Mul);
    if (!has_var(*l) && !has_var(*r)) l = byte ? atom_var_byte() : atom_var_word();
    ExprP e = binary(op, std::move(l), std::move(r));
    if (!byte && rng_.chance(30)) {
      ExprP v = pick_var(rng_.chance(50) ? Ty::Word : Ty::Int);
      if (v) e = binary(Op::Add, std::move(v), std::move(e));
    }
    return assign(target, std::move(e));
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
      const bool was_shallow = shallow_;
      shallow_ = prof_.reals;
      struct Restore {
        bool& flag;
        bool old;
        ~Restore() { flag = old; }
      } restore{shallow_, was_shallow};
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
    const bool in_function = current_ >= 0 && p_.routines[current_].is_function;
    if (r >= 90 && !in_function) {
      // A procedure call statement, to a procedure declared before.
      std::vector<int> ps;
      const int limit = current_ >= 0 ? current_ : static_cast<int>(p_.routines.size());
      for (int i = 0; i < limit; ++i)
        if (!p_.routines[i].is_function) ps.push_back(i);
      if (!ps.empty()) {
        Stmt s;
        s.kind = Stmt::Kind::Call;
        s.routine = ps[static_cast<std::size_t>(rng_.below(static_cast<int>(ps.size())))];
        for (int prm : p_.routines[s.routine].params) s.args.push_back(argument(p_.vars[prm].ty, true));
        return s;
      }
    }
    const std::vector<int> targets = writable();
    const int target = targets[static_cast<std::size_t>(rng_.below(static_cast<int>(targets.size())))];
    const Ty t = p_.vars[target].ty;
    if (t != Ty::Bool && t != Ty::Real && rng_.chance(15)) return arithmetic(target);
    return assign(target, value_for(t));
  }

  void make_routine(bool function) {
    const int id = static_cast<int>(p_.routines.size());
    p_.routines.emplace_back();
    Routine r;
    r.is_function = function;
    r.name = (function ? "fn" : "pr") + std::to_string(id);
    static const Ty param_types[] = {Ty::Word, Ty::Int, Ty::Byte, Ty::Real};
    const int kinds = prof_.reals ? 4 : 3;
    // Rule 15: a function has parameters.
    const int np = function ? 1 + rng_.below(3) : rng_.below(4);
    for (int i = 0; i < np; ++i)
      r.params.push_back(add_var("pa" + std::to_string(i), param_types[rng_.below(kinds)], id));
    const int nl = rng_.below(3);
    for (int i = 0; i < nl; ++i) {
      const Ty t = prof_.reals && rng_.chance(30) ? Ty::Real : rng_.chance(50) ? Ty::Word : Ty::Int;
      r.locals.push_back(add_var("lo" + std::to_string(i), t, id));
    }
    if (function) {
      static const Ty results[] = {Ty::Word, Ty::Int, Ty::Byte, Ty::Word, Ty::Real};
      r.result = results[rng_.below(prof_.reals ? 5 : 4)];
      r.result_var = add_var(r.name, r.result, id);
    }
    p_.routines[static_cast<std::size_t>(id)] = std::move(r);
    current_ = id;
    ready_ = p_.routines[id].params;
    std::vector<Stmt> body;
    for (int lo : p_.routines[id].locals) {
      body.push_back(assign(lo, value_for(p_.vars[lo].ty)));
      ready_.push_back(lo);
    }
    const int n = writable().empty() ? 0 : rng_.below(3);
    for (int i = 0; i < n; ++i) body.push_back(statement(1));
    if (function) body.push_back(assign(p_.routines[id].result_var, value_for(p_.routines[id].result)));
    p_.routines[id].body = std::move(body);
    ready_.clear();
    current_ = -1;
  }

  Rng rng_;
  const Profile& prof_;
  Program p_;
  int current_ = -1;        // the routine being generated, -1 for the main body
  std::vector<int> ready_;  // frame names written so far
  int calls_left_ = 2;
  bool shallow_ = false;  // inside a four-byte program's then-part or loop body
  bool word_relations_ = false;  // a boolean value there: no four-byte relation
};

}  // namespace

Program generate(uint64_t seed, const Profile& prof) { return Generator(seed, prof).make(); }

}  // namespace ovik::differential
