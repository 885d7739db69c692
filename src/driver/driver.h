// The compiler's entry points: the command line, and one compilation of a
// source stream into an output stream. Nothing here touches global state;
// every stream is passed in, so tests and tools run the compiler in-process.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace ovik {

struct Options {
  uint16_t rom_base = 0xFFFF;    // -B:####, FFFFh = not given (2080h)
  uint16_t initial_sp = 0xFFFF;  // -S:####, FFFFh = not given
  bool optimize = false;         // -O
};

// Exit codes.
constexpr int kExitSuccess = 0;
constexpr int kExitCompileError = 1;
constexpr int kExitUsage = 22;

// The whole command line: args[0] is the program name. Messages go to `out`
// (banner, usage, file errors, informational lines) and `err` (compilation
// errors). Returns the exit code.
int run_command_line(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// One compilation: writes the assembler text for `source` to `output` (DOS
// line ends). Returns the exit code; the output keeps what was written
// before an error.
int compile_file(std::istream& source, std::ostream& output, const Options& options, std::ostream& out,
                 std::ostream& err);

// "%*c%*c:%X" applied to an option argument: true and the low 16 bits of the
// number when it matches.
bool scan_option_value(const std::string& arg, uint16_t* value);

}  // namespace ovik
