// ovik96-sim: runs the MCS-96 assembler text that the compiler writes, on the host.
//
// This header is the whole interface of the simulator subsystem:
//   load_file / load_text   assembler text -> Program (or LoadError)
//   load_image              Intel HEX image and map of ovik96-asm -> Program
//   Simulation              one run of a Program: 64 KiB of memory, the register file,
//                           the PSW, the port windows and the inputs they consume
//   run_cli                 the command line of ovik96-sim, with its streams injected
// Nothing here touches global state; a test can load and run many programs in one
// process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ovik96::sim {

// Base of every error the simulator reports by exception.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The assembler text cannot be loaded. what() reads "file:line: error: message"
// (or "file: error: message" when no line is involved).
class LoadError : public Error {
 public:
  using Error::Error;
};

// The run options do not fit the program (a port window over storage, an unknown
// name to dump) or cannot be read.
class UsageError : public Error {
 public:
  using Error::Error;
};

// The stream a run writes its port and trace lines to went bad (a full disk, a
// closed descriptor, a pipe whose reader has gone). what() is the system's
// reason, as "No space left on device", or "write error" when none is known.
class OutputError : public Error {
 public:
  using Error::Error;
};

struct ProgramData;

// A loaded program: every line parsed once, every instruction decoded. Cheap to
// copy (the decoded form is shared and never changes).
class Program {
 public:
  explicit Program(std::shared_ptr<const ProgramData> data);
  auto data() const -> const ProgramData& { return *data_; }
  // Address of a label or EQU name, if the program defines it.
  auto address_of(std::string_view name) const -> std::int32_t;  // -1 if unknown
  auto instruction_count() const -> std::size_t;

 private:
  std::shared_ptr<const ProgramData> data_;
};

// How the text is laid out. By default everything goes exactly where the
// location counter is, as an assembler that aligns nothing places it.
struct LoadOptions {
  // Start DSW/DW storage at the next even address and DSD storage at the next
  // multiple of 4, as an assembler that aligns word storage does. For harnesses
  // that check what compiled code computes apart from where it is placed; the
  // command line has no such option.
  bool align_storage = false;
  // Rewrite a jump whose target is out of its reach: a conditional jump (also
  // DJNZ, JBC, JBS) into the inverted jump over an LJMP, SJMP into LJMP, SCALL
  // into LCALL, as the assembler does. Off: such a jump is a load error.
  bool relax = true;
};

// Reads `path` and the files it includes. Throws LoadError.
auto load_file(const std::string& path, LoadOptions options = {}) -> Program;

// Loads assembler text held in memory. `name` is used in messages, and #INCLUDE
// files are looked up in the folder of `name` (the current folder if it has none).
auto load_text(std::string_view text, const std::string& name, LoadOptions options = {}) -> Program;

// Loads the Intel HEX image that ovik96-asm wrote and its map: the instructions
// are decoded from the image's bytes at the addresses the map gives, so sizes and
// jump distances are those of the machine code. Throws LoadError.
auto load_image(const std::string& hex_path, const std::string& map_path) -> Program;

// Addresses first..last (inclusive) are a memory-mapped port window.
struct PortWindow {
  std::uint16_t first = 0;
  std::uint16_t last = 0;
};

struct RunOptions {
  std::vector<PortWindow> ports;
  std::vector<std::int32_t> inputs;      // consumed in order by loads from a window
  std::uint16_t initial_sp = 0x0400;     // the stack grows down from here
  // A push that would write below this address stops the run with a stack
  // overflow. -1: just above the highest register the program declares
  // (RSEG storage), and never below 1Ah, the first byte above SP.
  std::int32_t stack_floor = -1;
  std::uint64_t step_limit = 100'000'000;
  bool trace = false;                    // one line per executed instruction
  bool show_port_reads = false;          // also print a line for each port load
  bool stamps = false;                   // prefix each port line with "[step] "
  // Where to write the stores into the port windows as a Value Change Dump
  // (one 8-bit variable per window byte, the step number as time), or nullptr.
  std::ostream* vcd = nullptr;
};

enum class Outcome {
  Finished,   // _main returned at call depth 0
  Fault,      // a runtime fault stopped the run
  StepLimit,  // the step limit was reached first
};

struct RunResult {
  Outcome outcome = Outcome::Finished;
  std::uint64_t steps = 0;   // instructions executed
  std::string message;       // empty when Finished; "file:line: runtime fault: ..." otherwise
  // Things that did not stop the run but may be mistakes, in the order found:
  // loads from memory that nothing declared or wrote (once per address), and
  // after a finished run, port inputs left unread and port windows no store reached.
  std::vector<std::string> warnings;
};

struct Flags {
  bool z = false, n = false, c = false, v = false, vt = false;
  bool i = false;   // interrupt enable
  bool st = false;  // sticky bit
  friend auto operator==(const Flags&, const Flags&) -> bool = default;
};

enum class Width : std::uint8_t { Byte = 1, Word = 2, Long = 4 };

// One final value to print: a name and, optionally, the width to read it with.
struct DumpRequest {
  std::string name;          // a name of the program, or an address as written (is_address)
  bool has_width = false;
  Width width = Width::Word;
  bool is_address = false;
  std::uint16_t address = 0;
};

struct Machine;

// One run of a program. Construct, run once, then inspect.
class Simulation {
 public:
  // Throws UsageError when a port window overlaps storage the program places.
  // The stack floor in force is stack_floor().
  Simulation(const Program& program, RunOptions options);
  ~Simulation();
  Simulation(const Simulation&) = delete;
  auto operator=(const Simulation&) -> Simulation& = delete;

  // Runs from the code origin. Port lines and trace lines go to `out`; when
  // `out` fails, the run stops at once with OutputError.
  auto run(std::ostream& out) -> RunResult;

  // Little-endian read of the current memory (the zero register reads 0).
  auto read(std::uint16_t address, Width width) const -> std::uint32_t;
  auto flags() const -> Flags;
  auto stack_floor() const -> std::uint32_t;

  // Prints "name = value (hex)" lines, with show_signed "name = value (hex,
  // signed s)"; throws UsageError for an unknown name or an EQU name or address
  // given without a width.
  void dump(const std::vector<DumpRequest>& requests, std::ostream& out, bool show_signed = false) const;
  // The checks of dump() alone, so that a bad request is found before the run.
  void check_dump(const std::vector<DumpRequest>& requests) const;

 private:
  Program program_;
  RunOptions options_;
  std::unique_ptr<Machine> machine_;
  bool ran_ = false;
};

inline constexpr const char* kSimVersion = "0.82.2047";

// Exit codes of ovik96-sim.
inline constexpr int kExitOk = 0;
inline constexpr int kExitLoadError = 2;
inline constexpr int kExitFault = 3;
inline constexpr int kExitStepLimit = 4;
inline constexpr int kExitUsage = 64;
inline constexpr int kExitInternal = 70;
inline constexpr int kExitOutput = 74;  // the standard output could not be written

// Port input values that --in and --in-file give one run at most, and the most
// bytes read from one --in-file (so that an endless file ends in a message).
inline constexpr std::size_t kMaxPortInputs = std::size_t{1} << 24;
inline constexpr std::size_t kMaxInputFileBytes = std::size_t{1} << 28;

// The command line (args without the program name). Returns the exit code.
// A write error on `out` ends it with a message on `err` and kExitOutput. It
// ignores SIGPIPE from then on, for the rest of the process, so that writing
// to a pipe whose reader has gone is such a write error and not a silent end.
auto run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) -> int;

}  // namespace ovik96::sim
