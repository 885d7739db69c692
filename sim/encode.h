// Internal: one machine instruction with its operands evaluated, shared by the
// text loader (which builds it from a line), the image loader (which reads it
// from bytes) and the assembler (which writes its bytes). The same record gives
// the bytes (encode), is read back from them (decode) and becomes the decoded
// instruction the executor runs (make_inst), so text and image cannot differ.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "isa.h"
#include "machine.h"

namespace ovik96::sim {

struct MachineInsn {
  const InsnDef* def = nullptr;
  Mode mode = Mode::Direct;  // of the operand that may use any mode (the opcode's aa bits);
                             // for a shift: Immediate (a count) or Direct (a count register)
  bool three = false;        // three-operand form
  bool long_index = false;   // indexed with a 16-bit displacement (otherwise 8 bits)
  std::uint16_t d = 0;       // destination, stored register, counter of DJNZ, tested register
                             // of JBC/JBS, the long of NORML
  std::uint16_t s1 = 0;      // first source of a three-operand form
  std::uint16_t a = 0;       // register, immediate value, pointer or index register, shift
                             // count, pointer of BR, byte register of NORML, byte of SKIP
  std::uint16_t disp = 0;    // displacement of an indexed operand
  std::uint8_t bit = 0;      // bit number of JBC/JBS
  std::uint32_t target = 0;  // the address a jump or call goes to
};

inline constexpr std::uint32_t kMaxInsnBytes = 7;

// The reach of a relative jump in bits (8, 11 or 16), 0 for an instruction that
// has no displacement.
auto displacement_bits(const InsnDef& def) -> int;

// The byte length of the instruction.
auto encoded_size(const MachineInsn& mi) -> std::uint32_t;

// Writes the bytes of the instruction placed at `address` into `out` (room for
// kMaxInsnBytes) and returns their number. A jump displacement that does not fit
// is a logic_error: the loader checks reach before encoding.
auto encode(const MachineInsn& mi, std::uint32_t address, std::uint8_t* out) -> std::uint32_t;

// Reads the instruction at `address` from the 64 KiB `mem`. Returns its length,
// or 0 with `why` set when the bytes are not an instruction of the table.
auto decode(const std::uint8_t* mem, std::uint32_t address, MachineInsn& mi, std::string& why) -> std::uint32_t;

// The register rules of the chip that bytes can break (word registers even, long
// registers a multiple of 4, a count register at 10h or above): empty when the
// instruction keeps them, else what is wrong. The text loader checks the same
// rules on the operands as written, with their names.
auto check_registers(const MachineInsn& mi) -> std::string;

// The decoded instruction for the executor: handler, operand fields, the
// zero-register guard. `next` and `target` (instruction indices) are left to the
// caller, who knows where the instructions are.
auto make_inst(const MachineInsn& mi, std::uint32_t address, std::uint32_t size) -> Inst;

// The direct operands of the instruction inside the special function registers
// (02h-17h), where a port window may lie, appended to `out`.
void record_sfr_uses(const MachineInsn& mi, std::uint32_t index, std::vector<DirectUse>& out);

// The conditional jump that jumps when `def` does not (JE <-> JNE, JBC <-> JBS).
auto inverse_jump(const InsnDef& def) -> const InsnDef&;

}  // namespace ovik96::sim
