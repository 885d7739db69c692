/*
 * Handles files as raw bytes, turns folders into sorted test cases, and gives a run a scratch
 * folder and a working folder that is put back afterwards.
 */
#include "support/files.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace ovik::testing_support {

bool read_file(const fs::path& p, std::string* text) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  *text = s.str();
  return true;
}

std::string read_or_empty(const fs::path& p) {
  std::string text;
  // A failed open leaves text untouched, so it stays empty.
  read_file(p, &text);
  return text;
}

void write_file(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

std::vector<std::string> case_names(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  // Given ec, a folder that can't be opened yields the end iterator instead of an exception.
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string test_name(const std::string& name) {
  std::string out;
  // The cast keeps bytes above 127 from reaching isalnum as negative values, which is undefined.
  for (char c : name) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return out;
}

fs::path scratch_folder(const std::string& suite, const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("ovik96-" + suite + "-" + std::to_string(getpid())) / name;
  // Clears what an earlier call with the same names left behind.
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

InFolder::InFolder(const fs::path& dir) : saved_(fs::current_path()) { fs::current_path(dir); }
InFolder::~InFolder() { fs::current_path(saved_); }

}  // namespace ovik::testing_support
