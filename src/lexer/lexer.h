// Lexical analysis: token codes, the built-in keyword table, the symbol table
// with its lexemes array and scope levels, and the tokenizer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/diagnostics.h"
#include "common/textio.h"

namespace ovik {

using TokenCode = uint16_t;
using TypeCode = uint16_t;
using SymbolIndex = uint16_t;

// Token codes. Codes below 128 are single characters; 158-235 come from the
// keyword table. Bytes 80h-FFh outside the language become TOKEN_HIGH_BYTE
// plus the byte, so they can never be taken for any other token.
enum : TokenCode {
  TOKEN_EOF = 128,
  TOKEN_NUMBER = 130,
  TOKEN_IDENT = 132,
  TOK_SHL = 158,
  TOK_SHR = 159,
  TOK_LBRACKET = 160,
  TOK_RBRACKET = 161,
  TOK_LPAREN = 162,
  TOK_RPAREN = 163,
  TOK_STAR = 164,
  TOK_PLUS = 165,
  TOK_COMMA = 166,
  TOK_MINUS = 167,
  TOK_DOT = 168,
  TOK_DOTDOT = 169,
  TOK_SLASH = 170,
  TOK_COLON = 171,
  TOK_ASSIGN = 172,
  TOK_SEMICOLON = 173,
  TOK_LT = 174,
  TOK_LE = 175,
  TOK_NE = 176,
  TOK_EQ = 177,
  TOK_GT = 178,
  TOK_GE = 179,
  TOK_AND = 180,
  TOK_ARRAY = 181,
  TOK_BEGIN = 183,
  TOK_BOOLEAN = 187,
  TOK_BYTE = 188,
  TOK_CHAR = 189,
  TOK_CHR = 190,
  TOK_CONST = 191,
  TOK_DIV = 192,
  TOK_DO = 193,
  TOK_ELSE = 195,
  TOK_END = 196,
  TOK_FUNCTION = 198,
  TOK_IF = 200,
  TOK_IMPLEMENTATION = 201,
  TOK_INP = 202,
  TOK_INPW = 203,
  TOK_INTEGER = 204,
  TOK_INTERFACE = 205,
  TOK_MOD = 207,
  TOK_NOT = 208,
  TOK_OF = 209,
  TOK_OR = 210,
  TOK_ORD = 211,
  TOK_OUTP = 212,
  TOK_OUTPW = 213,
  TOK_PROCEDURE = 214,
  TOK_PROGRAM = 215,
  TOK_REAL = 216,
  TOK_REPEAT = 217,
  TOK_SINT = 221,
  TOK_THEN = 223,
  TOK_UNIT = 224,
  TOK_UNTIL = 226,
  TOK_USES = 227,
  TOK_VAR = 228,
  TOK_WHILE = 231,
  TOK_WORD = 232,
  TOK_WRD = 233,
  TOK_XOR = 234,
  TOK_ASM = 235,
  TOKEN_HIGH_BYTE = 256,
};

// Type codes: the low three bits are the size class; the flags above them
// mark signed types, arrays, routines and frame-relative names. Messages
// print the codes in hexadecimal, so the bit layout is part of the output.
enum : TypeCode {
  CLASS_NONE = 0,
  CLASS_BOOLEAN = 1,
  CLASS_BYTE = 3,
  CLASS_WORD = 4,
  CLASS_LONG = 5,
  TYPE_SIGNED = 0x08,
  TYPE_ARRAY_LIKE = 0x10,  // never set; tested together with the array bit
  TYPE_ARRAY = 0x20,
  TYPE_ROUTINE = 0x40,
  TYPE_FRAME = 0x80,
};

// The codes of the type names.
constexpr TypeCode kTypeBoolean = CLASS_BOOLEAN;
constexpr TypeCode kTypeByte = CLASS_BYTE;
constexpr TypeCode kTypeChar = CLASS_BYTE;
constexpr TypeCode kTypeSint = CLASS_BYTE | TYPE_SIGNED;
constexpr TypeCode kTypeWord = CLASS_WORD;
constexpr TypeCode kTypeInteger = CLASS_WORD | TYPE_SIGNED;
constexpr TypeCode kTypeReal = CLASS_LONG | TYPE_SIGNED;
static_assert(kTypeSint == 0x0B && kTypeInteger == 0x0C && kTypeReal == 0x0D);

constexpr TypeCode size_class(TypeCode t) { return t & 7; }
constexpr bool is_signed(TypeCode t) { return (t & TYPE_SIGNED) != 0; }
constexpr bool is_array(TypeCode t) { return (t & TYPE_ARRAY) != 0; }
// An array class in type unification: the array bit or its never-set twin.
constexpr bool is_array_like(TypeCode t) { return (t & (TYPE_ARRAY | TYPE_ARRAY_LIKE)) != 0; }
constexpr bool is_routine(TypeCode t) { return (t & TYPE_ROUTINE) != 0; }
// A routine with a result type.
constexpr bool is_function(TypeCode t) { return is_routine(t) && size_class(t) != CLASS_NONE; }
constexpr bool is_frame(TypeCode t) { return (t & TYPE_FRAME) != 0; }
constexpr bool is_byte_class(int k) { return k == CLASS_BOOLEAN || k == CLASS_BYTE; }
// Bytes one value of the size class takes in storage.
constexpr int class_bytes(int k) { return k == CLASS_WORD ? 2 : k == CLASS_LONG ? 4 : 1; }
// The code with its size class replaced.
constexpr TypeCode with_class(TypeCode t, TypeCode k) { return static_cast<TypeCode>((t & ~7) | k); }

// Where a declared name appears in the output: alone (a global variable or
// constant), as a top-level function (its result equate alone, its label
// `_name`), as a top-level procedure (only `_name`), or qualified with `@`
// and the enclosing routines (parameters, frame variables, nested functions).
enum class NameUse { kAlone, kTopFunction, kTopProcedure, kQualified };

struct KeywordEntry {
  const char* spelling;
  TokenCode code;
  TypeCode type_class;
};
constexpr size_t kKeywordCount = 63;
extern const std::array<KeywordEntry, kKeywordCount> keyword_table;

// One table for every name, keywords first (indices 1-63). Scope levels are
// contiguous index ranges stacked at the top of the table. Lookups go through
// a hash chain per spelling that holds only live indices, newest first, so
// they return exactly what a scan from the newest entry down would.
class SymbolTable {
 public:
  // Room for 1000 routines nested inside each other: level 0 holds the
  // keywords, level 1 the program, each routine opens one more.
  static constexpr int kTableSize = 2048;
  static constexpr int kLexemesSize = 16384;
  static constexpr int kMaxRoutineNesting = 1000;
  static constexpr int kScopeLevels = kMaxRoutineNesting + 2;

  explicit SymbolTable(Diagnostics& diag);  // preloads the keywords, opens level 1

  SymbolIndex insert_symbol(TokenCode token, std::string_view spelling);
  void enter_scope();
  void leave_scope();
  SymbolIndex newest_symbol() const { return scope_top_[scope_level_]; }
  int scope_level() const { return scope_level_; }

  SymbolIndex lookup_symbol(std::string_view spelling) const;
  SymbolIndex lookup_local(std::string_view spelling) const;
  SymbolIndex lookup_declaration(std::string_view spelling) const;
  // The same three lookups as plain scans of the table (the reference the
  // hashed lookups are tested against).
  SymbolIndex scan_symbol(std::string_view spelling) const;
  SymbolIndex scan_local(std::string_view spelling) const;
  SymbolIndex scan_declaration(std::string_view spelling) const;

  TypeCode symbol_type(SymbolIndex i) const { return symbols_[i].type; }
  void set_symbol_type(SymbolIndex i, TypeCode t);
  TokenCode symbol_token(SymbolIndex i) const { return symbols_[i].token; }
  SymbolIndex symbol_owner(SymbolIndex i) const { return symbols_[i].owner; }
  // True when `routine` is `inner` or one of the routines around it.
  bool encloses(SymbolIndex routine, SymbolIndex inner) const;
  std::string_view spelling(SymbolIndex i) const;
  void mark_parameter(SymbolIndex i) { symbols_[i].is_parameter = true; }
  bool is_parameter(SymbolIndex i) const { return symbols_[i].is_parameter; }

  void add_parameter(SymbolIndex routine, SymbolIndex parameter);
  void finish_parameters(SymbolIndex routine);
  TypeCode first_parameter_type(SymbolIndex routine) const;
  const std::vector<TypeCode>* parameter_types(SymbolIndex routine) const;

  // Output name: the spelling, then "@owner" for every enclosing routine.
  // The text stays valid until the next call.
  std::string_view symbol_name(SymbolIndex i);

  // The checks every stage makes of a name it is about to use; each stops
  // the compilation with its message.
  void check_defined(SymbolIndex i) const;           // declared with a type
  void check_value(TypeCode t) const;                // no routine where a value goes
  void check_element_access(SymbolIndex i) const;    // name[...]: a declared array
  void check_routine(SymbolIndex i) const;           // name(...) or a call statement
  void check_function_call(SymbolIndex i) const;     // a routine with a result
  // A declared name that would be the same, letter case aside, as a name the
  // output defines itself where the name appears (outnames.cpp).
  void check_output_name(SymbolIndex i, NameUse use) const;

  // Spelling of a token code for messages: the keyword's, or "ID".
  std::string_view token_spelling(TokenCode code) const;

  int lexemes_used() const { return lexemes_used_; }

 private:
  struct Symbol {
    uint32_t offset = 0;  // spelling in lexemes_
    uint16_t length = 0;
    TokenCode token = 0;
    TypeCode type = 0;
    SymbolIndex owner = 0;
    SymbolIndex param_link = 0;
    SymbolIndex hash_next = 0;
    uint32_t hash = 0;
    bool is_parameter = false;
    bool has_param_list = false;
    std::vector<TypeCode> param_types;
  };
  static constexpr uint32_t kBuckets = 2048;
  static uint32_t hash_of(std::string_view s);
  bool same(SymbolIndex i, std::string_view s) const { return spelling(i) == s; }

  Diagnostics& diag_;
  std::array<Symbol, kTableSize> symbols_;
  std::array<char, kLexemesSize> lexemes_{};
  int lexemes_used_ = 0;
  std::array<SymbolIndex, kScopeLevels> scope_top_{};
  int scope_level_ = 0;
  std::array<SymbolIndex, kBuckets> buckets_{};
  std::string name_buffer_;
};

// The tokenizer with the one token of look-ahead the parsers share.
class Tokenizer {
 public:
  Tokenizer(SourceReader& source, SymbolTable& symbols, Diagnostics& diag);

  TokenCode next_token();
  // The rest of the current source line, line end included (any length),
  // as zero-terminated text: it ends at a NUL byte after its first character.
  std::string_view read_asm_line();
  void reset_tokenizer() { line_number = 0; }

  // Checks the look-ahead against `expected` and advances, or stops with
  // "expected %s but found %s" and "syntax error".
  void expect_token(TokenCode expected);
  // The look-ahead mismatch lines with a fixed word for the expected side.
  [[noreturn]] void syntax_error_expected(std::string_view expected_word);
  void advance() { current_token = next_token(); }

  TokenCode current_token = 0;
  int16_t token_value = -1;
  long line_number = 0;  // wide, so messages name the right line in any source
  bool declaration_mode = true;

 private:
  void skip_directive_line();

  SourceReader& source_;
  SymbolTable& symbols_;
  Diagnostics& diag_;
  bool first_call_ = true;
  std::string line_buffer_;
  // The operator spellings by first character (symbol indices, 0: none).
  struct Pair {
    char first;
    char second;
    SymbolIndex index;
  };
  std::array<SymbolIndex, 128> single_{};
  std::array<bool, 128> has_pair_{};
  std::array<Pair, 8> pairs_{};
  size_t pairs_used_ = 0;
};

}  // namespace ovik
