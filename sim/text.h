// Internal: the syntax of one assembler line, parsed once into expressions and
// operands. Names and values are resolved later, by the loader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ovik96::sim {

// A syntax error in one line; the loader adds the file and line.
struct LineError {
  std::string message;
};

// An expression of this assembler is a sum of signed terms, each a number or a
// name (parentheses and unary minus only change signs).
struct Term {
  bool negative = false;
  bool is_name = false;
  std::int32_t number = 0;
  std::string name;
};

struct Expr {
  std::vector<Term> terms;
  std::string text;  // as written, blanks removed
};

enum class OperandKind : std::uint8_t {
  Direct,       // expr
  Immediate,    // #expr
  Indirect,     // [reg]
  IndirectInc,  // [reg]+
  Indexed,      // expr[reg] or [reg+expr]
};

struct Operand {
  OperandKind kind = OperandKind::Direct;
  Expr value;  // address, immediate value or displacement
  Expr reg;    // pointer register of indirect and indexed operands
  std::string text;
};

struct ParsedLine {
  std::string label;      // "name" of a leading "name:"
  std::string equ_name;   // "name" of "name EQU expr"
  std::string keyword;    // mnemonic or directive, as written
  std::vector<Operand> operands;
  std::string statement;  // the line without label and comment, blanks collapsed
};

// Parses one line (without its line end). Throws LineError.
auto parse_line(std::string_view line) -> ParsedLine;

// The part of a line before its comment.
auto strip_comment(std::string_view line) -> std::string_view;

auto trim(std::string_view s) -> std::string_view;
// `value` as upper-case hexadecimal, at least `digits` digits, no suffix.
auto hex(std::uint32_t value, int digits) -> std::string;
auto lower(std::string_view s) -> std::string;

}  // namespace ovik96::sim
