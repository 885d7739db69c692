// The Intel HEX image: its exact text for a small program, read back by an
// independent tool of the field (srec_info and srec_cat of Debian's srecord,
// skipped when they are not installed), and images that are not sound refused
// with the line that is wrong.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "asm.h"
#include "image.h"
#include "machine.h"
#include "srecord_check.h"
#include "support/files.h"
#include "text.h"

namespace fs = std::filesystem;
using ovik::testing_support::read_file;
using ovik::testing_support::scratch_folder;
using ovik::testing_support::write_file;

namespace {

TEST(Hex, RecordsCarryCountAddressTypeDataAndChecksum) {
  // nop (FDh) and ret (F0h) at 2080h: 02+20+80+00+FD+F0 = 28Fh, checksum 100h-8Fh = 71h.
  auto a = ovik96::assembler::assemble_text("CSEG 2080h\nnop\nret\nEND\n", "t.asm");
  EXPECT_EQ(a.hex, ":02208000FDF071\r\n:00000001FF\r\n");
}

TEST(Hex, DataRecordsHoldSixteenBytesAndSkipReservedStorage) {
  // 17 nops, then 3 reserved bytes, then ret: a record of 16 bytes at 2080h, one of
  // 1 at 2090h, one of 1 at 2094h.
  std::string text = "CSEG 2080h\n";
  for (int i = 0; i < 17; ++i) text += "nop\n";
  text += "DSB 3\nret\nEND\n";
  auto a = ovik96::assembler::assemble_text(text, "t.asm");
  // 10+20+80+16*FD = B0h+FD0h = 1080h: checksum 80h. 01+20+90+FD = 1AEh: 52h. 01+20+94+F0 = 1A5h: 5Bh.
  EXPECT_EQ(a.hex, ":10208000FDFDFDFDFDFDFDFDFDFDFDFDFDFDFDFD80\r\n:01209000FD52\r\n:01209400F05B\r\n:00000001FF\r\n");
}

// Runs a shell command; its standard output, or nothing when it failed.
auto run(const std::string& command, bool* ok) -> std::string {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    *ok = false;
    return out;
  }
  char buf[4096];
  std::size_t n = 0;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  *ok = pclose(pipe) == 0;
  return out;
}

auto have_srecord() -> bool { return std::system("command -v srec_cat >/dev/null 2>&1 && command -v srec_info >/dev/null 2>&1") == 0; }

// The address ranges the image gives, as srec_info prints them: "2080 - 21B0".
auto ranges_of(const ovik96::sim::ProgramData& p) -> std::vector<std::string> {
  std::vector<bool> given(0x10000, false);
  for (const auto& pl : p.placements) {
    if (pl.filled) {
      for (std::uint32_t a = pl.first; a < pl.first + pl.size; ++a) given[a] = true;
    }
  }
  std::vector<std::string> out;
  for (std::uint32_t a = 0; a < 0x10000;) {
    if (!given[a]) {
      ++a;
      continue;
    }
    std::uint32_t b = a;
    while (b + 1 < 0x10000 && given[b + 1]) ++b;
    out.push_back(ovik96::sim::hex(a, 4) + " - " + ovik96::sim::hex(b, 4));
    a = b + 1;
  }
  return out;
}

}  // namespace

// Checks one image with srecord: srec_info names exactly our address ranges and
// srec_cat gives back the same bytes. Used by the round trip too.
void expect_srecord_reads_back(const ovik96::assembler::Assembly& a, const std::string& name) {
  if (!have_srecord()) GTEST_SKIP() << "srecord (srec_info, srec_cat) is not installed";
  const fs::path dir = scratch_folder("asm-srec", name);
  const fs::path hex = dir / "image.hex";
  const fs::path bin = dir / "image.bin";
  write_file(hex, a.hex);
  bool ok = false;
  std::string info = run("srec_info '" + hex.string() + "' -Intel 2>&1", &ok);
  ASSERT_TRUE(ok) << info;
  std::vector<std::string> listed;
  std::istringstream in(info);
  std::string line;
  bool data = false;
  while (std::getline(in, line)) {
    if (line.rfind("Data:", 0) == 0) {
      data = true;
      line = line.substr(5);
    } else if (!data || line.empty() || line[0] != ' ') {
      data = false;
      continue;
    }
    std::size_t b = line.find_first_not_of(' ');
    if (b != std::string::npos) listed.push_back(line.substr(b));
  }
  EXPECT_EQ(listed, ranges_of(a.program.data())) << info;
  std::string out = run("srec_cat '" + hex.string() + "' -Intel -o '" + bin.string() + "' -Binary 2>&1", &ok);
  ASSERT_TRUE(ok) << out;
  std::string bytes;
  ASSERT_TRUE(read_file(bin, &bytes));
  const auto& p = a.program.data();
  for (const auto& pl : p.placements) {
    if (!pl.filled) continue;
    for (std::uint32_t addr = pl.first; addr < pl.first + pl.size; ++addr) {
      ASSERT_LT(addr, bytes.size());
      ASSERT_EQ(static_cast<std::uint8_t>(bytes[addr]), p.image[addr]) << name << " at " << addr;
    }
  }
}

namespace {

TEST(Hex, SrecordReadsBackEverySegment) {
  // Code at 2080h with a constant table, a second code segment at 4000h, an odd
  // number of DB bytes, reserved storage in between.
  std::string text =
      "RSEG\nr0: DSW 1\nORG 20h\nax: DSW 1\nCSEG 2080h\nld ax, tbl[r0]\nret\ntbl: DW 1, 2, 3, 0FFFFh\nDSB 5\n"
      "msg: DB 1, 2, 3\nCSEG 4000h\nfar: DW 1234h\nDB 7\nEND\n";
  expect_srecord_reads_back(ovik96::assembler::assemble_text(text, "t.asm"), "segments");
}

// Images that are not sound stop the load with the line that is wrong.
struct BadHex {
  const char* name;
  const char* hex;
  const char* message;
};

const BadHex kBadHex[] = {
    {"checksum", ":02208000FDF072\r\n:00000001FF\r\n", "image.hex:1: error: bad checksum 72h"},
    {"count", ":03208000FDF071\r\n:00000001FF\r\n", "image.hex:1: error: the record says 3 data bytes but holds 2"},
    {"no_colon", "02208000FDF071\r\n", "image.hex:1: error: a record starts with ':'"},
    {"not_hex", ":0220800GFDF071\r\n", "image.hex:1: error: '0G' is not a hexadecimal byte"},
    {"no_end", ":02208000FDF071\r\n", "image.hex: error: no end-of-file record (the image may be cut short)"},
    {"beyond_64k", ":020000040001F9\r\n:02208000FDF071\r\n:00000001FF\r\n",
     "image.hex:2: error: data at 12080h lies beyond the 64 KiB of the chip"},
    {"twice", ":02208000FDF071\r\n:02208000FDF071\r\n:00000001FF\r\n", "image.hex:2: error: the address 2080h is given twice"},
    {"after_end", ":02208000FDF071\r\n:00000001FF\r\n:00000001FF\r\n", "image.hex:3: error: text after the end-of-file record"},
};

class HexRefused : public testing::TestWithParam<BadHex> {};

TEST_P(HexRefused, NamesTheLine) {
  const BadHex& c = GetParam();
  std::vector<std::uint8_t> image;
  std::vector<bool> given;
  try {
    ovik96::sim::read_hex(c.hex, "image.hex", image, given);
    ADD_FAILURE() << "read";
  } catch (const ovik96::sim::LoadError& e) {
    EXPECT_STREQ(e.what(), c.message);
  }
}

INSTANTIATE_TEST_SUITE_P(Asm, HexRefused, testing::ValuesIn(kBadHex),
                         [](const testing::TestParamInfo<BadHex>& p) { return std::string(p.param.name); });

}  // namespace
