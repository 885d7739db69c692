// Internal: a laid-out program as files. The Intel HEX image holds its bytes;
// the map holds what the bytes are (symbols, storage, every instruction with its
// file, line and text). ovik96-asm writes both, ovik96-sim --hex/--map reads
// them back into the same ProgramData the text loader builds (load_image in
// sim.h). The formats are described in docs/assembler.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine.h"

namespace ovik96::sim {

inline constexpr std::uint32_t kHexRecordBytes = 16;

// The given bytes of the program (instructions, DB, DW) as Intel HEX: data
// records of up to 16 bytes in address order, then the end-of-file record.
auto write_hex(const ProgramData& p) -> std::string;

// The map: files, code origin, symbols, storage and instructions.
auto write_map(const ProgramData& p) -> std::string;

// The bytes of an Intel HEX text: `image` (64 KiB) and which addresses it sets.
// Throws LoadError naming `name` and the line.
void read_hex(const std::string& text, const std::string& name, std::vector<std::uint8_t>& image,
              std::vector<bool>& given);

}  // namespace ovik96::sim
