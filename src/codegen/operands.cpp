// Operands that name identifiers: variables, array elements and calls, and
// the argument pushes of the calling convention.
#include "codegen/codegen.h"

namespace ovik {

namespace {
constexpr uint16_t kAx = TempStack::kFirst;
}

SymbolIndex CodeGen::frame_owner(SymbolIndex s) const {
  return is_function(sym_.symbol_type(s)) ? s : sym_.symbol_owner(s);
}

bool CodeGen::reaches_outer_frame(SymbolIndex s) const {
  const TypeCode t = sym_.symbol_type(s);
  return (is_frame(t) || is_function(t)) && frame_owner(s) != current_routine;
}

std::string CodeGen::frame_base(SymbolIndex s) {
  if (!reaches_outer_frame(s)) return "bp";
  return display_name(frame_owner(s)) + "[r0]";
}

// The display word of `routine`, numbered like a label when first used.
std::string CodeGen::display_name(SymbolIndex routine) {
  auto it = display_.find(routine);
  if (it == display_.end()) it = display_.emplace(routine, new_labels(1)).first;
  std::string name;
  format_to(name, label_template("ll%d"), {it->second});
  return name;
}

TypeCode CodeGen::emit_variable(SymbolIndex s, ExprNode* access) {
  TypeCode t = sym_.symbol_type(s);
  if (access && access->op == OP_INDEX) return emit_element(s, t, access->left);
  if (access && access->op == OP_CALL) {
    sym_.check_function_call(s);
    return emit_call_value(s, access->left);
  }
  return emit_plain_variable(s, t);
}

TypeCode CodeGen::emit_plain_variable(SymbolIndex s, TypeCode t) {
  const int k = size_class(t);
  if (is_function(t) && !is_own_result(s)) {
    // A function named without arguments outside its own body is a call.
    return emit_call_value(s, nullptr);
  }
  const bool frame = is_frame(t) || is_function(t);
  if (frame && reaches_outer_frame(s)) return emit_outer_variable(s, t);
  const uint16_t top = temps_.next();
  std::string_view v = sym_.symbol_name(s);
  switch (k) {
    case CLASS_BOOLEAN:
    case CLASS_BYTE:
      emit(frame ? "\tldb %s, %s[bp]\n" : "\tldb %s, %s[r0]\n", {byte_temp_name(top), v});
      break;
    case CLASS_WORD:
      if (is_unaligned_constant(s))
        emit("\tldb %s, %s[r0]\n\tldb %s, %s+1[r0]\n",
             {byte_temp_name(top), v, byte_temp_name(TempStack::high_byte(top)), v});
      else
        emit(frame ? "\tld %s, %s[bp]\n" : "\tld %s, %s[r0]\n", {word_temp_name(top), v});
      break;
    case CLASS_LONG: {
      const char* lo = word_temp_name(top);
      const char* hi = word_temp_name(TempStack::word_above(top));
      if (sym_.is_parameter(s)) {
        // A parameter is one word; it is widened like an integer.
        emit("\tld %s, %s[bp]\n", {lo, v});
        emit("\tld %s, %s\n\tshra %s, #15\n", {hi, lo, hi});
      } else {
        emit(frame ? "\tld %s, %s[bp]\n\tld %s, %s+2[bp]\n" : "\tld %s, %s[r0]\n\tld %s, %s+2[r0]\n",
             {lo, v, hi, v});
      }
      temps_.set_next(TempStack::word_above(top, 2));
      return t;
    }
    default:
      undefined_type();
  }
  temps_.set_next(TempStack::word_above(top));
  return t;
}

// A variable of an enclosing routine: its frame's base from the display
// word into the value's own slot, then the value indexed from there.
TypeCode CodeGen::emit_outer_variable(SymbolIndex s, TypeCode t) {
  const uint16_t top = temps_.next();
  const char* base = word_temp_name(top);
  emit("\tld %s, %s[r0]\n", {base, display_name(frame_owner(s))});
  std::string_view v = sym_.symbol_name(s);
  switch (size_class(t)) {
    case CLASS_BOOLEAN:
    case CLASS_BYTE:
      emit("\tldb %s, %s[%s]\n", {byte_temp_name(top), v, base});
      break;
    case CLASS_WORD:
      emit("\tld %s, %s[%s]\n", {base, v, base});
      break;
    case CLASS_LONG: {
      const char* hi = word_temp_name(TempStack::word_above(top));
      if (sym_.is_parameter(s)) {
        // A parameter is one word; it is widened like an integer.
        emit("\tld %s, %s[%s]\n", {base, v, base});
        emit("\tld %s, %s\n\tshra %s, #15\n", {hi, base, hi});
      } else {
        emit("\tld %s, %s+2[%s]\n\tld %s, %s[%s]\n", {hi, v, base, base, v, base});
      }
      temps_.set_next(TempStack::word_above(top, 2));
      return t;
    }
    default:
      undefined_type();
  }
  temps_.set_next(TempStack::word_above(top));
  return t;
}

TypeCode CodeGen::emit_element(SymbolIndex s, TypeCode t, ExprNode* index) {
  sym_.check_element_access(s);
  const int k = size_class(t);
  int size = 0;
  switch (k) {
    case CLASS_BOOLEAN:
    case CLASS_BYTE: size = 1; break;
    case CLASS_WORD: size = 2; break;
    case CLASS_LONG: size = 4; break;
    default: undefined_type();
  }
  const bool frame = is_frame(t);
  const uint16_t top = temps_.next();
  auto load_through_address = [&] {
    const char* tw = word_temp_name(top);
    if (k == CLASS_LONG) {
      emit("\tld %s, [%s+2]\n", {word_temp_name(TempStack::word_above(top)), tw});
      emit("\tld %s, [%s]\n", {tw, tw});
      temps_.set_next(TempStack::word_above(top, 2));
    } else if (k == CLASS_WORD) {
      emit("\tld %s, [%s]\n", {tw, tw});
      temps_.set_next(TempStack::word_above(top));
    } else {
      emit("\tldb %s, [%s]\n", {byte_temp_name(top), tw});
      temps_.set_next(TempStack::word_above(top));
    }
  };

  if (optimize_ && is_constant(index)) {
    long offset = static_cast<long>(index->value) * size;
    emit("\tld %s, #%s+%d\n", {word_temp_name(top), sym_.symbol_name(s), offset});
    if (frame) emit("\tadd %s, %s\n", {word_temp_name(top), frame_base(s)});
    load_through_address();
    return t;
  }
  emit("\tld %s, #%s\n", {word_temp_name(top), sym_.symbol_name(s)});
  temps_.set_next(TempStack::word_above(top));
  if (frame) emit("\tadd %s, %s\n", {word_temp_name(top), frame_base(s)});
  narrow_to_word(emit_node(index));
  const char* iw = word_temp_name(temps_.below(1));
  if (k == CLASS_WORD) emit("\tshl %s, #1\n", {iw});
  if (k == CLASS_LONG) emit("\tshl %s, #2\n", {iw});
  emit("\tadd %s, %s\n", {word_temp_name(top), iw});
  temps_.pop();
  load_through_address();
  return t;
}

void CodeGen::push_argument_value(ExprNode* arg) {
  narrow_to_word(emit_node(arg));
  emit("\tpush %s\n", {word_temp_name(temps_.below(1))});
}

long CodeGen::push_arguments(long count, ExprNode* link) {
  for (; link && link->op == OP_ARG; link = link->right) {
    push_argument_value(link->left);
    temps_.pop();
    count += 2;
  }
  return count;
}

// The first argument keeps its slot (the call's value slot); the later ones
// are evaluated one above it and released at once.
long CodeGen::push_first_arguments(ExprNode* head) {
  push_argument_value(head->left);
  long count = 2;
  ExprNode* second = head->right;
  if (second && second->op == OP_ARG) {
    push_argument_value(second->left);
    temps_.pop();
    count = push_arguments(4, second->right);
  }
  return count;
}

TypeCode CodeGen::emit_call_value(SymbolIndex s, ExprNode* head) {
  TypeCode t = sym_.symbol_type(s);
  // f(): the parser has reported the empty list; the call has no arguments.
  if (head && head->op != OP_ARG) head = nullptr;
  const uint16_t top = temps_.next();
  // The callee keeps only bp and bx: pending temporaries above bx are saved.
  for (uint16_t a = kAx; a < top; a = TempStack::word_above(a)) emit("\tpush %s\n", {word_temp_name(a)});
  long count = head ? push_first_arguments(head) : 0;
  if (count != 0)
    emit("\tlcall _%s\n\tadd sp, #%03Xh\n", {sym_.symbol_name(s), count});
  else
    emit("\tlcall _%s\n", {sym_.symbol_name(s)});
  // The result arrives in al/ax (dx for the high word) and moves to its slot.
  const int k = size_class(t);
  if (top != kAx) {
    const char* lo = k == CLASS_LONG || k == CLASS_WORD ? word_temp_name(top) : byte_temp_name(top);
    if (k == CLASS_LONG) {
      const char* hi = word_temp_name(TempStack::word_above(top));
      if (top < kAx)
        emit("\tld %s, ax\n\tld %s, dx\n", {lo, hi});
      else
        emit("\tld %s, dx\n\tld %s, ax\n", {hi, lo});
    } else if (k == CLASS_WORD) {
      emit("\tld %s, ax\n", {lo});
    } else {
      emit("\tldb %s, al\n", {lo});
    }
  }
  for (uint16_t a = top; a > kAx; a = TempStack::word_above(a, -1))
    emit("\tpop %s\n", {word_temp_name(TempStack::word_above(a, -1))});
  temps_.set_next(TempStack::word_above(top, k == CLASS_LONG ? 2 : 1));
  return t;
}

void CodeGen::emit_call_statement(SymbolIndex s, ExprNode* head) {
  forget_facts();
  sym_.check_routine(s);
  // p(): the parser has reported the empty list; the call has no arguments.
  if (head->op != OP_ARG) {
    call_procedure(s);
    return;
  }
  long count = push_first_arguments(head);
  emit("\tlcall _%s\n\tadd sp, #%03Xh\n", {sym_.symbol_name(s), count});
  // The first argument's slot is released with the pushes.
  temps_.pop();
}

}  // namespace ovik
