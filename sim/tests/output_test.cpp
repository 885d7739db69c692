// A run whose output stream fails: it stops at once with OutputError instead
// of running on unseen, and the command line turns that into a message on the
// error stream and exit code 74, however the lines would have reached it.
// (The real standard output on a full disk, closed, or a pipe whose reader has
// gone is run by output_errors.sh.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "sim.h"

namespace {

using ovik96::sim::kExitOutput;
using ovik96::sim::load_text;
using ovik96::sim::OutputError;
using ovik96::sim::Program;
using ovik96::sim::RunOptions;
using ovik96::sim::Simulation;

// Stores to the port 1F40h for ever: without the stop it would run to the
// default step limit of 100000000 instructions and return the step limit.
const char* const kEndlessStores =
    "RSEG\nORG 00h\nr0: DSW 1\nORG 20h\nax: DSW 1\nal EQU ax\n"
    "CSEG 2080h\n"
    "loop:\tstb al, 1F40h[r0]\n"
    "\tsjmp loop\n"
    "END\n";

// Takes `room` characters, then fails every write, like a disk that fills up.
class FillingBuffer : public std::streambuf {
 public:
  explicit FillingBuffer(std::size_t room) : room_(room) {}
  std::string taken;

 protected:
  auto overflow(int_type c) -> int_type override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (taken.size() >= room_) return traits_type::eof();
    taken += traits_type::to_char_type(c);
    return c;
  }

 private:
  std::size_t room_;
};

TEST(OutputFailure, StopsTheRunAtTheFirstLostLine) {
  for (bool trace : {false, true}) {
    SCOPED_TRACE(trace ? "with --trace" : "port lines only");
    Program program = load_text(kEndlessStores, "t.asm");
    RunOptions options;
    options.ports.push_back({0x1F40, 0x1F40});
    options.trace = trace;
    Simulation sim(program, options);
    FillingBuffer buffer(100);
    std::ostream out(&buffer);
    EXPECT_THROW(sim.run(out), OutputError);
    EXPECT_EQ(buffer.taken.size(), 100u);
  }
}

TEST(OutputFailure, CommandLineEndsWithMessageAndExit74) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"port lines during the run", {"--port", "1F40h", "t.asm"}},
      {"trace lines", {"--trace", "--port", "1F40h", "t.asm"}},
      {"the usage text", {"--help"}},
      {"the version", {"--version"}},
  };
  const std::string dir = testing::TempDir() + "ovik96_output_test";
  std::filesystem::create_directories(dir);
  {
    std::ofstream(dir + "/t.asm") << kEndlessStores;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = c.args;
    if (args.back() == "t.asm") args.back() = dir + "/t.asm";
    FillingBuffer buffer(0);
    std::ostream out(&buffer);
    std::ostringstream err;
    EXPECT_EQ(ovik96::sim::run_cli(args, out, err), kExitOutput);
    EXPECT_EQ(err.str(), "ovik96-sim: cannot write the standard output: write error\n");
  }
}

// The lines a short run prints sit in the stream's buffer until the end: the
// failure shows when they are flushed, after the dump and the count.
TEST(OutputFailure, FoundWhenTheLastLinesAreFlushed) {
  const std::string dir = testing::TempDir() + "ovik96_output_test";
  std::filesystem::create_directories(dir);
  {
    std::ofstream(dir + "/short.asm") << "RSEG\nORG 00h\nr0: DSW 1\nDSEG\nORG 0400h\nx: DSW 1\nCSEG 2080h\n"
                                         "\tret\nEND\n";
  }
  class FailingSync : public std::stringbuf {
   protected:
    auto sync() -> int override { return -1; }
  } buffer;
  std::ostream out(&buffer);
  std::ostringstream err;
  EXPECT_EQ(ovik96::sim::run_cli({"--dump", "x", "--count", dir + "/short.asm"}, out, err), kExitOutput);
  EXPECT_EQ(buffer.str(), "x = 0 (0000h)\nsteps = 1\n");
  EXPECT_EQ(err.str(), "ovik96-sim: cannot write the standard output: write error\n");
}

}  // namespace
