// The bytes of every instruction and addressing mode, worked out by hand from
// the encoding rules (docs/assembler.md): opcode (after FEh for the signed
// multiply and divide), then the operand whose mode the opcode's low two bits
// choose (00 direct, 01 immediate low byte first, 10 indirect with bit 0 of the
// register byte set for auto-increment, 11 indexed with bit 0 clear and one
// displacement byte or set and two), then the other registers, the destination
// last; three-operand forms 20h below the two-operand opcode; jumps count from
// their end. Registers of the prelude: bp 20h, bx 22h, ax 24h, dx 26h, cx 28h
// (bl, al, dl, cl the same), lx 30h (a long); var is 0400h.
//
// Each row's instruction is the one labelled `here` (the first line when no
// line has that label). The row also checks that the bytes decode back to an
// instruction that encodes to the same bytes.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "asm.h"
#include "encode.h"
#include "machine.h"

namespace {

auto program_of(const std::string& code) -> std::string {
  std::string body = code.find("here:") == std::string::npos ? "here: " + code : code;
  return "RSEG\nORG 00h\nr0: DSW 1\nORG 18h\nsp: DSW 1\nORG 20h\nbp: DSW 1\nbx: DSW 1\nax: DSW 1\ndx: DSW 1\n"
         "cx: DSW 1\nbl EQU bx\nal EQU ax\ndl EQU dx\ncl EQU cx\nORG 30h\nlx: DSD 1\n"
         "DSEG\nORG 0400h\nvar: DSW 1\nCSEG 2080h\n" +
         body + "\nret\nEND\n";
}

struct EncodingCase {
  const char* code;
  std::vector<std::uint8_t> bytes;
};

void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.code; }

const EncodingCase kCases[] = {
    // ALU, word: direct, immediate, indirect, auto-increment, short and long indexed.
    {"add ax, dx", {0x64, 0x26, 0x24}},
    {"add ax, #1234h", {0x65, 0x34, 0x12, 0x24}},
    {"add ax, [bx]", {0x66, 0x22, 0x24}},
    {"add ax, [bx]+", {0x66, 0x23, 0x24}},
    {"add ax, 5[bx]", {0x67, 0x22, 0x05, 0x24}},
    {"add ax, 300[bx]", {0x67, 0x23, 0x2C, 0x01, 0x24}},
    {"add ax, var[r0]", {0x67, 0x01, 0x00, 0x04, 0x24}},
    {"add ax, -2[bx]", {0x67, 0x22, 0xFE, 0x24}},
    {"add ax, dx, cx", {0x44, 0x28, 0x26, 0x24}},
    {"add ax, dx, #1", {0x45, 0x01, 0x00, 0x26, 0x24}},
    {"add ax, dx, [bx]", {0x46, 0x22, 0x26, 0x24}},
    {"add ax, dx, 5[bx]", {0x47, 0x22, 0x05, 0x26, 0x24}},
    {"addb al, dl", {0x74, 0x26, 0x24}},
    {"addb al, #5", {0x75, 0x05, 0x24}},
    {"addb al, [bx]", {0x76, 0x22, 0x24}},
    {"addb al, 5[bx]", {0x77, 0x22, 0x05, 0x24}},
    {"addb al, dl, cl", {0x54, 0x28, 0x26, 0x24}},
    {"addb al, dl, #5", {0x55, 0x05, 0x26, 0x24}},
    {"addc ax, dx", {0xA4, 0x26, 0x24}},
    {"addc ax, #1", {0xA5, 0x01, 0x00, 0x24}},
    {"addcb al, dl", {0xB4, 0x26, 0x24}},
    {"addcb al, #1", {0xB5, 0x01, 0x24}},
    {"sub ax, dx", {0x68, 0x26, 0x24}},
    {"sub ax, #1", {0x69, 0x01, 0x00, 0x24}},
    {"sub ax, [bx]", {0x6A, 0x22, 0x24}},
    {"sub ax, 5[bx]", {0x6B, 0x22, 0x05, 0x24}},
    {"sub ax, dx, cx", {0x48, 0x28, 0x26, 0x24}},
    {"subb al, dl", {0x78, 0x26, 0x24}},
    {"subb al, #1", {0x79, 0x01, 0x24}},
    {"subb al, dl, cl", {0x58, 0x28, 0x26, 0x24}},
    {"subc ax, dx", {0xA8, 0x26, 0x24}},
    {"subc ax, [bx]", {0xAA, 0x22, 0x24}},
    {"subcb al, dl", {0xB8, 0x26, 0x24}},
    {"subcb al, #1", {0xB9, 0x01, 0x24}},
    {"cmp ax, dx", {0x88, 0x26, 0x24}},
    {"cmp ax, #1", {0x89, 0x01, 0x00, 0x24}},
    {"cmp ax, [bx]+", {0x8A, 0x23, 0x24}},
    {"cmp ax, 300[bx]", {0x8B, 0x23, 0x2C, 0x01, 0x24}},
    {"cmpb al, dl", {0x98, 0x26, 0x24}},
    {"cmpb al, #0", {0x99, 0x00, 0x24}},
    {"and ax, dx", {0x60, 0x26, 0x24}},
    {"and ax, #0FFh", {0x61, 0xFF, 0x00, 0x24}},
    {"and ax, dx, cx", {0x40, 0x28, 0x26, 0x24}},
    {"andb al, dl", {0x70, 0x26, 0x24}},
    {"andb al, dl, #1", {0x51, 0x01, 0x26, 0x24}},
    {"or ax, dx", {0x80, 0x26, 0x24}},
    {"or ax, #1", {0x81, 0x01, 0x00, 0x24}},
    {"orb al, dl", {0x90, 0x26, 0x24}},
    {"orb al, [bx]", {0x92, 0x22, 0x24}},
    {"xor ax, dx", {0x84, 0x26, 0x24}},
    {"xor ax, 5[bx]", {0x87, 0x22, 0x05, 0x24}},
    {"xorb al, #1", {0x95, 0x01, 0x24}},
    // Loads and stores; the short/long choice at the edges of -128..127.
    {"ld ax, dx", {0xA0, 0x26, 0x24}},
    {"ld ax, #1234h", {0xA1, 0x34, 0x12, 0x24}},
    {"ld ax, #-2", {0xA1, 0xFE, 0xFF, 0x24}},
    {"ld ax, [bx]", {0xA2, 0x22, 0x24}},
    {"ld ax, [bx]+", {0xA2, 0x23, 0x24}},
    {"ld ax, 5[bx]", {0xA3, 0x22, 0x05, 0x24}},
    {"ld ax, [bx+2]", {0xA3, 0x22, 0x02, 0x24}},
    {"ld ax, 127[bx]", {0xA3, 0x22, 0x7F, 0x24}},
    {"ld ax, 128[bx]", {0xA3, 0x23, 0x80, 0x00, 0x24}},
    {"ld ax, -128[bx]", {0xA3, 0x22, 0x80, 0x24}},
    {"ld ax, -129[bx]", {0xA3, 0x23, 0x7F, 0xFF, 0x24}},
    {"ld ax, 7Eh[r0]", {0xA3, 0x00, 0x7E, 0x24}},
    {"ld ax, var[r0]", {0xA3, 0x01, 0x00, 0x04, 0x24}},
    {"ldb al, dl", {0xB0, 0x26, 0x24}},
    {"ldb al, #5", {0xB1, 0x05, 0x24}},
    {"ldb al, #-1", {0xB1, 0xFF, 0x24}},
    {"ldb al, [bx]", {0xB2, 0x22, 0x24}},
    {"ldb al, 5[bx]", {0xB3, 0x22, 0x05, 0x24}},
    {"ldbze ax, dl", {0xAC, 0x26, 0x24}},
    {"ldbze ax, #5", {0xAD, 0x05, 0x24}},
    {"ldbze ax, [bx]", {0xAE, 0x22, 0x24}},
    {"ldbse ax, dl", {0xBC, 0x26, 0x24}},
    {"ldbse ax, #0FFh", {0xBD, 0xFF, 0x24}},
    {"ldbse ax, 5[bx]", {0xBF, 0x22, 0x05, 0x24}},
    {"st ax, dx", {0xC0, 0x26, 0x24}},
    {"st ax, [bx]", {0xC2, 0x22, 0x24}},
    {"st ax, [bx]+", {0xC2, 0x23, 0x24}},
    {"st ax, 5[bx]", {0xC3, 0x22, 0x05, 0x24}},
    {"st ax, var[r0]", {0xC3, 0x01, 0x00, 0x04, 0x24}},
    {"stb al, dl", {0xC4, 0x26, 0x24}},
    {"stb al, [bx]", {0xC6, 0x22, 0x24}},
    {"stb al, var[r0]", {0xC7, 0x01, 0x00, 0x04, 0x24}},
    // Multiply and divide: FEh before the signed ones; word sources for the long forms.
    {"mul lx, dx", {0xFE, 0x6C, 0x26, 0x30}},
    {"mul lx, #3", {0xFE, 0x6D, 0x03, 0x00, 0x30}},
    {"mul lx, [bx]", {0xFE, 0x6E, 0x22, 0x30}},
    {"mul lx, 5[bx]", {0xFE, 0x6F, 0x22, 0x05, 0x30}},
    {"mul lx, dx, cx", {0xFE, 0x4C, 0x28, 0x26, 0x30}},
    {"mul lx, dx, #3", {0xFE, 0x4D, 0x03, 0x00, 0x26, 0x30}},
    {"mulu lx, dx", {0x6C, 0x26, 0x30}},
    {"mulu lx, dx, cx", {0x4C, 0x28, 0x26, 0x30}},
    {"mulb ax, dl", {0xFE, 0x7C, 0x26, 0x24}},
    {"mulb ax, #3", {0xFE, 0x7D, 0x03, 0x24}},
    {"mulb ax, dl, cl", {0xFE, 0x5C, 0x28, 0x26, 0x24}},
    {"mulub ax, dl", {0x7C, 0x26, 0x24}},
    {"mulub ax, #3", {0x7D, 0x03, 0x24}},
    {"mulub ax, dl, cl", {0x5C, 0x28, 0x26, 0x24}},
    {"div lx, dx", {0xFE, 0x8C, 0x26, 0x30}},
    {"div lx, #3", {0xFE, 0x8D, 0x03, 0x00, 0x30}},
    {"divu lx, dx", {0x8C, 0x26, 0x30}},
    {"divu lx, [bx]", {0x8E, 0x22, 0x30}},
    {"divb ax, dl", {0xFE, 0x9C, 0x26, 0x24}},
    {"divb ax, #3", {0xFE, 0x9D, 0x03, 0x24}},
    {"divub ax, dl", {0x9C, 0x26, 0x24}},
    {"divub ax, 5[bx]", {0x9F, 0x22, 0x05, 0x24}},
    // One register.
    {"clr ax", {0x01, 0x24}},
    {"clrb al", {0x11, 0x24}},
    {"not ax", {0x02, 0x24}},
    {"notb al", {0x12, 0x24}},
    {"neg ax", {0x03, 0x24}},
    {"negb al", {0x13, 0x24}},
    {"dec ax", {0x05, 0x24}},
    {"decb al", {0x15, 0x24}},
    {"ext lx", {0x06, 0x30}},
    {"extb ax", {0x16, 0x24}},
    {"inc ax", {0x07, 0x24}},
    {"incb al", {0x17, 0x24}},
    // Shifts: the count (0-15) or the count register, then the shifted register.
    {"shl ax, #3", {0x09, 0x03, 0x24}},
    {"shl ax, cl", {0x09, 0x28, 0x24}},
    {"shlb al, #1", {0x19, 0x01, 0x24}},
    {"shll lx, #4", {0x0D, 0x04, 0x30}},
    {"shr ax, #3", {0x08, 0x03, 0x24}},
    {"shrb al, cl", {0x18, 0x28, 0x24}},
    {"shrl lx, cl", {0x0C, 0x28, 0x30}},
    {"shra ax, #15", {0x0A, 0x0F, 0x24}},
    {"shrab al, #2", {0x1A, 0x02, 0x24}},
    {"shral lx, #1", {0x0E, 0x01, 0x30}},
    {"norml lx, cl", {0x0F, 0x28, 0x30}},
    // Stack.
    {"push ax", {0xC8, 0x24}},
    {"push #1234h", {0xC9, 0x34, 0x12}},
    {"push [bx]", {0xCA, 0x22}},
    {"push 5[bx]", {0xCB, 0x22, 0x05}},
    {"push var[r0]", {0xCB, 0x01, 0x00, 0x04}},
    {"pop ax", {0xCC, 0x24}},
    {"pop [bx]", {0xCE, 0x22}},
    {"pop 5[bx]", {0xCF, 0x22, 0x05}},
    // No operands.
    {"clrc", {0xF8}},
    {"setc", {0xF9}},
    {"clrvt", {0xFC}},
    {"nop", {0xFD}},
    {"di", {0xFA}},
    {"ei", {0xFB}},
    {"pushf", {0xF2}},
    {"popf", {0xF3}},
    {"rst", {0xFF}},
    {"ret", {0xF0}},
    {"trap", {0xF7}},
    {"skip", {0x00, 0x00}},
    {"skip 5", {0x00, 0x05}},
    {"br [bx]", {0xE3, 0x22}},
    // Jumps to themselves: the displacement is minus their own length.
    {"here: ljmp here", {0xE7, 0xFD, 0xFF}},
    {"here: lcall here", {0xEF, 0xFD, 0xFF}},
    {"here: sjmp here", {0x27, 0xFE}},
    {"here: scall here", {0x2F, 0xFE}},
    {"here: je here", {0xDF, 0xFE}},
    {"here: jne here", {0xD7, 0xFE}},
    {"here: jc here", {0xDB, 0xFE}},
    {"here: jnc here", {0xD3, 0xFE}},
    {"here: jh here", {0xD9, 0xFE}},
    {"here: jnh here", {0xD1, 0xFE}},
    {"here: jgt here", {0xD2, 0xFE}},
    {"here: jle here", {0xDA, 0xFE}},
    {"here: jge here", {0xD6, 0xFE}},
    {"here: jlt here", {0xDE, 0xFE}},
    {"here: jv here", {0xDD, 0xFE}},
    {"here: jnv here", {0xD5, 0xFE}},
    {"here: jvt here", {0xDC, 0xFE}},
    {"here: jnvt here", {0xD4, 0xFE}},
    {"here: jst here", {0xD8, 0xFE}},
    {"here: jnst here", {0xD0, 0xFE}},
    {"here: djnz cl, here", {0xE0, 0x28, 0xFD}},
    {"here: jbc al, 0, here", {0x30, 0x24, 0xFD}},
    {"here: jbs al, 7, here", {0x3F, 0x24, 0xFD}},
    // Forward and at the limits: 300 = 12Ch, 1023 = 3FFh, 4660 = 1234h, -1024 = 400h in 11 bits.
    {"sjmp t\nDSB 300\nt: nop", {0x21, 0x2C}},
    {"scall t\nDSB 1023\nt: nop", {0x2B, 0xFF}},
    {"ljmp t\nDSB 4660\nt: nop", {0xE7, 0x34, 0x12}},
    {"je t\nDSB 127\nt: nop", {0xDF, 0x7F}},
    {"b: nop\nDSB 1021\nhere: sjmp b", {0x24, 0x00}},
    // Rewritten jumps (200 = C8h, 2000 = 7D0h): the inverted jump over the LJMP.
    {"je t\nDSB 200\nt: nop", {0xD7, 0x03, 0xE7, 0xC8, 0x00}},
    {"jbc al, 2, t\nDSB 200\nt: nop", {0x3A, 0x24, 0x03, 0xE7, 0xC8, 0x00}},
    {"djnz cl, t\nDSB 200\nt: nop", {0xE0, 0x28, 0x02, 0x20, 0x03, 0xE7, 0xC8, 0x00}},
    {"sjmp t\nDSB 2000\nt: nop", {0xE7, 0xD0, 0x07}},
    {"scall t\nDSB 2000\nt: nop", {0xEF, 0xD0, 0x07}},
};

class Encoding : public testing::TestWithParam<EncodingCase> {};

TEST_P(Encoding, BytesAsTheRulesGiveThemAndTheyDecodeBack) {
  const EncodingCase& c = GetParam();
  ovik96::assembler::Assembly a = ovik96::assembler::assemble_text(program_of(c.code), "t.asm");
  const ovik96::sim::ProgramData& p = a.program.data();
  const auto here = static_cast<std::uint32_t>(a.program.address_of("here"));
  std::uint32_t size = 0;
  for (const auto& pl : p.placements) {
    if (pl.first == here && pl.is_code) size = pl.size;
  }
  std::vector<std::uint8_t> got(p.image.begin() + here, p.image.begin() + here + size);
  EXPECT_EQ(got, c.bytes);

  // Every machine instruction of the line decodes and encodes to the same bytes.
  std::uint32_t at = here;
  while (at < here + size) {
    ovik96::sim::MachineInsn mi;
    std::string why;
    std::uint32_t n = ovik96::sim::decode(p.image.data(), at, mi, why);
    ASSERT_GT(n, 0u) << why;
    std::array<std::uint8_t, ovik96::sim::kMaxInsnBytes> again{};
    ASSERT_EQ(ovik96::sim::encode(mi, at, again.data()), n);
    EXPECT_TRUE(std::equal(again.begin(), again.begin() + n, p.image.begin() + at)) << "at " << at;
    at += n;
  }
}

INSTANTIATE_TEST_SUITE_P(Asm, Encoding, testing::ValuesIn(kCases));

}  // namespace
