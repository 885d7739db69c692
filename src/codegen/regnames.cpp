// Register-file names: the fixed 8086-style names, "r%02Xh" for the other
// words of the register block and below it, and a declared word plus an
// offset above it.
#include <cstdio>
#include <cstring>

#include "codegen/codegen.h"

namespace ovik {

const char* NameRing::name(uint16_t address, bool word) {
  // The names of the register file are made once and then looked up.
  if (address < kTabled) {
    std::array<char, 12>& entry = tabled_[word ? 1 : 0][address];
    if (entry[0] == '\0') entry = make(address, word);
    return entry.data();
  }
  index_ = (index_ + 1) % 16;
  buffers_[index_] = make(address, word);
  return buffers_[index_].data();
}

std::array<char, 12> NameRing::make(uint16_t address, bool word) {
  std::array<char, 12> made{};
  char* buf = made.data();
  const char* fixed = nullptr;
  switch (address) {
    case 0x20: fixed = "bp"; break;
    case 0x22: fixed = word ? "bx" : "bl"; break;
    case 0x23: fixed = word ? nullptr : "bh"; break;
    case 0x24: fixed = word ? "ax" : "al"; break;
    case 0x25: fixed = word ? nullptr : "ah"; break;
    case 0x26: fixed = word ? "dx" : "dl"; break;
    case 0x27: fixed = word ? nullptr : "dh"; break;
    case 0x28: fixed = word ? "cx" : "cl"; break;
    case 0x29: fixed = word ? nullptr : "ch"; break;
    default: break;
  }
  if (fixed) {
    std::memcpy(buf, fixed, 3);
    return made;
  }
  // The register block declares words up to r2Eh. A byte half of r2Ah, r2Ch
  // or r2Eh, and every address above, is named from a declared word, as
  // `bh` is `bx+1`: r2Ah+1, r2Eh+2 (30h), r2Eh+4 (32h) ...
  if (address == 0x2B || address == 0x2D || address == 0x2F || address > 0x2F) {
    const unsigned base = address > 0x2F ? 0x2Eu : address - 1u;
    std::snprintf(buf, made.size(), "r%02Xh+%u", base, address - base);
    return made;
  }
  static const char kHex[] = "0123456789ABCDEF";
  char digits[4];
  int n = 0;
  unsigned v = address;
  do {
    digits[n++] = kHex[v & 0xF];
    v >>= 4;
  } while (v != 0);
  if (n < 2) digits[n++] = '0';
  int p = 0;
  buf[p++] = 'r';
  while (n > 0) buf[p++] = digits[--n];
  buf[p++] = 'h';
  buf[p] = '\0';
  return made;
}

void CodeGen::emit(std::string_view tmpl, std::initializer_list<FmtArg> args) {
  if (!label_suffix_.empty() && tmpl.find("ll%d") != std::string_view::npos) {
    out_.write_format(label_template(tmpl), args);
  } else {
    out_.write_format(tmpl, args);
  }
}

// Every label name of the output ("ll%d", "nll%d") is written by a template
// that holds "ll%d"; in a unit each one gets the unit's suffix here.
std::string CodeGen::label_template(std::string_view tmpl) const {
  std::string t;
  for (size_t at = 0;;) {
    size_t found = tmpl.find("ll%d", at);
    if (found == std::string_view::npos) {
      t.append(tmpl.substr(at));
      return t;
    }
    t.append(tmpl.substr(at, found + 4 - at));
    t.append(label_suffix_);
    at = found + 4;
  }
}

void CodeGen::set_unit_name(std::string_view unit) {
  if (label_suffix_.empty()) label_suffix_ = "@" + std::string(unit);
}

}  // namespace ovik
