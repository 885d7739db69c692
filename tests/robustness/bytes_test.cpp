// Every byte value, alone and inside identifiers, numbers, directive lines
// and `_asm` lines.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"

namespace ovik::robust {
namespace {

const char kHeader[] = ";;OVIK96 Output\r\n";

bool is_ident_char(int b) {
  return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_';
}

std::string byte_name(int b) { return "byte " + std::to_string(b); }

// A source of one byte is never a program. The first token decides the text
// of the message: a one-character operator of the keyword table is printed
// as itself, everything else (identifier, number, end of file, a character
// outside the table) as "ID". White space, a directive line and Ctrl-Z all
// leave the end of the file as the first token.
TEST(SingleByte, EveryByteBelow80hIsRejectedWithTheFirstTokenNamed) {
  const std::string table_chars = "[]()*+,-./:;<=>";
  for (int b = 0; b < 0x80; ++b) {
    SCOPED_TRACE(byte_name(b));
    const std::string source(1, static_cast<char>(b));
    std::string found = "ID";
    if (table_chars.find(static_cast<char>(b)) != std::string::npos) found = source;
    // A line feed ends line 1; a directive line counts its own line end even
    // when the file ends first.
    const int line = (b == '\n' || b == '#') ? 2 : 1;
    for (bool optimize : {false, true}) {
      Result r = compile(source, optimize);
      EXPECT_EQ(check_invariants(source, r), "");
      EXPECT_EQ(r.code, kExitCompileError);
      EXPECT_EQ(r.err, "error: expected program but found " + found + "\nline " + std::to_string(line) +
                           ": syntax error\n");
      EXPECT_EQ(r.asm_text, kHeader);
      EXPECT_EQ(r.out, "");
    }
  }
}

TEST(SingleByte, EveryByteFrom80hIsRejectedOnLineOne) {
  for (int b = 0x80; b < 0x100; ++b) {
    SCOPED_TRACE(byte_name(b));
    const std::string source(1, static_cast<char>(b));
    Result r = compile(source);
    EXPECT_EQ(check_invariants(source, r), "");
    EXPECT_EQ(r.code, kExitCompileError);
    EXPECT_EQ(last_line(r.err), "line 1: syntax error");
    EXPECT_EQ(r.asm_text, kHeader);
  }
}

// The byte splits or extends the program name: only identifier characters
// keep the heading intact.
TEST(ByteInside, Identifier) {
  for (int b = 0; b < 0x100; ++b) {
    SCOPED_TRACE(byte_name(b));
    const std::string source = "program pr" + std::string(1, static_cast<char>(b)) + "og(a);\nbegin end.\n";
    Result r = compile(source);
    EXPECT_EQ(check_invariants(source, r), "");
    if (b < 0x80) {
      EXPECT_EQ(r.code, is_ident_char(b) ? kExitSuccess : kExitCompileError);
    }
  }
}

// A digit makes the number longer; a letter starts an identifier right
// after the number, which no statement can follow without a `;`.
TEST(ByteInside, Number) {
  for (int b = 0; b < 0x100; ++b) {
    SCOPED_TRACE(byte_name(b));
    const std::string source =
        "program p(a);\nvar x: word;\nbegin\nx := 1" + std::string(1, static_cast<char>(b)) + "2\nend.\n";
    for (bool optimize : {false, true}) {
      Result r = compile(source, optimize);
      EXPECT_EQ(check_invariants(source, r), "");
      if (b >= '0' && b <= '9') {
        EXPECT_EQ(r.code, kExitSuccess);
      }
      if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == '_') {
        EXPECT_EQ(r.code, kExitCompileError);
        EXPECT_EQ(last_line(r.err), "line 4: syntax error");
      }
    }
  }
}

// Whatever a directive line holds is skipped, so the output equals that of
// the program without the line; only a line feed (which ends the directive
// early) and Ctrl-Z (which ends the file) change the result.
TEST(ByteInside, DirectiveLine) {
  const std::string program = "program p(a);\nvar x: word;\nbegin x := x + 1 end.\n";
  Result plain = compile(program);
  ASSERT_EQ(plain.code, kExitSuccess) << plain.err;
  for (int b = 0; b < 0x100; ++b) {
    SCOPED_TRACE(byte_name(b));
    const std::string source = "#abc" + std::string(1, static_cast<char>(b)) + "def\n" + program;
    Result r = compile(source);
    EXPECT_EQ(check_invariants(source, r), "");
    if (b == '\n') {
      // "def" is the first token, on line 2.
      EXPECT_EQ(r.err, "error: expected program but found ID\nline 2: syntax error\n");
    } else if (b == 0x1A) {
      EXPECT_EQ(r.err, "error: expected program but found ID\nline 2: syntax error\n");
    } else {
      EXPECT_EQ(r.code, kExitSuccess) << r.err;
      EXPECT_EQ(r.asm_text, plain.asm_text);
    }
  }
}

// The text after `_asm` and its separator reaches the output unchanged, up to
// and including its line end (written as CR LF).
TEST(ByteInside, AsmLine) {
  for (int b = 1; b < 0x100; ++b) {
    SCOPED_TRACE(byte_name(b));
    const std::string text = "ld a" + std::string(1, static_cast<char>(b)) + "x, #5";
    const std::string source = "program p(a);\nbegin\n_asm " + text + "\nend.\n";
    Result r = compile(source);
    EXPECT_EQ(check_invariants(source, r), "");
    if (b == '\n') {
      // The line ends after "ld a"; "x" on line 4 can neither follow the
      // statement nor end the block.
      EXPECT_EQ(r.code, kExitCompileError);
      EXPECT_NE(r.asm_text.find("\r\nld a\r\n"), std::string::npos);
      EXPECT_EQ(r.err, "error: expected end but found ID\nline 4: syntax error\n");
    } else if (b == 0x1A) {
      // The file ends inside the line; reading the line counted line 4.
      EXPECT_EQ(r.code, kExitCompileError);
      EXPECT_EQ(r.err, "error: expected end but found ID\nline 4: syntax error\n");
    } else {
      EXPECT_EQ(r.code, kExitSuccess) << r.err;
      EXPECT_NE(r.asm_text.find("\r\n" + text + "\r\n"), std::string::npos);
    }
  }
}

// The `_asm` text is held zero-terminated and written with "%s": a NUL byte
// ends what is written, line end included, and the rest of the source line
// is consumed all the same.
TEST(ByteInside, AsmLineWithNulStopsTheCopiedText) {
  const std::string source = std::string("program p(a);\nbegin\n_asm ld a") + '\0' + "x, #5\nend.\n";
  Result r = compile(source);
  EXPECT_EQ(check_invariants(source, r), "");
  EXPECT_EQ(r.code, kExitSuccess) << r.err;
  EXPECT_NE(r.asm_text.find("\r\nld a\tret\r\n"), std::string::npos) << r.asm_text;
}

}  // namespace
}  // namespace ovik::robust
