// The rules cited by number are the generator's, listed in generator.h.
#include "reference.h"

#include <algorithm>
#include <cstdint>

namespace ovik::differential {

namespace {

class Interpreter {
 public:
  Interpreter(const Program& p, std::vector<uint32_t>& globals) : p_(p), globals_(globals) {}

  void run() {
    std::vector<uint32_t> frame(p_.vars.size(), 0);
    exec_list(p_.main, frame);
  }

 private:
  uint32_t& slot(int id, std::vector<uint32_t>& frame) { return p_.vars[id].owner < 0 ? globals_[id] : frame[id]; }

  uint32_t eval(const Expr& e, std::vector<uint32_t>& frame) {
    if (++steps_ > 200000) throw Reject{"too many steps"};
    switch (e.kind) {
      case Expr::Kind::Num: return e.value;
      case Expr::Kind::Var: return slot(e.ref, frame) & mask_of(e.ty);
      case Expr::Kind::Neg: return (0u - eval(*e.kids[0], frame)) & mask_of(e.ty);
      case Expr::Kind::Not: return ~eval(*e.kids[0], frame) & mask_of(e.ty);
      case Expr::Kind::Ord: return eval(*e.kids[0], frame);  // zero-extended
      case Expr::Kind::Chr: return eval(*e.kids[0], frame) & 0xFFu;
      case Expr::Kind::Call: return call(e.ref, e.kids, frame);
      case Expr::Kind::Bin: break;
    }
    const uint32_t a = eval(*e.kids[0], frame);
    const uint32_t b = eval(*e.kids[1], frame);
    const Ty t = is_relation(e.op) ? e.cmp : e.ty;
    if (t == Ty::Real) return four_byte(e, a, b);
    const uint32_t m = mask_of(t);
    const bool sign = t == Ty::Int;
    const int32_t sa = static_cast<int16_t>(static_cast<uint16_t>(a));
    const int32_t sb = static_cast<int16_t>(static_cast<uint16_t>(b));
    const uint32_t ua = a & m, ub = b & m;
    const uint32_t truth = 0xFFu;
    switch (e.op) {
      case Op::Add: return (a + b) & m;
      case Op::Sub: return (a - b) & m;
      case Op::And: return a & b & m;
      case Op::Or: return (a | b) & m;
      case Op::Xor: return (a ^ b) & m;
      case Op::Mul: return (a * b) & m;
      case Op::Div:
      case Op::Mod: {
        // Each operand is its value of the operation's width read by its
        // own sign (a number takes the other operand's, two numbers are
        // signed); the quotient truncates toward zero and the remainder
        // takes the dividend's sign.
        if ((b & m) == 0) throw Reject{"division by zero"};
        const Sign ls = sign_of(*e.kids[0]);
        const Sign rs = sign_of(*e.kids[1]);
        const Sign other = ls == Sign::Neutral ? rs : ls;
        const bool l_signed = (ls == Sign::Neutral ? other : ls) != Sign::Unsigned;
        const bool r_signed = (rs == Sign::Neutral ? other : rs) != Sign::Unsigned;
        const int bits = size_class(t) == 3 ? 8 : 16;
        const int64_t x = l_signed ? sext(ua, bits) : static_cast<int64_t>(ua);
        const int64_t y = r_signed ? sext(ub, bits) : static_cast<int64_t>(ub);
        if (l_signed && r_signed && x == -(int64_t{1} << (bits - 1)) && y == -1)
          throw Reject{"signed quotient beyond the operation's width"};
        return static_cast<uint32_t>(e.op == Op::Div ? x / y : x % y) & m;
      }
      case Op::Shl: return (ua << b) & m;
      case Op::Shr: return (ua >> b) & m;
      default: break;
    }
    if (e.op == Op::Eq || e.op == Op::Ne) return ((ua == ub) == (e.op == Op::Eq)) ? truth : 0;
    const bool unsigned_result = order(e.op, static_cast<int32_t>(ua), static_cast<int32_t>(ub));
    if (!sign && size_class(t) == 3) return unsigned_result ? truth : 0;
    const bool signed_result = order(e.op, sa, sb);
    if (sign && (sa - sb > 32767 || sa - sb < -32767)) throw Reject{"signed comparison whose difference overflows"};
    // Rule 4: the code takes the signedness from the two direct operands.
    if (signed_result != unsigned_result && (signed_leaf(*e.kids[0]) || signed_leaf(*e.kids[1])) != sign)
      throw Reject{"comparison whose signedness the direct operands decide otherwise"};
    return (sign ? signed_result : unsigned_result) ? truth : 0;
  }

  // A value of expression k as a four-byte operand: a signed word and a
  // number (or an expression of numbers alone) are sign-extended, an
  // unsigned word or byte zero-extended.
  static uint32_t widen(const Expr& k, uint32_t v) {
    if (k.ty == Ty::Real) return v;
    if (k.ty == Ty::Int || !has_var(k)) return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(v)));
    return v & mask_of(k.ty);
  }
  // A `real` parameter holds one word, read sign-extended.
  static uint32_t sext16(uint32_t v) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(v & 0xFFFFu))); }
  bool is_param(int id) const {
    const int owner = p_.vars[id].owner;
    if (owner < 0) return false;
    const auto& ps = p_.routines[owner].params;
    return std::find(ps.begin(), ps.end(), id) != ps.end();
  }
  static bool is_signed(const Expr& k) { return k.ty == Ty::Int || k.ty == Ty::Real; }

  // The sign of an operand as the code generator reads it: a variable or
  // call by its type, a number by nothing (neutral), an operator by its
  // operands (signed when one is, else unsigned when one is), a relation and
  // chr unsigned, ord unsigned unless its operand is signed.
  enum class Sign { Neutral, Unsigned, Signed };
  static Sign sign_of(const Expr& e) {
    switch (e.kind) {
      case Expr::Kind::Num: return Sign::Neutral;
      case Expr::Kind::Var:
      case Expr::Kind::Call: return is_signed(e) ? Sign::Signed : Sign::Unsigned;
      case Expr::Kind::Neg:
      case Expr::Kind::Not: return sign_of(*e.kids[0]);
      case Expr::Kind::Ord: return sign_of(*e.kids[0]) == Sign::Signed ? Sign::Signed : Sign::Unsigned;
      case Expr::Kind::Chr: return Sign::Unsigned;
      case Expr::Kind::Bin: break;
    }
    if (is_relation(e.op)) return Sign::Unsigned;
    const Sign a = sign_of(*e.kids[0]);
    const Sign b = sign_of(*e.kids[1]);
    if (a == Sign::Signed || b == Sign::Signed) return Sign::Signed;
    if (a == Sign::Unsigned || b == Sign::Unsigned) return Sign::Unsigned;
    return Sign::Neutral;
  }

  static int64_t sext(uint32_t v, int bits) {
    const int64_t top = int64_t{1} << (bits - 1);
    const auto x = static_cast<int64_t>(v & ((top << 1) - 1));
    return x >= top ? x - (top << 1) : x;
  }

  // Operators on four-byte values: 32-bit two's complement; div truncates
  // toward zero and mod takes the dividend's sign. `/` divides the widened
  // dividend by the divisor's low word, which is negative only for a signed
  // divisor or a number with bit 15 set (a number is sign-extended);
  // unsigned when neither is signed nor such a number.
  static uint32_t four_byte(const Expr& e, uint32_t a_raw, uint32_t b_raw) {
    const uint32_t a = widen(*e.kids[0], a_raw);
    const uint32_t b = widen(*e.kids[1], b_raw);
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
        // A number is its 16-bit value sign-extended, so one above 32767
        // is a negative divisor.
        const bool negative = (is_signed(dr) || !has_var(dr)) && low > 0x7FFFu;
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

  static bool order(Op op, int64_t x, int64_t y) {
    switch (op) {
      case Op::Lt: return x < y;
      case Op::Le: return x <= y;
      case Op::Gt: return x > y;
      case Op::Ge: return x >= y;
      default: return false;
    }
  }
  // An operand whose own type makes the compiled comparison signed: a
  // signed variable or call, and also a byte widened next to a word, whose
  // conversion carries the signed type (docs: "conversion ... is signed").
  static bool signed_leaf(const Expr& e) {
    if ((e.kind == Expr::Kind::Var || e.kind == Expr::Kind::Call) && e.ty == Ty::Int) return true;
    if (e.kind == Expr::Kind::Ord && e.ty == Ty::Int) return true;
    return size_class(e.ty) == 3;  // widened: only reached for a word comparison
  }

  uint32_t call(int routine, const std::vector<ExprP>& args, std::vector<uint32_t>& frame) {
    const Routine& r = p_.routines[routine];
    std::vector<uint32_t> inner(p_.vars.size(), 0);
    for (std::size_t i = 0; i < r.params.size(); ++i) {
      uint32_t v = eval(*args[i], frame);
      if (p_.vars[r.params[i]].ty == Ty::Real) v = sext16(widen(*args[i], v));
      inner[r.params[i]] = v;
    }
    exec_list(r.body, inner);
    return r.is_function ? inner[r.result_var] & mask_of(r.result) : 0;
  }

  bool truth(const Expr& e, std::vector<uint32_t>& frame) { return (eval(e, frame) & 0xFFu) != 0; }

  void exec_list(const std::vector<Stmt>& list, std::vector<uint32_t>& frame) {
    for (const Stmt& s : list) exec(s, frame);
  }

  void exec(const Stmt& s, std::vector<uint32_t>& frame) {
    switch (s.kind) {
      case Stmt::Kind::Assign: {
        uint32_t v = eval(*s.value, frame);
        if (p_.vars[s.target].ty == Ty::Real) v = widen(*s.value, v);
        if (p_.vars[s.target].ty == Ty::Real && is_param(s.target)) v = sext16(v);
        slot(s.target, frame) = v & mask_of(p_.vars[s.target].ty);
        return;
      }
      case Stmt::Kind::Call:
        call(s.routine, s.args, frame);
        return;
      case Stmt::Kind::If:
        if (truth(*s.cond, frame))
          exec_list(s.body, frame);
        else if (s.has_else)
          exec_list(s.other, frame);
        return;
      case Stmt::Kind::While: {
        uint32_t& c = slot(s.counter, frame);
        c = 0;
        while (true) {
          // Both operands of `and` are computed, as the code does.
          const bool more = c < s.bound;
          const bool extra = s.cond ? truth(*s.cond, frame) : true;
          if (!(more && extra)) break;
          exec_list(s.body, frame);
          c = (c + 1) & 0xFFFFu;
        }
        return;
      }
      case Stmt::Kind::Repeat: {
        uint32_t& c = slot(s.counter, frame);
        c = 0;
        while (true) {
          exec_list(s.body, frame);
          c = (c + 1) & 0xFFFFu;
          const bool done = c >= s.bound;
          const bool extra = s.cond ? truth(*s.cond, frame) : false;
          if (done || extra) break;
        }
        return;
      }
    }
  }

  const Program& p_;
  std::vector<uint32_t>& globals_;
  long steps_ = 0;
};

}  // namespace

void Reference::run() { Interpreter(p_, globals_).run(); }

}  // namespace ovik::differential
