// The checked template formatter: conversions, widths, the leading digit of
// assembler numbers, and the faults a wrong template or argument list raises.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "common/format.h"

namespace ovik {
namespace {

TEST(Format, Conversions) {
  EXPECT_EQ(format("%s:\tDSW %d\n", {"x", 1}), "x:\tDSW 1\n");
  EXPECT_EQ(format("\tld %s, #%d\n", {"ax", -5}), "\tld ax, #-5\n");
  EXPECT_EQ(format("%c", {'A'}), "A");
  EXPECT_EQ(format("100%%", {}), "100%");
  // Zero padding to the width, upper-case digits, unsigned 32-bit view.
  EXPECT_EQ(format("%05Xh", {1}), "00001h");
  EXPECT_EQ(format("%05Xh", {0xFFFD}), "0FFFDh");
  EXPECT_EQ(format("%X", {-1}), "FFFFFFFF");
  EXPECT_EQ(format("%04X", {0x12345}), "12345");
}

// A number the assembler reads must begin with a digit: where the template
// writes one ("#%03Xh", " %04Xh", a template that starts with it), a first
// digit A-F gets a leading 0; a name such as "r%02Xh" is left alone, and so
// is a number that already begins with a digit.
TEST(Format, AssemblerNumbersBeginWithADigit) {
  struct Case {
    const char* tmpl;
    long value;
    const char* expected;
  } cases[] = {
      {"\tsub sp, #%03Xh\n", 0xA28, "\tsub sp, #0A28h\n"},
      {"\tsub sp, #%03Xh\n", 0x9C42, "\tsub sp, #9C42h\n"},
      {"\tadd sp, #%03Xh\n", 6, "\tadd sp, #006h\n"},
      {"\tadd sp, #%03Xh\n", 0xFE, "\tadd sp, #0FEh\n"},
      {"\nCSEG %04Xh\n", 0x2080, "\nCSEG 2080h\n"},
      {"\nCSEG %04Xh\n", 0xC000, "\nCSEG 0C000h\n"},
      {"%04Xh", 0xFFFE, "0FFFEh"},
      {"r%02Xh", 0xA0, "rA0h"},
      {"x@%02Xh", 0xB2, "x@B2h"},
      {"%04X", 0xC000, "C000"},
  };
  for (const Case& c : cases) EXPECT_EQ(format(c.tmpl, {c.value}), c.expected) << c.tmpl;
}

TEST(Format, TemplateFaultsAreInternalErrors) {
  EXPECT_THROW(format("%s", {1}), std::logic_error);
  EXPECT_THROW(format("%d", {"x"}), std::logic_error);
  EXPECT_THROW(format("%d %d", {1}), std::logic_error);
  EXPECT_THROW(format("%d", {1, 2}), std::logic_error);
  EXPECT_THROW(format("%3X", {1}), std::logic_error);
  EXPECT_THROW(format("%q", {1}), std::logic_error);
  EXPECT_THROW(format("50%", {}), std::logic_error);
}

}  // namespace
}  // namespace ovik
