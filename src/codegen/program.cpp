// The output frame, storage directives, routine entry and exit, and the
// code of statements: the operations the parsers call as they go.
#include "codegen/codegen.h"

namespace ovik {

// --- The output frame and storage -------------------------------------------

void CodeGen::write_header() { emit(";;OVIK96 Output\n", {}); }

void CodeGen::add_include(std::string_view unit) { format_to(includes_, "\n#INCLUDE %s.A96\n", {unit}); }

void CodeGen::begin_program(uint16_t rom_base, uint16_t initial_sp) {
  emit("\nRSEG\n", {});
  emit("\nORG 00h\n", {});
  emit("r0:\tDSW 1\n", {});
  emit("\nORG 18h\n", {});
  emit("sp:\tDSW 1\n", {});
  emit("\nORG 20h\n", {});
  emit("bp:\tDSW 1\n", {});
  emit("bx:\tDSW 1\nbl\tEQU bx\nbh\tEQU bx+1\n", {});
  emit("ax:\tDSW 1\nal\tEQU ax\nah\tEQU ax+1\n", {});
  emit("dx:\tDSW 1\ndl\tEQU dx\ndh\tEQU dx+1\n", {});
  emit("cx:\tDSW 1\ncl\tEQU cx\nch\tEQU cx+1\n", {});
  emit("r28h\tEQU cx\n", {});
  emit("r2Ah:\tDSW 1\n", {});
  emit("r2Ch:\tDSW 1\n", {});
  emit("r2Eh:\tDSW 1\n", {});
  emit("\nDSEG\n", {});
  emit("\tORG %04Xh\n", {0x400});
  emit("\nCSEG %04Xh\n", {rom_base});
  // FFFFh: no stack-pointer load.
  if (initial_sp != 0xFFFF) emit("\tld sp, #%05Xh\n", {initial_sp});
  emit("\tljmp _main\n", {});
  // The constants follow the jump (3 bytes) and the stack-pointer load (4),
  // unless included units put code of their own in between.
  if (includes_.empty()) code_at_ = rom_base + (initial_sp != 0xFFFF ? 4 : 0) + 3;
  emit("%s", {includes_});
}

void CodeGen::begin_unit() {
  unit_ = true;
  emit("%s", {includes_});
}
void CodeGen::begin_data() { emit("\nDSEG\n", {}); }
void CodeGen::begin_code() {
  // A unit's storage ends at an even address, so that what its includer
  // places after it starts as aligned as the unit's own did.
  if (unit_ && data_at_ % 2 != 0) pad(1, &data_at_);
  emit("\nCSEG\n", {});
}

// Unnamed filler bytes that put the next storage at an aligned address.
void CodeGen::pad(long bytes, long* at) {
  emit("\tDSB %d\n", {bytes});
  *at += bytes;
}
void CodeGen::enter_main() { emit("\n_main:\n", {}); }
void CodeGen::leave_main() { emit("\tret\n", {}); }
void CodeGen::end_program() { emit(";;\nEND ;;_main\n", {}); }

void CodeGen::declare_constant(SymbolIndex s, int value) {
  if (code_at_ >= 0) {
    if (code_at_ % 2 != 0) pad(1, &code_at_);
    code_at_ += 2;
  } else {
    if (unaligned_constants_.size() <= s) unaligned_constants_.resize(s + 1u, false);
    unaligned_constants_[s] = true;
  }
  emit("%s:\tDW %d\n", {sym_.symbol_name(s), value});
}

// Word and four-byte storage at an even address,
// counted from the start of the compilation's data (0400h in a program).
void CodeGen::declare_global(std::string_view name, TypeCode type, int count) {
  const int k = size_class(type);
  // Four-byte values are read and written as two words, so even is enough.
  const long align = k == CLASS_WORD || k == CLASS_LONG ? 2 : 1;
  if (data_at_ % align != 0) pad(align - data_at_ % align, &data_at_);
  data_at_ += static_cast<long>(count) * class_bytes(k);
  switch (k) {
    case CLASS_WORD: emit("%s:\tDSW %d\n", {name, count}); break;
    case CLASS_LONG: emit("%s:\tDSD %d\n", {name, count}); break;
    default: emit("%s:\tDSB %d\n", {name, count}); break;
  }
}

void CodeGen::declare_offset(std::string_view name, int offset) { emit("%s EQU %05Xh\n", {name, offset & 0xFFFF}); }

// --- Routines --------------------------------------------------------------

void CodeGen::begin_routine() { emit("\n", {}); }

void CodeGen::enter_routine(std::string_view name) {
  emit("\n_%s:\n", {name});
  emit("\tpush bp\n\tpush bx\n\tld bp, sp\n", {});
}

void CodeGen::reserve_frame(int bytes) {
  if (bytes != 0) emit("\tsub sp, #%03Xh\n", {bytes & 0xFFFF});
}

void CodeGen::load_result(std::string_view name, TypeCode result) {
  // The result always leaves in al/ax (dx holds the high word of a
  // four-byte result), whatever the last statement left on the stack.
  const uint16_t value = TempStack::kFirst;
  switch (size_class(result)) {
    case CLASS_WORD:
      emit("\tld %s, %s[bp]\n", {word_reg_name(value), name});
      break;
    case CLASS_LONG:
      emit("\tld %s, %s[bp]\n", {word_reg_name(value), name});
      emit("\tld %s, %s+2[bp]\n", {word_reg_name(TempStack::word_above(value)), name});
      break;
    default:
      emit("\tldb %s, %s[bp]\n", {byte_reg_name(value), name});
      break;
  }
  temps_.reset();
}

void CodeGen::leave_routine() {
  emit("\tld sp, bp\n", {});
  emit("\tpop bx\n\tpop bp\n\tret\n", {});
}

// Without procedure parameters a routine nested in R runs only inside an
// activation of R, and the latest one is the one it belongs to; saving the
// word on entry and restoring it on exit keeps that true through recursion.
void CodeGen::declare_display(SymbolIndex routine) {
  if (display_.find(routine) == display_.end()) return;
  begin_data();
  declare_global(display_name(routine), kTypeWord, 1);
  begin_code();
}

void CodeGen::save_display(SymbolIndex routine) {
  if (display_.find(routine) == display_.end()) return;
  const std::string d = display_name(routine);
  emit("\tpush %s[r0]\n\tst bp, %s[r0]\n", {d, d});
}

void CodeGen::restore_display(SymbolIndex routine) {
  if (display_.find(routine) == display_.end()) return;
  emit("\tpop %s[r0]\n", {display_name(routine)});
  display_.erase(routine);
}

// --- Statements --------------------------------------------------------------

void CodeGen::end_statement() {
#ifndef NDEBUG
  if (!temps_.balanced())
    Diagnostics::internal_error("temporary stack unbalanced after a statement: next free slot " +
                                std::string(word_reg_name(temps_.next())));
#endif
}

long CodeGen::new_labels(int count) {
  const long first = label_counter;
  label_counter += count;
  return first;
}

void CodeGen::place_label(long n) { emit("ll%d:\n", {n}); }

void CodeGen::jump(long n) { emit("\tsjmp ll%d\n", {n}); }

void CodeGen::jump_if_false(TypeCode condition, bool long_form, long n) {
  narrow_to_word(condition);
  if (long_form)
    emit("\tcmpb bl, #0\n\tjne nll%d\n\tsjmp ll%d\nnll%d:\n", {n, n, n});
  else
    emit("\tcmpb bl, #0\n\tje ll%d\n", {n});
  temps_.pop();
}

void CodeGen::store_port(bool word) {
  if (word)
    emit("\tst %s, [%s]\n", {word_reg_name(temps_.below(1)), word_reg_name(temps_.below(2))});
  else
    emit("\tstb %s, [%s]\n", {byte_reg_name(temps_.below(1)), word_reg_name(temps_.below(2))});
  temps_.pop(2);
}

void CodeGen::copy_asm(std::string_view text) { emit("%s", {text}); }

void CodeGen::load_target_address(SymbolIndex s) {
  const TypeCode t = sym_.symbol_type(s);
  const std::string base = is_frame(t) || is_function(t) ? frame_base(s) : std::string();
  std::string_view name = sym_.symbol_name(s);
  if (is_frame(t) || is_function(t))
    emit("\tld bx, #%s\n\tadd bx, %s\n", {name, base});
  else
    emit("\tld bx, #%s\n", {name});
  temps_.push();
}

void CodeGen::index_target(TypeCode element) {
  const char* index = word_reg_name(temps_.below(1));
  if (size_class(element) == CLASS_WORD) emit("\tshl %s, #1\n", {index});
  if (size_class(element) == CLASS_LONG) emit("\tshl %s, #2\n", {index});
  emit("\tadd %s, %s\n", {word_reg_name(temps_.below(2)), word_reg_name(temps_.below(1))});
  temps_.pop();
}

void CodeGen::store(SymbolIndex s, TypeCode target, TypeCode value) {
  if (size_class(target) != CLASS_LONG) narrow_to_word(value);
  switch (size_class(target)) {
    case CLASS_WORD:
      if (is_unaligned_constant(s))
        emit("\tstb al, [bx]\n\tstb ah, [bx+1]\n", {});
      else
        emit("\tst ax, [bx]\n", {});
      break;
    case CLASS_LONG:
      // A four-byte parameter is one word of the caller's pushes; an element
      // of an array parameter is four bytes like every other element.
      if (sym_.is_parameter(s) && !is_array(target))
        emit("\tst ax, [bx]\n", {});
      else
        emit("\tst ax, [bx]\n\tst dx, [bx+2]\n", {});
      temps_.pop();
      break;
    default:
      emit("\tstb al, [bx]\n", {});
      break;
  }
  temps_.pop(2);
}

void CodeGen::call_procedure(SymbolIndex s) { emit("\tlcall _%s\n", {sym_.symbol_name(s)}); }

}  // namespace ovik
