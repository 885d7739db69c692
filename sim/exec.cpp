// The executor: one handler per (operation, width, addressing mode), chosen once
// by the loader, and the run loop that calls them. Flags follow the PSW rules of
// the MCS-96: Z and N from the result (N algebraically correct after an overflow),
// C as carry for additions and as "no borrow" for subtractions, V as overflow with
// VT its sticky copy.
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>
#include <type_traits>

#include "machine.h"
#include "text.h"

namespace ovik96::sim {
namespace {

// The width parameter counts bytes, so 1 gives 0xFF, 2 gives 0xFFFF and 4 gives all 32 bits.
// Handlers compute in 32 or 64 host bits, and a result has to pass through this mask before it can
// be tested for zero.
template <int B>
inline constexpr std::uint32_t kMask = B == 1 ? 0xFFu : B == 2 ? 0xFFFFu : 0xFFFFFFFFu;
// The top bit of a B-byte value: 0x80 for a byte, 0x8000 for a word. The same number is the size
// of the lowest signed value, which is how div_op uses it.
template <int B>
inline constexpr std::uint32_t kSign = 1u << (8 * B - 1);

auto width_name(int bytes) -> const char* { return bytes == 1 ? "byte" : bytes == 2 ? "word" : "long"; }

// Register-file reads and writes (the loader guarantees alignment and range).
// A word or long moves as one host access, so that a store followed by a load
// of the same register is forwarded by the host CPU instead of stalling it.
static_assert(std::endian::native == std::endian::little, "the register file is kept little-endian");

// Returns the value zero-extended to 32 bits. No attribute byte is looked at here, so an access
// that may hit a port, code or undeclared memory has to go through load instead.
template <int B>
inline auto rd(const Machine& m, std::uint32_t a) -> std::uint32_t {
  if constexpr (B == 1) {
    return m.mem[a];
  } else if constexpr (B == 2) {
    std::uint16_t v;
    std::memcpy(&v, &m.mem[a], 2);
    return v;
  } else {
    std::uint32_t v;
    std::memcpy(&v, &m.mem[a], 4);
    return v;
  }
}

// Stores the low B bytes of v and drops the rest, so callers may pass an unmasked result. Like rd
// it ignores the attributes; store and push_word test them first, and zero_guard and port_direct
// deal with special registers around a whole handler.
template <int B>
inline void wr(Machine& m, std::uint32_t a, std::uint32_t v) {
  if constexpr (B == 1) {
    m.mem[a] = static_cast<std::uint8_t>(v);
  } else if constexpr (B == 2) {
    auto w = static_cast<std::uint16_t>(v);
    std::memcpy(&m.mem[a], &w, 2);
  } else {
    std::memcpy(&m.mem[a], &v, 4);
  }
}

// Reads the low B bytes as a two's complement number by subtracting 2^(8B) when the sign bit is
// set: the byte 0xFF becomes 255 - 256 = -1. The 64-bit result leaves room for the long case,
// where 2^32 itself has to be representable.
template <int B>
inline auto sext(std::uint32_t v) -> std::int64_t {
  v &= kMask<B>;
  return (v & kSign<B>) ? static_cast<std::int64_t>(v) - (static_cast<std::int64_t>(1) << (8 * B))
                        : static_cast<std::int64_t>(v);
}

[[noreturn]] void fault_odd(std::uint32_t a) {
  throw Fault{"word access at odd address " + hex(a, 4) + "h", static_cast<std::int32_t>(a)};
}

// A write to the run's output that failed stops the run: nothing would see
// what it prints, and a program writing a port in a loop would run on unseen.
void check_output(std::ostream& out) {
  if (out) return;
  // errno is meaningful here because callers set it to 0 before writing; a value left by some
  // earlier call would otherwise be reported as the cause.
  int e = errno;
  throw OutputError(e != 0 ? std::strerror(e) : "write error");
}

// Prints the value in hexadecimal, padded to two digits per byte, and again as an unsigned
// decimal. The stamp comes from m.step, which execute updates just in its second loop, so a run
// with stamps needs that loop.
void port_line(Machine& m, const char* dir, int bytes, std::uint32_t a, std::uint32_t v) {
  std::string line = std::string(dir) + " " + width_name(bytes) + " " + hex(a, 4) + "h = " + hex(v, 2 * bytes) +
                     "h (" + std::to_string(v) + ")\n";
  if (m.stamps) line = "[" + std::to_string(m.step) + "] " + line;
  // While tracing, the line is held back in port_text; execute prints it after the trace line of
  // the instruction that caused it, which is not built until the handler has returned.
  if (m.tracing) {
    m.port_text += line;
  } else {
    errno = 0;
    *m.out << line;
    check_output(*m.out);
  }
}

// A store into a port window: its out line, and its bytes in the value change dump.
void port_store(Machine& m, int bytes, std::uint32_t a, std::uint32_t v) {
  ++m.port_stores;
  port_line(m, "out", bytes, a, v);
  if (m.vcd == nullptr) return;
  // The dump tracks single bytes, so a word store is split with its low byte at the lower address:
  // 1234h at address a gives 34h for a and 12h for a + 1.
  for (int i = 0; i < bytes; ++i) {
    std::int32_t var = m.vcd_var[(a + static_cast<std::uint32_t>(i)) & 0xFFFF];
    // A negative entry means that this byte has no variable in the dump.
    if (var < 0) continue;
    // The time mark is written once per step, before its first change, so that several stores by
    // one instruction share it.
    if (m.step != m.vcd_time) {
      *m.vcd << '#' << m.step << '\n';
      m.vcd_time = m.step;
    }
    auto byte = static_cast<std::uint8_t>(v >> (8 * i));
    std::string bits = "b";
    // The bits go out from the most significant down: A5h becomes b10100101.
    for (int bit = 7; bit >= 0; --bit) bits += ((byte >> bit) & 1) != 0 ? '1' : '0';
    *m.vcd << bits << ' ' << vcd_id(static_cast<std::uint32_t>(var)) << '\n';
  }
}

// Joins the attributes of both bytes of a word, so a word that merely touches a port, code or
// read-only byte is treated as such as a whole.
auto span_attr(const Machine& m, std::uint32_t a, int bytes) -> std::uint8_t {
  std::uint8_t r = m.attr[a];
  if (bytes == 2) r = static_cast<std::uint8_t>(r | m.attr[(a + 1) & 0xFFFF]);
  return r;
}

void unset_load_warning(Machine& m, std::uint32_t a, int bytes, const Inst& in) {
  // Past the limit warnings are just counted, which bounds the memory used by a program that reads
  // a large undeclared area.
  if (m.warnings.size() >= kMaxLoadWarnings) {
    ++m.warnings_dropped;
    return;
  }
  const ProgramData& p = *m.program;
  // The instruction's index is its distance from the start of the code array, so `in` must be a
  // reference into that array and not to a copy.
  const auto index = static_cast<std::size_t>(&in - m.code);
  m.warnings.push_back(p.where(p.inst_line[index]) + ": warning: " + width_name(bytes) + " load from " + hex(a, 4) +
                       "h, which nothing declared or wrote, reads " + hex(bytes == 1 ? rd<1>(m, a) : rd<2>(m, a), 2 * bytes) +
                       "h (PC " + hex(p.inst_address[index], 4) + "h: " + p.lines[p.inst_line[index]].text + ")");
}

// The next port input value, for a load of `bytes` from the window at `a`.
auto port_input(Machine& m, std::uint32_t a, int bytes) -> std::uint32_t {
  {
    if (m.next_input >= m.inputs->size()) {
      throw Fault{"port input exhausted: " + std::string(width_name(bytes)) + " load from " + hex(a, 4) +
                      "h has no value left",
                  static_cast<std::int32_t>(a)};
    }
    std::int32_t value = (*m.inputs)[m.next_input++];
    // Both the signed and the unsigned reading of the width are accepted. For a byte the range is
    // -128 to 255, so -1 and 255 both deliver FFh, while 256 or -129 faults.
    std::int32_t lo = bytes == 1 ? -128 : -32768;
    std::int32_t hi = bytes == 1 ? 255 : 65535;
    if (value < lo || value > hi) {
      throw Fault{"port input " + std::to_string(value) + " does not fit the " + width_name(bytes) + " load from " +
                      hex(a, 4) + "h",
                  static_cast<std::int32_t>(a)};
    }
    auto v = static_cast<std::uint32_t>(value) & (bytes == 1 ? 0xFFu : 0xFFFFu);
    if (m.show_port_reads) port_line(m, "in ", bytes, a, v);
    return v;
  }
}

// Reached from load and stack_load_slow when a kAttrReadSlow bit is set. The port test comes
// first, so a word that overlaps both a port window and code takes port input; what is left after
// the port and code tests is treated as unset memory.
auto load_slow(Machine& m, std::uint32_t a, int bytes, const Inst& in) -> std::uint32_t {
  std::uint8_t at = span_attr(m, a, bytes);
  if (at & kAttrPort) return port_input(m, a, bytes);
  if (at & kAttrCode) {
    throw Fault{"load from " + hex(a, 4) + "h, inside an instruction (instruction bytes are not modelled)",
                static_cast<std::int32_t>(a)};
  }
  // Memory that nothing declared or wrote: warn once for the address, then read it.
  for (int i = 0; i < bytes; ++i) m.attr[(a + static_cast<std::uint32_t>(i)) & 0xFFFF] &= ~kAttrUnset;
  // The unset bits are already cleared at this point, so the address stays quiet afterwards even
  // if this warning was dropped for being over the limit.
  unset_load_warning(m, a, bytes, in);
  return bytes == 1 ? rd<1>(m, a) : rd<2>(m, a);
}

// The tests run in order of precedence: a port window takes the store whole and leaves memory
// untouched, then code and ROM fault, and what remains is written byte by byte.
void store_slow(Machine& m, std::uint32_t a, int bytes, std::uint32_t v) {
  std::uint8_t at = span_attr(m, a, bytes);
  if (at & kAttrPort) {
    port_store(m, bytes, a, v);
    return;
  }
  if (at & (kAttrCode | kAttrRom)) {
    throw Fault{std::string(width_name(bytes)) + " store into the code segment at " + hex(a, 4) + "h",
                static_cast<std::int32_t>(a)};
  }
  // The store is recorded for trace_line with the full value the program stored, including any
  // byte that kAttrZero discards below.
  if (at & kAttrTrace) m.trace_stores.push_back({static_cast<std::uint16_t>(a), static_cast<Width>(bytes), v});
  for (int i = 0; i < bytes; ++i) {
    std::uint32_t b = (a + static_cast<std::uint32_t>(i)) & 0xFFFF;
    // Bytes marked zero ignore the write, so they keep reading as they did. Testing each byte lets
    // the other half of a word still be stored.
    if (!(m.attr[b] & kAttrZero)) m.mem[b] = static_cast<std::uint8_t>(v >> (8 * i));
    // Once written, the byte counts as initialised, and a later load of it gives no warning.
    m.attr[b] &= ~kAttrUnset;
  }
}

// Memory reads and writes through a computed address.
template <int B>
inline auto load(Machine& m, std::uint32_t a, const Inst& in) -> std::uint32_t {
  static_assert(B == 1 || B == 2);
  if constexpr (B == 2) {
    // This test also protects the next line: an even address is at most FFFEh, so a + 1 stays
    // inside the attribute table without a mask.
    if (a & 1) fault_odd(a);
    // One test decides whether the plain read is enough. Loads go slow for the kAttrReadSlow bits
    // alone, so memory that is merely read-only or traced is still read the fast way.
    if ((m.attr[a] | m.attr[a + 1]) & kAttrReadSlow) return load_slow(m, a, 2, in);
  } else {
    if (m.attr[a] & kAttrReadSlow) return load_slow(m, a, 1, in);
  }
  return rd<B>(m, a);
}

template <int B>
inline void store(Machine& m, std::uint32_t a, std::uint32_t v) {
  static_assert(B == 1 || B == 2);
  if constexpr (B == 2) {
    if (a & 1) fault_odd(a);
    // Unlike load, a store takes the slow path for any attribute bit, since ROM, zero and trace
    // marks matter to writes as well.
    if (m.attr[a] | m.attr[a + 1]) return store_slow(m, a, 2, v);
  } else {
    if (m.attr[a]) return store_slow(m, a, 1, v);
  }
  wr<B>(m, a, v);
}

// The source operand of an instruction.
template <Mode M, int B>
inline auto fetch(Machine& m, const Inst& in) -> std::uint32_t {
  // in.a means different things by mode: a register address for Direct, the value itself for
  // Immediate, and the address of the pointer or base register for the indirect and indexed modes.
  if constexpr (M == Mode::Direct) {
    return rd<B>(m, in.a);
  } else if constexpr (M == Mode::Immediate) {
    return in.a;
  } else if constexpr (M == Mode::Indirect) {
    return load<B>(m, rd<2>(m, in.a), in);
  } else if constexpr (M == Mode::IndirectInc) {
    // The pointer is stepped after the load, so a load that faults leaves it at the address that
    // failed. The step is the operand width: 1 for a byte, 2 for a word.
    std::uint32_t p = rd<2>(m, in.a);
    std::uint32_t v = load<B>(m, p, in);
    wr<2>(m, in.a, (p + B) & 0xFFFF);
    return v;
  } else if constexpr (M == Mode::Indexed) {
    // The sum wraps at 16 bits, as addresses do: base FFFEh with displacement 4 reads 0002h.
    return load<B>(m, (rd<2>(m, in.a) + in.disp) & 0xFFFF, in);
  } else {
    return load<B>(m, in.disp, in);
  }
}

// The memory operand of ST and POP.
template <Mode M, int B>
inline void put(Machine& m, const Inst& in, std::uint32_t v) {
  if constexpr (M == Mode::Direct) {
    wr<B>(m, in.a, v);
  } else if constexpr (M == Mode::Indirect) {
    store<B>(m, rd<2>(m, in.a), v);
  } else if constexpr (M == Mode::IndirectInc) {
    // The pointer is read before the store and written after it. If the store faults the pointer
    // is unchanged, and if the store lands on the pointer register, the stepped address is what
    // remains there.
    std::uint32_t p = rd<2>(m, in.a);
    store<B>(m, p, v);
    wr<2>(m, in.a, (p + B) & 0xFFFF);
  } else if constexpr (M == Mode::Indexed) {
    store<B>(m, (rd<2>(m, in.a) + in.disp) & 0xFFFF, v);
  } else if constexpr (M == Mode::Absolute) {
    store<B>(m, in.disp, v);
  } else {
    // with_mode instantiates its callback for each mode, so this branch has to compile even though
    // store_handler and pop_handler return nullptr for an immediate.
    throw Fault{"internal: store to an immediate"};
  }
}

template <int B>
inline auto add_flags(Machine& m, std::uint32_t a, std::uint32_t b, std::uint32_t carry, bool only_clear_z)
    -> std::uint32_t {
  // The 64-bit sum keeps the carry as bit 8 * B, just above the result.
  std::uint64_t full = static_cast<std::uint64_t>(a) + b + carry;
  auto r = static_cast<std::uint32_t>(full) & kMask<B>;
  m.c = ((full >> (8 * B)) & 1) != 0;
  // Overflow needs operands of equal sign and a result of the other sign. For bytes, 7Fh + 01h =
  // 80h sets V.
  m.v = ((~(a ^ b) & (a ^ r)) & kSign<B>) != 0;
  m.vt = m.vt || m.v;
  // Flipping the sign on overflow gives the sign of the true sum. 7Fh + 01h leaves the top bit set
  // with V set, so N is 0, matching +128.
  m.n = ((r & kSign<B>) != 0) != m.v;
  // With carry, Z can be cleared but not set. After ADD and ADDC over the two halves of a long, Z
  // is therefore 1 just when both halves came out zero.
  m.z = only_clear_z ? (m.z && r == 0) : r == 0;
  return r;
}

template <int B>
inline auto sub_flags(Machine& m, std::uint32_t a, std::uint32_t b, std::uint32_t borrow, bool only_clear_z)
    -> std::uint32_t {
  auto r = (a - b - borrow) & kMask<B>;
  // C set means no borrow. For bytes 5 - 5 with a borrow of 1 gives FFh, and 5 >= 6 is false, so C
  // is 0. The sum is formed in 64 bits so that b + borrow cannot wrap.
  m.c = static_cast<std::uint64_t>(a) >= static_cast<std::uint64_t>(b) + borrow;
  // A subtraction overflows when the operands differ in sign and the result's sign differs from
  // a's. For bytes 80h - 01h = 7Fh sets V, and N below becomes 1, since -128 is less than 1.
  m.v = (((a ^ b) & (a ^ r)) & kSign<B>) != 0;
  m.vt = m.vt || m.v;
  m.n = ((r & kSign<B>) != 0) != m.v;
  m.z = only_clear_z ? (m.z && r == 0) : r == 0;
  return r;
}

// The flag rule shared by the bitwise operations, NOT, CLR and EXT: C and V are cleared, but VT is
// left alone because it is sticky.
template <int B>
inline auto logic_flags(Machine& m, std::uint32_t r) -> std::uint32_t {
  m.z = r == 0;
  m.n = (r & kSign<B>) != 0;
  m.c = false;
  m.v = false;
  return r;
}

template <AluOp Op, int B, Mode M, bool Three>
auto alu(Machine& m, const Inst& in) -> std::int32_t {
  // The source is fetched before the other operand. With an auto-increment whose pointer is also
  // the destination register, `a` therefore sees the stepped pointer.
  std::uint32_t b = fetch<M, B>(m, in);
  // The three-operand form reads its second source from s1; the two-operand form uses the
  // destination as a source too.
  std::uint32_t a = rd<B>(m, Three ? in.s1 : in.d);
  std::uint32_t r = 0;
  if constexpr (Op == AluOp::Add) r = add_flags<B>(m, a, b, 0, false);
  if constexpr (Op == AluOp::Addc) r = add_flags<B>(m, a, b, m.c ? 1 : 0, true);
  if constexpr (Op == AluOp::Sub || Op == AluOp::Cmp) r = sub_flags<B>(m, a, b, 0, false);
  // SUBC takes its borrow from the inverse of C, because C means "no borrow". It is read as an
  // argument, before sub_flags overwrites it.
  if constexpr (Op == AluOp::Subc) r = sub_flags<B>(m, a, b, m.c ? 0 : 1, true);
  if constexpr (Op == AluOp::And) r = logic_flags<B>(m, a & b);
  if constexpr (Op == AluOp::Or) r = logic_flags<B>(m, a | b);
  if constexpr (Op == AluOp::Xor) r = logic_flags<B>(m, a ^ b);
  // CMP differs from SUB in this line alone: it sets the same flags but leaves the destination as
  // it was.
  if constexpr (Op != AluOp::Cmp) wr<B>(m, in.d, r);
  return in.next;
}

template <LoadOp Op, int B, Mode M>
auto load_op(Machine& m, const Inst& in) -> std::int32_t {
  if constexpr (Op == LoadOp::Ld) {
    // The destination is written after fetch has stepped an auto-increment pointer, so if both are
    // the same register, the loaded value wins. No flag changes in any of these loads.
    wr<B>(m, in.d, fetch<M, B>(m, in));
  } else if constexpr (Op == LoadOp::Ldbze) {
    // The source is a byte and the destination a word; fetch already returns the byte
    // zero-extended, so the high byte is written as 0.
    wr<2>(m, in.d, fetch<M, 1>(m, in));
  } else {
    wr<2>(m, in.d, static_cast<std::uint32_t>(sext<1>(fetch<M, 1>(m, in))) & 0xFFFF);
  }
  return in.next;
}

template <int B, Mode M>
auto store_op(Machine& m, const Inst& in) -> std::int32_t {
  put<M, B>(m, in, rd<B>(m, in.d));
  return in.next;
}

// DB is the width of the product: 4 for MUL/MULU, 2 for MULB/MULUB.
template <bool Signed, int DB, Mode M, bool Three>
auto mul_op(Machine& m, const Inst& in) -> std::int32_t {
  constexpr int SB = DB / 2;
  // Both factors are half as wide as the product and are read before it is written, because the
  // product covers the destination register that may also hold a factor. The flags are left alone.
  std::uint32_t b = fetch<M, SB>(m, in);
  std::uint32_t a = rd<SB>(m, Three ? in.s1 : in.d);
  std::uint64_t p = 0;
  if constexpr (Signed) {
    p = static_cast<std::uint64_t>(sext<SB>(a) * sext<SB>(b));
  } else {
    p = static_cast<std::uint64_t>(a) * b;
  }
  wr<DB>(m, in.d, static_cast<std::uint32_t>(p) & kMask<DB>);
  return in.next;
}

// The address the source operand was read from, for a fault message after the
// read (an auto-increment has already stepped the pointer); -1 for an immediate.
template <Mode M, int B>
auto operand_address(const Machine& m, const Inst& in) -> std::int32_t {
  std::uint32_t a = 0;
  if constexpr (M == Mode::Immediate) return -1;
  if constexpr (M == Mode::Direct) a = in.a;
  if constexpr (M == Mode::Indirect) a = rd<2>(m, in.a);
  // The register already holds the stepped pointer, so the width is taken off again. A word read
  // at FFFEh left the pointer at 0, and 0 - 2 masked to 16 bits gives FFFEh back.
  if constexpr (M == Mode::IndirectInc) a = rd<2>(m, in.a) - B;
  if constexpr (M == Mode::Indexed) a = rd<2>(m, in.a) + in.disp;
  if constexpr (M == Mode::Absolute) a = in.disp;
  return static_cast<std::int32_t>(a & 0xFFFF);
}

// DB is the width of the dividend: 4 for DIV/DIVU, 2 for DIVB/DIVUB.
template <bool Signed, int DB, Mode M>
auto div_op(Machine& m, const Inst& in) -> std::int32_t {
  constexpr int SB = DB / 2;
  // Divisor and dividend are both read before anything is written, and the destination is
  // untouched on each fault path. That is what lets operand_address work out the operand's address
  // again from the registers.
  std::uint32_t divisor = fetch<M, SB>(m, in);
  std::uint32_t dividend = rd<DB>(m, in.d);
  if (divisor == 0) throw Fault{"division by zero", operand_address<M, SB>(m, in)};
  std::int64_t q = 0;
  std::int64_t r = 0;
  std::int64_t lo = 0;
  std::int64_t hi = kMask<SB>;
  if constexpr (Signed) {
    std::int64_t x = sext<DB>(dividend);
    std::int64_t y = sext<SB>(divisor);
    // Host division truncates toward zero and gives the remainder the sign of the dividend: -7 / 2
    // is -3 with remainder -1. In 64 bits -2^31 / -1 is representable, so it reaches the range
    // test instead of overflowing on the host.
    q = x / y;
    r = x % y;
    lo = -static_cast<std::int64_t>(kSign<SB>);
    hi = static_cast<std::int64_t>(kSign<SB>) - 1;
    if (q < lo || q > hi) {
      // The flags are set before the throw, so the trace line of the faulting instruction shows
      // them.
      m.v = m.vt = true;
      throw Fault{"quotient of " + std::to_string(x) + " / " + std::to_string(y) + " does not fit in a signed " +
                      width_name(SB),
                  operand_address<M, SB>(m, in)};
    }
  } else {
    q = dividend / divisor;
    r = dividend % divisor;
    // For DIVU, 10000h / 1 gives 65536, one more than the 16-bit quotient can hold, and faults.
    if (q > hi) {
      m.v = m.vt = true;
      throw Fault{"quotient of " + std::to_string(dividend) + " / " + std::to_string(divisor) + " does not fit in a " +
                      width_name(SB),
                  operand_address<M, SB>(m, in)};
    }
  }
  // The quotient goes to the low half of the destination and the remainder to the high half, SB
  // bytes further on.
  wr<SB>(m, in.d, static_cast<std::uint32_t>(q) & kMask<SB>);
  wr<SB>(m, in.d + SB, static_cast<std::uint32_t>(r) & kMask<SB>);
  // A division that fits clears V but leaves VT, which may record an earlier overflow.
  m.v = false;
  return in.next;
}

template <ShiftOp Op, int B, bool RegisterCount>
auto shift_op(Machine& m, const Inst& in) -> std::int32_t {
  constexpr unsigned bits = 8 * B;
  // A count taken from a register uses its low five bits, so it is at most 31; an immediate count
  // is used as the loader stored it. Counts can exceed the width of a byte or word, which is why
  // the work is done in 64 bits.
  unsigned n = RegisterCount ? (rd<1>(m, in.a) & 0x1Fu) : in.a;
  std::uint64_t v = rd<B>(m, in.d);
  std::uint64_t r = 0;
  bool carry = false;
  bool overflow = false;
  // Right shifts: ST says whether a 1 went into C and out again, that is,
  // whether any bit shifted out before the last one was a 1.
  std::uint64_t before_last = n > 1 ? (std::uint64_t{1} << (n - 1)) - 1 : 0;
  if constexpr (Op == ShiftOp::Shl) {
    // Nothing is lost in 64 bits: a long shifted by 31 needs 63. The last bit shifted out ends up
    // at position `bits`, just above the result, and with a count of 0 that position is 0.
    std::uint64_t wide = v << n;
    r = wide & kMask<B>;
    carry = ((wide >> bits) & 1) != 0;
    // V: the most significant bit changed at some point during the shift.
    if (n < bits) {
      // `top` holds the n + 1 highest bits, the ones that occupy the sign position during the
      // shift. The sign stays constant just when they are all alike: for bytes shifted by 1, 40h
      // gives 01b and sets V, while C0h gives 11b and does not.
      std::uint64_t top = v >> (bits - 1 - n);
      overflow = !(top == 0 || top == (std::uint64_t{1} << (n + 1)) - 1);
    } else {
      // Here each bit of the value reaches or passes the top and zeros follow it, so any 1 means a
      // change of sign.
      overflow = v != 0;
    }
  } else if constexpr (Op == ShiftOp::Shr) {
    r = v >> n;
    // C is the last bit shifted out. Together with ST it tells how to round: 05h shifted right by
    // 2 leaves 1 with C = 0 and ST = 1, a lost part below one half. The n != 0 test avoids a shift
    // by -1.
    carry = n != 0 && ((v >> (n - 1)) & 1) != 0;
    m.st = (v & before_last) != 0;
  } else {
    // Sign extension first means that copies of the sign bit move in from the left, also for
    // counts beyond the operand's width: a negative byte shifted by 20 gives FFh.
    std::int64_t sv = sext<B>(static_cast<std::uint32_t>(v));
    r = static_cast<std::uint64_t>(sv >> n) & kMask<B>;
    carry = n != 0 && ((static_cast<std::uint64_t>(sv >> (n - 1))) & 1) != 0;
    m.st = (static_cast<std::uint64_t>(sv) & before_last) != 0;
  }
  m.c = carry;
  m.v = overflow;
  // Right shifts leave `overflow` false, so they clear V while VT keeps its value.
  m.vt = m.vt || overflow;
  m.z = r == 0;
  m.n = (r & kSign<B>) != 0;
  wr<B>(m, in.d, static_cast<std::uint32_t>(r));
  return in.next;
}

// For Ext, B is the width of the result (4 for EXT, 2 for EXTB).
template <UnaryOp Op, int B>
auto unary_op(Machine& m, const Inst& in) -> std::int32_t {
  if constexpr (Op == UnaryOp::Ext) {
    // EXT reads the low half of the destination and writes the whole of it, so the old high half
    // does not matter. Z and N come from the extended value.
    constexpr int H = B / 2;
    std::uint32_t r = static_cast<std::uint32_t>(sext<H>(rd<H>(m, in.d))) & kMask<B>;
    wr<B>(m, in.d, logic_flags<B>(m, r));
  } else {
    std::uint32_t a = rd<B>(m, in.d);
    std::uint32_t r = 0;
    if constexpr (Op == UnaryOp::Not) r = logic_flags<B>(m, ~a & kMask<B>);
    // Negation is 0 - a, so C is 1 just for a = 0, and negating the lowest value, such as 80h for
    // a byte, gives 80h again and sets V.
    if constexpr (Op == UnaryOp::Neg) r = sub_flags<B>(m, 0, a, 0, false);
    if constexpr (Op == UnaryOp::Clr) r = logic_flags<B>(m, 0);
    if constexpr (Op == UnaryOp::Inc) r = add_flags<B>(m, a, 1, 0, false);
    if constexpr (Op == UnaryOp::Dec) r = sub_flags<B>(m, a, 1, 0, false);
    wr<B>(m, in.d, r);
  }
  return in.next;
}

// Called when push_word's combined test has failed. The floor is checked first, so a pointer that
// is both too low and odd is reported as an overflow; otherwise it must be odd.
[[noreturn]] void stack_fault(const Machine& m, std::uint32_t sp) {
  std::uint32_t at = (sp - 2) & 0xFFFF;
  if (sp < m.stack_floor + 2) {
    throw Fault{"stack overflow: a word pushed at " + hex(at, 4) + "h would lie below the stack floor " +
                    hex(m.stack_floor, 4) + "h",
                static_cast<std::int32_t>(at), true};
  }
  throw Fault{"the stack pointer " + hex(sp, 4) + "h is odd: a word access at " + hex(at, 4) + "h",
              static_cast<std::int32_t>(at), true};
}

// The slow paths of the stack, with the fault marked as the stack's.
void stack_store_slow(Machine& m, std::uint32_t a, std::uint32_t v) {
  try {
    store_slow(m, a, 2, v);
  } catch (Fault& f) {
    f.stack = true;
    throw;
  }
}

auto stack_load_slow(Machine& m, std::uint32_t a, const Inst& in) -> std::uint32_t {
  try {
    return load_slow(m, a, 2, in);
  } catch (Fault& f) {
    f.stack = true;
    throw;
  }
}

inline void push_word(Machine& m, std::uint32_t v) {
  std::uint32_t old = rd<2>(m, kSpAddress);
  // With the floor at 0100h, SP 0102h may still push to 0100h, and anything lower faults. Passing
  // this test also means SP is at least 2, so the subtraction below cannot wrap. The
  // non-short-circuit `|` folds both tests into one branch.
  if ((old < m.stack_floor + 2) | (old & 1)) stack_fault(m, old);
  std::uint32_t sp = old - 2;
  if (m.attr[sp] | m.attr[sp + 1]) {
    stack_store_slow(m, sp, v);
  } else {
    wr<2>(m, sp, v);
  }
  // SP moves after the word is stored, so a store that faults leaves SP as the instruction found
  // it.
  wr<2>(m, kSpAddress, sp);
}

inline auto pop_word(Machine& m, const Inst& in) -> std::uint32_t {
  std::uint32_t sp = rd<2>(m, kSpAddress);
  // Besides matching the odd-address rule, an even SP keeps sp + 1 within the attribute table.
  if (sp & 1) {
    throw Fault{"the stack pointer " + hex(sp, 4) + "h is odd: a word access at " + hex(sp, 4) + "h",
                static_cast<std::int32_t>(sp), true};
  }
  std::uint32_t v = ((m.attr[sp] | m.attr[sp + 1]) & kAttrReadSlow) ? stack_load_slow(m, sp, in) : rd<2>(m, sp);
  // SP wraps to 0 after a pop at FFFEh, and it stays put if the load above faults.
  wr<2>(m, kSpAddress, (sp + 2) & 0xFFFF);
  return v;
}

template <Mode M>
auto push_op(Machine& m, const Inst& in) -> std::int32_t {
  // The operand is fetched before SP moves, so pushing SP itself stores its old value and an
  // operand addressed through SP uses the old address.
  push_word(m, fetch<M, 2>(m, in));
  return in.next;
}

template <Mode M>
auto pop_op(Machine& m, const Inst& in) -> std::int32_t {
  // The pop completes before the operand is written. An address based on SP therefore uses the
  // raised SP, and popping into SP leaves the popped value there.
  put<M, 2>(m, in, pop_word(m, in));
  return in.next;
}

// NORML: shifts the long left until its top bit is 1, at most 31 times; the
// count goes to the byte register. Z and N from the result, C cleared.
auto norml_op(Machine& m, const Inst& in) -> std::int32_t {
  std::uint32_t v = rd<4>(m, in.d);
  // Zero has no top bit to find, and the bit count would be 32, too far for a 32-bit shift, so it
  // gets 31 by rule. 00010000h has 15 leading zeros and becomes 80000000h with a count of 15.
  std::uint32_t n = v == 0 ? 31 : static_cast<std::uint32_t>(std::countl_zero(v));
  std::uint32_t r = v << n;
  wr<4>(m, in.d, r);
  // The count is written after the long, so if the count byte lies inside that long, the count is
  // what remains there.
  wr<1>(m, in.a, n);
  m.z = r == 0;
  m.n = (r & 0x80000000u) != 0;
  m.c = false;
  return in.next;
}

// The instruction at a computed jump target; `where` is the address the fault
// message gives for the operand (or the stack) the target came from.
auto index_at(const Machine& m, std::uint32_t address, const char* what, std::int32_t where, bool stack = false)
    -> std::int32_t {
  // The table maps each 16-bit address to an instruction index, with a negative entry where no
  // instruction starts. A computed jump into the middle of an instruction thus faults here.
  std::int32_t index = m.program->index_of[address & 0xFFFF];
  if (index < 0) {
    throw Fault{std::string(what) + " " + hex(address, 4) + "h, which is not the start of an instruction", where,
                stack};
  }
  return index;
}

// The PSW as PUSHF stores it: the flags in the high byte (Z N V VT C - I ST
// from bit 15 down), INT_MASK in the low byte.
auto psw_word(const Machine& m) -> std::uint32_t {
  return (m.z ? 0x8000u : 0) | (m.n ? 0x4000u : 0) | (m.v ? 0x2000u : 0) | (m.vt ? 0x1000u : 0) |
         (m.c ? 0x0800u : 0) | (m.i ? 0x0200u : 0) | (m.st ? 0x0100u : 0) | m.mem[kIntMaskAddress];
}

// Reverses psw_word, overwriting each flag, VT included, and the interrupt mask in the register
// file. Bit 10 of w has no flag and is ignored.
void set_psw(Machine& m, std::uint32_t w) {
  m.z = (w & 0x8000u) != 0;
  m.n = (w & 0x4000u) != 0;
  m.v = (w & 0x2000u) != 0;
  m.vt = (w & 0x1000u) != 0;
  m.c = (w & 0x0800u) != 0;
  m.i = (w & 0x0200u) != 0;
  m.st = (w & 0x0100u) != 0;
  m.mem[kIntMaskAddress] = static_cast<std::uint8_t>(w);
}

// Handlers return an index into the code array, not an address. Direct targets are already indices
// in in.target, while BR, RET and TRAP hold a 16-bit address that has to be looked up.
template <BranchOp Op>
auto branch_op(Machine& m, const Inst& in) -> std::int32_t {
  if constexpr (Op == BranchOp::Ljmp || Op == BranchOp::Sjmp) {
    return in.target;
  } else if constexpr (Op == BranchOp::Lcall || Op == BranchOp::Scall) {
    // For calls in.a is the return address that gets pushed. `depth` counts calls still open, and
    // it rises after the push so that a push that faults leaves it unchanged.
    push_word(m, in.a);
    ++m.depth;
    return in.target;
  } else if constexpr (Op == BranchOp::Trap) {
    std::uint32_t to = load<2>(m, kTrapVector, in);
    // The target is resolved before the return address is pushed, so a bad vector faults with the
    // stack and `depth` untouched.
    std::int32_t index = index_at(m, to, "TRAP through the vector at 2010h to", kTrapVector);
    push_word(m, in.a);
    ++m.depth;
    return index;
  } else if constexpr (Op == BranchOp::Br) {
    std::uint32_t to = rd<2>(m, in.a);
    return index_at(m, to, "BR to", static_cast<std::int32_t>(to));
  } else if constexpr (Op == BranchOp::Ret) {
    // A RET with no call open ends the program and does not touch the stack, so the entry routine
    // needs no return address beneath it.
    if (m.depth == 0) return kHalt;
    std::uint32_t sp = rd<2>(m, kSpAddress);
    std::uint32_t to = pop_word(m, in);
    std::int32_t index = m.program->index_of[to];
    if (index < 0) {
      wr<2>(m, kSpAddress, sp);  // the message gives SP as the RET found it
      // The index is already known to be negative, so this call throws and the lines below are
      // reached just with a good target.
      index_at(m, to, "RET to", static_cast<std::int32_t>(sp), true);
    }
    --m.depth;
    return index;
  } else if constexpr (Op == BranchOp::Jbc) {
    // in.a is a mask here, with the tested bit set, and not a bit number.
    return (rd<1>(m, in.d) & in.a) == 0 ? in.target : in.next;
  } else if constexpr (Op == BranchOp::Jbs) {
    return (rd<1>(m, in.d) & in.a) != 0 ? in.target : in.next;
  } else if constexpr (Op == BranchOp::Djnz) {
    // The byte wraps, so a counter that starts at 0 becomes FFh and the loop runs 256 times. The
    // flags are not affected.
    std::uint32_t b = (rd<1>(m, in.d) - 1) & 0xFF;
    wr<1>(m, in.d, b);
    return b != 0 ? in.target : in.next;
  } else if constexpr (Op == BranchOp::Jvt) {
    // VT is cleared whether or not the jump is taken, so its old value has to be saved first. JNVT
    // does the same.
    bool was = m.vt;
    m.vt = false;
    return was ? in.target : in.next;
  } else if constexpr (Op == BranchOp::Jnvt) {
    bool was = m.vt;
    m.vt = false;
    return was ? in.next : in.target;
  } else {
    bool taken = false;
    if constexpr (Op == BranchOp::Je) taken = m.z;
    if constexpr (Op == BranchOp::Jne) taken = !m.z;
    if constexpr (Op == BranchOp::Jc) taken = m.c;
    if constexpr (Op == BranchOp::Jnc) taken = !m.c;
    // After a compare, C means no borrow and so a >= b unsigned; JH also needs Z clear for a
    // strict "higher".
    if constexpr (Op == BranchOp::Jh) taken = m.c && !m.z;
    if constexpr (Op == BranchOp::Jnh) taken = !m.c || m.z;
    // The signed conditions use N without V, since sub_flags has already corrected N for overflow.
    // Comparing the bytes 80h and 01h gives N = 1, so JLT is taken.
    if constexpr (Op == BranchOp::Jgt) taken = !m.n && !m.z;
    if constexpr (Op == BranchOp::Jle) taken = m.n || m.z;
    if constexpr (Op == BranchOp::Jge) taken = !m.n;
    if constexpr (Op == BranchOp::Jlt) taken = m.n;
    if constexpr (Op == BranchOp::Jv) taken = m.v;
    if constexpr (Op == BranchOp::Jnv) taken = !m.v;
    if constexpr (Op == BranchOp::Jst) taken = m.st;
    if constexpr (Op == BranchOp::Jnst) taken = !m.st;
    return taken ? in.target : in.next;
  }
}

template <FlagOp Op>
auto flag_op(Machine& m, const Inst& in) -> std::int32_t {
  if constexpr (Op == FlagOp::Clrc) m.c = false;
  if constexpr (Op == FlagOp::Setc) m.c = true;
  if constexpr (Op == FlagOp::Clrvt) m.vt = false;
  if constexpr (Op == FlagOp::Di) m.i = false;
  if constexpr (Op == FlagOp::Ei) m.i = true;
  if constexpr (Op == FlagOp::Pushf) {
    // The word is built and pushed before the flags are cleared, so a push that faults leaves the
    // PSW intact. Clearing passes 0, which also disables interrupts and empties INT_MASK.
    push_word(m, psw_word(m));
    set_psw(m, 0);
  }
  // The pop finishes before any flag is changed, so a stack fault leaves the old PSW.
  if constexpr (Op == FlagOp::Popf) set_psw(m, pop_word(m, in));
  if constexpr (Op == FlagOp::Rst) throw Fault{"RST resets the chip; a reset is not simulated"};
  return in.next;
}

// Runs the real handler, then restores the zero register, which ignores writes.
auto zero_guard(Machine& m, const Inst& in) -> std::int32_t {
  // The wrapped handler gets the same `in`, so code that derives the instruction's index from its
  // address still works. The zero register is reset after it returns, so a read by the next
  // instruction sees 0.
  std::int32_t next = in.inner(m, in);
  m.mem[0] = 0;
  m.mem[1] = 0;
  return next;
}

// Direct operands in a port window of the special function registers: each
// read takes the next input value, each write prints an out line, and the
// window's bytes read 0 again after the instruction, as memory windows do.
auto port_direct(Machine& m, const Inst& in) -> std::int32_t {
  // The port uses are kept in a table parallel to the code array and found by the instruction's
  // position in it.
  const PortDirect& pd = m.port_direct[static_cast<std::size_t>(&in - m.code)];
  for (const DirectUse& u : pd.uses) {
    // Inputs are placed in the register file before the handler runs, so the ordinary handler
    // picks them up as direct operands and needs no knowledge of ports.
    if (!u.read) continue;
    std::uint32_t v = 0;
    try {
      v = u.bytes == 4 ? port_input(m, u.address, 2) | (port_input(m, u.address + 2u, 2) << 16)
                       : port_input(m, u.address, u.bytes);
    } catch (Fault& f) {
      // Names the register that was actually read; context prefers this text to the instruction's
      // own operand.
      f.operand = hex(u.address, 2) + "h";
      throw;
    }
    for (std::uint32_t b = 0; b < u.bytes; ++b) m.mem[u.address + b] = static_cast<std::uint8_t>(v >> (8 * b));
  }
  std::int32_t next = pd.fn(m, in);
  for (const DirectUse& u : pd.uses) {
    if (!u.write) continue;
    // A long goes out as two word stores, the low word first, because port_store lines are bytes
    // or words.
    if (u.bytes == 4) {
      port_store(m, 2, u.address, rd<2>(m, u.address));
      port_store(m, 2, u.address + 2u, rd<2>(m, u.address + 2u));
    } else {
      port_store(m, u.bytes, u.address, u.bytes == 1 ? rd<1>(m, u.address) : rd<2>(m, u.address));
    }
  }
  for (const DirectUse& u : pd.uses) {
    for (std::uint32_t b = 0; b < u.bytes; ++b) {
      // The test is made per byte, because an operand may reach past the window; its bytes outside
      // are ordinary registers and keep their values.
      if (m.attr[u.address + b] & kAttrPort) m.mem[u.address + b] = 0;
    }
  }
  return next;
}

// Compile-time selection helpers: turn a runtime value into a template argument.
template <auto V>
using K = std::integral_constant<decltype(V), V>;

// Turns a runtime mode into a type whose `value` is a constant, so that the generic lambda can use
// it as a template argument. The callback is instantiated for each case and must compile for all
// of them. A value outside the enumeration gives nullptr.
template <class F>
auto with_mode(Mode m, F f) -> Handler {
  switch (m) {
    case Mode::Direct: return f(K<Mode::Direct>{});
    case Mode::Immediate: return f(K<Mode::Immediate>{});
    case Mode::Indirect: return f(K<Mode::Indirect>{});
    case Mode::IndirectInc: return f(K<Mode::IndirectInc>{});
    case Mode::Indexed: return f(K<Mode::Indexed>{});
    case Mode::Absolute: return f(K<Mode::Absolute>{});
  }
  return nullptr;
}

template <class F>
auto with_bool(bool b, F f) -> Handler {
  return b ? f(K<true>{}) : f(K<false>{});
}

template <class F>
auto with_width(Width w, F f) -> Handler {
  // Here the width becomes a byte count, matching the B parameter of the handlers.
  switch (w) {
    case Width::Byte: return f(K<1>{});
    case Width::Word: return f(K<2>{});
    case Width::Long: return f(K<4>{});
  }
  return nullptr;
}

template <class F>
auto with_alu(AluOp op, F f) -> Handler {
  switch (op) {
    case AluOp::Add: return f(K<AluOp::Add>{});
    case AluOp::Addc: return f(K<AluOp::Addc>{});
    case AluOp::Sub: return f(K<AluOp::Sub>{});
    case AluOp::Subc: return f(K<AluOp::Subc>{});
    case AluOp::Cmp: return f(K<AluOp::Cmp>{});
    case AluOp::And: return f(K<AluOp::And>{});
    case AluOp::Or: return f(K<AluOp::Or>{});
    case AluOp::Xor: return f(K<AluOp::Xor>{});
  }
  return nullptr;
}

}  // namespace

// Nested callbacks fix one template argument each, and the innermost names the finished instance.
// Long has no such operations and gives nullptr.
auto alu_handler(AluOp op, Width w, Mode m, bool three) -> Handler {
  if (w == Width::Long) return nullptr;
  return with_alu(op, [&](auto o) {
    return with_bool(three, [&](auto t) {
      return with_mode(m, [&](auto md) -> Handler {
        if (w == Width::Byte) return &alu<decltype(o)::value, 1, decltype(md)::value, decltype(t)::value>;
        return &alu<decltype(o)::value, 2, decltype(md)::value, decltype(t)::value>;
      });
    });
  });
}

// The width matters for LD alone; the two extending loads have a fixed byte source and word
// destination.
auto load_handler(LoadOp op, Width w, Mode m) -> Handler {
  return with_mode(m, [&](auto md) -> Handler {
    constexpr Mode M = decltype(md)::value;
    switch (op) {
      case LoadOp::Ld: return w == Width::Byte ? &load_op<LoadOp::Ld, 1, M> : &load_op<LoadOp::Ld, 2, M>;
      case LoadOp::Ldbze: return &load_op<LoadOp::Ldbze, 2, M>;
      case LoadOp::Ldbse: return &load_op<LoadOp::Ldbse, 2, M>;
    }
    return nullptr;
  });
}

auto store_handler(Width w, Mode m) -> Handler {
  // An immediate is no place to store to, so the loader gets nullptr instead of a handler that
  // throws when run.
  if (m == Mode::Immediate) return nullptr;
  return with_mode(m, [&](auto md) -> Handler {
    constexpr Mode M = decltype(md)::value;
    return w == Width::Byte ? &store_op<1, M> : &store_op<2, M>;
  });
}

// The width passed is that of the product, so Long selects word factors and Word selects byte
// factors.
auto mul_handler(bool is_signed, Width dest, Mode m, bool three) -> Handler {
  return with_bool(is_signed, [&](auto s) {
    return with_bool(three, [&](auto t) {
      return with_mode(m, [&](auto md) -> Handler {
        constexpr bool S = decltype(s)::value;
        constexpr bool T = decltype(t)::value;
        constexpr Mode M = decltype(md)::value;
        return dest == Width::Long ? &mul_op<S, 4, M, T> : &mul_op<S, 2, M, T>;
      });
    });
  });
}

// As for multiplication, the width is the wide operand's: Long divides a long by a word, Word
// divides a word by a byte.
auto div_handler(bool is_signed, Width dest, Mode m) -> Handler {
  return with_bool(is_signed, [&](auto s) {
    return with_mode(m, [&](auto md) -> Handler {
      constexpr bool S = decltype(s)::value;
      constexpr Mode M = decltype(md)::value;
      return dest == Width::Long ? &div_op<S, 4, M> : &div_op<S, 2, M>;
    });
  });
}

// Shifts accept all three widths, longs included, unlike the other arithmetic handlers.
auto shift_handler(ShiftOp op, Width w, bool register_count) -> Handler {
  return with_bool(register_count, [&](auto rc) {
    return with_width(w, [&](auto b) -> Handler {
      constexpr bool R = decltype(rc)::value;
      constexpr int B = decltype(b)::value;
      switch (op) {
        case ShiftOp::Shl: return &shift_op<ShiftOp::Shl, B, R>;
        case ShiftOp::Shr: return &shift_op<ShiftOp::Shr, B, R>;
        case ShiftOp::Shra: return &shift_op<ShiftOp::Shra, B, R>;
      }
      return nullptr;
    });
  });
}

auto unary_handler(UnaryOp op, Width w) -> Handler {
  if (op == UnaryOp::Ext) {
    // For EXT the width is that of the result, so Byte has no meaning and gives nullptr.
    if (w == Width::Long) return &unary_op<UnaryOp::Ext, 4>;
    if (w == Width::Word) return &unary_op<UnaryOp::Ext, 2>;
    return nullptr;
  }
  if (w == Width::Long) return nullptr;
  return with_width(w, [&](auto b) -> Handler {
    // with_width instantiates this callback for the long width too. Mapping it to 2 avoids
    // creating long versions of these operations; at run time Long has already been turned away
    // above.
    constexpr int B = decltype(b)::value == 1 ? 1 : 2;
    switch (op) {
      case UnaryOp::Not: return &unary_op<UnaryOp::Not, B>;
      case UnaryOp::Neg: return &unary_op<UnaryOp::Neg, B>;
      case UnaryOp::Clr: return &unary_op<UnaryOp::Clr, B>;
      case UnaryOp::Inc: return &unary_op<UnaryOp::Inc, B>;
      case UnaryOp::Dec: return &unary_op<UnaryOp::Dec, B>;
      // EXT was dealt with before the switch; the case is listed so that the switch names each
      // enumerator.
      case UnaryOp::Ext: return nullptr;
    }
    return nullptr;
  });
}

auto push_handler(Mode m) -> Handler {
  return with_mode(m, [&](auto md) -> Handler { return &push_op<decltype(md)::value>; });
}

auto pop_handler(Mode m) -> Handler {
  if (m == Mode::Immediate) return nullptr;
  return with_mode(m, [&](auto md) -> Handler { return &pop_op<decltype(md)::value>; });
}

// Conditions need no width or mode, so one instance per operation is enough.
auto branch_handler(BranchOp op) -> Handler {
  switch (op) {
    case BranchOp::Ljmp: return &branch_op<BranchOp::Ljmp>;
    case BranchOp::Sjmp: return &branch_op<BranchOp::Sjmp>;
    case BranchOp::Lcall: return &branch_op<BranchOp::Lcall>;
    case BranchOp::Scall: return &branch_op<BranchOp::Scall>;
    case BranchOp::Ret: return &branch_op<BranchOp::Ret>;
    case BranchOp::Djnz: return &branch_op<BranchOp::Djnz>;
    case BranchOp::Br: return &branch_op<BranchOp::Br>;
    case BranchOp::Trap: return &branch_op<BranchOp::Trap>;
    case BranchOp::Jbc: return &branch_op<BranchOp::Jbc>;
    case BranchOp::Jbs: return &branch_op<BranchOp::Jbs>;
    case BranchOp::Jst: return &branch_op<BranchOp::Jst>;
    case BranchOp::Jnst: return &branch_op<BranchOp::Jnst>;
    case BranchOp::Je: return &branch_op<BranchOp::Je>;
    case BranchOp::Jne: return &branch_op<BranchOp::Jne>;
    case BranchOp::Jc: return &branch_op<BranchOp::Jc>;
    case BranchOp::Jnc: return &branch_op<BranchOp::Jnc>;
    case BranchOp::Jh: return &branch_op<BranchOp::Jh>;
    case BranchOp::Jnh: return &branch_op<BranchOp::Jnh>;
    case BranchOp::Jgt: return &branch_op<BranchOp::Jgt>;
    case BranchOp::Jle: return &branch_op<BranchOp::Jle>;
    case BranchOp::Jge: return &branch_op<BranchOp::Jge>;
    case BranchOp::Jlt: return &branch_op<BranchOp::Jlt>;
    case BranchOp::Jv: return &branch_op<BranchOp::Jv>;
    case BranchOp::Jnv: return &branch_op<BranchOp::Jnv>;
    case BranchOp::Jvt: return &branch_op<BranchOp::Jvt>;
    case BranchOp::Jnvt: return &branch_op<BranchOp::Jnvt>;
  }
  return nullptr;
}

auto flag_handler(FlagOp op) -> Handler {
  switch (op) {
    case FlagOp::Clrc: return &flag_op<FlagOp::Clrc>;
    case FlagOp::Setc: return &flag_op<FlagOp::Setc>;
    case FlagOp::Clrvt: return &flag_op<FlagOp::Clrvt>;
    case FlagOp::Nop: return &flag_op<FlagOp::Nop>;
    case FlagOp::Di: return &flag_op<FlagOp::Di>;
    case FlagOp::Ei: return &flag_op<FlagOp::Ei>;
    case FlagOp::Pushf: return &flag_op<FlagOp::Pushf>;
    case FlagOp::Popf: return &flag_op<FlagOp::Popf>;
    case FlagOp::Rst: return &flag_op<FlagOp::Rst>;
  }
  return nullptr;
}

auto norml_handler() -> Handler { return &norml_op; }
auto zero_guard_handler() -> Handler { return &zero_guard; }
// Stands in place of the real handler, which it then finds in the instruction's port_direct entry.
auto port_direct_handler() -> Handler { return &port_direct; }

namespace {

// Each flag keeps its position and prints '-' when clear, so the text has a fixed length and
// comparing two of them shows whether any flag changed.
auto flag_text(const Machine& m) -> std::string {
  std::string s = "flags=";
  s += m.z ? 'Z' : '-';
  s += m.n ? 'N' : '-';
  s += m.c ? 'C' : '-';
  s += m.v ? 'V' : '-';
  s += m.vt ? 'T' : '-';
  s += m.i ? 'I' : '-';
  s += m.st ? 'S' : '-';
  return s;
}

// One trace line: where, what, and every register-file word, flag and memory
// location the instruction changed; "!! runtime fault" ends the line of an
// instruction that faulted (its changes are those made before the fault).
void trace_line(const Machine& m, std::int32_t pc, const std::array<std::uint8_t, 256>& regs_before,
                const std::string& flags_before, bool faulted, std::ostream& out) {
  const ProgramData& p = *m.program;
  const auto index = static_cast<std::size_t>(pc);
  std::string line = p.where(p.inst_line[index]) + "  " + hex(p.inst_address[index], 4) + "h  " +
                     p.lines[p.inst_line[index]].text;
  std::string changes;
  for (std::size_t w = 0; w < 128; ++w) {
    // Words are compared with the snapshot taken before the instruction, so a register rewritten
    // with its old value is not listed. Memory stores below are listed even when the value is the
    // same, since they come from a record of the stores.
    if (m.mem[2 * w] != regs_before[2 * w] || m.mem[2 * w + 1] != regs_before[2 * w + 1]) {
      changes += " " + p.word_names[w] + "=" + hex(rd<2>(m, static_cast<std::uint32_t>(2 * w)), 4) + "h";
    }
  }
  std::string flags_after = flag_text(m);
  if (flags_after != flags_before) changes += " " + flags_after;
  for (const TraceStore& s : m.trace_stores) {
    int bytes = static_cast<int>(s.width);
    changes += " [" + hex(s.address, 4) + "h]=" + hex(s.value, 2 * bytes) + "h";
  }
  if (!changes.empty()) line += "  =>" + changes;
  if (faulted) line += "  !! runtime fault";
  out << line << '\n';
}

// What a debugger shows about the instruction a run stopped at:
// "(step N, PC XXXXh: text; operand OP at XXXXh; SP XXXXh)".
auto context(const Machine& m, std::int32_t pc, std::uint64_t step, const Fault* f) -> std::string {
  const ProgramData& p = *m.program;
  const auto index = static_cast<std::size_t>(pc);
  std::string s = " (step " + std::to_string(step) + ", PC " + hex(p.inst_address[index], 4) + "h: " +
                  p.lines[p.inst_line[index]].text;
  // The fault's own operand text, set by port_direct, takes precedence over the one recorded for
  // the instruction.
  const std::string* operand = f != nullptr && !f->operand.empty() ? &f->operand : &p.inst_operand[index];
  // A stack fault concerns SP rather than the written operand, so it skips this part and shows SP
  // below.
  if (f != nullptr && !f->stack && !operand->empty()) {
    s += "; operand " + *operand;
    if (f->address >= 0) s += " at " + hex(static_cast<std::uint32_t>(f->address), 4) + "h";
  }
  if (f != nullptr && f->stack) s += "; SP " + hex(rd<2>(m, kSpAddress), 4) + "h";
  return s + ")";
}

}  // namespace

// Starts at the entry instruction and follows the indices the handlers return until one is
// negative, the step limit is reached or a Fault is thrown. `pc` is declared outside the try block
// so that the fault path still knows which instruction was running.
auto execute(Machine& m, std::uint64_t step_limit, std::ostream& out) -> RunResult {
  const ProgramData& p = *m.program;
  const Inst* code = m.code;
  std::int32_t pc = p.entry;
  std::uint64_t steps = 0;
  RunResult result;
  auto stop_at = [&](Outcome outcome, const std::string& what) {
    result.outcome = outcome;
    result.message = p.where(p.inst_line[static_cast<std::size_t>(pc)]) + ": " + what;
  };
  std::array<std::uint8_t, 256> regs{};
  std::string flags;
  try {
    // The start value 0 is neither end code, so a step limit of 0 skips the loops and is reported
    // as the limit being reached.
    std::int32_t next = 0;
    // The mode is chosen once, outside the loop, so a plain run does not pay for step numbers or
    // snapshots on each instruction.
    if (!m.tracing && !m.need_step) {
      while (steps < step_limit) {
        const Inst& in = code[pc];
        next = in.fn(m, in);
        ++steps;
        // On a negative result pc is not advanced, so a message still names the last instruction
        // executed. Since this is tested before the limit, a program that ends exactly on its last
        // permitted step counts as finished.
        if (next < 0) break;
        pc = next;
      }
    } else {
      // The same loop, telling the handlers the step number (for --stamps and
      // the value change dump) and tracing when asked.
      while (steps < step_limit) {
        const Inst& in = code[pc];
        // Steps are numbered from 1, so the handler sees the number of the instruction now
        // running.
        m.step = steps + 1;
        if (m.tracing) {
          // The register file and flags are copied before the handler runs; trace_line finds the
          // changes by comparing with them.
          std::copy_n(m.mem.begin(), 256, regs.begin());
          flags = flag_text(m);
          m.trace_stores.clear();
          m.port_text.clear();
        }
        next = in.fn(m, in);
        ++steps;
        if (m.tracing) {
          // Cleared before both writes, so that check_output reports an error belonging to them.
          errno = 0;
          trace_line(m, pc, regs, flags, false, out);
          out << m.port_text;
          check_output(out);
        }
        if (next < 0) break;
        pc = next;
      }
    }
    result.steps = steps;
    if (next == kHalt) {
      result.outcome = Outcome::Finished;
    } else if (next == kFellOff) {
      const auto index = static_cast<std::size_t>(pc);
      // The address just past the last instruction, which is where execution would have gone on.
      std::uint32_t after = p.inst_address[index] + p.inst_size[index];
      stop_at(Outcome::Fault, "runtime fault: execution left the code: no instruction at " + hex(after & 0xFFFF, 4) +
                                  "h after this one" + context(m, pc, steps, nullptr));
    } else {
      // pc has already advanced, so this names the instruction that would have run next.
      stop_at(Outcome::StepLimit,
              "step limit of " + std::to_string(step_limit) + " instructions reached before this instruction");
    }
  } catch (const Fault& f) {
    if (m.tracing) {
      // The faulting instruction gets its trace line too, showing what it changed before it
      // stopped, followed by any port lines it produced.
      trace_line(m, pc, regs, flags, true, out);
      out << m.port_text;
    }
    // The faulting instruction is not counted as executed, yet the message gives steps + 1, its
    // own number in the run.
    result.steps = steps;
    stop_at(Outcome::Fault, "runtime fault: " + f.message + context(m, pc, steps + 1, &f));
  }
  return result;
}

}  // namespace ovik96::sim
