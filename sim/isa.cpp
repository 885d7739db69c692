// The instruction table: every mnemonic the simulator knows, its operand form,
// its widths and its opcode length. The loader reads nothing else to decide how a
// line is decoded.
#include "isa.h"

#include <array>
#include <cctype>
#include <string>

namespace ovik96::sim {
namespace {

// Holds the instruction set as one constant table and answers questions about its rows. find_insn
// goes from a mnemonic to its row, all_insns exposes the whole table, and source_width derives an
// operand width from a row; branch_size works from the operation alone. A row has a single byte
// for the operation, so these overloads flatten each enum into it, and the byte means something
// only together with the row's form: the same number stands for different operations under Alu and
// Shift. For Mul and Div it is 1 for signed and 0 for unsigned.
constexpr auto u(AluOp o) { return static_cast<std::uint8_t>(o); }
constexpr auto u(LoadOp o) { return static_cast<std::uint8_t>(o); }
constexpr auto u(ShiftOp o) { return static_cast<std::uint8_t>(o); }
constexpr auto u(UnaryOp o) { return static_cast<std::uint8_t>(o); }
constexpr auto u(BranchOp o) { return static_cast<std::uint8_t>(o); }
constexpr auto u(FlagOp o) { return static_cast<std::uint8_t>(o); }

// The width column gives the destination, which is not always what the instruction reads: ldbze is
// listed as W but loads a byte, and mulu is listed as L but multiplies words. source_width
// supplies the other side.
constexpr Width B = Width::Byte;
constexpr Width W = Width::Word;
constexpr Width L = Width::Long;

// mnemonic, form, op, destination width, three-operand form, opcode bytes, opcode
// (the direct form's; +1 immediate, +2 indirect, +3 indexed; 20h less for three
// operands; the low three bits of SJMP/SCALL and JBC/JBS carry a displacement or
// bit number)
constexpr std::array kTable = {
    InsnDef{"add", Form::Alu, u(AluOp::Add), W, true, 1, 0x64},
    InsnDef{"addb", Form::Alu, u(AluOp::Add), B, true, 1, 0x74},
    InsnDef{"addc", Form::Alu, u(AluOp::Addc), W, false, 1, 0xA4},
    InsnDef{"addcb", Form::Alu, u(AluOp::Addc), B, false, 1, 0xB4},
    InsnDef{"sub", Form::Alu, u(AluOp::Sub), W, true, 1, 0x68},
    InsnDef{"subb", Form::Alu, u(AluOp::Sub), B, true, 1, 0x78},
    InsnDef{"subc", Form::Alu, u(AluOp::Subc), W, false, 1, 0xA8},
    InsnDef{"subcb", Form::Alu, u(AluOp::Subc), B, false, 1, 0xB8},
    InsnDef{"cmp", Form::Alu, u(AluOp::Cmp), W, false, 1, 0x88},
    InsnDef{"cmpb", Form::Alu, u(AluOp::Cmp), B, false, 1, 0x98},
    InsnDef{"and", Form::Alu, u(AluOp::And), W, true, 1, 0x60},
    InsnDef{"andb", Form::Alu, u(AluOp::And), B, true, 1, 0x70},
    InsnDef{"or", Form::Alu, u(AluOp::Or), W, false, 1, 0x80},
    InsnDef{"orb", Form::Alu, u(AluOp::Or), B, false, 1, 0x90},
    InsnDef{"xor", Form::Alu, u(AluOp::Xor), W, false, 1, 0x84},
    InsnDef{"xorb", Form::Alu, u(AluOp::Xor), B, false, 1, 0x94},
    InsnDef{"ld", Form::Load, u(LoadOp::Ld), W, false, 1, 0xA0},
    InsnDef{"ldb", Form::Load, u(LoadOp::Ld), B, false, 1, 0xB0},
    InsnDef{"ldbze", Form::Load, u(LoadOp::Ldbze), W, false, 1, 0xAC},
    InsnDef{"ldbse", Form::Load, u(LoadOp::Ldbse), W, false, 1, 0xBC},
    InsnDef{"st", Form::Store, 0, W, false, 1, 0xC0},
    InsnDef{"stb", Form::Store, 0, B, false, 1, 0xC4},
    InsnDef{"mul", Form::Mul, 1, L, true, 2, 0x6C},
    InsnDef{"mulu", Form::Mul, 0, L, true, 1, 0x6C},
    InsnDef{"mulb", Form::Mul, 1, W, true, 2, 0x7C},
    InsnDef{"mulub", Form::Mul, 0, W, true, 1, 0x7C},
    InsnDef{"div", Form::Div, 1, L, false, 2, 0x8C},
    InsnDef{"divu", Form::Div, 0, L, false, 1, 0x8C},
    InsnDef{"divb", Form::Div, 1, W, false, 2, 0x9C},
    InsnDef{"divub", Form::Div, 0, W, false, 1, 0x9C},
    InsnDef{"shl", Form::Shift, u(ShiftOp::Shl), W, false, 1, 0x09},
    InsnDef{"shlb", Form::Shift, u(ShiftOp::Shl), B, false, 1, 0x19},
    InsnDef{"shll", Form::Shift, u(ShiftOp::Shl), L, false, 1, 0x0D},
    InsnDef{"shr", Form::Shift, u(ShiftOp::Shr), W, false, 1, 0x08},
    InsnDef{"shrb", Form::Shift, u(ShiftOp::Shr), B, false, 1, 0x18},
    InsnDef{"shrl", Form::Shift, u(ShiftOp::Shr), L, false, 1, 0x0C},
    InsnDef{"shra", Form::Shift, u(ShiftOp::Shra), W, false, 1, 0x0A},
    InsnDef{"shrab", Form::Shift, u(ShiftOp::Shra), B, false, 1, 0x1A},
    InsnDef{"shral", Form::Shift, u(ShiftOp::Shra), L, false, 1, 0x0E},
    InsnDef{"not", Form::Unary, u(UnaryOp::Not), W, false, 1, 0x02},
    InsnDef{"notb", Form::Unary, u(UnaryOp::Not), B, false, 1, 0x12},
    InsnDef{"neg", Form::Unary, u(UnaryOp::Neg), W, false, 1, 0x03},
    InsnDef{"negb", Form::Unary, u(UnaryOp::Neg), B, false, 1, 0x13},
    InsnDef{"clr", Form::Unary, u(UnaryOp::Clr), W, false, 1, 0x01},
    InsnDef{"clrb", Form::Unary, u(UnaryOp::Clr), B, false, 1, 0x11},
    InsnDef{"inc", Form::Unary, u(UnaryOp::Inc), W, false, 1, 0x07},
    InsnDef{"incb", Form::Unary, u(UnaryOp::Inc), B, false, 1, 0x17},
    InsnDef{"dec", Form::Unary, u(UnaryOp::Dec), W, false, 1, 0x05},
    InsnDef{"decb", Form::Unary, u(UnaryOp::Dec), B, false, 1, 0x15},
    InsnDef{"ext", Form::Unary, u(UnaryOp::Ext), L, false, 1, 0x06},
    InsnDef{"extb", Form::Unary, u(UnaryOp::Ext), W, false, 1, 0x16},
    InsnDef{"push", Form::Push, 0, W, false, 1, 0xC8},
    InsnDef{"pop", Form::Pop, 0, W, false, 1, 0xCC},
    InsnDef{"ljmp", Form::Branch, u(BranchOp::Ljmp), W, false, 1, 0xE7},
    InsnDef{"sjmp", Form::Branch, u(BranchOp::Sjmp), W, false, 1, 0x20},
    InsnDef{"lcall", Form::Branch, u(BranchOp::Lcall), W, false, 1, 0xEF},
    InsnDef{"scall", Form::Branch, u(BranchOp::Scall), W, false, 1, 0x28},
    InsnDef{"ret", Form::Branch, u(BranchOp::Ret), W, false, 1, 0xF0},
    InsnDef{"djnz", Form::Branch, u(BranchOp::Djnz), B, false, 1, 0xE0},
    InsnDef{"br", Form::Branch, u(BranchOp::Br), W, false, 1, 0xE3},
    InsnDef{"trap", Form::Branch, u(BranchOp::Trap), W, false, 1, 0xF7},
    InsnDef{"jbc", Form::Branch, u(BranchOp::Jbc), B, false, 1, 0x30},
    InsnDef{"jbs", Form::Branch, u(BranchOp::Jbs), B, false, 1, 0x38},
    InsnDef{"je", Form::Branch, u(BranchOp::Je), W, false, 1, 0xDF},
    InsnDef{"jne", Form::Branch, u(BranchOp::Jne), W, false, 1, 0xD7},
    InsnDef{"jc", Form::Branch, u(BranchOp::Jc), W, false, 1, 0xDB},
    InsnDef{"jnc", Form::Branch, u(BranchOp::Jnc), W, false, 1, 0xD3},
    InsnDef{"jh", Form::Branch, u(BranchOp::Jh), W, false, 1, 0xD9},
    InsnDef{"jnh", Form::Branch, u(BranchOp::Jnh), W, false, 1, 0xD1},
    InsnDef{"jgt", Form::Branch, u(BranchOp::Jgt), W, false, 1, 0xD2},
    InsnDef{"jle", Form::Branch, u(BranchOp::Jle), W, false, 1, 0xDA},
    InsnDef{"jge", Form::Branch, u(BranchOp::Jge), W, false, 1, 0xD6},
    InsnDef{"jlt", Form::Branch, u(BranchOp::Jlt), W, false, 1, 0xDE},
    InsnDef{"jv", Form::Branch, u(BranchOp::Jv), W, false, 1, 0xDD},
    InsnDef{"jnv", Form::Branch, u(BranchOp::Jnv), W, false, 1, 0xD5},
    InsnDef{"jvt", Form::Branch, u(BranchOp::Jvt), W, false, 1, 0xDC},
    InsnDef{"jnvt", Form::Branch, u(BranchOp::Jnvt), W, false, 1, 0xD4},
    InsnDef{"jst", Form::Branch, u(BranchOp::Jst), W, false, 1, 0xD8},
    InsnDef{"jnst", Form::Branch, u(BranchOp::Jnst), W, false, 1, 0xD0},
    InsnDef{"clrc", Form::Flag, u(FlagOp::Clrc), W, false, 1, 0xF8},
    InsnDef{"setc", Form::Flag, u(FlagOp::Setc), W, false, 1, 0xF9},
    InsnDef{"clrvt", Form::Flag, u(FlagOp::Clrvt), W, false, 1, 0xFC},
    InsnDef{"nop", Form::Flag, u(FlagOp::Nop), W, false, 1, 0xFD},
    InsnDef{"di", Form::Flag, u(FlagOp::Di), W, false, 1, 0xFA},
    InsnDef{"ei", Form::Flag, u(FlagOp::Ei), W, false, 1, 0xFB},
    InsnDef{"pushf", Form::Flag, u(FlagOp::Pushf), W, false, 1, 0xF2},
    InsnDef{"popf", Form::Flag, u(FlagOp::Popf), W, false, 1, 0xF3},
    InsnDef{"rst", Form::Flag, u(FlagOp::Rst), W, false, 1, 0xFF},
    InsnDef{"norml", Form::Norml, 0, L, false, 1, 0x0F},
    InsnDef{"skip", Form::Skip, 0, B, false, 1, 0x00},
};

}  // namespace

// Finds the row for a mnemonic in any letter case, or returns null if there is none, as for an
// empty string. The pointer leads into the constant table, so it stays valid for the whole run and
// must not be freed.
auto find_insn(std::string_view mnemonic) -> const InsnDef* {
  // The longest mnemonic in the table has five letters, so this cuts off long words before they
  // are copied and loses no row. A mnemonic of more than eight letters would need a higher limit.
  if (mnemonic.size() > 8) return nullptr;
  std::string lower;
  // Goes through unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold. The table is in lower case, so the comparison below depends on this step.
  for (char ch : mnemonic) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (const InsnDef& def : kTable) {
    if (def.mnemonic == lower) return &def;
  }
  return nullptr;
}

// Callers searching by opcode must not expect one row per opcode value. A row covers its
// addressing forms: three-operand indexed add is 64h - 20h + 3 = 47h. Some rows also share an
// opcode and differ in the count of opcode bytes, as mul and mulu do at 6Ch with 2 and 1.
auto all_insns() -> std::span<const InsnDef> { return kTable; }

// The width of the source operand, worked out from the form and the destination width, so the
// table needs no second width column.
auto source_width(const InsnDef& def) -> Width {
  // Products and dividends are twice as wide as the other operand: L gives Word for mul and divu,
  // W gives Byte for mulb and divub.
  if (def.form == Form::Mul || def.form == Form::Div) {
    return def.width == Width::Long ? Width::Word : Width::Byte;
  }
  // The loads other than Ld widen a byte to a word, so their source is a byte although the row
  // says W.
  if (def.form == Form::Load && def.op != static_cast<std::uint8_t>(LoadOp::Ld)) return Width::Byte;
  return def.width;
}

// Total length of a branch in bytes, opcode included. The table cannot tell this, since its opcode
// length is 1 for every branch.
auto branch_size(BranchOp op) -> std::uint8_t {
  switch (op) {
    // These need two bytes after the opcode: a 16-bit displacement for ljmp and lcall, a register
    // and an 8-bit displacement for djnz, jbc and jbs.
    case BranchOp::Ljmp:
    case BranchOp::Lcall:
    case BranchOp::Djnz:
    case BranchOp::Jbc:
    case BranchOp::Jbs:
      return 3;
    case BranchOp::Ret:
    case BranchOp::Trap:
      return 1;
    // Covers the conditional jumps, br, sjmp and scall; the last two add three opcode bits to
    // their second byte for an 11-bit displacement. A new branch operation also lands here unless
    // it gets its own case, so a different length would go unnoticed by the compiler.
    default:
      return 2;
  }
}

}  // namespace ovik96::sim
