// The symbol table: entries, lexemes, scope levels and the lookup chains.
#include <cstring>

#include "lexer/lexer.h"

namespace ovik {

// Keywords are inserted while level 0 is current, and then level 1 opens for the program's own
// names. From then on scope_top_[0] stays the index of the last keyword, which lookup_declaration
// and token_spelling rely on.
SymbolTable::SymbolTable(Diagnostics& diag) : diag_(diag) {
  scope_level_ = 0;
  scope_top_[0] = 0;
  for (const KeywordEntry& k : keyword_table) {
    SymbolIndex i = insert_symbol(k.code, k.spelling);
    set_symbol_type(i, k.type_class);
  }
  enter_scope();
}

// 32-bit FNV-1a; the multiplication wraps modulo 2^32. The cast keeps bytes above 7Fh from being
// sign-extended into the upper bits.
uint32_t SymbolTable::hash_of(std::string_view s) {
  uint32_t h = 2166136261u;
  for (char c : s) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

std::string_view SymbolTable::spelling(SymbolIndex i) const {
  const Symbol& s = symbols_[i];
  return std::string_view(lexemes_.data() + s.offset, s.length);
}

SymbolIndex SymbolTable::insert_symbol(TokenCode token, std::string_view spelling) {
  // Index 0 means "no symbol" and is never handed out, so the highest usable index is kTableSize -
  // 1.
  if (scope_top_[scope_level_] + 1 >= kTableSize) diag_.fatal_error(msg::kSymbolTableFull);
  if (lexemes_used_ + static_cast<int>(spelling.size()) + 1 >= kLexemesSize)
    diag_.fatal_error(msg::kLexemesFull);
  SymbolIndex i = ++scope_top_[scope_level_];
  Symbol& s = symbols_[i];
  // The slot may still hold an entry of a closed scope, so every field starts afresh.
  s = Symbol{};
  s.token = token;
  s.offset = static_cast<uint32_t>(lexemes_used_);
  s.length = static_cast<uint16_t>(spelling.size());
  // From level 2 on, the owner is the last symbol of the enclosing level, so a routine's name must
  // be the newest symbol when its scope is opened. If level 1 ends at 120, names at level 2 get
  // owner 120.
  s.owner = scope_level_ >= 2 ? scope_top_[scope_level_ - 1] : 0;
  std::memcpy(lexemes_.data() + lexemes_used_, spelling.data(), spelling.size());
  lexemes_[lexemes_used_ + spelling.size()] = '\0';
  lexemes_used_ += static_cast<int>(spelling.size()) + 1;
  s.hash = hash_of(spelling);
  // Inserting at the head keeps each chain in descending index order, so lookups meet the
  // innermost name first.
  SymbolIndex& head = buckets_[s.hash % kBuckets];
  s.hash_next = head;
  head = i;
  return i;
}

void SymbolTable::enter_scope() {
  if (scope_level_ + 1 >= kScopeLevels) diag_.fatal_error(msg::kRoutinesTooDeep);
  ++scope_level_;
  // A level's symbols lie above the top of the level below it, so equal tops mean an empty scope.
  scope_top_[scope_level_] = scope_top_[scope_level_ - 1];
}

void SymbolTable::leave_scope() {
  // Levels 0 and 1 stay open for the whole compilation.
  if (scope_level_ <= 1) return;
  SymbolIndex old_top = scope_top_[scope_level_];
  scope_top_[scope_level_] = 0;
  --scope_level_;
  // The closed range is the newest part of every chain it touches: unlink it
  // from the top down and drop what its routines held.
  for (SymbolIndex i = old_top; i > scope_top_[scope_level_]; --i) {
    Symbol& s = symbols_[i];
    // This is right only while i heads its chain: with 7 and 9 in one bucket, 9 goes first and
    // leaves 7 as the head.
    buckets_[s.hash % kBuckets] = s.hash_next;
    s.param_types = {};
  }
}

SymbolIndex SymbolTable::lookup_symbol(std::string_view spelling) const {
  for (SymbolIndex i = buckets_[hash_of(spelling) % kBuckets]; i != 0; i = symbols_[i].hash_next)
    if (same(i, spelling)) return i;
  return 0;
}

SymbolIndex SymbolTable::lookup_local(std::string_view spelling) const {
  SymbolIndex i = lookup_symbol(spelling);
  // The hit has the highest index of that spelling, so if it lies outside the current level, no
  // local one exists.
  return i > scope_top_[scope_level_ - 1] ? i : 0;
}

// Finds names of the current level and keywords, but passes over enclosing levels. An outer x
// therefore gives 0, and the tokenizer inserts a new x that hides it.
SymbolIndex SymbolTable::lookup_declaration(std::string_view spelling) const {
  if (SymbolIndex i = lookup_local(spelling)) return i;
  for (SymbolIndex i = buckets_[hash_of(spelling) % kBuckets]; i != 0; i = symbols_[i].hash_next)
    if (i <= scope_top_[0] && same(i, spelling)) return i;
  return 0;
}

SymbolIndex SymbolTable::scan_symbol(std::string_view spelling) const {
  for (SymbolIndex i = scope_top_[scope_level_]; i >= 1; --i)
    if (same(i, spelling)) return i;
  return 0;
}

SymbolIndex SymbolTable::scan_local(std::string_view spelling) const {
  for (SymbolIndex i = scope_top_[scope_level_]; i > scope_top_[scope_level_ - 1]; --i)
    if (same(i, spelling)) return i;
  return 0;
}

SymbolIndex SymbolTable::scan_declaration(std::string_view spelling) const {
  if (SymbolIndex i = scan_local(spelling)) return i;
  for (SymbolIndex i = scope_top_[0]; i >= 1; --i)
    if (same(i, spelling)) return i;
  return 0;
}

void SymbolTable::set_symbol_type(SymbolIndex i, TypeCode t) {
  Symbol& s = symbols_[i];
  // A type is fixed once given; only an untyped entry or a plain TYPE_ROUTINE can still change,
  // and other calls are ignored.
  if (s.type == 0 || s.type == TYPE_ROUTINE) s.type = t;
}

void SymbolTable::add_parameter(SymbolIndex routine, SymbolIndex parameter) {
  // The test is for exactly TYPE_ROUTINE, so parameters must be linked before set_symbol_type
  // gives the routine a fuller type.
  if (symbols_[routine].type != TYPE_ROUTINE) return;
  SymbolIndex s = routine;
  for (int steps = 0; symbols_[s].param_link != 0 && steps < kTableSize; ++steps)
    s = symbols_[s].param_link;
  symbols_[s].param_link = parameter;
}

// Copies the types in link order, so the parameters must have theirs by now.
void SymbolTable::finish_parameters(SymbolIndex routine) {
  Symbol& r = symbols_[routine];
  if (!is_routine(r.type)) return;
  std::vector<TypeCode> types;
  SymbolIndex p = r.param_link;
  for (int steps = 0; p != 0 && steps < kTableSize; ++steps) {
    types.push_back(symbols_[p].type);
    p = symbols_[p].param_link;
  }
  r.param_types = std::move(types);
  // Set for an empty list too, so parameter_types can tell "no parameters" from "not finished",
  // which gives nullptr.
  r.has_param_list = true;
}

TypeCode SymbolTable::first_parameter_type(SymbolIndex routine) const {
  const Symbol& r = symbols_[routine];
  if (!is_routine(r.type) || !r.has_param_list || r.param_types.empty()) return 0;
  return r.param_types.front();
}

const std::vector<TypeCode>* SymbolTable::parameter_types(SymbolIndex routine) const {
  const Symbol& r = symbols_[routine];
  return r.has_param_list ? &r.param_types : nullptr;
}

// For x inside inner inside outer this gives "x@inner@outer". Such a view points into name_buffer_
// and holds only until the next qualified name is built.
std::string_view SymbolTable::symbol_name(SymbolIndex i) {
  if (symbols_[i].owner == 0) return spelling(i);
  name_buffer_.assign(spelling(i));
  // Owners always lie below their symbols, so the walk ends.
  for (SymbolIndex o = symbols_[i].owner; o != 0; o = symbols_[o].owner) {
    name_buffer_ += '@';
    name_buffer_.append(spelling(o));
  }
  return name_buffer_;
}

// The walk starts at inner itself, so a routine encloses itself.
bool SymbolTable::encloses(SymbolIndex routine, SymbolIndex inner) const {
  // Owners always lie below their symbols, so the walk ends.
  for (SymbolIndex r = inner; r != 0; r = symbols_[r].owner)
    if (r == routine) return true;
  return false;
}

std::string_view SymbolTable::token_spelling(TokenCode code) const {
  for (SymbolIndex i = scope_top_[0]; i >= 1; --i)
    if (symbols_[i].token == code) return spelling(i);
  return msg::kWordIdentifier;
}

void SymbolTable::check_defined(SymbolIndex i) const {
  // The tokenizer inserts unknown names without a type, so an undeclared name shows up here as
  // type 0.
  if (symbol_type(i) == 0) diag_.fatal_error(msg::kUndefinedSymbol);
}

void SymbolTable::check_value(TypeCode t) const {
  if (is_routine(t)) diag_.fatal_error(msg::kRoutineUnexpected);
}

void SymbolTable::check_element_access(SymbolIndex i) const {
  check_defined(i);
  check_value(symbol_type(i));
  if (!is_array(symbol_type(i))) diag_.fatal_error(msg::kExpectedArray);
}

void SymbolTable::check_routine(SymbolIndex i) const {
  if (!is_routine(symbol_type(i))) diag_.fatal_error(msg::kExpectedRoutine);
}

void SymbolTable::check_function_call(SymbolIndex i) const {
  check_routine(i);
  // A routine without a result has class CLASS_NONE and cannot stand as a value.
  if (size_class(symbol_type(i)) == CLASS_NONE) diag_.fatal_error(msg::kExpectedFunction);
}

}  // namespace ovik
