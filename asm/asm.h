// ovik96-asm: turns the MCS-96 assembler text that the compiler writes into an
// Intel HEX image, a listing and a map.
//
// This header is the whole interface of the assembler subsystem. It shares the
// simulator's front end (sim/: the line reader, the instruction table, the
// layout with its checks, the encoding), so that the simulator runs a text
// exactly as this assembler lays it out.
//   assemble_file / assemble_text   text -> Assembly (or sim::LoadError)
//   run_cli                         the command line, with its streams injected
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "sim.h"

namespace ovik96::assembler {

struct Options {
  // Rewrite jumps whose target is out of their reach (see docs/assembler.md);
  // off: such a jump is an error.
  bool relax = true;
};

// One assembled program and its three outputs, each complete file text.
struct Assembly {
  sim::Program program;
  std::string hex;      // the Intel HEX image
  std::string listing;  // address, bytes, source line, file:line
  std::string map;      // symbols, storage and instructions (ovik96-sim --map)
};

// Reads `path` and the files it includes. Throws sim::LoadError.
auto assemble_file(const std::string& path, Options options = {}) -> Assembly;
// Text held in memory; `name` is used in messages and to find #INCLUDE files.
auto assemble_text(std::string_view text, const std::string& name, Options options = {}) -> Assembly;

// The listing of a laid-out program.
auto listing_of(const sim::Program& program) -> std::string;

inline constexpr const char* kAsmVersion = "0.82.2047";

// Exit codes of ovik96-asm.
inline constexpr int kExitOk = 0;
inline constexpr int kExitError = 2;  // the text cannot be assembled
inline constexpr int kExitUsage = 64;
inline constexpr int kExitInternal = 70;

// The command line (args without the program name). Returns the exit code.
auto run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) -> int;

}  // namespace ovik96::assembler
