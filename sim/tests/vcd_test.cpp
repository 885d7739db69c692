// The value change dump of the port windows (--vcd) and the step stamps of the
// port lines (--stamps), on a small program whose dump is worked out by hand;
// then GTKWave's converter reads the dump back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "sim.h"

namespace fs = std::filesystem;

namespace {

// Steps: 1 ldb, 2 stb (8000h := 01h), 3 ld, 4 st (8000h := 55h, 8001h := 0Ah), 5 ret.
const char* const kProgram =
    "RSEG\nORG 00h\nr0: DSW 1\nORG 18h\nsp: DSW 1\nORG 20h\nax: DSW 1\nal EQU ax\n"
    "CSEG 2080h\n"
    "\tldb al, #1\n"
    "\tstb al, 8000h[r0]\n"
    "\tld ax, #0A55h\n"
    "\tst ax, 8000h[r0]\n"
    "\tret\nEND\n";

// One scope per window, one 8-bit wire per byte address ('!', '"', '#' in the
// order of the windows), unknown at time 0; a word store changes two bytes at
// one time; the dump ends at the last step, 5.
auto expected_vcd() -> std::string {
  return std::string("$version ovik96-sim ") + ovik96::sim::kSimVersion +
         " $end\n"
         "$comment time is the step number: one unit per executed instruction $end\n"
         "$timescale 1ns $end\n"
         "$scope module ports $end\n"
         "$scope module w8000h_8001h $end\n"
         "$var wire 8 ! p8000h $end\n"
         "$var wire 8 \" p8001h $end\n"
         "$upscope $end\n"
         "$scope module w9000h_9000h $end\n"
         "$var wire 8 # p9000h $end\n"
         "$upscope $end\n"
         "$upscope $end\n"
         "$enddefinitions $end\n"
         "#0\n"
         "$dumpvars\n"
         "bxxxxxxxx !\n"
         "bxxxxxxxx \"\n"
         "bxxxxxxxx #\n"
         "$end\n"
         "#2\n"
         "b00000001 !\n"
         "#4\n"
         "b01010101 !\n"
         "b00001010 \"\n"
         "#5\n";
}

const char* const kValueChanges = "#2\nb00000001 !\n#4\nb01010101 !\nb00001010 \"\n#5\n";

auto read_all(const fs::path& p) -> std::string {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class VcdRun : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ovik96-sim-vcd-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    std::ofstream(dir_ / "p.asm", std::ios::binary) << kProgram;
    std::ostringstream out, err;
    code_ = ovik96::sim::run_cli({"--port", "8000h:8001h", "--port", "9000h", "--stamps", "--vcd",
                                  (dir_ / "p.vcd").string(), (dir_ / "p.asm").string()},
                                 out, err);
    out_ = out.str();
    err_ = err.str();
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  int code_ = -1;
  std::string out_, err_;
};

TEST_F(VcdRun, DumpAndStampsAreTheHandDerivedOnes) {
  EXPECT_EQ(code_, 0) << err_;
  EXPECT_EQ(err_, "");
  EXPECT_EQ(out_, "[2] out byte 8000h = 01h (1)\n[4] out word 8000h = 0A55h (2645)\n");
  EXPECT_EQ(read_all(dir_ / "p.vcd"), expected_vcd());
}

// GTKWave's vcd2fst converts the dump without a word of complaint, and its
// fst2vcd gives the same value changes back.
TEST_F(VcdRun, GtkwaveReadsTheDump) {
  if (std::system("command -v vcd2fst >/dev/null 2>&1 && command -v fst2vcd >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "vcd2fst (Debian package gtkwave) is not installed";
  }
  ASSERT_EQ(code_, 0) << err_;
  const std::string vcd = (dir_ / "p.vcd").string();
  const std::string fst = (dir_ / "p.fst").string();
  const std::string log = (dir_ / "vcd2fst.log").string();
  const std::string back = (dir_ / "back.vcd").string();
  ASSERT_EQ(std::system(("vcd2fst '" + vcd + "' '" + fst + "' >'" + log + "' 2>&1").c_str()), 0) << read_all(log);
  EXPECT_EQ(read_all(log), "");
  ASSERT_EQ(std::system(("fst2vcd '" + fst + "' >'" + back + "' 2>'" + log + "'").c_str()), 0) << read_all(log);
  std::string text = read_all(back);
  EXPECT_NE(text.find(kValueChanges), std::string::npos) << text;
  EXPECT_NE(text.find("$var wire 8 # p9000h $end"), std::string::npos) << text;
}

TEST(Vcd, UnwritableFileIsAUsageError) {
  std::ostringstream out, err;
  int code = ovik96::sim::run_cli({"--vcd", "/nonexistent-folder/x.vcd", OVIK_SIM_FIXTURES "/trace/program.asm"}, out,
                                  err);
  EXPECT_EQ(code, ovik96::sim::kExitUsage);
  EXPECT_EQ(err.str(), "ovik96-sim: cannot write the value change dump '/nonexistent-folder/x.vcd'\n");
}

}  // namespace
