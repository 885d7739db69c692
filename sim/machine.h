// Internal: the machine state, the decoded instruction and the loaded program.
// Shared by the loader (which builds Inst records), the executor (which runs them)
// and the Simulation class. Not part of the public interface (see sim.h).
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sim.h"

namespace ovik96::sim {

struct Inst;

// Executes one decoded instruction and returns the index of the next one, or a
// negative stop code (kHalt, kFellOff).
using Handler = std::int32_t (*)(Machine&, const Inst&);

inline constexpr std::int32_t kHalt = -1;     // RET at call depth 0
inline constexpr std::int32_t kFellOff = -2;  // no instruction follows this one

// One instruction, decoded once at load time. Field use depends on the handler:
//   d       direct destination (the register of ST, the counter of DJNZ, the
//           tested register of JBC/JBS, the long of NORML)
//   s1      first source of a three-operand form
//   a       source or memory operand: direct address, immediate value, pointer
//           register (also of BR), shift count (immediate or register), return
//           address of a call, bit mask of JBC/JBS, count register of NORML
//   disp    displacement of an indexed operand, or the address of an absolute one
struct Inst {
  Handler fn = nullptr;
  Handler inner = nullptr;  // the real handler behind the zero-register guard
  std::uint16_t d = 0;
  std::uint16_t s1 = 0;
  std::uint16_t a = 0;
  std::uint16_t disp = 0;
  std::int32_t next = kFellOff;
  std::int32_t target = kFellOff;
};

// Addressing modes of a source or memory operand, as decoded.
enum class Mode : std::uint8_t {
  Direct,       // register-file address
  Immediate,    // value
  Indirect,     // [w]
  IndirectInc,  // [w]+
  Indexed,      // disp[w]
  Absolute,     // disp[r0]: a fixed memory address
};

// Memory attribute bits, one byte per address.
inline constexpr std::uint8_t kAttrPort = 1;    // inside a port window
inline constexpr std::uint8_t kAttrCode = 2;    // bytes of an instruction
inline constexpr std::uint8_t kAttrRom = 4;     // initialised or reserved code-segment data
inline constexpr std::uint8_t kAttrZero = 8;    // the zero register 00h/01h
inline constexpr std::uint8_t kAttrTrace = 16;  // record the store for the trace
inline constexpr std::uint8_t kAttrUnset = 32;  // memory above FFh that nothing declared or wrote yet
inline constexpr std::uint8_t kAttrReadSlow = kAttrPort | kAttrCode | kAttrUnset;
inline constexpr std::uint8_t kAttrWriteSlow = 0xFF;

inline constexpr std::uint16_t kSpAddress = 0x18;
inline constexpr std::size_t kMaxLoadWarnings = 16;  // addresses reported one by one
inline constexpr std::uint16_t kIntMaskAddress = 0x08;  // INT_MASK, the low byte of the PSW word
inline constexpr std::uint16_t kTrapVector = 0x2010;    // where TRAP finds its target

struct SourceLine {
  std::uint32_t file = 0;
  std::uint32_t number = 0;
  std::string text;  // the statement as written, without label and comment
  std::string source;  // the whole line as written (for the listing)
  bool piece = false;  // not a line of the text: one instruction of a rewritten jump
};

enum class Segment : std::uint8_t { Reg, Data, Code };

// A run of bytes that a line of the program places or reserves.
struct Placement {
  std::uint32_t first = 0;
  std::uint32_t size = 0;
  Segment segment = Segment::Code;
  bool is_code = false;  // instruction bytes (otherwise data or reservation)
  std::uint32_t line = 0;
  bool filled = false;   // its bytes are given (instructions, DB, DW), not only reserved
};

struct SymbolInfo {
  std::string spelling;  // as the definition writes it
  std::int32_t value = 0;
  bool is_label = false;
  Segment segment = Segment::Code;
  bool has_storage = false;  // a DSB/DSW/DSD/DB/DW on the label's own line
  Width width = Width::Word;
  std::uint32_t count = 1;
  std::uint32_t line = 0;
};

// A direct operand of an instruction inside the special function registers.
struct DirectUse {
  std::uint32_t inst = 0;
  std::uint16_t address = 0;
  std::uint8_t bytes = 1;
  bool read = false;
  bool write = false;
};

struct ProgramData {
  std::vector<std::string> files;
  std::vector<SourceLine> lines;
  std::vector<Inst> code;
  std::vector<std::uint16_t> inst_address;
  std::vector<std::uint8_t> inst_size;
  std::vector<std::uint32_t> inst_line;
  std::vector<std::string> inst_operand;  // the operand that may be memory, as written (or empty)
  std::vector<DirectUse> sfr_uses;        // direct operands at 02h-17h, by instruction
  std::vector<std::int32_t> index_of;  // 64K entries: instruction starting at an address, or -1
  std::int32_t entry = 0;
  std::uint16_t origin = 0x2080;
  std::vector<std::uint8_t> image;  // 64K initial memory contents
  std::vector<Placement> placements;
  std::unordered_map<std::string, SymbolInfo> symbols;
  std::array<std::string, 128> word_names;  // register-file words, for the trace
  // Jumps that did not reach and were rewritten: the line and what it became
  // ("jne 2095h / ljmp far").
  std::vector<std::pair<std::uint32_t, std::string>> rewrites;

  auto where(std::uint32_t line) const -> std::string;
};

// Runtime fault thrown by a handler; the run loop adds the line, the step, the
// PC and the instruction.
struct Fault {
  explicit Fault(std::string text, std::int32_t at = -1, bool on_stack = false)
      : message(std::move(text)), address(at), stack(on_stack) {}
  std::string message;
  std::int32_t address = -1;  // the memory address of the access that failed, if any
  bool stack = false;         // that access was the stack's (push, pop, call, return)
  std::string operand;        // the operand to name, when not the instruction's memory operand
};

struct TraceStore {
  std::uint16_t address;
  Width width;
  std::uint32_t value;
};

// An instruction whose direct operands reach a port window in the special
// function registers: the handler it really has and those operands.
struct PortDirect {
  Handler fn = nullptr;
  std::vector<DirectUse> uses;
};

struct Machine {
  std::array<std::uint8_t, 0x10000> mem{};
  std::array<std::uint8_t, 0x10000> attr{};
  bool z = false, n = false, c = false, v = false, vt = false;
  bool i = false;   // interrupt enable (DI, EI, PUSHF, POPF); no interrupt source is simulated
  bool st = false;  // sticky bit: a 1 went through C during a right shift
  std::uint64_t depth = 0;
  std::uint32_t stack_floor = 0;  // a push below this address is a stack overflow
  const ProgramData* program = nullptr;
  std::ostream* out = nullptr;
  const std::vector<std::int32_t>* inputs = nullptr;
  const std::vector<PortWindow>* windows = nullptr;
  std::size_t next_input = 0;
  bool show_port_reads = false;
  bool tracing = false;
  const Inst* code = nullptr;             // the instructions being run
  std::vector<Inst> own_code;             // a copy, when port windows reach direct operands
  std::vector<PortDirect> port_direct;    // by instruction index, for those instructions
  std::uint64_t port_stores = 0;          // stores into port windows so far
  std::vector<std::string> warnings;      // loads from memory nothing declared or wrote
  std::uint64_t warnings_dropped = 0;     // such loads past kMaxLoadWarnings
  bool stamps = false;                    // prefix port lines with the step number
  bool need_step = false;                 // keep `step` up to date (stamps, value change dump)
  std::uint64_t step = 0;                 // the number of the instruction being run, from 1
  std::ostream* vcd = nullptr;            // the value change dump of the port windows, if any
  std::vector<std::int32_t> vcd_var;      // by address: the dump's variable for the byte, or -1
  std::uint64_t vcd_time = 0;             // the last time written to the dump
  std::vector<TraceStore> trace_stores;  // stores of the current instruction
  std::string port_text;                  // port lines of the current instruction (trace mode)
};

// The identifier of variable `n` in a value change dump: base 94 in '!'..'~'.
auto vcd_id(std::uint32_t n) -> std::string;

// The run loop (exec.cpp). Fills `result`; never throws for program behaviour.
auto execute(Machine& m, std::uint64_t step_limit, std::ostream& out) -> RunResult;

// Handler factories (exec.cpp), used by the loader.
enum class AluOp : std::uint8_t { Add, Addc, Sub, Subc, Cmp, And, Or, Xor };
enum class LoadOp : std::uint8_t { Ld, Ldbze, Ldbse };
enum class ShiftOp : std::uint8_t { Shl, Shr, Shra };
enum class UnaryOp : std::uint8_t { Not, Neg, Clr, Inc, Dec, Ext };
enum class BranchOp : std::uint8_t {
  Ljmp, Sjmp, Lcall, Scall, Ret, Djnz, Br, Trap, Jbc, Jbs,
  Je, Jne, Jc, Jnc, Jh, Jnh, Jgt, Jle, Jge, Jlt, Jv, Jnv, Jvt, Jnvt, Jst, Jnst,
};
enum class FlagOp : std::uint8_t { Clrc, Setc, Clrvt, Nop, Di, Ei, Pushf, Popf, Rst };

auto alu_handler(AluOp op, Width w, Mode m, bool three) -> Handler;
auto load_handler(LoadOp op, Width w, Mode m) -> Handler;
auto store_handler(Width w, Mode m) -> Handler;
auto mul_handler(bool is_signed, Width dest, Mode m, bool three) -> Handler;
auto div_handler(bool is_signed, Width dest, Mode m) -> Handler;
auto shift_handler(ShiftOp op, Width w, bool register_count) -> Handler;
auto unary_handler(UnaryOp op, Width w) -> Handler;
auto push_handler(Mode m) -> Handler;
auto pop_handler(Mode m) -> Handler;
auto branch_handler(BranchOp op) -> Handler;
auto flag_handler(FlagOp op) -> Handler;
auto norml_handler() -> Handler;
auto zero_guard_handler() -> Handler;
auto port_direct_handler() -> Handler;

}  // namespace ovik96::sim
