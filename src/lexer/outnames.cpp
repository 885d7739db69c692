// The names the assembler output defines itself, and the check that keeps a
// user's name from standing for one of them.
#include <array>
#include <cctype>

#include "common/format.h"

#include "lexer/lexer.h"

namespace ovik {

namespace {

// Register-file names of the register block and their byte halves.
constexpr std::array<std::string_view, 15> kRegisters = {
    "r0", "sp", "bp", "bx", "bl", "bh", "ax", "al", "ah", "dx", "dl", "dh", "cx", "cl", "ch"};

// Every MCS-96 mnemonic (8096 and 80C196 families) and the directives of the
// output's assembler text, lower case.
constexpr std::string_view kMnemonics[] = {
    "add", "addb", "addc", "addcb", "and", "andb", "bmov", "bmovi", "br", "clr", "clrb", "clrc", "clrvt",
    "cmp", "cmpb", "cmpl", "dec", "decb", "di", "div", "divb", "divu", "divub", "djnz", "djnzw", "dpts",
    "ei", "epts", "ext", "extb", "idlpd", "inc", "incb", "jbc", "jbs", "jc", "je", "jge", "jgt", "jh",
    "jle", "jlt", "jnc", "jne", "jnh", "jnst", "jnv", "jnvt", "jst", "jv", "jvt", "lcall", "ld", "ldb",
    "ldbse", "ldbze", "ljmp", "mul", "mulb", "mulu", "mulub", "neg", "negb", "nop", "norml", "not", "notb",
    "or", "orb", "pop", "popa", "popf", "push", "pusha", "pushf", "ret", "rst", "scall", "setc", "shl",
    "shlb", "shll", "shr", "shra", "shrab", "shral", "shrb", "shrl", "sjmp", "skip", "st", "stb", "sub",
    "subb", "subc", "subcb", "tijmp", "trap", "xch", "xchb", "xor", "xorb",
    // Directives: those the output writes, and the family assembler's others.
    "cseg", "dseg", "rseg", "oseg", "kseg", "org", "dsb", "dsw", "dsd", "dsl", "db", "dw", "dcb", "dcw",
    "dcl", "equ", "set", "end", "include", "public", "extrn", "module"};

bool same_folded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

bool folded_prefix(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && same_folded(s.substr(0, prefix.size()), prefix);
}

bool is_hex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// "ll" or "nll" and a label number (no leading zero).
bool is_label_name(std::string_view s) {
  size_t n = folded_prefix(s, "nll") ? 3 : folded_prefix(s, "ll") ? 2 : 0;
  if (n == 0 || s.size() == n || s[n] == '0') return false;
  for (size_t i = n; i < s.size(); ++i)
    if (!is_digit(s[i])) return false;
  return true;
}

// A register-file word or byte by its address: "r" two hex digits "h".
bool is_register_address_name(std::string_view s) {
  return s.size() == 4 && folded_prefix(s, "r") && is_hex(s[1]) && is_hex(s[2]) && folded_prefix(s.substr(3), "h");
}

bool is_output_name(std::string_view s) {
  if (is_label_name(s) || is_register_address_name(s) || same_folded(s, "_main")) return true;
  for (std::string_view r : kRegisters)
    if (same_folded(s, r)) return true;
  for (std::string_view m : kMnemonics)
    if (same_folded(s, m)) return true;
  return false;
}

}  // namespace

void SymbolTable::check_output_name(SymbolIndex i, NameUse use) const {
  const std::string_view s = spelling(i);
  bool clash = false;
  switch (use) {
    case NameUse::kAlone: clash = is_output_name(s); break;
    case NameUse::kTopFunction: clash = is_output_name(s) || same_folded(s, "main"); break;
    case NameUse::kTopProcedure: clash = same_folded(s, "main"); break;
    case NameUse::kQualified: clash = is_label_name(s); break;
  }
  if (clash) diag_.fatal_error(format(msg::kOutputName, {s}));
}

}  // namespace ovik
