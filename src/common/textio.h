// DOS text-mode streams: the source reader and the assembler output writer.
//
// Reading: CR LF is delivered as one '\n', a lone CR is delivered as itself,
// and a Ctrl-Z byte (1Ah) ends the input for good. Writing: every '\n' goes
// out as CR LF. Both are buffered and work on caller-owned std streams.
#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace ovik {

class SourceReader {
 public:
  static constexpr int kEof = -1;

  explicit SourceReader(std::istream& in) : in_(in) {}

  // Next character of the text-mode stream, or kEof. Bytes 80h-FFh come back
  // as 128-255, never as kEof.
  int get();
  // Pushes one character back; kEof is ignored. Only one at a time.
  void unget(int c);
  // True once a read from the underlying stream failed for another reason
  // than its end.
  bool read_error() const { return read_error_; }

 private:
  int raw();
  bool refill();

  std::istream& in_;
  char buffer_[16384];
  size_t pos_ = 0;
  size_t len_ = 0;
  int pushed_ = kEof;
  bool has_pushed_ = false;
  int raw_pushed_ = kEof;
  bool has_raw_pushed_ = false;
  bool at_end_ = false;
  bool read_error_ = false;
};

class DosWriter {
 public:
  explicit DosWriter(std::ostream& out) : out_(out) { buffer_.reserve(kFlushAt + 256); }
  DosWriter(const DosWriter&) = delete;
  DosWriter& operator=(const DosWriter&) = delete;
  ~DosWriter() { flush(); }

  void write(std::string_view text);
  // Hands the buffered bytes to the stream and flushes it.
  void flush();
  // True when the stream refused bytes.
  bool failed() const { return out_.fail(); }

 private:
  static constexpr size_t kFlushAt = 1 << 16;
  std::ostream& out_;
  std::string buffer_;
};

}  // namespace ovik
