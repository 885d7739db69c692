// The command line's option scan, the file checks of the entry point, and
// the error protocol (line-numbered messages and token mismatches).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "lexer/lexer.h"

namespace ovik {
namespace {

namespace fs = std::filesystem;

struct ScanCase {
  const char* arg;
  bool matches;
  uint16_t value;  // when it matches
};

TEST(OptionScan, TwoAnyCharactersColonAndAHexNumber) {
  const std::vector<ScanCase> cases = {
      {"-B:2000", true, 0x2000},
      {"/S:300", true, 0x300},
      {"xx:7", true, 0x7},  // the first two characters are skipped, whatever they are
      {"-B:abcd", true, 0xABCD},
      {"-B:AbCd", true, 0xABCD},
      {"-B:12345", true, 0x2345},  // the low 16 bits
      {"-B:123456789", true, 0x6789},
      {"-B:FFFFFFFFFFFF", true, 0xFFFF},
      {"-B:0000000001", true, 0x1},
      {"-B:12zz", true, 0x12},  // the number ends at the first other character
      {"-B:0x1F", true, 0x1F},  // the hexadecimal prefix of the scan
      {"-B:0X1f", true, 0x1F},
      // "0x" without a digit after it: the 0 is a hexadecimal digit after the
      // colon, so the argument matches with the value 0.
      {"-B:0x", true, 0x0},
      {"-B:0xg", true, 0x0},
      {"-B:-1", true, 0xFFFF},  // a sign negates, modulo 2^16
      {"-B:-2", true, 0xFFFE},
      {"-B:-0x10", true, 0xFFF0},
      {"-B:+10", true, 0x10},
      {"-B: 10", true, 0x10},  // white space before the number is skipped
      {"-B:\t 10", true, 0x10},
      {"-B2000", false, 0},
      {"-B", false, 0},
      {"-", false, 0},
      {"", false, 0},
      {"-B:", false, 0},
      {"-B:g1", false, 0},
      {"-B::1", false, 0},
      {"-B:+", false, 0},
      {"-B:-", false, 0},
      {"-B:+-1", false, 0},
      {"-B: ", false, 0},
      {"-B;1", false, 0},
      {"-BB:1", false, 0},  // the colon must be the third character
  };
  for (const ScanCase& c : cases) {
    uint16_t value = 0x1234;
    EXPECT_EQ(scan_option_value(c.arg, &value), c.matches) << c.arg;
    EXPECT_EQ(value, c.matches ? c.value : 0x1234) << c.arg;
  }
}

class CommandLine : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ovik96-driver-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // File names beginning with '/' would be read as options: work with
    // names relative to the case's folder.
    old_cwd_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(old_cwd_);
    fs::remove_all(dir_);
  }
  std::string path(const char* name) const { return name; }
  void put(const char* name, const std::string& text) const {
    std::ofstream f(dir_ / name, std::ios::binary);
    f << text;
  }
  int run(std::vector<std::string> args) {
    args.insert(args.begin(), "ovik96");
    out_.str("");
    err_.str("");
    return run_command_line(args, out_, err_);
  }
  fs::path dir_, old_cwd_;
  std::ostringstream out_, err_;
};

constexpr const char* kBanner = "\nOVIK version 0.82.2047\n";

TEST_F(CommandLine, MissingSourceCreatesNoOutput) {
  EXPECT_EQ(run({path("none.pas"), path("out.asm")}), 22);
  EXPECT_EQ(out_.str(), std::string(kBanner) + "error: can't open Pascal source file " + path("none.pas") + "\n");
  EXPECT_EQ(err_.str(), "");
  EXPECT_FALSE(fs::exists(path("out.asm")));
}

TEST_F(CommandLine, DirectoryAsSourceCannotBeOpened) {
  fs::create_directory(path("src.pas"));
  put("out.asm", "kept\r\n");
  EXPECT_EQ(run({path("src.pas"), path("out.asm")}), 22);
  EXPECT_EQ(out_.str(), std::string(kBanner) + "error: can't open Pascal source file " + path("src.pas") + "\n");
  std::ifstream f(path("out.asm"), std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  EXPECT_EQ(s.str(), "kept\r\n");
}

TEST_F(CommandLine, DirectoryAsOutputCannotBeOpened) {
  put("p.pas", "program p(a); begin end.");
  fs::create_directory(path("out.asm"));
  EXPECT_EQ(run({path("p.pas"), path("out.asm")}), 22);
  EXPECT_EQ(out_.str(), std::string(kBanner) + "error: can't open output file " + path("out.asm") + "\n");
  EXPECT_EQ(err_.str(), "");
}

TEST_F(CommandLine, ExitCodesOfACompilation) {
  put("ok.pas", "program p(a); begin end.");
  put("bad.pas", "program p(a); begin end");
  EXPECT_EQ(run({path("ok.pas"), path("ok.asm")}), 0);
  EXPECT_EQ(out_.str(), kBanner);
  EXPECT_EQ(run({path("bad.pas"), path("bad.asm")}), 1);
  EXPECT_EQ(out_.str(), kBanner);
  EXPECT_EQ(err_.str(), "error: expected . but found ID\nline 1: syntax error\n");
}

std::string contents(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The source named a second time as the output, by every kind of name: the
// compilation is refused before the output is opened, so the source keeps
// its bytes.
TEST_F(CommandLine, OutputThatIsTheSourceIsRefused) {
  const std::string source = "program p(a); begin end.\r\n";
  struct Case {
    const char* output;
    void (*make)();  // makes the other name, if any
  };
  const std::vector<Case> cases = {
      {"p.pas", [] {}},
      {"./p.pas", [] {}},
      {"sub/../p.pas", [] { fs::create_directory("sub"); }},
      {"hard.asm", [] { fs::create_hard_link("p.pas", "hard.asm"); }},
      {"soft.asm", [] { fs::create_symlink("p.pas", "soft.asm"); }},
      {"link/p.pas", [] { fs::create_directory_symlink(".", "link"); }},
  };
  for (const Case& c : cases) {
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
    put("p.pas", source);
    c.make();
    EXPECT_EQ(run({"p.pas", c.output}), 22) << c.output;
    EXPECT_EQ(out_.str(), std::string(kBanner) + "error: output file " + c.output + " is the Pascal source file p.pas\n")
        << c.output;
    EXPECT_EQ(err_.str(), "") << c.output;
    EXPECT_EQ(contents("p.pas"), source) << c.output;
  }
}

// An existing file whose name ends in .pas is never the output: the gcc habit
// "-o x.asm x.pas" takes x.asm as the source and x.pas as the output.
TEST_F(CommandLine, ExistingPascalFileAsOutputIsRefused) {
  const std::string pascal = "program q(a); begin end.\r\n";
  for (const char* name : {"q.pas", "Q.PAS", "q.Pas"}) {
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
    put("p.asm", "program p(a); begin end.");
    put(name, pascal);
    EXPECT_EQ(run({"-o", "p.asm", name}), 22) << name;
    EXPECT_EQ(out_.str(), std::string(kBanner) + "warning: unrecognized switch -o\n" +
                              "error: won't overwrite Pascal source file " + name + "\n")
        << name;
    EXPECT_EQ(contents(name), pascal) << name;
  }
}

// What the refusals leave alone: a new output named .pas, a folder named
// .pas (the ordinary open error), two different files, and a name that only
// looks like the source.
TEST_F(CommandLine, OutputsThatAreNotRefused) {
  put("p.pas", "program p(a); begin end.");
  EXPECT_EQ(run({"p.pas", "new.pas"}), 0);
  EXPECT_EQ(out_.str(), kBanner);
  EXPECT_EQ(contents("new.pas").rfind(";;OVIK96 Output\r\n", 0), 0u);

  fs::create_directory("dir.pas");
  EXPECT_EQ(run({"p.pas", "dir.pas"}), 22);
  EXPECT_EQ(out_.str(), std::string(kBanner) + "error: can't open output file dir.pas\n");

  put("copy.asm", "old\r\n");
  fs::copy_file("p.pas", "copy.pas");  // same bytes, another file
  EXPECT_EQ(run({"copy.pas", "copy.asm"}), 0);
  EXPECT_EQ(contents("copy.asm").rfind(";;OVIK96 Output\r\n", 0), 0u);

  fs::create_symlink("missing.asm", "dangling.asm");  // writes through to missing.asm
  EXPECT_EQ(run({"p.pas", "dangling.asm"}), 0);
  EXPECT_EQ(contents("missing.asm").rfind(";;OVIK96 Output\r\n", 0), 0u);
}

TEST(Diagnostics, LineNumberedMessages) {
  std::ostringstream out, err;
  Diagnostics diag(out, err);
  long line = 7;
  diag.set_line_counter(&line);
  diag.report_error("OR did not expect type REAL");
  EXPECT_EQ(err.str(), "line 7: OR did not expect type REAL\n");
  line = -32768;
  try {
    diag.fatal_error("syntax error");
    ADD_FAILURE() << "fatal_error returned";
  } catch (const CompileStop& stop) {
    EXPECT_EQ(stop.exit_code, 1);
  }
  EXPECT_EQ(err.str(), "line 7: OR did not expect type REAL\nline -32768: syntax error\n");
  EXPECT_EQ(out.str(), "");
}

// expect_token with the look-ahead of each source's first token.
struct ExpectCase {
  std::string source;
  TokenCode expected;
  std::string message;  // "" when the token matches
};

TEST(ExpectToken, MismatchNamesBothTokens) {
  const std::vector<ExpectCase> cases = {
      {"x;", TOK_SEMICOLON, "error: expected ; but found ID\nline 1: syntax error\n"},
      {"begin", TOKEN_IDENT, "error: expected ID but found begin\nline 1: syntax error\n"},
      {"\n\n", TOK_DOT, "error: expected . but found ID\nline 3: syntax error\n"},
      {"12", TOK_RPAREN, "error: expected ) but found ID\nline 1: syntax error\n"},
      {"{", TOK_END, "error: expected end but found ID\nline 1: syntax error\n"},
      {"\xe9", TOK_SHL, "error: expected shl but found ID\nline 1: syntax error\n"},
      {":=", TOK_COLON, "error: expected : but found :=\nline 1: syntax error\n"},
      {"_asm ;", TOK_ASM, ""},
      {"12 ;", TOKEN_NUMBER, ""},
  };
  for (const ExpectCase& c : cases) {
    std::istringstream in(c.source);
    std::ostringstream out, err;
    Diagnostics diag(out, err);
    SymbolTable sym(diag);
    SourceReader reader(in);
    Tokenizer tok(reader, sym, diag);
    tok.declaration_mode = false;
    tok.advance();
    try {
      tok.expect_token(c.expected);
      EXPECT_EQ(c.message, "") << c.source;
      EXPECT_EQ(tok.current_token, TOK_SEMICOLON) << c.source;  // advanced
    } catch (const CompileStop& stop) {
      EXPECT_EQ(stop.exit_code, 1);
      EXPECT_EQ(err.str(), c.message) << c.source;
    }
    EXPECT_EQ(out.str(), "");
  }
}

}  // namespace
}  // namespace ovik
