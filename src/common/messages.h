// Every message the compiler prints, in one place. Texts ending in a newline
// are templates written as they stand (through the checked formatter); the
// others are the message part of a line-numbered "line %d: %s" line.
#pragma once

#include <string_view>

namespace ovik::msg {

// Driver: banner, usage, file errors (standard output).
inline constexpr std::string_view kBanner = "\nOVIK version 0.82.2047\n";
inline constexpr std::string_view kUnrecognizedSwitch = "warning: unrecognized switch -%c\n";
inline constexpr std::string_view kUnrecognizedEmptySwitch = "warning: unrecognized switch -\n";
inline constexpr std::string_view kUsage[] = {
    "format:  OVIK?? [options] infile.pas outfile.asm\n",
    "\t-B:#### Binary address of ROM - in hex\n",
    "\t-O Optimize\n",
    "\t-S:#### Address to initialize SP to - in hex\n",
};
inline constexpr std::string_view kCantOpenSource = "error: can't open Pascal source file %s\n";
inline constexpr std::string_view kCantOpenOutput = "error: can't open output file %s\n";
inline constexpr std::string_view kCantWriteOutput = "error: can't write output file %s\n";
// Refusals made before the output is opened, so that no command line
// truncates a file that is not meant as the output.
inline constexpr std::string_view kOutputIsSource = "error: output file %s is the Pascal source file %s\n";
inline constexpr std::string_view kOutputIsPascal = "error: won't overwrite Pascal source file %s\n";

// The line-numbered line on the standard error stream.
inline constexpr std::string_view kNumberedLine = "line %d: %s\n";
inline constexpr std::string_view kOutOfMemory = "out of memory";

// Token mismatches: the expected/found line, then the numbered message.
inline constexpr std::string_view kExpectedButFound = "error: expected %s but found %s\n";
inline constexpr std::string_view kSyntaxError = "syntax error";

// Tables and limits.
inline constexpr std::string_view kSymbolTableFull = "symbol table full";
inline constexpr std::string_view kLexemesFull = "lexemes array full";
inline constexpr std::string_view kRoutinesTooDeep = "routines nested too deeply";
inline constexpr std::string_view kIdentifierTooLong = "compiler error";
inline constexpr std::string_view kRedefinition = "symbol redefinition";
inline constexpr std::string_view kExpressionTooComplex = "expression too complex";
inline constexpr std::string_view kStatementsTooDeep = "statements nested too deeply";
inline constexpr std::string_view kFrameTooLarge = "frame too large";

// Names and their kinds.
inline constexpr std::string_view kNameUndefined = "error: %s undefined\n";
inline constexpr std::string_view kUndefinedSymbol = "error: undefined symbol";
inline constexpr std::string_view kRoutineUnexpected = "error: function/procedure unexpected";
inline constexpr std::string_view kExpectedRoutine = "error: expected function/procedure";
inline constexpr std::string_view kExpectedFunction = "error: expected function";
inline constexpr std::string_view kExpectedArray = "error: expected array name";
// A declared name the output cannot hold: the identifier.
inline constexpr std::string_view kOutputName = "error: %s is a name the assembler output uses";
inline constexpr std::string_view kEnclosingFrame = "error: enclosing routine's frame not accessible";

// Types.
inline constexpr std::string_view kUndefinedType = "error: undefined type";
inline constexpr std::string_view kNotOrdinal = "error: can't convert non ordinal to ordinal\n";
inline constexpr std::string_view kArgumentTypes = "arg type expected %02X and arg type found %02X\n";
inline constexpr std::string_view kWrongArgument = "error: expected different argument type";
inline constexpr std::string_view kTypePromotion = "doing type promotion\n";
// An operand of the wrong kind: the operator's name and the type's.
inline constexpr std::string_view kOperandType = "%s did not expect type %s";
inline constexpr std::string_view kTypeNameBoolean = "BOOLEAN";
inline constexpr std::string_view kTypeNameReal = "REAL";
inline constexpr std::string_view kDivideByZero = "divide by zero detected";

// Words of the expected side of a mismatch.
inline constexpr std::string_view kWordIdentifier = "ID";
inline constexpr std::string_view kWordStatement = "statement";
inline constexpr std::string_view kWordType = "type";
inline constexpr std::string_view kWordProgram = "program";

}  // namespace ovik::msg
