// The tokenizer: white space and directive lines, numbers, identifiers,
// operator spellings, and the raw line reader behind `_asm`.
#include "lexer/lexer.h"

namespace ovik {

namespace {

constexpr int kMaxIdentifier = 255;

bool is_letter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool is_digit(int c) { return c >= '0' && c <= '9'; }
bool is_name_char(int c) { return is_letter(c) || is_digit(c); }
bool is_punctuation(int c) {
  return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) ||
         (c >= 0x5B && c <= 0x60 && c != '_') || (c >= 0x7B && c <= 0x7E);
}

}  // namespace

Tokenizer::Tokenizer(SourceReader& source, SymbolTable& symbols, Diagnostics& diag)
    : source_(source), symbols_(symbols), diag_(diag) {
  line_buffer_.reserve(kMaxIdentifier + 1);
  diag_.set_line_counter(&line_number);
  // The operator spellings, one and two characters, straight from the
  // symbol table: a punctuation character can begin no other name.
  for (const KeywordEntry& k : keyword_table) {
    const std::string_view spelling = k.spelling;
    if (!is_punctuation(static_cast<unsigned char>(spelling[0]))) continue;
    const SymbolIndex index = symbols_.lookup_symbol(spelling);
    if (spelling.size() == 1) {
      single_[static_cast<unsigned char>(spelling[0])] = index;
    } else if (spelling.size() == 2 && pairs_used_ < pairs_.size()) {
      pairs_[pairs_used_++] = {spelling[0], spelling[1], index};
      has_pair_[static_cast<unsigned char>(spelling[0])] = true;
    }
  }
}

void Tokenizer::skip_directive_line() {
  // A directive line is skipped whole, however long it is. Its line end is
  // counted even when the file ends first.
  int c;
  do {
    c = source_.get();
  } while (c != '\n' && c != SourceReader::kEof);
  ++line_number;
}

TokenCode Tokenizer::next_token() {
  int c;
  if (first_call_) {
    first_call_ = false;
    c = '\n';
  } else {
    c = source_.get();
  }
  for (;;) {
    if (c == ' ' || c == '\t') {
      c = source_.get();
    } else if (c == '\n') {
      ++line_number;
      c = source_.get();
      while (c == '#') {
        skip_directive_line();
        c = source_.get();
      }
    } else {
      break;
    }
  }
  token_value = -1;
  if (c == SourceReader::kEof) return TOKEN_EOF;

  if (is_digit(c)) {
    unsigned value = 0;
    while (is_digit(c)) {
      value = (value * 10 + static_cast<unsigned>(c - '0')) & 0xFFFFu;
      c = source_.get();
    }
    source_.unget(c);
    token_value = static_cast<int16_t>(value);
    return TOKEN_NUMBER;
  }

  if (is_letter(c)) {
    // The name is scanned where it lies in the read buffer; only one that
    // runs into the buffer's end is copied out, character by character.
    const char* const first = source_.ahead() - 1;
    const char* p = source_.ahead();
    const char* const end = source_.ahead_end();
    while (p != end && is_name_char(static_cast<unsigned char>(*p))) ++p;
    std::string_view name;
    if (p != end) {
      if (p - first > kMaxIdentifier) diag_.fatal_error(msg::kIdentifierTooLong);
      source_.skip_to(p);
      name = std::string_view(first, static_cast<size_t>(p - first));
    } else {
      line_buffer_.clear();
      while (is_letter(c) || is_digit(c)) {
        if (static_cast<int>(line_buffer_.size()) == kMaxIdentifier) diag_.fatal_error(msg::kIdentifierTooLong);
        line_buffer_ += static_cast<char>(c);
        c = source_.get();
      }
      source_.unget(c);
      name = line_buffer_;
    }
    SymbolIndex index;
    if (declaration_mode) {
      if (symbols_.lookup_local(name) != 0) diag_.fatal_error(msg::kRedefinition);
      index = symbols_.lookup_declaration(name);
    } else {
      index = symbols_.lookup_symbol(name);
    }
    if (index == 0) index = symbols_.insert_symbol(TOKEN_IDENT, name);
    token_value = static_cast<int16_t>(index);
    return symbols_.symbol_token(index);
  }

  if (is_punctuation(c)) {
    // The operator table, indexed by character: a two-character spelling
    // first, then the one-character one.
    int second = source_.get();
    if (has_pair_[c] && second > 0 && second < 0x80) {
      for (size_t k = 0; k < pairs_used_; ++k)
        if (pairs_[k].first == c && pairs_[k].second == second) return symbols_.symbol_token(pairs_[k].index);
    }
    const SymbolIndex one = single_[c];
    // The two-character spelling is held zero-terminated, so a NUL second
    // character leaves the one-character spelling: when that is a table
    // spelling, the NUL belongs to the token and is not pushed back.
    if (!(second == 0 && one)) source_.unget(second);
    if (one) return symbols_.symbol_token(one);
    return static_cast<TokenCode>(c);
  }

  if (c >= 0x80) return static_cast<TokenCode>(TOKEN_HIGH_BYTE + c);
  return static_cast<TokenCode>(c);
}

std::string_view Tokenizer::read_asm_line() {
  ++line_number;
  line_buffer_.clear();
  bool line_end = false;
  for (int c = source_.get(); c != SourceReader::kEof; c = source_.get()) {
    line_buffer_ += static_cast<char>(c);
    if (c == '\n') {
      line_end = true;
      break;
    }
  }
  // The next line begins here, so directive lines are skipped as after any
  // other line end.
  if (line_end) {
    int c = source_.get();
    while (c == '#') {
      skip_directive_line();
      c = source_.get();
    }
    source_.unget(c);
  }
  // The line is held as zero-terminated text and its user writes it from the
  // second character on, so a NUL byte after the first character ends what
  // is returned; the rest of the line has been consumed all the same.
  std::string_view text = line_buffer_;
  if (size_t nul = text.find('\0', 1); nul != std::string_view::npos) text = text.substr(0, nul);
  return text;
}

void Tokenizer::expect_token(TokenCode expected) {
  if (current_token == expected) {
    current_token = next_token();
    return;
  }
  syntax_error_expected(symbols_.token_spelling(expected));
}

void Tokenizer::syntax_error_expected(std::string_view expected_word) {
  diag_.syntax_error(expected_word, symbols_.token_spelling(current_token));
}

}  // namespace ovik
