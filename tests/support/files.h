// Whole-file reads and writes for the test runners, byte for byte (no
// newline translation either way).
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace ovik::testing_support {

// True and the file's bytes in *text when the file can be read.
inline bool read_file(const std::filesystem::path& p, std::string* text) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  *text = s.str();
  return true;
}

inline void write_file(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

}  // namespace ovik::testing_support
