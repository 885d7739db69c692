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
#include <vector>

#include "common/format.h"

namespace ovik {

class SourceReader {
 public:
  static constexpr int kEof = -1;

  explicit SourceReader(std::istream& in) : in_(in) {}

  // Next character of the text-mode stream, or kEof. Bytes 80h-FFh come back
  // as 128-255, never as kEof.
  int get() {
    if (pos_ < len_) return static_cast<unsigned char>(buffer_[pos_++]);
    return get_slow();
  }
  // Pushes one character back; kEof is ignored. Only one at a time.
  void unget(int c) {
    if (c == kEof) return;
    // There is a byte before the read position: the last one read, or the
    // spare byte at the front of the buffer.
    if (pos_ > 0) --pos_;
    buffer_[pos_] = static_cast<char>(c);
  }
  // True once a read from the underlying stream failed for another reason
  // than its end.
  bool read_error() const { return read_error_; }

  // The characters read ahead and not yet delivered, already translated
  // (no CR LF pair, no Ctrl-Z): the tokenizer scans names in place. They
  // stay valid until the next get() that finds them used up.
  const char* ahead() const { return buffer_ + pos_; }
  const char* ahead_end() const { return buffer_ + len_; }
  // Delivers the characters up to `to`, within ahead()..ahead_end().
  void skip_to(const char* to) { pos_ = static_cast<size_t>(to - buffer_); }

 private:
  static constexpr size_t kBlock = 16384;
  int get_slow();
  bool refill();

  std::istream& in_;
  // Byte 0 is spare, for a CR held over from the block before or a pushed
  // back character; each block is read in after it.
  char buffer_[kBlock + 1];
  size_t pos_ = 1;
  size_t len_ = 1;
  bool pending_cr_ = false;  // the last block ended in a CR
  bool at_end_ = false;
  bool read_error_ = false;
};

class DosWriter {
 public:
  explicit DosWriter(std::ostream& out) : out_(out), buffer_(kFlushAt + kSlack) {}
  DosWriter(const DosWriter&) = delete;
  DosWriter& operator=(const DosWriter&) = delete;
  ~DosWriter() { flush(); }

  void write(std::string_view text);
  // Formats the template (common/format.h) straight into the buffer, each
  // '\n' as CR LF in the same pass.
  void write_format(std::string_view tmpl, std::initializer_list<FmtArg> args);
  // Hands the buffered bytes to the stream and flushes it.
  void flush();
  // True when the stream refused bytes.
  bool failed() const { return out_.fail(); }

 private:
  static constexpr size_t kFlushAt = 1 << 16;
  static constexpr size_t kSlack = 4096;
  // Room for `bytes` more at the end of the buffer.
  char* room(size_t bytes);
  void hand_over();

  std::ostream& out_;
  std::vector<char> buffer_;
  size_t used_ = 0;
  TemplateCache templates_;
};

}  // namespace ovik
