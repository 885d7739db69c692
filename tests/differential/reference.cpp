// The rules cited by number are the generator's, listed in generator.h.
#include "reference.h"

#include <algorithm>
#include <cstdint>

namespace ovik::differential {

namespace {

int64_t sext(uint64_t v, int bits) {
  const int64_t top = int64_t{1} << (bits - 1);
  const auto x = static_cast<int64_t>(v & static_cast<uint64_t>((top << 1) - 1));
  return x >= top ? x - (top << 1) : x;
}
uint32_t sext16(uint32_t v) { return static_cast<uint32_t>(sext(v, 16)); }

// A routine's activation: its frame values and the activation of the
// routine it is declared in (the static link).
struct Activation {
  int routine = -1;
  std::vector<uint32_t> slots;
  Activation* up = nullptr;
};

class Interpreter {
 public:
  Interpreter(const Program& p, std::vector<uint32_t>& globals, std::vector<std::vector<uint32_t>>& arrays)
      : p_(p), globals_(globals), arrays_(arrays) {}

  void run() { exec_list(p_.main, nullptr); }

 private:
  // ---- storage

  uint32_t& slot(int id, Activation* act) {
    const int owner = p_.vars[static_cast<std::size_t>(id)].owner;
    if (owner < 0) return globals_[static_cast<std::size_t>(id)];
    while (act && act->routine != owner) act = act->up;
    if (!act) throw Reject{"internal: a frame name outside its routine"};
    return act->slots[static_cast<std::size_t>(id)];
  }
  uint32_t& element_slot(int id, const Expr& index, Activation* act) {
    const int64_t i = value(index, act);
    auto& elements = arrays_[static_cast<std::size_t>(id)];
    if (i < 0 || i >= static_cast<int64_t>(elements.size())) throw Reject{"an index outside its array"};
    return elements[static_cast<std::size_t>(i)];
  }
  // A stored pattern read as a value of its type.
  static int64_t read(uint32_t pattern, Ty t) {
    switch (t) {
      case Ty::Sint: return sext(pattern, 8);
      case Ty::Int: return sext(pattern, 16);
      case Ty::Real: return sext(pattern, 32);
      default: return pattern & mask_of(t);
    }
  }

  void step() {
    if (++steps_ > 400000) throw Reject{"too many steps"};
  }

  // ---- signedness, as docs/choices.md ("Comparisons compare values") says:
  // an operand is signed when it is a signed variable, element or call, a
  // negation, an operator over one, or a difference of bytes; a number (and
  // an expression of numbers alone) is neither and takes the sign of the
  // operand next to it.

  // Byte arithmetic: a byte `+`, `-`, `*`, `shl`, a negated byte, and the
  // bitwise operators over them. Where its value is compared, divided,
  // shifted right or used as a word it has its mathematical value.
  static bool byte_arithmetic(const Expr& e) {
    if (size_class(e.ty) != 3) return false;
    if (e.kind == Expr::Kind::Neg) return true;
    if (e.kind != Expr::Kind::Bin) return false;
    switch (e.op) {
      case Op::Add: case Op::Sub: case Op::Mul: case Op::Shl: return true;
      case Op::And: case Op::Or: case Op::Xor: return byte_arithmetic(*e.kids[0]) || byte_arithmetic(*e.kids[1]);
      default: return false;
    }
  }
  // A difference (or negation) of bytes, computed in the word.
  static bool byte_difference(const Expr& e) {
    if (!byte_arithmetic(e)) return false;
    if (e.kind == Expr::Kind::Neg || e.op == Op::Sub) return true;
    return byte_difference(*e.kids[0]) || byte_difference(*e.kids[1]);
  }

  // 1 signed, 0 unsigned, -1 neither (numbers).
  static int sign_of(const Expr& e) {
    if (e.kind != Expr::Kind::Neg && !has_var(e)) return -1;
    switch (e.kind) {
      case Expr::Kind::Num: return -1;
      case Expr::Kind::Var: case Expr::Kind::Call: case Expr::Kind::Index: return is_signed_type(e.ty) ? 1 : 0;
      case Expr::Kind::Neg: return 1;
      case Expr::Kind::Not: return sign_of(*e.kids[0]) == 1 ? 1 : 0;
      case Expr::Kind::Ord: return sign_of(*e.kids[0]) == 1 ? 1 : 0;
      case Expr::Kind::Chr: return 0;
      case Expr::Kind::Bin: break;
    }
    if (is_relation(e.op)) return 0;
    if (e.ty == Ty::Real) return 1;
    if (byte_difference(e)) return 1;
    // A shift has its left operand's sign.
    if (e.op == Op::Shl || e.op == Op::Shr) return sign_of(*e.kids[0]) == 1 ? 1 : 0;
    const int a = sign_of(*e.kids[0]);
    const int b = sign_of(*e.kids[1]);
    if (a == 1 || b == 1) return 1;
    if (a == 0 || b == 0) return 0;
    return -1;
  }

  // The value of operand k of a binary operator whose other operand is
  // `other`: a number reads its 16 bits by the other operand's sign (two
  // numbers: signed).
  // `numbers_signed`: two numbers divide signed (docs/generated-code.md);
  // they compare by their values.
  int64_t operand(const Expr& k, const Expr& other, Activation* act, bool use, bool& ok, bool numbers_signed = true) {
    const int64_t v = use ? used(k, act) : kid(k, act, ok);
    if (sign_of(k) >= 0) return v;
    // A number compared is the value written, 0..65535, whatever the other
    // operand's sign (40000 > -1).
    if (!numbers_signed && k.kind == Expr::Kind::Num) return v & 0xFFFF;
    const int os = sign_of(other);
    const bool as_signed = os == 1 || (os < 0 && numbers_signed);
    return as_signed ? sext(static_cast<uint64_t>(v), 16) : (v & 0xFFFF);
  }

  // A result of a word or integer operation: 16 bits read by its sign; a
  // value that leaves them is no longer exact (rule 2). Byte arithmetic
  // keeps its mathematical value.
  static int64_t wrap16(int64_t raw, const Expr& e, bool& ok) {
    if (byte_arithmetic(e)) {
      if (raw >= INT32_MIN && raw <= INT32_MAX) return raw;
      ok = false;
      return sext(static_cast<uint64_t>(raw), 32);
    }
    const auto w = static_cast<uint64_t>(raw) & 0xFFFFu;
    const int64_t v = sign_of(e) == 1 ? sext(w, 16) : static_cast<int64_t>(w);
    if (v != raw) ok = false;
    return v;
  }
  // The value of an operand; `ok` stays true while every operand is exact.
  int64_t kid(const Expr& k, Activation* act, bool& ok) {
    const int64_t v = value(k, act);
    ok = ok && exact_;
    return v;
  }
  // The value of k where it is compared, divided, shifted right or widened
  // to four bytes: byte arithmetic is computed in a word there, and a value
  // the word does not hold by its sign (read signed next to a signed
  // operand) is the documented 16-bit limit (rule 2).
  int64_t used(const Expr& k, Activation* act) {
    const int64_t v = value(k, act);
    if (!exact_) throw Reject{"a 16-bit result that overflowed, compared, divided, shifted right or widened (documented limit)"};
    if (byte_arithmetic(k) && (v < (sign_of(k) == 1 ? -32768 : 0) || v > 32767))
      throw Reject{"byte arithmetic beyond 16 bits where its value is used (documented limit)"};
    return v;
  }

  // ---- values

  // The value of a narrow (boolean, byte, sint, word, integer) expression;
  // booleans are 0FFh or 0. Afterwards exact_ says whether it is the
  // mathematical value (no 16-bit result on the way overflowed).
  int64_t value(const Expr& e, Activation* act) {
    bool ok = true;
    const int64_t v = compute(e, act, ok);
    exact_ = ok;
    return v;
  }
  int64_t compute(const Expr& e, Activation* act, bool& ok) {
    step();
    if (e.ty == Ty::Real) return read(eval32(e, act), Ty::Real);
    switch (e.kind) {
      case Expr::Kind::Num: return e.value;
      case Expr::Kind::Var: return read(slot(e.ref, act), e.ty);
      case Expr::Kind::Index: return read(element_slot(e.ref, *e.kids[0], act), e.ty);
      case Expr::Kind::Call: return read(call(e.ref, e.kids, act), e.ty);
      case Expr::Kind::Neg: return wrap16(-kid(*e.kids[0], act, ok), e, ok);
      case Expr::Kind::Not: {
        const Expr& k = *e.kids[0];
        const int64_t v = kid(k, act, ok);
        if (e.ty == Ty::Bool) return ~v & 0xFF;
        const int bits = size_class(e.ty) == 3 && !byte_arithmetic(k) ? 8 : 16;
        const uint64_t pattern = ~static_cast<uint64_t>(v) & ((uint64_t{1} << bits) - 1);
        return sign_of(e) == 1 ? sext(pattern, bits) : static_cast<int64_t>(pattern);
      }
      case Expr::Kind::Ord: {
        const Expr& k = *e.kids[0];
        if (k.ty == Ty::Bool) return value(k, act) & 1;
        return wrap16(kid(k, act, ok), e, ok);
      }
      case Expr::Kind::Chr: return value(*e.kids[0], act) & 0xFF;
      case Expr::Kind::Bin: break;
    }
    if (is_relation(e.op)) return compare(e, act);
    if (e.ty == Ty::Bool) {
      const int64_t a = value(*e.kids[0], act);
      const int64_t b = value(*e.kids[1], act);
      return (e.op == Op::And ? a & b : e.op == Op::Or ? a | b : a ^ b) & 0xFF;
    }
    const Expr& l = *e.kids[0];
    const Expr& r = *e.kids[1];
    const bool word = size_class(e.ty) == 4 || byte_arithmetic(e);
    if (e.op == Op::Shl || e.op == Op::Shr) {
      const int64_t n = value(r, act);
      if (n < 0 || n > 31) throw Reject{"a shift count outside 0..31"};
      if (e.op == Op::Shl) return wrap16(kid(l, act, ok) * (int64_t{1} << n), e, ok);
      // `shr` is logical over the left operand's own width: a byte's 8 bits
      // (byte arithmetic is computed in the word), a word's 16.
      const int bits = size_class(l.ty) == 3 && !byte_arithmetic(l) ? 8 : 16;
      const uint64_t pattern = static_cast<uint64_t>(used(l, act)) & ((uint64_t{1} << bits) - 1);
      const uint64_t shifted = n >= bits ? 0 : pattern >> n;
      return sign_of(e) == 1 ? sext(shifted, bits) : static_cast<int64_t>(shifted);
    }
    const bool division = e.op == Op::Div || e.op == Op::Mod;
    bool ok_a = true, ok_b = true;
    const int64_t a = operand(l, r, act, division, ok_a);
    const int64_t b = operand(r, l, act, division, ok_b);
    ok = ok_a && ok_b;
    int64_t raw = 0;
    switch (e.op) {
      case Op::Add: raw = a + b; break;
      case Op::Sub: raw = a - b; break;
      case Op::And:
        // An exact operand within 16 bits keeps the result exact: the low
        // bits of the other are right.
        if ((ok_a && a >= 0 && a <= 0xFFFF) || (ok_b && b >= 0 && b <= 0xFFFF)) ok = true;
        raw = a & b;
        break;
      case Op::Or: raw = a | b; break;
      case Op::Xor: raw = a ^ b; break;
      case Op::Mul: raw = a * b; break;
      case Op::Div:
      case Op::Mod: {
        // The quotient truncates toward zero, the remainder takes the
        // dividend's sign.
        if (b == 0) throw Reject{"division by zero"};
        const bool both_signed = sign_of(l) != 0 && sign_of(r) != 0;
        const int64_t least = size_class(e.ty) == 3 ? -128 : -32768;
        if (both_signed && a == least && b == -1) throw Reject{"a signed quotient beyond the operation's type"};
        raw = e.op == Op::Div ? a / b : a % b;
        break;
      }
      default: break;
    }
    // Word operations keep 16 bits; the other byte operations (bitwise
    // operators of plain bytes, div, mod) have their values.
    return word ? wrap16(raw, e, ok) : raw;
  }

  // The pattern stored into a variable of type t.
  uint32_t store_value(const Expr& e, Ty t, Activation* act) {
    if (t == Ty::Real) return widen(e, act);
    return static_cast<uint32_t>(value(e, act)) & mask_of(t);
  }

  // A relation compares the values of its operands.
  int64_t compare(const Expr& e, Activation* act) {
    if (e.cmp == Ty::Real) return static_cast<int64_t>(eval32(e, act));
    bool ok = true;
    const int64_t x = operand(*e.kids[0], *e.kids[1], act, true, ok, false);
    const int64_t y = operand(*e.kids[1], *e.kids[0], act, true, ok, false);
    if (e.op == Op::Eq) return x == y ? 0xFF : 0;
    if (e.op == Op::Ne) return x != y ? 0xFF : 0;
    return order(e.op, x, y) ? 0xFF : 0;
  }

  static bool order(Op op, int64_t x, int64_t y) {
    switch (op) {
      case Op::Lt: return x < y;
      case Op::Le: return x <= y;
      case Op::Gt: return x > y;
      case Op::Ge: return x >= y;
      default: return false;
    }
  }

  // ---- four-byte values (docs/choices.md, "Four-byte (`real`) operators"
  // and "`/`")

  // A value of expression k as a four-byte operand: a signed value and a
  // number (or an expression of numbers alone) are sign-extended, an
  // unsigned one zero-extended; byte arithmetic has its value.
  uint32_t widen(const Expr& k, Activation* act) {
    if (k.ty == Ty::Real) return eval32(k, act);
    const int64_t v = used(k, act);
    // A number as written is its value, 0..65535 (r := 40000 stores 40000).
    if (k.kind == Expr::Kind::Num) return static_cast<uint32_t>(v) & 0xFFFFu;
    if (sign_of(k) < 0) return sext16(static_cast<uint32_t>(v));
    return static_cast<uint32_t>(v);
  }
  bool is_param(int id) const {
    const int owner = p_.vars[static_cast<std::size_t>(id)].owner;
    if (owner < 0) return false;
    const auto& ps = p_.routines[static_cast<std::size_t>(owner)].params;
    return std::find(ps.begin(), ps.end(), id) != ps.end();
  }
  static bool is_signed(const Expr& k) { return sign_of(k) == 1; }

  uint32_t eval32(const Expr& e, Activation* act) {
    step();
    switch (e.kind) {
      case Expr::Kind::Var: return slot(e.ref, act);
      case Expr::Kind::Index: return element_slot(e.ref, *e.kids[0], act);
      case Expr::Kind::Call: return call(e.ref, e.kids, act);
      case Expr::Kind::Neg: return 0u - widen(*e.kids[0], act);
      case Expr::Kind::Bin: return four_byte(e, act);
      default: return widen(e, act);
    }
  }

  // Operators on four-byte values: 32-bit two's complement; div truncates
  // toward zero and mod takes the dividend's sign. `/` divides the widened
  // dividend by the divisor's low word, which is negative only for a signed
  // divisor or a number with bit 15 set (a number is sign-extended);
  // unsigned when neither is signed nor such a number.
  uint32_t four_byte(const Expr& e, Activation* act) {
    // A number compared is the value written, 0..65535 (58059 < r is
    // false for r = 0); in arithmetic it is sign-extended as documented.
    auto operand32 = [&](const Expr& k) {
      if (is_relation(e.op) && k.kind == Expr::Kind::Num) return static_cast<uint32_t>(value(k, act)) & 0xFFFFu;
      return widen(k, act);
    };
    const uint32_t a = operand32(*e.kids[0]);
    const uint32_t b = operand32(*e.kids[1]);
    const uint32_t b_raw = e.kids[1]->ty == Ty::Real ? b : static_cast<uint32_t>(value(*e.kids[1], act));
    const auto sa = static_cast<int64_t>(static_cast<int32_t>(a));
    const auto sb = static_cast<int64_t>(static_cast<int32_t>(b));
    const uint32_t truth = 0xFFu;
    switch (e.op) {
      case Op::Add: return a + b;
      case Op::Sub: return a - b;
      case Op::And: return a & b;
      case Op::Or: return a | b;
      case Op::Xor: return a ^ b;
      case Op::Mul: return static_cast<uint32_t>(static_cast<uint64_t>(a) * b);
      case Op::Div:
      case Op::Mod: {
        if (sb == 0) throw Reject{"division by zero"};
        if (sa == INT32_MIN && sb == -1) throw Reject{"quotient beyond 32 bits"};
        return static_cast<uint32_t>(e.op == Op::Div ? sa / sb : sa % sb);
      }
      case Op::Slash: {
        const Expr& dr = *e.kids[1];
        const uint32_t low = b_raw & 0xFFFFu;
        if (low == 0) throw Reject{"division by zero"};
        // A number as written is its value (0..65535); an expression of
        // numbers alone is its 16-bit value sign-extended, so one above
        // 32767 is a negative divisor.
        const bool negative = (is_signed(dr) || (!has_var(dr) && dr.kind != Expr::Kind::Num)) && low > 0x7FFFu;
        if (!is_signed(*e.kids[0]) && !is_signed(dr) && !negative) return a / low;
        const int64_t divisor = negative ? static_cast<int64_t>(low) - 65536 : static_cast<int64_t>(low);
        return static_cast<uint32_t>(static_cast<uint64_t>(sa / divisor));
      }
      case Op::Shl: return b_raw >= 32 ? 0 : a << b_raw;
      case Op::Shr: return b_raw >= 32 ? 0 : a >> b_raw;
      case Op::Eq: return a == b ? truth : 0;
      case Op::Ne: return a != b ? truth : 0;
      default: return order(e.op, sa, sb) ? truth : 0;
    }
  }

  // ---- routines and statements

  uint32_t call(int routine, const std::vector<ExprP>& args, Activation* act) {
    const Routine& r = p_.routines[static_cast<std::size_t>(routine)];
    if (++depth_ > 200) throw Reject{"calls nested too deeply"};
    Activation inner;
    inner.routine = routine;
    inner.slots.assign(p_.vars.size(), 0);
    // The static link: the latest activation of the routine it is declared
    // in, along the caller's chain.
    inner.up = act;
    while (inner.up && inner.up->routine != r.parent) inner.up = inner.up->up;
    if (r.parent >= 0 && !inner.up) throw Reject{"internal: a nested routine called outside its parent"};
    for (std::size_t i = 0; i < r.params.size(); ++i) {
      const Ty t = p_.vars[static_cast<std::size_t>(r.params[i])].ty;
      // A `real` parameter holds one word, read sign-extended.
      const uint32_t v = t == Ty::Real ? sext16(widen(*args[i], act)) : store_value(*args[i], t, act);
      inner.slots[static_cast<std::size_t>(r.params[i])] = v;
    }
    exec_list(r.body, &inner);
    --depth_;
    return r.is_function ? inner.slots[static_cast<std::size_t>(r.result_var)] & mask_of(r.result) : 0;
  }

  bool truth(const Expr& e, Activation* act) { return (value(e, act) & 0xFF) != 0; }

  void exec_list(const std::vector<Stmt>& list, Activation* act) {
    for (const Stmt& s : list) exec(s, act);
  }

  void exec(const Stmt& s, Activation* act) {
    switch (s.kind) {
      case Stmt::Kind::Assign: {
        const Ty t = p_.vars[static_cast<std::size_t>(s.target)].ty;
        uint32_t& target = s.index ? element_slot(s.target, *s.index, act) : slot(s.target, act);
        uint32_t v = store_value(*s.value, t, act);
        if (t == Ty::Real && is_param(s.target)) v = sext16(v);
        target = v & mask_of(t);
        return;
      }
      case Stmt::Kind::Call:
        call(s.routine, s.args, act);
        return;
      case Stmt::Kind::If:
        if (truth(*s.cond, act))
          exec_list(s.body, act);
        else if (s.has_else)
          exec_list(s.other, act);
        return;
      case Stmt::Kind::While: {
        uint32_t& c = slot(s.counter, act);
        c = 0;
        while (true) {
          // Both operands of `and` are computed, as the code does.
          const bool more = c < s.bound;
          const bool extra = s.cond ? truth(*s.cond, act) : true;
          if (!(more && extra)) break;
          exec_list(s.body, act);
          c = (c + 1) & 0xFFFFu;
        }
        return;
      }
      case Stmt::Kind::Repeat: {
        uint32_t& c = slot(s.counter, act);
        c = 0;
        while (true) {
          exec_list(s.body, act);
          c = (c + 1) & 0xFFFFu;
          const bool done = c >= s.bound;
          const bool extra = s.cond ? truth(*s.cond, act) : false;
          if (done || extra) break;
        }
        return;
      }
    }
  }

  const Program& p_;
  std::vector<uint32_t>& globals_;
  std::vector<std::vector<uint32_t>>& arrays_;
  long steps_ = 0;
  int depth_ = 0;
  bool exact_ = true;
};

}  // namespace

Reference::Reference(const Program& p) : p_(p), globals_(p.vars.size(), 0), arrays_(p.vars.size()) {
  for (std::size_t id = 0; id < p.vars.size(); ++id)
    if (p.vars[id].elements > 0) arrays_[id].assign(static_cast<std::size_t>(p.vars[id].elements), 0);
}

void Reference::run() { Interpreter(p_, globals_, arrays_).run(); }

}  // namespace ovik::differential
