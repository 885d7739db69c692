// Register-file names and how long a returned name stays valid.
#include <gtest/gtest.h>

#include <string>

#include "codegen/codegen.h"

namespace ovik {
namespace {

struct NameCase {
  uint16_t address;
  const char* word;
  const char* byte;
};

// Fixed 8086-style names, "r%02Xh" for the other addresses up to r2Eh, and
// a word the register block declares plus an offset for the byte halves of
// r2Ah-r2Eh and everything above.
constexpr NameCase kNames[] = {
    {0x20, "bp", "bp"},         {0x22, "bx", "bl"},         {0x23, "r23h", "bh"},
    {0x24, "ax", "al"},         {0x25, "r25h", "ah"},       {0x26, "dx", "dl"},
    {0x27, "r27h", "dh"},       {0x28, "cx", "cl"},         {0x29, "r29h", "ch"},
    {0x2A, "r2Ah", "r2Ah"},     {0x2B, "r2Ah+1", "r2Ah+1"}, {0x2C, "r2Ch", "r2Ch"},
    {0x2D, "r2Ch+1", "r2Ch+1"}, {0x2E, "r2Eh", "r2Eh"},     {0x2F, "r2Eh+1", "r2Eh+1"},
    {0x30, "r2Eh+2", "r2Eh+2"}, {0x31, "r2Eh+3", "r2Eh+3"}, {0xFE, "r2Eh+208", "r2Eh+208"},
    {0xFF, "r2Eh+209", "r2Eh+209"}, {0x18, "r18h", "r18h"}, {0x00, "r00h", "r00h"},
    {0x05, "r05h", "r05h"},     {0xFFFE, "r2Eh+65488", "r2Eh+65488"},
};

TEST(RegisterNames, FixedNamesAndTheHexForm) {
  NameRing ring;
  for (const NameCase& c : kNames) {
    EXPECT_STREQ(ring.word_name(c.address), c.word) << std::hex << c.address;
    EXPECT_STREQ(ring.byte_name(c.address), c.byte) << std::hex << c.address;
  }
}

TEST(RegisterNames, ARegisterFileNameStaysValid) {
  NameRing ring;
  const char* word = ring.word_name(0x30);
  const char* byte = ring.byte_name(0x22);
  for (int i = 0; i < 40; ++i) {
    ring.word_name(static_cast<uint16_t>(0x20 + i));
    ring.byte_name(static_cast<uint16_t>(0x20 + i));
  }
  EXPECT_STREQ(word, "r2Eh+2");
  EXPECT_STREQ(byte, "bl");
  EXPECT_EQ(ring.word_name(0x30), word);
}

TEST(RegisterNames, ANameAboveTheRegisterFileLastsSixteenCallsOfItsRing) {
  NameRing temp;
  NameRing reg;
  const char* first = temp.word_name(0x130);
  const std::string kept(first);
  for (int i = 0; i < 14; ++i) temp.byte_name(0x12A);
  temp.word_name(0x22);  // a register-file name takes no buffer of the ring
  reg.word_name(0x126);  // the other ring does not disturb this one
  const char* sixteenth = temp.word_name(0x124);
  EXPECT_EQ(std::string(first), kept);
  EXPECT_NE(sixteenth, first);
  const char* seventeenth = temp.word_name(0x200);
  EXPECT_EQ(seventeenth, first);
  EXPECT_STREQ(first, "r2Eh+466");
}

}  // namespace
}  // namespace ovik
