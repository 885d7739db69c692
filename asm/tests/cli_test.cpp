// ovik96-asm as a user runs it: the files it writes, the listing, its
// messages and exit codes; and the image it writes run by ovik96-sim --hex/--map.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "asm.h"
#include "sim.h"
#include "support/files.h"

namespace fs = std::filesystem;
using ovik::testing_support::InFolder;
using ovik::testing_support::read_or_empty;
using ovik::testing_support::scratch_folder;
using ovik::testing_support::write_file;

namespace {

// Runs both command-line tools in-process through their run_cli functions and checks exit codes,
// streams and the files left behind. assemble and simulate enter a folder, capture the two streams
// and return a ToolResult; each test writes its sources into a scratch folder of its own and
// passes names relative to it. The simulator tests assemble first and feed the image and the map
// back in, so they stop at once if that step fails.
struct ToolResult {
  // Starts at -1, which is none of the assembler's exit codes, so a result that was never filled
  // in cannot pass for success.
  int code = -1;
  std::string out;
  std::string err;
};

auto assemble(const fs::path& dir, const std::vector<std::string>& args) -> ToolResult {
  // The arguments name files relative to dir, so this object has to stay in scope until run_cli
  // has returned.
  InFolder here(dir);
  std::ostringstream out, err;
  ToolResult r;
  r.code = ovik96::assembler::run_cli(args, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

auto simulate(const fs::path& dir, const std::vector<std::string>& args) -> ToolResult {
  InFolder here(dir);
  std::ostringstream out, err;
  ToolResult r;
  r.code = ovik96::sim::run_cli(args, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// A jump that reaches only as rewritten, an EQU, reserved storage, a word table.
constexpr const char* kProgram =
    "CSEG 2080h\r\nn EQU 5\r\nstart:\tje far\r\n\tDSB 200\r\nfar:\tret\r\ntbl:\tDW 1, 2, 3, 4, 5\r\nEND\r\n";

// A listing row: address (6 columns), bytes (25), source (40), two blanks,
// file:line; trailing blanks removed.
auto row(const std::string& address, const std::string& bytes, const std::string& source, const std::string& where)
    -> std::string {
  char buf[256];
  // The widths are written out here, apart from the listing writer's constants (25 is 3 * 8 + 1),
  // so a change of layout there fails the listing test until both agree.
  std::snprintf(buf, sizeof buf, "%-6s%-25s%-40s  %s", address.c_str(), bytes.c_str(), source.c_str(), where.c_str());
  std::string s = buf;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s + "\r\n";
}

TEST(AsmCli, WritesTheImageBesideTheProgramAndTheListingAndMapOnRequest) {
  const fs::path dir = scratch_folder("asm-cli", "outputs");
  write_file(dir / "t.asm", kProgram);
  // One option takes its value from the next argument and the other after "=", which covers both
  // forms; without -o the image name comes from t.asm.
  ToolResult r = assemble(dir, {"--listing", "t.lst", "--map=t.map", "t.asm"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  // je far is rewritten: jne over the ljmp (D7 03), ljmp from 2085h to 214Dh (+200 = C8h).
  // ret and the table are one run of 11 bytes from 214Dh.
  // 05+20+80+00 + D7+03+E7+C8+00 = 32Eh: checksum D2h. 0B+21+4D+00 + F0 + 01+02+03+04+05 = 178h: 88h.
  EXPECT_EQ(read_or_empty(dir / "t.hex"),
            ":05208000D703E7C800D2\r\n:0B214D00F00100020003000400050088\r\n:00000001FF\r\n");
  // The addresses follow from the sizes: the rewritten jump takes 5 bytes from 2080h, so the DSB
  // starts at 2085h and ret, 200 bytes on, at 214Dh. The table's ten bytes start at 214Eh and
  // break after eight, which puts the last two at 2156h.
  std::string want = "ovik96-asm 0.82.2047  listing of t.asm\r\n\r\n" + row("ADDR", "BYTES", "SOURCE", "FILE:LINE") +
                     row("", "", "CSEG 2080h", "t.asm:1") + row("=0005", "", "n EQU 5", "t.asm:2") +
                     row("2080", "D7 03 E7 C8 00", "start:  je far", "t.asm:3") +
                     row("", "", "; rewritten: jne 2085h / ljmp far", "") + row("2085", "", "        DSB 200", "t.asm:4") +
                     row("214D", "F0", "far:    ret", "t.asm:5") +
                     row("214E", "01 00 02 00 03 00 04 00", "tbl:    DW 1, 2, 3, 4, 5", "t.asm:6") +
                     row("2156", "05 00", "", "") + row("", "", "END", "t.asm:7") +
                     "\r\n1 jump rewritten to reach the target\r\n";
  EXPECT_EQ(read_or_empty(dir / "t.lst"), want);
  EXPECT_NE(read_or_empty(dir / "t.map").find("symbol far 214Dh CSEG label - 0 0:5\r\n"), std::string::npos);
}

TEST(AsmCli, NoRelaxMakesTheJumpAnErrorAndWritesNothing) {
  const fs::path dir = scratch_folder("asm-cli", "no-relax");
  write_file(dir / "t.asm", kProgram);
  // The image gets an explicit name, so the check for its absence looks at exactly the file a
  // successful run would write.
  ToolResult r = assemble(dir, {"--no-relax", "-o", "out.hex", "t.asm"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, "t.asm:3: error: jump to 'far' is out of range: displacement 200 bytes, the limit is -128..127\n");
  EXPECT_FALSE(fs::exists(dir / "out.hex"));
}

TEST(AsmCli, TheChecksOfTheSimulatorNameTheFileAndLine) {
  const fs::path dir = scratch_folder("asm-cli", "checks");
  // No ORG follows DSEG, so the expected message also relies on data starting at 0400h. A direct
  // operand is encoded in one byte, which cannot hold that address.
  write_file(dir / "t.asm", "RSEG\nORG 20h\nax: DSW 1\nDSEG\ncount: DSW 1\nCSEG\nld ax, count\nEND\n");
  ToolResult r = assemble(dir, {"t.asm"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, "t.asm:7: error: direct operand 'count' is at 0400h, above FFh (memory is addressed as count[r0])\n");
}

struct UsageCase {
  std::vector<std::string> args;
  int code;
  // Only the first line is compared, because a usage mistake prints the whole usage text after its
  // message.
  std::string err_first_line;
};

TEST(AsmCli, CommandLineMistakes) {
  const fs::path dir = scratch_folder("asm-cli", "usage");
  write_file(dir / "t.asm", kProgram);
  // The t.hex case depends on the default image name, since no -o is given. A missing program is a
  // load error and gives 2, while an output that cannot be created gives 64, although the text has
  // assembled by then.
  const UsageCase cases[] = {
      {{"-o", "t.asm", "t.asm"}, 64, "ovik96-asm: the image 't.asm' would overwrite the program"},
      {{"--map", "t.hex", "t.asm"}, 64, "ovik96-asm: the map 't.hex' would overwrite the image"},
      {{"--fast", "t.asm"}, 64, "ovik96-asm: unknown option '--fast'"},
      {{"t.asm", "u.asm"}, 64, "ovik96-asm: only one program file, please ('t.asm' and 'u.asm')"},
      {{}, 64, "ovik96-asm: no program file given"},
      {{"--listing"}, 64, "ovik96-asm: --listing needs a file name"},
      {{"--no-relax=yes", "t.asm"}, 64, "ovik96-asm: --no-relax takes no value"},
      {{"missing.asm"}, 2, "missing.asm: error: cannot open file"},
      {{"-o", "no/such/folder/t.hex", "t.asm"}, 64, "ovik96-asm: cannot write 'no/such/folder/t.hex'"},
  };
  for (const UsageCase& c : cases) {
    ToolResult r = assemble(dir, c.args);
    EXPECT_EQ(r.code, c.code) << c.err_first_line;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.err_first_line);
  }
  ToolResult v = assemble(dir, {"--version"});
  EXPECT_EQ(v.out, "ovik96-asm 0.82.2047\n");
  ToolResult h = assemble(dir, {"--help"});
  EXPECT_EQ(h.out.rfind("usage: ovik96-asm [options] program.asm\n", 0), 0u);
}

TEST(SimImage, RunsTheMachineCodeAsItRunsTheText) {
  const fs::path dir = scratch_folder("asm-cli", "image-run");
  write_file(dir / "t.asm",
             "RSEG\nr0: DSW 1\nORG 18h\nsp: DSW 1\nORG 20h\nax: DSW 1\ncx: DSW 1\ncl EQU cx\nDSEG\nORG 0400h\n"
             "n: DSW 1\nCSEG 2080h\n\tldb cl, #3\nagain:\tld ax, n[r0]\n\tadd ax, #7\n\tst ax, n[r0]\n"
             "\tst ax, 8000h[r0]\n\tdjnz cl, more\n\tsjmp done\n\tDSB 300\nmore:\tljmp again\ndone:\tret\nEND\n");
  // djnz reaches `more` only as rewritten (302 bytes on); cl counts 3, 2, 1: n = 7, 14, 21.
  ASSERT_EQ(assemble(dir, {"--map", "t.map", "t.asm"}).code, 0);
  std::vector<std::string> common = {"--trace", "--port", "8000h:8001h", "--dump", "n", "--count"};
  std::vector<std::string> text = common;
  text.push_back("t.asm");
  // The two runs differ only in how the program is given, so a difference in their output can be
  // put down to the image or the map.
  std::vector<std::string> image = common;
  for (const char* a : {"--hex", "t.hex", "--map", "t.map"}) image.emplace_back(a);
  ToolResult from_text = simulate(dir, text);
  ToolResult from_image = simulate(dir, image);
  EXPECT_EQ(from_text.code, 0) << from_text.err;
  EXPECT_EQ(from_image.code, 0) << from_image.err;
  EXPECT_EQ(from_image.out, from_text.out);
  EXPECT_EQ(from_image.err, from_text.err);
  // Equal outputs would also pass if both runs went wrong alike, so this pins the result itself:
  // three passes adding 7 give 21, which is 15h.
  EXPECT_NE(from_text.out.find("n = 21 (0015h)"), std::string::npos) << from_text.out;
}

TEST(SimImage, CommandLineAndMismatchedFiles) {
  const fs::path dir = scratch_folder("asm-cli", "image-usage");
  write_file(dir / "t.asm", kProgram);
  ASSERT_EQ(assemble(dir, {"--map", "t.map", "t.asm"}).code, 0);
  write_file(dir / "u.asm", "CSEG 2080h\nnop\nret\nEND\n");
  // The image is named after the program, so this writes u.hex and leaves t.hex as the image of
  // the first program.
  ASSERT_EQ(assemble(dir, {"--map", "u.map", "u.asm"}).code, 0);
  ToolResult alone = simulate(dir, {"--hex", "t.hex"});
  EXPECT_EQ(alone.code, 64);
  EXPECT_EQ(alone.err.substr(0, alone.err.find('\n')), "ovik96-sim: --hex and --map go together");
  ToolResult both = simulate(dir, {"--hex", "t.hex", "--map", "t.map", "t.asm"});
  EXPECT_EQ(both.code, 64);
  // The image of one program with the map of another: the map's instruction at
  // 2080h (nop, 1 byte) is not what the image holds there.
  ToolResult mixed = simulate(dir, {"--hex", "t.hex", "--map", "u.map"});
  EXPECT_EQ(mixed.code, 2);
  // Searching from position 0 backwards matches only a prefix: the message has to begin with the
  // name of the map, not of the image.
  EXPECT_EQ(mixed.err.rfind("u.map", 0), 0u) << mixed.err;
}

}  // namespace
