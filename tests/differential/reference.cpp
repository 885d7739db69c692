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
      case Expr::Kind::Ord: return word_operand(*e.kids[0], frame);  // zero-extended
      case Expr::Kind::Chr: return eval(*e.kids[0], frame) & 0xFFu;
      case Expr::Kind::Call: return call(e.ref, e.kids, frame);
      case Expr::Kind::Bin: break;
    }
    const Ty t = is_relation(e.op) ? e.cmp : e.ty;
    if (t == Ty::Real) return four_byte(e, frame);
    if (is_relation(e.op)) return compare(e, frame);
    // Byte arithmetic next to a word is computed in the word.
    const bool wide = size_class(t) == 4;
    const uint32_t a = wide ? word_operand(*e.kids[0], frame) : eval(*e.kids[0], frame);
    const uint32_t b = wide ? word_operand(*e.kids[1], frame) : eval(*e.kids[1], frame);
    const uint32_t m = mask_of(t);
    const uint32_t ua = a & m, ub = b & m;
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
        if (!wide && (byte_arithmetic(*e.kids[0]) || byte_arithmetic(*e.kids[1])))
          throw Reject{"byte division of byte arithmetic (a word division)"};
        const int ls = sign_of(*e.kids[0]);
        const int rs = sign_of(*e.kids[1]);
        const int other = ls < 0 ? rs : ls;
        const bool l_signed = (ls < 0 ? other : ls) != 0;
        const bool r_signed = (rs < 0 ? other : rs) != 0;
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
    return 0;
  }

  // Byte arithmetic: a byte `+`, `-`, `*`, `shl`, a negated byte, and the
  // bitwise operators over them. Where its value is used as a word it has
  // its mathematical value.
  static bool byte_arithmetic(const Expr& e) {
    if (e.ty != Ty::Byte) return false;
    if (e.kind == Expr::Kind::Neg) return true;
    if (e.kind != Expr::Kind::Bin) return false;
    switch (e.op) {
      case Op::Add: case Op::Sub: case Op::Mul: case Op::Shl: return true;
      case Op::And: case Op::Or: case Op::Xor: return byte_arithmetic(*e.kids[0]) || byte_arithmetic(*e.kids[1]);
      default: return false;
    }
  }
  // A word of bytes: byte operands (each widened) and numbers under `+`,
  // `-`, `*`, `shl` and the bitwise operators; 2 when a byte is among them,
  // 1 for numbers alone, 0 for anything else. One that holds a subtraction
  // or a negation is signed.
  static int byte_leaves(const Expr& e) {
    if (size_class(e.ty) == 3 && !byte_arithmetic(e)) return 2;
    if (e.kind == Expr::Kind::Num) return 1;
    if (e.kind == Expr::Kind::Neg) return byte_leaves(*e.kids[0]);
    if (e.kind != Expr::Kind::Bin) return 0;
    switch (e.op) {
      case Op::Add: case Op::Sub: case Op::Mul: case Op::Shl: case Op::And: case Op::Or: case Op::Xor: {
        const int a = byte_leaves(*e.kids[0]);
        const int b = byte_leaves(*e.kids[1]);
        return a == 0 || b == 0 ? 0 : std::max(a, b);
      }
      default: return 0;
    }
  }
  static bool difference(const Expr& e) {
    if (size_class(e.ty) == 3 && !byte_arithmetic(e)) return false;
    if (e.kind == Expr::Kind::Neg || (e.kind == Expr::Kind::Bin && e.op == Op::Sub)) return true;
    if (e.kind != Expr::Kind::Bin) return false;
    return difference(*e.kids[0]) || difference(*e.kids[1]);
  }
  int64_t byte_value(const Expr& e, std::vector<uint32_t>& frame) {
    if (!byte_arithmetic(e)) return eval(e, frame);
    if (e.kind == Expr::Kind::Neg) return -byte_value(*e.kids[0], frame);
    const int64_t a = byte_value(*e.kids[0], frame);
    const int64_t b = byte_value(*e.kids[1], frame);
    switch (e.op) {
      case Op::Add: return a + b;
      case Op::Sub: return a - b;
      case Op::Mul: return a * b;
      case Op::Shl: return a * (int64_t{1} << b);
      case Op::And: return a & b;
      case Op::Or: return a | b;
      default: return a ^ b;
    }
  }
  // The value of k as a word operand.
  uint32_t word_operand(const Expr& k, std::vector<uint32_t>& frame) {
    return byte_arithmetic(k) ? static_cast<uint32_t>(byte_value(k, frame)) & 0xFFFFu : eval(k, frame);
  }

  // Signedness as the code sees it: 1 signed, 0 unsigned, -1 neither (numbers).
  static int sign_of(const Expr& e) {
    if (e.kind != Expr::Kind::Neg && !has_var(e)) return -1;
    switch (e.kind) {
      case Expr::Kind::Num: return -1;
      case Expr::Kind::Var: case Expr::Kind::Call: return e.ty == Ty::Int || e.ty == Ty::Real ? 1 : 0;
      case Expr::Kind::Neg: return 1;
      case Expr::Kind::Not: return sign_of(*e.kids[0]);
      case Expr::Kind::Ord: return sign_of(*e.kids[0]) == 1 ? 1 : 0;
      case Expr::Kind::Chr: return 0;
      case Expr::Kind::Bin: break;
    }
    if (is_relation(e.op)) return 0;
    if (byte_leaves(e) == 2 && difference(e)) return 1;
    const int a = sign_of(*e.kids[0]);
    const int b = sign_of(*e.kids[1]);
    if (a == 1 || b == 1) return 1;
    if (a == 0 || b == 0) return 0;
    return -1;
  }

  // A bitwise operator with a negated number as an operand.
  static bool folds_to_plain_number(const Expr& e) {
    if (e.kind != Expr::Kind::Bin || (e.op != Op::And && e.op != Op::Or && e.op != Op::Xor)) return false;
    for (const auto& k : e.kids)
      if (k->kind == Expr::Kind::Neg && k->kids[0]->kind == Expr::Kind::Num) return true;
    return false;
  }

  // A relation compares the values of its operands: each one's 16 bits read
  // by its own sign (a number by the other operand's).
  uint32_t compare(const Expr& e, std::vector<uint32_t>& frame) {
    const uint32_t pa = word_operand(*e.kids[0], frame) & 0xFFFFu;
    const uint32_t pb = word_operand(*e.kids[1], frame) & 0xFFFFu;
    int sa = sign_of(*e.kids[0]);
    int sb = sign_of(*e.kids[1]);
    if (sa < 0) sa = sb < 0 ? 0 : sb;
    if (sb < 0) sb = sa;
    auto value = [](uint32_t p, int sign) {
      return sign == 1 ? static_cast<int64_t>(static_cast<int16_t>(static_cast<uint16_t>(p))) : static_cast<int64_t>(p);
    };
    if (sa != sb && (folds_to_plain_number(*e.kids[0]) || folds_to_plain_number(*e.kids[1])))
      throw Reject{"a negated number in a bitwise operator, compared with an operand of the other sign (-O folds it to a plain number)"};
    const int64_t x = value(pa, sa);
    const int64_t y = value(pb, sb);
    const uint32_t truth = 0xFFu;
    if (e.op == Op::Eq) return x == y ? truth : 0;
    if (e.op == Op::Ne) return x != y ? truth : 0;
    return order(e.op, x, y) ? truth : 0;
  }

  // A value of expression k as a four-byte operand: a signed word and a
  // number (or an expression of numbers alone) are sign-extended, an
  // unsigned word or byte zero-extended.
  uint32_t widen(const Expr& k, std::vector<uint32_t>& frame) {
    if (k.ty == Ty::Real) return eval(k, frame);
    if (byte_arithmetic(k)) return static_cast<uint32_t>(byte_value(k, frame));
    const uint32_t v = eval(k, frame);
    if (sign_of(k) != 0 && size_class(k.ty) == 4) return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(v)));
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
  static bool is_signed(const Expr& k) { return sign_of(k) == 1; }

  // Operators on four-byte values: 32-bit two's complement; div truncates
  // toward zero and mod takes the dividend's sign. `/` divides the widened
  // dividend by the divisor's low word, which is negative only for a signed
  // divisor or a number with bit 15 set (a number is sign-extended);
  // unsigned when neither is signed nor such a number.
  static int64_t sext(uint32_t v, int bits) {
    const int64_t top = int64_t{1} << (bits - 1);
    const auto x = static_cast<int64_t>(v & ((top << 1) - 1));
    return x >= top ? x - (top << 1) : x;
  }

  uint32_t four_byte(const Expr& e, std::vector<uint32_t>& frame) {
    const uint32_t a = widen(*e.kids[0], frame);
    const uint32_t b = widen(*e.kids[1], frame);
    const uint32_t b_raw = e.kids[1]->ty == Ty::Real ? b : word_operand(*e.kids[1], frame);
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
  uint32_t call(int routine, const std::vector<ExprP>& args, std::vector<uint32_t>& frame) {
    const Routine& r = p_.routines[routine];
    std::vector<uint32_t> inner(p_.vars.size(), 0);
    for (std::size_t i = 0; i < r.params.size(); ++i) {
      uint32_t v = p_.vars[r.params[i]].ty == Ty::Real ? sext16(widen(*args[i], frame)) : eval(*args[i], frame);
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
        const Ty target = p_.vars[s.target].ty;
        uint32_t v = target == Ty::Real ? widen(*s.value, frame)
                     : size_class(target) == 4 ? word_operand(*s.value, frame) : eval(*s.value, frame);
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
