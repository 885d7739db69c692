// The Intel HEX image and the map: written from a laid-out program, read back
// into one. Reading decodes the instruction bytes the map points at, so a run
// from an image executes the machine code itself.
#include "image.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "encode.h"
#include "sim.h"
#include "text.h"

namespace ovik96::sim {
namespace {

// Converts a ProgramData to an Intel HEX text and a map text, and the two files back to a Program.
// On the way back load_image has read_hex fill the 64 KiB image and a bitmap of the addresses it
// sets, then MapReader checks each data or instruction record against that bitmap as it arrives,
// so the image must be read first. Decoding waits until the last map record is in. Input that
// breaks a rule ends in a LoadError naming the file, and the line where one applies. The first map
// line must equal this string exactly; write_map and MapReader share it.
constexpr const char* kMapMagic = "ovik96-map 1";

// The map's word for a segment, which MapReader::segment turns back. A new segment needs a case
// here and a branch there; without the case it would be written as CSEG.
auto segment_name(Segment s) -> const char* {
  switch (s) {
    case Segment::Reg: return "RSEG";
    case Segment::Data: return "DSEG";
    case Segment::Code: return "CSEG";
  }
  return "CSEG";
}

auto width_name(Width w) -> const char* {
  switch (w) {
    case Width::Byte: return "byte";
    case Width::Word: return "word";
    case Width::Long: return "long";
  }
  return "word";
}

// Values from 0 to FFFFh become four hexadecimal digits with an h, others signed decimal: 128
// gives 0080h, while 65536 and -1 stay as they are. The suffix is what lets map_number tell the
// two forms apart.
auto value_text(std::int64_t v) -> std::string {
  if (v >= 0 && v <= 0xFFFF) return hex(static_cast<std::uint32_t>(v), 4) + "h";
  return std::to_string(v);
}

// Writes the FILE:LINE pair that MapReader::source_line splits at the colon. FILE is an index into
// the file records, not a name.
auto line_ref(const ProgramData& p, std::uint32_t line) -> std::string {
  const SourceLine& l = p.lines.at(line);
  return std::to_string(l.file) + ":" + std::to_string(l.number);
}

// Appends one record to `out`. `data` may be null when n is 0, as for the end-of-file record,
// because the loop then never touches it.
void hex_record(std::string& out, std::uint32_t address, std::uint8_t type, const std::uint8_t* data,
                std::uint32_t n) {
  std::uint32_t sum = n + (address >> 8) + (address & 0xFF) + type;
  out += ':' + hex(n, 2) + hex(address & 0xFFFF, 4) + hex(type, 2);
  for (std::uint32_t k = 0; k < n; ++k) {
    out += hex(data[k], 2);
    sum += data[k];
  }
  // The two's complement makes all bytes of the record add up to 0 modulo 256, which read_hex
  // tests. The end-of-file record sums to 1 and gets FFh; the outer mask turns 100h into 0 when
  // the low byte of the sum is already 0.
  out += hex((0x100 - (sum & 0xFF)) & 0xFF, 2);
  out += "\r\n";
}

// Returns the byte written as two digits at `at` and `at + 1`, or -1 if either is not hexadecimal.
// The length is not checked here: the caller must keep at + 1 inside s.
auto hex_value(std::string_view s, std::size_t at) -> int {
  auto digit = [](char c) -> int {
    auto uc = static_cast<unsigned char>(c);
    if (std::isdigit(uc)) return c - '0';
    if (std::isxdigit(uc)) return std::tolower(uc) - 'a' + 10;
    return -1;
  };
  int hi = digit(s[at]);
  int lo = digit(s[at + 1]);
  return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

// A number of the map: hexadecimal with an h suffix, or signed decimal.
auto map_number(const std::string& t, std::int64_t& v) -> bool {
  // The limit of 12 characters keeps v from overflowing: 11 hexadecimal digits before the h need
  // 44 bits, and 12 decimal digits stay below 10^12.
  if (t.empty() || t.size() > 12) return false;
  bool is_hex = t.back() == 'h' || t.back() == 'H';
  std::string_view digits(t);
  if (is_hex) digits.remove_suffix(1);
  // A minus sign counts only in decimal. In "-5h" it stays in the digits and the loop rejects it.
  bool negative = !is_hex && !digits.empty() && digits.front() == '-';
  if (negative) digits.remove_prefix(1);
  if (digits.empty()) return false;
  v = 0;
  for (char c : digits) {
    auto uc = static_cast<unsigned char>(c);
    // Letters are digits only under the h suffix, so "1Ah" is 26 and "1A" is refused.
    int d = std::isdigit(uc) ? c - '0' : (is_hex && std::isxdigit(uc)) ? std::tolower(uc) - 'a' + 10 : -1;
    if (d < 0) return false;
    v = v * (is_hex ? 16 : 10) + d;
  }
  if (negative) v = -v;
  return true;
}

auto read_whole(const std::string& path, std::string& text) -> bool {
  // The error_code overload reports a missing path as false instead of throwing, and the test also
  // turns away directories before a stream is opened on them.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Splits at line feeds and drops one carriage return before each, so CRLF and LF files read alike.
// Blank lines are kept, which lets callers use index + 1 as the line number in messages; a final
// line feed adds no extra empty line.
auto lines_of(const std::string& text) -> std::vector<std::string> {
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t nl = text.find('\n', pos);
    std::size_t stop = nl == std::string::npos ? text.size() : nl;
    std::string line = text.substr(pos, stop - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(std::move(line));
    pos = nl == std::string::npos ? text.size() : nl + 1;
  }
  return out;
}

// Reads the map into `data` and builds the decoded program from `data.image`.
class MapReader {
 public:
  // Keeps references to `data` and `given`, so both must outlive the reader. It expects data.image
  // and `given` filled by read_hex, and data.index_of holding -1 for all 64 KiB of addresses.
  MapReader(ProgramData& data, std::string name, const std::vector<bool>& given)
      : d_(data), name_(std::move(name)), given_(given) {}

  void read(const std::string& text) {
    std::vector<std::string> lines = lines_of(text);
    if (lines.empty() || lines[0] != kMapMagic) {
      throw LoadError(name_ + ":1: error: not a map of ovik96-asm (the first line is not '" + kMapMagic + "')");
    }
    for (std::size_t k = 1; k < lines.size(); ++k) {
      number_ = static_cast<std::uint32_t>(k + 1);
      std::string_view body = trim(lines[k]);
      if (body.empty() || body[0] == ';') continue;
      record(std::string(body));
    }
    finish();
  }

 private:
  // Reports the map line in number_, so that must be set before anything that can fail. Being
  // noreturn, it lets segment() end without a return value.
  [[noreturn]] void fail(const std::string& message) const {
    throw LoadError(name_ + ":" + std::to_string(number_) + ": error: " + message);
  }

  auto word(std::istringstream& in, const char* what) -> std::string {
    std::string w;
    if (!(in >> w)) fail(std::string("the record ends before its ") + what);
    return w;
  }

  auto number(std::istringstream& in, const char* what, std::int64_t lo, std::int64_t hi) -> std::int64_t {
    std::string w = word(in, what);
    std::int64_t v = 0;
    if (!map_number(w, v) || v < lo || v > hi) fail(std::string("bad ") + what + " '" + w + "'");
    return v;
  }

  auto segment(std::istringstream& in) -> Segment {
    std::string w = word(in, "segment");
    if (w == "RSEG") return Segment::Reg;
    if (w == "DSEG") return Segment::Data;
    // write_map puts "-" where an equ has no segment to show; it reads back as Code.
    if (w == "CSEG" || w == "-") return Segment::Code;
    fail("bad segment '" + w + "'");
  }

  // FILE:LINE -> a line of its own in the program, with `text`.
  auto source_line(std::istringstream& in, std::string text) -> std::uint32_t {
    std::string w = word(in, "file and line");
    std::size_t colon = w.find(':');
    std::int64_t file = 0;
    std::int64_t number = 0;
    // The file must already be listed, so file records have to come before the records that refer
    // to them. The upper bound keeps the line number within the 32 bits it is cast to.
    if (colon == std::string::npos || !map_number(w.substr(0, colon), file) ||
        !map_number(w.substr(colon + 1), number) || file < 0 ||
        static_cast<std::size_t>(file) >= d_.files.size() || number < 1 || number > 0xFFFFFFF) {
      fail("bad file and line '" + w + "'");
    }
    // Each call appends an entry, even for a source line seen before, so an index returned here
    // belongs to one record and can carry that instruction's own text.
    d_.lines.push_back({static_cast<std::uint32_t>(file), static_cast<std::uint32_t>(number), std::move(text), {}, false});
    return static_cast<std::uint32_t>(d_.lines.size() - 1);
  }

  void record(const std::string& body) {
    std::istringstream in(body);
    std::string kind;
    in >> kind;
    if (kind == "file") {
      std::int64_t index = number(in, "file number", 0, 0xFFFF);
      // Demanding the next free number makes FILE equal to the position in d_.files, so it can be
      // used as an index directly.
      if (static_cast<std::size_t>(index) != d_.files.size()) fail("files must be numbered 0, 1, ... in order");
      std::string rest;
      // The rest of the line is the name, so a file name may contain spaces.
      std::getline(in, rest);
      std::string name(trim(rest));
      if (name.empty()) fail("the record ends before its file name");
      d_.files.push_back(name);
    } else if (kind == "origin") {
      d_.origin = static_cast<std::uint16_t>(number(in, "origin", 0, 0xFFFF));
      origin_set_ = true;
    } else if (kind == "symbol") {
      std::string name = word(in, "name");
      SymbolInfo s;
      s.spelling = name;
      s.value = static_cast<std::int32_t>(number(in, "value", -2147483647LL, 2147483647LL));
      s.segment = segment(in);
      std::string k = word(in, "kind");
      if (k != "label" && k != "equ") fail("bad symbol kind '" + k + "'");
      s.is_label = k == "label";
      std::string w = word(in, "storage width");
      // "-" means that no storage is declared; the width then falls back to Word and has_storage
      // stays false.
      s.has_storage = w != "-";
      if (w == "byte") s.width = Width::Byte;
      else if (w == "word" || w == "-") s.width = Width::Word;
      else if (w == "long") s.width = Width::Long;
      else fail("bad storage width '" + w + "'");
      s.count = static_cast<std::uint32_t>(number(in, "count", 0, 0x10000));
      s.line = source_line(in, {});
      // Keys are lower case, so two spellings that differ only in case count as the same name. The
      // spelling itself is kept in the SymbolInfo.
      if (!d_.symbols.emplace(lower(name), s).second) fail("the name '" + name + "' is in the map twice");
      symbol_order_.push_back(lower(name));
    } else if (kind == "storage") {
      Placement pl;
      pl.first = static_cast<std::uint32_t>(number(in, "address", 0, 0xFFFF));
      pl.size = static_cast<std::uint32_t>(number(in, "size", 1, 0x10000));
      // A block may end exactly at the top: FFFFh with size 1 gives 10000h and passes, size 2 does
      // not. finish() indexes its 64 Ki bitmap with this range.
      if (pl.first + pl.size > 0x10000) fail("the storage runs past FFFFh");
      pl.segment = segment(in);
      std::string f = word(in, "kind");
      if (f != "data" && f != "reserved") fail("bad storage kind '" + f + "'");
      pl.filled = f == "data";
      pl.line = source_line(in, {});
      d_.placements.push_back(pl);
      // Reserved storage has no bytes in the image, so only data is checked.
      if (pl.filled) require_bytes(pl.first, pl.size, "data");
    } else if (kind == "insn") {
      Pending p;
      p.address = static_cast<std::uint32_t>(number(in, "address", 0, 0xFFFF));
      p.size = static_cast<std::uint32_t>(number(in, "size", 1, kMaxInsnBytes));
      std::string where_word = word(in, "file and line");
      std::string operand = word(in, "operand");
      std::string rest;
      std::getline(in, rest);
      std::string text(trim(rest));
      if (text.empty()) fail("the record ends before the instruction's text");
      // The text comes last because it may hold spaces, but source_line needs it along with the
      // position. The FILE:LINE word is therefore saved and parsed from a stream of its own once
      // the text is known.
      std::istringstream again(where_word);
      p.line = source_line(again, text);
      p.operand = operand == "-" ? std::string() : operand;
      // Decoding happens in finish(), long after this record; the saved number lets its errors
      // still point here.
      p.map_line = number_;
      require_bytes(p.address, p.size, "instruction");
      Placement pl;
      pl.first = p.address;
      pl.size = p.size;
      pl.segment = Segment::Code;
      pl.is_code = true;
      pl.filled = true;
      pl.line = p.line;
      d_.placements.push_back(pl);
      insns_.push_back(std::move(p));
    } else {
      fail("unknown record '" + kind + "'");
    }
  }

  // Gaps in the image read as zero bytes, so `given_` has to tell them from real ones. finish()
  // makes the opposite check, for image bytes that no record places.
  void require_bytes(std::uint32_t first, std::uint32_t size, const char* what) {
    for (std::uint32_t a = first; a < first + size; ++a) {
      if (!given_[a]) fail("the image gives no byte at " + hex(a, 4) + "h of this " + what);
    }
  }

  struct Pending {
    std::uint32_t address = 0;
    std::uint32_t size = 0;
    std::uint32_t line = 0;
    std::uint32_t map_line = 0;
    std::string operand;
  };

  // Works in two passes over the instructions: the first gives every address its index, the second
  // decodes. A jump can then go to an instruction that stands later in the map.
  void finish() {
    if (!origin_set_) throw LoadError(name_ + ": error: the map has no origin record");
    // Every byte of the image must be something the map places.
    std::vector<bool> placed(0x10000, false);
    for (const Placement& pl : d_.placements) {
      for (std::uint32_t a = pl.first; a < pl.first + pl.size; ++a) placed[a] = true;
    }
    for (std::uint32_t a = 0; a < 0x10000; ++a) {
      if (given_[a] && !placed[a]) {
        throw LoadError(name_ + ": error: the image has a byte at " + hex(a, 4) +
                        "h that the map does not place (are the image and the map of one program?)");
      }
    }
    for (std::size_t i = 0; i < insns_.size(); ++i) {
      const Pending& p = insns_[i];
      if (d_.index_of[p.address] >= 0) {
        number_ = p.map_line;
        fail("two instructions at " + hex(p.address, 4) + "h");
      }
      d_.index_of[p.address] = static_cast<std::int32_t>(i);
    }
    d_.code.resize(insns_.size());
    for (std::size_t i = 0; i < insns_.size(); ++i) {
      const Pending& p = insns_[i];
      number_ = p.map_line;
      MachineInsn mi;
      std::string why;
      std::uint32_t n = decode(d_.image.data(), p.address, mi, why);
      if (n == 0) fail("the image's bytes at " + hex(p.address, 4) + "h are not an instruction: " + why);
      // The successor is found at address + size, so a size differing from the decoded length
      // would lead to the wrong following instruction.
      if (n != p.size) {
        fail("the instruction at " + hex(p.address, 4) + "h is " + std::to_string(n) + " bytes long, the map says " +
             std::to_string(p.size));
      }
      std::string bad = check_registers(mi);
      if (!bad.empty()) fail("the instruction at " + hex(p.address, 4) + "h: " + bad);
      Inst in = make_inst(mi, p.address, p.size);
      if (displacement_bits(*mi.def) > 0) {
        // Targets are stored as instruction indexes, not addresses. The mask wraps the address to
        // 16 bits before the lookup.
        in.target = d_.index_of[mi.target & 0xFFFF];
        if (in.target < 0) {
          fail("the jump at " + hex(p.address, 4) + "h goes to " + hex(mi.target, 4) + "h, which is not an instruction");
        }
      }
      record_sfr_uses(mi, static_cast<std::uint32_t>(i), d_.sfr_uses);
      std::uint32_t after = p.address + p.size;
      // An instruction ending at FFFFh has no successor, and one followed by data or a gap finds
      // -1. Both become kFellOff, which is not an error at load time.
      in.next = after <= 0xFFFF ? d_.index_of[after] : kFellOff;
      if (in.next < 0) in.next = kFellOff;
      d_.code[i] = in;
      // These four lists run parallel to d_.code: entry i of each describes instruction i, so they
      // must grow together and in the same order.
      d_.inst_address.push_back(static_cast<std::uint16_t>(p.address));
      d_.inst_size.push_back(static_cast<std::uint8_t>(p.size));
      d_.inst_line.push_back(p.line);
      d_.inst_operand.push_back(p.operand);
    }
    std::int32_t entry = d_.index_of[d_.origin];
    if (entry < 0) throw LoadError(name_ + ": error: no instruction at the code origin " + hex(d_.origin, 4) + "h");
    d_.entry = entry;
    // Names of register-file words for the trace: the first RSEG label of each.
    for (const std::string& key : symbol_order_) {
      const SymbolInfo& s = d_.symbols.at(key);
      // Only even addresses from 0 to FFh name a word; a label at 20h fills slot 16. Going through
      // symbol_order_ makes the earliest record win when labels share an address.
      if (!s.is_label || s.segment != Segment::Reg || s.value < 0 || s.value > 0xFF || (s.value & 1)) continue;
      std::string& slot = d_.word_names[static_cast<std::size_t>(s.value / 2)];
      if (slot.empty()) slot = s.spelling;
    }
    for (std::size_t w = 0; w < 128; ++w) {
      // Words without a label get their address as a name: slot 16 becomes r20h.
      if (d_.word_names[w].empty()) d_.word_names[w] = "r" + hex(static_cast<std::uint32_t>(2 * w), 2) + "h";
    }
  }

  ProgramData& d_;
  std::string name_;
  const std::vector<bool>& given_;
  std::uint32_t number_ = 0;
  bool origin_set_ = false;
  std::vector<Pending> insns_;
  std::vector<std::string> symbol_order_;
};

}  // namespace

// Marks the filled addresses first and then cuts runs from them, so neighbouring placements merge
// and their order does not matter. Reserved storage leaves a gap.
auto write_hex(const ProgramData& p) -> std::string {
  std::vector<bool> given(0x10000, false);
  for (const Placement& pl : p.placements) {
    if (!pl.filled) continue;
    for (std::uint32_t a = pl.first; a < pl.first + pl.size && a < 0x10000; ++a) given[a] = true;
  }
  std::string out;
  std::uint32_t a = 0;
  while (a < 0x10000) {
    if (!given[a]) {
      ++a;
      continue;
    }
    // A run ends at a gap or after 16 bytes: 20 bytes from 0100h give a record of 16 at 0100h and
    // one of 4 at 0110h.
    std::uint32_t n = 0;
    while (n < kHexRecordBytes && a + n < 0x10000 && given[a + n]) ++n;
    hex_record(out, a, 0x00, p.image.data() + a, n);
    a += n;
  }
  hex_record(out, 0, 0x01, nullptr, 0);
  return out;
}

auto write_map(const ProgramData& p) -> std::string {
  std::ostringstream out;
  out << kMapMagic << "\r\n";
  out << "; the map of " << (p.files.empty() ? std::string("?") : p.files.front())
      << ": what the bytes of its image are (ovik96-sim --hex IMAGE --map MAP)\r\n";
  out << "origin " << hex(p.origin, 4) << "h\r\n";
  for (std::size_t f = 0; f < p.files.size(); ++f) out << "file " << f << ' ' << p.files[f] << "\r\n";
  out << "; symbol NAME VALUE SEGMENT KIND STORAGE COUNT FILE:LINE\r\n";
  // Sorting by line index, then by key, fixes the order of the symbol records. The reader depends
  // on it when several labels name the same register word.
  std::vector<std::pair<std::uint32_t, std::string>> by_line;
  for (const auto& [key, s] : p.symbols) by_line.emplace_back(s.line, key);
  std::sort(by_line.begin(), by_line.end());
  for (const auto& [line, key] : by_line) {
    const SymbolInfo& s = p.symbols.at(key);
    out << "symbol " << s.spelling << ' ' << value_text(s.value) << ' ' << (s.is_label ? segment_name(s.segment) : "-") << ' '
        << (s.is_label ? "label" : "equ") << ' ' << (s.has_storage ? width_name(s.width) : "-") << ' '
        << (s.has_storage ? s.count : 0) << ' ' << line_ref(p, s.line) << "\r\n";
  }
  out << "; storage FIRST SIZE SEGMENT KIND FILE:LINE\r\n";
  for (const Placement& pl : p.placements) {
    // Code is left out here because reading an insn record creates its placement again.
    if (pl.is_code) continue;
    out << "storage " << hex(pl.first, 4) << "h " << pl.size << ' ' << segment_name(pl.segment) << ' '
        << (pl.filled ? "data" : "reserved") << ' ' << line_ref(p, pl.line) << "\r\n";
  }
  out << "; insn ADDRESS SIZE FILE:LINE OPERAND TEXT\r\n";
  for (std::size_t i = 0; i < p.code.size(); ++i) {
    // An empty operand is written as "-", since the reader splits these fields at blanks and would
    // otherwise take the text for the operand.
    const std::string& operand = p.inst_operand[i];
    out << "insn " << hex(p.inst_address[i], 4) << "h " << static_cast<int>(p.inst_size[i]) << ' '
        << line_ref(p, p.inst_line[i]) << ' ' << (operand.empty() ? "-" : operand) << ' '
        << p.lines[p.inst_line[i]].text << "\r\n";
  }
  return out.str();
}

void read_hex(const std::string& text, const std::string& name, std::vector<std::uint8_t>& image,
              std::vector<bool>& given) {
  image.assign(0x10000, 0);
  given.assign(0x10000, false);
  std::vector<std::string> lines = lines_of(text);
  std::uint32_t base = 0;
  bool ended = false;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    auto fail = [&](const std::string& message) {
      throw LoadError(name + ":" + std::to_string(k + 1) + ": error: " + message);
    };
    std::string_view rec = trim(lines[k]);
    if (rec.empty()) continue;
    if (ended) fail("text after the end-of-file record");
    if (rec[0] != ':') fail("a record starts with ':'");
    // The shortest record is a colon and five bytes (count, two of address, type, checksum), 11
    // characters. Pairs after the colon make the total odd. This guarantees the fixed bytes read
    // below.
    if (rec.size() < 11 || rec.size() % 2 == 0) fail("a record has an odd number of digits or is too short");
    std::vector<std::uint8_t> bytes;
    for (std::size_t at = 1; at + 1 < rec.size(); at += 2) {
      int v = hex_value(rec, at);
      if (v < 0) fail("'" + std::string(rec.substr(at, 2)) + "' is not a hexadecimal byte");
      bytes.push_back(static_cast<std::uint8_t>(v));
    }
    const std::uint32_t count = bytes[0];
    if (bytes.size() != count + 5) {
      fail("the record says " + std::to_string(count) + " data bytes but holds " + std::to_string(bytes.size() - 5));
    }
    std::uint32_t sum = 0;
    for (std::uint8_t b : bytes) sum += b;
    if ((sum & 0xFF) != 0) fail("bad checksum " + hex(bytes.back(), 2) + "h");
    const std::uint32_t offset = (static_cast<std::uint32_t>(bytes[1]) << 8) | bytes[2];
    const std::uint8_t type = bytes[3];
    const std::uint8_t* data = bytes.data() + 4;
    switch (type) {
      case 0x00:
        for (std::uint32_t i = 0; i < count; ++i) {
          // The base stays in force until the next extended address record. A type 02 value of
          // 0100h gives base 1000h, so offset 0020h lands at 1020h; any nonzero type 04 value puts
          // data beyond FFFFh and fails.
          std::uint32_t a = base + offset + i;
          if (a > 0xFFFF) fail("data at " + hex(a, 5) + "h lies beyond the 64 KiB of the chip");
          if (given[a]) fail("the address " + hex(a, 4) + "h is given twice");
          image[a] = data[i];
          given[a] = true;
        }
        break;
      case 0x01:
        if (count != 0) fail("the end-of-file record holds data");
        ended = true;
        break;
      case 0x02:
      case 0x04:
        if (count != 2) fail("an extended address record holds 2 bytes");
        base = ((static_cast<std::uint32_t>(data[0]) << 8) | data[1]) << (type == 0x02 ? 4 : 16);
        break;
      case 0x03:
      case 0x05:
        break;  // a start address: the run starts at the code origin of the map
      default: fail("unknown record type " + hex(type, 2) + "h");
    }
  }
  // The end record is required because a file cut off between two records would otherwise look
  // complete.
  if (!ended) throw LoadError(name + ": error: no end-of-file record (the image may be cut short)");
}

auto load_image(const std::string& hex_path, const std::string& map_path) -> Program {
  std::string hex_text;
  if (!read_whole(hex_path, hex_text)) throw LoadError(hex_path + ": error: cannot open file");
  std::string map_text;
  if (!read_whole(map_path, map_text)) throw LoadError(map_path + ": error: cannot open file");
  auto data = std::make_shared<ProgramData>();
  // -1 marks an address where no instruction starts; the duplicate, jump target, successor and
  // entry lookups in finish() all rely on it.
  data->index_of.assign(0x10000, -1);
  std::vector<bool> given;
  read_hex(hex_text, hex_path, data->image, given);
  MapReader reader(*data, map_path, given);
  reader.read(map_text);
  return Program(data);
}

}  // namespace ovik96::sim
