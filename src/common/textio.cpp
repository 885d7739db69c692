// DOS text-mode translation for the source and the output file.
#include "common/textio.h"

namespace ovik {

bool SourceReader::refill() {
  if (at_end_) return false;
  in_.read(buffer_, sizeof buffer_);
  len_ = static_cast<size_t>(in_.gcount());
  pos_ = 0;
  if (len_ == 0) {
    if (in_.bad()) read_error_ = true;
    at_end_ = true;
    return false;
  }
  return true;
}

int SourceReader::raw() {
  if (has_raw_pushed_) {
    has_raw_pushed_ = false;
    return raw_pushed_;
  }
  if (pos_ == len_ && !refill()) return kEof;
  return static_cast<unsigned char>(buffer_[pos_++]);
}

int SourceReader::get() {
  if (has_pushed_) {
    has_pushed_ = false;
    return pushed_;
  }
  int c = raw();
  if (c == 0x1A) {
    // Ctrl-Z ends the text; nothing after it is ever read.
    at_end_ = true;
    pos_ = len_ = 0;
    return kEof;
  }
  if (c == '\r') {
    int next = raw();
    if (next == '\n') return '\n';
    if (next != kEof) {
      raw_pushed_ = next;
      has_raw_pushed_ = true;
    }
    return '\r';
  }
  return c;
}

void SourceReader::unget(int c) {
  if (c == kEof) return;
  pushed_ = c;
  has_pushed_ = true;
}

void DosWriter::write(std::string_view text) {
  // Copy runs between line ends whole; each '\n' goes out as CR LF.
  while (!text.empty()) {
    size_t nl = text.find('\n');
    if (nl == std::string_view::npos) {
      buffer_.append(text);
      break;
    }
    buffer_.append(text.substr(0, nl));
    buffer_.append("\r\n");
    text.remove_prefix(nl + 1);
  }
  if (buffer_.size() >= kFlushAt) {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
  }
}

void DosWriter::flush() {
  if (!buffer_.empty()) {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
  }
  out_.flush();
}

}  // namespace ovik
