// DOS text-mode translation for the source and the output file.
#include "common/textio.h"

#include <cstring>

namespace ovik {

// Reads the next block and translates it in place: CR LF becomes '\n', a
// lone CR stays, a Ctrl-Z ends the text. A CR that ends the block waits for
// the first byte of the next one.
bool SourceReader::refill() {
  if (at_end_) {
    pos_ = len_ = 1;
    return false;
  }
  size_t start = 1;
  in_.read(buffer_ + 1, static_cast<std::streamsize>(kBlock));
  size_t n = 1 + static_cast<size_t>(in_.gcount());
  if (n == 1 && in_.bad()) read_error_ = true;
  if (pending_cr_) {
    pending_cr_ = false;
    if (n > 1 && buffer_[1] == '\n') {
      start = 1;  // the pair's LF stands for both
    } else {
      buffer_[0] = '\r';
      start = 0;
    }
  }
  if (n == 1 && start == 1) {
    at_end_ = true;
    pos_ = len_ = 1;
    return false;
  }
  if (n == 1) at_end_ = true;  // only the held-over CR is left
  // Most sources hold neither a CR nor a Ctrl-Z: translate from the first.
  char* const data = buffer_ + 1;
  const size_t size = n - 1;
  const char* first = static_cast<const char*>(std::memchr(data, '\r', size));
  const size_t before = first == nullptr ? size : static_cast<size_t>(first - data);
  if (const void* z = std::memchr(data, 0x1A, before)) first = static_cast<const char*>(z);
  if (first != nullptr) {
    size_t r = static_cast<size_t>(first - buffer_);
    size_t w = r;
    for (; r < n; ++r) {
      const char c = buffer_[r];
      if (c == 0x1A) {
        // Ctrl-Z ends the text; nothing after it is ever read.
        at_end_ = true;
        break;
      }
      if (c == '\r') {
        if (r + 1 == n) {
          pending_cr_ = true;
          break;
        }
        if (buffer_[r + 1] == '\n') {
          buffer_[w++] = '\n';
          ++r;
          continue;
        }
      }
      buffer_[w++] = c;
    }
    n = w;
  }
  pos_ = start;
  len_ = n;
  return true;
}

int SourceReader::get_slow() {
  while (pos_ == len_) {
    if (!refill()) return kEof;
  }
  return static_cast<unsigned char>(buffer_[pos_++]);
}

void DosWriter::hand_over() {
  if (used_ != 0) out_.write(buffer_.data(), static_cast<std::streamsize>(used_));
  used_ = 0;
}

char* DosWriter::room(size_t bytes) {
  if (used_ + bytes > buffer_.size()) {
    hand_over();
    if (bytes > buffer_.size()) buffer_.resize(bytes);
  }
  return buffer_.data() + used_;
}

void DosWriter::write(std::string_view text) {
  // Each '\n' goes out as CR LF.
  char* out = room(2 * text.size());
  for (char c : text) {
    if (c == '\n') *out++ = '\r';
    *out++ = c;
  }
  used_ = static_cast<size_t>(out - buffer_.data());
  if (used_ >= kFlushAt) hand_over();
}

void DosWriter::write_format(std::string_view tmpl, std::initializer_list<FmtArg> args) {
  // The formatter may stop with an internal error half-way: what it wrote
  // counts only once it returns.
  char* end = templates_.format(buffer_.data() + used_, buffer_.size() - used_, tmpl, args);
  if (end == nullptr) {
    // A line longer than what is left: the buffer goes out first, and
    // grows for a line longer than itself.
    char* const at = room(format_bound(tmpl, args) + kSlack);
    end = templates_.format(at, buffer_.size() - used_, tmpl, args);
  }
  used_ = static_cast<size_t>(end - buffer_.data());
  if (used_ >= kFlushAt) hand_over();
}

void DosWriter::flush() {
  hand_over();
  out_.flush();
}

}  // namespace ovik
