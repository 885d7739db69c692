// The command line of ovik96-sim: options -> RunOptions, then load, run, dump.
// Every stream is passed in, so tests drive the whole tool in-process.
#include <csignal>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "sim.h"
#include "text.h"

namespace ovik96::sim {
namespace {

// Goes to the output for --help and to the error stream after a mistake in the command line. The
// defaults are spelled out as text, so a changed default must be changed here too.
constexpr const char* kUsage =
    "usage: ovik96-sim [options] program.asm\n"
    "       ovik96-sim [options] --hex IMAGE --map MAP\n"
    "  --port FIRST:LAST    declare a port window (repeatable); above FFh or inside\n"
    "                       the special function registers 02h-17h\n"
    "  --in V,V,...         values for loads from port windows, in order (repeatable)\n"
    "  --in-file FILE       more such values, read from FILE\n"
    "  --sp ADDR            initial stack pointer (default 0400h)\n"
    "  --stack-floor ADDR   a push below ADDR is a stack overflow (default: just above\n"
    "                       the highest register the program declares)\n"
    "  --steps N            stop after N instructions (default 100000000)\n"
    "  --dump NAME[:W],...  print final values; W is byte, word or long; an address\n"
    "                       instead of a name needs W (--dump 0400h:word)\n"
    "  --signed             --dump shows the signed reading of every value, not only\n"
    "                       of those with the top bit set\n"
    "  --trace              print every executed instruction and what it changed\n"
    "  --port-reads         also print a line for every load from a port window\n"
    "  --stamps             prefix each port line with its step number, as [12]\n"
    "  --vcd FILE           write the port stores to FILE as a Value Change Dump\n"
    "                       (time = step number)\n"
    "  --count              print the number of executed instructions\n"
    "  --hex IMAGE          run the machine code of an Intel HEX image of ovik96-asm\n"
    "  --map MAP            the map ovik96-asm wrote with that image\n"
    "  --help               print this text\n"
    "  --version            print the version\n"
    "Numbers are decimal unless written as hexadecimal: with an h suffix (1F40h)\n"
    "or a 0x prefix (0x1F40); 8000 is 1F40h.\n";

// An --in-file that cannot be read or holds what is not a value: the command
// line is right, so the usage text is not repeated.
class InputFileError : public UsageError {
 public:
  using UsageError::UsageError;
};

// Text from the command line or an input file as a message shows it: a byte
// that is not printable ASCII as \xHH, and at most `limit` bytes of it.
auto shown(std::string_view text, std::size_t limit = 24) -> std::string {
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
    // Where char is signed, a byte above 7Fh would be negative; the cast makes it 128-255, so it
    // is escaped by value.
    auto uc = static_cast<unsigned char>(text[i]);
    out += uc >= 0x20 && uc < 0x7F ? std::string(1, text[i]) : "\\x" + hex(uc, 2);
  }
  // The limit counts bytes of the input, so 24 unprintable ones still come out as 96 characters
  // before the dots.
  if (text.size() > limit) out += "...";
  return out;
}

// Decimal, 0x1F or 1Fh, with an optional leading minus.
auto parse_number(std::string_view text, const std::string& what) -> std::int64_t {
  // Sign, prefix and suffix are cut from s, while text stays whole for the error messages.
  std::string_view s = text;
  bool negative = !s.empty() && s.front() == '-';
  if (negative) s.remove_prefix(1);
  int base = 10;
  // The size checks leave at least one character to parse: a bare 0x or h falls through as decimal
  // and is refused at its letter.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  } else if (s.size() > 1 && (s.back() == 'h' || s.back() == 'H')) {
    base = 16;
    s.remove_suffix(1);
  }
  // Twelve hexadecimal digits stay below 2^48, so the sum below cannot overflow 64 bits. The
  // length is taken after the cuts; a lone minus is empty by now.
  if (s.empty() || s.size() > 12) throw UsageError("bad number '" + shown(text) + "' for " + what);
  std::int64_t v = 0;
  for (char c : s) {
    auto uc = static_cast<unsigned char>(c);
    // Letters count only in base 16, so 1F40 without its h is refused. With it the value grows 1,
    // 31, 500, 8000.
    int d = std::isdigit(uc) ? c - '0' : (base == 16 && std::isxdigit(uc)) ? std::tolower(uc) - 'a' + 10 : -1;
    if (d < 0) throw UsageError("bad number '" + shown(text) + "' for " + what);
    v = v * base + d;
  }
  return negative ? -v : v;
}

auto parse_address(std::string_view text, const std::string& what) -> std::uint16_t {
  std::int64_t v = parse_number(text, what);
  // Checked before the cast, which would otherwise wrap 10000h round to address 0.
  if (v < 0 || v > 0xFFFF) throw UsageError(what + " '" + shown(text) + "' is not an address 0-FFFFh");
  return static_cast<std::uint16_t>(v);
}

// Keeps empty fields: "1,,2" gives three strings and an empty text gives one. The callers then
// refuse the empty item, as a bad number or a missing dump name.
auto split(std::string_view s, char sep) -> std::vector<std::string> {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    std::size_t at = s.find(sep, start);
    out.emplace_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return out;
}

void add_input(RunOptions& o, std::string_view text) {
  std::int64_t v = parse_number(text, "a port input");
  // The range covers both the signed and the unsigned reading of a word, so -1 and 65535 are both
  // accepted.
  if (v < -32768 || v > 65535) throw UsageError("port input '" + shown(text) + "' does not fit in a word");
  // The limit is on the whole list, which --in and --in-file share.
  if (o.inputs.size() >= kMaxPortInputs) {
    throw UsageError("more than " + std::to_string(kMaxPortInputs) +
                     " port input values; a run takes at most that many");
  }
  o.inputs.push_back(static_cast<std::int32_t>(v));
}

// Values separated by blanks, commas or line ends; ';' starts a comment. The
// file is read in pieces and parsed as it comes, so that a file with no end
// (a device, a pipe) stops at the first of three limits: a value longer than
// any number, more values than a run takes, more bytes than are read.
void read_inputs(RunOptions& o, const std::string& path) {
  const std::string where = "--in-file '" + shown(path, 200) + "'";
  std::error_code ec;
  // Tested first because opening a folder as a stream can succeed on some systems and fail only at
  // the read. With ec the call does not throw; a missing path gives false and is reported by the
  // open below.
  if (std::filesystem::is_directory(path, ec)) throw InputFileError(where + " is a folder, not a file of values");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw InputFileError("cannot open input file '" + shown(path, 200) + "'");
  constexpr std::size_t kLongestValue = 24;  // far more than any number that fits in a word
  // This word, the line number and the comment flag live outside the read loop, so a value or
  // comment split between two blocks carries on in the next.
  std::string word;
  std::size_t line = 1;
  std::size_t total = 0;
  bool comment = false;
  auto take_word = [&]() {
    // Runs of separators are harmless here: "1,,2" in a file is two values, where --in refuses it.
    if (word.empty()) return;
    try {
      add_input(o, word);
    } catch (const UsageError& e) {
      // Thrown again as InputFileError, which adds the place and makes run_cli leave out the usage
      // text.
      throw InputFileError(where + " line " + std::to_string(line) + ": " + e.what());
    }
    word.clear();
  };
  char buffer[65536];
  while (true) {
    in.read(buffer, sizeof buffer);
    // The last, short read sets the fail and end flags though it delivered bytes, so only bad()
    // counts as an error and a count of zero ends the loop.
    if (in.bad()) throw InputFileError("reading " + where + " failed");
    auto got = static_cast<std::size_t>(in.gcount());
    if (got == 0) break;
    total += got;
    if (total > kMaxInputFileBytes) {
      throw InputFileError(where + " is longer than " + std::to_string(kMaxInputFileBytes) +
                           " bytes, the most that is read");
    }
    for (std::size_t i = 0; i < got; ++i) {
      char c = buffer[i];
      // Set before the separator test, so the semicolon itself ends the value before it: "5;note"
      // yields 5.
      if (c == ';') comment = true;
      bool separator = comment || c == '\n' || c == ',' || std::isspace(static_cast<unsigned char>(c)) != 0;
      if (!separator) {
        word += c;
        // Too long to be a number: shown as far as it was read.
        if (word.size() > kLongestValue) take_word();
      } else {
        take_word();
      }
      if (c == '\n') {
        comment = false;
        // Counted after take_word has run, so an error names the line the value stands on.
        ++line;
      }
    }
  }
  // The last value may have no separator after it.
  take_word();
}

auto parse_dump(std::string_view item) -> DumpRequest {
  DumpRequest r;
  std::size_t colon = item.find(':');
  // Without a colon the count is npos and the whole item is the name.
  r.name = std::string(item.substr(0, colon));
  if (r.name.empty()) throw UsageError("--dump needs a name");
  // A name starts with a letter; an address with a digit.
  if (std::isdigit(static_cast<unsigned char>(r.name[0])) != 0) {
    // A hexadecimal address that begins with a letter therefore needs a leading zero: 0FFh is an
    // address, FFh a name.
    r.is_address = true;
    r.address = parse_address(r.name, "--dump");
  }
  if (colon != std::string_view::npos) {
    std::string_view w = item.substr(colon + 1);
    // Tells a width that was asked for from the default one in r.width.
    r.has_width = true;
    if (w == "byte") {
      r.width = Width::Byte;
    } else if (w == "word") {
      r.width = Width::Word;
    } else if (w == "long") {
      r.width = Width::Long;
    } else {
      throw UsageError("--dump width '" + std::string(w) + "' is not byte, word or long");
    }
  }
  return r;
}

// What parse_args hands to run_cli. An empty string means that the option or file was not given.
struct Command {
  RunOptions options;
  std::vector<DumpRequest> dumps;
  std::string file;
  std::string vcd;
  std::string hex_image;
  std::string map;
  bool count = false;
  bool show_signed = false;
  bool help = false;
  bool version = false;
};

// Takes the arguments from left to right: ports, inputs and dumps add up, while of a repeated
// single value the last one stands. It throws UsageError at the first mistake, even after --help.
auto parse_args(const std::vector<std::string>& args) -> Command {
  Command cmd;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool has_value = false;
    if (arg.rfind("--", 0) == 0) {
      std::size_t eq = arg.find('=');
      // Splits --steps=50 into the option and its value; the value is copied out before arg is cut
      // short.
      if (eq != std::string::npos) {
        value = arg.substr(eq + 1);
        arg.resize(eq);
        has_value = true;
      }
    }
    auto need = [&]() -> std::string {
      if (has_value) return value;
      if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
      // Moves the loop's own index on, so the value is not read as an argument again. It is taken
      // even if it starts with a minus, which lets --in -1,5 work.
      return args[++i];
    };
    auto no_value = [&]() {
      // Refuses --count=1 rather than ignoring the value.
      if (has_value) throw UsageError(arg + " takes no value");
    };
    if (arg == "--help" || arg == "-h") {
      cmd.help = true;
    } else if (arg == "--version") {
      no_value();
      cmd.version = true;
    } else if (arg == "--vcd") {
      cmd.vcd = need();
      // An empty name would later read as no --vcd at all.
      if (cmd.vcd.empty()) throw UsageError("--vcd needs a file name");
    } else if (arg == "--stamps") {
      no_value();
      cmd.options.stamps = true;
    } else if (arg == "--signed") {
      no_value();
      cmd.show_signed = true;
    } else if (arg == "--port") {
      std::string v = need();
      std::size_t colon = v.find(':');
      PortWindow w;
      w.first = parse_address(v.substr(0, colon), "--port");
      // A single address makes a window of that one address.
      w.last = colon == std::string::npos ? w.first : parse_address(v.substr(colon + 1), "--port");
      cmd.options.ports.push_back(w);
    } else if (arg == "--in") {
      for (const std::string& item : split(need(), ',')) add_input(cmd.options, item);
    } else if (arg == "--in-file") {
      // Read while parsing, so values from --in and --in-file queue up in command-line order.
      read_inputs(cmd.options, need());
    } else if (arg == "--sp") {
      cmd.options.initial_sp = parse_address(need(), "--sp");
    } else if (arg == "--stack-floor") {
      cmd.options.stack_floor = parse_address(need(), "--stack-floor");
    } else if (arg == "--steps") {
      std::string v = need();
      std::int64_t n = parse_number(v, "--steps");
      // As an unsigned number -1 would become an enormous limit, so negatives stop here.
      if (n < 0) throw UsageError("--steps must not be negative");
      cmd.options.step_limit = static_cast<std::uint64_t>(n);
    } else if (arg == "--dump") {
      for (const std::string& item : split(need(), ',')) cmd.dumps.push_back(parse_dump(item));
    } else if (arg == "--trace") {
      no_value();
      cmd.options.trace = true;
    } else if (arg == "--port-reads") {
      no_value();
      cmd.options.show_port_reads = true;
    } else if (arg == "--hex") {
      cmd.hex_image = need();
    } else if (arg == "--map") {
      cmd.map = need();
    } else if (arg == "--count") {
      no_value();
      cmd.count = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" is too short for this branch and counts as a file name.
      throw UsageError("unknown option '" + arg + "'");
    } else {
      if (!cmd.file.empty()) throw UsageError("only one program file, please ('" + cmd.file + "' and '" + arg + "')");
      cmd.file = arg;
    }
  }
  // From here on a command that is to run has either a program file or both image and map, which
  // run_cli relies on when it picks the loader.
  if (!cmd.hex_image.empty() || !cmd.map.empty()) {
    if (cmd.hex_image.empty() || cmd.map.empty()) throw UsageError("--hex and --map go together");
    if (!cmd.file.empty()) throw UsageError("give a program file or --hex with --map, not both");
  } else if (!cmd.help && !cmd.version && cmd.file.empty()) {
    throw UsageError("no program file given");
  }
  return cmd;
}

}  // namespace

namespace {

// Everything the run printed has reached `out`'s destination, or OutputError.
void flush_output(std::ostream& out) {
  // Cleared first so that an old error is not blamed for this one. If it is still 0 after the
  // failure, the stream gave no reason and the general text is used.
  errno = 0;
  out.flush();
  if (out) return;
  int e = errno;
  throw OutputError(e != 0 ? std::strerror(e) : "write error");
}

}  // namespace

auto run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) -> int {
  // A write to a pipe whose reader has gone then fails with EPIPE, which the
  // checks below report, instead of ending the process without a word.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    Command cmd;
    // An inner block of its own, because only mistakes found while parsing repeat the usage text;
    // a UsageError from a later step goes to the outer handler, which prints the message alone.
    try {
      cmd = parse_args(args);
    } catch (const InputFileError& e) {
      // This handler must stay ahead of the one for UsageError, the base class, which would
      // otherwise catch it and print the usage text.
      err << "ovik96-sim: " << e.what() << '\n';
      return kExitUsage;
    } catch (const UsageError& e) {
      err << "ovik96-sim: " << e.what() << '\n' << kUsage;
      return kExitUsage;
    }
    if (cmd.help) {
      out << kUsage;
      flush_output(out);
      return kExitOk;
    }
    if (cmd.version) {
      out << "ovik96-sim " << kSimVersion << '\n';
      flush_output(out);
      return kExitOk;
    }
    Program program = cmd.hex_image.empty() ? load_file(cmd.file) : load_image(cmd.hex_image, cmd.map);
    std::ofstream vcd;
    if (!cmd.vcd.empty()) {
      // Opened before the run, so a path that cannot be written is reported without simulating
      // anything.
      vcd.open(cmd.vcd, std::ios::binary | std::ios::trunc);
      if (!vcd) throw UsageError("cannot write the value change dump '" + cmd.vcd + "'");
      // Points to the local stream, which is declared before sim and so outlives it.
      cmd.options.vcd = &vcd;
    }
    Simulation sim(program, cmd.options);
    // Comes before the run, so that a refused request is not found out only after a long
    // simulation.
    sim.check_dump(cmd.dumps);
    RunResult result = sim.run(out);
    // Done whatever the outcome, so a fault or the step limit still shows the final values.
    sim.dump(cmd.dumps, out, cmd.show_signed);
    if (cmd.count) out << "steps = " << result.steps << '\n';
    // Flushed before anything goes to err. If it fails, the exception replaces the run's own exit
    // code with kExitOutput.
    flush_output(out);
    if (!cmd.vcd.empty()) {
      // Closed by hand because the last buffered bytes may fail only now, and the destructor would
      // not report it.
      vcd.close();
      if (!vcd) throw UsageError("writing the value change dump '" + cmd.vcd + "' failed");
    }
    for (const std::string& w : result.warnings) err << w << '\n';
    switch (result.outcome) {
      case Outcome::Finished:
        return kExitOk;
      case Outcome::Fault:
        err << result.message << '\n';
        return kExitFault;
      case Outcome::StepLimit:
        err << result.message << '\n';
        return kExitStepLimit;
    }
    // Reached only if outcome holds none of the three values above.
    return kExitInternal;
  } catch (const OutputError& e) {
    err << "ovik96-sim: cannot write the standard output: " << e.what() << '\n';
    return kExitOutput;
  } catch (const LoadError& e) {
    // Printed without the program's name in front; the round-trip test compares this line with the
    // assembler's message exactly.
    err << e.what() << '\n';
    return kExitLoadError;
  } catch (const UsageError& e) {
    err << "ovik96-sim: " << e.what() << '\n';
    return kExitUsage;
  } catch (const std::exception& e) {
    // Catches the remaining standard exceptions, so it has to come last.
    err << "ovik96-sim: internal error: " << e.what() << '\n';
    return kExitInternal;
  }
}

}  // namespace ovik96::sim
