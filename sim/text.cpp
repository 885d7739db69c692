// Line syntax of the assembler text:
//   line     = [ name ":" ] [ statement ] [ ";" comment ]
//   statement = name "EQU" expr | keyword [ operand { "," operand } ]
//   operand  = "#" expr | "[" primary [ ("+"|"-") sum ] "]" [ "+" ] | expr [ "[" primary "]" ]
//   expr     = sum
//   sum      = unary { ("+"|"-") unary }
//   unary    = ("-"|"+") unary | primary
//   primary  = number | name | "(" sum ")"
// Numbers are decimal, or hexadecimal with an h suffix and a leading digit.
#include "text.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

namespace ovik96::sim {
namespace {

// Turns one line of assembler text into a label, a keyword and operands, without checking the
// keyword or looking up names. parse_line cuts the comment off, tokenize splits what is left into
// tokens ending with an End token, and Parser reads them from left to right by recursive descent.
// Expressions are not computed: they become a flat list of signed terms, kept next to their text
// without blanks. Malformed input leaves by a thrown LineError, so no half-parsed line is
// returned. kMaxNesting bounds the recursion.
constexpr int kMaxNesting = 32;

// The cast matters: a plain char may be negative for bytes above 7Fh, and std::isalpha is
// undefined for such values.
auto is_name_start(char c) -> bool {
  return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '@' || c == '?';
}
// Digits count only after the first character, which is why 0FFh is a number but FFh is a name.
auto is_name_char(char c) -> bool { return is_name_start(c) || std::isdigit(static_cast<unsigned char>(c)) != 0; }

// text is a view into the line being parsed, so a token must not outlive that line. value means
// something only for Number.
struct Token {
  enum Kind : std::uint8_t { Name, Number, Punct, End } kind = End;
  std::string_view text;
  std::int32_t value = 0;
};

// Works from the left, one digit at a time: 0A5h gives 0, 10, 165. Without the h suffix a letter
// is refused, so 1F is a bad number.
auto number_value(std::string_view t) -> std::int32_t {
  bool hex = t.size() > 1 && (t.back() == 'h' || t.back() == 'H');
  std::string_view digits = hex ? t.substr(0, t.size() - 1) : t;
  std::int64_t v = 0;
  for (char ch : digits) {
    int d = 0;
    auto uc = static_cast<unsigned char>(ch);
    if (std::isdigit(uc)) {
      d = ch - '0';
    } else if (hex && std::isxdigit(uc)) {
      d = std::tolower(uc) - 'a' + 10;
    } else {
      throw LineError{"bad number '" + std::string(t) + "'"};
    }
    v = v * (hex ? 16 : 10) + d;
    // Checked after each digit, so v stays far below the 64-bit limit however long the number is.
    // The sign is a separate token, hence -2147483648 cannot be written as one number.
    if (v > 0x7FFFFFFF) throw LineError{"number '" + std::string(t) + "' is too large"};
  }
  return static_cast<std::int32_t>(v);
}

auto tokenize(std::string_view s) -> std::vector<Token> {
  std::vector<Token> out;
  std::size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (c == ' ' || c == '\t' || c == '\f' || c == '\v') {
      ++i;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      // Takes letters as well as digits, so that 12xyz is reported whole as a bad number instead
      // of splitting into 12 and xyz.
      std::size_t j = i;
      while (j < s.size() && is_name_char(s[j])) ++j;
      std::string_view t = s.substr(i, j - i);
      out.push_back({Token::Number, t, number_value(t)});
      i = j;
    } else if (is_name_start(c)) {
      std::size_t j = i;
      while (j < s.size() && is_name_char(s[j])) ++j;
      out.push_back({Token::Name, s.substr(i, j - i), 0});
      i = j;
    } else if (std::string_view("#[]+-(),:").find(c) != std::string_view::npos) {
      out.push_back({Token::Punct, s.substr(i, 1), 0});
      ++i;
    } else {
      auto uc = static_cast<unsigned char>(c);
      std::string shown = std::isprint(uc) ? std::string(1, c) : "\\x" + hex(uc, 2);
      throw LineError{"unexpected character '" + shown + "'"};
    }
  }
  // Parser relies on this last token: it makes the list non-empty, even for a blank line, and
  // stops the reading.
  out.push_back({Token::End, {}, 0});
  return out;
}

// Each parsing method starts at pos_ and leaves it on the first token it does not use, so the
// caller decides whether that token may follow.
class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

  // Looking past the end yields the End token, so callers can look ahead without a length check.
  auto peek(std::size_t ahead = 0) const -> const Token& {
    std::size_t k = pos_ + ahead;
    return k < t_.size() ? t_[k] : t_.back();
  }
  // The kind is tested first because the End token has an empty text, where text[0] would be out
  // of range.
  auto at_punct(char c) const -> bool {
    return peek().kind == Token::Punct && peek().text[0] == c;
  }
  auto at_end() const -> bool { return peek().kind == Token::End; }
  // Never moves beyond the End token. The reference stays valid after the step, as t_ is not
  // changed once built.
  auto take() -> const Token& {
    const Token& tok = t_[pos_];
    if (pos_ + 1 < t_.size()) ++pos_;
    return tok;
  }
  void expect(char c) {
    if (!at_punct(c)) throw LineError{std::string("expected '") + c + "' but found " + describe(peek())};
    take();
  }
  static auto describe(const Token& tok) -> std::string {
    return tok.kind == Token::End ? "the end of the line" : "'" + std::string(tok.text) + "'";
  }

  // sum = unary { ("+"|"-") unary }
  void sum(Expr& e, bool negate, int depth) {
    unary(e, negate, depth);
    while (at_punct('+') || at_punct('-')) {
      // "[bx]+" ends an operand: a "+" followed by nothing that can start a term.
      const Token& after = peek(1);
      bool term_follows = after.kind == Token::Name || after.kind == Token::Number ||
                          (after.kind == Token::Punct && std::string_view("(-+").find(after.text[0]) != std::string_view::npos);
      // In "x+" the sign stays unread, and operands() then reports it as unexpected.
      if (!term_follows) break;
      bool minus = take().text[0] == '-';
      e.text += minus ? "-" : "+";
      // Two minus signs cancel, so brackets dissolve into term signs: 5-(x-2) gives the terms +5,
      // -x, +2, while the text keeps the brackets.
      unary(e, negate != minus, depth);
    }
  }

  // unary = ("-"|"+") unary | primary
  void unary(Expr& e, bool negate, int depth) {
    // Depth grows with each bracket and each leading sign, not with the number of terms: a long
    // 1+1+1 stays at one depth, but a long row of minus signs or brackets is refused before it can
    // exhaust the stack.
    if (depth > kMaxNesting) throw LineError{"expression nested too deeply"};
    if (at_punct('-') || at_punct('+')) {
      bool minus = take().text[0] == '-';
      e.text += minus ? "-" : "+";
      unary(e, negate != minus, depth + 1);
      return;
    }
    primary(e, negate, depth);
  }

  // primary = number | name | "(" sum ")"
  void primary(Expr& e, bool negate, int depth) {
    const Token& tok = peek();
    if (tok.kind == Token::Number) {
      e.terms.push_back({negate, false, tok.value, {}});
      e.text += tok.text;
      take();
    } else if (tok.kind == Token::Name) {
      e.terms.push_back({negate, true, 0, std::string(tok.text)});
      e.text += tok.text;
      take();
    } else if (at_punct('(')) {
      take();
      e.text += "(";
      sum(e, negate, depth + 1);
      expect(')');
      e.text += ")";
    } else {
      throw LineError{"expected a number or a name but found " + describe(tok)};
    }
  }

  auto expression() -> Expr {
    Expr e;
    sum(e, false, 0);
    return e;
  }

  // operand = "#" expr | "[" primary [ ("+"|"-") sum ] "]" [ "+" ] | expr [ "[" primary "]" ]
  auto operand() -> Operand {
    Operand op;
    if (at_punct('#')) {
      take();
      op.kind = OperandKind::Immediate;
      op.value = expression();
      op.text = "#" + op.value.text;
    } else if (at_punct('[')) {
      take();
      // A primary, not a sum, so the first bare sign after the register is left for the test
      // below.
      primary(op.reg, false, 0);
      op.kind = OperandKind::Indirect;
      if (at_punct('+') || at_punct('-')) {
        bool minus = take().text[0] == '-';
        sum(op.value, minus, 0);
        op.value.text = (minus ? "-" : "") + op.value.text;
        op.kind = OperandKind::Indexed;
      }
      expect(']');
      // An offset text that begins with a minus brings its own sign; others get a plus in front.
      op.text = "[" + op.reg.text + (op.kind == OperandKind::Indexed ? (op.value.text[0] == '-' ? "" : "+") + op.value.text : "") + "]";
      if (at_punct('+')) {
        // Depends on kind having been set above: [ax]+ becomes IndirectInc, [ax+2]+ is refused.
        if (op.kind == OperandKind::Indexed) throw LineError{"an indexed operand cannot auto-increment"};
        take();
        op.kind = OperandKind::IndirectInc;
        op.text += "+";
      }
    } else {
      op.value = expression();
      op.text = op.value.text;
      // 1F40h[r0] gets the same kind as [r0+1F40h], with the offset in value and the register in
      // reg; only the text differs.
      if (at_punct('[')) {
        take();
        primary(op.reg, false, 0);
        expect(']');
        op.kind = OperandKind::Indexed;
        op.text += "[" + op.reg.text + "]";
      }
    }
    return op;
  }

  // No operands is valid and gives an empty list, as for ret. After a comma an operand must
  // follow, so a trailing comma fails in primary().
  auto operands() -> std::vector<Operand> {
    std::vector<Operand> ops;
    if (at_end()) return ops;
    ops.push_back(operand());
    while (at_punct(',')) {
      take();
      ops.push_back(operand());
    }
    if (!at_end()) throw LineError{"unexpected " + describe(peek()) + " after the operands"};
    return ops;
  }

 private:
  std::vector<Token> t_;
  std::size_t pos_ = 0;
};

// Shortens each inner run of spaces and tabs to one space. A blank is only remembered until the
// next visible character.
auto collapse_blanks(std::string_view s) -> std::string {
  std::string out;
  bool blank = false;
  for (char c : trim(s)) {
    if (c == ' ' || c == '\t') {
      blank = true;
    } else {
      if (blank && !out.empty()) out += ' ';
      blank = false;
      out += c;
    }
  }
  return out;
}

}  // namespace

// Returns a view into s, not a copy; a string of blanks gives an empty view.
auto trim(std::string_view s) -> std::string_view {
  std::size_t b = 0;
  std::size_t e = s.size();
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; };
  while (b < e && blank(s[b])) ++b;
  while (e > b && blank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// digits is a minimum width: hex(10, 4) is 000A, but a larger value is printed in full. The buffer
// holds 15 characters, ample for the 8 digits of a 32-bit value as long as digits stays within
// that.
auto hex(std::uint32_t value, int digits) -> std::string {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", digits, value);
  return buf;
}

auto lower(std::string_view s) -> std::string {
  std::string out;
  for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The first semicolon counts wherever it stands, as there is no quoting to look out for.
auto strip_comment(std::string_view line) -> std::string_view {
  std::size_t semi = line.find(';');
  return semi == std::string_view::npos ? line : line.substr(0, semi);
}

// A blank or comment-only line gives an empty result, and a lone label gives a label with an empty
// statement. The tokens view the line, so it must live until the return.
auto parse_line(std::string_view line) -> ParsedLine {
  ParsedLine out;
  std::string_view code = strip_comment(line);
  Parser p(tokenize(code));
  std::string_view rest = code;
  if (p.peek().kind == Token::Name && p.peek(1).kind == Token::Punct && p.peek(1).text[0] == ':') {
    out.label = std::string(p.take().text);
    p.take();
    // The first colon is the label's, since only blanks and the name come before it.
    rest = code.substr(code.find(':') + 1);
  }
  out.statement = collapse_blanks(rest);
  if (p.at_end()) return out;
  if (p.peek().kind != Token::Name) throw LineError{"expected a mnemonic or directive but found " + Parser::describe(p.peek())};
  // Must come before the general case, which would take the name in "al EQU ax" for the keyword.
  // EQU matches in either case, but keyword keeps the spelling of the text.
  if (p.peek(1).kind == Token::Name && lower(p.peek(1).text) == "equ") {
    if (!out.label.empty()) throw LineError{"EQU defines its own name; remove the ':' label"};
    out.equ_name = std::string(p.take().text);
    out.keyword = std::string(p.take().text);
    // Reads an expression rather than an operand, so "#5" or "[ax]" as an EQU value is refused.
    out.operands.push_back(Operand{OperandKind::Direct, p.expression(), {}, {}});
    out.operands.back().text = out.operands.back().value.text;
    if (!p.at_end()) throw LineError{"unexpected " + Parser::describe(p.peek()) + " after the EQU value"};
    return out;
  }
  out.keyword = std::string(p.take().text);
  out.operands = p.operands();
  return out;
}

}  // namespace ovik96::sim
