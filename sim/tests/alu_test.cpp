/*
 * Loads a tiny program from text, runs it to its final ret and checks the result.
 */
#include <gtest/gtest.h>
#include <sstream>
#include "sim.h"
using namespace ovik96::sim;
TEST(Smoke, Runs) {
  Program p = load_text("RSEG\nORG 20h\nax: DSW 1\nCSEG 2080h\n ld ax, #5\n ret\nEND\n", "t.asm");
  Simulation s(p, {});
  std::ostringstream out;
  RunResult r = s.run(out);
  EXPECT_EQ(r.outcome, Outcome::Finished) << r.message;
  // ORG 20h puts ax at this address.
  EXPECT_EQ(s.read(0x20, Width::Word), 5u);
}
