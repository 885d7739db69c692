// The tokenizer: token codes and values, line counting, directive lines,
// declaration mode, the `_asm` line reader and the size limits.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "lexer/lexer.h"

namespace ovik {
namespace {

struct Lex {
  explicit Lex(const std::string& source, bool declaring = false) : in(source) {
    tok.declaration_mode = declaring;
    tok.reset_tokenizer();
  }
  std::istringstream in;
  std::ostringstream out, err;
  Diagnostics diag{out, err};
  SymbolTable sym{diag};
  SourceReader reader{in};
  Tokenizer tok{reader, sym, diag};

  // Advances and returns the message of the stop, or "" when there is none.
  std::string next_stops() {
    try {
      tok.advance();
    } catch (const CompileStop& stop) {
      EXPECT_EQ(stop.exit_code, 1);
      return err.str();
    }
    return "";
  }
};

struct Tok {
  TokenCode code;
  int value;
  long line;
  bool operator==(const Tok&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Tok& t) {
  return os << "{" << t.code << ", " << t.value << ", line " << t.line << "}";
}

// All tokens up to and including the first end-of-file token.
std::vector<Tok> tokens(const std::string& source) {
  Lex lex(source);
  std::vector<Tok> got;
  for (int i = 0; i < 100; ++i) {
    TokenCode c = lex.tok.next_token();
    got.push_back({c, lex.tok.token_value, lex.tok.line_number});
    if (c == TOKEN_EOF) break;
  }
  return got;
}

constexpr TokenCode ID = TOKEN_IDENT, NUM = TOKEN_NUMBER, END = TOKEN_EOF;
constexpr TokenCode HIGH = TOKEN_HIGH_BYTE;

struct TokCase {
  const char* what;
  std::string source;
  std::vector<Tok> expected;
};

TEST(Tokenizer, TokensValuesAndLines) {
  // New identifiers get the indices 64, 65, ... in the order they are read.
  const std::vector<TokCase> cases = {
      {"empty source", "", {{END, -1, 1}}},
      {"assignment", "a:=b", {{ID, 64, 1}, {172, -1, 1}, {ID, 65, 1}, {END, -1, 1}}},
      {"not equal", "x<>y", {{ID, 64, 1}, {176, -1, 1}, {ID, 65, 1}, {END, -1, 1}}},
      {"range", "1..10", {{NUM, 1, 1}, {169, -1, 1}, {NUM, 10, 1}, {END, -1, 1}}},
      {"two-character operators", "<= >= <> := ..",
       {{175, -1, 1}, {179, -1, 1}, {176, -1, 1}, {172, -1, 1}, {169, -1, 1}, {END, -1, 1}}},
      {"no comment brackets", "(*{'", {{162, -1, 1}, {164, -1, 1}, {123, -1, 1}, {39, -1, 1}, {END, -1, 1}}},
      {"=> is two tokens", "=>", {{177, -1, 1}, {178, -1, 1}, {END, -1, 1}}},
      {"dot then dot after blank", ". .", {{168, -1, 1}, {168, -1, 1}, {END, -1, 1}}},
      {"operator at the end", ":", {{171, -1, 1}, {END, -1, 1}}},
      {"case-sensitive keywords", "BEGIN Begin begin",
       {{ID, 64, 1}, {ID, 65, 1}, {183, 23, 1}, {END, -1, 1}}},
      {"keywords carry their index", "shl shr _asm wrd",
       {{158, 51, 1}, {159, 52, 1}, {235, 63, 1}, {233, 61, 1}, {END, -1, 1}}},
      {"same name same index", "v w v", {{ID, 64, 1}, {ID, 65, 1}, {ID, 64, 1}, {END, -1, 1}}},
      {"underscores and digits", "_ _x1 a_9", {{ID, 64, 1}, {ID, 65, 1}, {ID, 66, 1}, {END, -1, 1}}},
      {"number then identifier", "12ab", {{NUM, 12, 1}, {ID, 64, 1}, {END, -1, 1}}},
      {"numbers modulo 65536", "70000 65535 65536 40000 00012 0",
       {{NUM, 4464, 1}, {NUM, -1, 1}, {NUM, 0, 1}, {NUM, -25536, 1}, {NUM, 12, 1}, {NUM, 0, 1}, {END, -1, 1}}},
      {"long number", "123456789012345678901234567890",
       // 123456789012345678901234567890 mod 65536 = 2770
       {{NUM, 2770, 1}, {END, -1, 1}}},
      {"lines", "a\nb\n\n\tc \n", {{ID, 64, 1}, {ID, 65, 2}, {ID, 66, 4}, {END, -1, 5}}},
      {"hash inside a line", "a#b", {{ID, 64, 1}, {35, -1, 1}, {ID, 65, 1}, {END, -1, 1}}},
      {"indented hash", " #x", {{35, -1, 1}, {ID, 64, 1}, {END, -1, 1}}},
      {"directive first line", "#x y\nz", {{ID, 64, 2}, {END, -1, 2}}},
      {"consecutive directives", "a\n#1\n#2\n#3\nb", {{ID, 64, 1}, {ID, 65, 5}, {END, -1, 5}}},
      {"directive after blank line", "a\n\n#x\nb", {{ID, 64, 1}, {ID, 65, 4}, {END, -1, 4}}},
      {"directive at the end of the file", "a\n#x", {{ID, 64, 1}, {END, -1, 3}}},
      {"empty directive", "#\n#\na", {{ID, 64, 3}, {END, -1, 3}}},
      {"long directive line", "#" + std::string(600, 'd') + "\nq", {{ID, 64, 2}, {END, -1, 2}}},
      {"other control characters", "\x01\x0b\x0c\x7f\r",
       {{1, -1, 1}, {11, -1, 1}, {12, -1, 1}, {127, -1, 1}, {13, -1, 1}, {END, -1, 1}}},
      {"NUL alone", std::string("\0a", 2), {{0, -1, 1}, {ID, 64, 1}, {END, -1, 1}}},
      {"NUL after an operator is part of it", std::string("=\0a", 3), {{177, -1, 1}, {ID, 64, 1}, {END, -1, 1}}},
      {"NUL after a non-table character", std::string("{\0", 2), {{123, -1, 1}, {0, -1, 1}, {END, -1, 1}}},
      {"high bytes", "\x80\xff", {{HIGH + 0x80, -1, 1}, {HIGH + 0xFF, -1, 1}, {END, -1, 1}}},
      {"high byte after an operator", "<\xe9", {{174, -1, 1}, {HIGH + 0xE9, -1, 1}, {END, -1, 1}}},
      {"high byte ends an identifier", "ab\xe9" "cd", {{ID, 64, 1}, {HIGH + 0xE9, -1, 1}, {ID, 65, 1}, {END, -1, 1}}},
      {"high byte ends a number", "12\xb2", {{NUM, 12, 1}, {HIGH + 0xB2, -1, 1}, {END, -1, 1}}},
      {"CR LF", "a\r\nb", {{ID, 64, 1}, {ID, 65, 2}, {END, -1, 2}}},
      {"Ctrl-Z", "a\x1a" "b", {{ID, 64, 1}, {END, -1, 1}}},
  };
  for (const TokCase& c : cases) EXPECT_EQ(tokens(c.source), c.expected) << c.what;
}

TEST(Tokenizer, EveryBuiltinSpellingIsItsToken) {
  const char* spellings[] = {"[",     "]",      "(",   ")",   "*",     "+",     ",",        "-",
                             ".",     "..",     "/",   ":",   ":=",    ";",     "<",        "<=",
                             "<>",    "=",      ">",   ">=",  "and",   "array", "begin",    "boolean",
                             "byte",  "char",   "chr", "const", "div", "do",    "else",     "end",
                             "function", "if", "implementation", "inp", "inpw", "integer", "interface",
                             "mod",   "not",    "of",  "or",  "ord",   "outp",  "outpw",    "procedure",
                             "program", "real", "repeat", "shl", "shr", "sint", "then",    "unit",
                             "until", "uses",   "var", "while", "word", "wrd",  "xor",      "_asm"};
  const TokenCode codes[] = {160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175,
                             176, 177, 178, 179, 180, 181, 183, 187, 188, 189, 190, 191, 192, 193, 195, 196,
                             198, 200, 201, 202, 203, 204, 205, 207, 208, 209, 210, 211, 212, 213, 214, 215,
                             216, 217, 158, 159, 221, 223, 224, 226, 227, 228, 231, 232, 233, 234, 235};
  for (size_t i = 0; i < 63; ++i) {
    std::vector<Tok> got = tokens(std::string(spellings[i]) + " ");
    const bool is_word = spellings[i][0] == '_' || (spellings[i][0] >= 'a' && spellings[i][0] <= 'z');
    const int value = is_word ? static_cast<int>(i + 1) : -1;
    EXPECT_EQ(got, (std::vector<Tok>{{codes[i], value, 1}, {END, -1, 1}})) << spellings[i];
  }
}

TEST(Tokenizer, EndOfFileRepeats) {
  Lex lex("x");
  EXPECT_EQ(lex.tok.next_token(), ID);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(lex.tok.next_token(), END);
    EXPECT_EQ(lex.tok.token_value, -1);
    EXPECT_EQ(lex.tok.line_number, 1);
  }
}

TEST(Tokenizer, UndeclaredNamesAreEnteredUntyped) {
  Lex lex("nope");
  EXPECT_EQ(lex.tok.next_token(), ID);
  EXPECT_EQ(lex.tok.token_value, 64);
  EXPECT_EQ(lex.sym.symbol_type(64), 0);
  EXPECT_EQ(lex.sym.newest_symbol(), 64);
}

TEST(Tokenizer, DeclarationModeKeepsKeywordsAndRejectsRedefinition) {
  Lex lex("begin chr x\ny\nx", true);
  EXPECT_EQ(lex.tok.next_token(), 183);
  EXPECT_EQ(lex.tok.next_token(), 190);
  EXPECT_EQ(lex.tok.token_value, 27);
  EXPECT_EQ(lex.tok.next_token(), ID);
  EXPECT_EQ(lex.tok.next_token(), ID);
  EXPECT_EQ(lex.next_stops(), "line 3: symbol redefinition\n");
}

TEST(Tokenizer, DeclarationModeShadowsOuterNames) {
  Lex lex("x x x", true);
  lex.tok.advance();
  const int outer = lex.tok.token_value;
  lex.sym.enter_scope();
  lex.tok.advance();  // declared again in the inner level: a new symbol
  const int inner = lex.tok.token_value;
  EXPECT_NE(inner, outer);
  EXPECT_EQ(lex.sym.newest_symbol(), inner);
  lex.tok.declaration_mode = false;
  lex.tok.advance();  // used: the innermost declaration
  EXPECT_EQ(lex.tok.token_value, inner);
  lex.sym.leave_scope();
  EXPECT_EQ(lex.sym.lookup_symbol("x"), outer);
}

TEST(Tokenizer, IdentifierLengthLimit) {
  {
    Lex lex(std::string(255, 'a') + " ");
    EXPECT_EQ(lex.tok.next_token(), ID);
    EXPECT_EQ(lex.sym.spelling(64), std::string(255, 'a'));
    EXPECT_EQ(lex.sym.lexemes_used(), 280 + 256);
  }
  for (const std::string& source : {std::string(256, 'b'), "\n\n" + std::string(300, 'c') + " x"}) {
    Lex lex(source);
    EXPECT_EQ(lex.next_stops(), source[0] == '\n' ? "line 3: compiler error\n" : "line 1: compiler error\n");
  }
}

// Names are scanned in the reader's 16384-byte blocks; one that crosses
// from one block into the next is the same name, and its length limit the
// same, wherever it starts.
TEST(Tokenizer, NamesAcrossTheReadBlockEdge) {
  for (size_t before : {16383u, 16384u, 16385u, 16200u}) {
    for (size_t length : {1u, 2u, 255u}) {
      const std::string name(length, 'q');
      Lex lex(std::string(before - 1, ' ') + "\n" + name + "+" + name);
      EXPECT_EQ(lex.tok.next_token(), ID) << before << " " << length;
      EXPECT_EQ(lex.sym.spelling(static_cast<SymbolIndex>(lex.tok.token_value)), name) << before;
      const int16_t first = lex.tok.token_value;
      EXPECT_EQ(lex.tok.next_token(), TOK_PLUS) << before;
      EXPECT_EQ(lex.tok.next_token(), ID) << before;
      EXPECT_EQ(lex.tok.token_value, first) << before;
      EXPECT_EQ(lex.tok.line_number, 2) << before;
    }
    Lex lex(std::string(before - 1, ' ') + "\n" + std::string(256, 'q') + " ");
    EXPECT_EQ(lex.next_stops(), "line 2: compiler error\n") << before;
  }
}

TEST(Tokenizer, AsmLineReader) {
  struct Case {
    std::string source;
    std::string text;
    TokenCode after;  // the token that follows the line
    long line;        // its line
  };
  const std::vector<Case> cases = {
      {"_asm ld ax, #5\nx", " ld ax, #5\n", ID, 2},
      {"_asm\nx", "\n", ID, 2},
      {"_asm\tnop", "\tnop", END, 2},
      {"_asm", "", END, 2},
      {"_asm  two blanks\r\n;", "  two blanks\n", 173, 2},
      {"_asm " + std::string(400, 'q') + "\n;", " " + std::string(400, 'q') + "\n", 173, 2},
      {"_asm db 0FFh ; \xff\xe9\n;", " db 0FFh ; \xff\xe9\n", 173, 2},
      {std::string("_asm ld a\0x, #5\n;", 17), " ld a", 173, 2},
      {std::string("_asm\0ld\n;", 9), std::string("\0ld\n", 4), 173, 2},
      // Directive lines right after the line are skipped and counted.
      {"_asm nop\n#a\n#b\nx", " nop\n", ID, 4},
      {"_asm nop\r\n# a\r\n;", " nop\n", 173, 3},
      {"_asm nop\n#a", " nop\n", END, 3},
      {"_asm nop\n x\n#a\n", " nop\n", ID, 2},
  };
  for (const Case& c : cases) {
    Lex lex(c.source);
    ASSERT_EQ(lex.tok.next_token(), TOK_ASM);
    EXPECT_EQ(lex.tok.line_number, 1);
    EXPECT_EQ(std::string(lex.tok.read_asm_line()), c.text) << c.source;
    EXPECT_EQ(lex.tok.line_number, c.line) << c.source;
    EXPECT_EQ(lex.tok.next_token(), c.after) << c.source;
    EXPECT_EQ(lex.tok.line_number, c.line) << c.source;
  }
}

// Messages must name the true line however long the source is, so the
// counter does not wrap at 16 bits.
TEST(Tokenizer, LineNumberCountsPast16Bits) {
  struct Case {
    int newlines;
    long line;
  };
  for (const Case& c : {Case{32766, 32767}, Case{32767, 32768}, Case{65535, 65536}}) {
    Lex lex(std::string(static_cast<size_t>(c.newlines), '\n') + "x");
    EXPECT_EQ(lex.tok.next_token(), ID);
    EXPECT_EQ(lex.tok.line_number, c.line) << c.newlines;
  }
}

// Whole compilations of generated sources, for the limits of the tables.
struct RunResult {
  int code;
  std::string out, err, asm_text;
};
RunResult compile(const std::string& source) {
  std::istringstream in(source);
  std::ostringstream output, out, err;
  RunResult r;
  r.code = compile_file(in, output, Options{}, out, err);
  r.out = out.str();
  r.err = err.str();
  r.asm_text = output.str();
  return r;
}

std::string numbered(const char* prefix, int i) { return prefix + std::to_string(i); }

TEST(TableLimits, SymbolTableFullAtThe1985thName) {
  // The program name and its parameter take two of the 1984 free indices.
  for (int vars : {1982, 1983}) {
    std::string source = "program p(a);\n";
    for (int i = 0; i < vars; ++i) source += "var " + numbered("v", i) + ": byte;\n";
    source += "begin end.";
    RunResult r = compile(source);
    if (vars == 1982) {
      EXPECT_EQ(r.code, 0) << r.err;
      EXPECT_NE(r.asm_text.find("v1981:\tDSB 1\r\n\r\nCSEG\r\n"), std::string::npos);
    } else {
      EXPECT_EQ(r.code, 1);
      // The 1983rd variable is on line 1984.
      EXPECT_EQ(r.err, "line 1984: symbol table full\n");
      EXPECT_NE(r.asm_text.find("v1981:\tDSB 1\r\n"), std::string::npos);
      EXPECT_EQ(r.asm_text.find("v1982"), std::string::npos);
    }
  }
}

TEST(TableLimits, ClosedRoutineScopesFreeTheirIndices) {
  // 80 procedures with 30 frame variables each: 2480 names in all.
  std::string source = "program p(a);\n";
  for (int r = 0; r < 80; ++r) {
    source += "procedure " + numbered("r", r) + ";\n";
    for (int i = 0; i < 30; ++i) source += "var " + numbered("l", i) + ": byte;\n";
    source += "begin end;\n";
  }
  source += "begin end.";
  RunResult r = compile(source);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.asm_text.find("l29@r79 EQU 0FFE2h\r\n"), std::string::npos);
}

TEST(TableLimits, LexemesArrayFullCountsClosedScopes) {
  // Spellings: 280 bytes of built-ins, "p" and "a" (4 bytes), then one
  // procedure per 255-character name with a frame variable of 255
  // characters: 512 bytes per procedure. 31 procedures end at 16156 bytes;
  // a 32nd name would need 256 more, reaching 16412.
  std::string source = "program p(a);\n";
  for (int r = 0; r < 32; ++r) {
    std::string name = numbered("r", 100 + r);
    name.resize(255, 'r');
    std::string var = numbered("v", 100 + r);
    var.resize(255, 'v');
    source += "procedure " + name + ";\nvar " + var + ": byte;\nbegin end;\n";
  }
  source += "begin end.";
  RunResult r = compile(source);
  EXPECT_EQ(r.code, 1);
  // The 32nd procedure's name is on line 1 + 31 * 3 + 1.
  EXPECT_EQ(r.err, "line 95: lexemes array full\n");
}

TEST(TableLimits, RoutinesNestUpToScopeLevel1001) {
  for (int depth : {1000, 1001}) {
    std::string source = "program p(a);\n";
    for (int k = 0; k < depth; ++k) source += "procedure " + numbered("q", k) + ";\n";
    for (int k = 0; k < depth; ++k) source += "begin end;\n";
    source += "begin end.";
    RunResult r = compile(source);
    if (depth == 1000) {
      EXPECT_EQ(r.code, 0) << r.err;
      std::string label = "_q999";
      for (int k = 998; k >= 0; --k) label += "@" + numbered("q", k);
      EXPECT_NE(r.asm_text.find("\r\n" + label + ":\r\n"), std::string::npos);
    } else {
      // The 1001st routine would open level 1002; its name is on line 1002.
      EXPECT_EQ(r.code, 1);
      EXPECT_EQ(r.err, "line 1002: routines nested too deeply\n");
    }
  }
}

}  // namespace
}  // namespace ovik
