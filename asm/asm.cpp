// The assembler: the simulator's front end lays the text out (with its checks
// and jump rewriting) and encodes it; this file turns the result into the
// image, the map and the listing.
#include "asm.h"

#include <map>
#include <sstream>

#include "image.h"
#include "machine.h"
#include "text.h"

namespace ovik96::assembler {
namespace {

// Has the simulator's front end load a file or a text and turns the resulting program into one
// Assembly. Both entry points translate their options, load, and meet in build, so the image, the
// listing and the map describe the same layout. The image and the map come straight from the sim
// writers; the listing is made here, by indexing placements, symbols and rewrites by source line
// and then walking the lines in order. A sim::LoadError passes through to the caller.
constexpr std::size_t kBytesPerRow = 8;
constexpr std::size_t kSourceColumn = 40;

auto expand_tabs(std::string_view s) -> std::string {
  std::string out;
  for (char c : s) {
    if (c == '\t') {
      // A tab adds at least one blank and then fills up to the next multiple of 8: "start:" grows
      // from 6 to 8 columns, a text already 8 long to 16.
      do out += ' ';
      while (out.size() % 8 != 0);
    } else {
      out += c;
    }
  }
  return out;
}

auto build(sim::Program program) -> Assembly {
  Assembly a{program, sim::write_hex(program.data()), listing_of(program), sim::write_map(program.data())};
  return a;
}

auto load_options(Options options) -> sim::LoadOptions {
  sim::LoadOptions o;
  o.relax = options.relax;
  return o;
}

}  // namespace

auto assemble_file(const std::string& path, Options options) -> Assembly {
  return build(sim::load_file(path, load_options(options)));
}

auto assemble_text(std::string_view text, const std::string& name, Options options) -> Assembly {
  return build(sim::load_text(text, name, load_options(options)));
}

auto listing_of(const sim::Program& program) -> std::string {
  const sim::ProgramData& p = program.data();
  std::map<std::uint32_t, const sim::Placement*> placed;
  for (const sim::Placement& pl : p.placements) placed.emplace(pl.line, &pl);
  std::map<std::uint32_t, const sim::SymbolInfo*> defined;
  // emplace keeps the first entry for a line, so of several symbols on one line the first in
  // p.symbols order is shown.
  for (const auto& [key, s] : p.symbols) defined.emplace(s.line, &s);
  std::map<std::uint32_t, std::string> rewritten(p.rewrites.begin(), p.rewrites.end());

  std::ostringstream out;
  out << "ovik96-asm " << kAsmVersion << "  listing of " << (p.files.empty() ? std::string() : p.files.front())
      << "\r\n\r\n";
  auto row = [&](const std::string& address, const std::string& bytes, const std::string& source,
                 const std::string& where) {
    std::string line = address;
    line.resize(6, ' ');
    line += bytes;
    if (!source.empty() || !where.empty()) {
      line.resize(6 + 3 * kBytesPerRow + 1, ' ');
      line += source;
      if (!where.empty()) {
        // Padding only widens the line, so a source longer than 40 columns stays whole and pushes
        // the file and line to the right.
        if (line.size() < 6 + 3 * kBytesPerRow + 1 + kSourceColumn) line.resize(6 + 3 * kBytesPerRow + 1 + kSourceColumn, ' ');
        line += "  " + where;
      }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << "\r\n";
  };
  row("ADDR", "BYTES", "SOURCE", "FILE:LINE");
  for (std::uint32_t i = 0; i < p.lines.size(); ++i) {
    const sim::SourceLine& l = p.lines[i];
    // i counts the skipped pieces too, because the three maps are keyed by the index in p.lines.
    if (l.piece) continue;
    std::string address;
    std::vector<std::string> rows;  // the bytes, kBytesPerRow a row
    std::uint32_t first = 0;
    if (auto it = placed.find(i); it != placed.end()) {
      const sim::Placement& pl = *it->second;
      first = pl.first;
      address = sim::hex(pl.first, 4);
      // Storage that is placed but not filled, such as DSB 200, shows its address and no bytes.
      if (pl.filled) {
        for (std::uint32_t k = 0; k < pl.size; ++k) {
          if (k % kBytesPerRow == 0) rows.emplace_back();
          if (!rows.back().empty()) rows.back() += ' ';
          rows.back() += sim::hex(p.image[(pl.first + k) & 0xFFFF], 2);
        }
      }
    } else if (auto d = defined.find(i); d != defined.end()) {
      const sim::SymbolInfo& s = *d->second;
      if (s.is_label) {
        address = sim::hex(static_cast<std::uint32_t>(s.value) & 0xFFFF, 4);
      } else {
        // The "=" sets a constant apart from an address: 5 prints as =0005, and -1, being outside
        // 0 to FFFFh, as =-1.
        address = s.value >= 0 && s.value <= 0xFFFF ? "=" + sim::hex(static_cast<std::uint32_t>(s.value), 4)
                                                    : "=" + std::to_string(s.value);
      }
    }
    row(address, rows.empty() ? std::string() : rows.front(), expand_tabs(l.source), p.where(i));
    for (std::size_t r = 1; r < rows.size(); ++r) {
      // Row r starts 8 * r bytes on: ten bytes at 214Eh continue at 2156h.
      row(sim::hex(first + static_cast<std::uint32_t>(r * kBytesPerRow), 4), rows[r], {}, {});
    }
    if (auto r = rewritten.find(i); r != rewritten.end()) row({}, {}, "; rewritten: " + r->second, {});
  }
  if (!p.rewrites.empty()) {
    out << "\r\n" << p.rewrites.size() << (p.rewrites.size() == 1 ? " jump" : " jumps")
        << " rewritten to reach the target\r\n";
  }
  return out.str();
}

}  // namespace ovik96::assembler
