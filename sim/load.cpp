// The loader: reads the assembler text and its #INCLUDE files, lays out the
// segments, resolves names and decodes every instruction into an Inst.
//
// Reading parses every line once (a line that cannot be read keeps its error
// until the layout reaches it, so errors come in the order of the text). The
// layout then goes through the lines: it defines labels and EQUs, moves the
// location counters of RSEG, DSEG and CSEG, and sizes each instruction. A jump
// that does not reach its target is rewritten (relaxed) and the layout is done
// again, until every jump reaches; sizes only grow, so this ends. Pass 2
// evaluates the operands, checks them against the chip's rules, picks the
// handler and writes the instruction's bytes into the image.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <utility>

#include "encode.h"
#include "isa.h"
#include "machine.h"
#include "text.h"

namespace ovik96::sim {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxIncludeDepth = 32;
constexpr int kMaxEquDepth = 256;

auto fits(std::int64_t v, Width w) -> bool {
  switch (w) {
    case Width::Byte: return v >= -128 && v <= 255;
    case Width::Word: return v >= -32768 && v <= 65535;
    case Width::Long: return false;
  }
  return false;
}

auto width_bytes(Width w) -> std::uint32_t { return static_cast<std::uint32_t>(w); }

// Names are matched without regard to case, as the chip's assemblers do; the
// table is keyed by the lower-case name and keeps the spelling of the definition.
struct Sym {
  std::string spelling;
  bool is_label = false;
  bool resolved = false;
  bool evaluating = false;
  std::int64_t value = 0;
  Expr expr;
  std::uint32_t line = 0;
  Segment segment = Segment::Code;
  bool has_storage = false;
  Width width = Width::Word;
  std::uint32_t count = 1;
};

// A line that pass 2 still has to finish: an instruction or initialised data.
struct Pending {
  std::uint32_t line = 0;
  const InsnDef* def = nullptr;  // nullptr: DB/DW data
  std::vector<Operand> ops;
  std::uint32_t address = 0;
  std::uint32_t size = 0;
  Width data_width = Width::Word;
  std::uint32_t ordinal = 0;  // the instruction's number in the text, from 0
  bool relaxed = false;       // a jump rewritten into a longer sequence
  bool long_index = false;    // its indexed operand has the 16-bit displacement
};

// A line as read: parsed, or the error it gives when the layout reaches it.
struct Item {
  std::uint32_t line = 0;
  ParsedLine pl;
  std::string failure;
};

// A decoded source or memory operand.
struct Src {
  Mode mode = Mode::Direct;
  std::uint16_t a = 0;
  std::uint16_t disp = 0;
  bool writes_zero = false;  // auto-increment of r0
};

class Loader {
 public:
  explicit Loader(LoadOptions options) : data_(std::make_shared<ProgramData>()), options_(options) {
    data_->image.assign(0x10000, 0);
    data_->index_of.assign(0x10000, -1);
  }

  auto load(const std::string& display, const fs::path& path, const std::string& text) -> Program {
    std::vector<fs::path> stack;
    bool ended = read_file(display, path, text, stack, 0);
    for (;;) {
      layout();
      if (!ended) {
        throw LoadError(display + ": error: missing END line (the compilation may not have finished)");
      }
      if (!relax_jumps()) break;
    }
    check_overlaps();
    pass2();
    return Program(data_);
  }

 private:
  [[noreturn]] void fail(std::uint32_t line, const std::string& message) { throw LoadError(failure(line, message)); }
  auto failure(std::uint32_t line, const std::string& message) const -> std::string {
    return data_->where(line) + ": error: " + message;
  }

  // One layout of every line read, from empty location counters and names.
  void layout() {
    syms_.clear();
    pending_.clear();
    data_->placements.clear();
    data_->code.clear();
    data_->inst_address.clear();
    data_->inst_size.clear();
    data_->inst_line.clear();
    data_->inst_operand.clear();
    counters_ = {0x0000, 0x0400, 0x2080};
    seg_ = Segment::Code;
    origin_set_ = false;
    data_->origin = 0x2080;
    ordinal_ = 0;
    for (const Item& item : items_) {
      if (!item.failure.empty()) throw LoadError(item.failure);
      statement(item.line, item.pl);
    }
  }

  // The operand of a jump that names its target, or nullptr.
  static auto jump_operand(const Pending& p) -> const Operand* {
    auto op = static_cast<BranchOp>(p.def->op);
    std::size_t at = op == BranchOp::Djnz ? 1 : op == BranchOp::Jbc || op == BranchOp::Jbs ? 2 : 0;
    if (p.ops.size() != at + 1 || p.ops[at].kind != OperandKind::Direct) return nullptr;
    return &p.ops[at];
  }

  static auto relaxable(const InsnDef& def) -> bool {
    int bits = displacement_bits(def);
    return bits == 8 || bits == 11;
  }

  // After a layout: marks every jump that does not reach its target for
  // rewriting; true when one was marked (the layout must be done again). A
  // target that cannot be evaluated is left to pass 2, which reports it.
  auto relax_jumps() -> bool {
    bool changed = false;
    for (const Pending& p : pending_) {
      if (p.def == nullptr) continue;
      if (floor_.size() <= p.ordinal) floor_.resize(p.ordinal + 1, 0);
      floor_[p.ordinal] = std::max(floor_[p.ordinal], p.size);
      if (p.relaxed || !options_.relax || !relaxable(*p.def)) continue;
      const Operand* op = jump_operand(p);
      if (op == nullptr) continue;
      std::optional<std::int64_t> to = eval(op->value, p.line, false);
      if (!to) continue;
      std::int64_t disp = *to - static_cast<std::int64_t>(p.address + p.size);
      std::int64_t limit = std::int64_t{1} << (displacement_bits(*p.def) - 1);
      if (disp >= -limit && disp < limit) continue;
      if (relax_.size() <= p.ordinal) relax_.resize(p.ordinal + 1, false);
      relax_[p.ordinal] = true;
      changed = true;
    }
    return changed;
  }

  // The machine instructions a rewritten jump becomes, by size: the inverted
  // jump over an LJMP; for DJNZ, which has no inverse, DJNZ to the LJMP and an
  // SJMP over it; LJMP for SJMP and LCALL for SCALL.
  static auto piece_sizes(const Pending& p) -> std::vector<std::uint32_t> {
    if (!p.relaxed) return {p.size};
    switch (static_cast<BranchOp>(p.def->op)) {
      case BranchOp::Sjmp:
      case BranchOp::Scall: return {3};
      case BranchOp::Djnz: return {3, 2, 3};
      case BranchOp::Jbc:
      case BranchOp::Jbs: return {3, 3};
      default: return {2, 3};
    }
  }

  auto read_file(const std::string& display, const fs::path& path, const std::string& text,
                 std::vector<fs::path>& stack, int depth) -> bool {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(path, ec);
    if (ec) canonical = path;
    stack.push_back(canonical);
    const auto file = static_cast<std::uint32_t>(data_->files.size());
    data_->files.push_back(display);
    bool ended = false;
    std::uint32_t number = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
      std::size_t nl = text.find('\n', pos);
      std::size_t stop = nl == std::string::npos ? text.size() : nl;
      std::string_view raw(text.data() + pos, stop - pos);
      pos = nl == std::string::npos ? text.size() : nl + 1;
      ++number;
      std::string_view body = trim(raw);
      if (body.empty()) continue;
      const auto line = static_cast<std::uint32_t>(data_->lines.size());
      std::string_view as_written = raw;  // without the line end and trailing blanks
      while (!as_written.empty() && trim(as_written.substr(as_written.size() - 1)).empty()) as_written.remove_suffix(1);
      data_->lines.push_back({file, number, {}, std::string(as_written), false});
      if (ended) {
        if (trim(strip_comment(body)).empty()) continue;
        items_.push_back({line, {}, failure(line, "text after END")});
        continue;
      }
      if (body[0] == '#') {
        try {
          include(line, display, path, body, stack, depth);
        } catch (const LoadError& e) {
          items_.push_back({line, {}, e.what()});
        }
        continue;
      }
      Item item{line, {}, {}};
      try {
        item.pl = parse_line(body);
      } catch (const LineError& e) {
        item.failure = failure(line, e.message);
      }
      data_->lines[line].text = item.pl.statement;
      ended = item.failure.empty() && item.pl.equ_name.empty() && lower(item.pl.keyword) == "end";
      items_.push_back(std::move(item));
    }
    stack.pop_back();
    return ended;
  }

  // "#INCLUDE name": the file beside the including one, its name matched without
  // regard to case when no file has exactly that name.
  void include(std::uint32_t line, const std::string& display, const fs::path& path, std::string_view body,
               std::vector<fs::path>& stack, int depth) {
    std::string_view rest = trim(strip_comment(body.substr(1)));
    std::size_t word_end = 0;
    while (word_end < rest.size() && rest[word_end] != ' ' && rest[word_end] != '\t') ++word_end;
    std::string directive = lower(rest.substr(0, word_end));
    if (directive != "include") fail(line, "unknown directive '#" + std::string(rest.substr(0, word_end)) + "'");
    std::string name(trim(rest.substr(word_end)));
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    if (name.empty()) fail(line, "#INCLUDE needs a file name");
    if (depth + 1 > kMaxIncludeDepth) fail(line, "includes nested more than " + std::to_string(kMaxIncludeDepth) + " deep");

    fs::path wanted(name);
    fs::path dir = path.parent_path() / wanted.parent_path();
    fs::path found;
    std::error_code ec;
    if (fs::is_regular_file(path.parent_path() / wanted, ec)) {
      found = wanted.filename();
    } else {
      std::vector<fs::path> matches;
      std::string key = lower(wanted.filename().string());
      try {
        for (const auto& entry : fs::directory_iterator(dir.empty() ? fs::path(".") : dir)) {
          if (lower(entry.path().filename().string()) == key && entry.is_regular_file()) {
            matches.push_back(entry.path().filename());
          }
        }
      } catch (const fs::filesystem_error&) {
        matches.clear();
      }
      if (matches.empty()) fail(line, "cannot find include file '" + name + "'");
      if (matches.size() > 1) {
        std::sort(matches.begin(), matches.end());
        std::string list;
        for (const auto& m : matches) list += (list.empty() ? "" : ", ") + m.string();
        fail(line, "include file name '" + name + "' is ambiguous: " + list);
      }
      found = matches.front();
    }
    fs::path target = path.parent_path() / wanted.parent_path() / found;
    fs::path shown = fs::path(display).parent_path() / wanted.parent_path() / found;

    fs::path canonical = fs::weakly_canonical(target, ec);
    if (ec) canonical = target;
    if (std::find(stack.begin(), stack.end(), canonical) != stack.end()) {
      fail(line, "include cycle: '" + shown.generic_string() + "' is already being read");
    }
    std::ifstream in(target, std::ios::binary);
    if (!in) fail(line, "cannot open include file '" + shown.generic_string() + "'");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    read_file(shown.generic_string(), target, text, stack, depth + 1);
  }

  // ---- names and values ----

  auto symbol_value(const std::string& name, std::uint32_t line, bool strict, int depth)
      -> std::optional<std::int64_t> {
    auto it = syms_.find(lower(name));
    if (it == syms_.end()) {
      if (strict) fail(line, "undefined name '" + name + "'");
      return std::nullopt;
    }
    Sym& s = it->second;
    if (s.resolved) return s.value;
    if (s.evaluating) {
      if (strict) fail(line, "circular EQU definition of '" + name + "'");
      return std::nullopt;
    }
    if (depth > kMaxEquDepth) fail(line, "EQU definitions nested too deeply at '" + name + "'");
    s.evaluating = true;
    std::optional<std::int64_t> v = eval(s.expr, s.line, strict, depth + 1);
    s.evaluating = false;
    if (v) {
      s.value = *v;
      s.resolved = true;
    }
    return v;
  }

  auto eval(const Expr& e, std::uint32_t line, bool strict, int depth = 0) -> std::optional<std::int64_t> {
    std::int64_t sum = 0;
    for (const Term& t : e.terms) {
      std::int64_t v = t.number;
      if (t.is_name) {
        std::optional<std::int64_t> sv = symbol_value(t.name, line, strict, depth);
        if (!sv) return std::nullopt;
        v = *sv;
      }
      sum += t.negative ? -v : v;
    }
    if (sum < -2147483647LL || sum > 2147483647LL) fail(line, "value of '" + e.text + "' is out of range");
    return sum;
  }

  auto value(const Expr& e, std::uint32_t line) -> std::int64_t { return *eval(e, line, true); }

  // A value that must be known where it is written (ORG, segment addresses, sizes).
  auto value_now(const Expr& e, std::uint32_t line, const std::string& what) -> std::int64_t {
    std::optional<std::int64_t> v = eval(e, line, false);
    if (!v) {
      eval(e, line, true);  // reports an undefined name
      fail(line, what + " '" + e.text + "' must be defined before this line");
    }
    return *v;
  }

  void define_label(std::uint32_t line, const std::string& name) {
    auto it = syms_.find(lower(name));
    if (it != syms_.end()) fail(line, "'" + name + "' is already defined at " + data_->where(it->second.line));
    Sym s;
    s.spelling = name;
    s.is_label = true;
    s.resolved = true;
    s.value = counters_[seg_index()];
    s.segment = seg_;
    s.line = line;
    syms_.emplace(lower(name), std::move(s));
  }

  void define_equ(std::uint32_t line, const std::string& name, const Expr& e) {
    auto it = syms_.find(lower(name));
    if (it != syms_.end()) {
      if (!it->second.is_label && it->second.expr.text == e.text) return;  // the same definition again
      fail(line, "'" + name + "' is already defined at " + data_->where(it->second.line));
    }
    Sym s;
    s.spelling = name;
    s.expr = e;
    s.line = line;
    syms_.emplace(lower(name), std::move(s));
    eval(e, line, false);  // resolve now when everything it names is known
    symbol_value(name, line, false, 0);
  }

  // ---- pass 1 ----

  auto seg_index() const -> std::size_t { return static_cast<std::size_t>(seg_); }

  void place(std::uint32_t line, std::uint32_t size, bool is_code, bool filled) {
    std::uint32_t first = counters_[seg_index()];
    std::uint32_t end = first + size;
    if (end > 0x10000) fail(line, "storage runs past the end of memory (FFFFh)");
    if (seg_ == Segment::Reg && end > 0x100) fail(line, "register segment runs past FFh");
    if (seg_ != Segment::Reg && size > 0 && first < 0x100) {
      fail(line, "storage at " + hex(first, 4) + "h lies in the register file; place it with RSEG");
    }
    if (size > 0) data_->placements.push_back({first, size, seg_, is_code, line, filled});
    counters_[seg_index()] = end;
  }

  auto count_operand(const ParsedLine& pl, std::uint32_t line) -> std::int64_t {
    if (pl.operands.size() != 1 || pl.operands[0].kind != OperandKind::Direct) {
      fail(line, lower(pl.keyword) + " takes one count");
    }
    std::int64_t n = value_now(pl.operands[0].value, line, "count");
    if (n < 0 || n > 0x10000) fail(line, "count " + std::to_string(n) + " is out of range");
    return n;
  }

  // One statement of pass 1. Returns true for END.
  auto statement(std::uint32_t line, const ParsedLine& pl) -> bool {
    std::string key = lower(pl.keyword);
    if (!pl.equ_name.empty()) {
      define_equ(line, pl.equ_name, pl.operands[0].value);
      return false;
    }
    // Everything goes where the location counter is, as an assembler that aligns
    // nothing places it: a DSW after a DSB 1 starts at an odd address, and word
    // accesses to it are then the faults they would be on the chip. Only with
    // align_storage does word storage move to an even address (long storage to
    // a multiple of 4), the label on the line naming the aligned address.
    std::uint32_t& counter = counters_[seg_index()];
    if (options_.align_storage) {
      std::uint32_t align = key == "dsw" || key == "dw" ? 2 : key == "dsd" ? 4 : 1;
      counter = (counter + align - 1) & ~(align - 1);
    }
    if (!pl.label.empty()) define_label(line, pl.label);
    if (key.empty()) return false;

    if (key == "rseg" || key == "dseg" || key == "cseg") {
      seg_ = key == "rseg" ? Segment::Reg : key == "dseg" ? Segment::Data : Segment::Code;
      if (pl.operands.size() > 1 || (!pl.operands.empty() && pl.operands[0].kind != OperandKind::Direct)) {
        fail(line, key + " takes at most one address");
      }
      if (!pl.operands.empty()) {
        std::int64_t a = value_now(pl.operands[0].value, line, "segment address");
        if (a < 0 || a > 0xFFFF) fail(line, "segment address " + std::to_string(a) + " is out of range");
        counters_[seg_index()] = static_cast<std::uint32_t>(a);
        if (seg_ == Segment::Code && !origin_set_) {
          data_->origin = static_cast<std::uint16_t>(a);
          origin_set_ = true;
        }
      }
    } else if (key == "org") {
      if (pl.operands.size() != 1 || pl.operands[0].kind != OperandKind::Direct) fail(line, "ORG takes one address");
      std::int64_t a = value_now(pl.operands[0].value, line, "ORG address");
      if (a < 0 || a > 0xFFFF) fail(line, "ORG address " + std::to_string(a) + " is out of range");
      counter = static_cast<std::uint32_t>(a);
    } else if (key == "dsb" || key == "dsw" || key == "dsd") {
      Width w = key == "dsb" ? Width::Byte : key == "dsw" ? Width::Word : Width::Long;
      std::int64_t n = count_operand(pl, line);
      place(line, static_cast<std::uint32_t>(n) * width_bytes(w), false, false);
      note_storage(pl.label, w, static_cast<std::uint32_t>(n));
    } else if (key == "db" || key == "dw") {
      Width w = key == "db" ? Width::Byte : Width::Word;
      if (pl.operands.empty()) fail(line, key + " needs at least one value");
      for (const Operand& op : pl.operands) {
        if (op.kind != OperandKind::Direct) fail(line, "'" + op.text + "' is not a value");
      }
      Pending p;
      p.line = line;
      p.ops = pl.operands;
      p.address = counter;
      p.size = static_cast<std::uint32_t>(pl.operands.size()) * width_bytes(w);
      p.data_width = w;
      place(line, p.size, false, true);
      pending_.push_back(std::move(p));
      note_storage(pl.label, w, static_cast<std::uint32_t>(pl.operands.size()));
    } else if (key == "end") {
      if (!pl.operands.empty()) fail(line, "END takes no operands");
      return true;
    } else if (const InsnDef* def = find_insn(key)) {
      if (seg_ != Segment::Code) fail(line, "instruction outside the code segment (CSEG)");
      Pending p;
      p.line = line;
      p.def = def;
      p.ops = pl.operands;
      p.address = counter;
      p.ordinal = ordinal_++;
      p.relaxed = p.ordinal < relax_.size() && relax_[p.ordinal];
      p.size = instruction_size(p);
      place(line, p.size, true, true);
      std::uint32_t at = p.address;
      for (std::uint32_t size : piece_sizes(p)) {
        data_->code.emplace_back();
        data_->inst_address.push_back(static_cast<std::uint16_t>(at));
        data_->inst_size.push_back(static_cast<std::uint8_t>(size));
        data_->inst_line.push_back(line);
        data_->inst_operand.emplace_back();
        at += size;
      }
      pending_.push_back(std::move(p));
    } else {
      fail(line, "unknown mnemonic or directive '" + pl.keyword + "'");
    }
    return false;
  }

  void note_storage(const std::string& label, Width w, std::uint32_t count) {
    if (label.empty()) return;
    Sym& s = syms_.at(lower(label));
    s.has_storage = true;
    s.width = w;
    s.count = count;
  }

  // Byte lengths: the opcode (two bytes for signed multiply and divide), one byte
  // per register operand, and for the last operand: immediate 1 or 2 bytes by its
  // width, indirect 1, short indexed 2 (a displacement known here within
  // -128..127), long indexed 3. Shifts are 3 bytes, branches as branch_size, a
  // rewritten jump the sum of its pieces. An indexed operand that was long in an
  // earlier layout stays long, so that sizes only grow.
  auto instruction_size(Pending& p) -> std::uint32_t {
    const InsnDef& def = *p.def;
    const std::vector<Operand>& ops = p.ops;
    const std::uint32_t line = p.line;
    if (p.relaxed) {
      std::uint32_t total = 0;
      for (std::uint32_t size : piece_sizes(p)) total += size;
      return total;
    }
    if (def.form == Form::Branch) return branch_size(static_cast<BranchOp>(def.op));
    if (def.form == Form::Flag) return 1;
    if (def.form == Form::Shift || def.form == Form::Norml) return 3;
    if (def.form == Form::Skip) return 2;
    std::uint32_t size = def.opcode_bytes;
    if (ops.empty()) return size;
    // No instruction takes more than 3 operands; a line with more is sized as
    // if it had 3, so that pass 2 reports the wrong operand count and not the
    // storage that a length of thousands of bytes would overrun.
    size += static_cast<std::uint32_t>(std::min<std::size_t>(ops.size(), 3) - 1);
    const Operand& last = ops.back();
    switch (last.kind) {
      case OperandKind::Direct:
      case OperandKind::Indirect:
      case OperandKind::IndirectInc:
        return size + 1;
      case OperandKind::Immediate:
        return size + (source_width(def) == Width::Byte ? 1 : 2);
      case OperandKind::Indexed: {
        std::optional<std::int64_t> d = eval(last.value, line, false);
        bool was_long = p.ordinal < floor_.size() && floor_[p.ordinal] > size + 2;
        if (d && !was_long) {
          auto s16 = static_cast<std::int16_t>(static_cast<std::uint16_t>(*d & 0xFFFF));
          if (s16 >= -128 && s16 <= 127) return size + 2;
        }
        p.long_index = true;
        return size + 3;
      }
    }
    return size;
  }

  void check_overlaps() {
    std::vector<Placement> sorted = data_->placements;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Placement& a, const Placement& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < sorted.size(); ++i) {
      const Placement& a = sorted[i - 1];
      const Placement& b = sorted[i];
      if (b.first < a.first + a.size) {
        const Placement& later = a.line > b.line ? a : b;
        const Placement& earlier = a.line > b.line ? b : a;
        fail(later.line, "storage at " + hex(later.first, 4) + "h-" + hex(later.first + later.size - 1, 4) +
                             "h overlaps " + data_->where(earlier.line) + " (" + hex(earlier.first, 4) + "h-" +
                             hex(earlier.first + earlier.size - 1, 4) + "h)");
      }
      if (a.first + a.size > b.first + b.size) sorted[i] = a;  // keep the farthest end
    }
  }

  // ---- pass 2 ----

  void pass2() {
    for (std::size_t i = 0; i < data_->code.size(); ++i) {
      data_->index_of[data_->inst_address[i]] = static_cast<std::int32_t>(i);
    }
    std::size_t index = 0;
    for (const Pending& p : pending_) {
      if (p.def == nullptr) {
        emit_data(p);
      } else {
        decode(p, index);
        index += piece_sizes(p).size();
      }
    }
    // Every EQU must resolve, even one that nothing uses; the first bad one in
    // the text is the one reported.
    std::vector<std::pair<std::uint32_t, std::string>> by_line;
    for (const auto& [name, s] : syms_) by_line.emplace_back(s.line, name);
    std::sort(by_line.begin(), by_line.end());
    for (const auto& [line, name] : by_line) symbol_value(name, line, true, 0);
    export_symbols();
    std::int32_t entry = data_->index_of[data_->origin];
    if (entry < 0) {
      std::string shown = data_->files.empty() ? std::string("program") : data_->files.front();
      throw LoadError(shown + ": error: no instruction at the code origin " + hex(data_->origin, 4) + "h");
    }
    data_->entry = entry;
  }

  void emit_data(const Pending& p) {
    std::uint32_t at = p.address;
    for (const Operand& op : p.ops) {
      std::int64_t v = value(op.value, p.line);
      if (!fits(v, p.data_width)) {
        fail(p.line, "value " + std::to_string(v) + " does not fit in a " +
                         (p.data_width == Width::Byte ? "byte" : "word"));
      }
      auto u = static_cast<std::uint32_t>(v);
      data_->image[at++] = static_cast<std::uint8_t>(u);
      if (p.data_width == Width::Word) data_->image[at++] = static_cast<std::uint8_t>(u >> 8);
    }
  }

  void export_symbols() {
    for (const auto& [name, s] : syms_) {
      SymbolInfo info;
      info.spelling = s.spelling;
      info.value = static_cast<std::int32_t>(s.value);
      info.is_label = s.is_label;
      info.segment = s.segment;
      info.has_storage = s.has_storage;
      info.width = s.width;
      info.count = s.count;
      info.line = s.line;
      data_->symbols.emplace(name, info);
    }
    // Names of register-file words for the trace: the first RSEG label of each.
    std::vector<std::uint32_t> best(128, 0xFFFFFFFF);
    for (const auto& [name, s] : syms_) {
      if (!s.is_label || s.segment != Segment::Reg || s.value < 0 || s.value > 0xFF || (s.value & 1)) continue;
      auto w = static_cast<std::size_t>(s.value / 2);
      if (s.line < best[w]) {
        best[w] = s.line;
        data_->word_names[w] = s.spelling;
      }
    }
    for (std::size_t w = 0; w < 128; ++w) {
      if (!data_->word_names[w].empty()) continue;
      std::string fallback = hex(static_cast<std::uint32_t>(2 * w), 2);
      fallback.insert(fallback.begin(), 'r');
      fallback.push_back('h');
      data_->word_names[w] = std::move(fallback);
    }
  }

  // ---- operands ----

  auto direct(const Operand& op, Width w, std::uint32_t line, const char* role) -> std::uint16_t {
    if (op.kind != OperandKind::Direct) {
      fail(line, std::string(role) + " must be a register (a direct operand), not '" + op.text + "'");
    }
    std::int64_t a = value(op.value, line);
    if (a < 0 || a > 0xFF) {
      fail(line, "direct operand '" + op.text + "' is at " + hex(static_cast<std::uint32_t>(a) & 0xFFFF, 4) +
                     "h, above FFh (memory is addressed as " + op.text + "[r0])");
    }
    if (w == Width::Word && (a & 1)) {
      fail(line, "word operand '" + op.text + "' is at odd address " + hex(static_cast<std::uint32_t>(a), 2) + "h");
    }
    if (w == Width::Long && (a & 3)) {
      fail(line, "long operand '" + op.text + "' is at " + hex(static_cast<std::uint32_t>(a), 2) +
                     "h, not a multiple of 4");
    }
    return static_cast<std::uint16_t>(a);
  }

  auto pointer(const Operand& op, std::uint32_t line) -> std::uint16_t {
    Operand reg;
    reg.value = op.reg;
    reg.text = op.reg.text;
    return direct(reg, Width::Word, line, "the pointer register");
  }

  auto source(const Operand& op, Width w, std::uint32_t line) -> Src {
    Src s;
    switch (op.kind) {
      case OperandKind::Direct:
        s.mode = Mode::Direct;
        s.a = direct(op, w, line, "the operand");
        break;
      case OperandKind::Immediate: {
        if (w == Width::Long) fail(line, "there is no long immediate operand");
        std::int64_t v = value(op.value, line);
        if (!fits(v, w)) {
          fail(line, "immediate '" + op.text + "' (" + std::to_string(v) + ") does not fit in a " +
                         (w == Width::Byte ? "byte" : "word"));
        }
        s.mode = Mode::Immediate;
        s.a = static_cast<std::uint16_t>(static_cast<std::uint32_t>(v) & (w == Width::Byte ? 0xFFu : 0xFFFFu));
        break;
      }
      case OperandKind::Indirect:
      case OperandKind::IndirectInc:
        s.mode = op.kind == OperandKind::Indirect ? Mode::Indirect : Mode::IndirectInc;
        s.a = pointer(op, line);
        s.writes_zero = s.mode == Mode::IndirectInc && s.a < 2;
        break;
      case OperandKind::Indexed: {
        s.a = pointer(op, line);
        // A long indexed displacement has 16 bits; anything wider cannot be encoded.
        std::int64_t d = value(op.value, line);
        if (d < -32768 || d > 0xFFFF) {
          fail(line, "displacement '" + op.value.text + "' (" + std::to_string(d) + ") does not fit in 16 bits");
        }
        s.disp = static_cast<std::uint16_t>(static_cast<std::uint64_t>(d) & 0xFFFF);
        s.mode = s.a == 0 ? Mode::Absolute : Mode::Indexed;
        if (s.mode == Mode::Absolute && w == Width::Word && (s.disp & 1)) {
          fail(line, "word operand '" + op.text + "' is at odd address " + hex(s.disp, 4) + "h");
        }
        break;
      }
    }
    if (w == Width::Long && s.mode != Mode::Direct) fail(line, "a long operand must be a register");
    return s;
  }

  auto memory_dest(const Operand& op, Width w, std::uint32_t line) -> Src {
    if (op.kind == OperandKind::Immediate) fail(line, "cannot store into the immediate '" + op.text + "'");
    Src s = source(op, w, line);
    if (s.mode == Mode::Direct && s.a < 2) s.writes_zero = true;
    return s;
  }

  void expect_operands(const Pending& p, std::size_t n, bool or_three = false) {
    if (p.ops.size() == n || (or_three && p.ops.size() == 3)) return;
    // Built with append: g++ 12 at -O3 raises a false -Wrestrict on
    // to_string(n) + "literal".
    std::string message = "'";
    message.append(p.def->mnemonic).append("' takes ").append(std::to_string(n));
    message.append(or_three ? " or 3 operands" : n == 1 ? " operand" : " operands");
    message.append(", not ").append(std::to_string(p.ops.size()));
    fail(p.line, message);
  }

  // The address a jump goes to: an instruction, within `bits` of the end of
  // the jump (16: anywhere).
  auto target(const Pending& p, const Operand& op, int bits) -> std::uint32_t {
    if (op.kind != OperandKind::Direct) fail(p.line, "jump target must be a label, not '" + op.text + "'");
    std::int64_t a = value(op.value, p.line);
    if (a < 0 || a > 0xFFFF) fail(p.line, "jump target '" + op.text + "' is outside memory");
    std::int32_t index = data_->index_of[static_cast<std::size_t>(a)];
    if (index < 0) {
      fail(p.line, "jump target '" + op.text + "' at " + hex(static_cast<std::uint32_t>(a), 4) +
                       "h is not an instruction");
    }
    if (bits != 16) {
      std::int64_t disp = a - static_cast<std::int64_t>(p.address + p.size);
      std::int64_t limit = std::int64_t{1} << (bits - 1);
      if (disp < -limit || disp >= limit) {
        fail(p.line, "jump to '" + op.text + "' is out of range: displacement " + std::to_string(disp) +
                         " bytes, the limit is " + std::to_string(-limit) + ".." + std::to_string(limit - 1));
      }
    }
    return static_cast<std::uint32_t>(a);
  }

  static void take_source(MachineInsn& mi, const Src& s) {
    mi.mode = s.mode;
    mi.a = s.a;
    mi.disp = s.disp;
  }

  // Evaluates and checks the operands of one instruction line, then places the
  // machine instruction (or, for a rewritten jump, its pieces) at `index`.
  void decode(const Pending& p, std::size_t index) {
    const InsnDef& def = *p.def;
    MachineInsn mi;
    mi.def = &def;
    mi.long_index = p.long_index;
    Width w = def.width;
    Width sw = source_width(def);
    const auto& ops = p.ops;
    switch (def.form) {
      case Form::Alu: {
        expect_operands(p, 2, def.three);
        mi.d = direct(ops[0], w, p.line, "the destination");
        mi.three = ops.size() == 3;
        if (mi.three) mi.s1 = direct(ops[1], w, p.line, "the first source");
        take_source(mi, source(ops.back(), w, p.line));
        break;
      }
      case Form::Load: {
        expect_operands(p, 2);
        mi.d = direct(ops[0], w, p.line, "the destination");
        take_source(mi, source(ops[1], sw, p.line));
        break;
      }
      case Form::Store: {
        expect_operands(p, 2);
        mi.d = direct(ops[0], w, p.line, "the stored register");
        take_source(mi, memory_dest(ops[1], w, p.line));
        break;
      }
      case Form::Mul: {
        expect_operands(p, 2, def.three);
        mi.d = direct(ops[0], w, p.line, "the product");
        mi.three = ops.size() == 3;
        if (mi.three) mi.s1 = direct(ops[1], sw, p.line, "the first factor");
        take_source(mi, source(ops.back(), sw, p.line));
        break;
      }
      case Form::Div: {
        expect_operands(p, 2);
        mi.d = direct(ops[0], w, p.line, "the dividend");
        take_source(mi, source(ops[1], sw, p.line));
        break;
      }
      case Form::Shift: {
        expect_operands(p, 2);
        mi.d = direct(ops[0], w, p.line, "the shifted operand");
        const Operand& count = ops[1];
        if (count.kind == OperandKind::Immediate) {
          std::int64_t n = value(count.value, p.line);
          if (n < 0 || n > 15) fail(p.line, "shift count '" + count.text + "' is not within 0-15");
          mi.a = static_cast<std::uint16_t>(n);
          mi.mode = Mode::Immediate;
        } else if (count.kind == OperandKind::Direct) {
          mi.a = direct(count, Width::Byte, p.line, "the shift count");
          // One byte carries both kinds of count: below 10h it is the count itself.
          if (mi.a < 0x10) {
            fail(p.line, "shift count register '" + count.text + "' is at " + hex(mi.a, 2) +
                             "h, below 10h: the chip takes that byte as the immediate count " +
                             std::to_string(mi.a) + " (write #" + std::to_string(mi.a) +
                             " or use a register at 10h or above)");
          }
          mi.mode = Mode::Direct;
        } else {
          fail(p.line, "shift count must be an immediate 0-15 or a byte register, not '" + count.text + "'");
        }
        break;
      }
      case Form::Unary: {
        expect_operands(p, 1);
        mi.d = direct(ops[0], w, p.line, "the operand");
        break;
      }
      case Form::Push: {
        expect_operands(p, 1);
        take_source(mi, source(ops[0], Width::Word, p.line));
        break;
      }
      case Form::Pop: {
        expect_operands(p, 1);
        take_source(mi, memory_dest(ops[0], Width::Word, p.line));
        break;
      }
      case Form::Branch: {
        auto op = static_cast<BranchOp>(def.op);
        int bits = p.relaxed ? 16 : displacement_bits(def);
        if (op == BranchOp::Ret || op == BranchOp::Trap) {
          expect_operands(p, 0);
        } else if (op == BranchOp::Br) {
          expect_operands(p, 1);
          if (ops[0].kind != OperandKind::Indirect) {
            fail(p.line, "br jumps to the address held in a word register, written [reg], not '" + ops[0].text +
                             "' (jump to a label with sjmp or ljmp)");
          }
          mi.a = pointer(ops[0], p.line);
        } else if (op == BranchOp::Jbc || op == BranchOp::Jbs) {
          expect_operands(p, 3);
          mi.d = direct(ops[0], Width::Byte, p.line, "the tested register");
          if (ops[1].kind != OperandKind::Direct) {
            fail(p.line, "the bit number must be a plain number 0-7, not '" + ops[1].text + "'");
          }
          std::int64_t bit = value(ops[1].value, p.line);
          if (bit < 0 || bit > 7) fail(p.line, "bit number '" + ops[1].text + "' is not within 0-7");
          mi.bit = static_cast<std::uint8_t>(bit);
          mi.target = target(p, ops[2], bits);
        } else if (op == BranchOp::Djnz) {
          expect_operands(p, 2);
          mi.d = direct(ops[0], Width::Byte, p.line, "the counter");
          mi.target = target(p, ops[1], bits);
        } else {
          expect_operands(p, 1);
          mi.target = target(p, ops[0], bits);
        }
        break;
      }
      case Form::Flag:
        expect_operands(p, 0);
        break;
      case Form::Norml:
        expect_operands(p, 2);
        mi.d = direct(ops[0], Width::Long, p.line, "the normalized long");
        mi.a = direct(ops[1], Width::Byte, p.line, "the shift count");
        break;
      case Form::Skip:
        // SKIP is a two-byte no-operation: the chip skips the byte after the opcode.
        if (p.ops.size() > 1) expect_operands(p, 1);
        if (p.ops.size() == 1) {
          if (ops[0].kind != OperandKind::Direct) fail(p.line, "skip takes a byte value, not '" + ops[0].text + "'");
          std::int64_t b = value(ops[0].value, p.line);
          if (b < 0 || b > 0xFF) fail(p.line, "skip's byte '" + ops[0].text + "' is not within 0-FFh");
          mi.a = static_cast<std::uint16_t>(b);
        }
        break;
    }
    if ((mi.mode == Mode::Indexed || mi.mode == Mode::Absolute) && !mi.long_index) {
      auto s16 = static_cast<std::int16_t>(mi.disp);
      if (s16 < -128 || s16 > 127) fail(p.line, "internal error: a short displacement that does not fit");
    }
    // The operand a fault message names: the one that may be memory.
    switch (def.form) {
      case Form::Alu:
      case Form::Load:
      case Form::Mul:
      case Form::Div:
      case Form::Shift:
        data_->inst_operand[index] = ops.back().text;
        break;
      case Form::Store:
        data_->inst_operand[index] = ops[1].text;
        break;
      case Form::Push:
      case Form::Pop:
        data_->inst_operand[index] = ops[0].text;
        break;
      case Form::Branch:
        if (static_cast<BranchOp>(def.op) == BranchOp::Br) data_->inst_operand[index] = ops[0].text;
        if (static_cast<BranchOp>(def.op) == BranchOp::Trap) data_->inst_operand[index] = "2010h[r0]";
        break;
      default:
        break;
    }
    if (!p.relaxed) {
      place_instruction(p.line, index, mi, p.address, p.size);
      return;
    }
    relaxed(p, index, mi);
  }

  // A rewritten jump: its pieces, each an instruction of its own with a line of
  // its own for the trace (the same file and line number, the piece as text).
  void relaxed(const Pending& p, std::size_t index, const MachineInsn& mi) {
    const InsnDef& def = *p.def;
    auto op = static_cast<BranchOp>(def.op);
    const std::vector<std::uint32_t> sizes = piece_sizes(p);
    const std::uint32_t end = p.address + p.size;
    const Operand& far = *jump_operand(p);
    std::vector<std::pair<MachineInsn, std::string>> pieces;
    auto ljmp = [&](const char* mnemonic) {
      MachineInsn j;
      j.def = find_insn(mnemonic);
      j.target = mi.target;
      pieces.emplace_back(j, std::string(mnemonic) + " " + far.text);
    };
    if (op == BranchOp::Sjmp || op == BranchOp::Scall) {
      ljmp(op == BranchOp::Sjmp ? "ljmp" : "lcall");
    } else if (op == BranchOp::Djnz) {
      MachineInsn d = mi;
      d.target = p.address + sizes[0] + sizes[1];
      pieces.emplace_back(d, "djnz " + p.ops[0].text + ", " + address_text(d.target));
      MachineInsn over;
      over.def = find_insn("sjmp");
      over.target = end;
      pieces.emplace_back(over, "sjmp " + address_text(end));
      ljmp("ljmp");
    } else {
      MachineInsn inv = mi;
      inv.def = &inverse_jump(def);
      inv.target = end;
      std::string text(inv.def->mnemonic);
      if (op == BranchOp::Jbc || op == BranchOp::Jbs) text += " " + p.ops[0].text + ", " + p.ops[1].text + ",";
      pieces.emplace_back(inv, text + " " + address_text(end));
      ljmp("ljmp");
    }
    std::string note;
    std::uint32_t at = p.address;
    // Copies, not references: each push_back may move the lines.
    const auto file = data_->lines[p.line].file;
    const auto number = data_->lines[p.line].number;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      const auto line = static_cast<std::uint32_t>(data_->lines.size());
      data_->lines.push_back({file, number, pieces[k].second, {}, true});
      data_->inst_line[index + k] = line;
      place_instruction(line, index + k, pieces[k].first, at, sizes[k]);
      at += sizes[k];
      note += (note.empty() ? "" : " / ") + pieces[k].second;
    }
    data_->rewrites.emplace_back(p.line, note);
  }

  // An address as the text writes it: hexadecimal with the h, a leading 0 before a letter.
  static auto address_text(std::uint32_t a) -> std::string {
    std::string h = hex(a & 0xFFFF, 4) + "h";
    return std::isdigit(static_cast<unsigned char>(h[0])) ? h : "0" + h;
  }

  // One machine instruction at `index`: the decoded form for the executor and
  // its bytes in the image.
  void place_instruction(std::uint32_t line, std::size_t index, const MachineInsn& mi, std::uint32_t address,
                         std::uint32_t size) {
    Inst in = make_inst(mi, address, size);
    if (displacement_bits(*mi.def) > 0) in.target = data_->index_of[mi.target & 0xFFFF];
    record_sfr_uses(mi, static_cast<std::uint32_t>(index), data_->sfr_uses);
    std::array<std::uint8_t, kMaxInsnBytes> bytes{};
    std::uint32_t n = encode(mi, address, bytes.data());
    if (n != size) {
      fail(line, "internal error: '" + std::string(mi.def->mnemonic) + "' encodes in " + std::to_string(n) +
                     " bytes, laid out as " + std::to_string(size));
    }
    for (std::uint32_t k = 0; k < n; ++k) data_->image[(address + k) & 0xFFFF] = bytes[k];
    std::uint32_t after = address + size;
    in.next = after <= 0xFFFF ? data_->index_of[after] : kFellOff;
    if (in.next < 0) in.next = kFellOff;
    data_->code[index] = in;
  }

  std::shared_ptr<ProgramData> data_;
  LoadOptions options_;
  std::unordered_map<std::string, Sym> syms_;
  std::vector<Pending> pending_;
  std::vector<Item> items_;
  std::vector<std::uint32_t> floor_;  // by instruction: its size in the last layout
  std::vector<bool> relax_;           // by instruction: a rewritten jump
  std::uint32_t ordinal_ = 0;
  Segment seg_ = Segment::Code;
  std::array<std::uint32_t, 3> counters_{0x0000, 0x0400, 0x2080};
  bool origin_set_ = false;
};

}  // namespace

auto load_text(std::string_view text, const std::string& name, LoadOptions options) -> Program {
  Loader loader(options);
  return loader.load(name, fs::path(name), std::string(text));
}

auto load_file(const std::string& path, LoadOptions options) -> Program {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) throw LoadError(path + ": error: cannot open file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LoadError(path + ": error: cannot open file");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Loader loader(options);
  return loader.load(path, fs::path(path), text);
}

}  // namespace ovik96::sim
