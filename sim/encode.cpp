// The instruction encoding of the MCS-96 (see docs/assembler.md):
//   opcode (after FEh for the signed multiply and divide), then the operand
//   that may use any mode, then the other registers, the destination last.
//   The operand that may use any mode is chosen by the opcode's two low bits:
//   00 direct (the register), 01 immediate (1 or 2 bytes, low byte first),
//   10 indirect (the pointer register, bit 0 set for auto-increment),
//   11 indexed (the index register, bit 0 clear and 1 displacement byte for the
//   short form, bit 0 set and 2 bytes, low first, for the long form).
//   Three-operand forms have the opcode 20h below the two-operand one.
//   Relative jumps count from the end of the instruction: 8 bits after the
//   opcode (conditional jumps, after the register for DJNZ, JBC, JBS), 11 bits
//   for SJMP/SCALL (the high three in the opcode's low bits), 16 bits low byte
//   first for LJMP/LCALL.
#include "encode.h"

#include <array>
#include <stdexcept>

#include "text.h"

namespace ovik96::sim {
namespace {

// InsnDef::op is a plain number whose meaning depends on the form, so this cast is valid only when
// def.form is Form::Branch. Callers test the form first.
auto bop(const InsnDef& def) -> BranchOp { return static_cast<BranchOp>(def.op); }

// Forms whose opcode's two low bits choose the mode of one operand.
auto has_modes(Form f) -> bool {
  return f == Form::Alu || f == Form::Load || f == Form::Store || f == Form::Mul || f == Form::Div ||
         f == Form::Push || f == Form::Pop;
}

// These values are added to the base opcode in encode, and decode undoes them with `code & 3`.
// Modes that share a value are told apart later by the register byte: bit 0 for auto-increment,
// register 0 for Absolute.
auto aa_bits(Mode m) -> std::uint8_t {
  switch (m) {
    case Mode::Direct: return 0;
    case Mode::Immediate: return 1;
    case Mode::Indirect:
    case Mode::IndirectInc: return 2;
    case Mode::Indexed:
    case Mode::Absolute: return 3;
  }
  return 0;
}

// The opcode table read backwards: by prefix (0 plain, 1 FEh) and opcode byte.
struct Slot {
  const InsnDef* def = nullptr;
  bool three = false;
};

// The constructor expands each table entry into all the opcode bytes it covers, so decode needs a
// single lookup instead of a search. A slot left with a null def means the byte is no instruction.
// Slots keep pointers to the table's entries, which must therefore stay in place as long as the
// Decoder lives.
struct Decoder {
  std::array<std::array<Slot, 256>, 2> slots{};
  Decoder() {
    for (const InsnDef& def : all_insns()) {
      const std::size_t prefix = def.opcode_bytes == 2 ? 1 : 0;
      auto set = [&](unsigned code, bool three) {
        Slot& s = slots[prefix][code & 0xFF];
        // Overlapping ranges would let the later entry silently replace the earlier one, so a
        // mistake in the table stops here instead.
        if (s.def != nullptr) throw std::logic_error("two instructions share an opcode");
        s = Slot{&def, three};
      };
      if (has_modes(def.form)) {
        for (unsigned aa = 0; aa < 4; ++aa) {
          // An immediate cannot be a destination, so these forms leave their 01 code unclaimed,
          // and another instruction may take it.
          if (aa == 1 && (def.form == Form::Store || def.form == Form::Pop)) continue;
          set(def.opcode + aa, false);
          // With a base opcode of 64h, for example, the two-operand form fills 64h to 67h and the
          // three-operand form 44h to 47h.
          if (def.three) set(def.opcode - 0x20 + aa, true);
        }
      } else if (def.form == Form::Branch &&
                 (bop(def) == BranchOp::Sjmp || bop(def) == BranchOp::Scall || bop(def) == BranchOp::Jbc ||
                  bop(def) == BranchOp::Jbs)) {
        // The low three bits carry data here: the high displacement bits of SJMP and SCALL, or the
        // bit number of JBC and JBS. Each of these instructions therefore owns eight consecutive
        // opcodes.
        for (unsigned low = 0; low < 8; ++low) set(def.opcode + low, false);
      } else {
        set(def.opcode, false);
      }
    }
  }
};

// The table is built on the first call and then shared. A logic_error from the constructor thus
// surfaces at the first decode or inverse_jump, not at program start.
auto decoder() -> const Decoder& {
  static const Decoder d;
  return d;
}

// Counts only the operand that may use any mode, including its register byte. The result must
// agree with what encode writes and decode consumes for the same mode.
auto operand_bytes(const MachineInsn& mi) -> std::uint32_t {
  switch (mi.mode) {
    case Mode::Direct:
    case Mode::Indirect:
    case Mode::IndirectInc: return 1;
    // The width of the source decides, not that of the destination, since the two can differ.
    // encode and decode make the same test.
    case Mode::Immediate: return source_width(*mi.def) == Width::Byte ? 1 : 2;
    case Mode::Indexed:
    case Mode::Absolute: return mi.long_index ? 3 : 2;
  }
  return 1;
}

// Depends on the order of BranchOp: Je and whatever follows it count as conditional, so an
// unconditional operation has to be declared before Je.
auto conditional(BranchOp op) -> bool { return op >= BranchOp::Je; }

// Auto-increment writes the pointer register back, so a pointer at address 0 or 1 would change the
// zero register even when the instruction itself stores nothing there.
auto writes_zero(const MachineInsn& mi) -> bool { return mi.mode == Mode::IndirectInc && mi.a < 2; }

}  // namespace

auto displacement_bits(const InsnDef& def) -> int {
  if (def.form != Form::Branch) return 0;
  switch (bop(def)) {
    case BranchOp::Ljmp:
    case BranchOp::Lcall: return 16;
    case BranchOp::Sjmp:
    case BranchOp::Scall: return 11;
    case BranchOp::Ret:
    case BranchOp::Br:
    case BranchOp::Trap: return 0;
    // Covers the conditional jumps, DJNZ, JBC and JBS. A new branch operation without a case of
    // its own is treated as having an 8-bit reach.
    default: return 8;
  }
}

// Uses the definition, the mode, `three` and `long_index`, but neither address nor target, so
// sizes can be computed before jump targets are known. Those fields must be final by then, because
// encode has to produce the same length.
auto encoded_size(const MachineInsn& mi) -> std::uint32_t {
  const InsnDef& def = *mi.def;
  switch (def.form) {
    case Form::Branch: return branch_size(bop(def));
    case Form::Flag: return 1;
    case Form::Shift:
    case Form::Norml: return 3;
    case Form::Skip:
    case Form::Unary: return 2;
    case Form::Push:
    case Form::Pop: return def.opcode_bytes + operand_bytes(mi);
    case Form::Alu:
    case Form::Load:
    case Form::Store:
    case Form::Mul:
    // The longest case is a prefixed three-operand instruction with a long index: 2 opcode bytes,
    // 3 operand bytes and 2 registers make 7, which is kMaxInsnBytes.
    case Form::Div: return def.opcode_bytes + operand_bytes(mi) + (mi.three ? 2 : 1);
  }
  return 1;
}

auto encode(const MachineInsn& mi, std::uint32_t address, std::uint8_t* out) -> std::uint32_t {
  const InsnDef& def = *mi.def;
  std::uint32_t n = 0;
  auto put = [&](std::uint32_t b) { out[n++] = static_cast<std::uint8_t>(b & 0xFF); };
  if (def.opcode_bytes == 2) put(kSignedPrefix);
  if (has_modes(def.form)) {
    put((mi.three ? def.opcode - 0x20 : def.opcode) + aa_bits(mi.mode));
    switch (mi.mode) {
      case Mode::Direct:
      case Mode::Indirect: put(mi.a); break;
      case Mode::IndirectInc: put(mi.a | 1); break;
      case Mode::Immediate:
        put(mi.a);
        if (source_width(def) != Width::Byte) put(mi.a >> 8);
        break;
      case Mode::Indexed:
      case Mode::Absolute:
        // Bit 0 of this byte selects the long form, so the index register must be even. For
        // Absolute the register is 0, which gives 00h or 01h.
        put(mi.long_index ? mi.a | 1 : mi.a);
        // The short form keeps only this byte, and decode sign-extends it. It therefore suits
        // displacements such as FFFEh, written as FEh, but not 00FEh, which needs long_index.
        put(mi.disp);
        if (mi.long_index) put(mi.disp >> 8);
        break;
    }
    if (def.form != Form::Push && def.form != Form::Pop) {
      if (mi.three) put(mi.s1);
      put(mi.d);
    }
    return n;
  }
  switch (def.form) {
    case Form::Unary:
      put(def.opcode);
      put(mi.d);
      break;
    case Form::Shift:
      put(def.opcode);
      put(mi.a);
      put(mi.d);
      break;
    case Form::Norml:
      put(def.opcode);
      put(mi.a);
      put(mi.d);
      break;
    case Form::Flag: put(def.opcode); break;
    case Form::Skip:
      put(def.opcode);
      put(mi.a);
      break;
    case Form::Branch: {
      const BranchOp op = bop(def);
      const int bits = displacement_bits(def);
      const std::uint32_t size = branch_size(op);
      // Computed in signed 64 bits so that a backward jump gives a negative number instead of
      // wrapping. RET, TRAP and BR also pass through here, but their result is neither checked nor
      // written.
      std::int64_t disp = static_cast<std::int64_t>(mi.target) - static_cast<std::int64_t>(address + size);
      if (bits == 16) {
        disp &= 0xFFFF;  // a 16-bit displacement reaches every address, around the end of memory
      } else if (bits > 0 && (disp < -(std::int64_t{1} << (bits - 1)) || disp >= (std::int64_t{1} << (bits - 1)))) {
        throw std::logic_error("jump displacement " + std::to_string(disp) + " does not fit in " +
                               std::to_string(bits) + " bits");
      }
      // The conversion keeps the two's complement bits, so the shifts and masks below can pick out
      // the bytes of a negative displacement.
      const auto u = static_cast<std::uint32_t>(disp);
      switch (op) {
        case BranchOp::Ljmp:
        case BranchOp::Lcall:
          put(def.opcode);
          put(u);
          put(u >> 8);
          break;
        case BranchOp::Sjmp:
        case BranchOp::Scall:
          // A two-byte SJMP to itself has displacement -2: the opcode's low bits become 7 and the
          // second byte FEh. The table's opcode must have its low three bits clear for the OR to
          // work.
          put(def.opcode | ((u >> 8) & 7));
          put(u);
          break;
        case BranchOp::Ret:
        case BranchOp::Trap: put(def.opcode); break;
        case BranchOp::Br:
          put(def.opcode);
          put(mi.a);
          break;
        case BranchOp::Djnz:
          put(def.opcode);
          put(mi.d);
          put(u);
          break;
        case BranchOp::Jbc:
        case BranchOp::Jbs:
          // The bit number must be 0 to 7, since a larger one would run into the opcodes of
          // another instruction.
          put(def.opcode + mi.bit);
          put(mi.d);
          put(u);
          break;
        default:
          put(def.opcode);
          put(u);
          break;
      }
      break;
    }
    default: break;
  }
  return n;
}

// On failure `mi` is left as it was, and on success `why` is not touched, so the returned length
// is what tells the two apart.
auto decode(const std::uint8_t* mem, std::uint32_t address, MachineInsn& mi, std::string& why) -> std::uint32_t {
  // The mask makes an instruction that starts near FFFFh continue at address 0 instead of reading
  // past the buffer.
  auto at = [&](std::uint32_t k) -> std::uint32_t { return mem[(address + k) & 0xFFFF]; };
  std::uint32_t n = 0;
  std::size_t prefix = 0;
  if (at(0) == kSignedPrefix) {
    prefix = 1;
    n = 1;
  }
  const std::uint32_t code = at(n);
  const Slot& slot = decoder().slots[prefix][code];
  if (slot.def == nullptr) {
    why = (prefix ? "FEh " : "") + hex(code, 2) + "h is not an opcode of this instruction set";
    return 0;
  }
  ++n;
  // Clears what an earlier decode may have left in the record, as each form below sets only the
  // fields it uses.
  mi = MachineInsn{};
  mi.def = slot.def;
  mi.three = slot.three;
  const InsnDef& def = *slot.def;
  // Each call consumes one byte and advances `n`, so the calls must follow the byte order of the
  // encoding, and `n` ends up as the length.
  auto next = [&]() { return static_cast<std::uint16_t>(at(n++)); };
  auto relative = [&](std::int64_t disp, std::uint32_t size) {
    mi.target = static_cast<std::uint32_t>((static_cast<std::int64_t>(address + size) + disp) & 0xFFFF);
  };
  if (has_modes(def.form)) {
    switch (code & 3) {
      case 0:
        mi.mode = Mode::Direct;
        mi.a = next();
        break;
      case 1:
        mi.mode = Mode::Immediate;
        mi.a = next();
        if (source_width(def) != Width::Byte) mi.a = static_cast<std::uint16_t>(mi.a | (next() << 8));
        break;
      case 2: {
        std::uint16_t r = next();
        mi.mode = (r & 1) ? Mode::IndirectInc : Mode::Indirect;
        mi.a = static_cast<std::uint16_t>(r & 0xFE);
        break;
      }
      default: {
        std::uint16_t r = next();
        mi.long_index = (r & 1) != 0;
        mi.a = static_cast<std::uint16_t>(r & 0xFE);
        mi.disp = next();
        if (mi.long_index) {
          mi.disp = static_cast<std::uint16_t>(mi.disp | (next() << 8));
        } else {
          // A short displacement of 80h becomes FF80h, which acts as -128 in 16-bit address
          // arithmetic.
          mi.disp = static_cast<std::uint16_t>(static_cast<std::int8_t>(mi.disp)) ;  // sign-extended
        }
        // Register 0 reads as zero, so indexing by it leaves the displacement as the address
        // itself. long_index is kept, so encode can give back the same bytes.
        mi.mode = mi.a == 0 ? Mode::Absolute : Mode::Indexed;
        break;
      }
    }
    if (def.form != Form::Push && def.form != Form::Pop) {
      if (mi.three) mi.s1 = next();
      mi.d = next();
    }
    return n;
  }
  switch (def.form) {
    case Form::Unary: mi.d = next(); break;
    case Form::Shift:
      mi.a = next();
      // The count byte has two meanings: 04h shifts by four, while 20h takes the count from
      // register 20h.
      mi.mode = mi.a < 0x10 ? Mode::Immediate : Mode::Direct;
      mi.d = next();
      break;
    case Form::Norml:
      mi.a = next();
      mi.d = next();
      break;
    case Form::Skip: mi.a = next(); break;
    case Form::Flag: break;
    case Form::Branch: {
      const BranchOp op = bop(def);
      const std::uint32_t size = branch_size(op);
      switch (op) {
        case BranchOp::Ljmp:
        case BranchOp::Lcall: {
          // The two bytes are read in separate statements because C++ does not fix which operand
          // of `|` is evaluated first.
          std::uint32_t lo = next();
          std::uint32_t hi = next();
          relative(static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8))), size);
          break;
        }
        case BranchOp::Sjmp:
        case BranchOp::Scall: {
          std::uint32_t u = ((code & 7) << 8) | next();
          // Sign extension from 11 bits: 7FEh has bit 10 set, so 7FEh - 800h gives -2.
          relative(static_cast<std::int64_t>(u) - ((u & 0x400) ? 0x800 : 0), size);
          break;
        }
        case BranchOp::Ret:
        case BranchOp::Trap: break;
        case BranchOp::Br: mi.a = next(); break;
        case BranchOp::Djnz:
          mi.d = next();
          relative(static_cast<std::int8_t>(next()), size);
          break;
        case BranchOp::Jbc:
        case BranchOp::Jbs:
          mi.bit = static_cast<std::uint8_t>(code & 7);
          mi.d = next();
          relative(static_cast<std::int8_t>(next()), size);
          break;
        default: relative(static_cast<std::int8_t>(next()), size); break;
      }
      break;
    }
    default: break;
  }
  return n;
}

// Reports only the first broken rule, in the order destination, first source, then the operand or
// its pointer. Byte registers have no alignment rule and pass.
auto check_registers(const MachineInsn& mi) -> std::string {
  const InsnDef& def = *mi.def;
  auto reg = [](std::uint16_t r, Width w, const char* role) -> std::string {
    if (w == Width::Word && (r & 1)) return std::string(role) + " " + hex(r, 2) + "h is a word register at an odd address";
    if (w == Width::Long && (r & 3)) return std::string(role) + " " + hex(r, 2) + "h is a long register not at a multiple of 4";
    return {};
  };
  const Width w = def.width;
  const Width sw = source_width(def);
  std::string e;
  auto first = [&](std::string s) {
    if (e.empty()) e = std::move(s);
  };
  if (has_modes(def.form)) {
    if (def.form != Form::Push && def.form != Form::Pop) {
      first(reg(mi.d, w, "the destination"));
      if (mi.three) first(reg(mi.s1, sw, "the first source"));
    }
    // The width of the data the any-mode operand refers to: PUSH and POP move words, a store
    // writes its own width, and the others read the source width.
    const Width mw = def.form == Form::Push || def.form == Form::Pop ? Width::Word
                     : def.form == Form::Store                      ? w
                                                                    : sw;
    if (mi.mode == Mode::Direct) first(reg(mi.a, mw, "the operand"));
    // A pointer or index register holds a 16-bit address, so it must be even even when the data is
    // a byte.
    if (mi.mode == Mode::Indirect || mi.mode == Mode::IndirectInc || mi.mode == Mode::Indexed) {
      first(reg(mi.a, Width::Word, "the pointer register"));
    }
    // Only an absolute operand has an address known in advance. With the other memory modes it
    // depends on a register at run time.
    if (mi.mode == Mode::Absolute && mw == Width::Word && (mi.disp & 1)) {
      first("the word operand " + hex(mi.disp, 4) + "h is at an odd address");
    }
    return e;
  }
  switch (def.form) {
    case Form::Unary: return reg(mi.d, w, "the operand");
    case Form::Shift: return reg(mi.d, w, "the shifted operand");
    case Form::Norml: return reg(mi.d, Width::Long, "the normalized long");
    case Form::Branch:
      if (bop(def) == BranchOp::Br) return reg(mi.a, Width::Word, "the pointer register");
      return {};
    default: return {};
  }
}

// Copies the operand fields, picks a handler for the form, width and mode, and finds out whether
// the instruction can write to the zero register at addresses 0 and 1.
auto make_inst(const MachineInsn& mi, std::uint32_t address, std::uint32_t size) -> Inst {
  const InsnDef& def = *mi.def;
  Inst in;
  in.d = mi.d;
  in.s1 = mi.s1;
  in.a = mi.a;
  in.disp = mi.disp;
  bool guard = false;
  const Width w = def.width;
  switch (def.form) {
    case Form::Alu: {
      auto op = static_cast<AluOp>(def.op);
      in.fn = alu_handler(op, w, mi.mode, mi.three);
      // CMP only sets flags, so a destination field of 0 or 1 is harmless there.
      guard = (op != AluOp::Cmp && mi.d < 2) || writes_zero(mi);
      break;
    }
    case Form::Load:
      in.fn = load_handler(static_cast<LoadOp>(def.op), w, mi.mode);
      guard = mi.d < 2 || writes_zero(mi);
      break;
    case Form::Store:
      in.fn = store_handler(w, mi.mode);
      // A store reads `d` and writes the operand, so the direct operand is tested here rather than
      // `d`.
      guard = writes_zero(mi) || (mi.mode == Mode::Direct && mi.a < 2);
      break;
    case Form::Mul:
      in.fn = mul_handler(def.op == 1, w, mi.mode, mi.three);
      guard = mi.d < 2 || writes_zero(mi);
      break;
    case Form::Div:
      in.fn = div_handler(def.op == 1, w, mi.mode);
      guard = mi.d < 2 || writes_zero(mi);
      break;
    case Form::Shift:
      in.fn = shift_handler(static_cast<ShiftOp>(def.op), w, mi.mode == Mode::Direct);
      guard = mi.d < 2;
      break;
    case Form::Unary:
      in.fn = unary_handler(static_cast<UnaryOp>(def.op), w);
      guard = mi.d < 2;
      break;
    case Form::Push:
      in.fn = push_handler(mi.mode);
      guard = writes_zero(mi);
      break;
    case Form::Pop:
      in.fn = pop_handler(mi.mode);
      guard = writes_zero(mi) || (mi.mode == Mode::Direct && mi.a < 2);
      break;
    case Form::Branch: {
      const BranchOp op = bop(def);
      if (op == BranchOp::Jbc || op == BranchOp::Jbs) {
        // The bit number becomes a mask, so bit 3 gives 08h. BR falls through both tests and keeps
        // its pointer register in `a`.
        in.a = static_cast<std::uint16_t>(1u << mi.bit);
      } else if (op != BranchOp::Br) {
        in.a = static_cast<std::uint16_t>((address + size) & 0xFFFF);  // return address of a call or TRAP
      }
      guard = op == BranchOp::Djnz && mi.d < 2;
      in.fn = branch_handler(op);
      break;
    }
    case Form::Flag: in.fn = flag_handler(static_cast<FlagOp>(def.op)); break;
    case Form::Norml:
      in.fn = norml_handler();
      guard = mi.a < 2;
      break;
    case Form::Skip: in.fn = flag_handler(FlagOp::Nop); break;
  }
  // The real handler moves to `inner` and the guard takes its place, so instructions that cannot
  // touch the zero register run without the extra step.
  if (guard) {
    in.inner = in.fn;
    in.fn = zero_guard_handler();
  }
  return in;
}

void record_sfr_uses(const MachineInsn& mi, std::uint32_t index, std::vector<DirectUse>& out) {
  const InsnDef& def = *mi.def;
  const Width w = def.width;
  const Width sw = source_width(def);
  auto use = [&](std::uint16_t a, Width uw, bool read, bool write) {
    // Leaves out the zero register below 02h and everything from the stack pointer up. The test
    // looks at the operand's first address.
    if (a < 2 || a >= kSpAddress) return;
    out.push_back({index, a, static_cast<std::uint8_t>(uw), read, write});
  };
  // Only in direct mode does `a` name the register holding the data. Otherwise it is an immediate
  // value, a pointer or an index.
  const bool direct = mi.mode == Mode::Direct;
  switch (def.form) {
    case Form::Alu:
      // The two-operand form also reads its destination, as in d = d + a, while the three-operand
      // form only writes it. CMP writes nothing.
      use(mi.d, w, !mi.three, static_cast<AluOp>(def.op) != AluOp::Cmp);
      if (mi.three) use(mi.s1, w, true, false);
      if (direct) use(mi.a, w, true, false);
      break;
    case Form::Load:
      use(mi.d, w, false, true);
      if (direct) use(mi.a, sw, true, false);
      break;
    case Form::Store:
      use(mi.d, w, true, false);
      if (direct) use(mi.a, w, false, true);
      break;
    case Form::Mul:
      use(mi.d, w, !mi.three, true);
      if (mi.three) use(mi.s1, sw, true, false);
      if (direct) use(mi.a, sw, true, false);
      break;
    case Form::Div:
      // The destination holds the dividend before the division and the result after it, so it is
      // both read and written.
      use(mi.d, w, true, true);
      if (direct) use(mi.a, sw, true, false);
      break;
    case Form::Shift:
      use(mi.d, w, true, true);
      if (direct) use(mi.a, Width::Byte, true, false);
      break;
    // CLR does not need the old value, so it counts as a write only.
    case Form::Unary: use(mi.d, w, static_cast<UnaryOp>(def.op) != UnaryOp::Clr, true); break;
    case Form::Push:
      if (direct) use(mi.a, Width::Word, true, false);
      break;
    case Form::Pop:
      if (direct) use(mi.a, Width::Word, false, true);
      break;
    case Form::Branch:
      if (bop(def) == BranchOp::Djnz) use(mi.d, Width::Byte, true, true);
      if (bop(def) == BranchOp::Jbc || bop(def) == BranchOp::Jbs) use(mi.d, Width::Byte, true, false);
      break;
    case Form::Norml:
      use(mi.d, Width::Long, true, true);
      use(mi.a, Width::Byte, false, true);
      break;
    default: break;
  }
}

auto inverse_jump(const InsnDef& def) -> const InsnDef& {
  const BranchOp op = bop(def);
  std::uint8_t code = 0;
  if (op == BranchOp::Jbc || op == BranchOp::Jbs) {
    // Opposite jumps differ in bit 3 of the opcode: JNE is D7h and JE is DFh, JBC starts at 30h
    // and JBS at 38h. The bit number is not part of the definition, so the caller keeps it in the
    // instruction record.
    code = static_cast<std::uint8_t>(def.opcode ^ 0x08);
  } else if (conditional(op)) {
    code = static_cast<std::uint8_t>(def.opcode ^ 0x08);
  } else {
    throw std::logic_error("no inverse of a jump that is not conditional");
  }
  const Slot& s = decoder().slots[0][code];
  if (s.def == nullptr) throw std::logic_error("no inverse jump");
  return *s.def;
}

}  // namespace ovik96::sim
