// Shared helpers of the robustness tests: one in-process compilation with
// every stream captured, the checks every run must pass whatever the input,
// and streams that produce or swallow text without holding it in memory.
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>

#include "driver/driver.h"
#include "support/compiler.h"

namespace ovik::robust {

using Result = testing_support::Compilation;

inline Result compile(const std::string& source, bool optimize = false) {
  return testing_support::compile_source(source, optimize);
}

// The last line of a text, without its line end.
inline std::string last_line(const std::string& text) {
  std::string t = text;
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
  size_t nl = t.rfind('\n');
  return nl == std::string::npos ? t : t.substr(nl + 1);
}

// The line number of a "line %d: %s" message (a number, a colon, a blank
// and a non-empty message), or nothing when the text has another form. The
// line counter is a signed 16-bit word, so past line 32767 it goes negative.
inline std::optional<long> message_line(const std::string& line) {
  const std::string prefix = "line ";
  if (line.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  size_t i = prefix.size();
  const bool negative = i < line.size() && line[i] == '-';
  if (negative) ++i;
  long n = 0;
  size_t digits = 0;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9' && digits < 9) {
    n = n * 10 + (line[i] - '0');
    ++i;
    ++digits;
  }
  if (digits == 0 || line.compare(i, 2, ": ") != 0 || i + 2 >= line.size()) return std::nullopt;
  return negative ? -n : n;
}

// Source lines as the tokenizer can count them: every line feed, plus one
// for a last line without one and one for a directive or `_asm` line cut by
// the end of the file.
inline long line_bound(const std::string& source) {
  long lines = 2;
  for (char c : source)
    if (c == '\n') ++lines;
  return lines;
}

// What every compilation must satisfy: nothing thrown, exit code 0 or 1, the
// output starts with the header line and uses CR LF throughout, and a failed
// compilation ends the error stream with a line-numbered message whose line
// lies within the source. Returns an empty string or what went wrong.
inline std::string check_invariants(const std::string& source, const Result& r) {
  if (r.threw) return "an exception left compile_file";
  if (r.code != kExitSuccess && r.code != kExitCompileError)
    return "exit code " + std::to_string(r.code);
  const std::string header = ";;OVIK96 Output\r\n";
  if (r.asm_text.compare(0, header.size(), header) != 0) return "output does not begin with the header line";
  for (size_t i = 0; i < r.asm_text.size(); ++i)
    if (r.asm_text[i] == '\n' && (i == 0 || r.asm_text[i - 1] != '\r')) return "bare line feed in the output";
  if (r.code == kExitCompileError) {
    std::string last = last_line(r.err);
    std::optional<long> n = message_line(last);
    if (!n) return "error stream does not end with a line-numbered message: '" + last + "'";
    const long bound = line_bound(source);
    if (bound <= 32767 && (*n < 1 || *n > bound)) return "line number out of range: '" + last + "'";
  }
  return {};
}

// An output stream that counts and discards every byte.
class DiscardBuf : public std::streambuf {
 public:
  size_t bytes() const { return bytes_; }

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) ++bytes_;
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char*, std::streamsize n) override {
    bytes_ += static_cast<size_t>(n);
    return n;
  }

 private:
  size_t bytes_ = 0;
};

// An input stream whose text is produced piece by piece: `piece(i)` gives the
// i-th piece, an empty string ends the text. Only one piece is held at a time.
class GeneratedBuf : public std::streambuf {
 public:
  explicit GeneratedBuf(std::function<std::string(size_t)> piece) : piece_(std::move(piece)) {}
  size_t bytes() const { return bytes_; }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (done_) return traits_type::eof();
    current_ = piece_(next_++);
    if (current_.empty()) {
      done_ = true;
      return traits_type::eof();
    }
    bytes_ += current_.size();
    setg(current_.data(), current_.data(), current_.data() + current_.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::function<std::string(size_t)> piece_;
  std::string current_;
  size_t next_ = 0;
  size_t bytes_ = 0;
  bool done_ = false;
};

}  // namespace ovik::robust
