// Program and Simulation: one loaded program, one run of it, and the final
// values a run leaves behind.
#include <algorithm>
#include <ostream>

#include "machine.h"
#include "text.h"

namespace ovik96::sim {
namespace {

// Instructions whose direct operands reach a port window in the special
// function registers run behind the port_direct handler, in a copy of the code.
void route_sfr_ports(Machine& m, const ProgramData& p) {
  // The loaded program is reached through a const reference, so handlers are swapped in this copy
  // and the program's own code stays as loaded.
  m.own_code = p.code;
  m.port_direct.assign(p.code.size(), {});
  for (const DirectUse& u : p.sfr_uses) {
    bool in_window = false;
    // The attribute bits of the windows must already be set when this runs. One byte inside a
    // window is enough: a word operand at 0Eh covers 0Eh and 0Fh, so a window on 0Fh alone catches
    // it.
    for (std::uint32_t b = 0; b < u.bytes; ++b) in_window = in_window || (m.attr[u.address + b] & kAttrPort) != 0;
    if (!in_window) continue;
    PortDirect& pd = m.port_direct[u.inst];
    // One operand named twice (addb 0Fh, 0Fh) is one read of the port.
    auto same = std::find_if(pd.uses.begin(), pd.uses.end(), [&](const DirectUse& o) { return o.address == u.address; });
    if (same != pd.uses.end()) {
      same->read = same->read || u.read;
      same->write = same->write || u.write;
      same->bytes = std::max(same->bytes, u.bytes);
      continue;
    }
    pd.uses.push_back(u);
    // A null `fn` marks the first port operand of the instruction. Saving the handler again for a
    // second operand would store port_direct_handler itself and lose the real one.
    if (pd.fn == nullptr) {
      pd.fn = m.own_code[u.inst].fn;
      m.own_code[u.inst].fn = port_direct_handler();
    }
  }
  // This points into own_code's buffer, so own_code must not be resized or reassigned while the
  // machine runs.
  m.code = m.own_code.data();
}

// The header of the value change dump: one scope per window, one 8-bit wire
// per byte address in it (named pXXXXh), every value unknown at time 0.
void write_vcd_header(Machine& m, std::ostream& vcd) {
  m.vcd = &vcd;
  m.vcd_var.assign(0x10000, -1);
  vcd << "$version ovik96-sim " << kSimVersion << " $end\n"
      << "$comment time is the step number: one unit per executed instruction $end\n"
      << "$timescale 1ns $end\n"
      << "$scope module ports $end\n";
  std::uint32_t var = 0;
  const auto& windows = *m.windows;
  for (const PortWindow& w : windows) {
    vcd << "$scope module w" << hex(w.first, 4) << "h_" << hex(w.last, 4) << "h $end\n";
    for (std::uint32_t a = w.first; a <= w.last; ++a) {
      // An address that lies in two overlapping windows keeps the variable it got first. It is
      // then declared in both scopes under one identifier, and `var` counts distinct addresses.
      if (m.vcd_var[a] < 0) m.vcd_var[a] = static_cast<std::int32_t>(var++);
      vcd << "$var wire 8 " << vcd_id(static_cast<std::uint32_t>(m.vcd_var[a])) << " p" << hex(a, 4) << "h $end\n";
    }
    vcd << "$upscope $end\n";
  }
  vcd << "$upscope $end\n$enddefinitions $end\n#0\n$dumpvars\n";
  for (std::uint32_t v = 0; v < var; ++v) vcd << "bxxxxxxxx " << vcd_id(v) << '\n';
  vcd << "$end\n";
}

}  // namespace

auto vcd_id(std::uint32_t n) -> std::string {
  std::string id;
  do {
    // The least significant digit comes first, and the do-while gives 0 its one character. So 0 is
    // "!", 93 is "~", and 94 takes two characters, '!' followed by '"'.
    id += static_cast<char>('!' + n % 94);
    n /= 94;
  } while (n > 0);
  return id;
}

auto ProgramData::where(std::uint32_t line) const -> std::string {
  // `line` is an index into `lines`, not the number in the source text; that number is l.number.
  // An index out of range throws std::out_of_range.
  const SourceLine& l = lines.at(line);
  return files.at(l.file) + ":" + std::to_string(l.number);
}

Program::Program(std::shared_ptr<const ProgramData> data) : data_(std::move(data)) {}

auto Program::address_of(std::string_view name) const -> std::int32_t {
  // The name is lowercased before the lookup, so its case does not matter. An unknown name gives
  // -1.
  auto it = data_->symbols.find(lower(name));
  return it == data_->symbols.end() ? -1 : it->second.value;
}

auto Program::instruction_count() const -> std::size_t { return data_->code.size(); }

Simulation::Simulation(const Program& program, RunOptions options)
    : program_(program), options_(std::move(options)), machine_(std::make_unique<Machine>()) {
  const ProgramData& p = program_.data();
  Machine& m = *machine_;
  m.program = &p;
  std::copy(p.image.begin(), p.image.end(), m.mem.begin());
  for (const Placement& pl : p.placements) {
    // Instruction bytes get kAttrCode and other bytes of the code segment kAttrRom. Register and
    // data placements get no bit here.
    std::uint8_t bit = pl.is_code ? kAttrCode : pl.segment == Segment::Code ? kAttrRom : 0;
    for (std::uint32_t a = pl.first; a < pl.first + pl.size; ++a) m.attr[a] |= bit;
  }
  // Memory above the register file that no line declares starts unset: its first
  // load before any store is reported.
  std::vector<bool> declared(0x10000, false);
  for (const Placement& pl : p.placements) {
    for (std::uint32_t a = pl.first; a < pl.first + pl.size; ++a) declared[a] = true;
  }
  for (std::uint32_t a = 0x100; a < 0x10000; ++a) {
    if (!declared[a]) m.attr[a] |= kAttrUnset;
  }
  m.attr[0] |= kAttrZero;
  m.attr[1] |= kAttrZero;
  // This has to follow the copy of the image, which would otherwise decide what the zero register
  // holds.
  m.mem[0] = m.mem[1] = 0;
  bool sfr_window = false;
  for (const PortWindow& w : options_.ports) {
    if (w.first > w.last) throw UsageError("port window " + hex(w.first, 4) + "h:" + hex(w.last, 4) + "h is empty");
    // The chip's own ports are special function registers (port 0 at 0Eh, port 1
    // at 0Fh, port 2 at 10h); the zero register, SP and the general registers
    // above them cannot be ports.
    if (w.first < 0x100 && (w.first < 2 || w.last >= kSpAddress)) {
      throw UsageError("port window " + hex(w.first, 4) + "h:" + hex(w.last, 4) +
                       "h reaches into the register file outside the special function registers 02h-17h");
    }
    // A window that starts below 100h and got past the check above ends below 18h, so it lies
    // wholly within 02h-17h.
    sfr_window = sfr_window || w.first < 0x100;
    for (const Placement& pl : p.placements) {
      // A placement's end is exclusive and a window's is inclusive. Two bytes at 200h end at 202h,
      // so a window starting at 202h does not overlap them.
      if (w.first < pl.first + pl.size && pl.first <= w.last) {
        throw UsageError("port window " + hex(w.first, 4) + "h:" + hex(w.last, 4) + "h overlaps the storage of " +
                         p.where(pl.line));
      }
    }
    // Clearing kAttrUnset keeps port addresses from counting as undeclared memory.
    for (std::uint32_t a = w.first; a <= w.last; ++a) m.attr[a] = static_cast<std::uint8_t>((m.attr[a] | kAttrPort) & ~kAttrUnset);
  }
  // A negative option asks for the default: the address just past SP, 1Ah, raised to the end of
  // the highest register placement. Four bytes reserved at 40h move the floor to 44h.
  if (options_.stack_floor >= 0) {
    m.stack_floor = static_cast<std::uint32_t>(options_.stack_floor);
  } else {
    m.stack_floor = kSpAddress + 2;
    for (const Placement& pl : p.placements) {
      if (pl.segment == Segment::Reg) m.stack_floor = std::max(m.stack_floor, pl.first + pl.size);
    }
  }
  m.code = p.code.data();
  // This comes after the window loop, whose kAttrPort bits it reads, and after m.code is set,
  // which it redirects to the patched copy.
  if (sfr_window) route_sfr_ports(m, p);
  // SP is stored low byte first, and after the image copy so that the image cannot overwrite it.
  m.mem[kSpAddress] = static_cast<std::uint8_t>(options_.initial_sp);
  m.mem[kSpAddress + 1] = static_cast<std::uint8_t>(options_.initial_sp >> 8);
  // The machine keeps pointers into options_, so options_ must stay in place as long as the
  // machine is used.
  m.inputs = &options_.inputs;
  m.windows = &options_.ports;
  m.show_port_reads = options_.show_port_reads;
  m.stamps = options_.stamps;
  m.need_step = options_.stamps || options_.vcd != nullptr;
  m.tracing = options_.trace;
  if (m.tracing) {
    for (std::uint32_t a = 0x100; a < 0x10000; ++a) m.attr[a] |= kAttrTrace;
  }
}

Simulation::~Simulation() = default;

auto Simulation::run(std::ostream& out) -> RunResult {
  if (ran_) throw UsageError("a Simulation runs only once");
  // Set before anything executes, so a run that ends in an exception also uses up the object.
  ran_ = true;
  Machine& m = *machine_;
  m.out = &out;
  if (options_.vcd != nullptr) write_vcd_header(m, *options_.vcd);
  RunResult result = execute(m, options_.step_limit, out);
  // The closing timestamp extends the last values to the end of the run. It is skipped when the
  // dump has already reached that step.
  if (m.vcd != nullptr && result.steps > m.vcd_time) *m.vcd << '#' << result.steps << '\n';
  result.warnings = std::move(m.warnings);
  if (m.warnings_dropped > 0) {
    result.warnings.push_back("ovik96-sim: warning: loads from " + std::to_string(m.warnings_dropped) +
                              " more addresses that nothing declared or wrote were not reported");
  }
  // Unread inputs and silent windows are reported only for a finished run, since one that stopped
  // early may simply not have got that far.
  if (result.outcome == Outcome::Finished) {
    if (m.next_input < options_.inputs.size()) {
      std::size_t left = options_.inputs.size() - m.next_input;
      result.warnings.push_back("ovik96-sim: warning: " + std::to_string(left) + " of the " +
                                std::to_string(options_.inputs.size()) + " port input values " +
                                (left == 1 ? "was" : "were") + " never read");
    }
    // The list shows the windows in hexadecimal to expose a wrong base: 2000 typed without the h
    // appears as 07D0h.
    if (!options_.ports.empty() && m.port_stores == 0) {
      std::string list;
      for (const PortWindow& w : options_.ports) {
        list += (list.empty() ? "" : ", ") + hex(w.first, 4) + "h";
        if (w.last != w.first) list += "-" + hex(w.last, 4) + "h";
      }
      result.warnings.push_back("ovik96-sim: warning: no store reached a port window (" + list +
                                "); numbers on the command line are decimal, hexadecimal ones end in h or start "
                                "with 0x");
    }
  }
  return result;
}

auto Simulation::read(std::uint16_t address, Width width) const -> std::uint32_t {
  std::uint32_t v = 0;
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(width); ++i) {
    // The lowest address holds the low byte: 34h, 12h reads as 1234h. The address wraps, so a word
    // at FFFFh takes its high byte from 0000h.
    v |= static_cast<std::uint32_t>(machine_->mem[(address + i) & 0xFFFF]) << (8 * i);
  }
  return v;
}

auto Simulation::stack_floor() const -> std::uint32_t { return machine_->stack_floor; }

auto Simulation::flags() const -> Flags {
  const Machine& m = *machine_;
  return Flags{m.z, m.n, m.c, m.v, m.vt, m.i, m.st};
}

void Simulation::check_dump(const std::vector<DumpRequest>& requests) const {
  const ProgramData& p = program_.data();
  for (const DumpRequest& r : requests) {
    if (r.is_address) {
      if (!r.has_width) {
        throw UsageError("--dump: the address '" + r.name + "' needs a width, as in " + r.name + ":byte, " + r.name +
                         ":word or " + r.name + ":long");
      }
      continue;
    }
    auto it = p.symbols.find(lower(r.name));
    if (it == p.symbols.end()) throw UsageError("--dump: the program defines no name '" + r.name + "'");
    // Without a width in the request, the size can only come from a storage directive on the
    // label's own line.
    if (!r.has_width && !it->second.has_storage) {
      throw UsageError("--dump: '" + r.name + "' has no storage directive of its own; give a width, as in " +
                       r.name + ":byte, " + r.name + ":word or " + r.name + ":long");
    }
  }
}

void Simulation::dump(const std::vector<DumpRequest>& requests, std::ostream& out, bool show_signed) const {
  // Checking every request first means a bad one throws before any output is written, and the
  // symbol lookup below cannot fail.
  check_dump(requests);
  const ProgramData& p = program_.data();
  for (const DumpRequest& r : requests) {
    std::uint32_t base = r.address;
    Width w = r.width;
    std::uint32_t count = 1;
    if (!r.is_address) {
      const SymbolInfo& s = p.symbols.at(lower(r.name));
      base = static_cast<std::uint32_t>(s.value);
      // An explicit width prints one value at the symbol's address, even for an array. Otherwise
      // the declared width and count apply, and a count of 4 prints name[0] to name[3].
      if (!r.has_width) {
        w = s.width;
        count = s.count;
      }
    }
    auto bytes = static_cast<std::uint32_t>(w);
    for (std::uint32_t i = 0; i < count; ++i) {
      auto address = static_cast<std::uint16_t>((base + i * bytes) & 0xFFFF);
      std::uint32_t v = read(address, w);
      std::string name = count == 1 ? r.name : r.name + "[" + std::to_string(i) + "]";
      out << name << " = " << v << " (" << hex(v, static_cast<int>(2 * bytes)) << "h";
      // The signed reading where it differs from the unsigned one (the top
      // bit set), and with --signed always.
      const bool negative = (v >> (8 * bytes - 1)) != 0;
      if (show_signed || negative) {
        std::int64_t sv = v;
        // Subtracting 2 to the width in bits gives the two's complement value: the word FFFEh is
        // 65534 - 65536 = -2. A long needs 2^32 here, hence the 64-bit arithmetic.
        if (negative) sv -= std::int64_t{1} << (8 * bytes);
        out << ", signed " << sv;
      }
      out << ")\n";
    }
  }
}

}  // namespace ovik96::sim
